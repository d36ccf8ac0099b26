// Runs of the whole engine for the tests: a format and a source in memory, the
// terminal line the program uses, and everything the run wrote (terminal, log, DVI).
#pragma once

#include <filesystem>
#include <string>

namespace whole_run_test {

struct EngineRun {
    int exit_code = 0;    // 0 for a run that returned, else the code it stopped with
    std::string terminal; // what went to the terminal
    std::string log;      // texput.log
    std::string dvi;      // texput.dvi (empty when no page was shipped out)
};

// The engine's standard first line: the format "style", batch mode, input texput.
inline constexpr const char* run_terminal_line = "&style \\batchmode\\input texput";

EngineRun run_engine(const std::string& format, const std::string& source,
                     const std::string& terminal_line = run_terminal_line);

// The plain format made by the build.
const std::string& plain_format();
std::filesystem::path plain_format_path();

// A word of a format (32-bit little endian) read or replaced at a word index.
int format_word(const std::string& format, std::size_t index);
void set_format_word(std::string& format, std::size_t index, int value);

} // namespace whole_run_test
