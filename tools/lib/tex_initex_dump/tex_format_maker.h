// Making a format: runs the engine without a format on a driver file that ends with
// \dump, reading inputs and metric files from a list of folders.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace texwx {

struct FormatMakerResult {
    bool ok = false;     // the format was written and the run had no errors
    int history = 0;     // the engine's history at the end (0 spotless .. 3 fatal)
    std::string message; // why it failed, for the user
};

// driver: the file to read first (found in search_path, or a path whose folder is
// searched first); format_out: where the format goes; the log goes beside it with
// the extension ".log". Terminal output is written to terminal.
FormatMakerResult make_format(const std::filesystem::path& driver, std::vector<std::filesystem::path> search_path,
                              const std::filesystem::path& format_out, std::ostream& terminal);

} // namespace texwx
