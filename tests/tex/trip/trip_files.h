// The torture test's file set: every file is a plain name in one folder, read and
// written there; the terminal reads the lines given to it (echoing each character as
// it is consumed, as a terminal shows what is typed) and writes to a stream.
// Test-only: the program never opens a file on disk through the engine.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tex/files/tex_file_set.h"

namespace texwx {

class TripFiles final : public TexFileProvider {
public:
    TripFiles(std::filesystem::path folder, std::string terminal_input, std::ostream& terminal);
    ~TripFiles() override;
    TripFiles(const TripFiles&) = delete;
    TripFiles& operator=(const TripFiles&) = delete;

    std::basic_ios<char>* open(const char* name, int mode) override;
    void close(std::basic_ios<char>* stream) override;

private:
    class EchoingInput;
    std::filesystem::path folder_;
    std::ostream& terminal_;
    std::unique_ptr<EchoingInput> terminal_input_;
    std::vector<std::unique_ptr<std::basic_ios<char>>> streams_;
};

} // namespace texwx
