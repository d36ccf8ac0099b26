#include "tex/fonts/dvi_font.h"

#include <cmath>

#include "platform/finite_numbers.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"
#include "platform/graphics/string_format.h"
#include "tex/engine/tex_part53_extensions.h"

namespace {

// Not owned, and read by each DviFont constructor. A font built before set_font_collection looks
// up its collection names among the installed fonts.
const gfx::PrivateFontCollection* g_collection = nullptr;

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// This is the rest of the name after the family prefix: "swtimesbi" leaves "bi" and gives bold
// italic. An empty or any other suffix gives regular.
int style_from_suffix(std::string_view suffix)
{
    if (suffix == "b")
        return gfx::FontStyleBold;
    if (suffix == "i")
        return gfx::FontStyleItalic;
    if (suffix == "bi")
        return gfx::FontStyleBoldItalic;
    return gfx::FontStyleRegular;
}

// The installed family and style that stand in for a TeX font's missing characters: sans
// and typewriter fonts by their kind, everything else by a serif; bold and slanted or
// italic shapes as the TeX name tells (cmbx10, cmti10, cmsl10, cmmi10, cmbxti10).
HostFontChoice stand_in_for(std::string_view name)
{
    HostFontChoice choice;
    choice.family = "Times New Roman";
    // Substrings are searched anywhere in the name, and "ss" wins over "tt". cmbxti10 gets Times
    // New Roman, bold from "bx" and italic from "ti"; cmmi10 gets an italic serif through "mi".
    if (name.find("ss") != std::string_view::npos)
        choice.family = "Arial";
    else if (name.find("tt") != std::string_view::npos)
        choice.family = "Courier New";
    int style = gfx::FontStyleRegular;
    if (name.find("bx") != std::string_view::npos || name.find("cmb") == 0)
        style |= gfx::FontStyleBold;
    if (name.find("ti") != std::string_view::npos || name.find("sl") != std::string_view::npos ||
        name.find("mi") != std::string_view::npos)
        style |= gfx::FontStyleItalic;
    choice.style = style;
    return choice;
}

// TeX's text fonts of Computer Modern, laid out as OT1: not the math fonts (math italic,
// symbols, extension) and not the typewriter fonts, whose layout differs in its punctuation.
bool has_ot1_text_layout(std::string_view name)
{
    if (name.substr(0, 2) != "cm")
        return false;
    for (std::string_view other : {"cmmi", "cmsy", "cmex", "cmbsy"})
        if (starts_with(name, other))
            return false;
    return name.find("tt") == std::string_view::npos;
}

double cell_ascent(const gfx::FontFamily& family, int style, double size, double units_per_point)
{
    const double em = family.GetEmHeight(style);
    // An em height that is zero, negative or NaN gives an ascent of 0. Example: size 10, em 2048
    // and cell ascent 1536 give 7.5 units at one unit per point.
    if (!(em > 0))
        return 0;
    const double ascent = size / em * family.GetCellAscent(style) * units_per_point;
    return platform::finite_or(ascent, 0);
}

} // namespace

HostFontChoice choose_host_font(std::string_view name)
{
    HostFontChoice choice;
    // Prefixes are tested in this order and the first match wins. A name matching none is taken as
    // a collection family under its own name and mapped by cm_to_unicode, which makes it a
    // TeX-layout font in the constructor.
    if (name == "spec_no") {
        choice.family = "spec_no";
        choice.from_private_collection = true;
    } else if (starts_with(name, "swtimes")) {
        choice.family = "Times New Roman";
        choice.char_map = &ot1_to_unicode;
        choice.style = style_from_suffix(name.substr(7));
    } else if (starts_with(name, "arial")) {
        choice.family = "Arial";
        choice.char_map = &ot1_to_unicode;
        choice.style = style_from_suffix(name.substr(5));
    } else if (starts_with(name, "aealmohanad")) {
        choice.family = "ALMohanad";
        choice.from_private_collection = true;
        choice.char_map = &arabic_to_unicode;
        choice.right_to_left = true;
    } else if (starts_with(name, "aedimnah")) {
        choice.family = "Dimnah";
        choice.from_private_collection = true;
        choice.char_map = &arabic_to_unicode;
        choice.right_to_left = true;
    } else {
        choice.family = std::string(name);
        choice.from_private_collection = true;
        choice.char_map = &cm_to_unicode;
    }
    return choice;
}

DviFont::DviFont(std::string_view name, double size, double units_per_point)
{
    const HostFontChoice choice = choose_host_font(name);
    // Without an installed collection the private names are looked up among the system fonts.
    const gfx::PrivateFontCollection* collection = choice.from_private_collection ? g_collection : nullptr;
    gfx::FontFamily family(choice.family, collection);
    font_ = std::make_unique<gfx::Font>(family, static_cast<float>(size), choice.style, gfx::Unit::Point);
    char_map_ = choice.char_map;
    right_to_left_ = choice.right_to_left;
    const double em = family.GetEmHeight(choice.style);
    // Ascent and descent stay 0 for an unavailable family or a non-positive em. Both go back to 0
    // if either comes out infinite or NaN.
    if (em > 0 && font_->IsAvailable()) {
        ascent_ = size / em * family.GetCellAscent(choice.style) * units_per_point;
        descent_ = size / em * family.GetCellDescent(choice.style) * units_per_point;
        if (!std::isfinite(ascent_) || !std::isfinite(descent_))
            ascent_ = descent_ = 0;
    }
    // The host's own families (Times New Roman, Arial) have every character they can
    // have; the TeX fonts of the collection get a stand-in.
    tex_layout_ = choice.char_map == &cm_to_unicode;
    ot1_text_layout_ = tex_layout_ && has_ot1_text_layout(name);
    if (choice.from_private_collection && choice.family != "spec_no") {
        const HostFontChoice other = stand_in_for(name);
        gfx::FontFamily stand_in_family(other.family);
        stand_in_ = std::make_unique<gfx::Font>(stand_in_family, static_cast<float>(size), other.style,
                                                gfx::Unit::Point);
        stand_in_ascent_ = cell_ascent(stand_in_family, other.style, size, units_per_point);
    }
}

bool DviFont::has_glyph(char32_t code) const
{
    // Glyph index 0 means no glyph, so a code without its own glyph, or a font without a face,
    // answers false.
    return font_->face() != nullptr && font_->face()->glyph_for(code) != 0;
}

const gfx::Font& DviFont::font_for(char32_t code) const
{
    // A TeX font that is missing altogether stays missing: its text draws nothing.
    if (stand_in_ != nullptr && stand_in_->IsAvailable() && font_->IsAvailable() && !has_glyph(code))
        return *stand_in_;
    return *font_;
}

double DviFont::ascent_for(char32_t code) const
{
    // Compares addresses to learn which font font_for chose, so the ascent always belongs to the
    // font that draws the code.
    return &font_for(code) == stand_in_.get() ? stand_in_ascent_ : ascent_;
}

DviFont::Glyph DviFont::wide_glyph(char32_t unicode) const
{
    const auto code = static_cast<char16_t>(unicode);
    if (!tex_layout_)
        return {&font_for(code), code, ascent_for(code)};
    const int tex_code = ot1_text_layout_ ? ot1_code_of(unicode) : -1;
    // An OT1 text font draws from the slot that cm_to_unicode gives. U+00DF finds OT1 code 25 and
    // is drawn from 188 (25 + 163); U+2013 finds 123 and is drawn from 123.
    if (tex_code >= 0) {
        const char16_t own = cm_to_unicode(static_cast<std::uint8_t>(tex_code));
        if (has_glyph(own))
            return {font_.get(), own, ascent_};
    }
    // A TeX font that is missing altogether stays missing: its text draws nothing.
    if (stand_in_ != nullptr && stand_in_->IsAvailable() && font_->IsAvailable())
        return {stand_in_.get(), code, stand_in_ascent_};
    return {font_.get(), code, ascent_};
}

std::uint16_t DviFont::map_char(std::uint32_t code) const
{
    // Codes of 256 and above, and every code of a font without a map (spec_no), pass through cut
    // to 16 bits.
    if (char_map_ != nullptr && code < 256)
        return char_map_(static_cast<std::uint8_t>(code));
    return static_cast<std::uint16_t>(code);
}

void measure_glyph(const char* name, std::uint16_t code, double size, int* width, int* height, int* depth)
{
    // The 1x1 canvas only supplies a Graphics to measure with. The point page unit and
    // units_per_point of 1 keep every value in points.
    gfx::ImageCanvas canvas(1, 1);
    gfx::Graphics& graphics = canvas.graphics();
    graphics.SetPageUnit(gfx::Unit::Point);
    DviFont font(std::string_view(name != nullptr ? name : ""), size, 1.0);
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoFitBlackBox);
    // The height follows whichever font draws the glyph, but the depth always uses this font's
    // descent.
    const DviFont::Glyph glyph = font.wide_glyph(code);
    const char16_t text[1] = {glyph.code};
    gfx::RectF box;
    // A failed measurement gives an empty box, so the width is 0.
    if (graphics.MeasureString(std::u16string_view(text, 1), *glyph.font, gfx::PointF(0, 0), format, &box) !=
        gfx::Status::Ok)
        box = gfx::RectF();
    *width = platform::truncated_saturating(static_cast<double>(box.Width) * 65536.0);
    *height = platform::truncated_saturating(glyph.ascent * 65536.0);
    *depth = platform::truncated_saturating(font.descent() * 65536.0);
}

void set_font_collection(const gfx::PrivateFontCollection* collection)
{
    g_collection = collection;
    // From here on the engine measures its wide characters in the host fonts.
    texwx::set_tex_wide_char_measure(&measure_wide_char_in_host_font);
}

const gfx::PrivateFontCollection* font_collection()
{
    return g_collection;
}

void measure_wide_char_in_host_font(const unsigned char* name, int length, std::int32_t size, int code,
                                    std::int32_t* width, std::int32_t* height, std::int32_t* depth)
{
    // The name is copied to get a terminator, and a length of 0 or less gives an empty name.
    // Scaled points become points (655360 → 10 pt), and the code is cut to 16 bits.
    std::string text(reinterpret_cast<const char*>(name), length > 0 ? static_cast<std::size_t>(length) : 0);
    int w = 0, h = 0, d = 0;
    measure_glyph(text.c_str(), static_cast<std::uint16_t>(code), size / 65536.0, &w, &h, &d);
    *width = w;
    *height = h;
    *depth = d;
}
