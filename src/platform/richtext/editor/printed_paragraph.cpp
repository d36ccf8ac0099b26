#include "platform/richtext/editor/printed_paragraph.h"

#include "platform/richtext/editor/bidi_lines.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/justified_lines.h"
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

// Where a line of print starts in the buffer, and where its text starts (pixels from the
// paragraph's left); a right-to-left line's text starts on the right, where it ends at
// `right`.
struct PrintedLineStart {
    long at = 0;
    int x = 0;
    std::optional<int> right;
};

namespace {

using LineStart = PrintedLineStart;

// The starts of print's lines of the paragraph, laid out `width_mm` wide, at `px_per_mm`:
// each after the one before, the first at the paragraph's start. `label` receives the
// label of a right-to-left list item as print shows it, `places` where print starts each
// piece of its text, line after line, `tabs` each tab by position.
std::vector<LineStart> printed_starts(const wxRichTextParagraph& paragraph, double width_mm, double px_per_mm,
                                      std::optional<PrintedParagraph::ShownLabel>& label,
                                      std::vector<PrintedParagraph::ShownPiece>& places,
                                      std::vector<std::pair<long, PrintedTab>>& tabs)
{
    std::vector<long> positions;
    const Document document = paragraph_document(paragraph, positions);
    const long start = paragraph.GetRange().GetStart();
    const long end = paragraph.GetRange().GetEnd();
    const std::vector<PrintedLine> lines = printed_lines(document, width_mm);
    label.reset();
    if (!lines.empty() && !lines.front().label.empty() && !document.paragraphs.empty() &&
        document.paragraphs.front().format.rtl) {
        wxString text;
        for (const char32_t c : lines.front().label)
            text += wxUniChar(c);
        label = PrintedParagraph::ShownLabel{int(std::lround(lines.front().label_left * px_per_mm)), text};
    }
    const bool rtl = !document.paragraphs.empty() && document.paragraphs.front().format.rtl;
    std::vector<LineStart> starts;
    places.clear();
    tabs.clear();
    for (const PrintedLine& line : lines) {
        for (const PrintedLine::Place& place : line.places) {
            if (place.at >= positions.size())
                continue;
            if (anchors_a_piece(place))
                places.push_back({positions[place.at], int(std::lround(place.x * px_per_mm)),
                                  int(std::lround(place.ink_right * px_per_mm))});
            if (place.leader)
                tabs.emplace_back(positions[place.at], printed_tab(place, px_per_mm));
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
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return starts;
}

} // namespace

struct PrintedParagraph::PrintedLines {
    std::vector<LineStart> starts;
    std::vector<ShownPiece> places;
};

bool PrintedParagraph::Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                              int style)
{
    m_pieces.clear();
    m_reordered.clear();
    m_tabs.clear();
    PrintedLines printed;
    if (!is_table_row(*this))
        printed = ReadPrintedLines(dc, rect);
    const bool laid_out = wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    if (laid_out && !printed.starts.empty() && !is_estimated(*this))
        TakePrintedLines(dc, context, rect, printed);
    return laid_out;
}

PrintedParagraph::PrintedLines PrintedParagraph::ReadPrintedLines(wxDC& dc, const wxRect& rect)
{
    PrintedLines printed;
    const double px_per_mm = editor_pixels_per_mm(*this, dc);
    if (!(px_per_mm > 0) || rect.width <= 0)
        return printed;
    printed.starts = printed_starts(*this, rect.width / px_per_mm, px_per_mm, m_label, printed.places, m_tabs);
    return printed;
}

std::optional<PrintedTab> PrintedParagraph::PrintedTabAt(long at) const
{
    const auto found = std::lower_bound(m_tabs.begin(), m_tabs.end(), at,
                                        [](const auto& tab, long position) { return tab.first < position; });
    if (found == m_tabs.end() || found->first != at)
        return std::nullopt;
    return found->second;
}

void PrintedParagraph::TakePrintedLines(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                                        const PrintedLines& printed)
{
    const wxRichTextLineVector& laid = GetLines();
    const std::vector<LineStart>& starts = printed.starts;
    const std::vector<ShownPiece>& places = printed.places;
    if (laid.empty() || starts.empty())
        return;
    // Print lays the paragraph out in the whole width: the toolkit, which lays a paragraph
    // narrower than its box out again in its own width, keeps to the box's.
    SetMaxSize(wxSize(std::max(GetMaxSize().x, rect.width), GetMaxSize().y));

    ParagraphMeasure measured(*this, dc, context);
    auto measure = [&](const wxRichTextRange& range, const wxPoint& at, int& descent) {
        return measured.size(range, GetPosition() + at, descent);
    };
    // A right-to-left line ends on the right where print's does, its blanks at its end
    // shown on its left.
    const auto line_x = [&](const LineStart& start, const wxRichTextRange& range, int y) {
        if (!start.right)
            return start.x;
        int descent = 0;
        return *start.right - measure(range, wxPoint(start.x, y), descent).x;
    };

    bool same_breaks = starts.size() == laid.size();
    for (size_t i = 0; same_breaks && i < laid.size(); ++i)
        same_breaks = laid[i]->GetAbsoluteRange().GetStart() == starts[i].at;
    int width = 0;
    if (same_breaks) {
        for (size_t i = 0; i < laid.size(); ++i) {
            const int x = line_x(starts[i], laid[i]->GetAbsoluteRange(), laid[i]->GetPosition().y);
            laid[i]->SetPosition(wxPoint(x, laid[i]->GetPosition().y));
            width = std::max(width, x + laid[i]->GetSize().x);
        }
        SetCachedSize(wxSize(std::max(width, GetCachedSize().x), GetCachedSize().y));
        PlacePieces(places, dc, context);
        return;
    }

    // Each line as tall as its text is as the toolkit measures it, with what the toolkit
    // adds to a line and puts between lines.
    const wxRichTextLine& first = *laid.front();
    const wxRichTextLine& last = *laid.back();
    const long end = last.GetAbsoluteRange().GetEnd();
    int first_descent = 0;
    const wxSize first_measured = measure(first.GetAbsoluteRange(), first.GetPosition(), first_descent);
    const int added = std::max(0, first.GetSize().y - first_measured.y);
    int spacing = 0;
    if (laid.size() > 1)
        spacing = std::max(0, laid[1]->GetPosition().y - (first.GetPosition().y + first.GetSize().y));
    const int old_bottom = last.GetPosition().y + last.GetSize().y;

    struct NewLine {
        wxRichTextRange range;
        wxPoint position;
        wxSize size;
        int descent = 0;
    };
    std::vector<NewLine> lines;
    int y = first.GetPosition().y;
    for (size_t i = 0; i < starts.size(); ++i) {
        NewLine line;
        line.range = wxRichTextRange(starts[i].at, i + 1 < starts.size() ? starts[i + 1].at - 1 : end);
        line.position = wxPoint(starts[i].x, y);
        line.size = measure(line.range, line.position, line.descent);
        line.position.x = line_x(starts[i], line.range, y);
        line.size.y = line.size.y > 0 ? line.size.y + added : first.GetSize().y;
        if (line.descent <= 0)
            line.descent = first.GetDescent();
        y += line.size.y + spacing;
        lines.push_back(line);
    }
    const long paragraph_start = GetRange().GetStart();
    for (size_t i = 0; i < lines.size(); ++i) {
        wxRichTextLine* line = AllocateLine(int(i));
        line->SetRange(
            wxRichTextRange(lines[i].range.GetStart() - paragraph_start, lines[i].range.GetEnd() - paragraph_start));
        line->SetPosition(lines[i].position);
        line->SetSize(lines[i].size);
        line->SetDescent(lines[i].descent);
        width = std::max(width, lines[i].position.x + lines[i].size.x);
    }
    ClearUnusedLines(int(lines.size()));
    const int new_bottom = y - spacing;
    SetCachedSize(wxSize(std::max(width, GetCachedSize().x), GetCachedSize().y + new_bottom - old_bottom));
    PlacePieces(places, dc, context);
}

void PrintedParagraph::PlacePieces(const std::vector<ShownPiece>& places, wxDC& dc, wxRichTextDrawingContext& context)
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
    for (size_t i = 0; i < m_pieces.size(); ++i)
        KeepWordsApart(m_pieces[i], GetLines()[i]->GetRange().GetEnd(), measure);
}

void PrintedParagraph::KeepWordsApart(std::vector<ShownPiece>& line, long line_end, ParagraphMeasure& measure)
{
    for (size_t i = 1; i < line.size(); ++i) {
        const ShownPiece& word = line[i - 1];
        const long last = std::min(line[i].at, line_end + 1) - 1;
        if (last < word.at)
            continue;
        const std::optional<int> apart = next_word_from(TextInPiece(word, last, measure), word.x, [&](size_t count) {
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
    if (!PiecesFit())
        return wxRichTextParagraph::Draw(dc, context, range, selection, rect, descent, style);
    // The toolkit draws the paragraph's box and its label (given a range it holds no text of)
    // and would draw a line's objects one after another from the line's start: each piece
    // is drawn where print starts it.
    wxRichTextParagraph::Draw(dc, context, wxRichTextRange(-2, -2), selection, rect, descent, style);
    const wxRichTextLineVector& lines = GetLines();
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
    const wxString text = GetTextForRange(wxRichTextRange(last, last));
    if (text.length() != 1 || wxUniChar(text[0]).GetValue() != kOptionalHyphen || !GetBuffer())
        return;
    wxRichTextAttr attr = GetAttributes();
    if (const wxRichTextObject* letter = FindObjectAtPosition(last))
        attr = GetCombinedAttributes(letter->GetAttributes());
    const wxFont font = GetBuffer()->GetFontTable().FindFont(attr);
    if (font.IsOk())
        dc.SetFont(font);
    dc.SetTextForeground(attr.HasTextColour() && attr.GetTextColour().IsOk() ? attr.GetTextColour() : *wxBLACK);
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(wxS("-"), &width, &height, &descent);
    const int baseline = GetPosition().y + line.GetPosition().y + line.GetSize().y - line.GetDescent();
    dc.DrawText(wxS("-"), GetPosition().x + ShownLineEnd(line_index, measure), baseline - (height - descent));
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
