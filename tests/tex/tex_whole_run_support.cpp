/*
 * Runs the whole engine from memory. A RunFiles provider answers the engine's file requests: it
 * serves the terminal line, the format as style.fmt and the source as texput.tex, and it captures
 * what goes to the terminal, to texput.log and to texput.dvi. run_engine installs it with the
 * token-budget hook and makes the engine start from scratch. It catches the integer the engine
 * throws on a stop, then removes both before copying the captured text out. format_word and
 * set_format_word read and write the format's 32-bit little-endian words.
 */
#include "tex_whole_run_support.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "test_environment.h"
#include "tex/engine/tex_base.h"
#include "tex/engine/tex_part51_run_budget.h"
#include "tex/files/tex_file_set.h"

namespace whole_run_test {

namespace {

// Read streams are owned in streams_ and freed when closed. The three write streams are members,
// so closing one finds nothing to free, and their text survives for run_engine to copy.
class RunFiles final : public texwx::TexFileProvider {
public:
    RunFiles(std::string format, std::string source, std::string terminal_line)
        : format_(std::move(format)), source_(std::move(source)), line_(std::move(terminal_line) + "\n")
    {
    }

    std::basic_ios<char>* open(const char* raw, int mode) override
    {
        std::string name(raw);
        const bool writing = (mode & texwx::texio_mode_write) != 0;
        if (name == "TTY:") {
            if (writing)
                return &terminal;
            return keep(std::make_unique<std::stringstream>(line_));
        }
        // Anything up to the last colon is dropped, so area:texput.tex is served as texput.tex.
        // Names not listed below give nullptr.
        auto colon = name.rfind(':');
        if (colon != std::string::npos)
            name.erase(0, colon + 1);
        if (writing) {
            if (name == "texput.dvi")
                return &dvi;
            if (name == "texput.log")
                return &log;
            return nullptr;
        }
        if (name == "style.fmt")
            return keep(std::make_unique<std::stringstream>(format_));
        if (name == "texput.tex")
            return keep(std::make_unique<std::stringstream>(source_));
        return nullptr;
    }

    void close(std::basic_ios<char>* stream) override
    {
        for (auto it = streams_.begin(); it != streams_.end(); ++it)
            if (it->get() == stream) {
                streams_.erase(it);
                return;
            }
    }

    std::stringstream terminal, log, dvi;

private:
    // The vector holds unique_ptrs, so the raw pointer handed to the engine stays valid when the
    // vector grows.
    std::basic_ios<char>* keep(std::unique_ptr<std::stringstream> s)
    {
        streams_.push_back(std::move(s));
        return streams_.back().get();
    }

    std::string format_, source_, line_;
    std::vector<std::unique_ptr<std::stringstream>> streams_;
};

} // namespace

EngineRun run_engine(const std::string& format, const std::string& source, const std::string& terminal_line)
{
    RunFiles files(format, source, terminal_line);
    texwx::texio_close_all();
    texwx::set_tex_file_provider(&files);
    // The budget hook makes a looping source end with a capacity error instead of running on.
    texwx::set_get_next_hook(&texwx::tex_token_budget_hook);
    // Cleared so the engine goes through its start-up again instead of taking itself as already
    // started.
    texwx::ready_already = 0;
    EngineRun run;
    try {
        run.exit_code = texwx::tex_main_body();
    } catch (int code) {
        run.exit_code = code;
    }
    // Files are closed before the provider is removed, because the provider is local and its
    // streams die with it.
    texwx::texio_close_all();
    texwx::set_get_next_hook(nullptr);
    texwx::set_tex_file_provider(nullptr);
    run.terminal = files.terminal.str();
    run.log = files.log.str();
    run.dvi = files.dvi.str();
    return run;
}

std::filesystem::path plain_format_path()
{
    return std::filesystem::path(QM_DATA_DIR) / "plain.fmt";
}

const std::string& plain_format()
{
    static const std::string bytes = qmtest::read_file(plain_format_path());
    return bytes;
}

int format_word(const std::string& format, std::size_t index)
{
    // A word at index i needs bytes 4i to 4i+3, so index 2 needs at least 12 bytes.
    if ((index + 1) * 4 > format.size())
        throw std::out_of_range("format word");
    std::uint32_t w = 0;
    for (int b = 3; b >= 0; --b)
        w = (w << 8) | static_cast<unsigned char>(format[index * 4 + b]);
    return static_cast<int>(w);
}

void set_format_word(std::string& format, std::size_t index, int value)
{
    if ((index + 1) * 4 > format.size())
        throw std::out_of_range("format word");
    // Through uint32_t a negative value keeps its bits: -1 is written as four 0xFF bytes, lowest
    // first.
    auto w = static_cast<std::uint32_t>(value);
    for (int b = 0; b < 4; ++b)
        format[index * 4 + b] = static_cast<char>((w >> (8 * b)) & 0xFF);
}

} // namespace whole_run_test
