#include "platform/richtext/table_layout.h"

#include "platform/richtext/border_junctions.h"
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
    const double width = line_width_mm(line);
    std::vector<Stroke> along;
    if (line.style == BorderStyle::Double) {
        const std::array<BorderSide::Run, 2> runs = side.double_runs.value_or(
            std::array<BorderSide::Run, 2>{{{side.from, side.to}, {side.from, side.to}}});
        along = {{runs[0].from, -width, runs[0].to, -width, width}, {runs[1].from, width, runs[1].to, width, width}};
    } else
        along = {{side.from, 0, side.to, 0, width}};
    const std::vector<double>* pattern = border_pattern(line.style);
    // A horizontal line hangs from its place, a vertical one stands on its middle.
    const double middle = side.horizontal ? side.at + twips_in_mm(room_twips(line)) / 2 : side.at;
    for (const Stroke& s : along)
        out.push_back({side.horizontal ? Stroke{s.x1, middle + s.y1, s.x2, middle + s.y2, s.width}
                                       : Stroke{middle + s.y1, s.x1, middle + s.y2, s.x2, s.width},
                       line.color, pattern ? *pattern : std::vector<double>()});
}

// How far left of \trleft the left-aligned rows of a table whose first row is `row` start
// (twips). Word starts a row at \trleft, where LibreOffice starts it the row's left padding
// further left (Word's files give the row \trgaph there, LibreOffice's own none, \trpaddl0),
// but never less than half the room of the first cell's \clbrdrl (on whichever side that is
// drawn): the rows LibreOffice saves start that half further left than \trleft, as
// LibreOffice prints them. LibreOffice takes that room from the table's first row and keeps
// every row below in line with it, whatever their first cells' sides.
int room_left_of_table(const TableRow& row)
{
    if (row.align != Align::Left || row.cells.empty() || !(row.cells.front().borders & kBorderLeft))
        return 0;
    const int padding = row.padding.left != CellPadding::kUnsaid ? row.padding.left : row.gap;
    return std::max(0, room_twips(row.cells.front().line(kBorderLeft)) / 2 - std::max(0, padding));
}

} // namespace

std::vector<RowCell> split_row(const Paragraph& row, double width_mm, const TableRow* first_row)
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
    if (table.align == Align::Left)
        left -= room_left_of_table(first_row ? *first_row : table);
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

namespace {

// A cell's sides as they are drawn: a right-to-left row's cell starts on its right, so its
// left side's words (\clbrdrl) draw its right side and its right side's words its left.
struct DrawnSides {
    uint8_t borders = 0;
    std::array<BorderLine, 4> lines;

    bool has(CellBorder side) const { return (borders & side) != 0; }
    const BorderLine& line(CellBorder side) const { return lines[border_index(side)]; }
};

DrawnSides drawn_sides(const TableCell& cell, bool rtl)
{
    DrawnSides out{cell.borders, cell.lines};
    if (rtl) {
        const auto swapped = [&](CellBorder side, CellBorder other) { return cell.borders & other ? side : 0; };
        out.borders = uint8_t((cell.borders & (kBorderTop | kBorderBottom)) | swapped(kBorderLeft, kBorderRight) |
                              swapped(kBorderRight, kBorderLeft));
        std::swap(out.lines[border_index(kBorderLeft)], out.lines[border_index(kBorderRight)]);
    }
    return out;
}

// A double side of the cell (`which`) joined at its corners to the cell's other double
// sides as a frame: at a corner of two double lines each line runs to the far edge of the
// other side's line of its kind (outer to outer, inner to inner), so that the two lines of
// each side meet those of the other square.
void join_double_corners(const DrawnSides& cell, CellBorder which, double l, double r, const RowRules& place,
                         BorderSide& side)
{
    using Run = BorderSide::Run;
    if (side.line.style != BorderStyle::Double)
        return;
    // Each side's line width (mm) when it is double, else 0.
    const auto double_width = [&](CellBorder other) {
        return cell.has(other) && cell.line(other).style == BorderStyle::Double ? line_width_mm(cell.line(other)) : 0.0;
    };
    if (side.horizontal) {
        const double lw = double_width(kBorderLeft), rw = double_width(kBorderRight);
        if (lw == 0 && rw == 0)
            return;
        // Past the side's outer line, or to the outer edge of its inner one.
        const Run outer{lw > 0 ? l - 1.5 * lw : l, rw > 0 ? r + 1.5 * rw : r};
        const Run inner{lw > 0 ? l + 0.5 * lw : l, rw > 0 ? r - 0.5 * rw : r};
        // The top's outer line is its upper one, the bottom's its lower one.
        side.double_runs = which == kBorderTop ? std::array<Run, 2>{outer, inner} : std::array<Run, 2>{inner, outer};
        return;
    }
    const double t = double_width(kBorderTop), b = double_width(kBorderBottom);
    if (t == 0 && b == 0)
        return;
    // From the top edge of the top's line of its kind down to the bottom edge of the
    // bottom's (each hung from its row boundary, the outer one above the inner at the top).
    const Run outer{t > 0 ? place.top_line : side.from, b > 0 ? place.bottom_line + 3 * b : side.to};
    const Run inner{t > 0 ? place.top_line + 2 * t : side.from, b > 0 ? place.bottom_line + b : side.to};
    // The left side's outer line is its left one, the right side's its right one.
    side.double_runs = which == kBorderLeft ? std::array<Run, 2>{outer, inner} : std::array<Run, 2>{inner, outer};
}

// Whether LibreOffice leaves out a cell's \clbrdrl (drawn on its right): in a right-to-left
// row of three cells or more, the second cell's and the last one's, so that the \clbrdrr of
// the cell on their right is drawn there whatever the two lines are.
bool start_side_left_out(const TableRow& row, size_t cell)
{
    const size_t count = row.cells.size();
    return row.rtl && count >= 3 && (cell == 1 || cell + 1 == count);
}

// A row's lines that are not double and end inside the table at its double frame (a double
// side of the table's outer edge across their end) stop short of the frame, at the inner
// edge of its inner line, as LibreOffice ends them.
void stop_short_of_double_frame(std::vector<BorderSide>& sides)
{
    constexpr double kNear = 1e-4; // mm: places nearer than this are one
    for (BorderSide& side : sides) {
        if (side.on_edge || side.line.style == BorderStyle::Double)
            continue;
        for (const BorderSide& frame : sides) {
            if (!frame.on_edge || frame.horizontal == side.horizontal || frame.line.style != BorderStyle::Double ||
                side.at < frame.from - kNear || side.at > frame.to + kNear)
                continue;
            const double room = 3 * line_width_mm(frame.line);
            if (frame.horizontal) {
                // The table's top hangs from the side's top, its foot from within the side.
                if (std::abs(frame.at - side.from) < kNear)
                    side.from = frame.at + room;
                else if (frame.at > side.from && frame.at < side.to)
                    side.to = std::min(side.to, frame.at);
            } else if (std::abs(frame.at - side.from) < kNear) {
                side.from = frame.at + room / 2;
            } else if (std::abs(frame.at - side.to) < kNear) {
                side.to = frame.at - room / 2;
            }
        }
    }
}

} // namespace

double line_width_mm(const BorderLine& line)
{
    return twips_in_mm(line_twips(line));
}

std::vector<BorderSide> cell_borders(const TableRow& row, const std::vector<RowCell>& cells, const RowRules& place)
{
    const double top = place.top, bottom = place.bottom;
    double row_left = 0, row_right = 0;
    for (size_t i = 0; i < row.cells.size() && i < cells.size(); ++i) {
        row_left = i == 0 ? cells[i].left : std::min(row_left, cells[i].left);
        row_right = i == 0 ? cells[i].right : std::max(row_right, cells[i].right);
    }
    std::vector<BorderSide> out;
    for (size_t i = 0; i < row.cells.size() && i < cells.size(); ++i) {
        const DrawnSides cell = drawn_sides(row.cells[i], row.rtl);
        const double l = cells[i].left, r = cells[i].right;
        const auto add = [&](CellBorder which, bool horizontal, double from, double to, double at, bool on_edge) {
            if (!cell.has(which) || (which == kBorderRight && start_side_left_out(row, i)))
                return;
            BorderSide side{cell.line(which), horizontal, from, to, at, {}, on_edge};
            join_double_corners(cell, which, l, r, place, side);
            out.push_back(side);
        };
        add(kBorderTop, true, l, r, place.top_line, place.table_top);
        add(kBorderBottom, true, l, r, place.bottom_line, place.table_foot);
        add(kBorderLeft, false, top, bottom, l, l <= row_left);
        add(kBorderRight, false, top, bottom, r, r >= row_right);
    }
    stop_short_of_double_frame(out);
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

namespace {

// Sides on one line (all horizontal or all vertical, at one place), each cut to the pieces
// of it that are drawn: where sides overlap, the line LibreOffice draws of theirs, and the
// sides of a line alike to it, drawn over one another. `line` holds their indices, in the
// order they came.
void resolve_line(const std::vector<BorderSide>& sides, const std::vector<size_t>& line,
                  std::vector<std::pair<size_t, BorderSide>>& out)
{
    if (line.size() == 1) {
        out.emplace_back(line.front(), sides[line.front()]);
        return;
    }
    constexpr double kGrain = 1e4; // ends nearer than a ten-thousandth of a millimetre are one
    const auto grain = [](double mm) { return std::llround(mm * kGrain); };
    // The sides by their place in `line`.
    const auto side = [&](size_t k) -> const BorderSide& { return sides[line[k]]; };
    std::vector<long long> ends;
    for (size_t k = 0; k < line.size(); ++k) {
        ends.push_back(grain(side(k).from));
        ends.push_back(grain(side(k).to));
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    // By their start: the sides that cover each stretch between two ends come in as it starts.
    std::vector<size_t> by_start(line.size());
    for (size_t k = 0; k < by_start.size(); ++k)
        by_start[k] = k;
    std::stable_sort(by_start.begin(), by_start.end(),
                     [&](size_t a, size_t b) { return grain(side(a).from) < grain(side(b).from); });
    // Each side's drawn stretch as it grows: the piece of it open now, if any.
    struct Piece {
        bool open = false;
        long long from = 0, to = 0;
    };
    std::vector<Piece> open(line.size());
    const auto close = [&](size_t k) {
        const Piece& p = open[k];
        const BorderSide& whole = side(k);
        if (p.open && p.to > p.from) {
            BorderSide piece = whole;
            piece.from = p.from == grain(whole.from) ? whole.from : double(p.from) / kGrain;
            piece.to = p.to == grain(whole.to) ? whole.to : double(p.to) / kGrain;
            // A piece's ends within the side are no corners.
            if (piece.double_runs)
                for (BorderSide::Run& run : *piece.double_runs) {
                    if (piece.from != whole.from)
                        run.from = piece.from;
                    if (piece.to != whole.to)
                        run.to = piece.to;
                }
            out.emplace_back(line[k], piece);
        }
        open[k] = Piece{};
    };
    std::vector<size_t> active; // in the order the sides came
    size_t next = 0;
    for (size_t e = 0; e + 1 < ends.size(); ++e) {
        const long long from = ends[e], to = ends[e + 1];
        for (; next < by_start.size() && grain(side(by_start[next]).from) <= from; ++next)
            active.insert(std::upper_bound(active.begin(), active.end(), by_start[next]), by_start[next]);
        std::erase_if(active, [&](size_t k) {
            const bool over = grain(side(k).to) <= from;
            if (over)
                close(k);
            return over;
        });
        if (active.empty())
            continue;
        const BorderLine* drawn = &side(active.front()).line;
        for (size_t k : active)
            if (drawn_over(side(k).line, *drawn))
                drawn = &side(k).line;
        for (size_t k : active) {
            if (!(side(k).line == *drawn)) {
                close(k);
            } else if (open[k].open && open[k].to == from) {
                open[k].to = to;
            } else {
                close(k);
                open[k] = {true, from, to};
            }
        }
    }
    for (size_t k = 0; k < line.size(); ++k)
        close(k);
}

// Strokes along the axes, of one width and colour drawn whole: those on one line that
// touch or overlap joined into one.
std::vector<BorderStroke> merge_touching(std::vector<BorderStroke> strokes)
{
    constexpr double kGrain = 1e4; // places nearer than a ten-thousandth of a millimetre are one
    struct Along {
        bool vertical;
        long long at;
        double from, to, place;
    };
    std::vector<Along> lines;
    lines.reserve(strokes.size());
    for (const BorderStroke& b : strokes) {
        const Stroke& s = b.stroke;
        const bool vertical = s.x1 == s.x2 && s.y1 != s.y2;
        lines.push_back({vertical, std::llround((vertical ? s.x1 : s.y1) * kGrain),
                         vertical ? std::min(s.y1, s.y2) : std::min(s.x1, s.x2),
                         vertical ? std::max(s.y1, s.y2) : std::max(s.x1, s.x2), vertical ? s.x1 : s.y1});
    }
    std::sort(lines.begin(), lines.end(), [](const Along& a, const Along& b) {
        return std::tuple(a.vertical, a.at, a.from) < std::tuple(b.vertical, b.at, b.from);
    });
    const BorderStroke like = strokes.front();
    std::vector<BorderStroke> out;
    for (size_t i = 0; i < lines.size();) {
        Along line = lines[i];
        for (++i; i < lines.size() && lines[i].vertical == line.vertical && lines[i].at == line.at &&
                  lines[i].from <= line.to + 1 / kGrain;
             ++i)
            line.to = std::max(line.to, lines[i].to);
        BorderStroke joined = like;
        joined.stroke = line.vertical ? Stroke{line.place, line.from, line.place, line.to, like.stroke.width}
                                      : Stroke{line.from, line.place, line.to, line.place, like.stroke.width};
        out.push_back(std::move(joined));
    }
    return out;
}

// Strokes of one width, colour and pattern, each drawn once: a stroke from the same start
// to the same end as one before it goes.
std::vector<BorderStroke> without_repeats(std::vector<BorderStroke> strokes)
{
    const auto ends = [](const BorderStroke& b) {
        return std::tuple(b.stroke.x1, b.stroke.y1, b.stroke.x2, b.stroke.y2);
    };
    std::stable_sort(strokes.begin(), strokes.end(),
                     [&](const BorderStroke& a, const BorderStroke& b) { return ends(a) < ends(b); });
    strokes.erase(std::unique(strokes.begin(), strokes.end(),
                              [&](const BorderStroke& a, const BorderStroke& b) { return ends(a) == ends(b); }),
                  strokes.end());
    return strokes;
}

} // namespace

std::vector<BorderStroke> border_strokes(const std::vector<BorderSide>& sides)
{
    // Sides on one line share their direction and place; where sides of one line overlap,
    // each stretch is drawn in the line LibreOffice draws of those there.
    const auto line_of = [&](size_t i) {
        const BorderSide& s = sides[i];
        constexpr double kGrain = 1e4; // places nearer than a ten-thousandth of a millimetre are one
        return std::tuple(s.horizontal, std::llround(s.at * kGrain));
    };
    std::vector<size_t> order(sides.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return line_of(a) < line_of(b); });
    std::vector<std::pair<size_t, BorderSide>> drawn; // each piece with its side's index
    std::vector<size_t> line;
    for (size_t first = 0; first < order.size();) {
        size_t end = first + 1;
        while (end < order.size() && line_of(order[end]) == line_of(order[first]))
            ++end;
        line.assign(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(end));
        resolve_line(sides, line, drawn);
        first = end;
    }
    stop_double_corners_at_lines(drawn);
    reach_across_double_lines(drawn);
    join_double_junctions(drawn);
    // In the sides' order, then the wider over the thinner.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BorderStroke> out;
    for (const auto& [index, side] : drawn)
        side_strokes(out, side);
    std::stable_sort(out.begin(), out.end(),
                     [](const BorderStroke& a, const BorderStroke& b) { return a.stroke.width < b.stroke.width; });
    // Strokes of one width whose order shows nothing (all of one colour and pattern): those
    // drawn whole on one line that touch or overlap are drawn as one, broken ones drawn
    // twice (the sides of two cells or rows on one another) once.
    for (size_t first = 0; first < out.size();) {
        size_t end = first + 1;
        while (end < out.size() && out[end].stroke.width == out[first].stroke.width)
            ++end;
        const auto begin_it = out.begin() + std::ptrdiff_t(first), end_it = out.begin() + std::ptrdiff_t(end);
        if (std::all_of(begin_it, end_it, [&](const BorderStroke& s) {
                return s.dashes == out[first].dashes && s.color == out[first].color;
            })) {
            std::vector<BorderStroke> merged = out[first].dashes.empty()
                                                   ? merge_touching(std::vector<BorderStroke>(begin_it, end_it))
                                                   : without_repeats(std::vector<BorderStroke>(begin_it, end_it));
            const size_t count = merged.size();
            out.erase(begin_it + std::ptrdiff_t(count), end_it);
            std::move(merged.begin(), merged.end(), out.begin() + std::ptrdiff_t(first));
            end = first + count;
        }
        first = end;
    }
    return out;
}

} // namespace richtext
