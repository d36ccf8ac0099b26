#pragma once
// Where the main window opens: the stored rectangle brought onto a display, or a first-run
// size that fits the screen it opens on.
#include <vector>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace Quizmint {

// The first-run size on a screen with room for it.
inline constexpr int kFirstRunWidth = 1000;
inline constexpr int kFirstRunHeight = 720;
// The smallest the main window may be made: it fits a netbook's 1024x600.
inline constexpr int kMinimumWidth = 480;
inline constexpr int kMinimumHeight = 320;

// The rectangle the main window takes. `stored` is the rectangle kept from the last run
// (empty on the first run); `clientAreas` are the displays' client areas, the primary one
// first. A stored rectangle keeps its size where the display has room, and is moved onto
// the display it overlaps most, or the nearest one when it lies off every display. On the
// first run the window is centred on the primary display, never larger than its client
// area.
wxRect PlaceMainWindow(const wxRect& stored, const std::vector<wxRect>& clientAreas);

// The rectangle a window opened over the main window takes: the main window's rectangle,
// grown where the window needs more room (a toolbar wider than the main window would hide
// its last controls), then kept on the display it overlaps most.
wxRect PlaceOverMainWindow(const wxRect& mainWindow, const wxSize& needed, const std::vector<wxRect>& clientAreas);

// Gives a top-level window its rectangle now and again once it is on screen: a window
// manager places a new window itself, whatever the program asked for before (a window
// asked for at the screen's corner lands where the manager's own placement puts it), and
// honours only a move of a window it already manages. Not for a maximized window.
void PlaceWhenShown(wxTopLevelWindow& window, const wxRect& rect);

// The client areas of the connected displays, the primary one first.
std::vector<wxRect> DisplayClientAreas();

} // namespace Quizmint
