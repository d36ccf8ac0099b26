#pragma once
// The splash screen shown during start-up (a pulsing gauge while a short-lived loader
// thread asks the main thread to build the main window), which is also the About box.
#include <atomic>
#include <memory>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/thread.h>
#include <wx/timer.h>

class PlenkApp;
class PlenkAppLoaderThread;
class wxBoxSizer;
class wxButton;
class wxGauge;
class wxPanel;

// The load request the loader thread posts to the splash screen (identifier 3).
wxDECLARE_EVENT(wxEVT_APP_LOAD_REQUEST, wxCommandEvent);

// Shows one bitmap that someone else owns.
class wxBitmapCtrl : public wxWindow {
public:
    wxBitmapCtrl(wxWindow* parent, wxWindowID id, const wxBitmap* bitmap);

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);

    const wxBitmap* m_bitmap;
    wxDECLARE_EVENT_TABLE();
};

class PlenkAppSplashScreen : public wxDialog {
public:
    PlenkAppSplashScreen();
    ~PlenkAppSplashScreen() override;

    // Builds the controls and, outside about mode, starts the loader thread.
    virtual void Init();
    // The picture to show (none in the base).
    virtual wxBitmap* GetBitmap() { return nullptr; }
    virtual void SetStartNew();
    virtual void SetStartOpen(const wxString& path);
    // Asks the main thread to build the main window (called on the loader thread).
    virtual void Load() = 0;

    void SetAboutMode(bool about) { m_aboutMode = about; }
    bool IsAboutMode() const { return m_aboutMode; }

    // Clears the flag and starts the one-shot minimum-time timer.
    void SetMinimumTime(int milliseconds);
    // Safe to read from the loader thread.
    bool IsMinimumTimeElapsed() const { return m_minimumTimeElapsed.load(); }
    // Posts the load request to this dialog (any thread).
    void RequestLoad();

    wxGauge* GetGauge() const { return m_gauge; }
    wxButton* GetOkButton() const { return m_okButton; }

protected:
    void OnMinimumTimeElapsed(wxTimerEvent& event);
    void OnPulse(wxTimerEvent& event);
    void OnLoadRequest(wxCommandEvent& event);

    bool m_aboutMode = false;
    wxBoxSizer* m_panelSizer = nullptr;
    wxBitmapCtrl* m_bitmapCtrl = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_okButton = nullptr;
    wxPanel* m_panel = nullptr;
    std::atomic<bool> m_minimumTimeElapsed{true};
    wxTimer m_minimumTimer;
    wxTimer m_pulseTimer;
    // Reads this screen until it ends: the screen waits for it before it goes.
    std::unique_ptr<PlenkAppLoaderThread> m_loader;

    wxDECLARE_EVENT_TABLE();
};

// Posts the load request, waits until the splash has been up long enough, then ends the
// start-up's nested main loop. Joinable: the splash screen waits for it and deletes it, so
// it never outlives the screen it reads nor runs on while the program shuts down.
class PlenkAppLoaderThread : public wxThread {
public:
    explicit PlenkAppLoaderThread(PlenkAppSplashScreen* splash);

protected:
    ExitCode Entry() override;

private:
    PlenkAppSplashScreen* m_splash;
};

namespace Quizmint {

class SplashScreen : public PlenkAppSplashScreen {
public:
    // A new splash screen; it creates the application state when there is none yet.
    static SplashScreen* Create(PlenkApp* app);

    void Init() override;
    wxBitmap* GetBitmap() override { return &m_bitmap; }
    void Load() override { RequestLoad(); }

private:
    SplashScreen();
    wxBitmap m_bitmap;
};

} // namespace Quizmint
