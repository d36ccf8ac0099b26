#include "tex/files/tex_file_set.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "tex/engine/tex_globals.h"
#include "tex/files/tex_file.h"

namespace texwx {

const char* const tex_terminal_line = "&style \\batchmode\\input texput\n";

namespace {

// The in-memory set. The DVI and log streams of a run are handed out once each, to
// the engine's own first write open of its DVI and log file, so no other open (a
// \openout of the same name, a second open) can write into them.
class MemoryFileSet final : public TexFileProvider {
public:
    std::string format_bytes;
    std::string source_text;
    std::unique_ptr<std::stringstream> dvi;
    std::unique_ptr<std::stringstream> log;
    bool dvi_given = false;
    bool log_given = false;
    std::vector<std::unique_ptr<std::stringstream>> others;

    std::basic_ios<char>* open(const char* name, int mode) override {
        std::string n(name);
        if (n == "TTY:") {
            if ((mode & texio_mode_read) == 0) return nullptr;
            return make(tex_terminal_line, mode);
        }
        std::string::size_type colon = n.rfind(':');
        if (colon != std::string::npos) n.erase(0, colon + 1);
        if (n == "style.fmt") return make(format_bytes, mode);
        if (n == "texput.tex") return make(source_text, mode);
        if (n == "texput.dvi") return give(dvi, dvi_given, mode, &dvi_file);
        if (n == "texput.log") return give(log, log_given, mode, &log_file);
        return nullptr;
    }

    OutputLimit output_limit(const std::basic_ios<char>* stream) const override {
        if (stream != nullptr && stream == dvi.get()) return {tex_dvi_limit, "DVI size"};
        if (stream != nullptr && stream == log.get()) return {tex_log_limit, "log size"};
        return {};
    }

    void close(std::basic_ios<char>* stream) override {
        for (auto it = others.begin(); it != others.end(); ++it)
            if (it->get() == stream) {
                others.erase(it);
                return;
            }
    }

private:
    static std::ios_base::openmode std_mode(int mode) {
        std::ios_base::openmode m = std::ios_base::binary;
        if (mode & texio_mode_read) m |= std::ios_base::in;
        if (mode & texio_mode_write) m |= std::ios_base::out;
        return m;
    }

    std::basic_ios<char>* make(const std::string& contents, int mode) {
        auto s = std::make_unique<std::stringstream>(contents, std_mode(mode));
        std::basic_ios<char>* result = s.get();
        others.push_back(std::move(s));
        return result;
    }

    static std::basic_ios<char>* give(std::unique_ptr<std::stringstream>& s, bool& given,
                                      int mode, const TexFile* owner) {
        if (!s || given || (mode & texio_mode_write) == 0) return nullptr;
        if (texio_file_being_opened() != owner) return nullptr;
        given = true;
        return s.get();
    }
};

MemoryFileSet& memory_set() {
    static MemoryFileSet set;
    return set;
}

TexFileProvider* current_provider = nullptr;
TexGetNextHook get_next_hook = &tex_get_next_hook_default;

TexFileProvider& provider() {
    return current_provider != nullptr ? *current_provider : memory_set();
}

}  // namespace

void set_tex_file_provider(TexFileProvider* p) { current_provider = p; }

std::basic_ios<char>* open_tex_file(const char* name, int mode) {
    return provider().open(name, mode);
}

void close_tex_file(std::basic_ios<char>* stream) { provider().close(stream); }

TexFileProvider::OutputLimit tex_file_output_limit(const std::basic_ios<char>* stream) {
    return provider().output_limit(stream);
}

namespace {
std::uint64_t format_generation = 0;
}  // namespace

void tex_set_format_bytes(std::string bytes) {
    memory_set().format_bytes = std::move(bytes);
    ++format_generation;
}

std::uint64_t tex_format_generation() { return format_generation; }
void tex_set_source_text(std::string text) { memory_set().source_text = std::move(text); }

void tex_begin_run_streams() {
    MemoryFileSet& set = memory_set();
    set.dvi = std::make_unique<std::stringstream>(std::ios_base::in | std::ios_base::out |
                                                  std::ios_base::binary);
    set.log = std::make_unique<std::stringstream>(std::ios_base::in | std::ios_base::out |
                                                  std::ios_base::binary);
    set.dvi_given = false;
    set.log_given = false;
}

std::string tex_dvi_bytes() { return memory_set().dvi ? memory_set().dvi->str() : std::string(); }
std::string tex_log_text() { return memory_set().log ? memory_set().log->str() : std::string(); }

void tex_throw_exit(int code) { throw code; }

void tex_start_hook(int, int) {}

void tex_get_next_hook_default() {}

void set_get_next_hook(TexGetNextHook hook) {
    get_next_hook = hook != nullptr ? hook : &tex_get_next_hook_default;
}

void call_get_next_hook() { get_next_hook(); }

}  // namespace texwx
