/*
 * Each test builds an AppState, installs it with SetAppState and only then creates the main frame,
 * because the frame takes its recent files and stored window rectangle from that global state.
 * Each test then checks the menus, toolbar, status bar, a dialog or the frame's placement, and
 * destroys the frame with the helper `destroy`. The first test shows that destroying the frame
 * stores its geometry, writes prefs.dat and clears the global state. Modal dialogs are answered by
 * a wxModalDialogHook, so no input is needed. The preview test uses the MainWindowTest fixture,
 * whose Command and Flush drive an already built window.
 */
#include "platform/compact_toolbar.h"
#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"
#include "quizmint/ui/splash_screen.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/quizmint_frame.h"
#include "gui_window_helpers.h"
#include "test_environment.h"
#include "ui_fixtures.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace fs = std::filesystem;

namespace {

using testgui::destroy;
using testgui::items;
using testgui::titles;

} // namespace

TEST(MainWindow, MenusToolbarAndStatusBarWithoutDatabase)
{
    // Saved here and restored at the end, so later tests start in the same working directory.
    const fs::path saved = fs::current_path();
    // The state reads from the build's data folder, and the callback drops every message it is
    // given.
    auto* state = new AppState((qmtest::binary_dir() / "data").string(), [](const wxString&) {});
    state->LoadImages();
    state->LoadPrefs();
    // Added before the frame exists; the count of one at the end also relies on LoadPrefs bringing
    // in no other recent file.
    state->fileHistory.AddFileToHistory("/t/one.tst");
    SetAppState(state);

    // The title exists as soon as the frame is created, but the menu bar, toolbar and status bar
    // are read only after CreateControls.
    auto* frame = static_cast<Quizmint::QuizmintFrame*>(Quizmint::CreateMainFrame());
    EXPECT_EQ(frame->GetTitle(), "CORVANTA: Lessavant");
    frame->CreateControls();
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ(titles(bar),
              (std::vector<std::string>{"&File", "&View", "&Question", "Te&st", "&Navigation", "&Tools", "&Help"}));
    // Only the first entry and the last three are pinned, so File entries in between may change
    // without breaking this check.
    const auto file = items(bar->GetMenu(0));
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(file.end() - 3, file.end()),
              (std::vector<std::string>{"Recent &Files>", "-", "E&xit\tAlt+F4"}));
    EXPECT_EQ(file.front(), "&New\tCtrl+N");
    // Index 6 is the last title listed above, Help.
    EXPECT_EQ(items(bar->GetMenu(6)),
              (std::vector<std::string>{"Show &Help File\tF1", "View &Manual\tShift+F1", "-", "Customer &Feedback...",
                                        "&Report A Problem...", "-", "&About"}));
    // No database: the middle menus and the database commands are disabled.
    for (size_t pos = 1; pos <= 4; ++pos)
        EXPECT_FALSE(bar->IsEnabledTop(pos)) << pos;
    // File, Tools and Help stay usable without a database; the loop above covers indexes 1 to 4.
    EXPECT_TRUE(bar->IsEnabledTop(0));
    EXPECT_TRUE(bar->IsEnabledTop(5));
    EXPECT_TRUE(bar->IsEnabledTop(6));
    // Commands that need an open database; Open, checked next, must stay enabled.
    const int databaseCommands[] = {wxID_SAVE,       wxID_SAVEAS,  Quizmint::ID_SAVE_AS_TEMPLATE,
                                    wxID_PAGE_SETUP, wxID_PREVIEW, wxID_PRINT};
    for (int id : databaseCommands)
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    EXPECT_TRUE(bar->IsEnabled(wxID_OPEN));
    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->GetToolEnabled(wxID_NEW));
    EXPECT_TRUE(tools->GetToolEnabled(wxID_OPEN));
    EXPECT_TRUE(tools->GetToolEnabled(Quizmint::ID_SELECT_DATABASE));
    EXPECT_FALSE(tools->GetToolEnabled(wxID_SAVE));
    EXPECT_FALSE(tools->GetToolEnabled(Quizmint::ID_LIMIT_TO_SELECTED));
    EXPECT_EQ(tools->GetToolsCount(), 25u);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_FALSE(frame->IsInstructionBoxShown());
    // The recent files of the preferences are in their submenu.
    ASSERT_NE(frame->GetRecentFilesMenu(), nullptr);
    EXPECT_EQ(frame->GetRecentFilesMenu()->GetMenuItemCount(), 1u);

    // Destroying the window stores its geometry, writes the preferences and ends the state.
    const fs::path prefs = platform::user_data_dir() / "prefs.dat";
    // Removed first, so its existence after destroy proves that destroying the frame wrote it.
    fs::remove(prefs);
    frame->SetSize(wxRect(20, 30, 900, 700));
    // The rectangle is read back, because the window system may adjust what SetSize asked for; the
    // expected windowSize text uses these values.
    const wxRect rect = frame->GetRect();
    destroy(frame);
    EXPECT_EQ(GetAppState(), nullptr);
    ASSERT_TRUE(fs::exists(prefs));
    const std::string written = qmtest::read_file(prefs);
    EXPECT_NE(written.find("<file>/t/one.tst</file>"), std::string::npos) << written;
    EXPECT_NE(
        written.find(wxString::Format("<windowSize>%d,%d,%d,%d</windowSize>", rect.x, rect.y, rect.width, rect.height)
                         .ToStdString()),
        std::string::npos)
        << written;
    fs::current_path(saved);
}

namespace {

// A state with the program's images and preferences and no database.
AppState* make_state()
{
    auto* state = new AppState((qmtest::binary_dir() / "data").string(), [](const wxString&) {});
    state->LoadImages();
    state->LoadPrefs();
    SetAppState(state);
    return state;
}

// Call make_state first, because the frame is built from the global state.
Quizmint::QuizmintFrame* make_frame()
{
    auto* frame = static_cast<Quizmint::QuizmintFrame*>(Quizmint::CreateMainFrame());
    frame->CreateControls();
    return frame;
}

// Twenty rounds of pending events and idle processing with 10 ms sleeps, about 200 ms in all, so
// moves and resizes asked of the window system reach the frame before its rectangle is read.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

// Answers the About box as its OK button would, noting what it showed.
class AboutBoxHook : public wxModalDialogHook {
public:
    // Returning anything but wxID_NONE makes ShowModal return that value without showing the
    // dialog, so the About box closes at once as if OK were pressed.
    int Enter(wxDialog* dialog) override
    {
        auto* splash = dynamic_cast<PlenkAppSplashScreen*>(dialog);
        if (splash != nullptr) {
            seen = true;
            aboutMode = splash->IsAboutMode();
            hasGauge = splash->GetGauge() != nullptr;
            okIsDefault = splash->GetOkButton() != nullptr &&
                          splash->GetDefaultItem() == static_cast<wxWindow*>(splash->GetOkButton());
            if (wxBitmap* bitmap = splash->GetBitmap())
                size = bitmap->GetSize();
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    // hasGauge starts true, so the check that it is false also fails when the hook never saw a
    // splash screen.
    bool seen = false, aboutMode = false, hasGauge = true, okIsDefault = false;
    wxSize size;
};

} // namespace

TEST(MainWindow, AboutShowsTheSplashPictureWithAnOkButton)
{
    make_state();
    Quizmint::QuizmintFrame* frame = make_frame();
    AboutBoxHook hook;
    // Registered only around ShowAbout, so dialogs opened later in the run are shown normally.
    hook.Register();
    frame->ShowAbout();
    hook.Unregister();
    EXPECT_TRUE(hook.seen);
    EXPECT_TRUE(hook.aboutMode);
    EXPECT_FALSE(hook.hasGauge);
    EXPECT_TRUE(hook.okIsDefault);
    EXPECT_GT(hook.size.x, 16); // the splash picture, not the blank stand-in
    destroy(frame);
}

TEST(MainWindow, AStoredPositionOffEveryDisplayComesBackOnScreen)
{
    AppState* state = make_state();
    state->maximized = false;
    // Far beyond any display, so the frame has to move the window back onto the screen when it is
    // shown.
    state->windowRect = wxRect(6000, 5000, 700, 500);
    Quizmint::QuizmintFrame* frame = make_frame();
    frame->Show();
    settle();
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect rect = frame->GetScreenRect();
    EXPECT_TRUE(area.Intersects(rect)) << rect.x << "," << rect.y;
    // GetRight and GetBottom are the last pixel inside each rectangle, so one pixel of slack is
    // allowed.
    EXPECT_LE(rect.GetRight(), area.GetRight() + 1);
    EXPECT_LE(rect.GetBottom(), area.GetBottom() + 1);
    destroy(frame);
}

TEST(MainWindow, AnEmptyRecentFilesMenuIsDisabled)
{
    AppState* state = make_state();
    while (state->fileHistory.GetCount() > 0)
        state->fileHistory.RemoveFileFromHistory(0);
    Quizmint::QuizmintFrame* frame = make_frame();
    // FindItem looks the label up without its mnemonic and returns an id; FindChildItem turns that
    // id into the item.
    wxMenuItem* recent = frame->GetMenuBar()->GetMenu(0)->FindChildItem(
        frame->GetMenuBar()->GetMenu(0)->FindItem("Recent Files"));
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->IsEnabled());
    state->fileHistory.AddFileToHistory("/t/two.tst");
    // The item is only checked after UpdateMenus has run; the test does not expect it to follow
    // the history on its own.
    frame->UpdateMenus();
    EXPECT_TRUE(recent->IsEnabled());
    destroy(frame);
}

namespace {

using PreviewFromTheMainWindow = uitest::MainWindowTest;

} // namespace

TEST_F(PreviewFromTheMainWindow, OpensWideEnoughForEveryControlOfItsToolbar)
{
    Command(Quizmint::ID_INSERT_QUESTION);
    // Narrower than the preview's toolbar, so the preview must take its width from its toolbar and
    // not from the main window.
    frame->SetSize(wxRect(20, 20, 700, 500)); // narrower than the preview's toolbar
    Flush(100);
    Command(Quizmint::ID_TEST_PAPER);
    Quizmint::PreviewFrame* preview = nullptr;
    // The preview is found among the frame's children, and the last match wins.
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<Quizmint::PreviewFrame*>(child))
            preview = found;
    ASSERT_NE(preview, nullptr);
    Flush(300);
    wxToolBar* tools = preview->GetToolBar();
    wxWindow* close = preview->FindWindow(wxID_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_GE(tools->GetClientSize().x, tools->GetBestSize().x);
    EXPECT_TRUE(close->IsShownOnScreen());
    // The toolbar lies above the client area: only the columns are compared.
    const int width = preview->GetClientSize().x;
    // Converted to the preview's client coordinates, so its left edge can be compared with the
    // client width.
    const int left = preview->ScreenToClient(close->GetScreenPosition()).x;
    EXPECT_GE(left, 0);
    EXPECT_LE(left + close->GetSize().x, width) << left << "+" << close->GetSize().x << " in " << width;
    EXPECT_GE(preview->GetSize().y, 500) << "at least the main window's height";
    // Every tool and control, Close included, fits a netbook's screen 1024 pixels wide.
    EXPECT_GE(preview->GetSize().x, platform::ToolBarFullWidth(tools));
    EXPECT_LE(platform::ToolBarFullWidth(tools), 1000);
    preview->Close(true);
    Flush(200);
}
