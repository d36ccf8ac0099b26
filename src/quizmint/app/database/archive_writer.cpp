/*
 * WriteArchive zips the entries into any output stream, stamping each with the current time and
 * enciphering a copy of the bytes of each entry marked so; WriteArchiveFile wraps it around a file
 * stream and also fails when the file cannot be closed.
 */
#include "quizmint/app/database/archive_writer.h"

#include "quizmint/app/database/des_cipher.h"

#include <wx/datetime.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace Quizmint {

bool WriteArchive(wxOutputStream& out, const std::vector<ArchiveEntry>& entries)
{
    wxZipOutputStream zip(out, -1, wxConvUTF8);
    if (!zip.IsOk())
        return false;
    const wxDateTime now = wxDateTime::Now();
    for (const ArchiveEntry& entry : entries) {
        if (!zip.PutNextEntry(entry.name, now))
            return false;
        // Enciphers a copy, so the caller's entries keep their plain bytes.
        std::vector<std::uint8_t> bytes = entry.bytes;
        if (entry.encipher)
            des_encrypt_buffer(bytes.data(), bytes.size());
        // An empty entry is still written, as a zip entry with no data.
        if (!bytes.empty() && !zip.WriteAll(bytes.data(), bytes.size()))
            return false;
    }
    return zip.Close() && out.IsOk();
}

bool WriteArchiveFile(const wxString& path, const std::vector<ArchiveEntry>& entries)
{
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    if (!WriteArchive(file, entries))
        return false;
    return file.Close();
}

} // namespace Quizmint
