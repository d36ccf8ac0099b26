#include "platform/richtext/table_layout.h"

#include <algorithm>
#include <cmath>

namespace richtext {

namespace {

constexpr int kDefaultCellTwips = 1440;
// A border of width 0 is the thinnest line a printer draws well.
constexpr double kThinnestBorderMm = 0.1;

double twips_in_mm(double twips)
{
    return twips / kTwipsPerMm;
}

// The runs of each cell: the text between two cell ends, pictures where they stand.
std::vector<std::vector<Run>> cell_runs(const std::vector<Run>& runs)
{
    std::vector<std::vector<Run>> cells(1);
    for (const Run& run : runs) {
        if (run.is_picture) {
            cells.back().push_back(run);
            continue;
        }
        size_t start = 0;
        for (size_t i = 0; i <= run.text.size(); ++i) {
            if (i < run.text.size() && run.text[i] != kCellEnd)
                continue;
            if (i > start) {
                Run part = run;
                part.text = run.text.substr(start, i - start);
                cells.back().push_back(std::move(part));
            }
            if (i < run.text.size())
                cells.emplace_back();
            start = i + 1;
        }
    }
    // What follows the last cell end is no cell of its own unless it holds something.
    if (cells.size() > 1 && cells.back().empty())
        cells.pop_back();
    return cells;
}

} // namespace

RowCells split_row(const Paragraph& row, double width_mm)
{
    const ParaFormat& f = row.format;
    const TableRow& table = f.row;
    RowCells out;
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
    out.edges.push_back(twips_in_mm(left));
    for (size_t i = 0; i < runs.size(); ++i) {
        const TableCell cell = i < table.cells.size() ? table.cells[i] : TableCell{};
        const int right = std::max(left + 1, i < table.cells.size() ? cell.right + shift : left + kDefaultCellTwips);
        Paragraph p;
        p.runs = std::move(runs[i]);
        p.end_format = row.end_format;
        p.format.align = cell.align;
        p.format.tabs = cell.tabs;
        p.format.line_spacing = f.line_spacing;
        p.format.line_multiple = f.line_multiple;
        p.format.left_indent = left + table.gap + f.left_indent;
        p.format.right_indent = width_twips - (right - table.gap) + f.right_indent;
        out.paragraphs.push_back(std::move(p));
        out.edges.push_back(twips_in_mm(right));
        left = right;
    }
    return out;
}

std::vector<Stroke> cell_borders(const TableRow& row, const std::vector<double>& edges, double top, double bottom)
{
    std::vector<Stroke> out;
    for (size_t i = 0; i < row.cells.size() && i + 1 < edges.size(); ++i) {
        const TableCell& cell = row.cells[i];
        const double width = cell.border_width > 0 ? twips_in_mm(cell.border_width) : kThinnestBorderMm;
        const double l = edges[i], r = edges[i + 1];
        if (cell.borders & kBorderTop)
            out.push_back({l, top, r, top, width});
        if (cell.borders & kBorderBottom)
            out.push_back({l, bottom, r, bottom, width});
        if (cell.borders & kBorderLeft)
            out.push_back({l, top, l, bottom, width});
        if (cell.borders & kBorderRight)
            out.push_back({r, top, r, bottom, width});
    }
    return out;
}

} // namespace richtext
