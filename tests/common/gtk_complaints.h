#pragma once
// The toolkit's warnings and criticals while it lives, for the tests that keep windows
// silent. The toolkit writes most of them through its structured log straight to the
// error stream, past any handler set for its domain, so the error stream itself is caught
// (into a file) while this lives and handed on when it ends.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace qmtest {

class GtkComplaints {
public:
    GtkComplaints()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        if (m_file == nullptr)
            return;
        m_saved = dup(STDERR_FILENO);
        if (m_saved < 0 || dup2(fileno(m_file), STDERR_FILENO) < 0) {
            std::fclose(m_file);
            m_file = nullptr;
        }
    }
    ~GtkComplaints()
    {
        if (m_file == nullptr)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        const std::string caught = written();
        std::fwrite(caught.data(), 1, caught.size(), stderr);
        std::fclose(m_file);
    }
    GtkComplaints(const GtkComplaints&) = delete;
    GtkComplaints& operator=(const GtkComplaints&) = delete;

    // Whether the error stream could be caught at all.
    bool catching() const { return m_file != nullptr; }
    // The toolkit's warnings and criticals so far, a line each.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> found;
        const std::string all = written();
        for (std::size_t start = 0; start < all.size();) {
            std::size_t end = all.find('\n', start);
            if (end == std::string::npos)
                end = all.size();
            const std::string line = all.substr(start, end - start);
            if (line.find("Gtk-WARNING") != std::string::npos || line.find("Gtk-CRITICAL") != std::string::npos)
                found.push_back(line);
            start = end + 1;
        }
        return found;
    }
    // Every one of them, for a failed expectation.
    std::string text() const
    {
        std::string all;
        for (const std::string& message : messages())
            all += message + "\n";
        return all;
    }

private:
    // All that went to the error stream so far (read without moving the stream's offset).
    std::string written() const
    {
        std::string all;
        if (m_file == nullptr)
            return all;
        std::fflush(stderr);
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fileno(m_file), buffer, sizeof buffer, at);
            if (n <= 0)
                break;
            all.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return all;
    }

    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

} // namespace qmtest
