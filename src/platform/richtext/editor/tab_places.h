#pragma once
// How far a tab of the editor reaches, what fills it and how tall it is: as print lays it
// out (rich_text_layout.h, printed_lines), read from its paragraph's printed places outside
// a table (printed_paragraph.h) and from its row's printed lines in a table row
// (printed_row_lines.h), through the one mapping of printed_places.h. The editor keeps no
// tab rule of its own.
#include "platform/richtext/editor/printed_places.h"

#include <optional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

struct ShownTab {
    PrintedTab printed;
    int height = -1, descent = 0; // of a blank in the tab's font (-1: not kept)
};

// The tab as print lays it out; none while print's lines of its paragraph are not known (a
// paragraph waiting for its layout) or where print has no place for it.
std::optional<ShownTab> shown_tab(const wxRichTextField& tab, wxDC& dc);

// The extent of a blank in the tab's font, and its descent: how tall the tab is.
wxSize blank_extent(const wxRichTextField& tab, wxDC& dc, int& descent);

} // namespace richtext
