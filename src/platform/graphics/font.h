#pragma once
#include "platform/graphics/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class FontFace; // one loaded face (internal)
class FontCollectionData;

// A font name in lower case (ASCII letters only): font names are compared without regard to case.
std::string font_name_lower(std::string_view name);

// Fonts loaded from memory (TrueType, OpenType, Type 1 as PFB or PFA). A face is found by
// any of the names it was registered under, compared without regard to case: the name
// given to AddMemoryFont (the TeX font name of a "fonts.dat" entry, which then stands for
// the face in regular style), the face's family name, and for Type 1 fonts the lower-case
// PostScript name. Type 1 faces are reached through their built-in encoding, so a TeX
// font's character c sits at slot c and at the duplicate slots of the upper half.
class PrivateFontCollection {
public:
    PrivateFontCollection();
    ~PrivateFontCollection();
    PrivateFontCollection(const PrivateFontCollection&) = delete;
    PrivateFontCollection& operator=(const PrivateFontCollection&) = delete;

    // Takes a copy of the bytes.
    Status AddMemoryFont(const void* data, size_t size, std::string_view name = {});
    // Shares the bytes: the collection and its faces keep them alive, nobody copies them.
    // Bytes that are no font are refused at once. A Type 1 font is opened only when a
    // lookup first asks for one of its names, so a font damaged past its header is
    // accepted here and then found missing.
    Status AddMemoryFont(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string_view name = {});
    Status AddFontFile(const std::string& path, std::string_view name = {});
    int GetFamilyCount() const;
    std::vector<std::string> GetFamilyNames() const;

    std::shared_ptr<const FontFace> find(std::string_view family, int style) const;
private:
    std::unique_ptr<FontCollectionData> data_;
};

// A family in a private collection or among the installed fonts (collection null:
// fontconfig; "Times New Roman", "Arial" and "Courier New" resolve to the metric-
// compatible Liberation families). A missing family reports FontFamilyNotFound, has em
// height 0 and zero cell metrics, and its fonts draw and measure nothing.
class FontFamily {
public:
    FontFamily() = default;
    explicit FontFamily(std::string_view name, const PrivateFontCollection* collection = nullptr);

    // For text of other programs' pictures: the family when it is installed, otherwise
    // the one fontconfig puts in its place (Calibri: Carlito, Cambria: Caladea, Tahoma or
    // Segoe UI: a sans, ...); lang (such as "ja") asks for a family that writes that
    // language; generic (such as "serif") is the kind of face taken where fontconfig knows
    // no stand-in for the name itself. The constructor's exact-name rule stays for
    // everything else.
    static FontFamily Substitute(std::string_view name, std::string_view lang = {}, std::string_view generic = {});

    Status GetLastStatus() const { return status_; }
    bool IsAvailable() const { return status_ == Status::Ok; }
    const std::string& GetFamilyName() const { return name_; }
    bool IsStyleAvailable(int style) const;

    // Design metrics in font units (0 for a missing family).
    uint16_t GetEmHeight(int style) const;
    uint16_t GetCellAscent(int style) const;
    uint16_t GetCellDescent(int style) const;
    uint16_t GetLineSpacing(int style) const;
    // The typographic ascent, descent and line gap in font units when the font asks for
    // its lines to be spaced by them (OpenType USE_TYPO_METRICS, as math fonts do), as
    // word processors then space them; false otherwise.
    bool GetTypoLineMetrics(int style, uint16_t& ascent, uint16_t& descent, uint16_t& line_gap) const;

    // The face used for a style (falls back to the regular face, then to any).
    std::shared_ptr<const FontFace> face(int style) const;
private:
    std::string name_;
    Status status_ = Status::FontFamilyNotFound;
    std::shared_ptr<const FontFace> faces_[4];
};

class Font {
public:
    Font(const FontFamily& family, float em_size, int style = FontStyleRegular, Unit unit = Unit::Point);
    Font(std::string_view family_name, float em_size, int style = FontStyleRegular, Unit unit = Unit::Point,
         const PrivateFontCollection* collection = nullptr);

    bool IsAvailable() const { return face_ != nullptr && size_ok_; }
    Status GetLastStatus() const
    {
        return IsAvailable() ? Status::Ok : (face_ ? Status::InvalidParameter : Status::FontFamilyNotFound);
    }
    float GetSize() const { return size_; }
    int GetStyle() const { return style_; }
    Unit GetUnit() const { return unit_; }
    const FontFamily& GetFamily() const { return family_; }
    const std::shared_ptr<const FontFace>& face() const { return face_; }
private:
    FontFamily family_;
    float size_;
    int style_;
    Unit unit_;
    std::shared_ptr<const FontFace> face_;
    bool size_ok_ = false;
};

// Whether a character is a combining mark: drawn over the letter before it.
bool is_combining_mark(char32_t c);

// Unicode code points of a UTF-16 string (unpaired surrogates become U+FFFD).
std::u32string utf16_to_code_points(std::u16string_view text);

} // namespace gfx
