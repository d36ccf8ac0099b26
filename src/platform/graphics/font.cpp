#include "platform/graphics/font.h"

#include "platform/graphics/font_face.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>

namespace gfx {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ---- installed fonts through fontconfig ---------------------------------------------------

// Families whose Windows names the program uses, with the installed metric-compatible
// families that stand in for them.
const char* metric_alias(const std::string& lower_name)
{
    if (lower_name == "times new roman") return "Liberation Serif";
    if (lower_name == "arial") return "Liberation Sans";
    if (lower_name == "courier new") return "Liberation Mono";
    if (lower_name == "symbol") return "Standard Symbols PS";
    return nullptr;
}

std::shared_ptr<const FontFace> load_file_face(const std::string& path, int index)
{
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::weak_ptr<const FontFace>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(path, index);
    if (auto it = cache.find(key); it != cache.end())
        if (auto face = it->second.lock())
            return face;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<FontFace> face = FontFace::load(bytes, index);
    if (!face)
        return nullptr;
    face->set_installed();
    cache[key] = face;
    return face;
}

// The installed face of a family (exact family name, case-insensitive) nearest to style.
std::shared_ptr<const FontFace> system_face(const std::string& family, int style)
{
    if (!FcInit())
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & FontStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & FontStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    std::shared_ptr<const FontFace> face;
    FcChar8* matched_family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch &&
        lower(reinterpret_cast<const char*>(matched_family)) == lower(family) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        face = load_file_face(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
}

// The family fontconfig chooses for a name, following its substitutions; empty when it
// chooses none.
std::string substitute_family(const std::string& family, const std::string& lang)
{
    if (!FcInit())
        return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!lang.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return {};
    std::string out;
    FcChar8* matched = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
        out = reinterpret_cast<const char*>(matched);
    FcPatternDestroy(match);
    return out;
}

// Fonts fontconfig ranks for a family and style, best first, with the characters each has.
class RankedFonts {
public:
    RankedFonts(const std::string& family, int style)
    {
        if (!FcInit())
            return;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & FontStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & FontStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        set_ = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        FcPatternDestroy(pattern);
    }
    ~RankedFonts()
    {
        if (set_)
            FcFontSetDestroy(set_);
    }
    RankedFonts(const RankedFonts&) = delete;
    RankedFonts& operator=(const RankedFonts&) = delete;

    std::shared_ptr<const FontFace> face_for(char32_t c) const
    {
        if (!set_)
            return nullptr;
        for (int i = 0; i < set_->nfont; ++i) {
            FcPattern* font = set_->fonts[i];
            FcCharSet* chars = nullptr;
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c) ||
                FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            std::shared_ptr<const FontFace> face = load_file_face(reinterpret_cast<const char*>(file), index);
            if (face && face->glyph_for(c) != 0)
                return face;
        }
        return nullptr;
    }

private:
    FcFontSet* set_ = nullptr;
};

} // namespace

std::shared_ptr<const FontFace> fallback_face(const FontFace& face, char32_t c)
{
    if (!face.installed())
        return nullptr;
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::unique_ptr<RankedFonts>> ranked;
    static std::map<std::tuple<std::string, int, char32_t>, std::shared_ptr<const FontFace>> found;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string family = lower(face.family_name());
    const auto key = std::make_tuple(family, face.style(), c);
    if (auto it = found.find(key); it != found.end())
        return it->second;
    std::unique_ptr<RankedFonts>& fonts = ranked[{family, face.style()}];
    if (!fonts)
        fonts = std::make_unique<RankedFonts>(face.family_name(), face.style());
    std::shared_ptr<const FontFace> result = fonts->face_for(c);
    // Keep every installed face that answered alive: they are few and asked for again.
    found.emplace(key, result);
    return result;
}

// ---- private collection ------------------------------------------------------------------

class FontCollectionData {
public:
    struct Entry {
        std::string name;   // lower case
        int style;
        std::shared_ptr<const FontFace> face;
    };
    std::vector<Entry> entries;
    std::vector<std::string> families;   // as registered, in order, without repeats
};

PrivateFontCollection::PrivateFontCollection() : data_(std::make_unique<FontCollectionData>()) {}
PrivateFontCollection::~PrivateFontCollection() = default;

Status PrivateFontCollection::AddMemoryFont(const void* data, size_t size, std::string_view name)
{
    if (!data || size == 0)
        return Status::InvalidParameter;
    auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<const uint8_t*>(data),
                                                       static_cast<const uint8_t*>(data) + size);
    std::shared_ptr<const FontFace> face = FontFace::load(bytes, 0);
    if (!face)
        return Status::NotTrueTypeFont;
    auto add = [&](const std::string& n, int style) {
        if (n.empty())
            return;
        std::string key = lower(n);
        data_->entries.push_back({key, style, face});
        if (std::none_of(data_->families.begin(), data_->families.end(),
                         [&](const std::string& f) { return lower(f) == key; }))
            data_->families.push_back(n);
    };
    add(std::string(name), FontStyleRegular);
    add(face->family_name(), face->style());
    if (face->is_type1())
        add(lower(face->postscript_name()), FontStyleRegular);
    return Status::Ok;
}

Status PrivateFontCollection::AddFontFile(const std::string& path, std::string_view name)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Status::FileNotFound;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AddMemoryFont(bytes.data(), bytes.size(), name);
}

int PrivateFontCollection::GetFamilyCount() const
{
    return static_cast<int>(data_->families.size());
}

std::vector<std::string> PrivateFontCollection::GetFamilyNames() const
{
    return data_->families;
}

std::shared_ptr<const FontFace> PrivateFontCollection::find(std::string_view family, int style) const
{
    std::string key = lower(family);
    for (const auto& e : data_->entries)
        if (e.name == key && e.style == style)
            return e.face;
    return nullptr;
}

// ---- family and font ------------------------------------------------------------------

FontFamily::FontFamily(std::string_view name, const PrivateFontCollection* collection) : name_(name)
{
    if (name.empty())
        return;
    if (collection) {
        for (int s = 0; s < 4; ++s)
            faces_[s] = collection->find(name, s);
    } else {
        // Installed families do not change while the program runs: look each up once.
        static std::mutex mutex;
        static std::map<std::string, std::array<std::shared_ptr<const FontFace>, 4>> cache;
        std::string key = lower(name);
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(key);
        if (it == cache.end()) {
            std::string family(name);
            if (const char* alias = metric_alias(key))
                family = alias;
            std::array<std::shared_ptr<const FontFace>, 4> faces;
            for (int s = 0; s < 4; ++s)
                faces[s] = system_face(family, s);
            it = cache.emplace(key, faces).first;
        }
        for (int s = 0; s < 4; ++s)
            faces_[s] = it->second[s];
    }
    for (const auto& f : faces_)
        if (f)
            status_ = Status::Ok;
}

FontFamily FontFamily::Substitute(std::string_view name, std::string_view lang)
{
    FontFamily exact(name);
    if (exact.IsAvailable() || name.empty())
        return exact;
    static std::mutex mutex;
    static std::map<std::string, std::string> cache;
    std::string substitute;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::string key = lower(name) + '\n' + std::string(lang);
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.emplace(key, substitute_family(std::string(name), std::string(lang))).first;
        substitute = it->second;
    }
    if (substitute.empty())
        return exact;
    return FontFamily(substitute);
}

bool FontFamily::IsStyleAvailable(int style) const
{
    return style >= 0 && style < 4 && faces_[style] != nullptr;
}

std::shared_ptr<const FontFace> FontFamily::face(int style) const
{
    style &= 3;
    if (faces_[style])
        return faces_[style];
    if (faces_[0])
        return faces_[0];
    for (const auto& f : faces_)
        if (f)
            return f;
    return nullptr;
}

uint16_t FontFamily::GetEmHeight(int style) const
{
    auto f = face(style);
    return f ? f->em_height() : 0;
}

uint16_t FontFamily::GetCellAscent(int style) const
{
    auto f = face(style);
    return f ? f->cell_ascent() : 0;
}

uint16_t FontFamily::GetCellDescent(int style) const
{
    auto f = face(style);
    return f ? f->cell_descent() : 0;
}

uint16_t FontFamily::GetLineSpacing(int style) const
{
    auto f = face(style);
    return f ? f->line_spacing() : 0;
}

Font::Font(const FontFamily& family, float em_size, int style, Unit unit)
    : family_(family), size_(em_size), style_(style & 3), unit_(unit), face_(family.face(style))
{
    size_ok_ = std::isfinite(em_size) && em_size > 0 && em_size < 1e6f;
}

Font::Font(std::string_view family_name, float em_size, int style, Unit unit, const PrivateFontCollection* collection)
    : Font(FontFamily(family_name, collection), em_size, style, unit)
{
}

std::u32string utf16_to_code_points(std::u16string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace gfx
