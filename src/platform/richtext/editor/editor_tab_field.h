#pragma once
// A tab in the editor: a field of one character (its text a '\t') that reaches to its stop
// as the printed text's tab does (left, centre, right and decimal stops, the hanging
// indent, default stops every half inch), and draws what fills it up to the stop: its
// leader and, when underlined, its line ("Name: ____").
#include <optional>
#include <wx/richtext/richtextbuffer.h>

class wxDC;
class wxWindow;

namespace richtext {

// The name of the editor's tab field type.
constexpr const char* kTabFieldType = "qm-tab";

// Makes the tab field type known to the editor's toolkit (and to its own clipboard
// format); calls after the first do nothing.
void register_tab_field();

// A new tab of the character attributes.
wxRichTextObject* new_tab_field(const wxRichTextAttr& attributes, wxRichTextObject* parent = nullptr);

bool is_tab_field(const wxRichTextObject& object);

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

} // namespace richtext
