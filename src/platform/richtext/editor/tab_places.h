#pragma once
// Where a tab of the editor stands and how far it reaches: to its stop as print places
// it, from its paragraph's left edge (in a table row, from where its line starts in its
// cell, as print starts the cell's text).
#include "platform/richtext/rich_text_model.h"

#include <optional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// The stop a tab at x from its paragraph's left edge (on its line as laid out before it is
// aligned) goes to; none outside a paragraph.
std::optional<TabStop> stop_of(const wxRichTextField& tab, int x, double px_per_mm);

// The right edge of the tab's lines, from its paragraph's left edge, in a box `box_width`
// wide (the width the box was laid out at when 0); none when it is not known.
std::optional<int> right_edge(const wxRichTextField& tab, wxDC& dc, wxRichTextDrawingContext& context, int box_width);

// The width of a tab at x from its paragraph's left edge (in a table row, from its line's
// start in its cell): up to its stop, less the text after it that the stop puts before it.
int tab_width(const wxRichTextField& tab, int x, wxDC& dc, wxRichTextDrawingContext& context,
              std::optional<int> right_edge);

// Where a tab of a table row stands in its cell: the row's cells stand one after another on
// the toolkit's lines, each cell's line after a cell end or a line break, and the editor
// shows each cell's lines from where print starts the cell's text.
struct PlaceInCell {
    int x = 0;                    // from the start of the tab's line in its cell
    int width = 0;                // of the cell's text
    int tab_width = 0;            // of the tab there
    int height = -1, descent = 0; // of a blank in the tab's font (-1: not kept)
};

// The tab's place in its cell, kept by its row's model; none outside a table row.
std::optional<PlaceInCell> place_in_cell(const wxRichTextField& tab, wxDC& dc, wxRichTextDrawingContext& context);

// The extent of a blank in the tab's font, and its descent: how tall the tab is.
wxSize blank_extent(const wxRichTextField& tab, wxDC& dc, int& descent);

// The tab's x from its paragraph's left edge, as its line stands before it is aligned, for
// a tab at `x` in the buffer; in a layout, from where the layout measures.
int unaligned_x(const wxRichTextField& tab, int x, wxDC& dc, bool in_layout);

} // namespace richtext
