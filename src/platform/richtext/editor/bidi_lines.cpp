#include "platform/richtext/editor/bidi_lines.h"

#include "platform/richtext/bidi_order.h"
#include "platform/richtext/editor/cell_line_places.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/row_paragraph.h"

#include <algorithm>
#include <cmath>
#include <wx/dc.h>

namespace richtext {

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
        return std::any_of(chars.begin(), chars.end(),
                           [](wxUniChar c) { return may_read_right_to_left(c.GetValue()); });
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

// The line's pieces where they are shown, from the left; none when the line is shown as it
// is laid out; `places` as reordered_line takes them.
std::vector<ShownLine::Piece> reordered_pieces(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                               wxRichTextDrawingContext& context,
                                               const std::vector<PrintedPiece>* places)
{
    struct Piece {
        wxRichTextObject* object;
        wxRichTextRange range;
        wxPoint at;
    };
    std::vector<LinePart> parts;
    std::vector<Piece> pieces;
    for_each_line_object(
        paragraph, line, dc, context,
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
    std::vector<ShownLine::Piece> placed;
    int x = pieces.front().at.x;
    for (const ShownPart& part : shown) {
        const Piece& piece = pieces[part.part];
        const long start = piece.range.GetStart();
        const wxRichTextRange range(start + long(part.begin), start + long(part.end) - 1);
        const int laid_out = piece.at.x + width_of(piece, start, range.GetStart() - 1);
        const int width = width_of(piece, range.GetStart(), range.GetEnd());
        placed.push_back({piece.object, range, laid_out, x, width, part.rtl});
        x += width;
    }
    if (!places)
        return placed;
    // Each word where print starts it, as a cell's line shows its words (cell_line_places.h).
    const int top = line.GetAbsolutePosition().y;
    const auto width_before = [&](const ShownLine::Piece& piece, long position) {
        if (position <= piece.range.GetStart())
            return 0;
        wxSize size;
        int descent = 0;
        piece.object->GetRangeSize(wxRichTextRange(piece.range.GetStart(), position - 1), size, descent, dc, context,
                                   wxRICHTEXT_UNFORMATTED, wxPoint(piece.laid_out, top));
        return size.x;
    };
    return reordered_at_printed_places(
        std::move(placed), *places, [](double at) { return int(std::lround(at)); }, width_before);
}

} // namespace

std::optional<ShownLine> reordered_line(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                        wxRichTextDrawingContext& context, const std::vector<PrintedPiece>* places)
{
    ShownLine shown;
    shown.pieces = reordered_pieces(paragraph, line, dc, context, places);
    if (shown.pieces.empty())
        return std::nullopt;
    // A line print ends at an optional hyphen shows "-" after its last letter (left of it in
    // a word read from the right).
    if (&line != paragraph.GetLines().back())
        shown.hyphen = line_end_hyphen(shown, line.GetAbsoluteRange().GetEnd(), dc, context);
    return shown;
}

} // namespace richtext
