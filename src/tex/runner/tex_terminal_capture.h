// For the length of one run: the engine's terminal output goes into a buffer (so a run
// that never started can report why), every other open goes to the in-memory file set,
// and on every way out all files still open are closed and the file set restored.
#pragma once

#include <ios>
#include <memory>
#include <sstream>
#include <string>

#include "tex/files/tex_file_set.h"

namespace texwx {

class TerminalCapture final : public TexFileProvider {
public:
    TerminalCapture();
    ~TerminalCapture() override;
    TerminalCapture(const TerminalCapture&) = delete;
    TerminalCapture& operator=(const TerminalCapture&) = delete;

    std::basic_ios<char>* open(const char* name, int mode) override;
    void close(std::basic_ios<char>* stream) override;
    OutputLimit output_limit(const std::basic_ios<char>* stream) const override;

    // Closes the files, restores the file set and keeps the terminal text.
    void finish();
    // The terminal text of the last finished run.
    static const std::string& last_text();

private:
    std::stringstream terminal_;
    bool finished_ = false;
};

} // namespace texwx
