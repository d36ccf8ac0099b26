#pragma once
// Where the editor shows a table cell's paragraph in its cell, as print lays it out
// (paragraph_boxes.h): the room of its first line and of its other lines between its
// indents, and its list label: a plain bullet at the first line's indent, or the label's
// text with the tab after it starting the first line (at its end, on the right, in a
// right-to-left paragraph's reading order).
#include "platform/richtext/editor/row_model.h"

#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

struct CellParagraphLayout {
    // Pixels from the left edge of the cell's text.
    int first_left = 0, first_right = 0; // the first line's room
    int other_left = 0, other_right = 0; // every other line's
    Align align = Align::Left;
    bool rtl = false;
    // The label's text (empty for none) as it is shown (a right-to-left paragraph's in its
    // reading order), in its font and colour, as wide as print's ink of it (`label_width`);
    // a plain bullet stands at `bullet_x`, a label starts the first line, taking
    // `label_advance` of it with its tab, as far as print puts the text after it.
    wxString label;
    wxFont label_font;
    wxColour label_colour = *wxBLACK; // a plain bullet's is black
    int label_width = 0;
    bool bullet = false;
    int bullet_x = 0;
    int label_advance = 0;

    double px_per_mm = 1; // the pixels of the layout

    // Where print puts the text of each of the paragraph's lines (pixels from the left edge
    // of the cell's text): where its text starts on the left and where it ends on the right,
    // where a right-to-left line starts; by the buffer position the line starts at.
    struct PrintedPlace {
        long at = -1;
        int left = 0, right = 0;
    };
    std::vector<PrintedPlace> printed_places;
    std::optional<PrintedPlace> printed_place(long line_start) const
    {
        for (const PrintedPlace& place : printed_places)
            if (place.at == line_start)
                return place;
        return std::nullopt;
    }

    // Where a line of the paragraph starts its text (its indent, after its label on the
    // paragraph's first line), before the line is aligned.
    int text_start(bool first_line) const { return first_line ? first_left + label_advance : other_left; }
    // The room a line of the paragraph has for its text.
    int text_room(bool first_line) const
    {
        return first_line ? first_right - first_left - label_advance : other_right - other_left;
    }
};

// The layout of the cell's paragraph that starts at `start` in the row paragraph, whose
// model is `model`.
CellParagraphLayout cell_paragraph_layout(const wxRichTextParagraph& row, const RowModel& model, long start, wxDC& dc);

} // namespace richtext
