#pragma once
// A tab in the editor: a field of one character (its text a '\t') that reaches to its stop
// as the printed text's tab does (left, centre, right and decimal stops, the hanging
// indent, default stops every half inch), and draws what fills it up to the stop: its
// leader and, when underlined, its line ("Name: ____").
#include <utility>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

class wxDC;
class wxDCImpl;

namespace richtext {

// The name of the editor's tab field type.
constexpr const char* kTabFieldType = "qm-tab";

// Makes the tab field type known to the editor's toolkit (and to its own clipboard
// format); calls after the first do nothing.
void register_tab_field();

// A new tab of the character attributes.
wxRichTextObject* new_tab_field(const wxRichTextAttr& attributes, wxRichTextObject* parent = nullptr);

bool is_tab_field(const wxRichTextObject& object);

// While one lasts (the outermost of those nested), the tabs measured on a device context ask
// it for the display's resolution once, a round trip to the X server for a window's context:
// the editor keeps one for each event it handles and each layout. Outside one, every
// measure asks.
class TabMeasureScope {
public:
    TabMeasureScope();
    ~TabMeasureScope();
    TabMeasureScope(const TabMeasureScope&) = delete;
    TabMeasureScope& operator=(const TabMeasureScope&) = delete;

    // The context's resolution, asked once while the scope lasts.
    int Resolution(wxDC& dc);

private:
    std::vector<std::pair<const wxDCImpl*, int>> m_known;
};

} // namespace richtext
