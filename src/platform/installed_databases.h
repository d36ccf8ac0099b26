#pragma once
// The old-format databases an installer registered for conversion, and which of them have
// been handed to the converter.
//
// The list is an optional text file, $XDG_CONFIG_HOME/quizmint/installed-databases
// (~/.config when unset), one database a line as "name=path"; blank lines and lines that
// begin with '#' are ignored. The file is read bounded: at most 64 KiB, 256 entries and
// lines of 4096 characters; longer lines and lines without '=' are skipped.
// The marks are the names, one a line, in "converted-databases" of the user's data folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct InstalledDatabase {
    std::string name;
    std::string path;
};

std::filesystem::path installed_databases_file();
std::filesystem::path converted_marks_file();

// Parses the text of the list file (bounded as described above).
std::vector<InstalledDatabase> parse_installed_databases(std::string_view text);
// The entries of installed_databases_file(); empty when it is missing or unreadable.
std::vector<InstalledDatabase> installed_databases();

// Whether the database of that name has been handed to the converter.
bool is_converted(const std::string& name);
// Records the mark; false when the marks file could not be written.
bool mark_converted(const std::string& name);

} // namespace platform
