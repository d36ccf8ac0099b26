#pragma once
// Writes zip archives in the database layout: every entry is enciphered before it is
// zipped, except those marked plain. Used for the custom-question store and by the
// database packer.
#include <cstdint>
#include <vector>
#include <wx/string.h>

class wxOutputStream;

namespace Quizmint {

struct ArchiveEntry {
    wxString name;                   // internal name, forward slashes
    std::vector<std::uint8_t> bytes; // the plain content
    bool encipher = true;
};

// Writes the entries in the given order (a name may repeat; an entry may be empty).
// False when the stream could not be written.
bool WriteArchive(wxOutputStream& out, const std::vector<ArchiveEntry>& entries);
// Writes the archive to a file, replacing it. False on any failure.
bool WriteArchiveFile(const wxString& path, const std::vector<ArchiveEntry>& entries);

} // namespace Quizmint
