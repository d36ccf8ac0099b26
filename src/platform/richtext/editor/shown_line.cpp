#include "platform/richtext/editor/shown_line.h"

#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/line_end_hyphen.h"

#include <algorithm>
#include <wx/dc.h>
#include <wx/settings.h>

namespace richtext {

int ShownLine::shown_x(int x) const
{
    for (const Piece& p : pieces)
        if (x >= p.laid_out && x < p.laid_out + p.width)
            return p.rtl ? p.x + p.width - (x - p.laid_out) : p.x + (x - p.laid_out);
    for (const Piece& p : pieces)
        if (x == p.laid_out + p.width)
            return p.rtl ? p.x : p.x + p.width;
    return x;
}

int ShownLine::laid_out_x(int x) const
{
    for (const Piece& p : pieces)
        if (x >= p.x && x < p.x + p.width)
            return p.rtl ? p.laid_out + p.width - (x - p.x) : p.laid_out + (x - p.x);
    // (in the room between two pieces shown apart: the end of the piece on its left)
    const Piece* left = nullptr;
    for (const Piece& p : pieces)
        if (p.x + p.width <= x && (!left || p.x > left->x))
            left = &p;
    const bool inside = std::any_of(pieces.begin(), pieces.end(), [x](const Piece& p) { return p.x > x; });
    if (left && inside)
        return left->rtl ? left->laid_out : left->laid_out + left->width;
    return x;
}

int ShownLine::right(int from) const
{
    int right = from;
    for (const Piece& p : pieces)
        right = std::max(right, p.x + p.width);
    return right;
}

ShownLine::Hyphen hyphen_after(const ShownLine::Piece& piece, long at, wxDC& dc, wxRichTextDrawingContext& context)
{
    wxSize size;
    int descent = 0;
    piece.object->GetRangeSize(wxRichTextRange(piece.range.GetStart(), at), size, descent, dc, context,
                               wxRICHTEXT_UNFORMATTED, wxPoint(piece.laid_out, 0));
    const int before = std::clamp(size.x, 0, piece.width);
    return {at, piece.rtl ? piece.x + piece.width - before : piece.x + before, piece.rtl};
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
        piece.object->Draw(dc, context, drawn, selection, letters, descent, style);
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
