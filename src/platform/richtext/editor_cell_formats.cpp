/*
 * Stores and restores what a row's property string cannot hold of its cells, by writing a copy of
 * the row without its text as RTF and reading it back. cell_formats_property keeps only the row's
 * cell ends and cell paragraph ends, so the RTF carries one format for each cell paragraph, and
 * read_cell_formats copies those back onto the cells both rows have. follow_paragraph_ends then
 * rebuilds each cell's paragraph list to match the ends now in the row's text, after
 * line_breaks_typed has turned some of those ends back into line breaks.
 */
#include "platform/richtext/editor_cell_formats.h"

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace richtext {

wxString cell_formats_property(const TableRow& row, const std::vector<Run>& runs)
{
    Paragraph skeleton;
    skeleton.format.row = row;
    // Only the end characters go in, in their order, so the RTF writer has a place for each cell
    // paragraph's format and none of the row's text.
    Run ends;
    for (const Run& run : runs)
        for (char32_t c : run.text)
            if (c == kCellEnd || c == kCellParagraphEnd)
                ends.text += c;
    skeleton.runs.push_back(std::move(ends));
    Document holder;
    holder.paragraphs.push_back(std::move(skeleton));
    return wxString::FromUTF8(write_rtf(holder));
}

void read_cell_formats(const wxString& property, TableRow& row)
{
    const Document holder = read_rtf(property);
    // An empty property leaves the row as it was, and so does one whose row has no cells.
    if (holder.paragraphs.empty())
        return;
    const TableRow& kept = holder.paragraphs.front().format.row;
    if (kept.cells.empty())
        return;
    row.padding = kept.padding;
    row.rtl = kept.rtl;
    row.height = kept.height;
    // Only cells present in both rows are taken, and the row keeps its own cell count: with a row
    // of 3 cells and a property of 5, the property's cells 3 and 4 are dropped.
    for (size_t i = 0; i < row.cells.size() && i < kept.cells.size(); ++i) {
        row.cells[i].paragraphs = kept.cells[i].paragraphs;
        row.cells[i].padding = kept.cells[i].padding;
        row.cells[i].vertical = kept.cells[i].vertical;
    }
}

namespace {

// A line break typed inside a paragraph is marked as the paragraph's own end is: of two
// ends of the same paragraph side by side in a cell, the first is a line break.
std::vector<int> line_breaks_typed(Paragraph& row, const std::vector<int>& ends)
{
    struct End {
        char32_t* at;
        size_t cell;
        int number;
    };
    // Each paragraph end in the row, with its cell and the number marked for it, taken in order;
    // ends past the marked list count as kNextCellParagraph.
    std::vector<End> found;
    size_t cell = 0, end = 0;
    for (Run& run : row.runs)
        for (char32_t& c : run.text)
            if (c == kCellEnd)
                ++cell;
            else if (c == kCellParagraphEnd)
                found.push_back({&c, cell, end < ends.size() ? ends[end++] : kNextCellParagraph});
    std::vector<int> kept;
    for (size_t i = 0; i < found.size(); ++i) {
        // Two ends side by side in one cell with the same number turn the first into a line break.
        // Marks 0, 0, 1 in one cell give kept 0, 1 and one '\n'. A kNextCellParagraph mark never
        // pairs.
        const bool typed = i + 1 < found.size() && found[i].number != kNextCellParagraph &&
                           found[i + 1].cell == found[i].cell && found[i + 1].number == found[i].number;
        if (typed)
            *found[i].at = U'\n';
        else
            kept.push_back(found[i].number);
    }
    return kept;
}

} // namespace

void follow_paragraph_ends(Paragraph& row, const std::vector<int>& marked_ends)
{
    // The breaks are rewritten first, so the paragraph ends read below are exactly the ones left,
    // one for each number in `ends`.
    const std::vector<int> ends = line_breaks_typed(row, marked_ends);
    std::vector<TableCell>& cells = row.format.row.cells;
    std::vector<std::vector<CellParagraph>> followed(cells.size());
    size_t cell = 0, end = 0;
    int last = -1;
    // The paragraph that a cell's end closes is kept as it was. `last` restarts, so an unnumbered
    // end in the next cell counts from 0.
    const auto close_cell = [&] {
        if (cell < cells.size() && !cells[cell].paragraphs.empty())
            followed[cell].push_back(cells[cell].paragraphs.back());
        ++cell;
        last = -1;
    };
    for (const Run& run : row.runs)
        for (char32_t c : run.text) {
            if (c == kCellEnd) {
                close_cell();
            } else if (c == kCellParagraphEnd && cell < cells.size()) {
                const int said = end < ends.size() ? ends[end] : kNextCellParagraph;
                ++end;
                // An unnumbered end takes the number after the one before it in its cell, so the
                // first in a cell is 0.
                const int number = said == kNextCellParagraph ? last + 1 : said;
                last = number;
                const std::vector<CellParagraph>& had = cells[cell].paragraphs;
                // A kept paragraph is reused only when it is not the cell's last. With 3
                // paragraphs, number 1 reuses the second and number 2 gets a plain paragraph with
                // the cell's alignment and tabs and the row's end format.
                if (number >= 0 && size_t(number) + 1 < had.size()) {
                    followed[cell].push_back(had[size_t(number)]);
                } else {
                    CellParagraph plain;
                    plain.format.align = cells[cell].align;
                    plain.format.tabs = cells[cell].tabs;
                    plain.end_format = row.end_format;
                    followed[cell].push_back(std::move(plain));
                }
            }
        }
    // Cells whose end the text never reached still keep their closing paragraph.
    while (cell < cells.size())
        close_cell();
    for (size_t i = 0; i < cells.size(); ++i)
        if (!cells[i].paragraphs.empty() || !followed[i].empty())
            cells[i].paragraphs = std::move(followed[i]);
}

} // namespace richtext
