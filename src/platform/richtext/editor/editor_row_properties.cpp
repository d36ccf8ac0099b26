#include "platform/richtext/editor/editor_row_properties.h"

#include "platform/richtext/editor/editor_cell_formats.h"
#include "platform/richtext/table_layout.h"

#include <algorithm>
#include <array>
#include <wx/arrstr.h>

namespace richtext {

namespace {

// A table row, which the editor shows as text with tabs between the cells: "left gap align
// borders lines" and then "right borders lines align stops" for each cell, separated by ';',
// the lines of a row's or a cell's borders "width,style,colour" joined by '/', a cell's stops
// "twips,kind,leader" joined by '/'.
const char* const kRowProperty = "qm-rtf-row";
// What the row property does not say of a row's cells (editor_cell_formats.h).
const char* const kCellFormatsProperty = "qm-rtf-cells";

template <size_t N>
wxString lines_text(const std::array<BorderLine, N>& lines)
{
    wxString out;
    for (const BorderLine& line : lines)
        out << line.width << ',' << int(line.style) << ',' << line.color << '/';
    return out;
}

// The lines that `text` gives; false when it gives them not all.
template <size_t N>
bool read_lines(const wxString& text, std::array<BorderLine, N>& lines)
{
    const wxArrayString items = wxSplit(text, '/', '\0');
    if (items.size() < N)
        return false;
    for (size_t i = 0; i < N; ++i) {
        const wxArrayString parts = wxSplit(items[i], ',', '\0');
        long width = 0, style = 0, color = 0;
        if (parts.size() != 3 || !parts[0].ToLong(&width) || !parts[1].ToLong(&style) || !parts[2].ToLong(&color))
            return false;
        lines[i] = {int(std::clamp<long>(width, 0, 255)), BorderStyle(std::clamp<long>(style, 0, kBorderStyles - 1)),
                    int32_t(std::clamp<long>(color, -1, 0xFFFFFF))};
    }
    return true;
}

wxString row_property(const TableRow& row)
{
    wxString out;
    out << row.left << ' ' << row.gap << ' ' << int(row.align) << ' ' << int(row.borders) << ' '
        << lines_text(row.lines);
    for (const TableCell& cell : row.cells) {
        out << ';' << cell.right << ' ' << int(cell.borders) << ' ' << lines_text(cell.lines) << ' ' << int(cell.align)
            << ' ';
        for (const TabStop& tab : cell.tabs)
            out << tab.position << ',' << int(tab.kind) << ',' << int(tab.leader) << '/';
    }
    return out;
}

TableRow row_from(const wxString& property)
{
    TableRow row;
    const wxArrayString items = wxSplit(property, ';', '\0');
    for (size_t i = 0; i < items.size(); ++i) {
        // The row's "left gap align borders" and a cell's "right borders align" are numbers;
        // border lines and stops are words of their own.
        const wxArrayString parts = wxSplit(items[i], ' ', '\0');
        if (parts.size() != 5)
            return TableRow{};
        const size_t lines_at = i == 0 ? 4 : 2;
        const std::array<size_t, 4> numbers_at = i == 0 ? std::array<size_t, 4>{0, 1, 2, 3}
                                                        : std::array<size_t, 4>{0, 1, 3, 3};
        long v[4] = {0, 0, 0, 0};
        for (size_t n = 0; n < numbers_at.size(); ++n)
            if (!parts[numbers_at[n]].ToLong(&v[n]))
                return TableRow{};
        if (i == 0) {
            row.left = int(std::clamp<long>(v[0], -31680, 31680));
            row.gap = int(std::clamp<long>(v[1], 0, 31680));
            row.align = Align(std::clamp<long>(v[2], 0, long(Align::Right)));
            row.borders = uint8_t(v[3] & 63);
            if (!read_lines(parts[lines_at], row.lines))
                return TableRow{};
            continue;
        }
        TableCell cell;
        cell.right = int(std::clamp<long>(v[0], -31680, 31680));
        cell.borders = uint8_t(v[1] & 15);
        cell.align = Align(std::clamp<long>(v[2], 0, long(Align::Justify)));
        if (!read_lines(parts[lines_at], cell.lines))
            return TableRow{};
        for (const wxString& item : wxSplit(parts[4], '/', '\0')) {
            const wxArrayString stop = wxSplit(item, ',', '\0');
            long position = 0, kind = 0, leader = 0;
            if (stop.size() != 3 || !stop[0].ToLong(&position) || !stop[1].ToLong(&kind) || !stop[2].ToLong(&leader) ||
                cell.tabs.size() >= kMaxTabStops)
                continue;
            cell.tabs.push_back({int(std::clamp<long>(position, 0, 31680)),
                                 TabKind(std::clamp<long>(kind, 0, long(TabKind::Decimal))),
                                 TabLeader(std::clamp<long>(leader, 0, long(TabLeader::Equals)))});
        }
        if (row.cells.size() < kMaxTableCells)
            row.cells.push_back(cell);
    }
    return row;
}

// The properties' names as the toolkit looks them up (a row's tabs and its model ask at
// every measure).
const wxString& row_property_name(bool cell_formats)
{
    static const wxString row(kRowProperty), formats(kCellFormatsProperty);
    return cell_formats ? formats : row;
}

} // namespace

bool is_table_row(const wxRichTextParagraph& paragraph)
{
    return paragraph.GetProperties().HasProperty(row_property_name(false));
}

void set_row_properties(wxRichTextParagraph& paragraph, const TableRow& row, const std::vector<Run>& runs)
{
    paragraph.GetProperties().SetProperty(kRowProperty, row_property(row));
    paragraph.GetProperties().SetProperty(kCellFormatsProperty, cell_formats_property(row, runs));
}

TableRow editor_row(const wxRichTextParagraph& paragraph, bool cell_formats)
{
    const wxRichTextProperties& properties = paragraph.GetProperties();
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
    const int index = properties.Find(row_property_name(cell_formats));
    return index < 0 ? wxVariant() : properties[size_t(index)];
}

namespace {

// The row's cells as print lays them out from the left, the first cell's left edge at the
// row's left.
std::vector<RowCell> cells_from_the_left(const TableRow& table)
{
    Paragraph row;
    row.format.row = table;
    row.format.row.rtl = false;
    row.format.row.align = Align::Left;
    return split_row(row, 0);
}

} // namespace

std::vector<CellTextEdges> cell_text_edges(const TableRow& table)
{
    std::vector<CellTextEdges> edges;
    const std::vector<RowCell> cells = cells_from_the_left(table);
    if (cells.empty())
        return edges;
    for (const RowCell& cell : cells)
        edges.push_back({cell.text_left - cells.front().text_left, cell.text_right - cells.front().text_left});
    return edges;
}

double first_cell_text_left(const TableRow& table, double room_mm)
{
    if (table.align == Align::Left) {
        const std::vector<RowCell> cells = cells_from_the_left(table);
        return cells.empty() ? 0 : cells.front().text_left;
    }
    // A centred or right-aligned row stands where print puts it in the room, whatever its left.
    Paragraph row;
    row.format.row = table;
    row.format.row.rtl = false;
    const std::vector<RowCell> cells = split_row(row, room_mm);
    if (cells.empty())
        return 0;
    return std::max(0.0, cells.front().left) + cells.front().text_left - cells.front().left;
}

wxRichTextProperties cell_formats_properties(const TableRow& row)
{
    // The row's text as far as the formats go: each cell's paragraph ends, then its end.
    Run ends;
    for (const TableCell& cell : row.cells) {
        ends.text.append(std::max<size_t>(cell.paragraphs.size(), 1) - 1, kCellParagraphEnd);
        ends.text += kCellEnd;
    }
    wxRichTextProperties properties;
    properties.SetProperty(kCellFormatsProperty, cell_formats_property(row, {ends}));
    return properties;
}

} // namespace richtext
