/*
 * Builds the start-up splash (also the About box) and the thread that drives start-up. Outside
 * about mode, Init starts a joinable loader thread that calls Load, which posts a load request
 * back to the dialog; OnLoadRequest, on the main thread, creates the main frame disabled behind
 * the splash. The thread then polls the atomic minimum-time flag, which SetMinimumTime clears and
 * the one-shot timer sets, and calls ExitAppMainLoop. The destructor sets the flag itself and
 * joins the thread.
 */
#include "quizmint/ui/splash_screen.h"

#include "quizmint/app/app_state.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/quizmint_frame_base.h"
#include "util/text_helpers.h"
#include "util/version_number.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>

wxDEFINE_EVENT(wxEVT_APP_LOAD_REQUEST, wxCommandEvent);

namespace {

// These identifiers route each timer and the posted request to its handler in the event table
// below; RequestLoad must post with kLoadRequestId or OnLoadRequest never runs.
constexpr int kMinimumTimerId = 1;
constexpr int kPulseTimerId = 2;
constexpr int kLoadRequestId = 3;

} // namespace

// ---------------------------------------------------------------------------------------
// wxBitmapCtrl

wxBEGIN_EVENT_TABLE(wxBitmapCtrl, wxWindow)
    EVT_ERASE_BACKGROUND(wxBitmapCtrl::OnEraseBackground)
    EVT_PAINT(wxBitmapCtrl::OnPaint)
wxEND_EVENT_TABLE()

wxBitmapCtrl::wxBitmapCtrl(wxWindow* parent, wxWindowID id, const wxBitmap* bitmap)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel"), m_bitmap(bitmap)
{
    // The minimum size comes from the bitmap, so the sizers in Init fit the dialog to the picture;
    // with no usable bitmap, an 8 by 8 size keeps the control from being empty.
    if (m_bitmap != nullptr && m_bitmap->IsOk())
        SetMinSize(wxSize(m_bitmap->GetWidth(), m_bitmap->GetHeight()));
    else
        SetMinSize(wxSize(8, 8));
}

void wxBitmapCtrl::OnEraseBackground(wxEraseEvent& event)
{
    // With no bitmap or no DC to draw on, skipping lets the default erase run.
    if (m_bitmap == nullptr || !m_bitmap->IsOk() || event.GetDC() == nullptr) {
        event.Skip();
        return;
    }
    event.GetDC()->DrawBitmap(*m_bitmap, 0, 0, false);
}

// GTK sends no erase event to plain windows, so the picture is also drawn on paint.
void wxBitmapCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_bitmap != nullptr && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, false);
}

// ---------------------------------------------------------------------------------------
// PlenkAppSplashScreen

wxBEGIN_EVENT_TABLE(PlenkAppSplashScreen, wxDialog)
    EVT_TIMER(kMinimumTimerId, PlenkAppSplashScreen::OnMinimumTimeElapsed)
    EVT_TIMER(kPulseTimerId, PlenkAppSplashScreen::OnPulse)
    EVT_COMMAND(kLoadRequestId, wxEVT_APP_LOAD_REQUEST, PlenkAppSplashScreen::OnLoadRequest)
wxEND_EVENT_TABLE()

PlenkAppSplashScreen::PlenkAppSplashScreen()
    : wxDialog(nullptr, wxID_ANY, "Plenk & Tavrin App", wxDefaultPosition, wxDefaultSize,
               wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, "dialog"),
      m_minimumTimer(this, kMinimumTimerId),
      m_pulseTimer(this, kPulseTimerId)
{
    // The pulse runs from construction; OnPulse does nothing until Init has made a gauge, and
    // never in about mode.
    m_pulseTimer.Start(20, wxTIMER_CONTINUOUS);
}

PlenkAppSplashScreen::~PlenkAppSplashScreen()
{
    m_pulseTimer.Stop();
    m_minimumTimer.Stop();
    if (m_loader) {
        // Its wait for the minimum time ends now; what it does after posts, never blocks.
        m_minimumTimeElapsed = true;
        // The join comes before m_loader deletes the thread, so the thread never reads m_splash
        // after the dialog's members are gone.
        m_loader->Wait(wxTHREAD_WAIT_BLOCK);
    }
}

void PlenkAppSplashScreen::SetStartNew()
{
    if (PlenkApp* app = GetPlenkApp())
        app->SetStartMode(0);
}

void PlenkAppSplashScreen::SetStartOpen(const wxString&)
{
    if (PlenkApp* app = GetPlenkApp())
        app->SetStartMode(1);
}

void PlenkAppSplashScreen::SetMinimumTime(int milliseconds)
{
    // The flag starts out true, so the loader waits only if this runs before the thread starts.
    m_minimumTimeElapsed.store(false);
    m_minimumTimer.StartOnce(milliseconds);
}

void PlenkAppSplashScreen::RequestLoad()
{
    wxCommandEvent event(wxEVT_APP_LOAD_REQUEST, kLoadRequestId);
    event.SetEventObject(this);
    wxPostEvent(this, event);
}

void PlenkAppSplashScreen::OnMinimumTimeElapsed(wxTimerEvent&)
{
    m_minimumTimeElapsed.store(true);
}

void PlenkAppSplashScreen::OnPulse(wxTimerEvent&)
{
    if (m_gauge != nullptr)
        m_gauge->Pulse();
}

void PlenkAppSplashScreen::OnLoadRequest(wxCommandEvent&)
{
    PlenkApp* app = GetPlenkApp();
    // A request that arrives once a main frame exists does nothing, so a repeated request builds
    // no second frame.
    if (app == nullptr || app->GetMainFrame() != nullptr)
        return;
    if (PlenkAppFrame* frame = app->CreateMainFrame()) {
        frame->Disable();
        frame->Show();
        Raise(); // the splash stays in front while the window waits behind it
    }
}

void PlenkAppSplashScreen::Init()
{
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, "panel");
    m_bitmapCtrl = new wxBitmapCtrl(m_panel, wxID_ANY, GetBitmap());
    if (m_aboutMode)
        m_okButton = new wxButton(m_panel, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                  "button");
    else
        m_gauge = new wxGauge(m_panel, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL,
                              wxDefaultValidator, "gauge");
    m_panelSizer = new wxBoxSizer(wxVERTICAL);
    m_panelSizer->Add(m_bitmapCtrl, 0, wxALIGN_CENTER_HORIZONTAL);
    if (m_okButton != nullptr)
        m_panelSizer->Add(m_okButton, 0, wxALIGN_CENTER_HORIZONTAL);
    else
        m_panelSizer->Add(m_gauge, 0, wxEXPAND);
    m_panel->SetSizer(m_panelSizer);
    outer->Add(m_panel, 1, wxEXPAND);
    SetSizer(outer);
    outer->Fit(this);
    outer->SetSizeHints(this);
    Layout();

    if (m_aboutMode) {
        m_okButton->SetDefault();
        m_okButton->SetFocus();
        return;
    }
    m_loader = std::make_unique<PlenkAppLoaderThread>(this);
    // If creating or running the thread fails, the request is posted here and the loop is ended at
    // once, with no minimum-time wait.
    if (m_loader->Create() != wxTHREAD_NO_ERROR || m_loader->Run() != wxTHREAD_NO_ERROR) {
        // Without the thread, end the nested loop ourselves once the window is built.
        m_loader.reset();
        RequestLoad();
        ExitAppMainLoop();
    }
}

// ---------------------------------------------------------------------------------------
// PlenkAppLoaderThread

PlenkAppLoaderThread::PlenkAppLoaderThread(PlenkAppSplashScreen* splash) : wxThread(wxTHREAD_JOINABLE), m_splash(splash)
{
}

wxThread::ExitCode PlenkAppLoaderThread::Entry()
{
    // In the Quizmint subclass, Load only posts the request, so the frame itself is built on the
    // main thread.
    m_splash->Load();
    // Looked at often: each pass of the wait is time the finished window stays disabled.
    while (!m_splash->IsMinimumTimeElapsed())
        wxThread::Sleep(10);
    ExitAppMainLoop();
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Quizmint::SplashScreen

namespace Quizmint {

SplashScreen* SplashScreen::Create(PlenkApp*)
{
    return new SplashScreen();
}

SplashScreen::SplashScreen()
{
    wxLog::SetLogLevel(wxLOG_FatalError);
    SetTitle("Loading");
    PlenkApp* app = GetPlenkApp();
    // When a state already exists, it is kept and nothing is loaded again.
    if (app != nullptr && app->GetState() == nullptr) {
        auto* state = new AppState();
        state->LoadImages();
        state->LoadPrefs();
        app->SetState(state); // only a fully built state is ever visible
    }
}

void SplashScreen::Init()
{
    const AppState* state = GetAppState();
    // A missing state or an invalid image gives a blank 16 by 16 bitmap, so the DC and the bitmap
    // control always get a valid one.
    m_bitmap = state != nullptr ? state->GetImage("splash") : wxBitmap(16, 16);
    if (!m_bitmap.IsOk())
        m_bitmap = wxBitmap(16, 16);
    {
        wxMemoryDC dc(m_bitmap);
        if (dc.IsOk()) {
            const int width = m_bitmap.GetWidth();
            const int height = m_bitmap.GetHeight();
            wxFont italic = *wxITALIC_FONT;
            italic.SetPointSize(static_cast<int>(italic.GetPointSize() * 1.3));
            dc.SetFont(italic);
            dc.SetTextForeground(wxColour(197, 229, 249));
            const wxString notice = "For mathematics teachers";
            const wxSize noticeSize = text_size(notice, italic);
            // Example: a notice 200 by 20 on a 500 by 300 picture is drawn at x = 500 − 210 = 290
            // and y = 300 − 20.4, truncated to 279, leaving a small margin at the right and
            // bottom.
            dc.DrawText(notice, static_cast<int>(width - 1.05 * noticeSize.x),
                        static_cast<int>(height - 1.02 * noticeSize.y));
            const wxFont normal = *wxNORMAL_FONT;
            dc.SetFont(normal);
            const wxString build = wxString("v") + kProgramVersionText + " Build " + kProgramBuildNumber;
            const wxSize buildSize = text_size(build, normal);
            dc.DrawText(build, 5, static_cast<int>(height - 1.02 * buildSize.y));
            dc.SelectObject(wxNullBitmap);
        }
    }
    // The minimum time is set before the base Init starts the loader, and the bitmap is stamped
    // before the base Init hands GetBitmap to the control, which sizes itself from it.
    SetMinimumTime(1500);
    PlenkAppSplashScreen::Init();
}

} // namespace Quizmint
