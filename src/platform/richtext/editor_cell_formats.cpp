#include "platform/richtext/editor_cell_formats.h"

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace richtext {

wxString cell_formats_property(const TableRow& row, const std::vector<Run>& runs)
{
    Paragraph skeleton;
    skeleton.format.row = row;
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
    for (size_t i = 0; i < row.cells.size() && i < kept.cells.size(); ++i) {
        row.cells[i].paragraphs = kept.cells[i].paragraphs;
        row.cells[i].padding = kept.cells[i].padding;
        row.cells[i].vertical = kept.cells[i].vertical;
    }
}

} // namespace richtext
