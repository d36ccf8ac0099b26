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
#include "platform/richtext/editor/line_end_hyphen.h"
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
#include <wx/settings.h>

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

// The parts of one line of a cell (laid out in order, shown from the first one's place on)
// split where their direction changes and put where print shows them, the line read in its
// paragraph's direction (`reordered`); as they stand when the line reads left to right
// throughout.
std::vector<RowLines::Part> in_shown_order(std::vector<RowLines::Part> line, const wxRichTextParagraph& paragraph,
                                           bool rtl_paragraph, wxDC& dc, wxRichTextDrawingContext& context,
                                           bool& reordered)
{
    reordered = false;
    // (most rows read left to right throughout, as their model keeps it)
    if (line.empty() || (!rtl_paragraph && !may_read_from_the_right(paragraph)))
        return line;
    // The line break or cell end that ends the line stays at its right, whatever the
    // direction: it is no part of what is read.
    std::optional<RowLines::Part> end;
    if (line.back().ends_in_break) {
        RowLines::Part& last = line.back();
        end = last;
        end->range.SetStart(last.range.GetEnd());
        end->laid_out.x += last.content_width;
        end->laid_out.width -= last.content_width;
        end->content_width = 0;
        last.range.SetEnd(last.range.GetEnd() - 1);
        last.laid_out.width = last.content_width;
        last.ends_in_break = false;
        if (last.range.GetLength() <= 0)
            line.pop_back();
    }
    const auto whole_line = [&] {
        if (end) {
            if (!line.empty() && line.back().range.GetEnd() + 1 == end->range.GetStart()) {
                line.back().range.SetEnd(end->range.GetStart());
                line.back().laid_out.width += end->laid_out.width;
                line.back().ends_in_break = true;
            } else {
                line.push_back(*end);
            }
        }
        return line;
    };
    if (line.empty())
        return whole_line();
    std::vector<LinePart> pieces;
    bool may_reorder = rtl_paragraph;
    for (const RowLines::Part& part : line) {
        std::u32string chars;
        if (dynamic_cast<const wxRichTextPlainText*>(part.object))
            for (const wxUniChar c : part.object->GetTextForRange(part.range)) {
                chars.push_back(ends_line_or_cell(c) ? U' ' : char32_t(c.GetValue()));
                may_reorder = may_reorder || may_read_right_to_left(c.GetValue());
            }
        chars.resize(size_t(part.range.GetLength()), is_tab_field(*part.object) ? U'\t' : U'\uFFFC');
        const bool rtl_run = editor_char_format(paragraph.GetCombinedAttributes(part.object->GetAttributes())).rtl;
        may_reorder = may_reorder || rtl_run;
        pieces.push_back({std::move(chars), rtl_run});
    }
    const std::vector<ShownPart> shown = may_reorder ? visual_order(pieces, rtl_paragraph) : std::vector<ShownPart>();
    if (shown.empty())
        return whole_line();
    reordered = true;
    std::vector<RowLines::Part> out;
    int x = line.front().shown.x;
    for (const ShownPart& piece : shown) {
        const RowLines::Part& whole = line[piece.part];
        const long start = whole.range.GetStart();
        const wxPoint at = whole.laid_out.GetTopLeft();
        RowLines::Part part = whole;
        part.range = wxRichTextRange(start + long(piece.begin), start + long(piece.end) - 1);
        const int before = width_of(*whole.object, start, part.range.GetStart() - 1, at, dc, context);
        const int width = width_of(*whole.object, part.range.GetStart(), part.range.GetEnd(), at, dc, context);
        part.laid_out = wxRect(at.x + before, at.y, width, whole.laid_out.height);
        part.content_width = width;
        part.shown.x = x;
        part.rtl = piece.rtl;
        x += width;
        out.push_back(part);
    }
    if (end) {
        end->shown.x = x;
        out.push_back(*end);
    }
    return out;
}

// The x of the caret before `position`, a position of the part: right of what of the part
// stands before it, or left of it in a right-to-left part.
int caret_x(const RowLines::Part& part, long position, wxDC& dc, wxRichTextDrawingContext& context)
{
    const int before = width_of(*part.object, part.range.GetStart(), position - 1, part.laid_out.GetTopLeft(), dc,
                                context);
    return part.rtl ? part.shown.x + part.laid_out.width - before : part.shown.x + before;
}

// Whether the part ends its line in its cell at an optional hyphen: its last position is one,
// and the position after it is shown on another line or in another cell.
bool ends_line_at_hyphen(wxRichTextParagraph& paragraph, const std::vector<RowLines::Part>& parts,
                         const RowLines::Part& part)
{
    const long last = part.range.GetEnd();
    if (!is_optional_hyphen_at(paragraph, last))
        return false;
    const auto next = std::find_if(parts.begin(), parts.end(),
                                   [last](const RowLines::Part& p) { return p.range.Contains(last + 1); });
    return next == parts.end() || next->cell != part.cell || next->shown.y != part.shown.y;
}

} // namespace

wxPoint RowLines::laid_out_point(const wxPoint& point) const
{
    if (parts_.empty())
        return point;
    // The cell of the point: the last whose box does not start right of it, of those that
    // show a part (a centred line's blank room before its text, a label and the room after
    // it are its cell's).
    size_t cell = parts_.front().cell;
    std::map<size_t, int> column_start;
    for (const Part& part : parts_) {
        const int box = part.cell < boxes_.size() ? boxes_[part.cell] : part.shown.x;
        auto [it, added] = column_start.emplace(part.cell, box);
        if (!added)
            it->second = std::min(it->second, box);
    }
    for (const auto& [c, start] : column_start)
        if (start <= point.x)
            cell = c;
    // In that column, the part shown at the point's height (the last one starting left of
    // the point), or the one shown nearest above it, or its first.
    const Part* chosen = nullptr;
    for (const Part& part : parts_) {
        if (part.cell != cell)
            continue;
        const bool in_band = point.y >= part.shown.y && point.y < part.shown.y + part.shown_height;
        const bool above = part.shown.y <= point.y;
        if (!chosen) {
            chosen = &part;
            continue;
        }
        const bool chosen_in_band = point.y >= chosen->shown.y && point.y < chosen->shown.y + chosen->shown_height;
        if (in_band && (!chosen_in_band || part.shown.x <= point.x))
            chosen = &part;
        else if (!chosen_in_band && !in_band && above && part.shown.y >= chosen->shown.y)
            chosen = &part;
    }
    const int into = chosen->rtl ? chosen->shown.x + chosen->laid_out.width - 1 - point.x : point.x - chosen->shown.x;
    const int dx = std::clamp(into, 0, std::max(0, chosen->content_width - 1));
    // (below its top: the toolkit takes a line's top for the foot of the line above it, and
    // a line of a row may be laid out a pixel tall)
    const int dy = std::clamp(point.y - chosen->shown.y, 1,
                              std::max(1, std::min(chosen->laid_out.height, chosen->shown_height) - 1));
    return {chosen->laid_out.x + dx, chosen->laid_out.y + dy};
}

namespace {

// A part of the row as laid out: of which of the row's laid-out lines, and whether it ends
// its cell.
struct Laid {
    RowLines::Part part;
    size_t line = 0;
    bool ends_cell = false;
};

// The row's parts as laid out, line after line, each split where its cell ends (the row's
// model says which cell each character is of).
std::vector<Laid> laid_parts(wxRichTextParagraph& paragraph, const std::shared_ptr<const RowModel>& model, wxDC& dc,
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
                // The object's part up to `to` (included) is a part of the row.
                auto add = [&](long to, bool ends_cell) {
                    const wxPoint place(x, top.y);
                    RowLines::Part part;
                    part.object = &object;
                    part.range = wxRichTextRange(from, to);
                    // (the whole part of the line measured already, where it stands)
                    const Extent own = from == range.GetStart() && to == range.GetEnd() && x == at.x
                                           ? Extent{size, descent}
                                           : extent_of(*model, object, from, to, place, dc, context);
                    part.laid_out = wxRect(place, wxSize(own.size.x, line->GetSize().y));
                    const bool ended = text &&
                                       ends_line_or_cell(text->GetText()[size_t(to - object.GetRange().GetStart())]);
                    // Text is as tall as its letters: the toolkit measures no descent for text
                    // with a tab.
                    const Extent content = ended ? extent_of(*model, object, from, to - 1, place, dc, context) : own;
                    part.content_width = content.size.x;
                    part.ends_in_break = ended;
                    const Extent& tall = ended && to > from ? content : own;
                    part.shown_height = tall.size.y;
                    part.descent = tall.descent;
                    part.cell = cell;
                    laid.push_back({part, line_index, ends_cell});
                    x += part.laid_out.width;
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

// Each cell's lines (by the number of the row's laid-out line), measured from its parts;
// `widest` receives each cell's widest line's extent.
std::vector<std::map<size_t, CellLine>> measured_cell_lines(const std::vector<Laid>& laid, size_t cells,
                                                            std::vector<int>& widest)
{
    std::vector<std::map<size_t, CellLine>> cell_lines(cells);
    for (const Laid& l : laid) {
        CellLine& cl = cell_lines[l.part.cell][l.line];
        cl.start = std::min(cl.start, l.part.laid_out.x);
        cl.first = std::min(cl.first, l.part.range.GetStart());
        if (l.part.descent == 0) {
            cl.height = std::max(cl.height, l.part.shown_height);
        } else {
            cl.ascent = std::max(cl.ascent, l.part.shown_height - l.part.descent);
            cl.descent = std::max(cl.descent, l.part.descent);
        }
    }
    for (auto& lines : cell_lines)
        for (auto& [index, cl] : lines)
            cl.height = std::max(cl.height, cl.ascent + cl.descent);
    widest.assign(cells, 0);
    for (const Laid& l : laid) {
        CellLine& cl = cell_lines[l.part.cell][l.line];
        cl.extent = std::max(cl.extent, l.part.laid_out.x + l.part.content_width - cl.start);
        widest[l.part.cell] = std::max(widest[l.part.cell], cl.extent);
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
                            const std::vector<int>& column, const std::vector<RowLines::Part>& parts, size_t cells,
                            wxDC& dc)
{
    std::vector<int> boxes(column.begin(), column.end());
    for (size_t c = 1; c < cells && c < edges.size(); ++c) {
        const int gap = paragraph.ConvertTenthsMMToPixels(dc,
                                                          int(std::lround((edges[c].left - edges[c - 1].right) * 10)));
        int before = INT_MIN;
        for (const RowLines::Part& part : parts)
            if (part.cell == c - 1)
                before = std::max(before, part.shown.x + part.content_width);
        boxes[c] = std::min(column[c], std::max(column[c] - std::max(0, gap) / 2, before));
    }
    return boxes;
}

// How the laid-out row is shown, measured anew.
std::optional<RowLines> measured_row_lines(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context)
{
    const std::shared_ptr<const RowModel> model = row_model(paragraph);
    const std::vector<Laid> laid = laid_parts(paragraph, model, dc, context);
    if (laid.empty())
        return std::nullopt;
    const size_t cells = laid.back().part.cell + 1;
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
        if (l.ends_cell && !cell_end[l.part.cell])
            cell_end[l.part.cell] = &l;
    // (Each from the row's left at once, as print turns each into pixels: rounding the
    // first cell's text and each cell's distance from it apart puts a cell a pixel off.)
    // A centred or right-aligned row stands where print puts it in the room the row was laid
    // out in, from the room's left (whatever its laid-out lines' places).
    const auto* row = dynamic_cast<const RowParagraph*>(&paragraph);
    const bool aligned = model->row().align != Align::Left && row;
    const RowParagraph::Room room = row ? row->TextRoom() : RowParagraph::Room{};
    const int row_start = aligned                 ? paragraph.GetPosition().x + room.x
                          : cell_lines[0].empty() ? laid.front().part.laid_out.x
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
            const long end = cell_end[c - 1]->part.range.GetEnd();
            column[c] = from + width_of(*cell_end[c - 1]->part.object, end, end, wxPoint(from, row_top), dc, context);
        }
    }

    // Each paragraph's lines stand between its indents in their cell's text, aligned, its
    // label before its first line (after it in a right-to-left one), as print puts them.
    const std::vector<TableCell>& listed = model->row().cells;
    std::map<long, CellParagraphLayout> layouts; // by where each paragraph starts
    std::vector<RowLines::Label> labels;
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
            RowLines::Label label;
            label.text = layout.label;
            label.font = layout.label_font;
            label.colour = layout.label_colour;
            const int label_x = layout.bullet ? layout.bullet_x : layout.rtl ? x + used - layout.label_width : x;
            label.shown = wxPoint(column[c] + label_x, cl.shown_y);
            // (a label's text before a line read left to right stands where print puts it, as
            // the line's words do)
            if (const auto printed = printed_labels.find(start);
                !layout.bullet && !layout.rtl && printed != printed_labels.end())
                label.shown.x = column[c] + printed_at(printed->second) - printed_at(edges[c].left);
            label.height = cl.height;
            label.descent = cl.descent;
            if (c + 1 < cells)
                label.clip_right = column[c + 1];
            labels.push_back(label);
        }
    }

    std::vector<RowLines::Part> parts;
    bool moved = false;
    const std::vector<PrintedPiece> pieces = printed_pieces(printed_lines);
    // Each cell's line in the order it is shown (the parts of one line of one cell follow
    // one another).
    std::vector<RowLines::Part> line;
    const auto add_line = [&] {
        if (line.empty())
            return;
        const RowModel::Place place = model->place_at(line.front().range.GetStart());
        const bool rtl = place.cell < listed.size() && size_t(place.paragraph) < listed[place.cell].paragraphs.size() &&
                         listed[place.cell].paragraphs[size_t(place.paragraph)].format.rtl;
        bool reordered = false;
        std::vector<RowLines::Part> shown = in_shown_order(std::move(line), paragraph, rtl, dc, context, reordered);
        line.clear();
        if (shown.empty())
            return;
        // Each of print's pieces stands where print puts it.
        const size_t of_cell = shown.front().cell;
        if (of_cell < edges.size()) {
            const auto shown_x = [&](double mm) {
                return column[of_cell] + printed_at(mm) - printed_at(edges[of_cell].left);
            };
            const auto width_before = [&](const RowLines::Part& part, long position) {
                return extent_of(*model, *part.object, part.range.GetStart(), position - 1, part.laid_out.GetTopLeft(),
                                 dc, context)
                    .size.x;
            };
            shown = reordered ? reordered_at_printed_places(std::move(shown), pieces, shown_x, width_before)
                              : at_printed_places(std::move(shown), pieces, shown_x, width_before);
        }
        for (RowLines::Part& part : shown) {
            moved = moved || part.shown.x != part.laid_out.x;
            parts.push_back(part);
        }
        moved = moved || reordered;
    };
    for (size_t i = 0; i < laid.size(); ++i) {
        const Laid& l = laid[i];
        RowLines::Part part = l.part;
        const CellLine& cl = cell_lines[part.cell][l.line];
        part.shown = wxPoint(column[part.cell] + cl.shift + part.laid_out.x - cl.start, cl.shown_y);
        part.shown_height = cl.height;
        part.descent = cl.descent;
        if (part.cell + 1 < cells)
            part.clip_right = column[part.cell + 1];
        moved = moved || part.shown.x != part.laid_out.x || cl.stacked_y != part.laid_out.y ||
                cl.stacked_height != part.laid_out.height;
        if (!line.empty() && (line.back().cell != part.cell || laid[i - 1].line != l.line))
            add_line();
        line.push_back(part);
    }
    add_line();
    if (!moved && labels.empty())
        return std::nullopt;
    std::vector<int> boxes = cell_boxes(paragraph, edges, column, parts, cells, dc);
    return RowLines(std::move(parts), std::move(labels), std::move(boxes), row_end);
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

std::optional<wxRect> shown_caret(wxRichTextParagraphLayoutBox& box, long position, wxDC& dc,
                                  wxRichTextDrawingContext& context)
{
    wxRichTextParagraph* paragraph = row_at(box, position);
    if (!paragraph)
        return std::nullopt;
    const std::shared_ptr<const RowLines> lines = row_lines(*paragraph, dc, context);
    if (!lines)
        return std::nullopt;
    // Right of the character before the caret where that stands on the caret's line (left
    // of a right-to-left one, where the next letter goes), else at the start of the part the
    // caret stands before.
    const std::vector<RowLines::Part>& parts = lines->parts();
    const auto holding = [&parts](long p) {
        return std::find_if(parts.begin(), parts.end(), [p](const RowLines::Part& part) {
            return part.range.Contains(p) && !(part.ends_in_break && p == part.range.GetEnd());
        });
    };
    const auto after = std::find_if(parts.begin(), parts.end(),
                                    [position](const RowLines::Part& part) { return part.range.Contains(position); });
    if (after != parts.end() && position > after->range.GetStart())
        return wxRect(caret_x(*after, position, dc, context), after->shown.y, 0, after->shown_height);
    const auto before = holding(position - 1);
    const bool same_line = before != parts.end() && after != parts.end() && before->cell == after->cell &&
                           before->shown.y == after->shown.y;
    // (a part that starts a piece of print's stands where print puts it: the caret before it
    // too, at its first letter, whatever the screen's width of the piece before)
    if (same_line && after->starts_piece && after->rtl && !after->ends_in_break)
        return wxRect(after->shown.x + after->laid_out.width, after->shown.y, 0, after->shown_height);
    if (same_line && !after->rtl && (!before->rtl || after->starts_piece))
        return wxRect(after->shown.x, after->shown.y, 0, after->shown_height);
    if (before != parts.end() && (after == parts.end() || same_line))
        return wxRect(caret_x(*before, position, dc, context), before->shown.y, 0, before->shown_height);
    if (after != parts.end()) {
        const int x = after->rtl && !after->ends_in_break ? after->shown.x + after->laid_out.width : after->shown.x;
        return wxRect(x, after->shown.y, 0, after->shown_height);
    }
    const RowLines::Part& last = parts.back();
    return wxRect(last.shown.x + last.laid_out.width, last.shown.y, 0, last.shown_height);
}

void draw_row_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                    const wxRichTextSelection& selection, const wxColour& background, int top, int bottom)
{
    // Only what lies in the context's clipping box is drawn: a caret's blink paints a few
    // pixels of a line that may be thousands wide.
    wxCoord clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    dc.GetClippingBox(&clipX, &clipY, &clipWidth, &clipHeight);
    const bool clipped = clipWidth > 0 && clipHeight > 0;
    for_each_laid_out_paragraph(box, top, bottom, [&](wxRichTextParagraph& paragraph) {
        const std::shared_ptr<const RowLines> lines = row_lines(paragraph, dc, context);
        if (!lines)
            return;
        const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
        // What the toolkit drew where it laid the row out goes, however far its lines reach
        // past the row's box: its letters' ink may reach past their advance (right-to-left
        // text drawn with its line break's blank on its left), so the row's band goes whole
        // across the box. Only as much of it as lies in the band painted is filled: a paint
        // that starts in the row and reaches below it has just drawn what follows the row.
        // (The edges are taken one by one: a wxRect's SetTop or SetLeft moves it whole.)
        wxRect laidOut(paragraph.GetPosition(), paragraph.GetCachedSize());
        for (const RowLines::Part& part : lines->parts())
            laidOut.Union(part.laid_out);
        const int left = std::min(laidOut.GetLeft(), box.GetPosition().x);
        const int right = std::max(laidOut.GetRight(), box.GetPosition().x + box.GetCachedSize().x);
        const int filledTop = std::max(laidOut.GetTop(), top), filledBottom = std::min(laidOut.GetBottom(), bottom);
        if (filledTop <= filledBottom) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(attr.HasBackgroundColour() ? attr.GetBackgroundColour() : background));
            dc.DrawRectangle(wxRect(wxPoint(left, filledTop), wxPoint(right, filledBottom)));
        }
        for (const RowLines::Part& part : lines->parts()) {
            // Only the parts in the band painted: a caret's blink paints a line or two.
            if (part.shown.y > bottom || part.shown.y + part.shown_height < top)
                continue;
            // (a tab reaches to where the next piece is shown; it draws its leader and its
            // selection across)
            const bool tab = is_tab_field(*part.object);
            const wxRect shown(part.shown, wxSize(part.laid_out.width + (tab ? part.gap : 0), part.shown_height));
            if (clipped && (shown.GetRight() < clipX || shown.GetLeft() > clipX + clipWidth))
                continue;
            wxRect clip = shown;
            if (part.clip_right != INT_MAX)
                clip.width = std::max(0, std::min(clip.width, part.clip_right - clip.x));
            if (clip.width <= 0)
                continue;
            dc.SetClippingRegion(clip);
            // The line break or cell end that ends the part is drawn as nothing: the toolkit
            // draws a break as a blank, which a right-to-left text puts before its letters.
            wxRichTextRange drawn = part.range;
            wxRect letters = shown;
            if (part.ends_in_break && drawn.GetLength() > 1) {
                drawn.SetEnd(drawn.GetEnd() - 1);
                // (a right-to-left part shows its break on its left)
                if (part.rtl)
                    letters.x += part.laid_out.width - part.content_width;
            }
            part.object->Draw(dc, context, drawn, selection, letters, part.descent, 0);
            dc.DestroyClippingRegion();
            // A cell's line print ends at an optional hyphen shows its "-".
            if (!part.ends_in_break && ends_line_at_hyphen(paragraph, lines->parts(), part)) {
                const ShownLine::Hyphen hyphen = hyphen_after(
                    {part.object, part.range, part.laid_out.x, part.shown.x, part.laid_out.width, part.rtl},
                    part.range.GetEnd(), dc, context);
                if (part.clip_right != INT_MAX)
                    dc.SetClippingRegion(
                        wxRect(wxPoint(clip.x, clip.y), wxPoint(part.clip_right - 1, clip.GetBottom())));
                draw_line_end_hyphen(dc, paragraph, hyphen.at, hyphen.x, shown.y + shown.height - part.descent,
                                     hyphen.leftward);
                if (part.clip_right != INT_MAX)
                    dc.DestroyClippingRegion();
            }
            // The room between the part and the next piece of a selection is selected too:
            // where the characters shown on either side of it are (the start of a part read
            // from the right shows on its right).
            const RowLines::Part* next = &part == &lines->parts().back() ? nullptr : &part + 1;
            if (part.gap > 0 && !tab && next &&
                selection.WithinSelection(part.rtl ? part.range.GetStart() : part.range.GetEnd(), part.object) &&
                selection.WithinSelection(next->rtl ? next->range.GetEnd() : next->range.GetStart(), next->object)) {
                wxRect room(shown.GetRight() + 1, shown.y, part.gap, shown.height);
                if (part.clip_right != INT_MAX)
                    room.width = std::min(room.width, part.clip_right - room.x);
                if (room.width > 0) {
                    const wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
                    dc.SetPen(*wxTRANSPARENT_PEN);
                    dc.SetBrush(wxBrush(fill));
                    dc.DrawRectangle(room);
                }
            }
        }
        // The list labels, on their lines' baselines.
        for (const RowLines::Label& label : lines->labels()) {
            if (label.shown.y > bottom || label.shown.y + label.height < top || !label.font.IsOk())
                continue;
            dc.SetFont(label.font);
            wxCoord width = 0, height = 0, descent = 0;
            dc.GetTextExtent(label.text, &width, &height, &descent);
            // (a label of the row's last cell has no clip; one hanging left of the box has
            // a negative x)
            const int clipped = label.clip_right == INT_MAX ? width : std::min(width, label.clip_right - label.shown.x);
            if (clipped <= 0)
                continue;
            dc.SetClippingRegion(wxRect(label.shown, wxSize(clipped, label.height)));
            dc.SetTextForeground(label.colour.IsOk() ? label.colour : *wxBLACK);
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.DrawText(label.text, label.shown.x, label.shown.y + label.height - label.descent - (height - descent));
            dc.DestroyClippingRegion();
        }
    });
}

} // namespace richtext
