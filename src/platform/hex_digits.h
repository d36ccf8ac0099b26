#pragma once
// Hexadecimal digits read and written the one way the program does it: ASCII digits
// only, whatever the locale.
#include <cstdint>
#include <string>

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

} // namespace platform
