#include "platform/richtext/editor/table_edits.h"

#include "platform/richtext/editor/editor_cell_formats.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"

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

// Each cell's part of the row's text from `first` to `last` (included), the cell ends left
// out.
void add_cell_texts(const wxRichTextParagraph& row, long first, long last, std::vector<wxRichTextRange>& texts)
{
    const std::shared_ptr<const RowModel> model = row_model(row);
    long from = first;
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
}

// The lines of the cell in the laid-out row: for each line the toolkit laid out, the caret
// positions of the cell's part of it.
std::vector<ColumnMove> cell_lines_of(const wxRichTextParagraph& row, size_t cell)
{
    const std::shared_ptr<const RowModel> model = row_model(row);
    const wxRichTextRange text = model->cell_text(std::min(cell, model->text_cells() - 1));
    // (the caret stands before the cell's end at the end of its text; nothing after a row's last cell end)
    const long first = text.GetStart(), last = std::min(text.GetEnd() + 1, row.GetRange().GetEnd() - 1);
    std::vector<ColumnMove> lines;
    for (const wxRichTextLine* line : row.GetLines()) {
        const wxRichTextRange laidOut = line->GetAbsoluteRange();
        const long from = std::max(first, laidOut.GetStart()), to = std::min(last, laidOut.GetEnd());
        if (from <= to)
            lines.push_back({wxRichTextRange(from, to), from == laidOut.GetStart(), nullptr});
    }
    return lines;
}

const wxRichTextParagraph* neighbour(const wxRichTextParagraphLayoutBox& box, const wxRichTextParagraph& paragraph,
                                     bool after)
{
    const long position = after ? paragraph.GetRange().GetEnd() + 1 : paragraph.GetRange().GetStart() - 1;
    if (position < box.GetOwnRange().GetStart() || position > box.GetOwnRange().GetEnd())
        return nullptr;
    const wxRichTextParagraph* other = box.GetParagraphAtPosition(position);
    return other != &paragraph ? other : nullptr;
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
    add_cell_texts(*row, range.GetStart(), last, texts);
    return texts;
}

std::vector<wxRichTextRange> deletion_keeping_rows(const wxRichTextParagraphLayoutBox& box,
                                                   const wxRichTextRange& range)
{
    std::vector<wxRichTextRange> pieces = cell_texts_in(box, range);
    if (!pieces.empty() || deletion_keeps_rows(box, range))
        return pieces;
    // (the text's last paragraph end stays, as the toolkit keeps it)
    const long first = range.GetStart(), last = std::min(range.GetEnd() - 1, box.GetOwnRange().GetEnd() - 1);
    const wxRichTextParagraph* head = paragraph_at(box, first);
    const wxRichTextParagraph* tail = paragraph_at(box, last);
    if (!head || !tail || head == tail)
        return pieces;
    wxRichTextObjectList::compatibility_iterator node = box.GetChildren().Find(const_cast<wxRichTextParagraph*>(head));
    bool lastWhole = false;
    for (; node; node = node->GetNext()) {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        const wxRichTextRange own = paragraph->GetRange();
        if (own.GetStart() > last)
            break;
        const long from = std::max(first, own.GetStart()), to = std::min(last, own.GetEnd());
        if (from == own.GetStart() && to == own.GetEnd()) {
            // Paragraphs selected whole go whole, one after another in one piece.
            if (lastWhole && pieces.back().GetEnd() + 1 == from)
                pieces.back().SetEnd(to);
            else
                pieces.emplace_back(from, to);
            lastWhole = true;
            continue;
        }
        // A row selected in part keeps its end: it joins no other. Text selected in a
        // paragraph and a row both is left as it is.
        lastWhole = false;
        if (is_row(paragraph))
            add_cell_texts(*paragraph, from, std::min(to, own.GetEnd() - 1), pieces);
        else if (from < own.GetEnd())
            return {};
    }
    // An empty paragraph going alone before a row would come back on undo as the row's
    // properties on an empty paragraph and the row's text without them: it stays.
    std::erase_if(pieces, [&box](const wxRichTextRange& piece) {
        const wxRichTextParagraph* paragraph = paragraph_at(box, piece.GetStart());
        return piece.GetLength() == 1 && paragraph && paragraph->GetRange() == piece &&
               is_row(paragraph_at(box, piece.GetEnd() + 1));
    });
    return pieces;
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

std::optional<ColumnMove> column_move(const wxRichTextParagraphLayoutBox& box, long position, wxRichTextLine& line,
                                      bool down)
{
    const wxRichTextParagraph* paragraph = line.GetParent();
    if (!paragraph)
        return std::nullopt;
    const wxRichTextParagraph* next = neighbour(box, *paragraph, down);
    if (!is_row(paragraph)) {
        // Into a row from the line next to it.
        const auto& lines = paragraph->GetLines();
        const wxRichTextLine* edge = lines.empty() ? nullptr : down ? lines.back() : lines.front();
        if (!is_row(next) || edge != &line)
            return std::nullopt;
        return ColumnMove{wxRICHTEXT_NONE, false, next};
    }
    const wxRichTextRange laidOut = line.GetAbsoluteRange();
    const long at = std::clamp(position, laidOut.GetStart(), laidOut.GetEnd());
    const size_t cell = row_model(*paragraph)->cell_at(at);
    const std::vector<ColumnMove> lines = cell_lines_of(*paragraph, cell);
    const auto own = std::find_if(lines.begin(), lines.end(),
                                  [at](const ColumnMove& l) { return l.cell_line.Contains(at); });
    if (own != lines.end()) {
        if (down && own + 1 != lines.end())
            return *(own + 1);
        if (!down && own != lines.begin())
            return *(own - 1);
    }
    if (!next)
        return ColumnMove{};
    if (!is_row(next))
        return ColumnMove{wxRICHTEXT_NONE, false, next};
    // The same cell of the row before or after, or its last where it has fewer.
    const std::vector<ColumnMove> there = cell_lines_of(*next, cell);
    if (there.empty())
        return ColumnMove{wxRICHTEXT_NONE, false, next};
    return down ? there.front() : there.back();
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

Document copied_document(const wxRichTextBuffer& fragment, const std::optional<RowModel::Place>& start)
{
    Document document = document_from_buffer(fragment);
    if (document.paragraphs.empty())
        return document;
    const auto* first = fragment.GetChildCount() > 0
                            ? dynamic_cast<const wxRichTextParagraph*>(fragment.GetChildren().GetFirst()->GetData())
                            : nullptr;
    Paragraph& head = document.paragraphs.front();
    if (start && first && is_table_row(*first) && !head.format.row.cells.empty() &&
        (start->cell > 0 || start->paragraph > 0)) {
        // The row's cells as it lists them; the copy's first cell is the one it starts in.
        const RowModel model(*first);
        TableRow row = model.row();
        if (start->cell < row.cells.size()) {
            const int shift = start->cell > 0 ? row.cells[start->cell - 1].right - row.left : 0;
            row.cells.erase(row.cells.begin(), row.cells.begin() + long(start->cell));
            for (TableCell& cell : row.cells)
                cell.right -= shift;
            std::vector<CellParagraph>& paragraphs = row.cells.front().paragraphs;
            paragraphs.erase(paragraphs.begin(),
                             paragraphs.begin() + long(std::min(size_t(start->paragraph), paragraphs.size())));
            // The ends of the first cell's paragraphs name them from the one the copy starts in.
            std::vector<int> starts = model.paragraph_starts();
            size_t firstCellEnds = 0;
            bool inFirstCell = true;
            for (const Run& run : head.runs)
                for (const char32_t c : run.text) {
                    inFirstCell = inFirstCell && c != kCellEnd;
                    firstCellEnds += inFirstCell && c == kCellParagraphEnd;
                }
            for (size_t i = 0; i < firstCellEnds && i < starts.size(); ++i)
                if (starts[i] != kNextCellParagraph)
                    starts[i] = std::max(0, starts[i] - start->paragraph);
            head.format.row = row;
            follow_paragraph_ends(head, starts);
        }
    }
    Paragraph& tail = document.paragraphs.back();
    if (!tail.format.row.cells.empty()) {
        size_t ends = 0;
        bool after = false; // text after the last cell end
        for (const Run& run : tail.runs) {
            after = after || run.is_picture;
            for (const char32_t c : run.text) {
                after = c != kCellEnd;
                ends += c == kCellEnd;
            }
        }
        if (after || ends == 0) {
            if (tail.runs.empty() || tail.runs.back().is_picture) {
                Run run;
                run.format = tail.end_format;
                tail.runs.push_back(std::move(run));
            }
            tail.runs.back().text += kCellEnd;
            ++ends;
        }
        if (tail.format.row.cells.size() > ends)
            tail.format.row.cells.resize(ends);
    }
    return document;
}

bool ends_with_table(Document& document)
{
    const auto is_row = [](const Paragraph& p) { return !p.format.row.cells.empty(); };
    const auto empty = [](const Paragraph& p) {
        return p.label.empty() && std::all_of(p.runs.begin(), p.runs.end(),
                                              [](const Run& run) { return !run.is_picture && run.text.empty(); });
    };
    const size_t n = document.paragraphs.size();
    if (n >= 2 && !is_row(document.paragraphs[n - 1]) && empty(document.paragraphs[n - 1]) &&
        is_row(document.paragraphs[n - 2]))
        document.paragraphs.pop_back();
    return !document.paragraphs.empty() && is_row(document.paragraphs.back());
}

bool has_rows(const Document& document)
{
    return std::any_of(document.paragraphs.begin(), document.paragraphs.end(),
                       [](const Paragraph& p) { return !p.format.row.cells.empty(); });
}

} // namespace richtext
