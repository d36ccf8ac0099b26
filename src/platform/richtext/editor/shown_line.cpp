#include "platform/richtext/editor/shown_line.h"

#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/line_end_hyphen.h"
#include "platform/richtext/editor/spread_line_dc.h"

#include <algorithm>
#include <vector>
#include <wx/dc.h>
#include <wx/settings.h>

namespace richtext {

namespace {

// How wide the piece's characters from its start up to and with `last` are, as the screen's
// font measures them together (a ligature inside counted as drawn).
int width_to(const ShownLine::Piece& piece, long last, wxDC& dc, wxRichTextDrawingContext& context)
{
    if (last < piece.range.GetStart())
        return 0;
    wxSize size;
    int descent = 0;
    piece.object->GetRangeSize(wxRichTextRange(piece.range.GetStart(), std::min(last, piece.range.GetEnd())), size,
                               descent, dc, context, wxRICHTEXT_UNFORMATTED, wxPoint(piece.laid_out, 0));
    return std::clamp(size.x, 0, piece.width);
}

// How far from the piece's start edge (its left, or its right when it reads from the right)
// a measured width from its start is shown: its widened blanks take their room.
int shown_offset(const ShownLine::Piece& piece, int measured)
{
    if (piece.widened <= 0 || measured <= piece.blanks_at || piece.width <= piece.blanks_at)
        return measured;
    const int blanks = piece.width - piece.blanks_at;
    return piece.blanks_at + int((long long)(measured - piece.blanks_at) * (blanks + piece.widened) / blanks);
}

// The shown x of a point `offset` pixels from the piece's start edge.
int from_start_edge(const ShownLine::Piece& piece, int offset)
{
    return piece.rtl ? piece.x + piece.shown_width() - offset : piece.x + offset;
}

} // namespace

std::optional<int> shown_caret_x(const ShownLine& line, long index, wxDC& dc, wxRichTextDrawingContext& context)
{
    // (where a piece starts after the character: that piece's start; the first character of
    // a word after the blanks of the one before, or of a run shown elsewhere)
    const auto next = std::find_if(line.pieces.begin(), line.pieces.end(), [index](const ShownLine::Piece& piece) {
        return piece.range.GetStart() == index + 1 && piece.range.GetLength() > 0;
    });
    if (next != line.pieces.end())
        return from_start_edge(*next, 0);
    const auto holder = std::find_if(line.pieces.begin(), line.pieces.end(),
                                     [index](const ShownLine::Piece& piece) { return piece.range.Contains(index); });
    if (holder == line.pieces.end())
        return std::nullopt;
    const ShownLine::Piece& piece = *holder;
    if (index == piece.range.GetEnd())
        return from_start_edge(piece, piece.shown_width());
    return from_start_edge(piece, shown_offset(piece, width_to(piece, index, dc, context)));
}

std::optional<ShownHit> shown_hit(const ShownLine& line, int x, wxDC& dc, wxRichTextDrawingContext& context)
{
    if (line.pieces.empty())
        return std::nullopt;
    // The piece shown at x; left or right of them all, the outermost; between two shown apart,
    // the end of the one on the left.
    const ShownLine::Piece* at = nullptr;
    const ShownLine::Piece* leftmost = nullptr;
    const ShownLine::Piece* rightmost = nullptr;
    const ShownLine::Piece* left_of_x = nullptr;
    for (const ShownLine::Piece& piece : line.pieces) {
        if (x >= piece.x && x < piece.x + piece.shown_width() && !at)
            at = &piece;
        if (!leftmost || piece.x < leftmost->x)
            leftmost = &piece;
        if (!rightmost || piece.x + piece.shown_width() >= rightmost->x + rightmost->shown_width())
            rightmost = &piece;
        if (piece.x + piece.shown_width() <= x && (!left_of_x || piece.x > left_of_x->x))
            left_of_x = &piece;
    }
    // Left of a piece's left edge, right of its right edge: its start or end by its direction.
    const auto edge = [](const ShownLine::Piece& piece, bool right, int outside) {
        return right != piece.rtl ? ShownHit{piece.range.GetEnd(), wxRICHTEXT_HITTEST_AFTER | outside}
                                  : ShownHit{piece.range.GetStart(), wxRICHTEXT_HITTEST_BEFORE | outside};
    };
    if (!at) {
        if (x < leftmost->x)
            return edge(*leftmost, false, wxRICHTEXT_HITTEST_OUTSIDE);
        if (!left_of_x || left_of_x == rightmost)
            return edge(*rightmost, true, wxRICHTEXT_HITTEST_OUTSIDE);
        return edge(*left_of_x, true, 0);
    }
    const ShownLine::Piece& piece = *at;
    // The first character whose far edge (from the piece's start edge) lies past x.
    const int offset = piece.rtl ? piece.x + piece.shown_width() - x : x - piece.x;
    const auto far_edge = [&](long k) { return shown_offset(piece, width_to(piece, k, dc, context)); };
    long low = piece.range.GetStart(), high = piece.range.GetEnd() + 1;
    while (low < high) {
        const long middle = low + (high - low) / 2;
        if (offset < far_edge(middle))
            high = middle;
        else
            low = middle + 1;
    }
    if (low > piece.range.GetEnd())
        return ShownHit{piece.range.GetEnd(), wxRICHTEXT_HITTEST_AFTER};
    const int near = low > piece.range.GetStart() ? far_edge(low - 1) : 0;
    const int far = far_edge(low);
    return ShownHit{low, 2 * offset >= near + far ? wxRICHTEXT_HITTEST_AFTER : wxRICHTEXT_HITTEST_BEFORE};
}

int take_shown_hit(wxRichTextParagraph& paragraph, const ShownHit& hit, long& textPosition, wxRichTextObject** obj)
{
    textPosition = hit.position;
    if (obj) {
        if (wxRichTextObject* object = paragraph.FindObjectAtPosition(textPosition))
            *obj = object;
    }
    return hit.side;
}

std::optional<ShownLine::Hyphen> line_end_hyphen(const ShownLine& line, long last, wxDC& dc,
                                                 wxRichTextDrawingContext& context)
{
    const auto holder = std::find_if(line.pieces.begin(), line.pieces.end(),
                                     [last](const ShownLine::Piece& piece) { return piece.range.Contains(last); });
    if (holder == line.pieces.end() || holder->ends_in_break || !is_optional_hyphen_in(*holder->object, last))
        return std::nullopt;
    const ShownLine::Piece& piece = *holder;
    const int before = width_to(piece, last, dc, context);
    return ShownLine::Hyphen{last, piece.rtl ? piece.x + piece.width - before : piece.x + before, piece.rtl};
}

namespace {

// Fills the room shown after the piece up to the next piece of its line where the selection
// reaches across it: where the characters shown on either side of it are (the start of a
// piece read from the right shows on its right).
void draw_selected_gap(wxDC& dc, const ShownLine::Piece& piece, const ShownLine::Piece& next,
                       const wxRichTextSelection& selection, const wxRect& shown, int clip_right)
{
    if (piece.gap <= 0 ||
        !selection.WithinSelection(piece.rtl ? piece.range.GetStart() : piece.range.GetEnd(), piece.object) ||
        !selection.WithinSelection(next.rtl ? next.range.GetEnd() : next.range.GetStart(), next.object))
        return;
    wxRect room(shown.GetRight() + 1, shown.y, piece.gap, shown.height);
    if (clip_right != INT_MAX)
        room.width = std::min(room.width, clip_right - room.x);
    if (room.width <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(room);
}

// The toolkit draws a selected part of a text and the parts beside it one after another from
// the left: a piece read from the right that is selected in part is drawn as its parts, each
// where it is shown, from the piece's right edge. False when the selection does not part it.
bool draw_selected_apart(wxDC& dc, wxRichTextDrawingContext& context, const ShownLine::Piece& piece,
                         const wxRichTextRange& drawn, const wxRichTextSelection& selection, const wxRect& rect,
                         int descent, int style)
{
    const long start = drawn.GetStart(), end = drawn.GetEnd();
    std::vector<long> cuts;
    const wxRichTextRangeArray selected = selection.GetSelectionForObject(piece.object);
    for (size_t i = 0; i < selected.GetCount(); ++i)
        for (const long cut : {selected[i].GetStart(), selected[i].GetEnd() + 1})
            if (cut > start && cut <= end)
                cuts.push_back(cut);
    if (cuts.empty())
        return false;
    cuts.push_back(start);
    cuts.push_back(end + 1);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int before = width_to(piece, cuts[i] - 1, dc, context);
        const int through = width_to(piece, cuts[i + 1] - 1, dc, context);
        const wxRect part(wxPoint(rect.x + rect.width - through, rect.y), wxSize(through - before, rect.height));
        piece.object->Draw(dc, context, wxRichTextRange(cuts[i], cuts[i + 1] - 1), selection, part, descent, style);
    }
    return true;
}

} // namespace

void draw_shown_line(wxDC& dc, wxRichTextParagraph& paragraph, wxRichTextDrawingContext& context, const ShownLine& line,
                     const wxRichTextSelection& selection, const wxRect& box, int descent, int style)
{
    // A cell's line is drawn only in its column, each piece inside its own box (the ink of
    // one piece never over the next), and only where the context's clipping box reaches: a
    // caret's blink paints a few pixels of a line that may be thousands wide.
    const bool in_cell = line.in_cell.has_value();
    const int clip_right = in_cell ? line.in_cell->clip_right : INT_MAX;
    wxCoord clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    if (in_cell)
        dc.GetClippingBox(&clipX, &clipY, &clipWidth, &clipHeight);
    const bool clipped = clipWidth > 0 && clipHeight > 0;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
        const ShownLine::Piece& piece = line.pieces[i];
        // (a tab reaches to where the next piece is shown; it draws its leader and its
        // selection across)
        const bool tab = in_cell && piece.gap > 0 && is_tab_field(*piece.object);
        const wxRect shown(piece.x, box.y, piece.width + (tab ? piece.gap : 0), box.height);
        if (clipped && (shown.GetRight() < clipX || shown.GetLeft() > clipX + clipWidth))
            continue;
        // The line break or cell end that ends a piece is drawn as nothing: the toolkit draws
        // a break as a blank, which a right-to-left text puts before its letters (on its left).
        wxRichTextRange drawn = piece.range;
        wxRect letters = shown;
        if (piece.ends_in_break && drawn.GetLength() > 1) {
            drawn.SetEnd(drawn.GetEnd() - 1);
            if (piece.rtl)
                letters.x += piece.break_width;
        }
        if (in_cell) {
            wxRect clip = shown;
            if (clip_right != INT_MAX)
                clip.width = std::max(0, std::min(clip.width, clip_right - clip.x));
            if (clip.width <= 0)
                continue;
            dc.SetClippingRegion(clip);
        }
        const bool apart = piece.rtl &&
                           draw_selected_apart(dc, context, piece, drawn, selection, letters, descent, style);
        if (apart) {
            // (drawn as its parts)
        } else if (piece.widened > 0) {
            // (its widened blanks drawn along their room)
            const LineSpread blanks({LineGap{piece.x + piece.blanks_at, piece.x + piece.width}}, piece.widened);
            SpreadLineDC spread(dc, blanks);
            piece.object->Draw(spread, context, drawn, selection, letters, descent, style);
        } else {
            piece.object->Draw(dc, context, drawn, selection, letters, descent, style);
        }
        if (in_cell)
            dc.DestroyClippingRegion();
        if (in_cell && !tab && i + 1 < line.pieces.size())
            draw_selected_gap(dc, piece, line.pieces[i + 1], selection, shown, clip_right);
    }
    if (line.hyphen) {
        // (in a cell, nothing past the next column's start)
        int left = line.hyphen->x;
        for (const ShownLine::Piece& piece : line.pieces)
            left = std::min(left, piece.x);
        if (clip_right != INT_MAX)
            dc.SetClippingRegion(wxRect(wxPoint(left, box.y), wxPoint(clip_right - 1, box.GetBottom())));
        draw_line_end_hyphen(dc, paragraph, line.hyphen->at, line.hyphen->x, box.y + box.height - descent,
                             line.hyphen->leftward);
        if (clip_right != INT_MAX)
            dc.DestroyClippingRegion();
    }
}

} // namespace richtext
