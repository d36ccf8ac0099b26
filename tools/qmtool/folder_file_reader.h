#pragma once
// The entries of a database kept unpacked in a folder, for the commands that run
// questions or figures from one. Names are relative paths inside the folder; anything
// that would leave it, by ".." or through a symbolic link, is treated as absent.
#include "quizmint/quizmintcore/file_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <wx/mstream.h>

namespace qmtool {

// Where `relative` leads inside `root` once every symbolic link on the way is followed, or
// nothing when it leads out of the folder or does not exist.
inline std::optional<std::filesystem::path> InsideFolder(const std::filesystem::path& root,
                                                         const std::filesystem::path& relative)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::canonical(root, ec);
    if (ec)
        return std::nullopt;
    const fs::path target = fs::canonical(folder / relative, ec);
    if (ec)
        return std::nullopt;
    const fs::path within = target.lexically_relative(folder);
    if (within.empty() || within == "." || *within.begin() == "..")
        return std::nullopt;
    return target;
}

class FolderFileReader : public qm::FileReader {
public:
    static constexpr std::uintmax_t maxEntryBytes = 64u * 1024u * 1024u;

    explicit FolderFileReader(std::filesystem::path root) : root(std::move(root)) {}

    std::unique_ptr<wxInputStream> Open(const wxString& name) override
    {
        namespace fs = std::filesystem;
        std::string relative = name.ToStdString(wxConvUTF8);
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        const fs::path path(relative);
        if (relative.empty() || path.is_absolute() || path.has_root_name())
            return nullptr;
        for (const auto& part : path)
            if (part == "..")
                return nullptr;
        const std::optional<fs::path> full = InsideFolder(root, path);
        std::error_code ec;
        if (!full || !fs::is_regular_file(*full, ec) || fs::file_size(*full, ec) > maxEntryBytes)
            return nullptr;
        std::ifstream in(*full, std::ios::binary);
        if (!in)
            return nullptr;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        wxMemoryOutputStream copy;
        copy.Write(bytes.data(), bytes.size());
        return std::make_unique<wxMemoryInputStream>(copy);
    }

private:
    std::filesystem::path root;
};

} // namespace qmtool
