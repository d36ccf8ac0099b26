/*
 * Measures text for layout through the target context's own implementation and remembers the
 * answers: character height and width per font, and text extents and per-letter extents per font
 * and text. Fonts are told apart by an id from FontId, which keeps a copy of each font it meets.
 * The per-font and per-text caches are all keyed by that id. Construction copies the target's
 * window, state, scale factor, font, resolution and mapping (take_coordinates). From then on
 * SetFont and SetUserScale are passed on, so the target measures in the same font and scale. Every
 * drawing call does nothing, and pens, brushes and modes are only recorded.
 */
#include "platform/richtext/editor/layout_dc.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace richtext {

namespace {

// Texts measured in one layout are kept while there are few: a paragraph is measured
// again right away when it is laid out a second time at its own width, and short texts
// (a space, an "X" for the descent) come back for every paragraph.
constexpr size_t kMaxKeptTexts = 1024;

// Ids from FontId start at 1, so after construction no key holds font 0; two keys are equal only
// when both the font id and the text match.
struct TextKey {
    int font = 0;
    wxString text;
    bool operator==(const TextKey& other) const { return font == other.font && text == other.text; }
};

// The text's hash times 31 plus the font id; keys that collide are told apart by operator==.
struct TextKeyHash {
    size_t operator()(const TextKey& key) const
    {
        return std::hash<std::wstring_view>()(std::wstring_view(key.text.wc_str(), key.text.length())) * 31 +
               size_t(key.font);
    }
};

// All four outputs of one measurement are kept, so a later call asking for any of them is served
// without measuring again.
struct TextExtent {
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
};

// -1 means not measured yet; any measured value, zero included, is kept.
struct FontMetrics {
    wxCoord height = -1, width = -1;
};

class LayoutDCImpl : public wxDCImpl {
public:
    // m_target refers to the target's implementation, so the target must outlive this context. The
    // resolution is read here once and is never asked again.
    LayoutDCImpl(wxDC* owner, wxDC& target) : wxDCImpl(owner), m_target(*target.GetImpl()), m_ppi(target.GetPPI())
    {
        m_window = target.GetWindow();
        m_ok = target.IsOk();
        m_contentScaleFactor = target.GetContentScaleFactor();
        m_font = target.GetFont();
        // The target's current font gets its id, so measuring with no font given is keyed by it.
        m_fontId = FontId(m_font);
        // With the target's mapping, this context converts logical to device coordinates as the
        // target does.
        take_coordinates(*this, target);
    }

    wxSize GetPPI() const override { return m_ppi; }

    void SetFont(const wxFont& font) override
    {
        // The id is taken before the font is stored. The target is switched only when the id
        // changes: a font sharing ref data with the current one counts as the same font and is not
        // sent on.
        const int id = FontId(font);
        m_font = font;
        if (id != m_fontId)
            m_target.SetFont(font);
        m_fontId = id;
    }

    void SetUserScale(double x, double y) override
    {
        // The base keeps the scale for this context's own conversions; the target gets it too, so
        // what it measures is at that scale.
        wxDCImpl::SetUserScale(x, y);
        m_target.SetUserScale(x, y);
    }

    wxCoord GetCharHeight() const override
    {
        // operator[] adds an unmeasured {-1, -1} entry the first time a font id is asked for; the
        // maps are mutable so these const overrides can fill them.
        FontMetrics& metrics = m_metrics[m_fontId];
        if (metrics.height < 0)
            metrics.height = m_target.GetCharHeight();
        return metrics.height;
    }

    wxCoord GetCharWidth() const override
    {
        FontMetrics& metrics = m_metrics[m_fontId];
        if (metrics.width < 0)
            metrics.width = m_target.GetCharWidth();
        return metrics.width;
    }

    void DoGetFontMetrics(int* height, int* ascent, int* descent, int* internalLeading, int* externalLeading,
                          int* averageWidth) const override
    {
        // Not cached: every call goes to the target.
        m_target.DoGetFontMetrics(height, ascent, descent, internalLeading, externalLeading, averageWidth);
    }

    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent = nullptr,
                         wxCoord* leading = nullptr, const wxFont* font = nullptr) const override
    {
        // A font passed in takes the place of the current one, both in the key and in the
        // measuring below.
        TextKey key{font ? FontId(*font) : m_fontId, text};
        auto found = m_extents.find(key);
        if (found == m_extents.end()) {
            TextExtent extent;
            m_target.DoGetTextExtent(text, &extent.width, &extent.height, &extent.descent, &extent.leading, font);
            // When the cache is full it is emptied as a whole, then the new entry goes in.
            // Example: at 1024 entries, a new text leaves one entry, so the map never holds more
            // than kMaxKeptTexts.
            if (m_extents.size() >= kMaxKeptTexts)
                m_extents.clear();
            found = m_extents.emplace(std::move(key), extent).first;
        }
        const TextExtent& extent = found->second;
        // Outputs passed as null are left alone.
        if (width)
            *width = extent.width;
        if (height)
            *height = extent.height;
        if (descent)
            *descent = extent.descent;
        if (leading)
            *leading = extent.leading;
    }

    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override
    {
        // Keyed by the current font only, because this call takes no font.
        TextKey key{m_fontId, text};
        if (auto found = m_partialExtents.find(key); found != m_partialExtents.end()) {
            // On a hit, the kept widths are copied into the caller's array.
            widths = found->second;
            return true;
        }
        // A failure is not kept, so the same text is measured again next time.
        if (!m_target.DoGetPartialTextExtents(text, widths))
            return false;
        // Kept under the same limit as the extents, and emptied the same way.
        if (m_partialExtents.size() >= kMaxKeptTexts)
            m_partialExtents.clear();
        m_partialExtents.emplace(std::move(key), widths);
        return true;
    }

    // Reports that bitmaps cannot be drawn; the drawing calls below have no effect.
    bool CanDrawBitmap() const override { return false; }
    bool CanGetTextExtent() const override { return m_target.CanGetTextExtent(); }
    void DoGetSize(int* width, int* height) const override { m_target.DoGetSize(width, height); }
    void DoGetSizeMM(int* width, int* height) const override { m_target.DoGetSizeMM(width, height); }
    int GetDepth() const override { return m_target.GetDepth(); }
    wxLayoutDirection GetLayoutDirection() const override { return m_target.GetLayoutDirection(); }

    // Drawing tools are remembered, drawing goes nowhere.
    void SetPen(const wxPen& pen) override { m_pen = pen; }
    void SetBrush(const wxBrush& brush) override { m_brush = brush; }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }
    void Clear() override {}
    void DoSetClippingRegion(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoSetDeviceClippingRegion(const wxRegion&) override {}
    // Flood fills, pixel reads and blits all report failure.
    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
    void DoDrawPoint(wxCoord, wxCoord) override {}
    void DoDrawLine(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoDrawArc(wxCoord, wxCoord, wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoDrawEllipticArc(wxCoord, wxCoord, wxCoord, wxCoord, double, double) override {}
    void DoDrawRectangle(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoDrawRoundedRectangle(wxCoord, wxCoord, wxCoord, wxCoord, double) override {}
    void DoDrawEllipse(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoCrossHair(wxCoord, wxCoord) override {}
    void DoDrawIcon(const wxIcon&, wxCoord, wxCoord) override {}
    void DoDrawBitmap(const wxBitmap&, wxCoord, wxCoord, bool) override {}
    void DoDrawText(const wxString&, wxCoord, wxCoord) override {}
    void DoDrawRotatedText(const wxString&, wxCoord, wxCoord, double) override {}
    bool DoBlit(wxCoord, wxCoord, wxCoord, wxCoord, wxDC*, wxCoord, wxCoord, wxRasterOperationMode, bool, wxCoord,
                wxCoord) override
    {
        return false;
    }
    void DoDrawLines(int, const wxPoint[], wxCoord, wxCoord) override {}
    void DoDrawPolygon(int, const wxPoint[], wxCoord, wxCoord, wxPolygonFillMode) override {}

private:
    // A font is known by its shared data: fonts from the buffer's font table share it, and
    // a changed font gets data of its own. The fonts are kept, so that no data is freed
    // and taken again for another font while this context lives.
    int FontId(const wxFont& font) const
    {
        // Looked up by the pointer to the font's shared data. A new font's copy is pushed before
        // its id is taken, so the first font gets id 1, the second 2, and so on. Keeping the copy
        // holds its data alive, so a later font cannot get the same pointer.
        const wxObjectRefData* data = font.GetRefData();
        if (auto found = m_fontIds.find(data); found != m_fontIds.end())
            return found->second;
        m_fonts.push_back(font);
        const int id = int(m_fonts.size());
        m_fontIds.emplace(data, id);
        return id;
    }

    // The target's implementation; every measurement that is not cached goes to it.
    wxDCImpl& m_target;
    const wxSize m_ppi;
    // Id of the font last set; all the caches are keyed by it.
    int m_fontId = 0;
    mutable std::vector<wxFont> m_fonts;
    mutable std::unordered_map<const wxObjectRefData*, int> m_fontIds;
    mutable std::unordered_map<int, FontMetrics> m_metrics;
    mutable std::unordered_map<TextKey, TextExtent, TextKeyHash> m_extents;
    mutable std::unordered_map<TextKey, wxArrayInt, TextKeyHash> m_partialExtents;
};

} // namespace

// The wxDCImpl:: qualified calls set only the implementation's own state, passing over overrides
// such as LayoutDCImpl::SetUserScale, which would also change the target. The map mode is set
// first because wxWidgets' base SetMapMode sets a logical scale for the mode; the target's own
// logical scale then replaces it.
void take_coordinates(wxDCImpl& impl, const wxDC& target)
{
    impl.wxDCImpl::SetMapMode(target.GetMapMode());
    // The same pair receives the logical scale first and then the user scale.
    double x = 1, y = 1;
    target.GetLogicalScale(&x, &y);
    impl.wxDCImpl::SetLogicalScale(x, y);
    target.GetUserScale(&x, &y);
    impl.wxDCImpl::SetUserScale(x, y);
    const wxPoint logical = target.GetLogicalOrigin(), device = target.GetDeviceOrigin();
    impl.wxDCImpl::SetLogicalOrigin(logical.x, logical.y);
    impl.wxDCImpl::SetDeviceOrigin(device.x, device.y);
}

// The new implementation, made with this context as its owner, is given to wxDC, which owns it
// from then on.
LayoutDC::LayoutDC(wxDC& target) : wxDC(new LayoutDCImpl(this, target)) {}

} // namespace richtext
