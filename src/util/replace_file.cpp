#include "util/replace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>

bool replace_file_contents(const wxString& path, const void* data, std::size_t size, wxString& why)
{
    const wxFileName name(path);
    const std::string target = path.utf8_string();
    std::string pattern = (name.GetPathWithSep() + "." + name.GetFullName() + ".XXXXXX").utf8_string();
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, static_cast<const char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += size_t(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (!ok)
        why = wxString::FromUTF8(std::strerror(errno));
    // A new file gets the permissions an ordinary new file would get.
    if (ok) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = wxString::FromUTF8(std::strerror(errno));
    }
    if (ok && ::rename(temp.data(), target.c_str()) != 0) {
        ok = false;
        why = wxString::FromUTF8(std::strerror(errno));
    }
    if (!ok)
        ::unlink(temp.data());
    return ok;
}

