#pragma once
// The display's resolution as the editor measures with it: pixels of a millimetre of its
// text, of tenths of a millimetre of its indents, read once for a layout, a paint, a key or
// a click.
#include <optional>

class wxDC;
class wxRichTextObject;
class wxWindow;

namespace richtext {

// While one lasts, the tabs measured on the device context it was given, or on another
// context of the same window (a window's contexts all give its display's resolution), take
// the resolution read from that context once, when the scope began: a window's context asks
// the X server for it each time. The editor keeps one for each context it lays out, draws or
// measures with, and for each key and click it handles. Outside one, every measure asks.
// It keeps what the display answers for that while only, and no value of a row: a row's tab
// places are kept by its model under the resolution given here (row_model.h).
class TabMeasureScope {
public:
    explicit TabMeasureScope(wxDC& dc);
    ~TabMeasureScope();
    TabMeasureScope(const TabMeasureScope&) = delete;
    TabMeasureScope& operator=(const TabMeasureScope&) = delete;

    // The context's resolution, if this scope or one it lies in gives it.
    std::optional<int> Resolution(const wxDC& dc) const;

private:
    const wxDC& m_dc;
    const wxWindow* m_window;
    int m_ppi;
    const TabMeasureScope* m_outer;
};

// Tenths of a millimetre in pixels, as the toolkit converts them for the object, on the
// context's resolution as the measure scope it lies in keeps it (asked outside one).
int tenths_to_pixels(const wxRichTextObject& object, wxDC& dc, int tenths);
// The pixels of a millimetre of the object's text (and the place of its tabs) on the
// context: its resolution as the measure scope it lies in keeps it, over the buffer's scale.
double editor_pixels_per_mm(const wxRichTextObject& object, wxDC& dc);

// The context's resolution (pixels an inch), as the measure scope it lies in keeps it
// (asked outside one): a window's context asks the display each time, a round trip to the
// X server, and a row's tabs ask at every measure.
int display_ppi(wxDC& dc);

// The scale of the object's buffer over its dimension scale (1 without either).
double buffer_scale(const wxRichTextObject& object);

} // namespace richtext
