/*
 * Reads the registered-database list and the converted marks as small text files, taking in at
 * most kMaxFileBytes of either. installed_databases reads the list through read_bounded and hands
 * it to parse_installed_databases, which splits it with for_each_line and keeps the name=path
 * pairs. is_converted scans the marks file for an exact line, and mark_converted appends one only
 * when none is found.
 */
#include "platform/installed_databases.h"

#include "platform/user_paths.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxLine = 4096;

// A longer file is cut at kMaxFileBytes, possibly in mid-line. A missing or unreadable file gives
// an empty string.
std::string read_bounded(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text(kMaxFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount gives the bytes actually read, shrinking the buffer for a shorter file.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // '\r' is trimmed only at the end, so lines with CRLF endings still parse.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

template <typename Visit>
void for_each_line(std::string_view text, Visit visit)
{
    // The visitor returns false to stop early. A final newline gives no empty last line: "a\nb\n"
    // yields "a" and "b".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!visit(line))
            return;
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

} // namespace

fs::path installed_databases_file()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path base = (config != nullptr && config[0] == '/') ? fs::path(config) : home_dir() / ".config";
    return base / "quizmint" / "installed-databases";
}

fs::path converted_marks_file()
{
    return user_data_dir() / "converted-databases";
}

std::vector<InstalledDatabase> parse_installed_databases(std::string_view text)
{
    std::vector<InstalledDatabase> entries;
    if (text.size() > kMaxFileBytes)
        text = text.substr(0, kMaxFileBytes);
    for_each_line(text, [&](std::string_view line) {
        // Length is checked before trimming, so a line padded with spaces past kMaxLine is skipped
        // as well.
        if (line.size() > kMaxLine)
            return true;
        line = trim(line);
        if (line.empty() || line.front() == '#' || line.find('\0') != std::string_view::npos)
            return true;
        // Splits at the first '=', so a path may contain '=': "db=a=b" gives the name "db" and the
        // path "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return true;
        const std::string_view name = trim(line.substr(0, equals));
        const std::string_view path = trim(line.substr(equals + 1));
        if (name.empty() || path.empty())
            return true;
        entries.push_back({std::string(name), std::string(path)});
        // Returning false once the 256th entry is stored stops the scan; duplicate names are all
        // kept.
        return entries.size() < kMaxEntries;
    });
    return entries;
}

std::vector<InstalledDatabase> installed_databases()
{
    return parse_installed_databases(read_bounded(installed_databases_file()));
}

bool is_converted(const std::string& name)
{
    bool found = false;
    for_each_line(read_bounded(converted_marks_file()), [&](std::string_view line) {
        // Whole trimmed lines are compared, so a name that is a prefix of another does not match.
        found = trim(line) == name;
        return !found;
    });
    return found;
}

bool mark_converted(const std::string& name)
{
    if (is_converted(name))
        return true;
    const fs::path file = converted_marks_file();
    std::error_code ec;
    // Errors are ignored here; a failure surfaces when the stream cannot be opened or written.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    // Each mark ends with '\n', so the next append starts on its own line.
    out << name << '\n';
    out.flush();
    return static_cast<bool>(out);
}

} // namespace platform
