/*
 * Converts between the preview panel's pixels, its scroll units and page millimetres, sizes the
 * scrolled area for a zoom, and steps through the zoom table. A zoom is either a fixed scale or
 * one of the two fit markers, 0 for page width and -1 for page height. The fixed scales apply to
 * the page directly, while the fits fill the client area less a rim. PanelToPage and PageToPanel
 * apply the same layout in opposite directions, so a point drawn and a point clicked land in the
 * same place.
 */
#include "quizmint/ui/preview/preview_geometry.h"

#include <algorithm>
#include <cmath>

namespace Quizmint {

namespace {

constexpr int kFitRim = 64; // pixels left free around a fitted page
constexpr int kMinFit = 16; // smallest fitted side, in pixels
// The first seven entries are ascending fixed scales, followed by the two fit markers, and their
// indices are the zoom choice's entries.
constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, kZoomPageWidth, kZoomPageHeight};

bool usable_page(double w, double h)
{
    // Zero, negative or non-finite sizes are rejected because the fits divide by the page width.
    return w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h);
}

} // namespace

double PreviewMmPerPixel()
{
    return 25.6 / kPreviewScreenDpi;
}

wxSize PreviewVirtualSize(double zoom, const wxSize& client, double W, double H)
{
    if (!usable_page(W, H))
        return wxSize(16, 16);
    const double p = 1.0 / PreviewMmPerPixel();
    int vw = 0, vh = 0;
    if (zoom > 0) {
        // For a page 210 mm wide at zoom 1, this gives int(210 × 3.75) = 787 pixels, and 803 with
        // the rim.
        vw = int(zoom * W * p);
        vh = int(zoom * H * p);
    } else if (zoom == kZoomPageWidth) {
        // For page width with a client 900 pixels wide, the page gets 836 pixels, and a 210 by 297
        // page is then 1182 pixels high. Any non-positive value other than 0 takes the page-height
        // branch below.
        vw = std::max(client.x - kFitRim, kMinFit);
        vh = int(vw * H / W);
    } else {
        vh = std::max(client.y - kFitRim, kMinFit);
        vw = int(vh / (H / W));
    }
    return wxSize(vw + 16, vh + 16);
}

PreviewLayout ComputePreviewLayout(double zoom, const wxSize& client, double W, double H)
{
    PreviewLayout layout;
    if (!usable_page(W, H))
        return layout;
    const double m = PreviewMmPerPixel();
    // The client size is truncated to whole millimetres before fitting and centring.
    const double cm = std::trunc(client.x * m);
    const double chm = std::trunc(client.y * m);
    double dw = 0, dh = 0;
    if (zoom > 0) {
        layout.scale = zoom;
        dw = zoom * W;
        dh = zoom * H;
    } else if (zoom == kZoomPageWidth) {
        dw = std::max(cm - kFitRim * m, kMinFit * m);
        dh = dw * H / W;
        layout.scale = dw / W;
    } else {
        dh = std::max(chm - kFitRim * m, kMinFit * m);
        dw = dh / (H / W);
        layout.scale = dw / W;
    }
    dw += 16 * m;
    dh += 16 * m;
    // The page is centred only when the client area is larger; otherwise it starts at 0 and
    // scrolls.
    layout.offsetX = cm > dw ? (cm - dw) / 2 : 0;
    layout.offsetY = chm > dh ? (chm - dh) / 2 : 0;
    return layout;
}

wxRealPoint PanelToPage(const PreviewLayout& layout, const wxPoint& pixel, const wxPoint& scroll)
{
    const double m = PreviewMmPerPixel();
    // The scroll offset is a count of units, each 12 pixels, converted to millimetres before the
    // centring offset is removed and the zoom is divided out.
    return wxRealPoint((pixel.x * m + kScrollUnit * scroll.x * m - layout.offsetX) / layout.scale,
                       (pixel.y * m + kScrollUnit * scroll.y * m - layout.offsetY) / layout.scale);
}

wxPoint PageToPanel(const PreviewLayout& layout, const wxRealPoint& point, const wxPoint& scroll)
{
    const double m = PreviewMmPerPixel();
    return wxPoint(int((point.x * layout.scale + layout.offsetX - kScrollUnit * scroll.x * m) / m),
                   int((point.y * layout.scale + layout.offsetY - kScrollUnit * scroll.y * m) / m));
}

double ZoomIn(double zoom)
{
    if (zoom == kZoomPageHeight)
        return 0.75;
    if (zoom == kZoomPageWidth)
        return 1.5;
    // This picks the first fixed scale above the zoom, so 1.2 goes to 1.5, and 4.0 stays at 4.0.
    for (int i = 0; i < 7; ++i)
        if (kZooms[i] > zoom)
            return kZooms[i];
    return 4.0;
}

double ZoomOut(double zoom)
{
    // Page height is returned unchanged.
    if (zoom == kZoomPageHeight)
        return zoom;
    if (zoom == kZoomPageWidth)
        return 0.5;
    for (int i = 6; i >= 0; --i)
        if (kZooms[i] < zoom)
            return kZooms[i];
    return 0.5;
}

double ZoomOfChoice(int index)
{
    // Indices outside 0 to 8 give the page-height fit.
    return index >= 0 && index < 9 ? kZooms[index] : kZoomPageHeight;
}

int ChoiceOfZoom(double zoom)
{
    for (int i = 0; i < 9; ++i)
        if (kZooms[i] == zoom)
            return i;
    return -1;
}

} // namespace Quizmint
