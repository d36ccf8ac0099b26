#include "platform/richtext/table_layout.h"

#include "platform/richtext/cell_paragraphs.h"

#include <algorithm>
#include <cmath>

namespace richtext {

namespace {

constexpr int kDefaultCellTwips = 1440;
// A border of width 0 is the thinnest line a printer draws well, and takes the room
// LibreOffice gives it.
constexpr double kThinnestBorderMm = 0.1;
constexpr int kThinnestBorderRoomTwips = 15;

double twips_in_mm(double twips)
{
    return twips / kTwipsPerMm;
}

// A side's padding: the cell's own, else the row's, else `otherwise`.
int padding(int own, int row, int otherwise)
{
    return own != CellPadding::kUnsaid ? own : row != CellPadding::kUnsaid ? row : otherwise;
}

// The room of the row's widest border on a side (mm), 0 when none of its cells has one.
double widest_border(const TableRow& row, uint8_t side)
{
    int widest = 0;
    for (const TableCell& cell : row.cells)
        if (cell.borders & side)
            widest = std::max(widest, cell.border_width > 0 ? cell.border_width : kThinnestBorderRoomTwips);
    return twips_in_mm(widest);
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

std::vector<Stroke> cell_borders(const TableRow& row, const std::vector<RowCell>& cells, const RowRules& place)
{
    const double top = place.top, bottom = place.bottom;
    std::vector<Stroke> out;
    for (size_t i = 0; i < row.cells.size() && i < cells.size(); ++i) {
        const TableCell& cell = row.cells[i];
        const double width = cell.border_width > 0 ? twips_in_mm(cell.border_width) : kThinnestBorderMm;
        const double l = cells[i].left, r = cells[i].right;
        if (cell.borders & kBorderTop)
            out.push_back({l, place.top_line, r, place.top_line, width});
        if (cell.borders & kBorderBottom)
            out.push_back({l, place.bottom_line, r, place.bottom_line, width});
        if (cell.borders & kBorderLeft)
            out.push_back({l, top, l, bottom, width});
        if (cell.borders & kBorderRight)
            out.push_back({r, top, r, bottom, width});
    }
    return out;
}

} // namespace richtext
