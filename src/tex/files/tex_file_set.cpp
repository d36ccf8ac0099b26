#include "tex/files/tex_file_set.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "tex/engine/tex_globals.h"
#include "tex/files/tex_file.h"

namespace texwx {

const char* const tex_terminal_line = "&style \\batchmode\\input texput\n";

namespace {

// Reads texts the file set owns in place, one after another as if they were one: the
// format and the source are megabytes that a copy per open would only move around.
class TextsInBuf final : public std::streambuf {
public:
    explicit TextsInBuf(std::vector<std::string_view> texts) : texts_(std::move(texts)) { next_text(); }

protected:
    int_type underflow() override
    {
        while (gptr() == egptr()) {
            if (!next_text())
                return traits_type::eof();
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    bool next_text()
    {
        if (next_ >= texts_.size())
            return false;
        const std::string_view text = texts_[next_++];
        char* begin = const_cast<char*>(text.data()); // never written: the stream only reads
        setg(begin, begin, begin + text.size());
        return true;
    }

    std::vector<std::string_view> texts_;
    std::size_t next_ = 0;
};

class TextsInStream final : public std::iostream {
public:
    explicit TextsInStream(std::vector<std::string_view> texts) : std::iostream(nullptr), buf_(std::move(texts))
    {
        rdbuf(&buf_);
    }

private:
    TextsInBuf buf_;
};

// Appends everything written to one string. The DVI's string is reserved at the DVI
// limit, which no run can pass, so it never moves as it grows and is handed over as it
// is; the pages it does not reach are never touched.
class StringOutBuf final : public std::streambuf {
public:
    std::string bytes;

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            bytes.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        bytes.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

class StringOutStream final : public std::iostream {
public:
    explicit StringOutStream(std::size_t reserve) : std::iostream(nullptr)
    {
        buf_.bytes.reserve(reserve);
        rdbuf(&buf_);
    }
    std::string& bytes() { return buf_.bytes; }

private:
    StringOutBuf buf_;
};

// The in-memory set. The DVI and log streams of a run are handed out once each, to
// the engine's own first write open of its DVI and log file, so no other open (a
// \openout of the same name, a second open) can write into them.
class MemoryFileSet final : public TexFileProvider {
public:
    std::string format_bytes;
    std::vector<std::string> source_parts;
    std::unique_ptr<StringOutStream> dvi;
    std::unique_ptr<StringOutStream> log;
    bool dvi_given = false;
    bool log_given = false;
    std::vector<std::unique_ptr<std::iostream>> others;

    std::basic_ios<char>* open(const char* name, int mode) override
    {
        std::string n(name);
        if (n == "TTY:") {
            if ((mode & texio_mode_read) == 0)
                return nullptr;
            return make({tex_terminal_line}, mode);
        }
        std::string::size_type colon = n.rfind(':');
        if (colon != std::string::npos)
            n.erase(0, colon + 1);
        if (n == "style.fmt")
            return make({format_bytes}, mode);
        if (n == "texput.tex")
            return make({source_parts.begin(), source_parts.end()}, mode);
        if (n == "texput.dvi")
            return give(dvi, dvi_given, mode, &dvi_file);
        if (n == "texput.log")
            return give(log, log_given, mode, &log_file);
        return nullptr;
    }

    OutputLimit output_limit(const std::basic_ios<char>* stream) const override
    {
        if (stream != nullptr && stream == dvi.get())
            return {tex_dvi_limit, "DVI size"};
        if (stream != nullptr && stream == log.get())
            return {tex_log_limit, "log size"};
        return {};
    }

    void close(std::basic_ios<char>* stream) override
    {
        for (auto it = others.begin(); it != others.end(); ++it)
            if (it->get() == stream) {
                others.erase(it);
                return;
            }
    }

private:
    std::basic_ios<char>* make(std::vector<std::string_view> texts, int mode)
    {
        std::unique_ptr<std::iostream> s;
        if ((mode & texio_mode_write) == 0) {
            s = std::make_unique<TextsInStream>(std::move(texts));
        } else {
            // Writing over an input file goes into a scratch copy that nobody reads.
            std::string contents;
            for (std::string_view t : texts)
                contents += t;
            s = std::make_unique<std::stringstream>(
                contents, std::ios_base::binary | std::ios_base::out |
                              ((mode & texio_mode_read) != 0 ? std::ios_base::in : std::ios_base::openmode()));
        }
        std::basic_ios<char>* result = s.get();
        others.push_back(std::move(s));
        return result;
    }

    static std::basic_ios<char>* give(std::unique_ptr<StringOutStream>& s, bool& given, int mode, const TexFile* owner)
    {
        if (!s || given || (mode & texio_mode_write) == 0)
            return nullptr;
        if (texio_file_being_opened() != owner)
            return nullptr;
        given = true;
        return s.get();
    }
};

MemoryFileSet& memory_set()
{
    static MemoryFileSet set;
    return set;
}

TexFileProvider* current_provider = nullptr;
TexGetNextHook get_next_hook = &tex_get_next_hook_default;

TexFileProvider& provider()
{
    return current_provider != nullptr ? *current_provider : memory_set();
}

} // namespace

void set_tex_file_provider(TexFileProvider* p)
{
    current_provider = p;
}

std::basic_ios<char>* open_tex_file(const char* name, int mode)
{
    return provider().open(name, mode);
}

void close_tex_file(std::basic_ios<char>* stream)
{
    provider().close(stream);
}

TexFileProvider::OutputLimit tex_file_output_limit(const std::basic_ios<char>* stream)
{
    return provider().output_limit(stream);
}

namespace {
std::uint64_t format_generation = 0;
} // namespace

void tex_set_format_bytes(std::string bytes)
{
    memory_set().format_bytes = std::move(bytes);
    ++format_generation;
}

std::uint64_t tex_format_generation()
{
    return format_generation;
}
void tex_set_source_text(std::string text)
{
    std::vector<std::string>& parts = memory_set().source_parts;
    parts.clear();
    parts.push_back(std::move(text));
}

void tex_set_source_text(std::string head, std::string body, std::string tail)
{
    std::vector<std::string>& parts = memory_set().source_parts;
    parts.clear();
    parts.push_back(std::move(head));
    parts.push_back(std::move(body));
    parts.push_back(std::move(tail));
}

void tex_begin_run_streams()
{
    MemoryFileSet& set = memory_set();
    set.dvi = std::make_unique<StringOutStream>(static_cast<std::size_t>(tex_dvi_limit));
    set.log = std::make_unique<StringOutStream>(0);
    set.dvi_given = false;
    set.log_given = false;
}

std::string tex_take_dvi_bytes()
{
    MemoryFileSet& set = memory_set();
    if (!set.dvi)
        return {};
    std::string bytes = std::move(set.dvi->bytes());
    set.dvi->bytes().clear();
    // A question's few kilobytes live on in a result as long as the test: they should not
    // hold the whole reservation. A large DVI goes as it is (its untouched tail costs no memory).
    if (bytes.size() < 64 * 1024)
        bytes.shrink_to_fit();
    return bytes;
}

std::string tex_log_text()
{
    return memory_set().log ? memory_set().log->bytes() : std::string();
}

void tex_throw_exit(int code)
{
    throw code;
}

void tex_start_hook(int, int) {}

void tex_get_next_hook_default() {}

void set_get_next_hook(TexGetNextHook hook)
{
    get_next_hook = hook != nullptr ? hook : &tex_get_next_hook_default;
}

void call_get_next_hook()
{
    get_next_hook();
}

} // namespace texwx
