/*
 * Maps between RTF code pages and Unicode for the reader and the writer. It chooses a code page
 * from a font's charset and face, with the Symbol font and charset 2 handled apart. Bytes are
 * decoded per byte for Symbol, Latin-1 and code page 1252, and through GLib for other pages, with
 * code page 1252 as the fallback when conversion fails. The reverse mapping gives bytes only for
 * code page 1252 and Latin-1.
 */
#include "platform/richtext/rtf_codepage.h"

#include <glib.h>

#include <string>
#include <wx/string.h>

namespace richtext {

namespace {

// Code page 1252 from 0x80 to 0x9F (0: unassigned, read as the byte's own value).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Only bytes 0x80 to 0x9F with a table entry are mapped; for example, 0x85 reads kCp1252High[5].
// Every other byte is its own code point.
char32_t cp1252_char(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && kCp1252High[byte - 0x80] != 0)
        return kCp1252High[byte - 0x80];
    return byte;
}

// The Symbol font's encoding from 0x20 to 0xFF (0: no character). Letters are Greek,
// the upper half mathematical signs, arrows and the pieces of large brackets.
constexpr char16_t kSymbol[224] = {
    // 0x20
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 0x40
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    // 0x60
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0,
    // 0x80 (unused by the font)
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0 (0xE2-0xE4 repeat 0xD2-0xD4 in sans-serif; 0xF0 is empty)
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0,
};

// Lowers ASCII letters only; any other byte, including parts of UTF-8 sequences, is kept as it is.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

} // namespace

// A code in range reads kSymbol[code - 0x20]; codes outside 0x20 to 0xFF and empty slots come back
// unchanged.
char32_t symbol_to_unicode(char32_t code)
{
    if (code >= 0x20 && code <= 0xFF && kSymbol[code - 0x20] != 0)
        return kSymbol[code - 0x20];
    return code;
}

// A linear search of the table. Empty slots are skipped, so a character found nowhere else, 0
// included, gives -1.
int symbol_byte(char32_t c)
{
    // The first of two codes wins: the serif (R) (C) TM, not the sans-serif copies.
    for (int i = 0; i < 224; ++i)
        if (kSymbol[i] != 0 && kSymbol[i] == c)
            return 0x20 + i;
    return -1;
}

bool symbol_encoded(std::string_view face, int charset)
{
    // Face names are compared without regard to ASCII case. The dingbat test matches by prefix, so
    // a name that only starts with "wingdings" is excluded too.
    const std::string name = lower(face);
    if (name == "symbol")
        return true;
    if (charset != 2)
        return false;
    return !name.starts_with("wingdings") && !name.starts_with("webdings");
}

int codepage_for_font(std::string_view face, int charset, int ansicpg)
{
    // The Symbol test must come first; codepage_for_charset alone would send every charset-2 face,
    // the dingbats too, to the Symbol encoding.
    if (symbol_encoded(face, charset))
        return kSymbolCodePage;
    if (charset == 2)
        return kLatin1CodePage;
    return codepage_for_charset(charset, ansicpg);
}

int codepage_for_charset(int charset, int ansicpg)
{
    switch (charset) {
    case 2: return kSymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // Charsets 0, 1 and any charset not listed use the document's \ansicpg, or 1252 when that is
    // missing or not positive.
    default: return ansicpg > 0 ? ansicpg : 1252;
    }
}

std::u32string decode_bytes(const std::string& bytes, int codepage)
{
    std::u32string out;
    if (codepage == kSymbolCodePage) {
        for (unsigned char b : bytes)
            out += symbol_to_unicode(b);
        return out;
    }
    if (codepage == kLatin1CodePage) {
        for (unsigned char b : bytes)
            out += char32_t(b);
        return out;
    }
    // Code page 1252 skips GLib and is decoded by the loop at the end.
    if (codepage != 1252) {
        // Through GLib, which ends each conversion with the converter's state flushed: the
        // Hebrew and Vietnamese code pages hold a letter back until they know no point
        // follows it, and a converter left holding one gives it with the next text.
        gsize written = 0;
        // The converter is named "CP" plus the number, for example "CP1251". No error is asked
        // for, so a failed conversion returns null and the bytes fall through to the 1252 loop.
        gchar* utf8 = g_convert(bytes.data(), gssize(bytes.size()), "UTF-8", ("CP" + std::to_string(codepage)).c_str(),
                                nullptr, &written, nullptr);
        if (utf8 != nullptr) {
            const wxString text = wxString::FromUTF8(utf8, written);
            g_free(utf8);
            // An empty result also falls through; for empty input the loop below adds nothing
            // either.
            if (!text.empty()) {
                for (wxUniChar c : text)
                    out += char32_t(c.GetValue());
                return out;
            }
        }
    }
    for (unsigned char b : bytes)
        out += cp1252_char(b);
    return out;
}

// Code points below 0x80 and from 0xA0 to 0xFF are their own bytes; other code points are looked
// up among the 0x80 to 0x9F entries.
int cp1252_byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

int codepage_byte(char32_t c, int codepage)
{
    // Every other code page, including the Symbol encoding, gives -1. Latin-1 gives a byte only
    // for code points up to 0xFF.
    if (codepage == 1252)
        return cp1252_byte(c);
    if (codepage == kLatin1CodePage && c <= 0xFF)
        return int(c);
    return -1;
}

} // namespace richtext
