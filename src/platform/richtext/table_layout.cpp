#include "platform/richtext/table_layout.h"

#include "platform/richtext/cell_paragraphs.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace richtext {

namespace {

constexpr int kDefaultCellTwips = 1440;
// A border of width 0 is drawn 3/4 point wide and takes that room, as LibreOffice draws it.
constexpr int kUnsaidBorderTwips = 15;

double twips_in_mm(double twips)
{
    return twips / kTwipsPerMm;
}

// A side's padding: the cell's own, else the row's, else `otherwise`.
int padding(int own, int row, int otherwise)
{
    return own != CellPadding::kUnsaid ? own : row != CellPadding::kUnsaid ? row : otherwise;
}

// The width of a border's line (twips); of a double line, of each of its two lines.
int line_twips(const BorderLine& line)
{
    return line.width > 0 ? line.width : kUnsaidBorderTwips;
}

// The room a border's line takes (twips): its width, of a double line its two lines and
// the gap between them.
int room_twips(const BorderLine& line)
{
    return line.style == BorderStyle::Double ? 3 * line_twips(line) : line_twips(line);
}

// Where a line ranks against another on the same place, by its kind (LibreOffice's order).
int kind_rank(BorderStyle style)
{
    switch (style) {
    case BorderStyle::Dotted:
    case BorderStyle::Dashed: return 0;
    case BorderStyle::Double:
    case BorderStyle::DashDot:
    case BorderStyle::DashDotDot: return 2;
    case BorderStyle::SmallDashes: return 3;
    default: return 1;
    }
}

// The room of the row's widest border on a side (mm), 0 when none of its cells has one.
double widest_border(const TableRow& row, CellBorder side)
{
    int widest = 0;
    for (const TableCell& cell : row.cells)
        if (cell.borders & side)
            widest = std::max(widest, room_twips(cell.line(side)));
    return twips_in_mm(widest);
}

// The dashes and gaps of a broken line's style in millimetres, as LibreOffice draws them
// whatever the line's width (dots of half a point, dashes of 8 points, gaps of 1 and 2.5
// points); null for a line drawn whole.
const std::vector<double>* border_pattern(BorderStyle style)
{
    constexpr double pt = 25.4 / 72;
    static const std::vector<double> dotted = {0.5 * pt, pt}, dashed = {8 * pt, 2.5 * pt}, small_dashes = {3 * pt, pt},
                                     dash_dot = {8 * pt, 2.5 * pt, 2.5 * pt, 2.5 * pt},
                                     dash_dot_dot = {8 * pt, 2.5 * pt, 2.5 * pt, 2.5 * pt, 2.5 * pt, 2.5 * pt};
    switch (style) {
    case BorderStyle::Dotted: return &dotted;
    case BorderStyle::Dashed: return &dashed;
    case BorderStyle::SmallDashes: return &small_dashes;
    case BorderStyle::DashDot: return &dash_dot;
    case BorderStyle::DashDotDot: return &dash_dot_dot;
    default: return nullptr;
    }
}

// The strokes of a side's line, laid along the x axis about the line's middle and then
// turned to the side: a dotted or dashed line is one stroke with its dashes.
void side_strokes(std::vector<BorderStroke>& out, const BorderSide& side)
{
    const BorderLine& line = side.line;
    const double width = twips_in_mm(line_twips(line));
    std::vector<Stroke> along;
    if (line.style == BorderStyle::Double)
        along = {{side.from, -width, side.to, -width, width}, {side.from, width, side.to, width, width}};
    else
        along = {{side.from, 0, side.to, 0, width}};
    const std::vector<double>* pattern = border_pattern(line.style);
    // A horizontal line hangs from its place, a vertical one stands on its middle.
    const double middle = side.horizontal ? side.at + twips_in_mm(room_twips(line)) / 2 : side.at;
    for (const Stroke& s : along)
        out.push_back({side.horizontal ? Stroke{s.x1, middle + s.y1, s.x2, middle + s.y2, s.width}
                                       : Stroke{middle + s.y1, s.x1, middle + s.y2, s.x2, s.width},
                       line.color, pattern ? *pattern : std::vector<double>()});
}

} // namespace

std::vector<RowCell> split_row(const Paragraph& row, double width_mm)
{
    const TableRow& table = row.format.row;
    std::vector<RowCell> out;
    std::vector<std::vector<Run>> runs = cell_runs(row.runs);
    if (runs.size() < table.cells.size())
        runs.resize(table.cells.size());
    const int width_twips = int(std::lround(width_mm * kTwipsPerMm));
    int left = table.left;
    // A centred or right-aligned row stands so between the margins, however far it is
    // wide.
    if (table.align != Align::Left && !table.cells.empty()) {
        const int row_width = table.cells.back().right - table.left;
        left = table.align == Align::Center ? (width_twips - row_width) / 2 : width_twips - row_width;
    }
    const int shift = left - table.left;
    const int row_left = left;
    struct Edges {
        int left, right;
    };
    std::vector<Edges> edges;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int right = std::max(left + 1,
                                   i < table.cells.size() ? table.cells[i].right + shift : left + kDefaultCellTwips);
        edges.push_back({left, right});
        left = right;
    }
    // A right-to-left row puts its first cell on the right, each next one left of it.
    if (table.rtl && !edges.empty()) {
        const int row_right = edges.back().right;
        for (Edges& e : edges)
            e = {row_left + row_right - e.right, row_left + row_right - e.left};
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const TableCell cell = i < table.cells.size() ? table.cells[i] : TableCell{};
        const CellPadding& own = cell.padding;
        const CellPadding& shared = table.padding;
        const int text_left = edges[i].left + padding(own.left, shared.left, table.gap);
        const int text_right = edges[i].right - padding(own.right, shared.right, table.gap);
        RowCell laid;
        laid.left = twips_in_mm(edges[i].left);
        laid.right = twips_in_mm(edges[i].right);
        laid.text_left = twips_in_mm(text_left);
        laid.text_right = twips_in_mm(text_right);
        laid.top_padding = twips_in_mm(padding(own.top, shared.top, 0));
        laid.bottom_padding = twips_in_mm(padding(own.bottom, shared.bottom, 0));
        laid.vertical = cell.vertical;
        laid.paragraphs = cell_paragraphs(cell, row, runs[i]);
        for (Paragraph& p : laid.paragraphs) {
            p.format.left_indent += text_left;
            p.format.right_indent += width_twips - text_right;
        }
        out.push_back(std::move(laid));
    }
    return out;
}

BorderRoom border_room(const TableRow& row, const TableRow* above, const TableRow* below)
{
    BorderRoom room;
    room.above = widest_border(row, kBorderTop);
    if (above)
        room.above = std::max(room.above, widest_border(*above, kBorderBottom));
    if (!below)
        room.below = widest_border(row, kBorderBottom);
    return room;
}

std::vector<BorderSide> cell_borders(const TableRow& row, const std::vector<RowCell>& cells, const RowRules& place)
{
    const double top = place.top, bottom = place.bottom;
    std::vector<BorderSide> out;
    for (size_t i = 0; i < row.cells.size() && i < cells.size(); ++i) {
        const TableCell& cell = row.cells[i];
        const double l = cells[i].left, r = cells[i].right;
        if (cell.borders & kBorderTop)
            out.push_back({cell.line(kBorderTop), true, l, r, place.top_line});
        if (cell.borders & kBorderBottom)
            out.push_back({cell.line(kBorderBottom), true, l, r, place.bottom_line});
        if (cell.borders & kBorderLeft)
            out.push_back({cell.line(kBorderLeft), false, top, bottom, l});
        if (cell.borders & kBorderRight)
            out.push_back({cell.line(kBorderRight), false, top, bottom, r});
    }
    return out;
}

bool drawn_over(const BorderLine& a, const BorderLine& b)
{
    // Of lines of one kind and width: a double line, then dash-dot-dot, then dash-dot.
    const auto tie_rank = [](BorderStyle style) {
        return style == BorderStyle::Double ? 3 : style == BorderStyle::DashDotDot ? 2 : style == BorderStyle::DashDot;
    };
    const auto strength = [&](const BorderLine& line) {
        return std::tuple(kind_rank(line.style), line_twips(line), tie_rank(line.style));
    };
    return strength(a) >= strength(b);
}

std::vector<BorderStroke> border_strokes(const std::vector<BorderSide>& sides)
{
    // Sides on one another have the same place; of those, the line LibreOffice draws stays
    // (and the sides of a line alike to it, drawn over one another).
    const auto place = [&](size_t i) {
        const BorderSide& s = sides[i];
        constexpr double kGrain = 1e4; // places nearer than a ten-thousandth of a millimetre are one
        return std::tuple(s.horizontal, std::llround(s.at * kGrain), std::llround(s.from * kGrain),
                          std::llround(s.to * kGrain));
    };
    std::vector<size_t> order(sides.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return place(a) < place(b); });
    std::vector<bool> kept(sides.size(), true);
    for (size_t first = 0; first < order.size();) {
        size_t end = first + 1;
        const BorderLine* drawn = &sides[order[first]].line;
        for (; end < order.size() && place(order[end]) == place(order[first]); ++end)
            if (drawn_over(sides[order[end]].line, *drawn))
                drawn = &sides[order[end]].line;
        for (size_t k = first; k < end; ++k)
            kept[order[k]] = sides[order[k]].line == *drawn;
        first = end;
    }
    std::vector<BorderStroke> out;
    for (size_t i = 0; i < sides.size(); ++i)
        if (kept[i])
            side_strokes(out, sides[i]);
    std::stable_sort(out.begin(), out.end(),
                     [](const BorderStroke& a, const BorderStroke& b) { return a.stroke.width < b.stroke.width; });
    return out;
}

} // namespace richtext
