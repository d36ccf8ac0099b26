/*
 * Writes zip archives to disk and encodes one-colour PNG pictures in memory, the data files the
 * application tests feed to the program; both throw std::runtime_error when the file cannot be
 * opened or the picture cannot be encoded.
 */
#include "app_fixtures.h"

#include <stdexcept>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace apptest {

void write_zip(const std::filesystem::path& path, const std::vector<ZipItem>& items)
{
    wxFFileOutputStream file(path.string(), "wb");
    if (!file.IsOk())
        throw std::runtime_error("cannot write " + path.string());
    wxZipOutputStream zip(file);
    for (const auto& item : items) {
        // A name ending in '/' becomes a folder entry and its bytes are ignored; an empty name
        // goes through as a file entry.
        if (!item.name.empty() && item.name.back() == '/') {
            zip.PutNextDirEntry(item.name);
            continue;
        }
        zip.PutNextEntry(item.name);
        zip.Write(item.bytes.data(), item.bytes.size());
    }
    // Closing writes the archive's central directory, without which the file cannot be read as a
    // zip.
    zip.Close();
}

std::string png_bytes(int width, int height, const wxColour& colour)
{
    // Added only when missing, so repeated calls register one PNG handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG))
        throw std::runtime_error("cannot encode PNG");
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace apptest
