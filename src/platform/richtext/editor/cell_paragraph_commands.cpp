/*
 * Applies paragraph commands to the paragraphs inside table-row cells. A buffer range is turned
 * into cell paragraph places, and each row's cell list is copied from its row model. The change is
 * applied to that copy, and the copy's cell formats are written back as the row paragraph's
 * properties. paragraph_at grows a copied list so that a place past its last listed paragraph can
 * still be read or changed.
 */
#include "platform/richtext/editor/cell_paragraph_commands.h"

#include "platform/richtext/editor/editor_row_properties.h"

#include <algorithm>

namespace richtext {

namespace {

// The row's list of its cells' paragraphs, grown to hold the place: a paragraph it does not
// list yet is aligned as its cell and has its stops.
CellParagraph& paragraph_at(TableRow& row, const CellParagraphPlace& place)
{
    // Callers check place.cell against the cell count first; this index is not checked here.
    TableCell& cell = row.cells[place.cell];
    // Appends until the index exists: a list of one paragraph asked for paragraph 2 gets two new
    // ones, each taking the cell's alignment and tabs.
    while (cell.paragraphs.size() <= size_t(place.paragraph)) {
        CellParagraph plain;
        plain.format.align = cell.align;
        plain.format.tabs = cell.tabs;
        cell.paragraphs.push_back(std::move(plain));
    }
    return cell.paragraphs[size_t(place.paragraph)];
}

} // namespace

std::vector<CellParagraphPlace> cell_paragraphs_in(const wxRichTextParagraph& row, const wxRichTextRange& range)
{
    // Clamps the range to the row. For a range (10,15) in a row spanning 5 to 20, first is 10 and
    // last is 14, since the range's end is excluded. An empty range (12,12) gives 12 for both, a
    // caret.
    const long first = std::max(range.GetStart(), row.GetRange().GetStart());
    const long last = std::min(std::max(range.GetStart(), range.GetEnd() - 1), row.GetRange().GetEnd());
    return row_model(row)->places_in(first, last);
}

std::vector<CellParagraph> cell_paragraphs_at(const wxRichTextParagraph& row,
                                              const std::vector<CellParagraphPlace>& places)
{
    // A copy by value, so filling in unlisted paragraphs leaves the model as it is.
    TableRow table = row_model(row)->row();
    std::vector<CellParagraph> out;
    for (const CellParagraphPlace& place : places)
        if (place.cell < table.cells.size())
            out.push_back(paragraph_at(table, place));
    return out;
}

bool change_cell_paragraphs(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range,
                            const std::function<void(CellParagraph&)>& change)
{
    bool touched = false;
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
        if (!paragraph || !is_table_row(*paragraph))
            continue;
        const wxRichTextRange own = paragraph->GetRange();
        // A caret reaches a row from its start to its end inclusive, so a caret at the row's end
        // still counts; a selection must overlap the row.
        const bool caret = range.GetStart() >= range.GetEnd();
        if (caret ? (range.GetStart() < own.GetStart() || range.GetStart() > own.GetEnd())
                  : (range.GetEnd() <= own.GetStart() || range.GetStart() > own.GetEnd()))
            continue;
        // Set even when no place turns out to be in range, so the caller learns that a row was
        // hit.
        touched = true;
        TableRow row = row_model(*paragraph)->row();
        bool changed = false;
        for (const CellParagraphPlace& place : cell_paragraphs_in(*paragraph, range))
            if (place.cell < row.cells.size()) {
                change(paragraph_at(row, place));
                changed = true;
            }
        // All of one row's changes go back in a single property set on the row paragraph, giving
        // one undo step per row; a row with nothing changed adds no step.
        if (changed)
            box.SetProperties(wxRichTextRange(own.GetStart(), own.GetStart()), cell_formats_properties(row),
                              wxRICHTEXT_SETPROPERTIES_WITH_UNDO | wxRICHTEXT_SETPROPERTIES_PARAGRAPHS_ONLY);
    }
    return touched;
}

} // namespace richtext
