// Hexadecimal digits: ASCII only, either case when read; both cases when written.
#include <gtest/gtest.h>

#include <string>

#include "platform/hex_digits.h"

namespace {

TEST(HexDigits, ValueOfEveryDigitAndNothingElse)
{
    const std::string lower = "0123456789abcdef", upper = "0123456789ABCDEF";
    for (int v = 0; v < 16; ++v) {
        EXPECT_EQ(platform::hex_digit_value(lower[v]), v) << lower[v];
        EXPECT_EQ(platform::hex_digit_value(upper[v]), v) << upper[v];
    }
    // The neighbours of each range, a fullwidth letter and a code whose low byte is 'a'.
    for (const char32_t c : {U'/', U':', U'@', U'G', U'`', U'g', U' ', U'\0', U'\uFF21', char32_t(0x100 + 'a')})
        EXPECT_EQ(platform::hex_digit_value(c), -1) << unsigned(c);
}

TEST(HexDigits, AppendsTwoDigitsPerByteHighFirst)
{
    std::string out = "x";
    for (const unsigned byte : {0x00u, 0x0fu, 0xa5u, 0xffu})
        platform::append_hex_byte(out, static_cast<std::uint8_t>(byte));
    EXPECT_EQ(out, "x000fa5ff");
    out.clear();
    platform::append_hex_byte(out, 0xab, platform::HexCase::Upper);
    platform::append_hex_byte(out, 0x3c, platform::HexCase::Upper);
    EXPECT_EQ(out, "AB3C");
}

} // namespace
