/*
 * Builds and tears down the one application state. The constructor settles the program folder,
 * makes it the working directory and loads the fonts archive. Each font's bytes are shared between
 * m_fonts and the private font collection, which is then handed to the TeX and SVG renderers; the
 * destructor takes that pointer back from them. Images of the graphics archive stay encoded until
 * FindImage decodes them, and GetImage, GetImageData and GetImages all go through it. Start-up
 * problems go through Report, which uses the injected reporter or falls back to default_report.
 */
#include "quizmint/app/app_state.h"

#include "quizmint/app/user_interaction.h"

#include "platform/graphics/font.h"
#include "platform/user_paths.h"
#include "svg/gdiplus_renderer.h"
#include "tex/fonts/dvi_font.h"
#include "util/data_archive.h"
#include "util/gui_available.h"

#include <cstdio>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

AppState* g_app_state = nullptr;

// Always writes the line to standard error as UTF-8, and adds a message box only when a GUI is
// available, so a headless run still sees the problem.
void default_report(const wxString& message)
{
    std::fprintf(stderr, "quizmint: %s\n", static_cast<const char*>(message.utf8_str()));
    if (gui_available())
        Quizmint::user_interaction().Report(message, "Error", Quizmint::MessageIcon::Error);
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
    // Trailing slashes are stripped but a lone "/" is kept, so "/opt/qm//" becomes "/opt/qm" and
    // the "/fonts.dat" appended later gives one separator.
    wxString dir = programDir.empty() ? wxString(platform::program_dir().string()) : programDir;
    while (dir.length() > 1 && dir.EndsWith("/"))
        dir.RemoveLast();
    m_programDir = dir;
    // A fresh print data has no paper; the program starts on A4.
    m_printData->SetPaperId(wxPAPER_A4);
    // Data files of the program folder may be opened by relative name from here on.
    wxSetWorkingDirectory(m_programDir);
    // Must follow the assignment of m_programDir, from which LoadFonts builds the archive path.
    LoadFonts();
}

AppState::~AppState()
{
    // The TeX side keeps only a pointer: never leave it pointing at a deleted collection.
    if (font_collection() == m_fontCollection.get())
        set_font_collection(nullptr);
    if (SVG::svg_font_collection() == m_fontCollection.get())
        SVG::set_svg_font_collection(nullptr);
    // Clears the global only when it points at this object, so deleting another state leaves the
    // installed one in place.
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
    // Each font entry is passed to AddFont as it is read; if the archive cannot be opened the
    // renderers below still receive the collection, holding whatever was added.
    const bool opened = qmutil::read_font_archive(
        m_programDir + "/fonts.dat",
        [this](const wxString& texName, FontBytes bytes) { AddFont(texName, std::move(bytes)); });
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
    // The collection and this map share the same bytes; for a repeated TeX name the map keeps only
    // the last bytes.
    m_fonts[texName] = std::move(bytes);
}

void AppState::LoadImages()
{
    // Registers the PNG handler only if none exists, so a second call adds no duplicate.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const bool opened = qmutil::for_each_archive_entry(
        m_programDir + "/graphics.dat", [this](const wxString& entryName, std::vector<unsigned char>& bytes) {
            const wxString name = qmutil::archive_entry_base_name(entryName);
            if (m_images.count(name) != 0 || m_encodedImages.count(name) != 0)
                return; // the first entry of a name stays
            m_encodedImages.emplace(name, std::move(bytes));
        });
    if (!opened)
        Report("Can't load required images from the file 'graphics.dat'.\nSome features might be unavailable.");
    // Images are still readable without a display; only the cursors need one.
    if (!gui_available())
        return;
    auto cursor_from = [this](const char* name) {
        wxImage image = GetImage(name).ConvertToImage();
        if (!image.IsOk())
            return wxCursor();
        // The hotspot is pixel (9, 9) of each cursor image; an image that failed to decode gives a
        // default cursor instead.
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

const wxImage* AppState::FindImage(const wxString& name) const
{
    if (auto it = m_images.find(name); it != m_images.end())
        return &it->second;
    auto encoded = m_encodedImages.find(name);
    if (encoded == m_encodedImages.end())
        return nullptr;
    wxImage image;
    if (!encoded->second.empty()) {
        wxLogNull quiet; // a damaged picture is stored as an invalid image
        wxMemoryInputStream in(encoded->second.data(), encoded->second.size());
        image.LoadFile(in, wxBITMAP_TYPE_PNG);
    }
    // Stored before the bytes go: `name` may be the key being erased.
    const wxImage* stored = &m_images.emplace(name, image).first->second;
    // Erasing after the emplace keeps the rule that a name sits in exactly one of the two maps; an
    // empty byte entry ends up as an invalid image.
    m_encodedImages.erase(encoded);
    return stored;
}

const std::map<wxString, wxImage>& AppState::GetImages() const
{
    // Each call moves the first encoded entry into m_images, so the loop ends after every name has
    // been decoded once.
    while (!m_encodedImages.empty())
        FindImage(m_encodedImages.begin()->first);
    return m_images;
}

wxBitmap AppState::GetImage(const wxString& name) const
{
    const wxImage* image = FindImage(name);
    if (image == nullptr)
        return wxBitmap(16, 16);
    // An unknown name gives a blank 16 x 16 bitmap, while a stored entry that failed to decode
    // gives an invalid bitmap, so callers can tell the two apart.
    if (!image->IsOk())
        return wxBitmap(); // a stored entry that was no picture
    return wxBitmap(*image);
}

bool AppState::GetImageData(const wxString& name, wxImage& image) const
{
    const wxImage* found = FindImage(name);
    if (found == nullptr)
        return false;
    // Returns true even when the copied image is invalid; only an unknown name gives false.
    image = *found;
    return true;
}
