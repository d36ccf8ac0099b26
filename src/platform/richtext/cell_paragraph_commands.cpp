/*
 * Finds and edits the paragraphs inside a table row's cells. cell_paragraphs_in walks a row's
 * children, moving a cell index on at each tab and a paragraph number at each cell paragraph end
 * or hidden field, and lists the distinct places a range touches. The other two functions read the
 * row's cell formats into a TableRow copy and grow it with paragraph_at to reach each place.
 * change_cell_paragraphs then writes the changed copy back onto the row with undo.
 */
#include "platform/richtext/cell_paragraph_commands.h"

#include "platform/richtext/cell_paragraph_ends.h"
#include "platform/richtext/editor_hidden_field.h"
#include "platform/richtext/editor_row_properties.h"
#include "platform/richtext/editor_tab_field.h"

#include <algorithm>

namespace richtext {

namespace {

// The row's list of its cells' paragraphs, grown to hold the place: a paragraph it does not
// list yet is aligned as its cell and has its stops.
CellParagraph& paragraph_at(TableRow& row, const CellParagraphPlace& place)
{
    // The cell index is not checked here; both callers skip out-of-range cells first.
    TableCell& cell = row.cells[place.cell];
    // Every missing paragraph up to the place's number is added, so number 2 on a cell listing one
    // paragraph appends two.
    while (cell.paragraphs.size() <= size_t(place.number)) {
        CellParagraph plain;
        plain.format.align = cell.align;
        plain.format.tabs = cell.tabs;
        cell.paragraphs.push_back(std::move(plain));
    }
    return cell.paragraphs[size_t(place.number)];
}

} // namespace

std::vector<CellParagraphPlace> cell_paragraphs_in(const wxRichTextParagraph& row, const wxRichTextRange& range)
{
    const long rowStart = row.GetRange().GetStart(), rowEnd = row.GetRange().GetEnd();
    const long first = std::max(range.GetStart(), rowStart);
    // The range's end is exclusive, so range (3, 8) covers 3 to 7; a caret, whose end is not past
    // its start, covers only its start.
    const long last = std::min(std::max(range.GetStart(), range.GetEnd() - 1), rowEnd);
    std::vector<CellParagraphPlace> places;
    const auto add = [&](long position, const CellParagraphPlace& place) {
        // Consecutive duplicates are dropped, so each place is listed once per stretch, in buffer
        // order.
        if (position >= first && position <= last && (places.empty() || !(places.back() == place)))
            places.push_back(place);
    };
    CellParagraphPlace place;
    for (wxRichTextObjectList::compatibility_iterator node = row.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject* object = node->GetData();
        long position = object->GetRange().GetStart();
        // An end belongs to the paragraph it ends.
        const auto* text = dynamic_cast<const wxRichTextPlainText*>(object);
        // The end is counted in the paragraph before it; only then does the place take the number
        // the end carries.
        if (const std::optional<int> starts = cell_paragraph_started(*object)) {
            add(position, place);
            place.number = *starts;
        } else if (wxString hidden; hidden_field_text(*object, hidden)) {
            add(position, place);
            // A hidden field moves the number on by the cell paragraph end characters its text
            // holds.
            place.number += int(hidden.Freq(wxUniChar(kCellParagraphEnd)));
        } else if (text && !is_tab_field(*object)) {
            for (wxUniChar c : text->GetText()) {
                add(position++, place);
                // A tab is listed in the cell it ends; the next character is in the following
                // cell's first paragraph.
                if (c == '\t') {
                    ++place.cell;
                    place.number = 0;
                }
            }
        } else {
            add(position, place);
        }
    }
    // The row's end: in its last cell's last paragraph.
    if (last == rowEnd && place.cell > 0 && places.empty()) {
        const std::vector<CellParagraphPlace> all = cell_paragraphs_in(row, wxRichTextRange(rowStart, rowEnd));
        if (!all.empty())
            places.push_back(all.back());
    }
    return places;
}

std::vector<CellParagraph> cell_paragraphs_at(const wxRichTextParagraph& row,
                                              const std::vector<CellParagraphPlace>& places)
{
    // A copy: paragraphs that paragraph_at adds stay in it and do not reach the buffer.
    TableRow table = editor_row(row, true);
    std::vector<CellParagraph> out;
    // Places past the row's cells are skipped, so the result can be shorter than places.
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
        // A caret matches a row holding its position, ends included; a selection matches a row it
        // overlaps.
        const bool caret = range.GetStart() >= range.GetEnd();
        if (caret ? (range.GetStart() < own.GetStart() || range.GetStart() > own.GetEnd())
                  : (range.GetEnd() <= own.GetStart() || range.GetStart() > own.GetEnd()))
            continue;
        // Set for each matched row, even one where nothing is written.
        touched = true;
        TableRow row = editor_row(*paragraph, true);
        bool changed = false;
        for (const CellParagraphPlace& place : cell_paragraphs_in(*paragraph, range))
            if (place.cell < row.cells.size()) {
                change(paragraph_at(row, place));
                changed = true;
            }
        // The whole format list goes onto the row through a zero-length range at its start,
        // undoable and on paragraphs only.
        if (changed)
            box.SetProperties(wxRichTextRange(own.GetStart(), own.GetStart()), cell_formats_properties(row),
                              wxRICHTEXT_SETPROPERTIES_WITH_UNDO | wxRICHTEXT_SETPROPERTIES_PARAGRAPHS_ONLY);
    }
    return touched;
}

} // namespace richtext
