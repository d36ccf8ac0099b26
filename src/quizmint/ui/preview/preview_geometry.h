#pragma once
// The preview's arithmetic: how big the scrolled page is at a zoom, where a page point lies
// on the panel and back, and the zoom steps. The panel counts 96 / 25.6 = 3.75 pixels per
// millimetre at zoom 1, for drawing and pointing alike.
#include <wx/gdicmn.h>

namespace Quizmint {

// Zoom values: 0.5 ... 4.0, or these two fits.
constexpr double kZoomPageWidth = 0;
constexpr double kZoomPageHeight = -1;
// The panel's pixels per inch.
constexpr double kPreviewScreenDpi = 96.0;
// Pixels per scroll unit, both ways.
constexpr int kScrollUnit = 12;
// Millimetres per panel pixel.
double PreviewMmPerPixel();

// Virtual size in pixels of a W x H mm page at the zoom in a client area of the given size
// (page plus a 16-pixel rim). A window too small for a fit still shows a page.
wxSize PreviewVirtualSize(double zoom, const wxSize& client, double pageWidth, double pageHeight);

// Scale and centring of the page in the panel, in millimetres.
struct PreviewLayout {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
};
PreviewLayout ComputePreviewLayout(double zoom, const wxSize& client, double pageWidth, double pageHeight);

// Page millimetres of a panel pixel, and the panel pixel of a page point (truncated toward
// zero), with the scroll position in units.
wxRealPoint PanelToPage(const PreviewLayout& layout, const wxPoint& pixel, const wxPoint& scrollUnits);
wxPoint PageToPanel(const PreviewLayout& layout, const wxRealPoint& point, const wxPoint& scrollUnits);

// The keypad's zoom steps.
double ZoomIn(double zoom);
double ZoomOut(double zoom);
// The zoom choice's entries (index 0 ... 8) and back; -1 for a value without an entry.
double ZoomOfChoice(int index);
int ChoiceOfZoom(double zoom);

} // namespace Quizmint
