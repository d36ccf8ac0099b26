/*
 * Stores a row's cell formats as the RTF of a one-paragraph document holding the row and only its
 * end marks, and recovers them from it. cell_formats_property writes that RTF, and
 * read_cell_formats copies it onto a row read elsewhere. follow_paragraph_ends walks the row's end
 * marks and picks, for each paragraph, its kept format or a plain one aligned as its cell.
 */
#include "platform/richtext/editor/editor_cell_formats.h"

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace richtext {

wxString cell_formats_property(const TableRow& row, const std::vector<Run>& runs)
{
    Paragraph skeleton;
    skeleton.format.row = row;
    // Only the cell and cell-paragraph end marks are kept, so the RTF carries the cells' structure
    // without the row's text.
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
    if (holder.paragraphs.empty())
        return;
    const TableRow& kept = holder.paragraphs.front().format.row;
    if (kept.cells.empty())
        return;
    row.padding = kept.padding;
    row.rtl = kept.rtl;
    row.height = kept.height;
    // Only cells that both rows have are copied; any extra cells on either side keep what they
    // had.
    for (size_t i = 0; i < row.cells.size() && i < kept.cells.size(); ++i) {
        row.cells[i].paragraphs = kept.cells[i].paragraphs;
        row.cells[i].padding = kept.cells[i].padding;
        row.cells[i].vertical = kept.cells[i].vertical;
    }
}

void follow_paragraph_ends(Paragraph& row, const std::vector<int>& starts)
{
    std::vector<TableCell>& cells = row.format.row.cells;
    std::vector<std::vector<CellParagraph>> followed(cells.size());
    size_t cell = 0, end = 0;
    int last = 0;
    // The paragraph `number` of the cell's list, or one aligned as the cell.
    const auto take = [&](int number) {
        if (cell >= cells.size())
            return;
        const std::vector<CellParagraph>& had = cells[cell].paragraphs;
        if (number >= 0 && size_t(number) < had.size()) {
            followed[cell].push_back(had[size_t(number)]);
            return;
        }
        CellParagraph plain;
        plain.format.align = cells[cell].align;
        plain.format.tabs = cells[cell].tabs;
        plain.end_format = row.end_format;
        followed[cell].push_back(std::move(plain));
    };
    bool started = false; // the cell's first paragraph taken
    const auto start_cell = [&] {
        if (started)
            return;
        if (cell < cells.size() && !cells[cell].paragraphs.empty())
            take(0);
        started = true;
        last = 0;
    };
    for (const Run& run : row.runs)
        for (char32_t c : run.text) {
            // Every character, an end mark included, first opens the current cell, so an empty
            // cell still takes its first listed paragraph.
            start_cell();
            if (c == kCellEnd) {
                ++cell;
                started = false;
            } else if (c == kCellParagraphEnd && cell < cells.size()) {
                // (a cell without a list of its paragraphs gets one from its second on)
                if (followed[cell].empty())
                    take(0);
                // Ends beyond `starts` count as next ones. Example: with last at 2 and starts
                // {kNextCellParagraph, 0}, the first end takes paragraph 3 and the second takes
                // paragraph 0.
                const int said = end < starts.size() ? starts[end] : kNextCellParagraph;
                ++end;
                last = said == kNextCellParagraph ? last + 1 : said;
                take(last);
            }
        }
    // Cells after the last end mark still get their first listed paragraph.
    for (; cell < cells.size(); ++cell, started = false)
        start_cell();
    // A cell whose list was empty takes the followed list only if an end mark gave it paragraphs.
    for (size_t i = 0; i < cells.size(); ++i)
        if (!cells[i].paragraphs.empty() || !followed[i].empty())
            cells[i].paragraphs = std::move(followed[i]);
}

} // namespace richtext
