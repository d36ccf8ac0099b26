#pragma once
// The X display as a window manager sees it, for the tests of where windows are placed
// and stacked.
#include <functional>
#include <optional>
#include <vector>

class wxWindow;
class wxRect;

namespace uitest {

// A window manager on the test's display, for where windows are placed and stacked: the one
// running, else openbox, started on the first call and stopped when the tests end. False
// when there is none and openbox is not installed.
bool window_manager_running();

// Runs the toolkit's events until `done` answers true (true) or `milliseconds` have passed
// (false): for what the window manager and the X server do in their own time, which on a
// loaded machine has taken seconds.
bool wait_until(const std::function<bool()>& done, int milliseconds);

// X window ids of the display's managed windows from bottom to top, as the window manager
// stacks them, and of the window that has the keyboard (0 when none).
std::vector<unsigned long> stacking_order();
unsigned long active_window();
// The X window id of a top-level window of ours.
unsigned long x_window_of(const wxWindow* window);
// Where the window's own area (inside the window manager's frame) lies on the screen, and
// its size, as the X server has them now.
wxRect client_area_on_screen(unsigned long window);
// The widths of the frame the window manager put round a window, as it announces them;
// nothing until it has framed the window.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
std::optional<FrameExtents> frame_extents(unsigned long window);

// Counts the bells rung on the test's display while it exists.
class BellCounter {
public:
    BellCounter();
    ~BellCounter();
    BellCounter(const BellCounter&) = delete;
    BellCounter& operator=(const BellCounter&) = delete;
    // The bells rung so far (-1 when the display cannot tell).
    int Rung();

private:
    void* m_display = nullptr; // a connection of its own, which the toolkit does not read
    int m_bellEvent = -1;
    int m_rung = 0;
};

} // namespace uitest
