// A table row shown with each cell's lines in its column: the laid-out point a shown point
// goes to, on a part, in the blank beside or below a cell's lines, and left of the row.
#include "platform/richtext/editor/cell_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using richtext::RowLines;
using richtext::ShownLine;

// A cell's line of one piece, laid out at `laid_out` and shown from `shown`.
ShownLine line(size_t cell, const wxRect& laid_out, const wxPoint& shown, int content_width, int clip_right)
{
    ShownLine::Piece piece;
    piece.laid_out = laid_out.x;
    piece.x = shown.x;
    piece.width = laid_out.width;
    piece.break_width = laid_out.width - content_width;
    ShownLine l;
    l.pieces = {piece};
    l.in_cell = ShownLine::InCell{cell, shown.y, laid_out.height, 0, clip_right, laid_out.y, laid_out.height};
    return l;
}

TEST(CellLines, AShownPointGoesToTheLaidOutLetterShownThereOrToTheNearestOfItsColumn)
{
    // "A1" and a line break, then "new" and the cell's end on the next line, then "tb",
    // which the toolkit laid out after them and the row shows on A1's line.
    const RowLines row({line(0, {0, 0, 20, 10}, {0, 0}, 18, 40), line(0, {0, 10, 40, 10}, {0, 10}, 25, 40),
                        line(1, {40, 10, 15, 10}, {40, 0}, 15, INT_MAX)});
    struct Case {
        const char* name;
        wxPoint shown, laid_out;
    };
    const Case cases[] = {
        {"on tb", {45, 5}, {45, 15}},
        {"on new", {10, 15}, {10, 15}},
        {"right of A1 in its column", {30, 5}, {17, 5}},
        {"right of new in its column", {35, 15}, {24, 15}},
        {"under tb", {45, 15}, {45, 19}},
        {"right of tb", {70, 5}, {54, 15}},
        {"left of the row", {-5, 12}, {0, 12}},
        {"below the row", {5, 40}, {5, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row.laid_out_point(c.shown), c.laid_out);
    }
}

} // namespace
