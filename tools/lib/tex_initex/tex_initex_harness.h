// A test harness on the engine without a format: all primitives, batch mode, the
// terminal line and the files given here, and a loop that expands the input token
// by token. The engine is process-wide, so only one harness may exist at a time.
#pragma once

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tex/files/tex_file_set.h"
#include "tex_initex/tex_initex.h"

namespace texwx {

class InitexHarness final : public TexFileProvider {
public:
    // source: the contents of "texput.tex"; terminal_line: the first line of input.
    explicit InitexHarness(std::string source, std::string terminal_line = "\\input texput\\endtest");
    ~InitexHarness() override;
    InitexHarness(const InitexHarness&) = delete;
    InitexHarness& operator=(const InitexHarness&) = delete;

    // Another file the engine may open (the name without area, e.g. "other.tex").
    void add_file(const std::string& name, std::string contents);

    // Expands the input and returns what is left: character tokens as themselves,
    // control sequences as the engine prints them. \def, \gdef, \edef and \xdef are
    // carried out on the way. Stops at \endtest. A fatal stop throws its exit code.
    std::string expand_all();

    std::string log() const { return log_.str(); }
    // Every name the engine asked to open for reading, as it asked.
    const std::vector<std::string>& read_opens() const { return read_opens_; }
    std::string terminal() const { return terminal_.str(); }
    // Count of calls of the get_next hook since the harness started.
    static long hook_calls();
    // After this many calls of the get_next hook the run stops with exit code 2
    // (0: no limit), so endless loops in test input end.
    static void set_token_budget(long calls);

    // Everything printed while fn runs with the selector set to new_string.
    template <class F>
    static std::string printed(F fn);
    static std::string take_current_string();

    std::basic_ios<char>* open(const char* name, int mode) override;
    void close(std::basic_ios<char>* stream) override;

private:
    std::string terminal_line_;
    std::map<std::string, std::string> files_;
    std::stringstream terminal_;
    std::stringstream log_;
    std::vector<std::unique_ptr<std::stringstream>> streams_;
    std::vector<std::string> read_opens_;
};

template <class F>
std::string InitexHarness::printed(F fn)
{
    integer old = selector;
    selector = new_string;
    fn();
    selector = old;
    return take_current_string();
}

} // namespace texwx
