/*
 * A paragraph that lays out and shows its lines where print puts them. Layout gets print's line
 * starts and piece places from PrintedStarts (print's layout of the paragraph's document), then
 * either lays out on those lines directly or uses the toolkit's layout and fits it to them.
 * PlacePieces then chooses how lines are shown: at print's places, reordered for right-to-left
 * reading, or spread when justified. ShownLineAt builds each line's ShownLine only when first
 * asked for and keeps it in m_shown until Invalidate, or a change in child count or range, drops
 * it. Draw, FindPosition and HitTest use shown lines only while ShownLinesFit holds. Table rows
 * are left entirely to the toolkit.
 */
#include "platform/richtext/editor/printed_paragraph.h"

#include "platform/richtext/editor/bidi_lines.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/printed_places.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/cell_line_places.h"
#include "platform/richtext/rich_text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include <wx/dc.h>

namespace richtext {

std::vector<PrintedParagraph::LineStart> PrintedParagraph::PrintedStarts(wxDC& dc, const wxRect& rect,
                                                                         std::vector<ShownPiece>& places)
{
    // Everything from an earlier call is dropped first, so an early return leaves no label, places
    // or tabs.
    places.clear();
    m_label.reset();
    m_tabs.clear();
    const double px_per_mm = editor_pixels_per_mm(*this, dc);
    // !(x > 0) also turns away a NaN resolution.
    if (!(px_per_mm > 0) || rect.width <= 0)
        return {};
    std::vector<long> positions;
    // `positions` maps each character of the document to its offset in this paragraph.
    const Document document = paragraph_document(*this, positions);
    const long start = GetRange().GetStart();
    const long end = GetRange().GetEnd();
    // Print's layout works in millimetres, so the width is converted from pixels.
    const std::vector<PrintedLine> lines = printed_lines(document, rect.width / px_per_mm);
    // A label is kept only for a right-to-left paragraph whose first line has one. Its left is
    // converted to pixels.
    if (!lines.empty() && !lines.front().label.empty() && !document.paragraphs.empty() &&
        document.paragraphs.front().format.rtl) {
        wxString text;
        for (const char32_t c : lines.front().label)
            text += wxUniChar(c);
        m_label = ShownLine::Label{text, wxFont(), label_colour(*this).value_or(*wxBLACK),
                                   int(std::lround(lines.front().label_left * px_per_mm))};
    }
    const bool rtl = !document.paragraphs.empty() && document.paragraphs.front().format.rtl;
    std::vector<LineStart> starts;
    for (const PrintedLine& line : lines) {
        for (const PrintedLine::Place& place : line.places) {
            // Places past the mapped characters are skipped, npos among them.
            if (place.at >= positions.size())
                continue;
            if (anchors_a_piece(place))
                places.push_back({positions[place.at], int(std::lround(place.x * px_per_mm)),
                                  int(std::lround(place.ink_right * px_per_mm))});
            if (place.leader)
                m_tabs.emplace_back(positions[place.at], printed_tab(place, px_per_mm));
        }
        // A line's start is the paragraph start plus the offset of its first character. A first
        // index past the text (but not npos) means after the last character; npos leaves the
        // paragraph start.
        long at = start;
        if (line.first < positions.size())
            at += positions[line.first];
        else if (line.first != std::u32string::npos && !positions.empty())
            at += positions.back() + 1; // (after a line break that ends the text)
        // (the line's text starts after a list label print puts before it)
        double left = line.text_left;
        // The first place holding a character gives the line's left; with none, print's text_left
        // stands.
        const auto text = std::find_if(line.places.begin(), line.places.end(), [](const PrintedLine::Place& place) {
            return place.at != std::u32string::npos;
        });
        if (text != line.places.end())
            left = text->x;
        const int x = int(std::lround(left * px_per_mm));
        std::optional<int> right;
        if (rtl)
            right = int(std::lround(line.text_right * px_per_mm));
        // The first line always starts at the paragraph start. Any later line is kept only if it
        // starts after the line before and within the paragraph, so repeated or out-of-range
        // starts are dropped.
        if (starts.empty())
            starts.push_back({start, x, right});
        else if (at > starts.back().at && at <= end)
            starts.push_back({at, x, right});
    }
    // (a right-to-left line's pieces stand in the order they are shown)
    std::sort(m_tabs.begin(), m_tabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return starts;
}

std::optional<PrintedTab> PrintedParagraph::PrintedTabAt(long at) const
{
    // Only a tab exactly at `at` is returned; a position between tabs gives none.
    const auto found = std::lower_bound(m_tabs.begin(), m_tabs.end(), at,
                                        [](const auto& tab, long position) { return tab.first < position; });
    if (found == m_tabs.end() || found->first != at)
        return std::nullopt;
    return found->second;
}

bool PrintedParagraph::Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                              int style)
{
    // All shown state is reset first, so a paragraph laid out again never keeps another layout's
    // places or lines.
    m_shown_as = ShownAs::LaidOut;
    m_places.clear();
    m_shown.clear();
    m_tabs.clear();
    if (is_table_row(*this))
        return wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    std::vector<ShownPiece> places;
    const std::vector<LineStart> starts = PrintedStarts(dc, rect, places);
    wxArrayInt extents;
    // First path: laying out directly on print's lines. If that fails, the toolkit lays out and is
    // then fitted to print's lines when they are known and the layout is not an estimate.
    if (!starts.empty() && LayOutOnPrintedLines(dc, context, rect, parentRect, extents)) {
        SetPrintedLines(starts, extents, dc, context, rect);
        PlacePieces(places, extents, dc, context);
        return true;
    }
    const bool laid_out = wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    if (laid_out && !starts.empty() && !GetLines().empty() && !is_estimated(*this)) {
        MeasureForLayout(dc, context, rect, parentRect, extents);
        SetPrintedLines(starts, extents, dc, context, rect);
        PlacePieces(places, extents, dc, context);
    } else if (laid_out && !is_estimated(*this) && may_read_from_the_right(*this)) {
        // (print's lines not known: its lines in their reading order, as laid out)
        m_shown_as = ShownAs::Reordered;
        m_shown.assign(GetLines().size(), std::nullopt);
    }
    // The toolkit lays a justified paragraph out as a left one: its lines are shown spread.
    if (laid_out && m_shown_as == ShownAs::LaidOut && !is_estimated(*this) && is_justified(*this)) {
        m_shown_as = ShownAs::Spread;
        // The area's right edge is kept for spread_line, which stretches each line up to it.
        m_area_right = rect.x + rect.width;
        m_shown.assign(GetLines().size(), std::nullopt);
    }
    return laid_out;
}

void PrintedParagraph::PlacePieces(const std::vector<ShownPiece>& places, const wxArrayInt& extents, wxDC& dc,
                                   wxRichTextDrawingContext& context)
{
    m_shown_as = ShownAs::LaidOut;
    m_places.clear();
    m_shown.clear();
    // (a box of its own in a line, a table or a text box, is placed by the toolkit)
    bool own_boxes = false;
    // One child that is a box of its own is enough to set this.
    for (wxRichTextObjectList::compatibility_iterator node = GetChildren().GetFirst(); node; node = node->GetNext())
        own_boxes = own_boxes || node->GetData()->IsTopLevel();
    // The editor shows a line that may read from the right in its reading order itself
    // (bidi_lines.h), from print's places of the line's pieces, whatever their order.
    if (may_read_from_the_right(*this)) {
        m_shown_as = ShownAs::Reordered;
        m_shown.assign(GetLines().size(), std::nullopt);
        // With boxes of their own, m_places stays empty, so ShownLinesFit accepts the paragraph
        // and the lines are reordered without print's places.
        if (own_boxes)
            return;
        // A stable sort, so pieces at the same position keep print's order.
        std::vector<ShownPiece> by_position = places;
        std::stable_sort(by_position.begin(), by_position.end(),
                         [](const ShownPiece& a, const ShownPiece& b) { return a.at < b.at; });
        for (const wxRichTextLine* line : GetLines()) {
            const wxRichTextRange range = line->GetRange();
            const auto by_at = [](const ShownPiece& piece, long at) { return piece.at < at; };
            const auto from = std::lower_bound(by_position.begin(), by_position.end(), range.GetStart(), by_at);
            // Each line takes the pieces from its start up to just past its end; line ranges are
            // relative to the paragraph, as the pieces are.
            const auto to = std::lower_bound(from, by_position.end(), range.GetEnd() + 1, by_at);
            m_places.emplace_back(from, to);
        }
        return;
    }
    if (own_boxes)
        return;
    std::vector<std::vector<ShownPiece>> pieces;
    size_t next = 0;
    for (const wxRichTextLine* line : GetLines()) {
        const wxRichTextRange range = line->GetRange();
        // Each line starts with a piece at its own start, at the toolkit's x.
        std::vector<ShownPiece> shown{{range.GetStart(), line->GetPosition().x}};
        // `next` carries over from line to line, so each place is used by one line at most.
        for (; next < places.size() && places[next].at <= range.GetEnd(); ++next) {
            // Places at or before the last piece taken are skipped, the line's own start among
            // them.
            if (places[next].at <= shown.back().at)
                continue;
            // (pieces stand left to right, or the toolkit's places stay)
            if (places[next].x < shown.back().x)
                return;
            shown.push_back({places[next].at, places[next].x});
        }
        pieces.push_back(std::move(shown));
    }
    m_places = std::move(pieces);
    ParagraphMeasure measure(*this, dc, context);
    // (the layout's widths serve the paragraph's first word where they count its letters)
    const wxArrayInt none;
    // The layout's widths are passed on only when they hold one width per letter; otherwise an
    // empty array makes KeepWordsApart measure for itself.
    const wxArrayInt& layout_extents = counts_each_letter(*this, extents) ? extents : none;
    for (size_t i = 0; i < m_places.size(); ++i)
        KeepWordsApart(m_places[i], GetLines()[i]->GetRange().GetEnd(), measure, layout_extents);
    m_shown_as = ShownAs::Printed;
    m_shown.assign(GetLines().size(), std::nullopt);
}

void PrintedParagraph::KeepWordsApart(std::vector<ShownPiece>& line, long line_end, ParagraphMeasure& measure,
                                      const wxArrayInt& extents)
{
    // Each piece is checked against the one after it; a later piece is only ever moved right,
    // never left.
    for (size_t i = 1; i < line.size(); ++i) {
        const ShownPiece& word = line[i - 1];
        // The piece ends before the next one or at the line's end, whichever is first. Example:
        // next piece at 12 on a line ending at 20 gives 11; next at 25 gives 20.
        const long last = std::min(line[i].at, line_end + 1) - 1;
        if (last < word.at)
            continue;
        const wxString text = TextInPiece(word, last, measure);
        if (!letters_before_blanks(text))
            continue;
        // The widths of the piece's letters, measured once: the paragraph's own measure has
        // them, from its start (without a tab, whose reach depends on where it is shown).
        std::vector<int> widths;
        if (size_t(last) < extents.size() && !text.Contains(wxS("\t"))) {
            // The extents are running widths from the paragraph start, so a letter's width within
            // the piece is its extent less the one before the piece. Example: extents 5, 11, 18
            // and a piece from 1 give 6 and 13.
            const int before = word.at == 0 ? 0 : extents[size_t(word.at - 1)];
            for (long at = word.at; at <= last; ++at)
                widths.push_back(extents[size_t(at)] - before);
        } else
            widths = measure.prefix_widths(
                wxRichTextRange(GetRange().GetStart() + word.at, GetRange().GetStart() + last),
                GetPosition() + wxPoint(word.x, 0));
        // The widths are used only if there is exactly one for each letter; otherwise each count
        // is measured through WidthInPiece.
        const bool measured = widths.size() == size_t(last - word.at + 1);
        const std::optional<int> apart = next_word_from(text, word.x, [&](size_t count) {
            if (measured && count <= widths.size())
                return count == 0 ? 0 : widths[count - 1];
            return WidthInPiece(word, word.at + long(count) - 1, measure);
        });
        if (apart)
            line[i].x = std::max(line[i].x, *apart);
    }
}

PrintedParagraph::PrintedParagraph(const PrintedParagraph& other)
    : wxRichTextParagraph(other),
      m_shown_as(other.m_shown_as),
      m_label(other.m_label),
      m_places(other.m_places),
      m_shown(other.m_shown.size()),
      m_area_right(other.m_area_right),
      m_tabs(other.m_tabs)
{
}

void PrintedParagraph::Invalidate(const wxRichTextRange& invalidRange)
{
    // Only the kept lines are dropped; the mode, places and tabs stay for the next ShownLineAt.
    for (std::optional<ShownLine>& line : m_shown)
        line.reset();
    wxRichTextParagraph::Invalidate(invalidRange);
}

bool PrintedParagraph::ShownLinesFit() const
{
    // A LaidOut paragraph, one whose line count has changed since the places were set, and an
    // estimated one are all drawn by the toolkit.
    if (m_shown_as == ShownAs::LaidOut || m_shown.size() != GetLines().size() || is_estimated(*this))
        return false;
    if (m_shown_as == ShownAs::Spread)
        return true;
    if (m_shown_as == ShownAs::Reordered)
        return m_places.empty() || m_places.size() == m_shown.size();
    // At print's places, every line must have pieces, and its first piece must stand at the line's
    // start.
    for (size_t i = 0; i < m_places.size(); ++i)
        if (m_places[i].empty() || m_places[i].front().at != GetLines()[i]->GetRange().GetStart())
            return false;
    return m_places.size() == m_shown.size();
}

const ShownLine* PrintedParagraph::ShownLineAt(size_t index, wxDC& dc, wxRichTextDrawingContext& context)
{
    if (!ShownLinesFit() || index >= m_shown.size())
        return nullptr;
    // A change in children or range since the lines were built drops every kept line.
    if (GetChildCount() != m_shown_objects || GetRange() != m_shown_range) {
        for (std::optional<ShownLine>& line : m_shown)
            line.reset();
        m_shown_objects = GetChildCount();
        m_shown_range = GetRange();
    }
    std::optional<ShownLine>& kept = m_shown[index];
    if (!kept) {
        if (m_shown_as == ShownAs::Printed) {
            kept = LineAtPrintedPlaces(index, dc, context);
        } else if (m_shown_as == ShownAs::Spread) {
            kept = spread_line(*this, *GetLines()[index], dc, context, m_area_right).value_or(ShownLine{});
        } else {
            // (print's places in the buffer's coordinates, as a cell's line takes them)
            const long start = GetRange().GetStart();
            const int left = GetPosition().x;
            std::vector<PrintedPiece> places;
            if (index < m_places.size())
                for (const ShownPiece& place : m_places[index])
                    places.push_back({start + place.at, double(left + place.x), 0, double(left + place.ink_right)});
            kept = reordered_line(*this, *GetLines()[index], dc, context, places.empty() ? nullptr : &places)
                       .value_or(ShownLine{});
        }
        // Only the first line gets the label, and only if it shows pieces.
        if (index == 0 && !kept->pieces.empty())
            kept->label = m_label;
    }
    // An empty line is kept, so it is not built again, but reported as null.
    return kept->pieces.empty() ? nullptr : &*kept;
}

ShownLine PrintedParagraph::LineAtPrintedPlaces(size_t index, wxDC& dc, wxRichTextDrawingContext& context)
{
    const wxRichTextLine& line = *GetLines()[index];
    const std::vector<ShownPiece>& pieces = m_places[index];
    const long start = GetRange().GetStart();
    const wxPoint origin = GetPosition();
    const int y = origin.y + line.GetPosition().y;
    ShownLine shown;
    // (the line's objects walked once along it)
    wxRichTextObjectList::compatibility_iterator node = GetChildren().GetFirst();
    // Children ending before the line starts are skipped; `node` then moves forward only, across
    // all the pieces.
    while (node && node->GetData()->GetRange().GetEnd() < start + line.GetRange().GetStart())
        node = node->GetNext();
    // `laid_out` follows the toolkit's x across the line, and `x` follows print's x within a
    // piece.
    int laid_out = origin.x + line.GetPosition().x;
    for (size_t j = 0; j < pieces.size(); ++j) {
        const ShownPiece& piece = pieces[j];
        const bool last = j + 1 == pieces.size();
        const long end = last ? line.GetRange().GetEnd() : pieces[j + 1].at - 1;
        if (end < piece.at)
            continue;
        // Each part of one object shown after the one before, from print's start of the piece.
        const wxRichTextRange range(start + piece.at, start + end);
        const size_t first_part = shown.pieces.size();
        int x = origin.x + piece.x;
        for (; node; node = node->GetNext()) {
            wxRichTextObject* child = node->GetData();
            if (child->GetRange().GetStart() > range.GetEnd())
                break;
            // Children outside the piece, empty ones and floating ones (in floating layout mode)
            // take no part.
            if (child->GetRange().IsOutside(range) || child->GetRange().GetLength() <= 0 ||
                (child->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()))
                continue;
            wxRichTextRange part = range;
            part.LimitTo(child->GetRange());
            wxSize size;
            int descent = 0;
            child->GetRangeSize(part, size, descent, dc, context, wxRICHTEXT_UNFORMATTED, wxPoint(x, y));
            shown.pieces.push_back({child, part, laid_out, x, size.x, false});
            x += size.x;
            laid_out += size.x;
            // Leaving `node` on this child lets the next piece show the rest of it.
            if (child->GetRange().GetEnd() > range.GetEnd())
                break; // (the object goes on in the next piece)
        }
        // Only a piece that is not the last, has parts and whose last part reaches its end is
        // widened.
        if (last || shown.pieces.size() == first_part || shown.pieces.back().range.GetEnd() != range.GetEnd())
            continue;
        // The blanks that end a word reach as far as print starts the next one.
        const int room = origin.x + pieces[j + 1].x - x;
        ShownLine::Piece& tail = shown.pieces.back();
        const wxString text = tail.object->GetTextForRange(tail.range);
        size_t letters = text.length();
        while (letters > 0 && text[letters - 1] == ' ')
            --letters;
        // Trailing blanks count when letters come before them, in this part or in an earlier part
        // of the piece.
        const bool blanks_after_letters = letters < text.length() &&
                                          (letters > 0 || shown.pieces.size() > first_part + 1);
        // The text must have one character per position, so that `letters` counts positions.
        if (room <= 0 || !blanks_after_letters || text.length() != size_t(tail.range.GetLength()))
            continue;
        if (letters > 0) {
            wxSize size;
            int descent = 0;
            tail.object->GetRangeSize(wxRichTextRange(tail.range.GetStart(), tail.range.GetStart() + long(letters) - 1),
                                      size, descent, dc, context, wxRICHTEXT_UNFORMATTED, wxPoint(tail.x, y));
            // The width of the letters marks where the blanks begin, clamped into the part.
            tail.blanks_at = std::clamp(size.x, 0, tail.width);
        }
        tail.widened = room;
    }
    // A line print ends at an optional hyphen shows "-" after its last letter.
    if (index + 1 < GetLines().size())
        shown.hyphen = line_end_hyphen(shown, start + line.GetRange().GetEnd(), dc, context);
    return shown;
}

int PrintedParagraph::WidthInPiece(const ShownPiece& piece, long last, ParagraphMeasure& measure) const
{
    // A range that ends before the piece starts has no width.
    if (last < piece.at)
        return 0;
    const long start = GetRange().GetStart();
    return measure.width(wxRichTextRange(start + piece.at, start + last), GetPosition() + wxPoint(piece.x, 0));
}

wxString PrintedParagraph::TextInPiece(const ShownPiece& piece, long last, ParagraphMeasure& measure) const
{
    // And no text.
    if (last < piece.at)
        return {};
    const long start = GetRange().GetStart();
    return measure.text(wxRichTextRange(start + piece.at, start + last));
}

bool PrintedParagraph::Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
                            const wxRichTextSelection& selection, const wxRect& rect, int descent, int style)
{
    // Table rows, and paragraphs whose shown lines do not fit, are drawn wholly by the toolkit.
    if (is_table_row(*this) || !ShownLinesFit())
        return wxRichTextParagraph::Draw(dc, context, range, selection, rect, descent, style);
    // The toolkit draws the paragraph's box and its label (given a range it holds no text of)
    // and would draw a line's objects one after another from the line's start: each line is
    // drawn as it is shown.
    wxRichTextParagraph::Draw(dc, context, wxRichTextRange(-2, -2), selection, rect, descent, style);
    const wxRichTextLineVector& lines = GetLines();
    wxRichTextObjectList::compatibility_iterator first = GetChildren().GetFirst();
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxRichTextLine& line = *lines[i];
        const wxRect box(line.GetAbsolutePosition(), line.GetSize());
        // Lines off the drawn area are skipped unless the cache is ignored; so are lines outside
        // the range.
        const bool outside = (style & wxRICHTEXT_DRAW_IGNORE_CACHE) == 0 &&
                             (box.GetBottom() < rect.y || box.y > rect.GetBottom());
        if (outside || line.GetAbsoluteRange().IsOutside(range))
            continue;
        if (const ShownLine* shown = ShownLineAt(i, dc, context)) {
            draw_shown_line(dc, *this, context, *shown, selection, box, line.GetDescent(), style);
            continue;
        }
        // (a line read left to right throughout, in a paragraph without print's places)
        for_each_line_object(
            *this, line, dc, context, first,
            [&](wxRichTextObject& child, const wxRichTextRange& drawn, const wxPoint& at, const wxSize& size) {
                child.Draw(dc, context, drawn, selection, wxRect(at, wxSize(size.x, box.height)), line.GetDescent(),
                           style);
            });
    }
    return true;
}

std::optional<size_t> PrintedParagraph::LineAtY(int y, bool top_only) const
{
    const wxRichTextLineVector& lines = GetLines();
    const int at = y - GetPosition().y;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = lines[i]->GetPosition().y;
        // With top_only, only a line's exact top matches. Otherwise each line reaches down to the
        // next line's top, and the last reaches down without limit; a point above the first line
        // finds none.
        if (top_only ? at == top : at >= top && (i + 1 == lines.size() || at < lines[i + 1]->GetPosition().y))
            return i;
    }
    return std::nullopt;
}

bool PrintedParagraph::FindPosition(wxDC& dc, wxRichTextDrawingContext& context, long index, wxPoint& pt, int* height,
                                    bool forceLineStart)
{
    if (!wxRichTextParagraph::FindPosition(dc, context, index, pt, height, forceLineStart))
        return false;
    if (is_table_row(*this) || !ShownLinesFit())
        return true;
    // The toolkit gives the point after the character at `index`, on its line or at the
    // start of the next: the line is the one shown at its y.
    const std::optional<size_t> line = LineAtY(pt.y, true);
    if (!line)
        return true;
    const wxRichTextRange range = GetLines()[*line]->GetAbsoluteRange();
    // The point found is after the character at `index`, so `index` may be one before the line's
    // start.
    if (index < range.GetStart() - 1 || index > range.GetEnd())
        return true;
    if (const ShownLine* shown = ShownLineAt(*line, dc, context))
        if (const std::optional<int> x = shown_caret_x(*shown, index, dc, context))
            pt.x = *x;
    return true;
}

int PrintedParagraph::HitTest(wxDC& dc, wxRichTextDrawingContext& context, const wxPoint& pt, long& textPosition,
                              wxRichTextObject** obj, wxRichTextObject** contextObj, int flags)
{
    // The toolkit's answer stands when the point lies on no shown line or no shown piece is hit.
    const int hit = wxRichTextParagraph::HitTest(dc, context, pt, textPosition, obj, contextObj, flags);
    if (hit == wxRICHTEXT_HITTEST_NONE || is_table_row(*this) || !ShownLinesFit())
        return hit;
    // The line at the point's height (the toolkit, measuring a line of print's with its own
    // widths, may name a character of another); the character on it is found where it is
    // shown.
    const std::optional<size_t> line = LineAtY(pt.y, false);
    const ShownLine* shown = line ? ShownLineAt(*line, dc, context) : nullptr;
    const std::optional<ShownHit> found = shown ? shown_hit(*shown, pt.x, dc, context) : std::nullopt;
    return found ? take_shown_hit(*this, *found, textPosition, obj) : hit;
}

} // namespace richtext
