#include "platform/richtext/editor/printed_paragraph.h"

#include "platform/richtext/editor/bidi_lines.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/line_end_hyphen.h"
#include "platform/richtext/editor/printed_places.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/spread_line_dc.h"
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
    places.clear();
    m_label.reset();
    m_tabs.clear();
    const double px_per_mm = editor_pixels_per_mm(*this, dc);
    if (!(px_per_mm > 0) || rect.width <= 0)
        return {};
    std::vector<long> positions;
    const Document document = paragraph_document(*this, positions);
    const long start = GetRange().GetStart();
    const long end = GetRange().GetEnd();
    const std::vector<PrintedLine> lines = printed_lines(document, rect.width / px_per_mm);
    if (!lines.empty() && !lines.front().label.empty() && !document.paragraphs.empty() &&
        document.paragraphs.front().format.rtl) {
        wxString text;
        for (const char32_t c : lines.front().label)
            text += wxUniChar(c);
        m_label = ShownLabel{int(std::lround(lines.front().label_left * px_per_mm)), text};
    }
    const bool rtl = !document.paragraphs.empty() && document.paragraphs.front().format.rtl;
    std::vector<LineStart> starts;
    for (const PrintedLine& line : lines) {
        for (const PrintedLine::Place& place : line.places) {
            if (place.at >= positions.size())
                continue;
            if (anchors_a_piece(place))
                places.push_back({positions[place.at], int(std::lround(place.x * px_per_mm)),
                                  int(std::lround(place.ink_right * px_per_mm))});
            if (place.leader)
                m_tabs.emplace_back(positions[place.at], printed_tab(place, px_per_mm));
        }
        long at = start;
        if (line.first < positions.size())
            at += positions[line.first];
        else if (line.first != std::u32string::npos && !positions.empty())
            at += positions.back() + 1; // (after a line break that ends the text)
        // (the line's text starts after a list label print puts before it)
        double left = line.text_left;
        const auto text = std::find_if(line.places.begin(), line.places.end(), [](const PrintedLine::Place& place) {
            return place.at != std::u32string::npos;
        });
        if (text != line.places.end())
            left = text->x;
        const int x = int(std::lround(left * px_per_mm));
        std::optional<int> right;
        if (rtl)
            right = int(std::lround(line.text_right * px_per_mm));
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
    const auto found = std::lower_bound(m_tabs.begin(), m_tabs.end(), at,
                                        [](const auto& tab, long position) { return tab.first < position; });
    if (found == m_tabs.end() || found->first != at)
        return std::nullopt;
    return found->second;
}

bool PrintedParagraph::Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                              int style)
{
    m_pieces.clear();
    m_reordered.clear();
    m_tabs.clear();
    if (is_table_row(*this))
        return wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    std::vector<ShownPiece> places;
    const std::vector<LineStart> starts = PrintedStarts(dc, rect, places);
    wxArrayInt extents;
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
    }
    return laid_out;
}

void PrintedParagraph::PlacePieces(const std::vector<ShownPiece>& places, const wxArrayInt& extents, wxDC& dc,
                                   wxRichTextDrawingContext& context)
{
    m_pieces.clear();
    m_reordered.clear();
    // (a box of its own in a line, a table or a text box, is placed by the toolkit)
    for (wxRichTextObjectList::compatibility_iterator node = GetChildren().GetFirst(); node; node = node->GetNext())
        if (node->GetData()->IsTopLevel())
            return;
    // The editor shows a line that may read from the right in its reading order itself
    // (bidi_lines.h), from print's places of the line's pieces, whatever their order.
    if (may_read_from_the_right(*this)) {
        std::vector<ShownPiece> by_position = places;
        std::stable_sort(by_position.begin(), by_position.end(),
                         [](const ShownPiece& a, const ShownPiece& b) { return a.at < b.at; });
        for (const wxRichTextLine* line : GetLines()) {
            const wxRichTextRange range = line->GetRange();
            const auto by_at = [](const ShownPiece& piece, long at) { return piece.at < at; };
            const auto from = std::lower_bound(by_position.begin(), by_position.end(), range.GetStart(), by_at);
            const auto to = std::lower_bound(from, by_position.end(), range.GetEnd() + 1, by_at);
            m_reordered.emplace_back(from, to);
        }
        return;
    }
    std::vector<std::vector<ShownPiece>> pieces;
    size_t next = 0;
    for (const wxRichTextLine* line : GetLines()) {
        const wxRichTextRange range = line->GetRange();
        std::vector<ShownPiece> shown{{range.GetStart(), line->GetPosition().x}};
        for (; next < places.size() && places[next].at <= range.GetEnd(); ++next) {
            if (places[next].at <= shown.back().at)
                continue;
            // (pieces stand left to right, or the toolkit's places stay)
            if (places[next].x < shown.back().x)
                return;
            shown.push_back({places[next].at, places[next].x});
        }
        pieces.push_back(std::move(shown));
    }
    m_pieces = std::move(pieces);
    ParagraphMeasure measure(*this, dc, context);
    // (the layout's widths serve the paragraph's first word where they count its letters)
    const wxArrayInt none;
    const wxArrayInt& layout_extents = counts_each_letter(*this, extents) ? extents : none;
    for (size_t i = 0; i < m_pieces.size(); ++i)
        KeepWordsApart(m_pieces[i], GetLines()[i]->GetRange().GetEnd(), measure, layout_extents);
}

void PrintedParagraph::KeepWordsApart(std::vector<ShownPiece>& line, long line_end, ParagraphMeasure& measure,
                                      const wxArrayInt& extents)
{
    for (size_t i = 1; i < line.size(); ++i) {
        const ShownPiece& word = line[i - 1];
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
            const int before = word.at == 0 ? 0 : extents[size_t(word.at - 1)];
            for (long at = word.at; at <= last; ++at)
                widths.push_back(extents[size_t(at)] - before);
        } else
            widths = measure.prefix_widths(
                wxRichTextRange(GetRange().GetStart() + word.at, GetRange().GetStart() + last),
                GetPosition() + wxPoint(word.x, 0));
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

const std::vector<PrintedParagraph::ShownPiece>* PrintedParagraph::PrintedPlacesOf(const wxRichTextLine& line) const
{
    const wxRichTextLineVector& lines = GetLines();
    if (m_reordered.size() != lines.size())
        return nullptr;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == &line)
            return m_reordered[i].empty() ? nullptr : &m_reordered[i];
    return nullptr;
}

bool PrintedParagraph::PiecesFit() const
{
    const wxRichTextLineVector& lines = GetLines();
    if (m_pieces.empty() || m_pieces.size() != lines.size())
        return false;
    for (size_t i = 0; i < lines.size(); ++i)
        if (m_pieces[i].empty() || m_pieces[i].front().at != lines[i]->GetRange().GetStart())
            return false;
    return true;
}

const PrintedParagraph::ShownPiece& PrintedParagraph::PieceOf(size_t line, long index) const
{
    const std::vector<ShownPiece>& pieces = m_pieces[line];
    auto after = std::upper_bound(pieces.begin(), pieces.end(), index,
                                  [](long at, const ShownPiece& piece) { return at < piece.at; });
    return after == pieces.begin() ? pieces.front() : *(after - 1);
}

int PrintedParagraph::WidthInPiece(const ShownPiece& piece, long last, ParagraphMeasure& measure) const
{
    if (last < piece.at)
        return 0;
    const long start = GetRange().GetStart();
    return measure.width(wxRichTextRange(start + piece.at, start + last), GetPosition() + wxPoint(piece.x, 0));
}

wxString PrintedParagraph::TextInPiece(const ShownPiece& piece, long last, ParagraphMeasure& measure) const
{
    if (last < piece.at)
        return {};
    const long start = GetRange().GetStart();
    return measure.text(wxRichTextRange(start + piece.at, start + last));
}

int PrintedParagraph::ShownLineEnd(size_t line, ParagraphMeasure& measure) const
{
    const ShownPiece& last = m_pieces[line].back();
    return last.x + WidthInPiece(last, GetLines()[line]->GetRange().GetEnd(), measure);
}

bool PrintedParagraph::Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
                            const wxRichTextSelection& selection, const wxRect& rect, int descent, int style)
{
    const bool reordered = !is_table_row(*this) && may_be_reordered(*this);
    if (!reordered && !PiecesFit())
        return wxRichTextParagraph::Draw(dc, context, range, selection, rect, descent, style);
    // The toolkit draws the paragraph's box and its label (given a range it holds no text of)
    // and would draw a line's objects one after another from the line's start: each piece
    // is drawn where print starts it.
    wxRichTextParagraph::Draw(dc, context, wxRichTextRange(-2, -2), selection, rect, descent, style);
    const wxRichTextLineVector& lines = GetLines();
    if (reordered) {
        // Each line in its reading order where print puts its words (a line that reads left
        // to right throughout, in a paragraph without print's places, as laid out).
        wxRichTextObjectList::compatibility_iterator first = GetChildren().GetFirst();
        for (const wxRichTextLine* line : lines) {
            const wxRect box(line->GetAbsolutePosition(), line->GetSize());
            const bool outside = (style & wxRICHTEXT_DRAW_IGNORE_CACHE) == 0 &&
                                 (box.GetBottom() < rect.y || box.y > rect.GetBottom());
            if (outside || line->GetAbsoluteRange().IsOutside(range))
                continue;
            wxRichTextObjectList::compatibility_iterator from = first;
            if (const std::optional<ShownLine> shown = reordered_line(*this, *line, dc, context, first)) {
                draw_shown_line(dc, *this, context, *shown, selection, box, line->GetDescent(), style);
                continue;
            }
            for_each_line_object(
                *this, *line, dc, context, from,
                [&](wxRichTextObject& child, const wxRichTextRange& drawn, const wxPoint& at, const wxSize& size) {
                    child.Draw(dc, context, drawn, selection, wxRect(at, wxSize(size.x, box.height)),
                               line->GetDescent(), style);
                });
        }
        return true;
    }
    wxRichTextObjectList::compatibility_iterator first = GetChildren().GetFirst();
    ParagraphMeasure measure(*this, dc, context);
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxRichTextLine& line = *lines[i];
        const wxRect box = line.GetRect();
        if ((style & wxRICHTEXT_DRAW_IGNORE_CACHE) == 0 && (box.GetBottom() < rect.y || box.y > rect.GetBottom()))
            continue;
        if (line.GetAbsoluteRange().IsOutside(range))
            continue;
        const std::vector<ShownPiece>& pieces = m_pieces[i];
        for (size_t j = 0; j < pieces.size(); ++j) {
            const bool last = j + 1 == pieces.size();
            wxRichTextLine part(this);
            part.SetRange(wxRichTextRange(pieces[j].at, last ? line.GetRange().GetEnd() : pieces[j + 1].at - 1));
            part.SetPosition(wxPoint(pieces[j].x, line.GetPosition().y));
            part.SetSize(line.GetSize());
            part.SetDescent(line.GetDescent());
            // The blanks that end a piece reach as far as print gives them: drawn along it,
            // with what they show (an underline, a background, the selection).
            std::optional<LineSpread> blanks;
            if (!last)
                blanks = BlanksSpread(pieces[j], pieces[j + 1], measure);
            std::optional<SpreadLineDC> spread_dc;
            if (blanks)
                spread_dc.emplace(dc, *blanks);
            wxDC& target = spread_dc ? static_cast<wxDC&>(*spread_dc) : dc;
            for_each_line_object(
                *this, part, dc, context, first,
                [&](wxRichTextObject& child, const wxRichTextRange& drawn, const wxPoint& at, const wxSize& size) {
                    child.Draw(target, context, drawn, selection, wxRect(at, wxSize(size.x, line.GetSize().y)),
                               line.GetDescent(), style);
                });
        }
        if (i + 1 < lines.size())
            DrawHyphenAtLineEnd(dc, measure, i);
    }
    return true;
}

void PrintedParagraph::DrawHyphenAtLineEnd(wxDC& dc, ParagraphMeasure& measure, size_t line_index)
{
    const wxRichTextLine& line = *GetLines()[line_index];
    const long last = GetRange().GetStart() + line.GetRange().GetEnd();
    if (!is_optional_hyphen_at(*this, last))
        return;
    const int baseline = GetPosition().y + line.GetPosition().y + line.GetSize().y - line.GetDescent();
    draw_line_end_hyphen(dc, *this, last, GetPosition().x + ShownLineEnd(line_index, measure), baseline);
}

std::optional<LineSpread> PrintedParagraph::BlanksSpread(const ShownPiece& piece, const ShownPiece& next,
                                                         ParagraphMeasure& measure) const
{
    const std::optional<size_t> letters = letters_before_blanks(TextInPiece(piece, next.at - 1, measure));
    if (!letters)
        return std::nullopt;
    const int end = piece.x + WidthInPiece(piece, next.at - 1, measure);
    const int room = next.x - end;
    if (room <= 0)
        return std::nullopt;
    const int ink_end = piece.x + WidthInPiece(piece, piece.at + long(*letters) - 1, measure);
    if (ink_end >= end)
        return std::nullopt;
    const int left = GetPosition().x;
    return LineSpread({LineGap{left + ink_end, left + end}}, room);
}

bool PrintedParagraph::FindPosition(wxDC& dc, wxRichTextDrawingContext& context, long index, wxPoint& pt, int* height,
                                    bool forceLineStart)
{
    if (!wxRichTextParagraph::FindPosition(dc, context, index, pt, height, forceLineStart))
        return false;
    if (!PiecesFit())
        return true;
    // The toolkit gives the point after the character at `index`, on its line or at the
    // start of the next: the line is the one shown at its y.
    const long at = index - GetRange().GetStart();
    const wxRichTextLineVector& lines = GetLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (GetPosition().y + lines[i]->GetPosition().y != pt.y)
            continue;
        const wxRichTextRange range = lines[i]->GetRange();
        if (at < range.GetStart() || at > range.GetEnd())
            return true;
        // (after a piece's last character, the next piece starts)
        const std::vector<ShownPiece>& pieces = m_pieces[i];
        const auto next = std::find_if(pieces.begin(), pieces.end(),
                                       [&](const ShownPiece& piece) { return piece.at == at + 1; });
        if (next != pieces.end()) {
            pt.x = GetPosition().x + next->x;
        } else {
            const ShownPiece& piece = PieceOf(i, at);
            ParagraphMeasure measure(*this, dc, context);
            pt.x = GetPosition().x + piece.x + WidthInPiece(piece, at, measure);
        }
        return true;
    }
    return true;
}

int PrintedParagraph::HitTest(wxDC& dc, wxRichTextDrawingContext& context, const wxPoint& pt, long& textPosition,
                              wxRichTextObject** obj, wxRichTextObject** contextObj, int flags)
{
    const int hit = wxRichTextParagraph::HitTest(dc, context, pt, textPosition, obj, contextObj, flags);
    if (hit == wxRICHTEXT_HITTEST_NONE || !PiecesFit())
        return hit;
    // The line at the point's height (the toolkit, measuring a line of print's with its own
    // widths, may name a character of the next); the character on it is found among print's
    // places.
    const long start = GetRange().GetStart();
    const long at = textPosition - start;
    const wxRichTextLineVector& lines = GetLines();
    const int y = pt.y - GetPosition().y;
    size_t line = 0;
    while (line + 1 < lines.size() && y >= lines[line + 1]->GetPosition().y)
        ++line;
    const bool on_toolkits_line = lines[line]->GetRange().Contains(at);
    const int x = pt.x - GetPosition().x;
    const std::vector<ShownPiece>& pieces = m_pieces[line];
    if (x < pieces.front().x) {
        if (on_toolkits_line)
            return hit;
        textPosition = start + lines[line]->GetRange().GetStart();
        if (wxRichTextObject* object = obj ? FindObjectAtPosition(textPosition) : nullptr)
            *obj = object;
        return wxRICHTEXT_HITTEST_BEFORE | wxRICHTEXT_HITTEST_OUTSIDE;
    }
    const long line_end = lines[line]->GetRange().GetEnd();
    long found = line_end;
    int side = wxRICHTEXT_HITTEST_AFTER | wxRICHTEXT_HITTEST_OUTSIDE;
    ParagraphMeasure measure(*this, dc, context);
    if (x < ShownLineEnd(line, measure)) {
        const auto after = std::upper_bound(pieces.begin(), pieces.end(), x,
                                            [](int shown_x, const ShownPiece& piece) { return shown_x < piece.x; });
        const ShownPiece& piece = *(after - 1);
        const long end = after != pieces.end() ? after->at - 1 : line_end;
        found = end;
        side = wxRICHTEXT_HITTEST_AFTER;
        // The first character whose right edge lies past x (a piece's widths grow letter by
        // letter: halved each step, however many formats the word is in).
        const auto right_of = [&](long k) { return piece.x + WidthInPiece(piece, k, measure); };
        long low = piece.at, high = end + 1;
        while (low < high) {
            const long middle = low + (high - low) / 2;
            if (x < right_of(middle))
                high = middle;
            else
                low = middle + 1;
        }
        if (low <= end) {
            const int left = low > piece.at ? right_of(low - 1) : piece.x;
            const int right = right_of(low);
            found = low;
            side = 2 * x >= left + right ? wxRICHTEXT_HITTEST_AFTER : wxRICHTEXT_HITTEST_BEFORE;
        }
    } else if (on_toolkits_line && (hit & wxRICHTEXT_HITTEST_OUTSIDE)) {
        return hit;
    }
    textPosition = start + found;
    if (obj) {
        if (wxRichTextObject* object = FindObjectAtPosition(textPosition))
            *obj = object;
    }
    return side;
}

} // namespace richtext
