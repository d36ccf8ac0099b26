/*
 * Keeps a table row on its editor paragraph as two string properties. The first holds the row's
 * placing and each cell's edge, borders, alignment and tab stops as plain numbers. The second
 * holds the rest as RTF (editor_cell_formats). set_row_properties writes both, and editor_row
 * parses the first and, when asked, lays the second over it. Any paragraph with the first property
 * counts as a row. cell_text_edges measures the cells' text spans with the shared row layout.
 */
#include "platform/richtext/editor_row_properties.h"

#include "platform/richtext/editor_cell_formats.h"
#include "platform/richtext/table_layout.h"

#include <algorithm>
#include <wx/arrstr.h>

namespace richtext {

namespace {

// A table row, which the editor shows as text with tabs between the cells: "left gap align"
// and then "right borders width align stops" for each cell, separated by ';', a cell's stops
// "twips,kind,leader" joined by '/'.
const char* const kRowProperty = "qm-rtf-row";
// What the row property does not say of a row's cells (editor_cell_formats.h).
const char* const kCellFormatsProperty = "qm-rtf-cells";

wxString row_property(const TableRow& row)
{
    wxString out;
    out << row.left << ' ' << row.gap << ' ' << int(row.align);
    // Each cell adds ';', four numbers and a space, then its stops, each ending in '/', so the
    // stop list is one item without spaces. A cell with no stops ends in the space, which row_from
    // reads as an empty fifth part.
    for (const TableCell& cell : row.cells) {
        out << ';' << cell.right << ' ' << int(cell.borders) << ' ' << cell.border_width << ' ' << int(cell.align)
            << ' ';
        for (const TabStop& tab : cell.tabs)
            out << tab.position << ',' << int(tab.kind) << ',' << int(tab.leader) << '/';
    }
    return out;
}

TableRow row_from(const wxString& property)
{
    TableRow row;
    // Split with '\0' as the escape character, so no character escapes a separator.
    const wxArrayString items = wxSplit(property, ';', '\0');
    for (size_t i = 0; i < items.size(); ++i) {
        const wxArrayString parts = wxSplit(items[i], ' ', '\0');
        long v[4] = {0, 0, 0, 0};
        // The first item must be exactly three numbers, and each cell item four numbers plus the
        // stop list. Any other count, or a part that is not a number, drops the whole row to an
        // empty TableRow.
        const size_t wanted = i == 0 ? 3 : 4;
        if (parts.size() != wanted + (i == 0 ? 0 : 1))
            return TableRow{};
        for (size_t k = 0; k < wanted; ++k)
            if (!parts[k].ToLong(&v[k]))
                return TableRow{};
        if (i == 0) {
            // Numbers out of range are pulled into range rather than refused: a left of 40000
            // becomes 31680.
            row.left = int(std::clamp<long>(v[0], -31680, 31680));
            row.gap = int(std::clamp<long>(v[1], 0, 31680));
            row.align = Align(std::clamp<long>(v[2], 0, long(Align::Right)));
            continue;
        }
        TableCell cell;
        cell.right = int(std::clamp<long>(v[0], -31680, 31680));
        // Only the low four bits are kept as borders: 21 gives 5.
        cell.borders = uint8_t(v[1] & 15);
        cell.border_width = int(std::clamp<long>(v[2], 0, 255));
        cell.align = Align(std::clamp<long>(v[3], 0, long(Align::Justify)));
        for (const wxString& item : wxSplit(parts[4], '/', '\0')) {
            const wxArrayString stop = wxSplit(item, ',', '\0');
            long position = 0, kind = 0, leader = 0;
            // A malformed stop, or one past kMaxTabStops, is skipped and the rest of the cell
            // stays. This includes the empty item after the last '/'.
            if (stop.size() != 3 || !stop[0].ToLong(&position) || !stop[1].ToLong(&kind) || !stop[2].ToLong(&leader) ||
                cell.tabs.size() >= kMaxTabStops)
                continue;
            cell.tabs.push_back({int(std::clamp<long>(position, 0, 31680)),
                                 TabKind(std::clamp<long>(kind, 0, long(TabKind::Decimal))),
                                 TabLeader(std::clamp<long>(leader, 0, long(TabLeader::Equals)))});
        }
        // Cells past kMaxTableCells are parsed and then dropped.
        if (row.cells.size() < kMaxTableCells)
            row.cells.push_back(cell);
    }
    return row;
}

} // namespace

bool is_table_row(const wxRichTextParagraph& paragraph)
{
    return paragraph.GetProperties().HasProperty(kRowProperty);
}

void set_row_properties(wxRichTextParagraph& paragraph, const TableRow& row, const std::vector<Run>& runs)
{
    paragraph.GetProperties().SetProperty(kRowProperty, row_property(row));
    paragraph.GetProperties().SetProperty(kCellFormatsProperty, cell_formats_property(row, runs));
}

TableRow editor_row(const wxRichTextParagraph& paragraph, bool cell_formats)
{
    const wxRichTextProperties& properties = paragraph.GetProperties();
    // A paragraph without the row property is no row and gives an empty TableRow.
    if (!properties.HasProperty(kRowProperty))
        return TableRow{};
    TableRow row = row_from(properties.GetPropertyString(kRowProperty));
    if (cell_formats && properties.HasProperty(kCellFormatsProperty))
        read_cell_formats(properties.GetPropertyString(kCellFormatsProperty), row);
    return row;
}

wxVariant row_property_value(const wxRichTextParagraph& paragraph, bool cell_formats)
{
    const wxRichTextProperties& properties = paragraph.GetProperties();
    // Gives the stored value as it stands, not parsed, or a null wxVariant when the property is
    // absent.
    const int index = properties.Find(cell_formats ? kCellFormatsProperty : kRowProperty);
    return index < 0 ? wxVariant() : properties[size_t(index)];
}

std::vector<CellTextEdges> cell_text_edges(const TableRow& table)
{
    Paragraph row;
    row.format.row = table;
    // Direction and alignment are fixed to left-to-right and left, so the spans depend on the
    // cells alone. Each edge is measured from the first cell's text left, so that cell's text
    // starts at 0.
    row.format.row.rtl = false;
    row.format.row.align = Align::Left;
    std::vector<CellTextEdges> edges;
    const std::vector<RowCell> cells = split_row(row, 0);
    if (cells.empty())
        return edges;
    for (const RowCell& cell : cells)
        edges.push_back({cell.text_left - cells.front().text_left, cell.text_right - cells.front().text_left});
    return edges;
}

wxRichTextProperties cell_formats_properties(const TableRow& row)
{
    // The row's text as far as the formats go: each cell's paragraph ends, then its end.
    Run ends;
    for (const TableCell& cell : row.cells) {
        // A cell of n paragraphs gets n-1 paragraph ends, then its cell end, and a cell with none
        // still gets its end. Cells of 3 and 0 paragraphs give two paragraph ends, a cell end,
        // then a cell end.
        ends.text.append(std::max<size_t>(cell.paragraphs.size(), 1) - 1, kCellParagraphEnd);
        ends.text += kCellEnd;
    }
    wxRichTextProperties properties;
    properties.SetProperty(kCellFormatsProperty, cell_formats_property(row, {ends}));
    return properties;
}

} // namespace richtext
