#pragma once
// Files that only the user may read or change: the downloaded updates live in a folder
// of mode 0700 and are created under names nobody can guess or take over first.
#include <filesystem>
#include <string>

namespace platform {

// The folder for downloaded updates: $XDG_CACHE_HOME/quizmint/updates, or
// ~/.cache/quizmint/updates when XDG_CACHE_HOME is unset or not absolute.
std::filesystem::path updates_cache_dir();

// Makes the folder (and its parents) when missing and leaves it with mode 0700. False,
// with the reason in `error`, when it cannot be made, is a link or not a folder, or
// belongs to another user.
bool ensure_private_folder(const std::filesystem::path& folder, std::string& error);

// A new, empty file made with O_EXCL and mode 0600; the descriptor is closed with the
// object. The file itself stays until removed.
class PrivateFile {
public:
    PrivateFile() = default;
    ~PrivateFile();
    PrivateFile(PrivateFile&& other) noexcept;
    PrivateFile& operator=(PrivateFile&& other) noexcept;
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    // Creates "<folder>/<prefix>XXXXXX<suffix>" with random letters in place of the X.
    // Characters of the prefix outside A-Z a-z 0-9 . _ - become "_".
    static PrivateFile Create(const std::filesystem::path& folder, const std::string& prefix, const std::string& suffix,
                              std::string& error);

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::filesystem::path& path() const { return m_path; }
    // Writes all the bytes; false on any failure.
    bool Write(const char* data, std::size_t size);
    // Closes the descriptor (reporting a failed close); the file stays.
    bool Close();
    // Hands the descriptor over to the caller, who closes it.
    int Release();

private:
    int m_fd = -1;
    std::filesystem::path m_path;
};

} // namespace platform
