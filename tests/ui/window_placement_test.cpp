#include "quizmint/ui/window_placement.h"

#include <gtest/gtest.h>

using Quizmint::PlaceMainWindow;

namespace {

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
    const wxRect big(0, 0, 1920, 1050);
    const wxRect netbook(0, 27, 1024, 573); // 1024x600 less a top panel
    const wxRect right(1920, 0, 1280, 1024);
    const PlacementCase cases[] = {
        {"first run on a large screen: 1000x720 centred", wxRect(), {big}, wxRect(460, 165, 1000, 720)},
        {"first run on a netbook: never taller than the client area", wxRect(), {netbook}, wxRect(12, 27, 1000, 573)},
        {"first run centres on the primary display", wxRect(), {right, big}, wxRect(2060, 152, 1000, 720)},
        {"a stored rectangle on screen stays as it is", wxRect(100, 80, 900, 700), {big}, wxRect(100, 80, 900, 700)},
        {"off every display: brought back onto the nearest", wxRect(5000, 4000, 800, 600), {big, right},
         wxRect(2400, 424, 800, 600)},
        {"far to the left and above", wxRect(-3000, -2000, 800, 600), {big}, wxRect(0, 0, 800, 600)},
        {"half off the right edge: moved in", wxRect(1500, 100, 800, 600), {big}, wxRect(1120, 100, 800, 600)},
        {"larger than the display: shrunk to it", wxRect(0, 0, 1600, 1200), {netbook}, wxRect(0, 27, 1024, 573)},
        {"spanning two displays: the one it overlaps most", wxRect(1800, 50, 800, 600), {big, right},
         wxRect(1920, 50, 800, 600)},
        {"no display known: a first-run sized box", wxRect(), {}, wxRect(0, 0, 1000, 720)},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(PlaceMainWindow(c.stored, c.displays), c.expected) << c.what;
}
