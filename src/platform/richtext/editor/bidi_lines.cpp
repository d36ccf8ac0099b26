#include "platform/richtext/editor/bidi_lines.h"

#include "platform/richtext/bidi_order.h"
#include "platform/richtext/editor/cell_line_places.h"
#include "platform/richtext/editor/cell_lines.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/printed_paragraph.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/row_paragraph.h"

#include <algorithm>
#include <cmath>
#include <wx/dc.h>

namespace richtext {

int LineOrder::shown_x(int x) const
{
    for (const Part& p : parts_)
        if (x >= p.laid_out && x < p.laid_out + p.width)
            return p.rtl ? p.shown + p.width - (x - p.laid_out) : p.shown + (x - p.laid_out);
    for (const Part& p : parts_)
        if (x == p.laid_out + p.width)
            return p.rtl ? p.shown : p.shown + p.width;
    return x;
}

int LineOrder::laid_out_x(int x) const
{
    for (const Part& p : parts_)
        if (x >= p.shown && x < p.shown + p.width)
            return p.rtl ? p.laid_out + p.width - (x - p.shown) : p.laid_out + (x - p.shown);
    // (in the room between two parts shown apart: the end of the part on its left)
    const Part* left = nullptr;
    for (const Part& p : parts_)
        if (p.shown + p.width <= x && (!left || p.shown > left->shown))
            left = &p;
    const bool inside = std::any_of(parts_.begin(), parts_.end(), [x](const Part& p) { return p.shown > x; });
    if (left && inside)
        return left->rtl ? left->laid_out : left->laid_out + left->width;
    return x;
}

namespace {

// Whether a line of the paragraph may read from the right, as `visual_order` sees it: its
// direction, a letter of a right-to-left script, or a right-to-left run among the objects
// reaching into `formats` (the formats cost most to read). The lines of most paragraphs read
// left to right throughout and need not be measured again.
bool reads_from_the_right(const wxRichTextParagraph& paragraph, const wxRichTextRange& formats)
{
    if (is_right_to_left(paragraph))
        return true;
    const auto right_to_left = [](const wxString& chars) {
        return std::any_of(chars.begin(), chars.end(), [](wxUniChar c) { return c.GetValue() >= 0x0590; });
    };
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject& object = *node->GetData();
        const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object);
        if (text ? right_to_left(text->GetText()) : right_to_left(object.GetTextForRange(object.GetRange())))
            return true;
        if (!object.GetRange().IsOutside(formats) && kept_right_to_left(paragraph, object.GetAttributes()))
            return true;
    }
    return false;
}

} // namespace

bool may_read_from_the_right(const wxRichTextParagraph& paragraph)
{
    // (kept by a row's model while the row's text and formats stay as they are)
    if (const auto* row = dynamic_cast<const RowParagraph*>(&paragraph))
        return row->Model()->may_read_from_the_right(
            [&paragraph](const wxRichTextRange& range) { return reads_from_the_right(paragraph, range); });
    return reads_from_the_right(paragraph, paragraph.GetRange());
}

namespace {

// A part of a line's object shown as a whole.
struct ReorderedPart {
    wxRichTextObject* object = nullptr;
    wxRichTextRange range;
    LineOrder::Part place;
};

// Whether the paragraph's lines may be shown in another order than laid out (asked once
// for all its lines: unless its layout on print's lines answered it, it reads the whole
// paragraph).
bool may_be_reordered(const wxRichTextParagraph& paragraph)
{
    if (is_estimated(paragraph))
        return false;
    if (const auto* printed = dynamic_cast<const PrintedParagraph*>(&paragraph);
        printed && printed->ShowsPrintedPlaces())
        return printed->ShowsReorderedLines();
    return may_read_from_the_right(paragraph);
}

// The parts of the line where they are shown, from the left; none when the line is shown as
// it is laid out. For a paragraph that may_be_reordered; `first` as for_each_line_object
// takes it.
std::vector<ReorderedPart> reordered_parts(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                           wxRichTextDrawingContext& context,
                                           wxRichTextObjectList::compatibility_iterator& first)
{
    struct Piece {
        wxRichTextObject* object;
        wxRichTextRange range;
        wxPoint at;
    };
    std::vector<LinePart> parts;
    std::vector<Piece> pieces;
    for_each_line_object(
        paragraph, line, dc, context, first,
        [&](wxRichTextObject& object, const wxRichTextRange& range, const wxPoint& at, const wxSize&) {
            std::u32string chars;
            if (dynamic_cast<const wxRichTextPlainText*>(&object))
                for (const wxUniChar c : object.GetTextForRange(range))
                    chars.push_back(c == wxRichTextLineBreakChar ? U' ' : char32_t(c.GetValue()));
            chars.resize(size_t(range.GetLength()), is_tab_field(object) ? U'\t' : U'\uFFFC');
            const bool rtl = editor_char_format(paragraph.GetCombinedAttributes(object.GetAttributes())).rtl;
            parts.push_back({std::move(chars), rtl});
            pieces.push_back({&object, range, at});
        });
    std::vector<ShownPart> shown = visual_order(parts, editor_paragraph_format(paragraph).rtl);
    const auto* printed = dynamic_cast<const PrintedParagraph*>(&paragraph);
    const std::vector<PrintedParagraph::ShownPiece>* places = printed ? printed->PrintedPlacesOf(line) : nullptr;
    // (a line read left to right throughout still shows its words where print puts them)
    if (shown.empty() && places)
        for (size_t i = 0; i < parts.size(); ++i)
            shown.push_back({i, 0, parts[i].text.size(), parts[i].text, false});
    if (shown.empty() || pieces.empty())
        return {};
    auto width_of = [&](const Piece& piece, long from, long to) {
        if (to < from)
            return 0;
        wxSize size;
        int descent = 0;
        piece.object->GetRangeSize(wxRichTextRange(from, to), size, descent, dc, context, wxRICHTEXT_UNFORMATTED,
                                   piece.at);
        return size.x;
    };
    std::vector<ReorderedPart> placed;
    int x = pieces.front().at.x;
    for (const ShownPart& part : shown) {
        const Piece& piece = pieces[part.part];
        const long start = piece.range.GetStart();
        const wxRichTextRange range(start + long(part.begin), start + long(part.end) - 1);
        const int laid_out = piece.at.x + width_of(piece, start, range.GetStart() - 1);
        const int width = width_of(piece, range.GetStart(), range.GetEnd());
        placed.push_back({piece.object, range, {laid_out, x, width, part.rtl}});
        x += width;
    }
    if (!places)
        return placed;
    // Each word where print starts it, as a cell's line shows its words (cell_line_places.h).
    const int left = line.GetAbsolutePosition().x - line.GetPosition().x;
    const long paragraph_start = paragraph.GetRange().GetStart();
    std::vector<PrintedPiece> printed_places;
    for (const PrintedParagraph::ShownPiece& place : *places)
        printed_places.push_back(
            {paragraph_start + place.at, double(left + place.x), 0, double(left + place.ink_right)});
    std::vector<RowLines::Part> line_parts;
    for (const ReorderedPart& part : placed) {
        RowLines::Part shown_part;
        shown_part.object = part.object;
        shown_part.range = part.range;
        shown_part.laid_out = wxRect(part.place.laid_out, 0, part.place.width, line.GetSize().y);
        shown_part.shown = wxPoint(part.place.shown, 0);
        shown_part.content_width = part.place.width;
        shown_part.rtl = part.place.rtl;
        line_parts.push_back(shown_part);
    }
    const auto width_before = [&](const RowLines::Part& part, long position) {
        if (position <= part.range.GetStart())
            return 0;
        wxSize size;
        int descent = 0;
        part.object->GetRangeSize(wxRichTextRange(part.range.GetStart(), position - 1), size, descent, dc, context,
                                  wxRICHTEXT_UNFORMATTED, wxPoint(part.laid_out.x, line.GetAbsolutePosition().y));
        return size.x;
    };
    std::vector<ReorderedPart> mapped;
    for (const RowLines::Part& part : reordered_at_printed_places(
             std::move(line_parts), printed_places, [](double at) { return int(std::lround(at)); }, width_before))
        mapped.push_back({part.object, part.range, {part.laid_out.x, part.shown.x, part.laid_out.width, part.rtl}});
    return mapped;
}

const wxRichTextLine* laid_out_line_at(const wxRichTextParagraph& paragraph, int y)
{
    for (const wxRichTextLine* line : paragraph.GetLines()) {
        const int top = line->GetAbsolutePosition().y;
        if (y >= top && y < top + line->GetSize().y)
            return line;
    }
    return nullptr;
}

} // namespace

std::optional<LineOrder> order_at(wxRichTextParagraphLayoutBox& box, const wxPoint& point, wxDC& dc,
                                  wxRichTextDrawingContext& context)
{
    wxRichTextParagraph* paragraph = paragraph_at_y(box, point.y);
    const wxRichTextLine* line = paragraph ? laid_out_line_at(*paragraph, point.y) : nullptr;
    if (!line || !may_be_reordered(*paragraph))
        return std::nullopt;
    std::vector<LineOrder::Part> parts;
    wxRichTextObjectList::compatibility_iterator first = paragraph->GetChildren().GetFirst();
    for (const ReorderedPart& part : reordered_parts(*paragraph, *line, dc, context, first))
        parts.push_back(part.place);
    if (parts.empty())
        return std::nullopt;
    return LineOrder(std::move(parts));
}

void draw_reordered_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                          const wxRichTextSelection& selection, const wxColour& background, int top, int bottom)
{
    for_each_laid_out_paragraph(box, top, bottom, [&](wxRichTextParagraph& paragraph) {
        // A row shown in its columns is drawn again whole, each cell's lines in its column
        // (cell_lines): its lines as laid out are not shown. (Asked first: whether a
        // paragraph may read from the right reads all of it, a long row at every paint.)
        if (is_table_row(paragraph) && row_lines(paragraph, dc, context))
            return;
        if (!may_be_reordered(paragraph))
            return;
        const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
        const wxColour fill = attr.HasBackgroundColour() ? attr.GetBackgroundColour() : background;
        wxRichTextObjectList::compatibility_iterator first = paragraph.GetChildren().GetFirst();
        for (const wxRichTextLine* line : paragraph.GetLines()) {
            const wxPoint at = line->GetAbsolutePosition();
            if (at.y + line->GetSize().y < top || at.y > bottom)
                continue;
            const std::vector<ReorderedPart> parts = reordered_parts(paragraph, *line, dc, context, first);
            if (parts.empty())
                continue;
            int right = at.x;
            for (const ReorderedPart& part : parts)
                right = std::max(right, part.place.shown + part.place.width);
            const wxRect lineBox(at, wxSize(right - at.x, line->GetSize().y));
            dc.SetClippingRegion(lineBox);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(fill));
            dc.DrawRectangle(lineBox);
            for (const ReorderedPart& part : parts)
                part.object->Draw(dc, context, part.range, selection,
                                  wxRect(wxPoint(part.place.shown, at.y), wxSize(part.place.width, lineBox.height)),
                                  line->GetDescent(), 0);
            dc.DestroyClippingRegion();
        }
    });
}

} // namespace richtext
