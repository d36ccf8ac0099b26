/*
 * Chooses rectangles for top-level windows among the displays' client areas. Both placing
 * functions drop empty areas, pick the area the rectangle overlaps most (or whose centre is
 * nearest), and shrink and move the rectangle into it. DisplayClientAreas puts the primary area
 * first, which PlaceMainWindow uses to centre a window with no stored rectangle.
 */
#include "quizmint/ui/window_placement.h"

#include "platform/first_show_size.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <wx/display.h>
#include <wx/toplevel.h>

namespace Quizmint {

namespace {

// The product is taken in long long so that large areas do not overflow int.
long long overlap_area(const wxRect& a, const wxRect& b)
{
    const wxRect common = a.Intersect(b);
    if (common.IsEmpty())
        return 0;
    return static_cast<long long>(common.width) * common.height;
}

// Squared distance between the centres of two rectangles.
long long centre_distance(const wxRect& a, const wxRect& b)
{
    const long long dx = (a.x + a.width / 2LL) - (b.x + b.width / 2LL);
    const long long dy = (a.y + a.height / 2LL) - (b.y + b.height / 2LL);
    return dx * dx + dy * dy;
}

const wxRect& display_for(const wxRect& window, const std::vector<wxRect>& areas)
{
    // The areas must not be empty; strict comparisons keep the earliest of equal candidates, so
    // the first area wins ties.
    const wxRect* best = &areas.front();
    long long bestOverlap = 0;
    for (const wxRect& area : areas) {
        const long long overlap = overlap_area(window, area);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &area;
        }
    }
    if (bestOverlap > 0)
        return *best;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const wxRect& area : areas) {
        const long long distance = centre_distance(window, area);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &area;
        }
    }
    return *best;
}

// The window shrunk to the area where needed and moved inside it.
wxRect fit_into(wxRect window, const wxRect& area)
{
    window.width = std::min(window.width, area.width);
    window.height = std::min(window.height, area.height);
    // Shrinking first keeps the clamp's lower bound at or below its upper one. Example: a window
    // 400 wide at x = 1800, in an area at 0 that is 1920 wide, is clamped to x = 1520.
    window.x = std::clamp(window.x, area.x, area.x + area.width - window.width);
    window.y = std::clamp(window.y, area.y, area.y + area.height - window.height);
    return window;
}

} // namespace

wxRect PlaceMainWindow(const wxRect& stored, const std::vector<wxRect>& clientAreas)
{
    // If no display reports a usable area, this area keeps display_for from getting an empty list.
    const wxRect fallbackArea(0, 0, kFirstRunWidth, kFirstRunHeight);
    std::vector<wxRect> areas;
    for (const wxRect& area : clientAreas)
        if (area.width > 0 && area.height > 0)
            areas.push_back(area);
    if (areas.empty())
        areas.push_back(fallbackArea);

    if (stored.width > 0 && stored.height > 0)
        return fit_into(stored, display_for(stored, areas));

    const wxRect& primary = areas.front();
    wxRect window(0, 0, std::min(kFirstRunWidth, primary.width), std::min(kFirstRunHeight, primary.height));
    window.x = primary.x + (primary.width - window.width) / 2;
    window.y = primary.y + (primary.height - window.height) / 2;
    return window;
}

wxRect PlaceOverMainWindow(const wxRect& mainWindow, const wxSize& needed, const std::vector<wxRect>& clientAreas)
{
    wxRect window = mainWindow;
    // The display is chosen by the main window's own rectangle, not by the grown one; with no
    // usable area, the grown rectangle is returned unfitted.
    window.width = std::max(window.width, needed.x);
    window.height = std::max(window.height, needed.y);
    std::vector<wxRect> areas;
    for (const wxRect& area : clientAreas)
        if (area.width > 0 && area.height > 0)
            areas.push_back(area);
    if (areas.empty())
        return window;
    return fit_into(window, display_for(mainWindow, areas));
}

void PlaceWhenShown(wxTopLevelWindow& window, const wxRect& rect)
{
    window.SetSize(rect);
    platform::AllocateClientSizeBeforeFirstShow(window);
    // The shared flag lets only the first show place the window; Skip lets other handlers see the
    // event, and a maximized window is left where it is.
    auto placed = std::make_shared<bool>(false);
    window.Bind(wxEVT_SHOW, [&window, rect, placed](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || *placed)
            return;
        *placed = true;
        if (window.IsMaximized())
            return;
        // The toolkit sends no move to where it believes the window already is: it is
        // moved aside first, so that the move to the rectangle reaches the manager.
        window.Move(rect.GetPosition() + wxPoint(1, 1));
        window.SetSize(rect);
    });
}

std::vector<wxRect> DisplayClientAreas()
{
    std::vector<wxRect> areas;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        wxDisplay display(i);
        const wxRect area = display.GetClientArea();
        if (display.IsPrimary())
            areas.insert(areas.begin(), area);
        else
            areas.push_back(area);
    }
    return areas;
}

} // namespace Quizmint
