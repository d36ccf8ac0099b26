#include "platform/graphics/font_face.h"

#include "platform/foreign_leak_pause.h"

#include <cairo-ft.h>
#include FT_TRUETYPE_TABLES_H
#include FT_FONT_FORMATS_H
#include FT_TYPE1_TABLES_H

#include <algorithm>
#include <mutex>

namespace gfx {

FT_Library freetype_library()
{
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

namespace {

struct CairoFaceHolder {
    FT_Face face;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

const cairo_user_data_key_t kFaceKey = {};

// Cairo calls it when the face goes, perhaps while it finishes a PDF under a leak pause.
void release_cairo_face(void* p)
{
    [[maybe_unused]] const platform::OwnCodeInForeignCall ours; // nothing without the sanitizers
    auto* holder = static_cast<CairoFaceHolder*>(p);
    FT_Done_Face(holder->face);
    delete holder;
}

// A Unicode map of the whole repertoire (Windows UCS-4 or Unicode full repertoire), not
// only of the Basic Multilingual Plane: an emoji or a mathematical letter is found in it.
bool covers_all_planes(FT_CharMap map)
{
    return (map->platform_id == 3 && map->encoding_id == 10) ||
           (map->platform_id == 0 && (map->encoding_id == 4 || map->encoding_id == 6));
}

uint16_t clamp16(long v)
{
    return static_cast<uint16_t>(std::clamp<long>(v, 0, 65535));
}

// TeX code c of the Computer Modern layouts from the code it was moved to (0-9 at
// 161-170, 10-32 at 173-195, 127 at 196), or -1.
int cm_code_from_moved(char32_t u)
{
    if (u >= 161 && u <= 170)
        return int(u - 161);
    if (u >= 173 && u <= 195)
        return int(u - 163);
    if (u == 196)
        return 127;
    return -1;
}

} // namespace

std::shared_ptr<FontFace> FontFace::load(std::shared_ptr<const std::vector<uint8_t>> bytes, long index)
{
    FT_Library lib = freetype_library();
    if (!lib || !bytes || bytes->empty() || bytes->size() > 64u * 1024 * 1024)
        return nullptr;
    std::shared_ptr<FontFace> f(new FontFace());
    f->bytes_ = bytes;
    if (FT_New_Memory_Face(lib, bytes->data(), FT_Long(bytes->size()), index, &f->metrics_face_) != 0) {
        f->metrics_face_ = nullptr;
        return nullptr;
    }
    FT_Face face = f->metrics_face_;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;
    f->family_ = face->family_name ? face->family_name : "";
    const char* ps = FT_Get_Postscript_Name(face);
    f->postscript_ = ps ? ps : "";
    f->style_ = ((face->style_flags & FT_STYLE_FLAG_BOLD) ? 1 : 0) |
                ((face->style_flags & FT_STYLE_FLAG_ITALIC) ? 2 : 0);
    const char* format = FT_Get_Font_Format(face);
    f->type1_ = format && std::string(format) == "Type 1";
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap cm = face->charmaps[i];
        if (cm->encoding == FT_ENCODING_UNICODE && (!f->unicode_map_ || covers_all_planes(cm)))
            f->unicode_map_ = cm;
        else if (cm->encoding == FT_ENCODING_MS_SYMBOL && !f->symbol_map_)
            f->symbol_map_ = cm;
        else if (cm->platform_id == 7 && !f->builtin_map_) // the font's own (Adobe) encoding
            f->builtin_map_ = cm;
    }
    f->em_ = clamp16(face->units_per_EM);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        f->ascent_ = clamp16(os2->usWinAscent);
        f->descent_ = clamp16(os2->usWinDescent);
        long hhea = long(face->ascender) - face->descender;
        if (auto* hh = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
            hhea += hh->Line_Gap;
        f->line_spacing_ = clamp16(std::max<long>(hhea, long(f->ascent_) + f->descent_));
        // OpenType's USE_TYPO_METRICS: lines are to be spaced by the typographic values
        // (math fonts, whose Windows values cover their tallest operators).
        if ((os2->fsSelection & 0x80) && os2->sTypoAscender > 0 && os2->sTypoDescender <= 0 && os2->sTypoLineGap >= 0)
            f->typo_ = {clamp16(os2->sTypoAscender), clamp16(-os2->sTypoDescender), clamp16(os2->sTypoLineGap)};
    } else if (f->type1_) {
        f->ascent_ = clamp16(face->bbox.yMax);
        f->descent_ = clamp16(-face->bbox.yMin);
        f->line_spacing_ = clamp16(long(f->ascent_) + f->descent_);
    } else {
        f->ascent_ = clamp16(face->ascender);
        f->descent_ = clamp16(-face->descender);
        f->line_spacing_ = clamp16(std::max<long>(face->height, long(f->ascent_) + f->descent_));
    }

    // Cairo gets its own FT_Face: it sets sizes and loads glyphs on it as it likes.
    FT_Face drawing_face = nullptr;
    if (FT_New_Memory_Face(lib, bytes->data(), FT_Long(bytes->size()), index, &drawing_face) != 0)
        return nullptr;
    f->cairo_face_ = cairo_ft_font_face_create_for_ft_face(drawing_face, FT_LOAD_NO_HINTING);
    auto* holder = new CairoFaceHolder{drawing_face, bytes};
    if (cairo_font_face_status(f->cairo_face_) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(f->cairo_face_, &kFaceKey, holder, release_cairo_face) != CAIRO_STATUS_SUCCESS) {
        FT_Done_Face(drawing_face);
        delete holder;
        cairo_font_face_destroy(f->cairo_face_);
        f->cairo_face_ = nullptr;
        return nullptr;
    }
    return f;
}

FontFace::~FontFace()
{
    if (cairo_face_)
        cairo_font_face_destroy(cairo_face_);
    if (metrics_face_)
        FT_Done_Face(metrics_face_);
}

unsigned FontFace::glyph_for(char32_t u) const
{
    FT_Face face = metrics_face_;
    auto lookup = [&](FT_CharMap map, FT_ULong code) -> unsigned {
        if (!map || FT_Set_Charmap(face, map) != 0)
            return 0;
        return FT_Get_Char_Index(face, code);
    };
    unsigned g = 0;
    if (builtin_map_) {
        if (u < 256)
            g = lookup(builtin_map_, u);
        if (!g) {
            int c = cm_code_from_moved(u);
            if (c >= 0)
                g = lookup(builtin_map_, FT_ULong(c));
        }
        if (!g && u >= 0xF000 && u <= 0xF0FF) // symbol fonts written in the private-use area
            g = lookup(builtin_map_, u - 0xF000);
        if (!g)
            g = lookup(unicode_map_, u);
        return g;
    }
    g = lookup(unicode_map_, u);
    if (!g && u == 0x00B7) // some TrueType CM fonts keep the caron (code 20) at U+2219
        g = lookup(unicode_map_, 0x2219);
    if (!g && symbol_map_) {
        g = lookup(symbol_map_, u);
        if (!g && u < 256)
            g = lookup(symbol_map_, 0xF000 + u);
    }
    return g;
}

double FontFace::advance(unsigned glyph) const
{
    auto it = advances_.find(glyph);
    if (it != advances_.end())
        return it->second;
    double a = 0;
    if (FT_Load_Glyph(metrics_face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) == 0)
        a = double(metrics_face_->glyph->metrics.horiAdvance);
    advances_.emplace(glyph, a);
    return a;
}

double FontFace::ink_centre(unsigned glyph) const
{
    if (FT_Load_Glyph(metrics_face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0)
        return 0;
    const FT_Glyph_Metrics& m = metrics_face_->glyph->metrics;
    return double(m.horiBearingX) + double(m.width) / 2;
}

} // namespace gfx
