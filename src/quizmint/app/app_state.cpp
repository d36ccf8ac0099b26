#include "quizmint/app/app_state.h"

#include "platform/graphics/font.h"
#include "platform/user_paths.h"
#include "svg/gdiplus_renderer.h"
#include "tex/fonts/dvi_font.h"
#include "util/gui_available.h"

#include <cstdio>
#include <functional>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

AppState* g_app_state = nullptr;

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

// "icons/zoom-in.png" -> "zoom-in"; "cmr10.FONT" -> "cmr10".
wxString base_name(const wxString& internalName)
{
    wxString name = internalName;
    const size_t slash = name.find_last_of("/\\");
    if (slash != wxString::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != wxString::npos)
        name = name.substr(0, dot);
    return name;
}

// Calls `use` with the name and bytes of every entry of a zip archive, folders skipped, in
// archive order; a damaged entry ends the walk. False when the file is missing or is no
// zip archive.
bool for_each_entry(const wxString& path, const std::function<void(const wxString&, std::vector<unsigned char>&)>& use)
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

void default_report(const wxString& message)
{
    std::fprintf(stderr, "quizmint: %s\n", static_cast<const char*>(message.utf8_str()));
    if (gui_available())
        wxMessageBox(message, "Error", wxOK | wxICON_ERROR);
}

} // namespace

AppState* GetAppState()
{
    return g_app_state;
}

void SetAppState(AppState* state)
{
    g_app_state = state;
}

AppState::AppState(const wxString& programDir, ProblemReporter reporter)
    : fileHistory(9, wxID_FILE1),
      m_fontCollection(std::make_unique<gfx::PrivateFontCollection>()),
      m_printData(std::make_unique<wxPrintData>()),
      m_reporter(std::move(reporter))
{
    wxString dir = programDir.empty() ? wxString(platform::program_dir().string()) : programDir;
    while (dir.length() > 1 && dir.EndsWith("/"))
        dir.RemoveLast();
    m_programDir = dir;
    // A fresh print data has no paper; the program starts on A4.
    m_printData->SetPaperId(wxPAPER_A4);
    // Data files of the program folder may be opened by relative name from here on.
    wxSetWorkingDirectory(m_programDir);
    LoadFonts();
}

AppState::~AppState()
{
    // The TeX side keeps only a pointer: never leave it pointing at a deleted collection.
    if (font_collection() == m_fontCollection.get())
        set_font_collection(nullptr);
    if (SVG::svg_font_collection() == m_fontCollection.get())
        SVG::set_svg_font_collection(nullptr);
    if (g_app_state == this)
        g_app_state = nullptr;
}

void AppState::Report(const wxString& message) const
{
    if (m_reporter)
        m_reporter(message);
    else
        default_report(message);
}

void AppState::LoadFonts()
{
    const bool opened = for_each_entry(m_programDir + "/fonts.dat", [this](const wxString& name, std::vector<unsigned char>& bytes) {
        if (name.EndsWith(".FONT"))
            AddFont(base_name(name), std::make_shared<const std::vector<unsigned char>>(std::move(bytes)));
    });
    if (!opened)
        Report("Can't load required fonts from the file 'fonts.dat'.\nSome features might be unavailable.");
    // The drawing layer's collection is handed to the TeX and SVG renderers here, once
    // every font has been added.
    set_font_collection(m_fontCollection.get());
    SVG::set_svg_font_collection(m_fontCollection.get());
}

void AppState::AddFont(const wxString& texName, std::shared_ptr<const std::vector<unsigned char>> bytes)
{
    m_fontCollection->AddMemoryFont(bytes, texName.ToStdString());
    m_fonts[texName] = std::move(bytes);
}

void AppState::LoadImages()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const bool opened = for_each_entry(m_programDir + "/graphics.dat", [this](const wxString& entryName, std::vector<unsigned char>& bytes) {
        const wxString name = base_name(entryName);
        if (m_images.count(name) != 0)
            return; // the first entry of a name stays
        wxImage image;
        if (!bytes.empty()) {
            wxLogNull quiet; // a damaged picture is stored as an invalid image
            wxMemoryInputStream in(bytes.data(), bytes.size());
            image.LoadFile(in, wxBITMAP_TYPE_PNG);
        }
        m_images.emplace(name, image);
    });
    if (!opened)
        Report("Can't load required images from the file 'graphics.dat'.\nSome features might be unavailable.");
    if (!gui_available())
        return;
    auto cursor_from = [this](const char* name) {
        wxImage image = GetImage(name).ConvertToImage();
        if (!image.IsOk())
            return wxCursor();
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 9);
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 9);
        return wxCursor(image);
    };
    handCursor = cursor_from("hand");
    grabCursor = cursor_from("handgrab");
    zoomInCursor = cursor_from("zoom-in");
    zoomOutCursor = cursor_from("zoom-out");
    sizeCursor = wxCursor(wxCURSOR_SIZENS);
    arrowCursor = wxCursor(wxCURSOR_ARROW);
}

wxBitmap AppState::GetImage(const wxString& name) const
{
    auto it = m_images.find(name);
    if (it == m_images.end())
        return wxBitmap(16, 16);
    if (!it->second.IsOk())
        return wxBitmap(); // a stored entry that was no picture
    return wxBitmap(it->second);
}

bool AppState::GetImageData(const wxString& name, wxImage& image) const
{
    auto it = m_images.find(name);
    if (it == m_images.end())
        return false;
    image = it->second;
    return true;
}
