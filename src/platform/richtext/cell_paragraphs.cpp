/*
 * Splits a row's runs into cells at cell ends and each cell's runs into paragraphs at paragraph
 * ends, dropping the end characters and keeping pictures in place. cell_paragraphs then gives each
 * paragraph the format its cell stores at that index, or defaults from the cell and row.
 */
#include "platform/richtext/cell_paragraphs.h"

namespace richtext {

namespace {

// The runs cut at each `end` character (which goes), pictures kept where they stand.
std::vector<std::vector<Run>> cut_runs(const std::vector<Run>& runs, char32_t end)
{
    // One empty part to start with, so runs without any end character still give a single part.
    std::vector<std::vector<Run>> parts(1);
    for (const Run& run : runs) {
        if (run.is_picture) {
            parts.back().push_back(run);
            continue;
        }
        size_t start = 0;
        // Running to i == size flushes the text after the last end; an end at the very end leaves
        // an empty trailing part, so "ab|c|" cut at '|' gives ab, c and an empty part.
        for (size_t i = 0; i <= run.text.size(); ++i) {
            if (i < run.text.size() && run.text[i] != end)
                continue;
            // An empty stretch, as between two adjacent ends, adds no run.
            if (i > start) {
                // Only the part's own text: a copy of the run's would keep the whole run's
                // buffer in every part.
                Run& part = parts.back().emplace_back();
                part.format = run.format;
                part.text.assign(run.text, start, i - start);
            }
            if (i < run.text.size())
                parts.emplace_back();
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

std::vector<std::vector<Run>> cell_runs(const std::vector<Run>& runs)
{
    std::vector<std::vector<Run>> cells = cut_runs(runs, kCellEnd);
    // Only a trailing empty part is dropped, and only when it is not the sole cell.
    if (cells.size() > 1 && cells.back().empty())
        cells.pop_back();
    return cells;
}

std::vector<std::vector<Run>> paragraph_runs(const std::vector<Run>& runs)
{
    return cut_runs(runs, kCellParagraphEnd);
}

std::vector<Paragraph> cell_paragraphs(const TableCell& cell, const Paragraph& row, const std::vector<Run>& runs)
{
    std::vector<std::vector<Run>> texts = paragraph_runs(runs);
    std::vector<Paragraph> out;
    for (size_t i = 0; i < texts.size(); ++i) {
        Paragraph p;
        if (i < cell.paragraphs.size()) {
            const CellParagraph& own = cell.paragraphs[i];
            p.format = own.format;
            p.label = own.label;
            p.label_align = own.label_align;
            p.end_format = own.end_format;
        } else {
            p.end_format = row.end_format;
            p.format.align = cell.align;
            p.format.tabs = cell.tabs;
            // Row indents and spacing apply only when the cell stores no paragraph formats at all;
            // extra paragraphs of a cell that stores some go without them.
            if (cell.paragraphs.empty()) {
                const ParaFormat& f = row.format;
                p.format.left_indent = f.left_indent;
                p.format.right_indent = f.right_indent;
                p.format.line_spacing = f.line_spacing;
                p.format.line_multiple = f.line_multiple;
            }
        }
        // Cleared so a cell paragraph carries no table row of its own.
        p.format.row = TableRow{};
        p.runs = std::move(texts[i]);
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace richtext
