/*
 * A device context that draws onto another one while moving every x to where a line with widened
 * blanks shows it: the LineSpread's shown_x maps each laid-out x, and y passes through unchanged.
 * draw_shown_line hands one to a piece's Draw, so the toolkit draws text it measured as laid out,
 * and it lands at the shown places. Measuring, font metrics and size all come from the target, so
 * the toolkit's figures stay those of the unwidened line, while tools set here are set on the
 * target too. Text is cut into runs of spaces and of other characters, and a run of spaces is
 * drawn repeatedly across its widened room. The target and the spread are held by reference and
 * must outlive it.
 */
#include "platform/richtext/editor/spread_line_dc.h"

#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/layout_dc.h"

#include <algorithm>
#include <vector>

namespace richtext {

namespace {

class SpreadLineDCImpl : public wxDCImpl {
public:
    // Takes the target's current tools so that this DC's getters report what the target draws with
    // before anything is set here.
    SpreadLineDCImpl(wxDC* owner, wxDC& target, const LineSpread& spread)
        : wxDCImpl(owner), m_target(*target.GetImpl()), m_spread(spread)
    {
        m_window = target.GetWindow();
        m_ok = target.IsOk();
        m_contentScaleFactor = target.GetContentScaleFactor();
        m_font = target.GetFont();
        m_pen = target.GetPen();
        m_brush = target.GetBrush();
        m_backgroundBrush = target.GetBackground();
        m_backgroundMode = target.GetBackgroundMode();
        m_textForegroundColour = target.GetTextForeground();
        m_textBackgroundColour = target.GetTextBackground();
        take_coordinates(*this, target);
    }

    // The tools are set on the target as well.
    void SetFont(const wxFont& font) override
    {
        m_font = font;
        m_target.SetFont(font);
    }
    void SetPen(const wxPen& pen) override
    {
        m_pen = pen;
        m_target.SetPen(pen);
    }
    void SetBrush(const wxBrush& brush) override
    {
        m_brush = brush;
        m_target.SetBrush(brush);
    }
    void SetBackground(const wxBrush& brush) override
    {
        m_backgroundBrush = brush;
        m_target.SetBackground(brush);
    }
    void SetBackgroundMode(int mode) override
    {
        m_backgroundMode = mode;
        m_target.SetBackgroundMode(mode);
    }
    void SetTextForeground(const wxColour& colour) override
    {
        // The base keeps the colour, so this DC's getter agrees with the target's.
        wxDCImpl::SetTextForeground(colour);
        m_target.SetTextForeground(colour);
    }
    void SetTextBackground(const wxColour& colour) override
    {
        wxDCImpl::SetTextBackground(colour);
        m_target.SetTextBackground(colour);
    }
    void SetPalette(const wxPalette& palette) override { m_target.SetPalette(palette); }
    void SetLogicalFunction(wxRasterOperationMode function) override
    {
        m_logicalFunction = function;
        m_target.SetLogicalFunction(function);
    }
    void SetUserScale(double x, double y) override
    {
        wxDCImpl::SetUserScale(x, y);
        m_target.SetUserScale(x, y);
    }

    // Measuring is the target's.
    wxSize GetPPI() const override { return m_target.GetPPI(); }
    wxCoord GetCharHeight() const override { return m_target.GetCharHeight(); }
    wxCoord GetCharWidth() const override { return m_target.GetCharWidth(); }
    void DoGetFontMetrics(int* height, int* ascent, int* descent, int* internalLeading, int* externalLeading,
                          int* averageWidth) const override
    {
        m_target.DoGetFontMetrics(height, ascent, descent, internalLeading, externalLeading, averageWidth);
    }
    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent = nullptr,
                         wxCoord* leading = nullptr, const wxFont* font = nullptr) const override
    {
        m_target.DoGetTextExtent(text, width, height, descent, leading, font);
    }
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override
    {
        return m_target.DoGetPartialTextExtents(text, widths);
    }
    bool CanDrawBitmap() const override { return m_target.CanDrawBitmap(); }
    bool CanGetTextExtent() const override { return m_target.CanGetTextExtent(); }
    void DoGetSize(int* width, int* height) const override { m_target.DoGetSize(width, height); }
    void DoGetSizeMM(int* width, int* height) const override { m_target.DoGetSizeMM(width, height); }
    int GetDepth() const override { return m_target.GetDepth(); }
    wxLayoutDirection GetLayoutDirection() const override { return m_target.GetLayoutDirection(); }

    void Clear() override {}
    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        // Only x is moved. The width becomes the mapped right edge minus the mapped left edge, so
        // a region reaching across a widened gap grows by the widening it spans.
        const int left = X(x);
        m_target.DoSetClippingRegion(left, y, X(x + width) - left, height);
    }
    void DoSetDeviceClippingRegion(const wxRegion& region) override { m_target.DoSetDeviceClippingRegion(region); }
    void DestroyClippingRegion() override { m_target.DestroyClippingRegion(); }
    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord x, wxCoord y, wxColour* colour) const override
    {
        return m_target.DoGetPixel(X(x), y, colour);
    }

    // Drawing, at the shown places.
    void DoDrawPoint(wxCoord x, wxCoord y) override { m_target.DoDrawPoint(X(x), y); }
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override
    {
        m_target.DoDrawLine(X(x1), y1, X(x2), y2);
    }
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override
    {
        m_target.DoDrawArc(X(x1), y1, X(x2), y2, X(xc), yc);
    }
    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double start, double end) override
    {
        const int left = X(x);
        m_target.DoDrawEllipticArc(left, y, X(x + width) - left, height, start, end);
    }
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        const int left = X(x);
        // For example, if X maps 30 to 30 and 70 to 82, a rectangle 40 wide from 30 is drawn 52
        // wide, and its fill covers the widened room.
        m_target.DoDrawRectangle(left, y, X(x + width) - left, height);
    }
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double radius) override
    {
        const int left = X(x);
        m_target.DoDrawRoundedRectangle(left, y, X(x + width) - left, height, radius);
    }
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        const int left = X(x);
        m_target.DoDrawEllipse(left, y, X(x + width) - left, height);
    }
    void DoCrossHair(wxCoord, wxCoord) override {}
    void DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) override { m_target.DoDrawIcon(icon, X(x), y); }
    void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask) override
    {
        m_target.DoDrawBitmap(bitmap, X(x), y, useMask);
    }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override
    {
        m_target.DoDrawRotatedText(text, X(x), y, angle);
    }
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc, wxCoord ysrc,
                wxRasterOperationMode rop, bool useMask, wxCoord xsrcMask, wxCoord ysrcMask) override
    {
        // Only the destination's x is mapped; the width and the source stay as given, so a blit is
        // moved but never stretched.
        return m_target.DoBlit(X(xdest), ydest, width, height, source, xsrc, ysrc, rop, useMask, xsrcMask, ysrcMask);
    }
    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override
    {
        // The mapping is not a plain shift, so xoffset is added to each point before it is mapped,
        // and 0 is passed on in its place; yoffset passes through.
        const std::vector<wxPoint> shown = Shown(n, points, xoffset);
        m_target.DoDrawLines(n, shown.data(), 0, yoffset);
    }
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle) override
    {
        const std::vector<wxPoint> shown = Shown(n, points, xoffset);
        m_target.DoDrawPolygon(n, shown.data(), 0, yoffset, fillStyle);
    }

    // A text is drawn in runs of letters and runs of spaces, each at its shown place.
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override
    {
        wxArrayInt ends;
        // Without exactly one extent per character the runs cannot be placed, so the whole text is
        // drawn unspread at its mapped start.
        if (text.empty() || !m_target.DoGetPartialTextExtents(text, ends) || ends.size() != text.length()) {
            m_target.DoDrawText(text, X(x), y);
            return;
        }
        size_t start = 0;
        while (start < text.length()) {
            // Only the plain space counts as a blank. A run is the longest stretch whose
            // characters are all spaces or all not spaces.
            const bool blank = text[start] == ' ';
            size_t end = start + 1;
            while (end < text.length() && (text[end] == ' ') == blank)
                ++end;
            // ends[i] is the width of the text up to and including character i. For "ab  cd" at x
            // 10 with ends 5, 10, 13, 16, 21, 26, the runs span 10–20, 20–26 and 26–36, and the
            // middle one is stretched from X(20) to X(26) with its measured width 6.
            const int from = x + (start > 0 ? ends[start - 1] : 0), to = x + ends[end - 1];
            const wxString run = text.Mid(start, end - start);
            if (blank)
                DrawStretched(run, X(from), X(to), to - from, y);
            else
                m_target.DoDrawText(run, X(from), y);
            start = end;
        }
    }

private:
    // Where a laid-out x is shown along the line.
    int X(int x) const { return m_spread.shown_x(x); }

    std::vector<wxPoint> Shown(int n, const wxPoint points[], wxCoord xoffset) const
    {
        std::vector<wxPoint> shown(points, points + std::max(0, n));
        for (wxPoint& point : shown)
            point.x = X(point.x + xoffset);
        return shown;
    }

    // Spaces over a widened gap: drawn again along it, so that what they show (an
    // underline, a background) covers it.
    void DrawStretched(const wxString& run, int from, int to, int width, int y)
    {
        // A run measured as no width is drawn once at its start. This also keeps the loop below
        // from stepping by zero forever.
        if (width <= 0) {
            m_target.DoDrawText(run, from, y);
            return;
        }
        // Copies are laid end to end from `from`, and a last one is drawn ending at `to` but not
        // starting before `from`, so its underline or background covers the whole room. For from
        // 100, to 115 and width 6, copies go at 100 and 106, and the last at 109.
        for (int at = from; at + width < to; at += width)
            m_target.DoDrawText(run, at, y);
        m_target.DoDrawText(run, std::max(from, to - width), y);
    }

    // The target's implementation, drawn on and measured with; this DC owns neither it nor the
    // spread.
    wxDCImpl& m_target;
    const LineSpread& m_spread;
};

} // namespace

// The wxDC takes the new implementation as its own, and the implementation gets this DC as its
// owner.
SpreadLineDC::SpreadLineDC(wxDC& target, const LineSpread& spread) : wxDC(new SpreadLineDCImpl(this, target, spread)) {}

} // namespace richtext
