#include "util/data_archive.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace qmutil {
namespace {

// No entry of our data archives comes near this; a larger size means a damaged archive.
constexpr wxFileOffset kMaxEntryBytes = 64 * 1024 * 1024;

// Reads the current entry whole. False for a damaged entry (wrong size, read error).
bool read_entry(wxZipInputStream& zip, const wxZipEntry& entry, std::vector<unsigned char>& bytes)
{
    const wxFileOffset size = entry.GetSize();
    if (size < 0 || size > kMaxEntryBytes)
        return false;
    bytes.assign(static_cast<size_t>(size), 0);
    if (size > 0) {
        zip.Read(bytes.data(), bytes.size());
        if (zip.LastRead() != bytes.size())
            return false;
    }
    return true;
}

} // namespace

bool for_each_archive_entry(const wxString& path,
                            const std::function<void(const wxString& name, std::vector<unsigned char>& bytes)>& use)
{
    if (!wxFileExists(path))
        return false;
    wxLogNull quiet; // problems are reported by the caller, once
    wxFFileInputStream file(path);
    if (!file.IsOk() || file.GetLength() <= 0)
        return false;
    wxZipInputStream zip(file);
    if (!zip.IsOk())
        return false;
    bool first = true;
    while (true) {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry) {
            // Nothing at all readable: not an archive (a valid empty archive ends cleanly).
            return !(first && zip.GetLastError() != wxSTREAM_EOF);
        }
        first = false;
        if (entry->IsDir())
            continue;
        std::vector<unsigned char> bytes;
        if (!read_entry(zip, *entry, bytes))
            return true;
        use(entry->GetInternalName(), bytes);
    }
}

wxString archive_entry_base_name(const wxString& internal_name)
{
    wxString name = internal_name;
    const size_t slash = name.find_last_of("/\\");
    if (slash != wxString::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != wxString::npos)
        name = name.substr(0, dot);
    return name;
}

bool read_font_archive(const wxString& path, const std::function<void(const wxString& tex_name, FontBytes bytes)>& use)
{
    return for_each_archive_entry(path, [&use](const wxString& name, std::vector<unsigned char>& bytes) {
        if (name.EndsWith(".FONT"))
            use(archive_entry_base_name(name), std::make_shared<const std::vector<unsigned char>>(std::move(bytes)));
    });
}

} // namespace qmutil
