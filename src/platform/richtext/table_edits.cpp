#include "platform/richtext/table_edits.h"

#include "platform/richtext/rich_text_buffer.h"
#include "platform/richtext/row_model.h"

#include <algorithm>
#include <vector>

namespace richtext {

namespace {

wxRichTextParagraph* paragraph_at(const wxRichTextParagraphLayoutBox& box, long position)
{
    return position < 0 ? nullptr : box.GetParagraphAtPosition(position);
}

bool is_row(const wxRichTextParagraph* paragraph)
{
    return paragraph && is_table_row(*paragraph);
}

bool holds_cell_end(const wxRichTextParagraph& row, long first, long last)
{
    const std::shared_ptr<const RowModel> model = row_model(row);
    const std::vector<long>& ends = model->cell_ends();
    const auto end = std::lower_bound(ends.begin(), ends.end(), first);
    return end != ends.end() && *end <= last;
}

} // namespace

wxRichTextParagraph* row_at(const wxRichTextParagraphLayoutBox& box, long position)
{
    wxRichTextParagraph* paragraph = paragraph_at(box, position);
    return is_row(paragraph) ? paragraph : nullptr;
}

bool deletion_keeps_rows(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range)
{
    const long first = range.GetStart(), last = range.GetEnd() - 1;
    if (last < first)
        return true;
    // The text before the range (in its first paragraph) and the text after it (in the
    // paragraph of the first character kept) become one paragraph.
    const wxRichTextParagraph* head = paragraph_at(box, first);
    const wxRichTextParagraph* tail = paragraph_at(box, last + 1);
    if (!head)
        return true;
    if (head == tail)
        return !is_row(head) || !holds_cell_end(*head, first, last);
    // Paragraphs between the two go whole, rows among them too.
    const bool headKept = first > head->GetRange().GetStart();
    if (headKept)
        return !is_row(head) && !is_row(tail);
    // The head goes whole: what is left of the tail must be all of it if it is a row. An
    // empty paragraph going alone before a row would come back on undo as the row's
    // properties on an empty paragraph and the row's text without them.
    if (!is_row(tail))
        return true;
    const bool emptyHeadAlone = head->GetRange().GetStart() == head->GetRange().GetEnd() && last == first;
    return last + 1 == tail->GetRange().GetStart() && !emptyHeadAlone;
}

std::vector<wxRichTextRange> cell_texts_in(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range)
{
    std::vector<wxRichTextRange> texts;
    const wxRichTextParagraph* row = row_at(box, range.GetStart());
    if (!row || range.GetEnd() <= range.GetStart())
        return texts;
    // (a range that takes the row's end takes the row whole, or joins it to what follows)
    const long last = range.GetEnd() - 1;
    if (last >= row->GetRange().GetEnd() || !holds_cell_end(*row, range.GetStart(), last))
        return texts;
    const std::shared_ptr<const RowModel> model = row_model(*row);
    long from = range.GetStart();
    for (const long end : model->cell_ends()) {
        if (end < from)
            continue;
        if (end > last)
            break;
        if (end > from)
            texts.emplace_back(from, end - 1);
        from = end + 1;
    }
    if (from <= last)
        texts.emplace_back(from, last);
    return texts;
}

bool insertion_keeps_rows(const wxRichTextParagraphLayoutBox& box, long position)
{
    const wxRichTextParagraph* row = row_at(box, position);
    return !row || position != row->GetRange().GetEnd();
}

long neighbour_cell_start(const wxRichTextParagraphLayoutBox& box, long position, bool back)
{
    const wxRichTextParagraph* row = row_at(box, position);
    if (!row)
        return -1;
    const std::shared_ptr<const RowModel> model = row_model(*row);
    const std::vector<long>& ends = model->cell_ends();
    const long rowStart = row->GetRange().GetStart(), rowEnd = row->GetRange().GetEnd();
    // The starts of the cells, then what follows the row.
    std::vector<long> starts{rowStart};
    for (long end : ends)
        if (end + 1 < rowEnd)
            starts.push_back(end + 1);
    // The cell the position is in: the last that starts at or before it; the row's end is
    // past the last cell.
    const auto cell = std::upper_bound(starts.begin(), starts.end(), position) - 1;
    if (back && position == rowEnd)
        return starts.back();
    if (back)
        return cell == starts.begin() ? -1 : *(cell - 1);
    if (cell + 1 != starts.end())
        return *(cell + 1);
    return rowEnd + 1 <= box.GetOwnRange().GetEnd() ? rowEnd + 1 : -1;
}

Document as_cell_text(const Document& document, bool ends_with_paragraph)
{
    Paragraph cell;
    const auto add = [&cell](Run run) {
        if (!cell.runs.empty() && !run.is_picture && !cell.runs.back().is_picture &&
            cell.runs.back().format == run.format)
            cell.runs.back().text += run.text;
        else
            cell.runs.push_back(std::move(run));
    };
    const auto line_break = [&](const CharFormat& format) {
        Run run;
        run.format = format;
        run.text.assign(1, U'\n');
        add(std::move(run));
    };
    for (size_t i = 0; i < document.paragraphs.size(); ++i) {
        const Paragraph& p = document.paragraphs[i];
        if (i > 0)
            line_break(document.paragraphs[i - 1].end_format);
        const bool row = !p.format.row.cells.empty();
        for (size_t r = 0; r < p.runs.size(); ++r) {
            Run run = p.runs[r];
            // The row's last cell end ends the text; the others become tabs, the ends of its
            // cells' paragraphs line breaks.
            if (row && r + 1 == p.runs.size() && !run.is_picture && !run.text.empty() && run.text.back() == kCellEnd)
                run.text.pop_back();
            if (!run.is_picture) {
                std::replace(run.text.begin(), run.text.end(), kCellEnd, U'\t');
                std::replace(run.text.begin(), run.text.end(), kCellParagraphEnd, U'\n');
            }
            if (run.is_picture || !run.text.empty())
                add(std::move(run));
        }
        cell.end_format = p.end_format;
    }
    if (ends_with_paragraph && !document.paragraphs.empty())
        line_break(cell.end_format);
    Document out;
    out.paragraphs.push_back(std::move(cell));
    return out;
}

bool has_rows(const Document& document)
{
    return std::any_of(document.paragraphs.begin(), document.paragraphs.end(),
                       [](const Paragraph& p) { return !p.format.row.cells.empty(); });
}

} // namespace richtext
