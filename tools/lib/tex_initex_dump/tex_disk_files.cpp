/*
 * Serves the engine's file requests from disk. The name "TTY:" reads the given terminal line and
 * writes to the caller's stream. Other reads drop any area and take the first match in the search
 * folders. Writes are allowed only for names ending in .fmt or .log, and each goes to a fixed
 * path. Each stream opened is owned in streams_ until close finds it, flushes it if it is an
 * output file, and drops it.
 */
#include "tex_initex_dump/tex_disk_files.h"

#include <fstream>
#include <sstream>

#include "tex/files/tex_file.h"

namespace texwx {

namespace {
bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

TexDiskFiles::TexDiskFiles(std::vector<std::filesystem::path> search_path, std::string terminal_line,
                           std::filesystem::path format_out, std::filesystem::path log_out, std::ostream& terminal)
    : search_path_(std::move(search_path)),
      terminal_line_(std::move(terminal_line) + "\n"),
      format_out_(std::move(format_out)),
      log_out_(std::move(log_out)),
      terminal_(terminal)
{
}

TexDiskFiles::~TexDiskFiles() = default;

std::filesystem::path TexDiskFiles::find(const std::string& name) const
{
    // Only plain names: no folders, nothing that climbs out of the search path.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    // Folders are tried in order and the first regular file wins. The error_code overload keeps a
    // missing folder from throwing.
    for (const auto& dir : search_path_) {
        std::filesystem::path candidate = dir / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

std::basic_ios<char>* TexDiskFiles::open(const char* raw_name, int mode)
{
    std::string name(raw_name);
    const bool writing = (mode & texio_mode_write) != 0;
    // Terminal writes use the caller's stream, which is not owned and never enters streams_. Each
    // terminal read gets a fresh copy of the line.
    if (name == "TTY:") {
        if (writing)
            return &terminal_;
        streams_.push_back(std::make_unique<std::istringstream>(terminal_line_));
        return streams_.back().get();
    }
    // The area (up to the last colon) only says what kind of file it is.
    std::string::size_type colon = name.rfind(':');
    // E.g. "area:cmr10.tfm" becomes "cmr10.tfm".
    if (colon != std::string::npos)
        name.erase(0, colon + 1);
    if (writing) {
        std::filesystem::path target;
        // Only the suffix picks the target, so any name ending in .fmt writes to format_out. Every
        // other write fails with nullptr.
        if (ends_with(name, ".fmt"))
            target = format_out_;
        else if (ends_with(name, ".log"))
            target = log_out_;
        else
            return nullptr;
        auto out = std::make_unique<std::ofstream>(target, std::ios::binary | std::ios::trunc);
        if (!*out)
            return nullptr;
        streams_.push_back(std::move(out));
        return streams_.back().get();
    }
    std::filesystem::path found = find(name);
    if (found.empty())
        return nullptr;
    auto in = std::make_unique<std::ifstream>(found, std::ios::binary);
    if (!*in)
        return nullptr;
    streams_.push_back(std::move(in));
    return streams_.back().get();
}

// A stream that is not in streams_ is dropped only if it is the terminal; that one is just
// flushed.
void TexDiskFiles::close(std::basic_ios<char>* stream)
{
    for (auto it = streams_.begin(); it != streams_.end(); ++it)
        if (it->get() == stream) {
            if (auto* out = dynamic_cast<std::ofstream*>(stream))
                out->flush();
            streams_.erase(it);
            return;
        }
    if (stream == &terminal_)
        terminal_.flush();
}

} // namespace texwx
