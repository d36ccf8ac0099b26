#pragma once
// One loaded font face (internal to the drawing layer).
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gfx {

class FontFace {
public:
    // Takes the font file's bytes; nullptr when FreeType cannot read them.
    static std::shared_ptr<FontFace> load(std::shared_ptr<const std::vector<uint8_t>> bytes, long index = 0);
    ~FontFace();

    const std::string& family_name() const { return family_; }
    const std::string& postscript_name() const { return postscript_; }
    int style() const { return style_; } // FontStyle bits from the face
    bool is_type1() const { return type1_; }

    uint16_t em_height() const { return em_; }
    uint16_t cell_ascent() const { return ascent_; }
    uint16_t cell_descent() const { return descent_; }
    uint16_t line_spacing() const { return line_spacing_; }
    // Font units; all 0 unless the font asks for its lines to be spaced by them.
    struct TypoMetrics {
        uint16_t ascent = 0, descent = 0, line_gap = 0;
    };
    const TypoMetrics& typo_line_metrics() const { return typo_; }

    // Glyph index for a code point, 0 when the face has none.
    unsigned glyph_for(char32_t code) const;
    unsigned glyph_count() const { return metrics_face_ ? unsigned(metrics_face_->num_glyphs) : 0; }
    // Unhinted advance in font units.
    double advance(unsigned glyph) const;
    // The middle of the glyph's ink from its origin, in font units.
    double ink_centre(unsigned glyph) const;

    cairo_font_face_t* cairo_face() const { return cairo_face_; }

    // Installed through fontconfig (not one of the program's private fonts): text in it
    // may take characters it lacks from other installed fonts.
    bool installed() const { return installed_; }
    void set_installed() { installed_ = true; }

private:
    FontFace() = default;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    FT_Face metrics_face_ = nullptr;          // ours, for charmaps and advances
    cairo_font_face_t* cairo_face_ = nullptr; // owns a second FT_Face on the same bytes
    std::string family_, postscript_;
    int style_ = 0;
    bool type1_ = false;
    bool installed_ = false;
    FT_CharMap builtin_map_ = nullptr;
    FT_CharMap unicode_map_ = nullptr;
    FT_CharMap symbol_map_ = nullptr;
    uint16_t em_ = 0, ascent_ = 0, descent_ = 0, line_spacing_ = 0;
    TypoMetrics typo_;
    mutable std::unordered_map<unsigned, double> advances_;
};

// FreeType library shared by the layer.
FT_Library freetype_library();

// The installed face that draws a character an installed face lacks: the first of the
// fonts fontconfig ranks for the face's family and style that has it (as the toolkit's
// text does), or null.
std::shared_ptr<const FontFace> fallback_face(const FontFace& face, char32_t c);

} // namespace gfx
