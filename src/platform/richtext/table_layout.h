#pragma once
// A table row laid out in its columns: each cell's paragraphs become paragraphs indented to
// the cell's text, and the cells' borders become strokes once the row's height is known.
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/text_decorations.h"

#include <array>
#include <optional>
#include <vector>

namespace richtext {

// A cell of a row as it is laid out (mm from the picture's left and the row's top).
struct RowCell {
    std::vector<Paragraph> paragraphs; // the cell's, indented to its text
    double left = 0, right = 0;        // its edges
    double text_left = 0;              // where its text starts, from which its tab stops count
    double text_right = 0;             // where its text ends
    double top_padding = 0, bottom_padding = 0;
    VerticalAlign vertical = VerticalAlign::Top;
};

// The cells of a row paragraph (one whose format has cells) at a text width in mm, in the
// row's order (a right-to-left row's first cell the rightmost). Cells the row definition
// lacks are an inch wide. A left-aligned row starts at \trleft as Word starts it, or further
// left where LibreOffice would keep half the left border of its table's first cell left of
// that row's padding: `first_row` is the first row of the row's table, null when the row is
// its first (every row of a table stands in line with its first, as in LibreOffice).
std::vector<RowCell> split_row(const Paragraph& row, double width_mm, const TableRow* first_row = nullptr);

// The room a row gives its borders above and below its cells' text (mm), as LibreOffice
// gives it: its widest top border above; where it stands on a row (`above`, null for none)
// the wider of that row's widest bottom border and its own; below the widest bottom border
// when no row follows (`below`, null for none), which otherwise takes it as its own. A
// border's room is its width, a double line's three times its width; each side counts
// with its own line.
struct BorderRoom {
    double above = 0, below = 0;
};
BorderRoom border_room(const TableRow& row, const TableRow* above, const TableRow* below);

// Where a row's borders lie (mm): its sides from `top` to `bottom`, the top borders hung
// from `top_line` and the bottom ones from `bottom_line`; whether its top is the table's
// (no row stands above it) and its foot the table's (no row follows).
struct RowRules {
    double top = 0, bottom = 0, top_line = 0, bottom_line = 0;
    bool table_top = false, table_foot = false;
};
// A side of a cell's borders where it lies (mm): a horizontal one from x = `from` to `to`,
// hung from y = `at` (its line's top edge there, as LibreOffice hangs the lines of a row
// boundary whatever their widths), a vertical one from y = `from` to `to` centred on x = `at`.
struct BorderSide {
    BorderLine line;
    bool horizontal = true;
    double from = 0, to = 0, at = 0;
    // A double line joined to its cell's double sides at its corners as a frame, as
    // LibreOffice joins them (outer line to outer line, inner to inner): where each of its
    // two lines runs (the one before its middle, then the one after), in place of `from`
    // to `to`.
    struct Run {
        double from = 0, to = 0;
    };
    std::optional<std::array<Run, 2>> double_runs;
    // On the table's outer edge: the first row's top, the last row's foot, a row's outermost
    // sides.
    bool on_edge = false;
};
// Each cell's sides that have a border, each with its own line; a right-to-left row's
// cell with its \clbrdrl on its right, where it starts, and its \clbrdrr on its left, as
// LibreOffice draws them (and as LibreOffice, in a row of three cells or more, without the
// \clbrdrl of the second and the last cell). A line that is not double and ends inside the
// table on its double frame stops at the frame's inner line, as in LibreOffice.
std::vector<BorderSide> cell_borders(const TableRow& row, const std::vector<RowCell>& cells, const RowRules& place);

// The width of a border's line as it is drawn (mm); of a double line, of each of its two
// lines (as far apart as it is wide).
double line_width_mm(const BorderLine& line);

// A stroke of a border, its colour (0xRRGGBB, -1 the automatic colour) and its dashes: the
// lengths (mm) of a dash, a gap, a dash... laid from the stroke's start, none for a line
// drawn whole.
struct BorderStroke {
    Stroke stroke;
    int32_t color = -1;
    std::vector<double> dashes;
};
// The strokes that draw the sides as LibreOffice draws them: each in its line's width, style
// and colour (dotted and dashed lines broken, a double line as two lines of its width that
// far apart, the other styles one line of their width, a line of no width as one of 3/4
// point); where sides lie on one another (two cells side by side, two rows one on the
// other, whether or not their cells' edges are the same), each stretch of them in the line
// LibreOffice draws of those there, and where sides cross the wider drawn last.
std::vector<BorderStroke> border_strokes(const std::vector<BorderSide>& sides);

// Of sides that lie on one another, whether LibreOffice draws `a`'s line rather than
// `b`'s where `a` comes after `b` (the right cell's left side after the left cell's right
// one, the lower row's top after the upper row's bottom). Lines rank by kind: dotted and
// dashed below those drawn whole, those below double and dash-dot lines, and small dashes
// above all; of one kind the one of wider lines wins (a double line counts the width of
// one of its lines), then a double line, a dash-dot-dot one, a dash-dot one, then the
// later side.
bool drawn_over(const BorderLine& a, const BorderLine& b);

} // namespace richtext
