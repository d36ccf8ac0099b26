/*
 * Drives start-up and the small helpers around the application object. OnInit makes the file
 * argument absolute before the working directory changes, then runs the splash screen in a nested
 * main loop, during which the main window may already be created through CreateMainFrame.
 * Afterwards the main window is created or enabled and either opens the argument or runs its
 * start-up. SetState keeps the application state and passes its tooltip switch to the question
 * panels; FilterEvent routes each event through the key hook when one is set.
 */
#include "quizmint/ui/plenk_app.h"

#include "quizmint/app/app_state.h"
#include "quizmint/figures/figure_items.h"
#include "quizmint/panels/generation_error_box.h"
#include "quizmint/panels/restriction_window.h"
#include "quizmint/ui/dialog_interaction.h"
#include "quizmint/ui/quizmint_frame_base.h"
#include "quizmint/ui/splash_screen.h"
#include "util/text_helpers.h"

#include <wx/filename.h>
#include <wx/image.h>

PlenkApp* GetPlenkApp()
{
    return dynamic_cast<PlenkApp*>(wxAppConsole::GetInstance());
}

PlenkApp& wxGetApp()
{
    return *GetPlenkApp();
}

void ExitAppMainLoop()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app == nullptr)
        return;
    // Queued to the main thread: ending a GTK loop from another thread is not safe.
    app->CallAfter([] {
        // Looked up again when the queued call runs, so an application gone by then is not
        // touched.
        if (wxAppConsole* current = wxAppConsole::GetInstance())
            current->ExitMainLoop();
    });
}

wxString MakeArgumentAbsolute(const wxString& argument, const wxString& startFolder)
{
    // Example: "tests/a.tst" started in "/work" becomes "/work/tests/a.tst"; an empty argument
    // stays empty.
    if (argument.empty() || argument == "/UPDATE")
        return argument;
    wxFileName name(argument);
    if (name.IsAbsolute())
        return argument;
    name.MakeAbsolute(startFolder);
    return name.GetFullPath();
}

PlenkApp::PlenkApp(MainFrameFactory factory) : m_factory(factory) {}

void PlenkApp::SetState(AppState* state)
{
    m_state = state;
    SetAppState(state);
    // The hint pop-ups of question inputs follow the loaded `tooltips` preference.
    if (state != nullptr)
        qm::RestrictionWindow::setEnabled(state->tooltips);
}

wxFrame* PlenkApp::GetMainWindow() const
{
    return m_mainFrame;
}

PlenkAppFrame* PlenkApp::CreateMainFrame()
{
    // Only the first successful call builds a window; a null result from the factory leaves later
    // calls free to try again.
    if (m_mainFrame == nullptr && m_factory != nullptr) {
        m_mainFrame = m_factory();
        if (m_mainFrame != nullptr)
            m_mainFrame->CreateControls();
    }
    return m_mainFrame;
}

bool PlenkApp::OnInit()
{
    m_keyHook = nullptr;
    wxInitAllImageHandlers();
    qm::registerFigureItems();
    qm::reportGenerationErrorsInBoxes();
    Quizmint::useDialogsForUserInteraction();
    m_mainFrame = nullptr;
    m_state = nullptr;
    m_startMode = -1;

    // The state moves the working directory to the program folder: fix the argument first.
    const wxString startFolder = wxGetCwd();
    if (argc > 1)
        m_fileArgument = MakeArgumentAbsolute(argv[1], startFolder);

    m_splash = Quizmint::SplashScreen::Create(this);
    if (m_splash != nullptr) {
        if (argc > 1)
            m_splash->SetStartOpen(m_fileArgument);
        else
            m_splash->SetStartNew();
        m_splash->Init();
        m_splash->Centre(wxBOTH);
        m_splash->Show();
        SetTopWindow(m_splash);
        // Closing the splash must not end the program; set back to true once the splash is gone.
        SetExitOnFrameDelete(false);
        MainLoop(); // ended by the loader thread once the minimum time has passed
        m_splash->Destroy();
    } else if (argc > 1) {
        m_startMode = 1;
    }
    m_splash = nullptr;
    SetExitOnFrameDelete(true);

    // The main window may already exist from the splash loop; then it only needs enabling.
    if (m_mainFrame == nullptr) {
        CreateMainFrame();
        if (m_mainFrame != nullptr)
            m_mainFrame->Show();
    } else {
        m_mainFrame->Enable();
    }
    // Answering false ends the program without entering the main loop.
    if (m_mainFrame == nullptr)
        return false;
    if (m_state != nullptr && !m_state->wizard)
        m_mainFrame->Raise();

    // -1 (undecided) and 0 both take the start-up path.
    if (m_startMode > 0)
        m_mainFrame->OpenFile(m_fileArgument);
    else
        m_mainFrame->OnStartup();
    SetTopWindow(m_mainFrame);
    return true;
}

int PlenkApp::OnExit()
{
    text_context_free();
    return 0;
}

int PlenkApp::FilterEvent(wxEvent& event)
{
    if (m_keyHook != nullptr)
        return m_keyHook(event);
    return -1;
}
