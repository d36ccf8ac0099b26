#include "platform/richtext/editor/shown_line.h"

#include "platform/richtext/editor/line_end_hyphen.h"

#include <algorithm>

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

void draw_shown_line(wxDC& dc, wxRichTextParagraph& paragraph, wxRichTextDrawingContext& context, const ShownLine& line,
                     const wxRichTextSelection& selection, const wxRect& box, int descent, int style)
{
    for (const ShownLine::Piece& piece : line.pieces)
        piece.object->Draw(dc, context, piece.range, selection,
                           wxRect(wxPoint(piece.x, box.y), wxSize(piece.width, box.height)), descent, style);
    if (line.hyphen)
        draw_line_end_hyphen(dc, paragraph, line.hyphen->at, line.hyphen->x, box.y + box.height - descent,
                             line.hyphen->leftward);
}

} // namespace richtext
