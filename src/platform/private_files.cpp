/*
 * Creates the private updates folder and unguessably named files in it, using POSIX calls.
 * ensure_private_folder makes the folder and checks its type, owner and mode. PrivateFile::Create
 * then makes a file with mkostemps. The object owns the descriptor until Close, Release or
 * destruction, while the path stays for the caller to use or remove.
 */
#include "platform/private_files.h"

#include "platform/user_paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::filesystem::path updates_cache_dir()
{
    // Only an absolute XDG_CACHE_HOME is used; an empty or relative value falls back to ~/.cache.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path base;
    if (cache != nullptr && cache[0] == '/')
        base = cache;
    else
        base = home_dir() / ".cache";
    return base / "quizmint" / "updates";
}

bool ensure_private_folder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    // Errors from making the parents are ignored; if a parent is still missing, mkdir below fails
    // and reports it.
    if (folder.has_parent_path())
        std::filesystem::create_directories(folder.parent_path(), ec);
    // An entry that already exists is accepted here and judged by the checks below.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "The folder " + folder.string() + " could not be made: " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a symlink to a folder fails S_ISDIR and is refused.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "The folder " + folder.string() + " is not a folder.";
        return false;
    }
    if (info.st_uid != geteuid()) {
        error = "The folder " + folder.string() + " belongs to another user.";
        return false;
    }
    // The mode is changed only when it differs: a folder at 0755 becomes 0700.
    if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) {
        error = "The folder " + folder.string() + " could not be made private: " + std::strerror(errno);
        return false;
    }
    return true;
}

PrivateFile::~PrivateFile()
{
    Close();
}

PrivateFile::PrivateFile(PrivateFile&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    // -1 marks the moved-from object as owning nothing, so its destructor closes nothing.
    other.m_fd = -1;
}

PrivateFile& PrivateFile::operator=(PrivateFile&& other) noexcept
{
    // Without this check, a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

PrivateFile PrivateFile::Create(const std::filesystem::path& folder, const std::string& prefix,
                                const std::string& suffix, std::string& error)
{
    std::string safePrefix;
    for (char c : prefix) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        safePrefix += plain ? c : '_';
    }
    // An empty prefix or one starting with '.' gets a "u" in front: ".cfg" becomes "u.cfg".
    if (safePrefix.empty() || safePrefix[0] == '.')
        safePrefix.insert(0, "u");
    std::string name = (folder / (safePrefix + "XXXXXX" + suffix)).string();
    // mkostemps rewrites the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    PrivateFile file;
    // The suffix length tells mkostemps where the X's end; O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = mkostemps(buffer.data(), int(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error = "A file could not be made in " + folder.string() + ": " + std::strerror(errno);
        // On failure the returned object is invalid, with fd -1 and an empty path.
        return file;
    }
    file.m_fd = fd;
    file.m_path = buffer.data();
    return file;
}

bool PrivateFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        // write may store fewer bytes than asked; the loop goes on with the rest and retries after
        // EINTR.
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// After Release the destructor no longer closes the descriptor.
int PrivateFile::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool PrivateFile::Close()
{
    if (m_fd < 0)
        return true;
    const int rc = ::close(m_fd);
    // Cleared even when close fails, so a second Close returns true without touching the
    // descriptor.
    m_fd = -1;
    return rc == 0;
}

} // namespace platform
