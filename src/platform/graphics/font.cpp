#include "platform/graphics/font.h"

#include "platform/graphics/font_face.h"
#include "platform/graphics/type1_header.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace gfx {

namespace {

// The whole contents of a font file, read at its size in one go (a font file is some
// hundred kilobytes: read character by character it costs more than the drawing); null
// when the file cannot be read or is no regular file (a folder would report any size).
std::shared_ptr<std::vector<uint8_t>> read_font_file(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports failure through the code instead of throwing, and folders or
    // devices are turned away here.
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    // Opened at the end, so tellg gives the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the position cannot be read.
    if (size < 0)
        return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(size));
    in.seekg(0);
    // A short read gives null rather than a buffer with zeros at its end.
    if (!in.read(reinterpret_cast<char*>(bytes->data()), size))
        return nullptr;
    return bytes;
}

// ---- installed fonts through fontconfig ---------------------------------------------------

// Families whose Windows names the program uses, with the installed metric-compatible
// families that stand in for them.
const char* metric_alias(const std::string& lower_name)
{
    if (lower_name == "times new roman")
        return "Liberation Serif";
    if (lower_name == "arial")
        return "Liberation Sans";
    if (lower_name == "courier new")
        return "Liberation Mono";
    if (lower_name == "symbol")
        return "Standard Symbols PS";
    return nullptr;
}

std::shared_ptr<const FontFace> load_file_face(const std::string& path, int index)
{
    static std::mutex mutex;
    // Weak pointers: a face is shared while anyone holds it and read from disk again after its
    // last user lets it go; the lock also spans the load, so two threads do not read the same file
    // at once.
    static std::map<std::pair<std::string, int>, std::weak_ptr<const FontFace>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(path, index);
    if (auto it = cache.find(key); it != cache.end())
        if (auto face = it->second.lock())
            return face;
    auto bytes = read_font_file(path);
    if (!bytes)
        return nullptr;
    std::shared_ptr<FontFace> face = FontFace::load(bytes, index);
    if (!face)
        return nullptr;
    face->set_installed();
    cache[key] = face;
    return face;
}

// What fontconfig is asked for a family in a style: scalable faces only. The caller
// destroys the pattern.
FcPattern* style_pattern(const std::string& family, int style)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & FontStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & FontStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Config substitution and defaults fill in what fontconfig needs before it can match the
    // pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// The installed face of a family (exact family name, case-insensitive) nearest to style.
std::shared_ptr<const FontFace> system_face(const std::string& family, int style)
{
    if (!FcInit())
        return nullptr;
    FcPattern* pattern = style_pattern(family, style);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    std::shared_ptr<const FontFace> face;
    FcChar8* matched_family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig answers with some font even for an unknown family, so a match counts only when
    // its family is the asked one compared in lower case; otherwise the face stays null.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch &&
        font_name_lower(reinterpret_cast<const char*>(matched_family)) == font_name_lower(family) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The index stays 0 when the match carries none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        face = load_file_face(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
}

// The family fontconfig chooses for a name, following its substitutions; empty when it
// chooses none.
std::string substitute_family(const std::string& family, const std::string& lang, const std::string& generic)
{
    if (!FcInit())
        return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // After the name: fontconfig's stand-ins for the name itself come first.
    if (!generic.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic.c_str()));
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
    // Empty when the match names no family.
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
        FcPattern* pattern = style_pattern(family, style);
        FcResult result = FcResultNoMatch;
        // The sorted set stays null when fontconfig cannot start or sorts nothing, and face_for
        // then finds nothing.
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
            // Fonts whose character set lacks c, or which name no file, are passed over.
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c) ||
                FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            // Only fonts that say they are not scalable are skipped; a font that does not say is
            // tried.
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            std::shared_ptr<const FontFace> face = load_file_face(reinterpret_cast<const char*>(file), index);
            // The character set is fontconfig's claim; the face's own map must also give c a
            // nonzero glyph.
            if (face && face->glyph_for(c) != 0)
                return face;
        }
        return nullptr;
    }

private:
    FcFontSet* set_ = nullptr;
};

} // namespace

std::string font_name_lower(std::string_view name)
{
    std::string out(name);
    // The cast to unsigned char keeps negative chars (bytes above 127) out of tolower, whose
    // argument must fit an unsigned char.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::shared_ptr<const FontFace> fallback_face(const FontFace& face, char32_t c)
{
    if (!face.installed())
        return nullptr;
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::unique_ptr<RankedFonts>> ranked;
    static std::map<std::tuple<std::string, int, char32_t>, std::shared_ptr<const FontFace>> found;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string family = font_name_lower(face.family_name());
    const auto key = std::make_tuple(family, face.style(), c);
    // Null results are cached too, so a character no installed font has is not searched for again.
    if (auto it = found.find(key); it != found.end())
        return it->second;
    // One ranking per family and style, built on first use and kept for the rest of the run.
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
    // A name a face answers to, as registered and as compared.
    struct Name {
        std::string as_given;
        std::string key; // lower case
        int style;
    };

    // One font given to AddMemoryFont. A Type 1 font whose header gives its names waits
    // unopened until a lookup asks for one of them: parsing every face of "fonts.dat" at
    // start would cost more than all the drawing most runs do. Other fonts open at once.
    struct Slot {
        std::string added_name;
        std::shared_ptr<const std::vector<uint8_t>> bytes; // until opened
        bool opened = false;
        std::shared_ptr<const FontFace> face; // null when opening failed
        std::vector<Name> names;              // none when opening failed
    };

    // In lookup order: the added name (regular style), the family name (the face's
    // style) and, for Type 1, the lower-case PostScript name (regular style).
    static std::vector<Name> names_of(const std::string& added, const std::string& family, int style, bool type1,
                                      const std::string& postscript)
    {
        std::vector<Name> names;
        // Empty names are skipped, so a face without a family name answers only to its other
        // names.
        auto add = [&](const std::string& name, int s) {
            if (!name.empty())
                names.push_back({name, font_name_lower(name), s});
        };
        add(added, FontStyleRegular);
        add(family, style);
        if (type1)
            add(font_name_lower(postscript), FontStyleRegular);
        return names;
    }

    static bool answers_to(const Slot& slot, const std::string& key, int style)
    {
        // Name and style must both match: an added name is stored as regular only, so asking for
        // it bold finds nothing in this slot.
        return std::any_of(slot.names.begin(), slot.names.end(),
                           [&](const Name& n) { return n.style == style && n.key == key; });
    }

    static void open(Slot& slot)
    {
        // Only the first face (index 0) of the bytes is opened.
        slot.face = FontFace::load(slot.bytes, 0);
        slot.opened = true;
        slot.bytes.reset(); // the face keeps them while it needs them
        // Cleared before loading: a face that fails to open leaves no names, so the slot never
        // matches a lookup again.
        slot.names.clear();
        if (slot.face)
            slot.names = names_of(slot.added_name, slot.face->family_name(), slot.face->style(), slot.face->is_type1(),
                                  slot.face->postscript_name());
    }

    std::vector<Slot> slots;
    std::mutex mutex;
};

PrivateFontCollection::PrivateFontCollection() : data_(std::make_unique<FontCollectionData>()) {}
PrivateFontCollection::~PrivateFontCollection() = default;

Status PrivateFontCollection::AddMemoryFont(const void* data, size_t size, std::string_view name)
{
    // Null data or a size of zero adds nothing.
    if (!data || size == 0)
        return Status::InvalidParameter;
    // The caller's bytes are copied into a shared vector that the slot and later its face hold.
    return AddMemoryFont(std::make_shared<const std::vector<uint8_t>>(static_cast<const uint8_t*>(data),
                                                                      static_cast<const uint8_t*>(data) + size),
                         name);
}

Status PrivateFontCollection::AddMemoryFont(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string_view name)
{
    if (!bytes || bytes->empty())
        return Status::InvalidParameter;
    FontCollectionData::Slot slot;
    slot.added_name = std::string(name);
    slot.bytes = std::move(bytes);
    // A Type 1 header that gives names leaves the font unparsed; those names only decide which
    // lookups open it.
    if (const std::optional<Type1Names> header = read_type1_names(slot.bytes->data(), slot.bytes->size())) {
        slot.names = FontCollectionData::names_of(slot.added_name, header->family_name, header->style, true,
                                                  header->font_name);
    } else {
        // Any other font opens now; when it fails nothing is added and the caller gets an error.
        FontCollectionData::open(slot);
        if (!slot.face)
            return Status::NotTrueTypeFont;
    }
    // The lock covers only the push, so the parsing above runs without it.
    std::lock_guard<std::mutex> lock(data_->mutex);
    data_->slots.push_back(std::move(slot));
    return Status::Ok;
}

Status PrivateFontCollection::AddFontFile(const std::string& path, std::string_view name)
{
    std::shared_ptr<const std::vector<uint8_t>> bytes = read_font_file(path);
    if (!bytes)
        return Status::FileNotFound;
    // An empty file is told apart from one that cannot be read.
    if (bytes->empty())
        return Status::InvalidParameter;
    return AddMemoryFont(std::move(bytes), name);
}

int PrivateFontCollection::GetFamilyCount() const
{
    // Counts distinct names, and one font can give up to three of them, so this is not the number
    // of fonts.
    return static_cast<int>(GetFamilyNames().size());
}

std::vector<std::string> PrivateFontCollection::GetFamilyNames() const
{
    std::lock_guard<std::mutex> lock(data_->mutex);
    std::vector<std::string> families;
    std::vector<std::string> keys;
    // Names are compared by their lower-case key in the order the fonts were added; the first
    // spelling of each is the one returned.
    for (const auto& slot : data_->slots)
        for (const auto& name : slot.names)
            if (std::find(keys.begin(), keys.end(), name.key) == keys.end()) {
                keys.push_back(name.key);
                families.push_back(name.as_given);
            }
    return families;
}

std::shared_ptr<const FontFace> PrivateFontCollection::find(std::string_view family, int style) const
{
    const std::string key = font_name_lower(family);
    std::lock_guard<std::mutex> lock(data_->mutex);
    // Slots are searched in the order they were added, and the first that answers wins.
    for (auto& slot : data_->slots) {
        if (!FontCollectionData::answers_to(slot, key, style))
            continue;
        if (!slot.opened) {
            // Opening replaces the header's names with the face's own, which may no longer include
            // this key.
            FontCollectionData::open(slot);
            // The header's names only said where to look: the face's own names decide.
            if (!FontCollectionData::answers_to(slot, key, style))
                continue;
        }
        // Null when the face failed to open; an opened slot without a face has no names and so is
        // never reached here.
        return slot.face;
    }
    return nullptr;
}

// ---- family and font ------------------------------------------------------------------

FontFamily::FontFamily(std::string_view name, const PrivateFontCollection* collection) : name_(name)
{
    if (name.empty())
        return;
    if (collection) {
        // One lookup for each of the four styles, 0 to 3.
        for (int s = 0; s < 4; ++s)
            faces_[s] = collection->find(name, s);
    } else {
        // Installed families do not change while the program runs: look each up once.
        static std::mutex mutex;
        static std::map<std::string, std::array<std::shared_ptr<const FontFace>, 4>> cache;
        std::string key = font_name_lower(name);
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
    // The family counts as found when at least one style has a face; otherwise status_ keeps its
    // initial value.
    for (const auto& f : faces_)
        if (f)
            status_ = Status::Ok;
}

FontFamily FontFamily::Substitute(std::string_view name, std::string_view lang, std::string_view generic)
{
    FontFamily exact(name);
    // An empty name or an available family is returned as it is, without asking fontconfig.
    if (exact.IsAvailable() || name.empty())
        return exact;
    static std::mutex mutex;
    static std::map<std::string, std::string> cache;
    std::string substitute;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The key joins the lower-case name, the language and the generic name with newlines, so
        // each combination is asked only once.
        std::string key = font_name_lower(name) + '\n' + std::string(lang) + '\n' + std::string(generic);
        auto it = cache.find(key);
        if (it == cache.end())
            it =
                cache.emplace(key, substitute_family(std::string(name), std::string(lang), std::string(generic))).first;
        substitute = it->second;
    }
    // When fontconfig chose nothing, the unavailable exact family is returned.
    if (substitute.empty())
        return exact;
    // The chosen family is looked up again among installed fonts, with its own cache.
    return FontFamily(substitute);
}

bool FontFamily::IsStyleAvailable(int style) const
{
    return style >= 0 && style < 4 && faces_[style] != nullptr;
}

std::shared_ptr<const FontFace> FontFamily::face(int style) const
{
    // Bits above the two style bits are dropped: style 5 becomes 1.
    style &= 3;
    // The asked style, then regular, then any style the family has; null only when it has none.
    if (faces_[style])
        return faces_[style];
    if (faces_[0])
        return faces_[0];
    for (const auto& f : faces_)
        if (f)
            return f;
    return nullptr;
}

bool FontFamily::GetTypoLineMetrics(int style, uint16_t& ascent, uint16_t& descent, uint16_t& line_gap) const
{
    auto f = face(style);
    // An ascent of 0 is taken as no typographic metrics, and the outputs are then left untouched.
    if (!f || f->typo_line_metrics().ascent == 0)
        return false;
    ascent = f->typo_line_metrics().ascent;
    descent = f->typo_line_metrics().descent;
    line_gap = f->typo_line_metrics().line_gap;
    return true;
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
    // A size that is not finite or not between 0 and 1e6 still builds the font; only size_ok_
    // records it.
    size_ok_ = std::isfinite(em_size) && em_size > 0 && em_size < 1e6f;
}

Font::Font(std::string_view family_name, float em_size, int style, Unit unit, const PrivateFontCollection* collection)
    : Font(FontFamily(family_name, collection), em_size, style, unit)
{
}

std::u32string utf16_to_code_points(std::u16string_view text)
{
    std::u32string out;
    // One code point a unit at most, since a pair of units gives one.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A high surrogate followed by a low one is combined: D83D then DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200, which is 0x1F600.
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
