#pragma once
// The entries of a database kept unpacked in a folder, for the commands that run
// questions or figures from one. Names are relative paths inside the folder; anything
// that would leave it is treated as absent.
#include "quizmint/quizmintcore/file_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <wx/mstream.h>

namespace qmtool {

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
        const fs::path full = root / path;
        std::error_code ec;
        if (!fs::is_regular_file(full, ec) || fs::file_size(full, ec) > maxEntryBytes)
            return nullptr;
        std::ifstream in(full, std::ios::binary);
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
