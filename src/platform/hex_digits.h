#pragma once
// Hexadecimal digits read and written the one way the program does it: ASCII digits
// only, whatever the locale.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int hex_digit_value(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

enum class HexCase { Lower, Upper };

// The two digits of a byte, high digit first, appended to out.
inline void append_hex_byte(std::string& out, std::uint8_t byte, HexCase letters = HexCase::Lower)
{
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

// The digits of size bytes, two a byte, lower case.
inline std::string hex_string(const std::uint8_t* bytes, std::size_t size)
{
    std::string out;
    out.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i)
        append_hex_byte(out, bytes[i]);
    return out;
}

// The size bytes that exactly 2 * size hexadecimal digits (either case) spell, high digit
// first; false for any other text.
inline bool parse_hex_bytes(std::string_view text, std::uint8_t* out, std::size_t size)
{
    if (text.size() != 2 * size)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        const int high = hex_digit_value(static_cast<unsigned char>(text[2 * i]));
        const int low = hex_digit_value(static_cast<unsigned char>(text[2 * i + 1]));
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

} // namespace platform
