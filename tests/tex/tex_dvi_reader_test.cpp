// Big-endian reading of DVI operands: sign extension from every width, and no read
// past the end of the bytes.
#include <gtest/gtest.h>

#include <string>

#include "tex/dvi/dvi_reader.h"
#include "tex/files/tex_exceptions.h"

namespace {

using texwx::DviReader;

// Each byte string is read both unsigned and signed at its own width; a set top bit makes the
// signed value negative, as 0x80 gives −128.
TEST(TexDviReader, ReadsUnsignedAndSignedOperandsOfEveryWidth)
{
    struct Case {
        std::string bytes;
        int width;
        std::uint32_t unsigned_value;
        std::int32_t signed_value;
    };
    const Case cases[] = {
        {"\x7F", 1, 0x7F, 127},
        {"\x80", 1, 0x80, -128},
        {"\xFF", 1, 0xFF, -1},
        {std::string("\x7F\xFF", 2), 2, 0x7FFF, 32767},
        {std::string("\x80\x00", 2), 2, 0x8000, -32768},
        {std::string("\x80\x00\x00", 3), 3, 0x800000, -8388608},
        {std::string("\xFF\xFF\xFE", 3), 3, 0xFFFFFE, -2},
        {std::string("\x01\x02\x03", 3), 3, 0x010203, 0x010203},
        {std::string("\x80\x00\x00\x00", 4), 4, 0x80000000u, -2147483647 - 1},
        {std::string("\xFF\xFF\xFF\xFF", 4), 4, 0xFFFFFFFFu, -1},
        {std::string("\x01\x83\x92\xC0", 4), 4, 25400000, 25400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Two readers, because each read advances the position.
        DviReader u(c.bytes), s(c.bytes);
        EXPECT_EQ(u.u(c.width), c.unsigned_value);
        EXPECT_EQ(s.s(c.width), c.signed_value);
        // One read of the given width consumes the whole string.
        EXPECT_TRUE(u.at_end());
    }
    const std::string one("\x00\x10\x00\x00", 4);
    DviReader fix(one);
    // fix_word reads four bytes as a fixed-point number; these bytes must give exactly 1.0.
    EXPECT_EQ(fix.fix_word(), 1.0);
}

TEST(TexDviReader, NeverReadsPastTheEnd)
{
    const std::string three("\x01\x02\x03", 3);
    DviReader r(three);
    EXPECT_THROW(r.u4(), texwx::DviError);
    // A failed read leaves the position unchanged.
    EXPECT_EQ(r.position(), 0u);
    EXPECT_THROW(r.bytes(4), texwx::DviError);
    // A skip of nearly 4 GB must be rejected, not wrapped around to a small offset.
    EXPECT_THROW(r.skip(0xFFFFFFFFull), texwx::DviError);
    // After the failed calls, all three bytes can still be read.
    EXPECT_EQ(r.bytes(3), std::string("\x01\x02\x03", 3));
    EXPECT_TRUE(r.at_end());
    EXPECT_THROW(r.u1(), texwx::DviError);
    // A zero-length read at the end succeeds and returns an empty string.
    EXPECT_EQ(r.bytes(0), "");
    try {
        r.s2();
        FAIL();
    } catch (const texwx::DviError& e) {
        EXPECT_STREQ(e.what(), "truncated DVI command");
    }
}

TEST(TexDviExceptions, TexErrorCarriesItsOwnCopyOfTheLog)
{
    std::string log = "This is TeX\n! Emergency stop.\n\xE9";
    // The error keeps its own copy of the log, so clearing the original afterwards must not change
    // it.
    texwx::TexError error(log);
    log.clear();
    EXPECT_STREQ(error.what(), "TeX returned an error code");
    texwx::TexError copy(error);
    EXPECT_EQ(copy.log_bytes(), "This is TeX\n! Emergency stop.\n\xE9");
    // Widened byte by byte: 0xE9 is U+00E9.
    const wxString wide = copy.log();
    // log() widens each byte to one character, so its length equals the byte count.
    ASSERT_EQ(wide.length(), copy.log_bytes().size());
    EXPECT_EQ(static_cast<unsigned>(wide[wide.length() - 1].GetValue()), 0xE9u);
    const texwx::TexException& base = copy;
    EXPECT_STREQ(base.what(), "TeX returned an error code");
    // A DviError's what() is the message it was built with, even when read through the base class.
    texwx::DviError dvi("unknown opcode encountered");
    EXPECT_STREQ(static_cast<const texwx::TexException&>(dvi).what(), "unknown opcode encountered");
}

} // namespace
