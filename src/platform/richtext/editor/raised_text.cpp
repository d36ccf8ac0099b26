#include "platform/richtext/editor/raised_text.h"

#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/script_placement.h"
#include "platform/richtext/text_decorations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>
#include <wx/dc.h>
#include <wx/settings.h>

namespace richtext {

namespace {

constexpr int kScriptEffects = wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT;

bool is_raised(const CharFormat& format)
{
    return format.script != 0 || format.raise != 0;
}

// Whether the attributes may make text raised or lowered: a script effect, or a format kept
// in the character style name (editor_char_format.h) that may be \up or \dn. A quick look
// before the attributes are read as a format.
bool may_raise(const wxRichTextAttr& attributes)
{
    return (attributes.HasTextEffects() && (attributes.GetTextEffects() & kScriptEffects) != 0) ||
           (attributes.HasCharacterStyleName() && attributes.GetCharacterStyleName().Contains(wxS("up=")));
}

// The font a superscript or subscript of the full-size font is drawn in, at print's share of
// its size. The fonts made are kept (the last few), so that a text measured again takes the
// very same font: a layout's context knows a font by its data (layout_dc.h).
wxFont script_font(const wxFont& full)
{
    struct Made {
        wxFont full, script;
    };
    static std::vector<Made> made;
    constexpr size_t kKept = 16;
    for (const Made& m : made)
        if (m.full == full)
            return m.script;
    wxFont script = full;
    if (full.IsUsingSizeInPixels())
        script.SetPixelSize(wxSize(0, std::max(1, int(std::lround(full.GetPixelSize().y * kScriptSizeRatio)))));
    else
        script.SetFractionalPointSize(full.GetFractionalPointSize() * kScriptSizeRatio);
    if (made.size() >= kKept)
        made.erase(made.begin());
    made.push_back({full, script});
    return script;
}

// How a raised or lowered text is shown on a context (pixels).
struct RaisedLook {
    wxRichTextAttr attributes;
    CharFormat format;
    wxFont full, font; // of its size, and the one it is drawn in
    int raise = 0;     // how far its baseline stands above its line's (below: negative)
    int room = 0;      // of \up (\dn: negative) alone, the room it takes above (below) its line
    int ascent = 0;    // how far the baseline of `font` lies below the top of the text drawn
    // Its full size's height and descent, the room for \up and \dn included: what it takes
    // of its line.
    int height = 0, descent = 0;
    // The full size's ascent, unmoved.
    int full_ascent = 0;
};

// A look, and what it was made of besides the text: the text's own attributes, its
// paragraph's and the basic style under them (its format and font), and the context's
// measures (the pixels a millimetre, its scale and resolution, its kind). A paragraph's
// layout measures each of its texts more than once, and each key lays the paragraph out
// again: a look is made once for all the texts of one format while these stay.
struct LookKey {
    wxRichTextAttr own, paragraph, basic;
    double px_per_mm = 0, font_scale = 0;
    double scale_x = 0, scale_y = 0;
    const std::type_info* dc_kind = nullptr;

    bool operator==(const LookKey& other) const
    {
        return px_per_mm == other.px_per_mm && font_scale == other.font_scale && scale_x == other.scale_x &&
               scale_y == other.scale_y && dc_kind == other.dc_kind && own == other.own &&
               paragraph == other.paragraph && basic == other.basic;
    }
};

struct KeptLook {
    LookKey key;
    std::optional<RaisedLook> look;
};

// The look kept for the key among the looks made last (shared by the texts that have
// them), or one made by `make` and kept.
template <typename Make>
std::shared_ptr<const KeptLook> shared_look(LookKey key, const Make& make)
{
    constexpr size_t kKept = 16;
    thread_local std::vector<std::shared_ptr<const KeptLook>> kept;
    for (const auto& look : kept)
        if (look->key == key)
            return look;
    auto made = std::make_shared<const KeptLook>(KeptLook{std::move(key), make()});
    if (kept.size() >= kKept)
        kept.erase(kept.begin());
    kept.push_back(made);
    return made;
}

// A raised or lowered text of the editor.
class RaisedText : public wxRichTextPlainText {
public:
    explicit RaisedText(const wxRichTextPlainText& text) : wxRichTextPlainText(text) {}
    RaisedText(const RaisedText&) = default;
    RaisedText& operator=(const RaisedText&) = delete;

    wxRichTextObject* Clone() const override { return new RaisedText(*this); }

    bool GetRangeSize(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                      wxRichTextDrawingContext& context, int flags, const wxPoint& position = wxPoint(0, 0),
                      const wxSize& parentSize = wxDefaultSize, wxArrayInt* partialExtents = nullptr) const override;
    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int style) override;

private:
    // How the text is shown on the context; none when its format no longer raises or
    // lowers it (the toolkit's own measures then stand) or it holds a tab. Kept while what
    // it is made of stays (KeptLook).
    std::optional<RaisedLook> Look(wxDC& dc, wxRichTextDrawingContext& context) const;
    std::optional<RaisedLook> MakeLook(wxDC& dc, wxRichTextDrawingContext& context, double px_per_mm) const;
    // The characters of the range as shown: a line break a blank, in capitals where the
    // format says so.
    wxString Shown(const wxRichTextRange& range, const CharFormat& format) const;

    mutable std::shared_ptr<const KeptLook> m_look;
};

std::optional<RaisedLook> RaisedText::Look(wxDC& dc, wxRichTextDrawingContext& context) const
{
    const auto* paragraph = wxDynamicCast(GetParent(), wxRichTextParagraph);
    const auto* box = paragraph ? wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
    if (!paragraph || !GetBuffer() || m_text.Find('\t') != wxNOT_FOUND)
        return std::nullopt;
    const double px_per_mm = editor_pixels_per_mm(*this, dc);
    // (attributes a context gives of its own are read each time; the context's resolution is
    // in the pixels a millimetre)
    if (context.HasVirtualAttributes(const_cast<RaisedText*>(this)))
        return MakeLook(dc, context, px_per_mm);
    double scale_x = 1, scale_y = 1;
    dc.GetUserScale(&scale_x, &scale_y);
    LookKey key{GetAttributes(),
                paragraph->GetAttributes(),
                box ? box->GetBasicStyle() : wxRichTextAttr(),
                px_per_mm,
                GetBuffer()->GetFontScale(),
                scale_x,
                scale_y,
                &typeid(dc)};
    if (!m_look || !(m_look->key == key))
        m_look = shared_look(std::move(key), [&] { return MakeLook(dc, context, px_per_mm); });
    return m_look->look;
}

std::optional<RaisedLook> RaisedText::MakeLook(wxDC& dc, wxRichTextDrawingContext& context, double px_per_mm) const
{
    const auto* paragraph = wxDynamicCast(GetParent(), wxRichTextParagraph);
    wxRichTextBuffer* buffer = GetBuffer();
    RaisedLook look;
    look.attributes = paragraph->GetCombinedAttributes(GetAttributes(), false);
    const_cast<RaisedText*>(this)->AdjustAttributes(look.attributes, context);
    look.format = editor_char_format(look.attributes);
    if (!is_raised(look.format))
        return std::nullopt;
    look.full = buffer->GetFontTable().FindFont(look.attributes);
    if (!look.full.IsOk())
        return std::nullopt;
    look.font = look.format.script != 0 ? script_font(look.full) : look.full;
    look.raise = int(std::lround(printed_raise(look.format, true) * px_per_mm));
    look.room = int(std::lround(printed_raise(look.format, false) * px_per_mm));

    wxCoord width = 0, height = 0, descent = 0;
    dc.SetFont(look.font);
    dc.GetTextExtent(wxS("X"), &width, &height, &descent);
    look.ascent = height - descent;
    dc.SetFont(look.full);
    dc.GetTextExtent(wxS("X"), &width, &height, &descent);
    const int full_height = dc.GetCharHeight();
    look.full_ascent = full_height - descent;
    look.height = full_height + std::abs(look.room);
    look.descent = descent + std::max(0, -look.room);
    return look;
}

wxString RaisedText::Shown(const wxRichTextRange& range, const CharFormat& format) const
{
    wxString shown = m_text.Mid(size_t(range.GetStart() - GetRange().GetStart()), size_t(range.GetLength()));
    shown.Replace(wxString(wxRichTextLineBreakChar), wxS(" "));
    if (format.caps || format.small_caps)
        shown.MakeUpper();
    return shown;
}

bool RaisedText::GetRangeSize(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                              wxRichTextDrawingContext& context, int flags, const wxPoint& position,
                              const wxSize& parentSize, wxArrayInt* partialExtents) const
{
    const std::optional<RaisedLook> look = Look(dc, context);
    if (!look)
        return wxRichTextPlainText::GetRangeSize(range, size, descent, dc, context, flags, position, parentSize,
                                                 partialExtents);
    if (!range.IsWithin(GetRange()))
        return false;
    const wxString shown = Shown(range, look->format);
    dc.SetFont(look->font);
    int width = 0;
    if (partialExtents) {
        // (each character's right edge, after what the array holds)
        const int before = partialExtents->IsEmpty() ? 0 : partialExtents->Last();
        wxArrayInt extents;
        if (!shown.empty())
            dc.GetPartialTextExtents(shown, extents);
        for (const int extent : extents)
            partialExtents->Add(before + extent);
        width = partialExtents->IsEmpty() ? 0 : partialExtents->Last();
    } else if (!shown.empty()) {
        wxCoord height = 0;
        dc.GetTextExtent(shown, &width, &height);
    }
    dc.SetFont(look->full);
    size = wxSize(width, look->height);
    descent = look->descent;
    return true;
}

bool RaisedText::Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
                      const wxRichTextSelection& selection, const wxRect& rect, int descent, int style)
{
    const std::optional<RaisedLook> look = Look(dc, context);
    if (!look)
        return wxRichTextPlainText::Draw(dc, context, range, selection, rect, descent, style);
    const wxString shown = Shown(range, look->format);
    if (shown.empty())
        return true;
    dc.SetFont(look->font);
    wxArrayInt extents;
    dc.GetPartialTextExtents(shown, extents);
    const auto x_after = [&](long count) { return count <= 0 ? 0 : extents[size_t(count) - 1]; };

    // The line's baseline, the text's own, and the box of its line's room (as a text of its
    // full size unmoved by a script: what a background fills).
    const int baseline = rect.y + rect.height - descent;
    const int top = baseline - look->raise - look->ascent;
    const int room_top = baseline - look->room - look->full_ascent;
    const int room_height = look->height - std::abs(look->room);

    // Drawn in up to three parts: before the selection, in it and after it.
    wxRichTextRange selected = wxRICHTEXT_NO_SELECTION;
    if (selection.IsValid()) {
        const wxRichTextRangeArray ranges = selection.GetSelectionForObject(this);
        if (!ranges.IsEmpty())
            selected = ranges[0];
    }
    const long first = range.GetStart();
    const long count = long(shown.length());
    const long from = std::clamp(selected.GetStart() - first, 0L, count);
    const long to = std::clamp(selected.GetEnd() + 1 - first, from, count);
    const struct {
        long begin, end;
        bool selected;
    } parts[] = {{0, from, false}, {from, to, true}, {to, count, false}};

    const wxColour text_colour = look->attributes.HasTextColour() && look->attributes.GetTextColour().IsOk()
                                     ? look->attributes.GetTextColour()
                                     : *wxBLACK;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const auto& part : parts) {
        if (part.begin >= part.end)
            continue;
        const int x0 = rect.x + x_after(part.begin), x1 = rect.x + x_after(part.end);
        wxColour colour = text_colour;
        if (part.selected) {
            const wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
            dc.SetBrush(wxBrush(fill));
            dc.SetPen(wxPen(fill));
            dc.DrawRectangle(wxRect(x0, rect.y, x1 - x0, rect.height));
            colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        } else if (look->attributes.HasBackgroundColour() && look->attributes.GetBackgroundColour().IsOk()) {
            const wxColour fill = look->attributes.GetBackgroundColour();
            dc.SetBrush(wxBrush(fill));
            dc.SetPen(wxPen(fill));
            dc.DrawRectangle(wxRect(x0, room_top, x1 - x0, room_height));
        }
        dc.SetTextForeground(colour);
        dc.DrawText(shown.Mid(size_t(part.begin), size_t(part.end - part.begin)), x0, top);
        // A strike-through stays where it crosses the text of its size, as in print.
        if (look->format.strike || look->format.double_strike) {
            const int stroke = screen_stroke(look->full_ascent);
            for (const Stroke& s : strike_strokes(look->format.double_strike, x0, x1,
                                                  baseline - look->room - look->full_ascent / 3, stroke)) {
                dc.SetPen(wxPen(colour, std::max(1, int(std::lround(s.width)))));
                dc.DrawLine(int(std::lround(s.x1)), int(std::lround(s.y1)), int(std::lround(s.x2)),
                            int(std::lround(s.y2)));
            }
        }
    }
    dc.SetFont(look->full);
    return true;
}

} // namespace

wxRichTextRange show_raised_text_as_printed(wxRichTextParagraph& paragraph, const wxRichTextRange& range)
{
    wxRichTextRange given = wxRICHTEXT_NONE;
    const bool paragraph_may_raise = may_raise(paragraph.GetAttributes());
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* text = dynamic_cast<wxRichTextPlainText*>(node->GetData());
        if (!text || dynamic_cast<RaisedText*>(text))
            continue;
        const wxRichTextRange own = text->GetRange();
        if (range != wxRICHTEXT_ALL && (own.GetEnd() < range.GetStart() || own.GetStart() > range.GetEnd()))
            continue;
        if ((!paragraph_may_raise && !may_raise(text->GetAttributes())) || text->GetText().Find('\t') != wxNOT_FOUND ||
            !is_raised(editor_char_format(paragraph.GetCombinedAttributes(text->GetAttributes(), false))))
            continue;
        auto* made = new RaisedText(*text);
        made->SetParent(&paragraph);
        made->Invalidate(wxRICHTEXT_ALL);
        node->SetData(made);
        text->Dereference();
        given = given == wxRICHTEXT_NONE ? own
                                         : wxRichTextRange(std::min(given.GetStart(), own.GetStart()),
                                                           std::max(given.GetEnd(), own.GetEnd()));
    }
    return given;
}

} // namespace richtext
