// The format maker's file set on disk: inputs and metric files are searched in a list
// of folders, the terminal line is given, terminal output goes to a stream, and the
// only files written are the job's format and log, at paths given by the caller.
// Tool-only: the program never opens a file on disk through the engine.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tex/files/tex_file_set.h"

namespace texwx {

class TexDiskFiles final : public TexFileProvider {
public:
    TexDiskFiles(std::vector<std::filesystem::path> search_path, std::string terminal_line,
                 std::filesystem::path format_out, std::filesystem::path log_out, std::ostream& terminal);
    ~TexDiskFiles() override;
    TexDiskFiles(const TexDiskFiles&) = delete;
    TexDiskFiles& operator=(const TexDiskFiles&) = delete;

    std::basic_ios<char>* open(const char* name, int mode) override;
    void close(std::basic_ios<char>* stream) override;

    // The file a name (without area) resolves to, empty when none is found.
    std::filesystem::path find(const std::string& name) const;

private:
    std::vector<std::filesystem::path> search_path_;
    std::string terminal_line_;
    std::filesystem::path format_out_;
    std::filesystem::path log_out_;
    std::ostream& terminal_;
    std::vector<std::unique_ptr<std::basic_ios<char>>> streams_;
};

} // namespace texwx
