// A TeX font of a DVI as a host font: the drawing layer's font for a TeX font name and
// size, its ascent and descent, and the character map from the TeX font's codes to
// UTF-16. Also the measuring of single glyphs that the engine's wide characters use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "platform/graphics/font.h"
#include "tex/fonts/char_maps.h"

// Which host font stands for a TeX font name.
struct HostFontChoice {
    std::string family;
    bool from_private_collection = false; // else the installed fonts
    CharMap char_map = nullptr;           // none: codes pass unchanged
    bool right_to_left = false;
    int style = gfx::FontStyleRegular;
};

HostFontChoice choose_host_font(std::string_view tex_name);

class DviFont {
public:
    // name: TeX font name without area; size in points; units_per_point: output units per
    // point (pixels per point for drawing, 1 for measuring in points).
    DviFont(std::string_view name, double size, double units_per_point);
    DviFont(const wxString& name, double size, double units_per_point);
    DviFont(const DviFont&) = delete;
    DviFont& operator=(const DviFont&) = delete;

    // The host code of a character: through the char map for codes below 256 when the
    // font has one, else the code itself (as 16 bits).
    std::uint16_t map_char(std::uint32_t code) const;

    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    const gfx::Font& font() const { return *font_; }
    // The font that draws one character given by its host code, and that font's ascent:
    // this font when it has the glyph, else (when this font exists) an installed stand-in
    // of the same size and style.
    const gfx::Font& font_for(char32_t code) const;
    double ascent_for(char32_t code) const;

    // How the engine's wide character with a Unicode code is drawn: the character it names,
    // whatever its code. A TeX text font draws it when its own layout holds that character
    // (a comma, an en dash, an ß); otherwise, and for every code of a TeX math font, the
    // stand-in does (a pound sign, a euro sign, an "<", whose places in a TeX font hold other
    // glyphs). Fonts of the host's own families hold Unicode characters and draw it themselves.
    struct Glyph {
        const gfx::Font* font = nullptr;
        char16_t code = 0; // in that font
        double ascent = 0;
    };
    Glyph wide_glyph(char32_t unicode) const;
    bool right_to_left() const { return right_to_left_; }
    // Whether the family was found (a missing one has ascent and descent 0 and draws nothing).
    bool available() const { return font_->IsAvailable(); }

private:
    bool has_glyph(char32_t code) const;

    std::unique_ptr<gfx::Font> font_;
    double ascent_ = 0;
    double descent_ = 0;
    std::unique_ptr<gfx::Font> stand_in_;
    double stand_in_ascent_ = 0;
    CharMap char_map_ = nullptr;
    // Set for the TeX fonts of the collection, whose codes are TeX's own layout; the text
    // layout only for the roman, bold, italic, slanted and sans fonts (not typewriter, not math).
    bool tex_layout_ = false;
    bool ot1_text_layout_ = false;
    bool right_to_left_ = false;
};

// Width, height and depth of one wide character (a Unicode code, drawn as
// DviFont::wide_glyph draws it) of a TeX font at a size in points, each in points times 65536 (truncated). Needs no
// display.
void measure_glyph(const char* name, std::uint16_t code, double size, int* width, int* height, int* depth);

// The engine's wide characters measured in the host font of their TeX font: name is the
// TeX font name (length bytes, not terminated), size the font size in scaled points;
// width, height and depth come back in scaled points.
void measure_wide_char_in_host_font(const unsigned char* name, int length, std::int32_t size, int code,
                                    std::int32_t* width, std::int32_t* height, std::int32_t* depth);

// The collection holding the fonts of "fonts.dat" (not owned; null until set). Setting it
// also installs measure_wide_char_in_host_font as the engine's wide-character measure.
void set_font_collection(const gfx::PrivateFontCollection* collection);
const gfx::PrivateFontCollection* font_collection();
