#include "platform/richtext/editor/editor_char_format.h"

#include "platform/richtext/rich_text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <wx/arrstr.h>

namespace richtext {

namespace {

// Formats the editor cannot show are kept in a run's character style name: "qm-rtf ul=KEYWORD
// up=N fam=KEYWORD prq=N v rtl face=NAME" (hidden text, which is also an object that shows
// nothing: editor_hidden_field).
const wxChar* const kKeptFormatPrefix = wxS("qm-rtf ");

constexpr int kEffects = wxTEXT_ATTR_EFFECT_STRIKETHROUGH | wxTEXT_ATTR_EFFECT_DOUBLE_STRIKETHROUGH |
                         wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT | wxTEXT_ATTR_EFFECT_CAPITALS |
                         wxTEXT_ATTR_EFFECT_SMALL_CAPITALS;

wxColour colour_of(int32_t rgb)
{
    return wxColour((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

int32_t rgb_of(const wxColour& c)
{
    return (int32_t(c.Red()) << 16) | (int32_t(c.Green()) << 8) | c.Blue();
}

// The editor's nearest underline: double, wavy or a single line.
wxTextAttrUnderlineType underline_type(const CharFormat& f)
{
    if (!f.underline)
        return wxTEXT_ATTR_UNDERLINE_NONE;
    switch (f.underline_style) {
    case UnderlineStyle::Double: return wxTEXT_ATTR_UNDERLINE_DOUBLE;
    case UnderlineStyle::Wave:
    case UnderlineStyle::HeavyWave:
    case UnderlineStyle::DoubleWave: return wxTEXT_ATTR_UNDERLINE_SPECIAL;
    default: return wxTEXT_ATTR_UNDERLINE_SOLID;
    }
}

// What the editor's attributes cannot say of the format, as a character style name.
wxString kept_format(const CharFormat& f)
{
    wxString kept;
    if (f.underline && f.underline_style != UnderlineStyle::Single && f.underline_style != UnderlineStyle::Double &&
        f.underline_style != UnderlineStyle::Wave)
        kept << " ul=" << underline_keyword(f.underline_style);
    if (f.raise != 0)
        kept << " up=" << f.raise;
    if (f.family != FaceFamily::Nil)
        kept << " fam=" << face_family_keyword(f.family);
    if (f.pitch != 0)
        kept << " prq=" << f.pitch;
    if (f.hidden)
        kept << " v";
    if (f.rtl)
        kept << " rtl";
    // Last, since a face's name holds spaces: the face the editor shows in place of one
    // that is not installed.
    if (!stand_in_face(f).empty())
        kept << " face=" << wxString::FromUTF8(f.face);
    return kept.empty() ? kept : kKeptFormatPrefix + kept.Mid(1);
}

// What a kept name says. The last of an item given twice stands; an underline style
// stands only for underlined text, and the face only where it is the one shown.
struct KeptItems {
    std::optional<int> raise;
    std::optional<FaceFamily> family;
    std::optional<int> pitch;
    bool hidden = false;
    bool rtl = false;
    std::optional<UnderlineStyle> underline_style;
    std::string face;
};

KeptItems parse_kept_format(const wxString& name)
{
    KeptItems kept;
    wxString items = name.Mid(wxStrlen(kKeptFormatPrefix));
    if (const int at = items.Find(wxS("face=")); at != wxNOT_FOUND && (at == 0 || items[size_t(at - 1)] == ' ')) {
        kept.face = items.Mid(size_t(at) + 5).utf8_string();
        items = items.Left(size_t(at));
    }
    for (const wxString& item : wxSplit(items.Trim(), ' ', '\0')) {
        long n = 0;
        if (item.StartsWith(wxS("up=")) && item.Mid(3).ToLong(&n)) {
            kept.raise = int(std::clamp<long>(n, -3276, 3276));
        } else if (item.StartsWith(wxS("fam="))) {
            for (int i = 0; i < kFaceFamilies; ++i)
                if (item.Mid(4) == face_family_keyword(FaceFamily(i)))
                    kept.family = FaceFamily(i);
        } else if (item.StartsWith(wxS("prq=")) && item.Mid(4).ToLong(&n)) {
            kept.pitch = int(std::clamp<long>(n, 0, 2));
        } else if (item == wxS("v")) {
            kept.hidden = true;
        } else if (item == wxS("rtl")) {
            kept.rtl = true;
        } else if (item.StartsWith(wxS("ul="))) {
            for (int i = 0; i < kUnderlineStyles; ++i)
                if (item.Mid(3) == underline_keyword(UnderlineStyle(i)))
                    kept.underline_style = UnderlineStyle(i);
        }
    }
    return kept;
}

// Each name is read once: a layout asks for the format of every run of a paragraph, and a
// text holds few names.
const KeptItems& kept_items(const wxString& name)
{
    constexpr size_t kMaxNames = 1024;
    thread_local std::unordered_map<std::wstring, KeptItems> read;
    std::wstring key(name.wc_str(), name.length());
    if (const auto found = read.find(key); found != read.end())
        return found->second;
    if (read.size() >= kMaxNames)
        read.clear();
    return read.emplace(std::move(key), parse_kept_format(name)).first->second;
}

void read_kept_format(const wxString& name, CharFormat& f)
{
    if (!name.StartsWith(kKeptFormatPrefix))
        return;
    const KeptItems& kept = kept_items(name);
    if (kept.raise)
        f.raise = *kept.raise;
    if (kept.family)
        f.family = *kept.family;
    if (kept.pitch)
        f.pitch = *kept.pitch;
    f.hidden = f.hidden || kept.hidden;
    f.rtl = f.rtl || kept.rtl;
    if (kept.underline_style && f.underline)
        f.underline_style = *kept.underline_style;
    // The face shown stands for the one kept until another face is chosen.
    if (!kept.face.empty()) {
        CharFormat with_kept_face = f;
        with_kept_face.face = kept.face;
        if (stand_in_face(with_kept_face) == f.face)
            f.face = kept.face;
    }
}

} // namespace

wxRichTextAttr editor_char_attributes(const CharFormat& f)
{
    wxRichTextAttr a;
    // A face that is not installed shows in the face print draws it in.
    const std::string stand_in = stand_in_face(f);
    a.SetFontFaceName(wxString::FromUTF8(stand_in.empty() ? f.face : stand_in));
    // The editor holds whole points: a half point is rounded up while editing.
    a.SetFontPointSize(std::max(1, (f.half_points + 1) / 2));
    a.SetFontWeight(f.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    a.SetFontStyle(f.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    a.SetFontUnderlined(underline_type(f));
    int effects = 0;
    if (f.strike)
        effects |= wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
    if (f.double_strike)
        effects |= wxTEXT_ATTR_EFFECT_DOUBLE_STRIKETHROUGH;
    if (f.caps)
        effects |= wxTEXT_ATTR_EFFECT_CAPITALS;
    if (f.small_caps)
        effects |= wxTEXT_ATTR_EFFECT_SMALL_CAPITALS;
    if (f.script == 1)
        effects |= wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
    if (f.script == 2)
        effects |= wxTEXT_ATTR_EFFECT_SUBSCRIPT;
    a.SetTextEffects(effects);
    a.SetTextEffectFlags(kEffects);
    a.SetTextColour(f.color >= 0 ? colour_of(f.color) : *wxBLACK);
    if (f.highlight >= 0)
        a.SetBackgroundColour(colour_of(f.highlight));
    const wxString kept = kept_format(f);
    if (!kept.empty())
        a.SetCharacterStyleName(kept);
    return a;
}

CharFormat editor_char_format(const wxRichTextAttr& a)
{
    CharFormat f;
    if (a.HasFontFaceName() && !a.GetFontFaceName().empty())
        f.face = a.GetFontFaceName().utf8_string();
    if (f.face == "Symbol")
        f.charset = 2;
    if (a.HasFontSize())
        f.half_points = std::clamp(int(std::lround(a.GetFontSize() * 2.0)), 2, 3276);
    f.bold = a.HasFontWeight() && a.GetFontWeight() >= wxFONTWEIGHT_BOLD;
    f.italic = a.HasFontItalic() && a.GetFontStyle() == wxFONTSTYLE_ITALIC;
    f.underline = a.HasFontUnderlined() && a.GetFontUnderlined();
    if (f.underline && a.GetUnderlineType() == wxTEXT_ATTR_UNDERLINE_DOUBLE)
        f.underline_style = UnderlineStyle::Double;
    else if (f.underline && a.GetUnderlineType() == wxTEXT_ATTR_UNDERLINE_SPECIAL)
        f.underline_style = UnderlineStyle::Wave;
    if (a.HasTextEffects()) {
        const int e = a.GetTextEffects() & a.GetTextEffectFlags();
        f.strike = (e & wxTEXT_ATTR_EFFECT_STRIKETHROUGH) != 0;
        f.double_strike = (e & wxTEXT_ATTR_EFFECT_DOUBLE_STRIKETHROUGH) != 0;
        f.caps = (e & wxTEXT_ATTR_EFFECT_CAPITALS) != 0;
        f.small_caps = (e & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) != 0;
        f.script = (e & wxTEXT_ATTR_EFFECT_SUPERSCRIPT) ? 1 : (e & wxTEXT_ATTR_EFFECT_SUBSCRIPT) ? 2 : 0;
    }
    if (a.HasTextColour() && a.GetTextColour().IsOk() && a.GetTextColour() != *wxBLACK)
        f.color = rgb_of(a.GetTextColour());
    if (a.HasBackgroundColour())
        f.highlight = rgb_of(a.GetBackgroundColour());
    if (a.HasCharacterStyleName())
        read_kept_format(a.GetCharacterStyleName(), f);
    return f;
}

bool kept_right_to_left(const wxRichTextParagraph& paragraph, const wxRichTextAttr& attributes)
{
    // (combined, the attributes of the text stand over its paragraph's, and those over the
    // basic style of the paragraph's box)
    const auto* box = wxDynamicCast(paragraph.GetParent(), wxRichTextParagraphLayoutBox);
    for (const wxRichTextAttr* attr : {&attributes, &paragraph.GetAttributes(), box ? &box->GetBasicStyle() : nullptr})
        if (attr && attr->HasCharacterStyleName()) {
            const wxString& name = attr->GetCharacterStyleName();
            return name.StartsWith(kKeptFormatPrefix) && kept_items(name).rtl;
        }
    return false;
}

} // namespace richtext
