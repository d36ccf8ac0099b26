/*
 * Lays out and draws label text as a small table: lines split at newlines, cells at tabs, empty
 * pieces dropped. Every cell is measured with text_extent_gc in the label font, and cells in the
 * same column share one width. Drawing on a wxGraphicsContext or a wxDC, the box query and the
 * size query all start from lay_out, so a drawn label and its reported box use the same columns
 * and line height.
 */
#include "geometry/geom_label.h"

#include "geometry/geom_style.h"
#include "util/text_helpers.h"

#include <algorithm>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

namespace {

// Splits at sep, keeping only non-empty pieces, so "a\n\nb" gives {"a", "b"} and a text of
// separators alone gives an empty vector.
std::vector<wxString> split_nonempty(const wxString& text, wxUniChar sep)
{
    std::vector<wxString> parts;
    wxString piece;
    for (wxUniChar c : text) {
        if (c == sep) {
            if (!piece.empty())
                parts.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        parts.push_back(piece);
    return parts;
}

// The laid-out text: top-left corner, column widths, line height and box.
struct label_layout {
    std::vector<std::vector<wxString>> cells;
    // Per column index across all lines: the widest cell seen in that column plus one space width,
    // which becomes the step to the next column.
    std::vector<int> colw;
    int x = 0, y = 0;
    // One line's height, 1.05 times the height of "fg" in the font.
    int lineh = 0;
    // The far edges of the box: x plus the widest sum of column widths, and y plus the number of
    // lines times lineh.
    int right = 0, bottom = 0;
};

int width_of(const wxString& s, const wxFont& font)
{
    int w = 0, h = 0;
    text_extent_gc(s, w, h, font);
    return w;
}

// Measures every cell, then moves the anchor by the alignment flags so that (x, y) becomes the
// top-left corner.
label_layout lay_out(const wxString& text, int x, int y, const wxFont& font, int alignment)
{
    label_layout l;
    l.cells = geom_label_cells(text);
    const int space = width_of(" ", font);
    int text_width = 0;
    for (const auto& line : l.cells) {
        int line_width = 0;
        for (std::size_t j = 0; j < line.size(); ++j) {
            const int w = width_of(line[j], font);
            // A new column starts at this cell's width plus a space; a wider later cell in the
            // same column raises that width.
            if (j >= l.colw.size())
                l.colw.push_back(w + space);
            else if (w > l.colw[j])
                l.colw[j] = w + space;
            line_width += w + space;
        }
        // The line width counts a space after every cell, so the last cell's trailing space is
        // taken off.
        if (!line.empty())
            line_width -= space;
        text_width = std::max(text_width, line_width);
    }
    int fw = 0, fh = 0;
    text_extent_gc("fg", fw, fh, font);
    l.lineh = static_cast<int>(fh * 1.05);
    const int height = static_cast<int>(l.cells.size()) * l.lineh;
    // Example: fh 20 gives lineh 21, and three lines are 63 high; vcentre moves y up by 31, bottom
    // moves it up by 63, and top leaves it unchanged.
    if (alignment & geom_align_vcentre)
        y -= static_cast<int>(height * 0.5);
    else if (alignment & geom_align_bottom)
        y -= height;
    if (alignment & geom_align_hcentre)
        x -= static_cast<int>(text_width * 0.5);
    else if (alignment & geom_align_right)
        x -= text_width;
    l.x = x;
    l.y = y;
    // The box width comes from column widths, trailing space included, so it can be wider than
    // text_width, which was used only for horizontal alignment.
    int widest = 0;
    for (const auto& line : l.cells) {
        int sum = 0;
        for (std::size_t j = 0; j < line.size(); ++j)
            sum += l.colw[j];
        widest = std::max(widest, sum);
    }
    l.right = x + widest;
    l.bottom = y + static_cast<int>(l.cells.size()) * l.lineh;
    return l;
}

// The text width (widest line: its cells and the spaces between them) and the height.
void text_size(const wxString& text, const wxFont& font, int& width, int& height)
{
    // lay_out supplies only the cells and the line height here; the width is summed per line
    // without column alignment, so it can be smaller than the box width.
    const label_layout l = lay_out(text, 0, 0, font, geom_align_top | geom_align_left);
    const int space = width_of(" ", font);
    int text_width = 0;
    for (const auto& line : l.cells) {
        int w = 0;
        for (const auto& cell : line)
            w += width_of(cell, font) + space;
        text_width = std::max(text_width, w - space);
    }
    width = text_width;
    height = static_cast<int>(l.cells.size()) * l.lineh;
}

} // namespace

int geom_offset_pixel(int pixel, int offset)
{
    // The sum is formed in long long so that it cannot overflow int, then held to within 2^24 =
    // 16777216 of zero; for example, 2000000000 + 500000000 gives 16777216.
    constexpr long long reach = 1 << 24;
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(pixel) + offset, -reach, reach));
}

std::vector<std::vector<wxString>> geom_label_cells(const wxString& text)
{
    std::vector<std::vector<wxString>> cells;
    // Each line is cut into tab cells, and a line left with no cells is dropped.
    for (const wxString& line : split_nonempty(text, '\n')) {
        std::vector<wxString> row = split_nonempty(line, '\t');
        if (!row.empty())
            cells.push_back(std::move(row));
    }
    return cells;
}

void geom_draw_label(wxGraphicsContext* gc, const wxString& text, int x, int y, const wxFont& font,
                     const wxColour& colour, int alignment, const wxColour& background)
{
    gc->SetFont(font, colour);
    const label_layout l = lay_out(text, x, y, font, alignment);
    if (background.IsOk()) {
        gc->SetPen(*wxTRANSPARENT_PEN);
        // The background keeps its RGB but is always drawn at alpha 210, whatever alpha it
        // carries.
        gc->SetBrush(wxBrush(wxColour(background.Red(), background.Green(), background.Blue(), 210)));
        // The box is drawn one pixel narrower and shorter than right - x and bottom - y, matching
        // geom_label_box.
        gc->DrawRectangle(l.x, l.y, l.right - l.x - 1, l.bottom - l.y - 1);
    }
    int ly = l.y;
    for (const auto& line : l.cells) {
        int cx = l.x;
        // Each cell starts at the sum of the previous columns' widths, so tab cells line up as
        // columns across lines.
        for (std::size_t j = 0; j < line.size(); ++j) {
            gc->DrawText(line[j], cx, ly);
            cx += l.colw[j];
        }
        ly += l.lineh;
    }
}

wxRect geom_label_box(const wxString& text, int x, int y, const wxFont& font, int alignment)
{
    const label_layout l = lay_out(text, x, y, font, alignment);
    return wxRect(l.x, l.y, l.right - l.x - 1, l.bottom - l.y - 1);
}

void geom_label_size(wxGraphicsContext* gc, const wxString& text, const wxFont& font, int& width, int& height)
{
    // The font is set on gc before measuring, but the measuring itself goes through
    // text_extent_gc.
    gc->SetFont(font, *wxBLACK);
    text_size(text, font, width, height);
}

void geom_draw_label_dc(wxDC& dc, const wxString& text, int x, int y, const wxFont& font, const wxColour& colour,
                        int alignment, const wxColour& background)
{
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    const label_layout l = lay_out(text, x, y, font, alignment);
    if (background.IsOk()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        // Unlike the graphics-context version, the background brush takes the colour as given,
        // with no alpha set.
        dc.SetBrush(wxBrush(background));
        dc.DrawRectangle(l.x, l.y, l.right - l.x - 1, l.bottom - l.y - 1);
    }
    int ly = l.y;
    for (const auto& line : l.cells) {
        int cx = l.x;
        for (std::size_t j = 0; j < line.size(); ++j) {
            dc.DrawText(line[j], cx, ly);
            cx += l.colw[j];
        }
        ly += l.lineh;
    }
}

void geom_label_size_dc(wxDC& dc, const wxString& text, const wxFont& font, int& width, int& height)
{
    dc.SetFont(font);
    text_size(text, font, width, height);
}
