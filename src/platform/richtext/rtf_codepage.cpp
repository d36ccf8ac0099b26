#include "platform/richtext/rtf_codepage.h"

#include <map>
#include <memory>
#include <wx/strconv.h>
#include <wx/string.h>

namespace richtext {

namespace {

// Code page 1252 from 0x80 to 0x9F (0: unassigned, read as the byte's own value).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t cp1252_char(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && kCp1252High[byte - 0x80] != 0)
        return kCp1252High[byte - 0x80];
    return byte;
}

// The Symbol font's letters: Greek where Latin letters stand, and the bullet.
char32_t symbol_char(unsigned char byte)
{
    static const char32_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                       0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                       0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char32_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                       0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                       0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (byte >= 'A' && byte <= 'Z')
        return upper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z')
        return lower[byte - 'a'];
    switch (byte) {
    case 0xB7: return 0x2022;
    case 0xB4: return 0x00D7;
    case 0xB8: return 0x00F7;
    case 0xA3: return 0x2264;
    case 0xB3: return 0x2265;
    case 0xB9: return 0x2260;
    case 0xB1: return 0x00B1;
    case 0xA5: return 0x221E;
    case 0xD6: return 0x221A;
    case 0xB0: return 0x00B0;
    case 0xAE: return 0x2192;
    case 0xAC: return 0x2190;
    default: return byte;
    }
}

} // namespace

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
    default: return ansicpg > 0 ? ansicpg : 1252;
    }
}

std::u32string decode_bytes(const std::string& bytes, int codepage)
{
    std::u32string out;
    if (codepage == kSymbolCodePage) {
        for (unsigned char b : bytes)
            out += symbol_char(b);
        return out;
    }
    if (codepage != 1252) {
        static std::map<int, std::unique_ptr<wxCSConv>> converters;
        std::unique_ptr<wxCSConv>& conv = converters[codepage];
        if (!conv)
            conv = std::make_unique<wxCSConv>(wxString::Format("CP%d", codepage));
        if (conv->IsOk()) {
            const wxString text(bytes.data(), *conv, bytes.size());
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

int cp1252_byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace richtext
