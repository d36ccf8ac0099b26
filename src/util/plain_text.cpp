/*
 * Escapes XML text and converts between text and base64 with "=" padding and lenient reading.
 * Encoding packs each three values into 24 bits and emits four alphabet characters. Decoding turns
 * each complete four-character group into three bytes through base64_digit, then trims to the
 * length the padding implies.
 */
#include "util/plain_text.h"

#include <array>

// Looks at each character once, so an ampersand it has written is never escaped again.
wxString xml_escape_attribute(const wxString& s)
{
    wxString out;
    out.reserve(s.length());
    for (wxUniChar c : s) {
        switch (c.GetValue()) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

wxString xml_escape(const wxString& s)
{
    wxString out = s;
    // The ampersand goes first: replaced later, it would double-escape the entities the other
    // replacements insert.
    out.Replace("&", "&amp;");
    out.Replace("<", "&lt;");
    out.Replace(">", "&gt;");
    out.Replace("\"", "&quot;");
    out.Replace("'", "&apos;");
    return out;
}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> make_decode_table()
{
    std::array<signed char, 256> table{};
    // Every code starts at -1 and only the 64 alphabet characters get values, so "=" and blanks
    // read as -1.
    table.fill(-1);
    for (unsigned i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}

constexpr std::array<signed char, 256> kDecode = make_decode_table();

// A character outside the alphabet counts as 0, as the stored format always read it.
unsigned decode_value(wxUniChar c)
{
    const int digit = base64_digit(c.GetValue());
    return digit < 0 ? 0 : static_cast<unsigned>(digit);
}

// Encodes groups of three values (each taken as a full number, so codes above 255
// spill into neighbouring bits, as the stored format always did).
template <typename Get>
wxString encode_groups(size_t length, Get get)
{
    const size_t rest = length % 3;
    const size_t pad = rest == 0 ? 0 : 3 - rest;
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const unsigned long long b0 = get(i);
        const unsigned long long b1 = i + 1 < length ? get(i + 1) : 0;
        const unsigned long long b2 = i + 2 < length ? get(i + 2) : 0;
        // Example: "Man" gives 77, 97 and 110, n = 5071214, and the four 6-bit groups spell
        // "TWFu".
        const unsigned long long n = b0 * 65536ULL + b1 * 256ULL + b2;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // A one-value tail is still encoded as a full group, and its last two characters become "==";
    // a two-value tail ends in one "=".
    out.resize(out.size() - pad);
    out.append(pad, '=');
    return wxString::FromAscii(out.c_str());
}

// Decoded bytes of every complete group, and the number of padding bytes to drop.
std::vector<unsigned char> decode_groups(const wxString& text)
{
    const size_t length = text.length();
    size_t pad = 0;
    // Only the last two characters are checked for padding.
    if (length > 2 && text[length - 2] == '=')
        ++pad;
    if (length > 1 && text[length - 1] == '=')
        ++pad;
    std::vector<unsigned char> out;
    out.reserve(length / 4 * 3);
    for (size_t i = 0; i + 4 <= length; i += 4) {
        // "=" is outside the alphabet and decodes as 0, like the "A" it stands for.
        unsigned d[4];
        for (size_t k = 0; k < 4; ++k)
            d[k] = decode_value(text[i + k]);
        const unsigned long n = d[0] * 262144UL + d[1] * 4096UL + d[2] * 64UL + d[3];
        out.push_back(static_cast<unsigned char>((n >> 16) & 0xFF));
        out.push_back(static_cast<unsigned char>((n >> 8) & 0xFF));
        out.push_back(static_cast<unsigned char>(n & 0xFF));
    }
    // The stored length is length * 3 / 4 - pad, but never more than was decoded.
    const size_t declared = length * 3 / 4 >= pad ? length * 3 / 4 - pad : 0;
    if (declared < out.size())
        out.resize(declared);
    return out;
}

} // namespace

int base64_digit(unsigned code)
{
    // Codes past 255 answer -1 instead of indexing past the table.
    return code < 256 ? kDecode[code] : -1;
}

wxString base64_encode_bytes(const unsigned char* data, unsigned length)
{
    if (data == nullptr || length == 0)
        return {};
    return encode_groups(length, [data](size_t i) { return static_cast<unsigned long long>(data[i]); });
}

std::vector<unsigned char> base64_decode_bytes(const wxString& text)
{
    return decode_groups(text);
}

wxString base64_encode_string(const wxString& s)
{
    const std::wstring wide = s.ToStdWstring();
    return encode_groups(wide.size(), [&wide](size_t i) {
        return static_cast<unsigned long long>(static_cast<std::make_unsigned_t<wchar_t>>(wide[i]));
    });
}

wxString base64_decode_string(const wxString& text)
{
    const std::vector<unsigned char> bytes = decode_groups(text);
    wxString out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes)
        out += wxUniChar(static_cast<unsigned>(b));
    return out;
}

bool StringContains(const wxString& s, const wxString& text)
{
    return s.find(text) != wxString::npos;
}
