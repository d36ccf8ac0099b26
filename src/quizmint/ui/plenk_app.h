#pragma once
// The program's wxWidgets application object: start-up with the splash screen and the
// loader thread, the optional key hook, and the shared text context freed at exit.
#include "quizmint/app/main_window.h"

#include <wx/app.h>
#include <wx/string.h>

class AppState;
class PlenkAppFrame;
namespace Quizmint {
class SplashScreen;
}

// Makes the main window (the program passes Quizmint::CreateMainFrame).
using MainFrameFactory = PlenkAppFrame* (*)();
// A hook that sees every event first; answers -1 to let it be processed normally.
using KeyHook = int (*)(wxEvent& event);

class PlenkApp : public wxApp, public MainWindowProvider {
public:
    explicit PlenkApp(MainFrameFactory factory);

    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    void SetKeyHook(KeyHook hook) { m_keyHook = hook; }
    KeyHook GetKeyHook() const { return m_keyHook; }

    // The main window once it exists (never replaced).
    PlenkAppFrame* GetMainFrame() const { return m_mainFrame; }
    wxFrame* GetMainWindow() const override;
    // Creates the main window and builds its controls, once; later calls answer it.
    PlenkAppFrame* CreateMainFrame();

    AppState* GetState() const { return m_state; }
    // Stores the (fully built) application state, whose preferences the question panels
    // follow from then on; the main window deletes it at the end.
    void SetState(AppState* state);

    // -1 not decided, 0 start without a file, 1 open the file argument.
    void SetStartMode(int mode) { m_startMode = mode; }

private:
    MainFrameFactory m_factory;
    KeyHook m_keyHook = nullptr;
    Quizmint::SplashScreen* m_splash = nullptr;
    PlenkAppFrame* m_mainFrame = nullptr;
    AppState* m_state = nullptr;
    int m_startMode = -1;
    wxString m_fileArgument;
};

// The one PlenkApp (null-safe: answers the application only when it is a PlenkApp).
PlenkApp& wxGetApp();
PlenkApp* GetPlenkApp();

// Ends the application's current main loop. Safe to call from any thread: the loop is
// ended on the main thread.
void ExitAppMainLoop();

// The command-line argument as the program will use it: a relative path is made absolute
// against the folder the program was started from (the working directory changes to the
// program folder during start-up); the switch "/UPDATE" and absolute paths are unchanged.
wxString MakeArgumentAbsolute(const wxString& argument, const wxString& startFolder);
