#include "platform/richtext/editor/cell_lines.h"

#include "platform/richtext/bidi_order.h"
#include "platform/richtext/editor/bidi_lines.h"
#include "platform/richtext/editor/cell_line_places.h"
#include "platform/richtext/editor/cell_paragraph_layout.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/shown_line.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/row_paragraph.h"
#include "platform/richtext/editor/table_edits.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <wx/dc.h>

namespace richtext {

namespace {

using Extent = RowModel::Extent;

Extent extent_of(wxRichTextObject& object, long from, long to, const wxPoint& at, wxDC& dc,
                 wxRichTextDrawingContext& context)
{
    Extent extent;
    if (to >= from)
        object.GetRangeSize(wxRichTextRange(from, to), extent.size, extent.descent, dc, context, wxRICHTEXT_UNFORMATTED,
                            at);
    return extent;
}

// The same, measured by the row's model, which keeps what it measured.
Extent extent_of(const RowModel& model, wxRichTextObject& object, long from, long to, const wxPoint& at, wxDC& dc,
                 wxRichTextDrawingContext& context)
{
    return to >= from ? model.measure(object, wxRichTextRange(from, to), at, dc, context) : Extent();
}

int width_of(wxRichTextObject& object, long from, long to, const wxPoint& at, wxDC& dc,
             wxRichTextDrawingContext& context)
{
    return extent_of(object, from, to, at, dc, context).size.x;
}

bool ends_line_or_cell(wxUniChar c)
{
    return c == '\t' || c == wxRichTextLineBreakChar;
}

// The pieces of one line of a cell (laid out in order from the toolkit's line at `top`, shown
// from the first one's place on) split where their direction changes and put where print
// shows them, the line read in its paragraph's direction (`reordered`); as they stand when
// the line reads left to right throughout.
std::vector<ShownLine::Piece> in_shown_order(std::vector<ShownLine::Piece> line, int top,
                                             const wxRichTextParagraph& paragraph, bool rtl_paragraph, wxDC& dc,
                                             wxRichTextDrawingContext& context, bool& reordered)
{
    reordered = false;
    // (most rows read left to right throughout, as their model keeps it)
    if (line.empty() || (!rtl_paragraph && !may_read_from_the_right(paragraph)))
        return line;
    // The line break or cell end that ends the line stays at its right, whatever the
    // direction: it is no part of what is read.
    std::optional<ShownLine::Piece> end;
    if (line.back().ends_in_break) {
        ShownLine::Piece& last = line.back();
        const int content = last.width - last.break_width;
        end = last;
        end->range.SetStart(last.range.GetEnd());
        end->laid_out += content;
        end->width -= content;
        last.range.SetEnd(last.range.GetEnd() - 1);
        last.width = content;
        last.break_width = 0;
        last.ends_in_break = false;
        if (last.range.GetLength() <= 0)
            line.pop_back();
    }
    const auto whole_line = [&] {
        if (end) {
            if (!line.empty() && line.back().range.GetEnd() + 1 == end->range.GetStart()) {
                line.back().range.SetEnd(end->range.GetStart());
                line.back().width += end->width;
                line.back().break_width = end->width;
                line.back().ends_in_break = true;
            } else {
                line.push_back(*end);
            }
        }
        return line;
    };
    if (line.empty())
        return whole_line();
    std::vector<LinePart> parts;
    bool may_reorder = rtl_paragraph;
    for (const ShownLine::Piece& piece : line) {
        std::u32string chars;
        if (dynamic_cast<const wxRichTextPlainText*>(piece.object))
            for (const wxUniChar c : piece.object->GetTextForRange(piece.range)) {
                chars.push_back(ends_line_or_cell(c) ? U' ' : char32_t(c.GetValue()));
                may_reorder = may_reorder || may_read_right_to_left(c.GetValue());
            }
        chars.resize(size_t(piece.range.GetLength()), is_tab_field(*piece.object) ? U'\t' : U'\uFFFC');
        const bool rtl_run = editor_char_format(paragraph.GetCombinedAttributes(piece.object->GetAttributes())).rtl;
        may_reorder = may_reorder || rtl_run;
        parts.push_back({std::move(chars), rtl_run});
    }
    const std::vector<ShownPart> shown = may_reorder ? visual_order(parts, rtl_paragraph) : std::vector<ShownPart>();
    if (shown.empty())
        return whole_line();
    reordered = true;
    std::vector<ShownLine::Piece> out;
    int x = line.front().x;
    for (const ShownPart& part : shown) {
        const ShownLine::Piece& whole = line[part.part];
        const long start = whole.range.GetStart();
        const wxPoint at(whole.laid_out, top);
        ShownLine::Piece piece = whole;
        piece.range = wxRichTextRange(start + long(part.begin), start + long(part.end) - 1);
        piece.laid_out = at.x + width_of(*whole.object, start, piece.range.GetStart() - 1, at, dc, context);
        piece.width = width_of(*whole.object, piece.range.GetStart(), piece.range.GetEnd(), at, dc, context);
        piece.break_width = 0;
        piece.x = x;
        piece.rtl = part.rtl;
        x += piece.width;
        out.push_back(piece);
    }
    if (end) {
        end->x = x;
        out.push_back(*end);
    }
    return out;
}

// Draws a list item's label on its line's baseline, nothing of it right of the next column.
void draw_cell_label(wxDC& dc, const ShownLine::Label& label, const ShownLine::InCell& line)
{
    if (!label.font.IsOk())
        return;
    dc.SetFont(label.font);
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(label.text, &width, &height, &descent);
    // (a label of the row's last cell has no clip; one hanging left of the box has a
    // negative x)
    const int shown = line.clip_right == INT_MAX ? width : std::min(width, line.clip_right - label.x);
    if (shown <= 0)
        return;
    dc.SetClippingRegion(wxRect(label.x, line.top, shown, line.height));
    dc.SetTextForeground(label.colour.IsOk() ? label.colour : *wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(label.text, label.x, line.top + line.height - line.descent - (height - descent));
    dc.DestroyClippingRegion();
}

// The x of the caret before `position`, a position of the piece of the line: right of what of
// the piece stands before it, or left of it in a piece read from the right.
int caret_x(const ShownLine& line, const ShownLine::Piece& piece, long position, wxDC& dc,
            wxRichTextDrawingContext& context)
{
    const int before = width_of(*piece.object, piece.range.GetStart(), position - 1,
                                wxPoint(piece.laid_out, line.in_cell->laid_out_top), dc, context);
    return piece.rtl ? piece.x + piece.width - before : piece.x + before;
}

} // namespace

wxPoint RowLines::laid_out_point(const wxPoint& point) const
{
    if (lines_.empty())
        return point;
    // The cell of the point: the last whose box does not start right of it, of those that
    // show a piece (a centred line's blank room before its text, a label and the room after
    // it are its cell's).
    size_t cell = lines_.front().in_cell->cell;
    std::map<size_t, int> column_start;
    for (const ShownLine& line : lines_) {
        const size_t c = line.in_cell->cell;
        for (const ShownLine::Piece& piece : line.pieces) {
            const int box = c < boxes_.size() ? boxes_[c] : piece.x;
            auto [it, added] = column_start.emplace(c, box);
            if (!added)
                it->second = std::min(it->second, box);
        }
    }
    for (const auto& [c, start] : column_start)
        if (start <= point.x)
            cell = c;
    // In that column, the piece shown at the point's height (the last one starting left of
    // the point), or the one shown nearest above it, or its first.
    const ShownLine* chosen_line = nullptr;
    const ShownLine::Piece* chosen = nullptr;
    const auto in_band = [&point](const ShownLine& line) {
        return point.y >= line.in_cell->top && point.y < line.in_cell->top + line.in_cell->height;
    };
    for (const ShownLine& line : lines_) {
        if (line.in_cell->cell != cell)
            continue;
        for (const ShownLine::Piece& piece : line.pieces) {
            if (!chosen) {
                chosen_line = &line;
                chosen = &piece;
                continue;
            }
            const bool above = line.in_cell->top <= point.y;
            const bool chosen_in_band = in_band(*chosen_line);
            if ((in_band(line) && (!chosen_in_band || piece.x <= point.x)) ||
                (!chosen_in_band && !in_band(line) && above && line.in_cell->top >= chosen_line->in_cell->top)) {
                chosen_line = &line;
                chosen = &piece;
            }
        }
    }
    if (!chosen)
        return point;
    const ShownLine::InCell& in = *chosen_line->in_cell;
    const int into = chosen->rtl ? chosen->x + chosen->width - 1 - point.x : point.x - chosen->x;
    const int dx = std::clamp(into, 0, std::max(0, chosen->width - chosen->break_width - 1));
    // (below its top: the toolkit takes a line's top for the foot of the line above it, and
    // a line of a row may be laid out a pixel tall)
    const int dy = std::clamp(point.y - in.top, 1, std::max(1, std::min(in.laid_out_height, in.height) - 1));
    return {chosen->laid_out + dx, in.laid_out_top + dy};
}

std::optional<ShownHit> RowLines::hit_laid_out(const wxPoint& point, wxDC& dc, wxRichTextDrawingContext& context) const
{
    for (const ShownLine& line : lines_) {
        const ShownLine::InCell& in = *line.in_cell;
        // (a line's foot counts as the line's, as the toolkit counts it: a line laid out a pixel
        // tall is reached a pixel below its top)
        if (point.y < in.laid_out_top || point.y > in.laid_out_top + in.laid_out_height)
            continue;
        for (const ShownLine::Piece& piece : line.pieces) {
            if (point.x < piece.laid_out || point.x >= piece.laid_out + piece.width - piece.break_width)
                continue;
            // (the piece as laid out: its letters from its start on the left, as laid_out_point
            // counts them whichever way they read)
            ShownLine laid_out;
            ShownLine::Piece& probe = laid_out.pieces.emplace_back(piece);
            probe.x = piece.laid_out;
            probe.rtl = false;
            probe.widened = 0;
            return shown_hit(laid_out, point.x, dc, context);
        }
    }
    return std::nullopt;
}

namespace {

// A piece of the row as laid out: of which cell and which of the row's laid-out lines (its
// top and height), whether it ends its cell, and how tall its contents are (their descent).
struct Laid {
    ShownLine::Piece piece;
    size_t cell = 0;
    size_t line = 0;
    bool ends_cell = false;
    int height = 0, descent = 0;
    int laid_out_top = 0, laid_out_height = 0;
};

// The row's pieces as laid out, line after line, each split where its cell ends (the row's
// model says which cell each character is of).
std::vector<Laid> laid_pieces(wxRichTextParagraph& paragraph, const std::shared_ptr<const RowModel>& model, wxDC& dc,
                              wxRichTextDrawingContext& context)
{
    std::vector<Laid> laid;
    const std::vector<long>& cell_ends = model->cell_ends();
    size_t cell = 0, line_index = 0;
    wxRichTextObjectList::compatibility_iterator first = paragraph.GetChildren().GetFirst();
    for (const wxRichTextLine* line : paragraph.GetLines()) {
        const wxPoint top = line->GetAbsolutePosition();
        for_each_measured_line_object(
            paragraph, *line, dc, context, first,
            [&](wxRichTextObject& object, const wxRichTextRange& range, const wxPoint& at, const wxSize& size,
                int descent) {
                const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object);
                long from = range.GetStart();
                int x = at.x;
                // The object's part up to `to` (included) is a piece of the row.
                auto add = [&](long to, bool ends_cell) {
                    const wxPoint place(x, top.y);
                    Laid laid_piece;
                    laid_piece.piece.object = &object;
                    laid_piece.piece.range = wxRichTextRange(from, to);
                    laid_piece.piece.laid_out = x;
                    // (the whole part of the line measured already, where it stands)
                    const Extent own = from == range.GetStart() && to == range.GetEnd() && x == at.x
                                           ? Extent{size, descent}
                                           : extent_of(*model, object, from, to, place, dc, context);
                    laid_piece.piece.width = own.size.x;
                    laid_piece.laid_out_top = top.y;
                    laid_piece.laid_out_height = line->GetSize().y;
                    const bool ended = text &&
                                       ends_line_or_cell(text->GetText()[size_t(to - object.GetRange().GetStart())]);
                    // Text is as tall as its letters: the toolkit measures no descent for text
                    // with a tab.
                    const Extent content = ended ? extent_of(*model, object, from, to - 1, place, dc, context) : own;
                    laid_piece.piece.break_width = own.size.x - content.size.x;
                    laid_piece.piece.ends_in_break = ended;
                    const Extent& tall = ended && to > from ? content : own;
                    laid_piece.height = tall.size.y;
                    laid_piece.descent = tall.descent;
                    laid_piece.cell = cell;
                    laid_piece.line = line_index;
                    laid_piece.ends_cell = ends_cell;
                    laid.push_back(laid_piece);
                    x += own.size.x;
                    from = to + 1;
                };
                if (text)
                    for (auto end = std::lower_bound(cell_ends.begin(), cell_ends.end(), range.GetStart());
                         end != cell_ends.end() && *end <= range.GetEnd(); ++end) {
                        cell = model->cell_at(*end);
                        add(*end, true);
                    }
                if (from <= range.GetEnd()) {
                    cell = model->cell_at(from);
                    add(range.GetEnd(), false);
                }
            },
            model.get());
        ++line_index;
    }
    return laid;
}

// Each cell's lines: where each starts as laid out, how wide its text is, how tall it is
// (as the toolkit measures a line: what has no descent, a picture, as tall as it is, text
// by its ascent over its descent), where it is shown from the row's top.
struct CellLine {
    int start = INT_MAX, extent = 0, ascent = 0, descent = 0, height = 0, shown_y = 0;
    long first = LONG_MAX; // its first position
    int shift = 0;         // how far its paragraph's alignment moves it in its cell
    // Where the toolkit's heights would stack it, and how tall it would be so: a row whose
    // lines all stand so, and where they are laid out, is shown as laid out.
    int stacked_y = 0, stacked_height = 0;
};

// Each cell's lines (by the number of the row's laid-out line), measured from its pieces;
// `widest` receives each cell's widest line's extent.
std::vector<std::map<size_t, CellLine>> measured_cell_lines(const std::vector<Laid>& laid, size_t cells,
                                                            std::vector<int>& widest)
{
    std::vector<std::map<size_t, CellLine>> cell_lines(cells);
    for (const Laid& l : laid) {
        CellLine& cl = cell_lines[l.cell][l.line];
        cl.start = std::min(cl.start, l.piece.laid_out);
        cl.first = std::min(cl.first, l.piece.range.GetStart());
        if (l.descent == 0) {
            cl.height = std::max(cl.height, l.height);
        } else {
            cl.ascent = std::max(cl.ascent, l.height - l.descent);
            cl.descent = std::max(cl.descent, l.descent);
        }
    }
    for (auto& lines : cell_lines)
        for (auto& [index, cl] : lines)
            cl.height = std::max(cl.height, cl.ascent + cl.descent);
    widest.assign(cells, 0);
    for (const Laid& l : laid) {
        CellLine& cl = cell_lines[l.cell][l.line];
        cl.extent = std::max(cl.extent, l.piece.laid_out + l.piece.width - l.piece.break_width - cl.start);
        widest[l.cell] = std::max(widest[l.cell], cl.extent);
    }
    return cell_lines;
}

// Where each cell's line is shown from the row's top: a line print lays out where print
// puts it below the row's top, as tall as print's line, its baseline where print's is (mm
// taken to pixels as the columns are); any other line after the one above it, as tall as the
// toolkit measures it. (A row whose lines the toolkit's heights would stack where they are
// laid out is shown as the toolkit lays it out, its heights as they are.)
void place_cell_lines(std::vector<std::map<size_t, CellLine>>& cell_lines,
                      const std::vector<PrintedRowLine>& printed_lines, int row_top, double px_per_mm)
{
    std::map<long, const PrintedRowLine*> printed_by_start;
    for (const PrintedRowLine& printed : printed_lines)
        if (printed.start >= 0)
            printed_by_start.emplace(printed.start, &printed);
    const auto px = [&](double mm) { return int(std::lround(mm * px_per_mm)); };
    for (auto& lines : cell_lines) {
        int y = row_top, stacked = row_top;
        for (auto& [index, cl] : lines) {
            cl.stacked_y = stacked;
            cl.stacked_height = cl.height;
            stacked += cl.height;
            if (const auto printed = printed_by_start.find(cl.first); printed != printed_by_start.end()) {
                const PrintedRowLine& line = *printed->second;
                const int top = px(line.top), bottom = std::max(top + 1, px(line.top + line.height));
                y = row_top + top;
                cl.height = bottom - top;
                cl.descent = std::clamp(bottom - px(line.top + line.ascent), 0, cl.height);
            }
            cl.shown_y = y;
            y += cl.height;
        }
    }
}

// Each cell's box: where it starts, halfway between its text and the text of the cell
// before it, as print's cells meet, or where what the cell before shows ends, where that
// reaches further.
std::vector<int> cell_boxes(const wxRichTextParagraph& paragraph, const std::vector<CellTextEdges>& edges,
                            const std::vector<int>& column, const std::vector<ShownLine>& lines, size_t cells, wxDC& dc)
{
    std::vector<int> boxes(column.begin(), column.end());
    for (size_t c = 1; c < cells && c < edges.size(); ++c) {
        const int gap = paragraph.ConvertTenthsMMToPixels(dc,
                                                          int(std::lround((edges[c].left - edges[c - 1].right) * 10)));
        int before = INT_MIN;
        for (const ShownLine& line : lines)
            if (line.in_cell->cell == c - 1)
                for (const ShownLine::Piece& piece : line.pieces)
                    before = std::max(before, piece.x + piece.width - piece.break_width);
        boxes[c] = std::min(column[c], std::max(column[c] - std::max(0, gap) / 2, before));
    }
    return boxes;
}

// How the laid-out row is shown, measured anew.
std::optional<RowLines> measured_row_lines(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context)
{
    const std::shared_ptr<const RowModel> model = row_model(paragraph);
    const std::vector<Laid> laid = laid_pieces(paragraph, model, dc, context);
    if (laid.empty())
        return std::nullopt;
    const size_t cells = laid.back().cell + 1;
    const int row_top = paragraph.GetLines().front()->GetAbsolutePosition().y;

    std::vector<int> widest;
    std::vector<std::map<size_t, CellLine>> cell_lines = measured_cell_lines(laid, cells, widest);
    const double px_per_mm = editor_pixels_per_mm(paragraph, dc);
    const std::vector<PrintedRowLine>& printed_lines = model->printed_lines(paragraph);
    place_cell_lines(cell_lines, printed_lines, row_top, px_per_mm);
    const int row_end = printed_lines.empty() ? INT_MIN
                                              : row_top + int(std::lround(printed_lines.front().row_end * px_per_mm));
    // A column starts where print starts its cell's text, the first as far in from the row's
    // left as there (never left of the row), the others as far from the first column as
    // there; where the widest line of the column before reaches past that (a line print
    // breaks in its cell), at the stop its cell end reaches from that line.
    const std::vector<CellTextEdges>& edges = model->edges();
    std::vector<const Laid*> cell_end(cells, nullptr);
    for (const Laid& l : laid)
        if (l.ends_cell && !cell_end[l.cell])
            cell_end[l.cell] = &l;
    // (Each from the row's left at once, as print turns each into pixels: rounding the
    // first cell's text and each cell's distance from it apart puts a cell a pixel off.)
    // A centred or right-aligned row stands where print puts it in the room the row was laid
    // out in, from the room's left (whatever its laid-out lines' places).
    const auto* row = dynamic_cast<const RowParagraph*>(&paragraph);
    const bool aligned = model->row().align != Align::Left && row;
    const RowParagraph::Room room = row ? row->TextRoom() : RowParagraph::Room{};
    const int row_start = aligned                 ? paragraph.GetPosition().x + room.x
                          : cell_lines[0].empty() ? laid.front().piece.laid_out
                                                  : cell_lines[0].begin()->second.start;
    const double first_text = std::max(0.0, first_cell_text_left(model->row(), room.width / px_per_mm));
    const auto printed_at = [&](double from_first_text) {
        return row_start + int(std::lround((first_text + from_first_text) * px_per_mm));
    };
    std::vector<int> column(cells, 0);
    column[0] = printed_at(0);
    for (size_t c = 1; c < cells; ++c) {
        const int from = column[c - 1] + widest[c - 1];
        const int printed = c < edges.size() ? printed_at(edges[c].left) : INT_MIN;
        column[c] = std::max(from, printed);
        if (printed < from && cell_end[c - 1]) {
            const long end = cell_end[c - 1]->piece.range.GetEnd();
            column[c] = from + width_of(*cell_end[c - 1]->piece.object, end, end, wxPoint(from, row_top), dc, context);
        }
    }

    // Each paragraph's lines stand between its indents in their cell's text, aligned, its
    // label before its first line (after it in a right-to-left one), as print puts them.
    const std::vector<TableCell>& listed = model->row().cells;
    std::map<long, CellParagraphLayout> layouts;                  // by where each paragraph starts
    std::map<std::pair<size_t, size_t>, ShownLine::Label> labels; // by cell and laid-out line
    const std::map<long, double> printed_labels = printed_label_places(printed_lines);
    for (size_t c = 0; c < cells && c < edges.size(); ++c) {
        for (auto& [index, cl] : cell_lines[c]) {
            const long start = model->paragraph_start(cl.first);
            auto found = layouts.find(start);
            if (found == layouts.end())
                found = layouts.emplace(start, cell_paragraph_layout(paragraph, *model, start, dc)).first;
            const CellParagraphLayout& layout = found->second;
            const bool first = cl.first == start;
            const int left = first ? layout.first_left : layout.other_left;
            const int right = first ? layout.first_right : layout.other_right;
            const int lead = first ? layout.label_advance : 0;
            const int used = lead + cl.extent;
            const int free = std::max(0, right - left - used);
            int x = left + (layout.align == Align::Center ? free / 2 : layout.align == Align::Right ? free : 0);
            // (its text starts where print's does: on the right in a right-to-left line)
            if (const auto printed = layout.printed_place(cl.first))
                x = layout.rtl ? printed->right - cl.extent : printed->left - lead;
            cl.shift = x + (layout.rtl ? 0 : lead);
            if (!first || layout.label.empty())
                continue;
            ShownLine::Label label;
            label.text = layout.label;
            label.font = layout.label_font;
            label.colour = layout.label_colour;
            const int label_x = layout.bullet ? layout.bullet_x : layout.rtl ? x + used - layout.label_width : x;
            label.x = column[c] + label_x;
            // (a label's text before a line read left to right stands where print puts it, as
            // the line's words do)
            if (const auto printed = printed_labels.find(start);
                !layout.bullet && !layout.rtl && printed != printed_labels.end())
                label.x = column[c] + printed_at(printed->second) - printed_at(edges[c].left);
            labels.emplace(std::make_pair(c, index), label);
        }
    }

    std::vector<ShownLine> lines;
    // (a line with a label is copied, not moved, when the vector grows: room for them all)
    size_t line_count = 0;
    for (const auto& of_cell : cell_lines)
        line_count += of_cell.size();
    lines.reserve(line_count);
    bool moved = false;
    const std::vector<PrintedPiece> pieces = printed_pieces(printed_lines);
    // Each cell's line in the order it is shown (the pieces of one line of one cell follow
    // one another, `first` the first of them as laid out).
    std::vector<ShownLine::Piece> line;
    const Laid* first = nullptr;
    const auto add_line = [&] {
        if (line.empty())
            return;
        const RowModel::Place place = model->place_at(line.front().range.GetStart());
        const bool rtl = place.cell < listed.size() && size_t(place.paragraph) < listed[place.cell].paragraphs.size() &&
                         listed[place.cell].paragraphs[size_t(place.paragraph)].format.rtl;
        const size_t c = first->cell;
        const CellLine& cl = cell_lines[c][first->line];
        bool reordered = false;
        ShownLine shown;
        shown.pieces = in_shown_order(std::move(line), first->laid_out_top, paragraph, rtl, dc, context, reordered);
        line.clear();
        if (shown.pieces.empty())
            return;
        // Each of print's pieces stands where print puts it.
        if (c < edges.size()) {
            const auto shown_x = [&](double mm) { return column[c] + printed_at(mm) - printed_at(edges[c].left); };
            const auto width_before = [&](const ShownLine::Piece& piece, long position) {
                return extent_of(*model, *piece.object, piece.range.GetStart(), position - 1,
                                 wxPoint(piece.laid_out, first->laid_out_top), dc, context)
                    .size.x;
            };
            shown.pieces = reordered
                               ? reordered_at_printed_places(std::move(shown.pieces), pieces, shown_x, width_before)
                               : at_printed_places(std::move(shown.pieces), pieces, shown_x, width_before);
        }
        for (const ShownLine::Piece& piece : shown.pieces)
            moved = moved || piece.x != piece.laid_out;
        moved = moved || reordered;
        shown.in_cell = ShownLine::InCell{c,
                                          cl.shown_y,
                                          cl.height,
                                          cl.descent,
                                          c + 1 < cells ? column[c + 1] : INT_MAX,
                                          first->laid_out_top,
                                          first->laid_out_height};
        // (after the piece that holds the line's last position)
        long last = -1;
        for (const ShownLine::Piece& piece : shown.pieces)
            last = std::max(last, piece.range.GetEnd());
        shown.hyphen = line_end_hyphen(shown, last, dc, context);
        if (const auto label = labels.find({c, first->line}); label != labels.end())
            shown.label = label->second;
        lines.push_back(std::move(shown));
    };
    for (size_t i = 0; i < laid.size(); ++i) {
        const Laid& l = laid[i];
        ShownLine::Piece piece = l.piece;
        const CellLine& cl = cell_lines[l.cell][l.line];
        piece.x = column[l.cell] + cl.shift + piece.laid_out - cl.start;
        moved = moved || piece.x != piece.laid_out || cl.stacked_y != l.laid_out_top ||
                cl.stacked_height != l.laid_out_height;
        if (!line.empty() && (first->cell != l.cell || first->line != l.line))
            add_line();
        if (line.empty())
            first = &l;
        line.push_back(piece);
    }
    add_line();
    if (!moved && labels.empty())
        return std::nullopt;
    std::vector<int> boxes = cell_boxes(paragraph, edges, column, lines, cells, dc);
    return RowLines(std::move(lines), std::move(boxes), row_end);
}

} // namespace

std::shared_ptr<const RowLines> row_lines(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context)
{
    if (!is_table_row(paragraph) || is_estimated(paragraph) || paragraph.GetLines().empty())
        return nullptr;
    // A paint draws the row and places the caret, a click maps the mouse: each reads the
    // lines the row's last layout gives, measured once.
    const auto* row = dynamic_cast<const RowParagraph*>(&paragraph);
    double scale = 1, unused = 1;
    dc.GetUserScale(&scale, &unused);
    const std::shared_ptr<const RowModel> model = row ? row->Model() : nullptr;
    const RowModel::ShownAt at{paragraph.GetPosition(), row ? row->Layouts() : 0, scale};
    if (model)
        if (std::optional<std::shared_ptr<const RowLines>> kept = model->shown_lines(at))
            return *kept;
    std::optional<RowLines> measured = measured_row_lines(paragraph, dc, context);
    std::shared_ptr<const RowLines> lines = measured ? std::make_shared<const RowLines>(std::move(*measured)) : nullptr;
    if (model)
        model->keep_shown_lines(at, lines);
    return lines;
}

std::shared_ptr<const RowLines> row_lines_at(wxRichTextParagraphLayoutBox& box, int y, wxDC& dc,
                                             wxRichTextDrawingContext& context)
{
    wxRichTextParagraph* paragraph = paragraph_at_y(box, y);
    if (!paragraph)
        return nullptr;
    return row_lines(*paragraph, dc, context);
}

namespace {

// A piece of a row's line and the line it is shown on.
struct LinePiece {
    const ShownLine* line = nullptr;
    const ShownLine::Piece* piece = nullptr;
    explicit operator bool() const { return piece != nullptr; }
};

// The first piece of the lines, in their order, that `holds`.
template <typename Holds>
LinePiece first_piece(const std::vector<ShownLine>& lines, Holds holds)
{
    for (const ShownLine& line : lines)
        for (const ShownLine::Piece& piece : line.pieces)
            if (holds(piece))
                return {&line, &piece};
    return {};
}

wxRect caret_at(int x, const ShownLine& line)
{
    return wxRect(x, line.in_cell->top, 0, line.in_cell->height);
}

} // namespace

std::optional<wxRect> shown_caret(wxRichTextParagraphLayoutBox& box, long position, wxDC& dc,
                                  wxRichTextDrawingContext& context)
{
    wxRichTextParagraph* paragraph = row_at(box, position);
    if (!paragraph)
        return std::nullopt;
    const std::shared_ptr<const RowLines> row = row_lines(*paragraph, dc, context);
    if (!row || row->lines().empty())
        return std::nullopt;
    // Right of the character before the caret where that stands on the caret's line (left
    // of a right-to-left one, where the next letter goes), else at the start of the piece the
    // caret stands before.
    const std::vector<ShownLine>& lines = row->lines();
    const LinePiece after = first_piece(lines,
                                        [position](const ShownLine::Piece& p) { return p.range.Contains(position); });
    if (after && position > after.piece->range.GetStart())
        return caret_at(caret_x(*after.line, *after.piece, position, dc, context), *after.line);
    const LinePiece before = first_piece(lines, [p = position - 1](const ShownLine::Piece& piece) {
        return piece.range.Contains(p) && !(piece.ends_in_break && p == piece.range.GetEnd());
    });
    const bool same_line = before && after && before.line->in_cell->cell == after.line->in_cell->cell &&
                           before.line->in_cell->top == after.line->in_cell->top;
    // (a piece that starts a piece of print's stands where print puts it: the caret before it
    // too, at its first letter, whatever the screen's width of the piece before)
    if (same_line && after.piece->starts_piece && after.piece->rtl && !after.piece->ends_in_break)
        return caret_at(after.piece->x + after.piece->width, *after.line);
    if (same_line && !after.piece->rtl && (!before.piece->rtl || after.piece->starts_piece))
        return caret_at(after.piece->x, *after.line);
    if (before && (!after || same_line))
        return caret_at(caret_x(*before.line, *before.piece, position, dc, context), *before.line);
    if (after)
        return caret_at(after.piece->rtl && !after.piece->ends_in_break ? after.piece->x + after.piece->width
                                                                        : after.piece->x,
                        *after.line);
    const ShownLine& last = lines.back();
    return caret_at(last.pieces.back().x + last.pieces.back().width, last);
}

void draw_row_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                    const wxRichTextSelection& selection, const wxColour& background, int top, int bottom)
{
    for_each_laid_out_paragraph(box, top, bottom, [&](wxRichTextParagraph& paragraph) {
        const std::shared_ptr<const RowLines> row = row_lines(paragraph, dc, context);
        if (!row)
            return;
        const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
        // What the toolkit drew where it laid the row out goes, however far its lines reach
        // past the row's box: its letters' ink may reach past their advance (right-to-left
        // text drawn with its line break's blank on its left), so the row's band goes whole
        // across the box. Only as much of it as lies in the band painted is filled: a paint
        // that starts in the row and reaches below it has just drawn what follows the row.
        // (The edges are taken one by one: a wxRect's SetTop or SetLeft moves it whole.)
        wxRect laidOut(paragraph.GetPosition(), paragraph.GetCachedSize());
        for (const ShownLine& line : row->lines())
            for (const ShownLine::Piece& piece : line.pieces)
                laidOut.Union(
                    wxRect(piece.laid_out, line.in_cell->laid_out_top, piece.width, line.in_cell->laid_out_height));
        const int left = std::min(laidOut.GetLeft(), box.GetPosition().x);
        const int right = std::max(laidOut.GetRight(), box.GetPosition().x + box.GetCachedSize().x);
        const int filledTop = std::max(laidOut.GetTop(), top), filledBottom = std::min(laidOut.GetBottom(), bottom);
        if (filledTop <= filledBottom) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(attr.HasBackgroundColour() ? attr.GetBackgroundColour() : background));
            dc.DrawRectangle(wxRect(wxPoint(left, filledTop), wxPoint(right, filledBottom)));
        }
        for (const ShownLine& line : row->lines()) {
            // Only the lines in the band painted: a caret's blink paints a line or two.
            const ShownLine::InCell& in = *line.in_cell;
            if (in.top > bottom || in.top + in.height < top)
                continue;
            draw_shown_line(dc, paragraph, context, line, selection, wxRect(0, in.top, 0, in.height), in.descent, 0);
            if (line.label)
                draw_cell_label(dc, *line.label, in);
        }
    });
}

} // namespace richtext
