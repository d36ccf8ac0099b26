#pragma once
// The one application-wide state object: preferences, folders, recent files, window
// geometry, the named images and cursors of "graphics.dat", the fonts of "fonts.dat" and
// the print settings. The splash screen creates it, the main window deletes it; every
// other part reaches it through GetAppState().
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/online/online_settings.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/filehistory.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class wxPrintData;
class TestDocument;
// Deletes the test document (defined with it, so that this header needs only its name).
struct TestDocumentDeleter {
    void operator()(TestDocument* test) const;
};
namespace gfx {
class PrivateFontCollection;
}

class AppState {
public:
    // Shows a start-up problem to the user (by default a message box captioned "Error"
    // in a GUI program, and a line on standard error in any case).
    using ProblemReporter = std::function<void(const wxString& message)>;

    // Reads "fonts.dat" of the program folder and makes the program folder the working
    // directory. An empty `programDir` means the folder found from the executable's
    // location (platform::program_dir()).
    explicit AppState(const wxString& programDir = wxString(), ProblemReporter reporter = {});
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Reads the images of "graphics.dat" and builds the cursors (cursors only in a GUI
    // program). Missing file: one reported problem, every image then falls back.
    void LoadImages();

    // Preferences: defaults, then "prefs.dat" of the program folder, then that of the
    // user's data folder (created when missing). Always true.
    bool LoadPrefs();
    // Writes "prefs.dat" into the user's data folder; false when it could not be written.
    bool SavePrefs();
    // Reads one preferences file into the state; a missing or malformed file changes nothing.
    void ReadPrefsFile(const wxString& path);
    // Writes one preferences file from the state (replacing it as a whole); false on failure.
    bool WritePrefsFile(const wxString& path);
    // The preferences file in the user's data folder.
    wxString GetUserPrefsPath() const;
    wxString GetUserDataDir() const;

    // A copy of the named image; a blank 16 x 16 bitmap for an unknown name (GUI only).
    wxBitmap GetImage(const wxString& name) const;
    // The decoded image behind a name (invalid when the entry was no PNG); false when the
    // name is unknown. Needs no display.
    bool GetImageData(const wxString& name, wxImage& image) const;
    // Every image, decoded.
    const std::map<wxString, wxImage>& GetImages() const;

    // Each ".FONT" entry of "fonts.dat" passes through here with its TeX font name (the
    // entry name without ".FONT") and its bytes. This is the one place where the fonts
    // reach the drawing layer's private font collection, which shares the bytes kept here.
    using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;
    void AddFont(const wxString& texName, FontBytes bytes);
    const std::map<wxString, FontBytes>& GetFonts() const { return m_fonts; }
    bool HasFont(const wxString& texName) const { return m_fonts.count(texName) != 0; }
    // The drawing layer's collection of those fonts, each face under its TeX font name.
    const gfx::PrivateFontCollection* GetFontCollection() const { return m_fontCollection.get(); }

    wxString GetProgramDir() const { return m_programDir; }

    // The open question database (app_state_open_database.cpp).
    bool OpenDatabase(const wxString& path);
    static bool ReadDatabaseHeader(QuestionDatabase& database, const wxString& path);
    wxString FindDatabaseById(const wxString& id) const;
    QuestionDatabase* GetDatabase() { return &m_database; }
    static double GetScreenDpi() { return 96.0; }
    wxPrintData* GetPrintData() { return m_printData.get(); }
    // The test being edited; made on first use, it lives as long as the state.
    TestDocument& GetTest();

    // Cursors (valid after LoadImages in a GUI program).
    wxCursor handCursor;
    wxCursor grabCursor;
    wxCursor sizeCursor;
    wxCursor zoomInCursor;
    wxCursor zoomOutCursor;
    wxCursor unsetCursor;
    wxCursor arrowCursor;

    // Recent files, at most 9, menu identifiers from wxID_FILE1.
    wxFileHistory fileHistory;

    // Preferences.
    wxString databaseDir;
    wxString templateDir;
    wxString saveDir;
    bool wizard = true;
    bool tooltips = true;
    bool autospace = false;
    bool showCodes = true;
    bool showMarks = true;
    double zoom = 1.3;
    wxString testPath; // where the current test was loaded from or last saved; empty when untitled
    wxRect windowRect{0, 0, 0, 0};
    bool maximized = false;
    wxRect messageWindowRect{0, 0, 0, 0};
    // Servers and trust of the online services ("online" element).
    OnlineSettings online;

    // Zoom values outside this range (or not numbers) are not taken from a file.
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 2.0;

private:
    void LoadFonts();
    void Report(const wxString& message) const;

    // The decoded image of a name, decoding it on first use; null for an unknown name.
    const wxImage* FindImage(const wxString& name) const;

    // An image is decoded when it is first asked for: start-up needs only the splash
    // picture and the cursors before the splash is shown. A name is in one of the two.
    mutable std::map<wxString, wxImage> m_images;
    mutable std::map<wxString, std::vector<unsigned char>> m_encodedImages;
    std::map<wxString, FontBytes> m_fonts;
    std::unique_ptr<gfx::PrivateFontCollection> m_fontCollection;
    wxString m_programDir;
    // The online settings as the defaults and the program folder's file give them: the
    // user's file keeps only what differs.
    OnlineSettings m_inheritedOnline;
    std::unique_ptr<wxPrintData> m_printData;
    ProblemReporter m_reporter;
    QuestionDatabase m_database;
    std::unique_ptr<TestDocument, TestDocumentDeleter> m_test;
};

// The application's state; null before the splash screen has created it and after the
// main window has deleted it.
AppState* GetAppState();
// Installs the state (the start-up does this once it is fully built); the caller keeps
// ownership.
void SetAppState(AppState* state);
