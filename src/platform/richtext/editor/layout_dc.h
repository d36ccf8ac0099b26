#pragma once
// A device context for laying out the editor's text. It measures through the window's own
// context, so lines break exactly where they are drawn, but asks the window's resolution
// once (a window context asks the X server each time, and the layout asks for every
// paragraph), each font's metrics once, and the same text in the same font once. It draws
// nothing; it lives for one layout.
#include <wx/dc.h>

namespace richtext {

// Gives a context standing in for the target the target's mapping: mode, scales and
// origins.
void take_coordinates(wxDCImpl& impl, const wxDC& target);

class LayoutDC : public wxDC {
public:
    // The target is measured with and must outlive this context; its font follows the
    // fonts set here.
    explicit LayoutDC(wxDC& target);
};

} // namespace richtext
