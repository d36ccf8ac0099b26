/*
 * Checks the placement rules for the main window, and for windows shown over it, against fixed
 * display layouts; each case names what it proves. A last test runs under a real window manager
 * and checks that a frame with menus and a toolbar, placed before its first show, draws no toolkit
 * complaints.
 */
#include "quizmint/ui/window_placement.h"
#include "gtk_complaints.h"
#include "x_windows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

using Quizmint::PlaceMainWindow;
using Quizmint::PlaceOverMainWindow;

namespace {

// The stored rectangle is empty for a first run. The displays are client areas, and expected is
// the rectangle the placement must return.
struct PlacementCase {
    const char* what;
    wxRect stored;
    std::vector<wxRect> displays;
    wxRect expected;
};

} // namespace

// How a failed case prints its rectangles.
static std::ostream& operator<<(std::ostream& out, const wxRect& r)
{
    return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

TEST(WindowPlacement, StoredAndFirstRunRectanglesFitTheDisplays)
{
    // The display rectangles are layouts: big on the left, right beside it from x 1920, and
    // netbook a short screen whose client area starts at y 27.
    const wxRect big(0, 0, 1920, 1050);
    const wxRect netbook(0, 27, 1024, 573); // 1024x600 less a top panel
    const wxRect right(1920, 0, 1280, 1024);
    // First run: x = (1920-1000)/2 = 460 and y = (1050-720)/2 = 165. On the netbook the height is
    // cut to 573, x = (1024-1000)/2 = 12, and y stays at 27. The first display listed counts as
    // primary, so with right first, x = 1920 + (1280-1000)/2 = 2060 and y = (1024-720)/2 = 152.
    const PlacementCase cases[] = {
        {"first run on a large screen: 1000x720 centred", wxRect(), {big}, wxRect(460, 165, 1000, 720)},
        {"first run on a netbook: never taller than the client area", wxRect(), {netbook}, wxRect(12, 27, 1000, 573)},
        {"first run centres on the primary display", wxRect(), {right, big}, wxRect(2060, 152, 1000, 720)},
        {"a stored rectangle on screen stays as it is", wxRect(100, 80, 900, 700), {big}, wxRect(100, 80, 900, 700)},
        {"off every display: brought back onto the nearest",
         wxRect(5000, 4000, 800, 600),
         {big, right},
         wxRect(2400, 424, 800, 600)},
        {"far to the left and above", wxRect(-3000, -2000, 800, 600), {big}, wxRect(0, 0, 800, 600)},
        {"half off the right edge: moved in", wxRect(1500, 100, 800, 600), {big}, wxRect(1120, 100, 800, 600)},
        {"larger than the display: shrunk to it", wxRect(0, 0, 1600, 1200), {netbook}, wxRect(0, 27, 1024, 573)},
        {"spanning two displays: the one it overlaps most",
         wxRect(1800, 50, 800, 600),
         {big, right},
         wxRect(1920, 50, 800, 600)},
        {"no display known: a first-run sized box", wxRect(), {}, wxRect(0, 0, 1000, 720)},
    };
    // Off every display: right is nearest, so the rectangle is pulled in to x 1920+1280-800 = 2400
    // and y 1024-600 = 424. Spanning two displays: 1800..2600 overlaps big by 120 and right by
    // 680, so it moves onto right at x 1920.
    for (const PlacementCase& c : cases)
        EXPECT_EQ(PlaceMainWindow(c.stored, c.displays), c.expected) << c.what;
}

TEST(WindowPlacement, AWindowOverTheMainWindowGrowsToWhatItNeedsAndStaysOnScreen)
{
    const wxRect big(0, 0, 1920, 1050);
    const wxRect netbook(0, 27, 1024, 573);
    const wxRect right(1920, 0, 1280, 1024);
    struct Case {
        const char* what;
        wxRect main;
        wxSize needed;
        std::vector<wxRect> displays;
        wxRect expected;
    };
    // The width grows to the needed width and the height keeps the main window's height when that
    // is larger. 800+1300 passes 1920, so x = 1920-1300 = 620. On the netbook, 1300x700 is capped
    // to 1024x573. On right, the width is capped to 1280 and x is moved to 1920.
    const Case cases[] = {
        {"room enough: the main window's rectangle",
         wxRect(100, 80, 1000, 720),
         wxSize(900, 300),
         {big},
         wxRect(100, 80, 1000, 720)},
        {"a toolbar wider than the main window widens it",
         wxRect(100, 80, 1000, 720),
         wxSize(1180, 300),
         {big},
         wxRect(100, 80, 1180, 720)},
        {"widened past the right edge: moved left",
         wxRect(800, 80, 1000, 720),
         wxSize(1300, 300),
         {big},
         wxRect(620, 80, 1300, 720)},
        {"never larger than the display",
         wxRect(0, 27, 1000, 573),
         wxSize(1300, 700),
         {netbook},
         wxRect(0, 27, 1024, 573)},
        {"kept on the display of the main window",
         wxRect(2000, 100, 1000, 700),
         wxSize(1400, 300),
         {big, right},
         wxRect(1920, 100, 1280, 700)},
        {"no display known: only grown", wxRect(10, 10, 600, 400), wxSize(800, 300), {}, wxRect(10, 10, 800, 400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOverMainWindow(c.main, c.needed, c.displays), c.expected) << c.what;
}

// Placed before its first show under a window manager, a window with a menu bar and a toolbar
// is laid out at its own size from the start: the toolkit has nothing to complain of.
TEST(WindowPlacement, AWindowPlacedForItsFirstShowIsLaidOutAtItsSize)
{
    // Starts openbox for the process when no manager announces itself, and skips only when none
    // can be had.
    if (!uitest::window_manager_running())
        GTEST_SKIP() << "no window manager, and openbox is not installed";
    // Collects complaints from here on; asserting the capture works gives an empty list its
    // meaning.
    qmtest::GtkComplaints complaints;
    ASSERT_TRUE(complaints.catching());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "first show");
    auto* menus = new wxMenuBar;
    for (const char* title : {"File", "View", "Question", "Test", "Navigation", "Tools", "Help"}) {
        auto* menu = new wxMenu;
        menu->Append(wxID_ANY, "Item");
        menus->Append(menu, title);
    }
    frame->SetMenuBar(menus);
    wxToolBar* tools = frame->CreateToolBar();
    for (int i = 0; i < 20; ++i)
        tools->AddTool(wxID_HIGHEST + i, "Tool", wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR));
    tools->Realize();
    frame->CreateStatusBar();
    // Placing the frame before Show is the point of the test.
    Quizmint::PlaceWhenShown(*frame, wxRect(100, 80, 800, 600));
    frame->Show();
    const auto framed = [&] { return uitest::frame_extents(uitest::x_window_of(frame)).has_value(); };
    // Waits up to 500 × 20 ms = 10 s for the manager to set frame extents, then yields 10 more
    // times (200 ms) so that layout complaints after framing are caught too.
    for (int i = 0; i < 500 && !framed(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    EXPECT_TRUE(framed());
    EXPECT_TRUE(complaints.messages().empty()) << complaints.text();
    frame->Destroy();
    // Runs idle handling so the destroyed frame is deleted before the test ends.
    wxTheApp->ProcessIdle();
}
