#include "util/replace_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The system's usual limit on links followed in one lookup; a longer chain is a loop.
constexpr int kMaxLinksFollowed = 40;

wxString system_reason(int error)
{
    return wxString::FromUTF8(std::strerror(error));
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string file_name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links leads to; the path itself when it is no link. A
// dangling link leads to the (missing) file it names, which is then created.
bool follow_links(std::string path, std::string& target, wxString& why)
{
    for (int hop = 0; hop <= kMaxLinksFollowed; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return true;
        }
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0) {
            why = system_reason(errno);
            return false;
        }
        const std::string next(buffer.data(), static_cast<std::size_t>(length));
        path = next.empty() || next.front() == '/' ? next : folder_of(path) + "/" + next;
    }
    why = system_reason(ELOOP);
    return false;
}

bool write_all(int fd, const void* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, static_cast<const char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the new file what the old one was: owner and group first (changing them
// clears set-id bits), then the permission bits.
void take_over_identity(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid); // not allowed: keep what we may
    ::fchmod(fd, old.st_mode & 07777);
}

void new_file_permissions(int fd)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace

bool replace_file_contents(const wxString& path, const void* data, std::size_t size, wxString& why)
{
    std::string target;
    if (!follow_links(path.utf8_string(), target, why))
        return false;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            why = "not a regular file";
            return false;
        }
        if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
            why = "the file is read-only";
            return false;
        }
    }

    std::string pattern = folder_of(target) + "/." + file_name_of(target) + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = system_reason(errno);
        return false;
    }
    bool ok = write_all(fd, data, size) && ::fsync(fd) == 0;
    if (!ok)
        why = system_reason(errno);
    if (ok) {
        if (exists)
            take_over_identity(fd, old);
        else
            new_file_permissions(fd);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = system_reason(errno);
    }
    if (ok && ::rename(temp.data(), target.c_str()) != 0) {
        ok = false;
        why = system_reason(errno);
    }
    if (!ok) {
        ::unlink(temp.data());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
