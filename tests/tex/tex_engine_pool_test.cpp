// The fixed strings of the engine: the numbers that a format and the engine share.
#include <gtest/gtest.h>

#include <string>

#include "tex_initex/tex_initex_harness.h"

namespace texwx {
namespace {

// Copies the bytes of string s out of the pool, from str_start[s] up to but not including
// str_start[s + 1]; s must already have been made, since its end is the start of the next string.
std::string pool_text(str_number s)
{
    std::string text;
    for (pool_pointer k = str_start[s]; k < str_start[s + 1]; ++k)
        text.push_back(static_cast<char>(str_pool[k]));
    return text;
}

TEST(TexEnginePool, AnchorsHaveTheirNumbers)
{
    InitexHarness harness("");
    const struct {
        str_number number;
        const char* text;
    } anchors[] = {
        {256, "buffer size"},
        {257, "pool size"},
        {258, "number of strings"},
        {259, "???"},
        {260, "m2d5c2l5x2v5i"},
        {261, "End of file on the terminal!"},
        {262, "! "},
        {308, "[]"},
        {338, ""},
        {353, "flushing"},
        {354, "copying"},
        {783, "TeXinputs:"},
        {784, "TeXfonts:"},
        {790, ".tex"},
        {793, ".dvi"},
        {795, "texput"},
        {796, ".log"},
        {797, "**"},
        {798, "transcript file name"},
        {799, "  "},
        {810, ".tfm"},
        {891, "0234000122*4000133**3**344*0400400*000000234000111*1111112341011"},
        {1285, "openout"},
        {1290, "[unknown extension!]"},
        {1291, "ext1"},
        {1292, " (hyphenmin "},
        {1294, "whatsit?"},
        {1295, "ext2"},
        {1296, "ext3"},
        {1297, "endwrite"},
        {1300, "ext4"},
        {1301, "output file name"},
    };
    // Each listed number must hold exactly its text; a table shifted by one string fails here, and
    // the message names the number.
    for (const auto& a : anchors)
        EXPECT_EQ(pool_text(a.number), a.text) << "string " << a.number;
    // The engine's own two strings sit between tex.web's and differ from each other.
    EXPECT_EQ(S("widechar"), 1284);
    EXPECT_EQ(S("widechar "), 1293);
    EXPECT_NE(pool_text(1284), pool_text(1293));
    // The fixed strings are numbered consecutively from tex_pool_first, so the last one is first
    // plus count minus one, here 1301.
    EXPECT_EQ(tex_pool_first + tex_pool_count - 1, 1301);
}

TEST(TexEnginePool, CharacterStringsArePrintableForms)
{
    InitexHarness harness("");
    const struct {
        str_number number;
        const char* text;
    } cases[] = {{0, "^^@"}, {1, "^^A"},   {13, "^^M"},   {31, "^^_"},   {32, " "},    {65, "A"},
                 {126, "~"}, {127, "^^?"}, {128, "^^80"}, {171, "^^ab"}, {255, "^^ff"}};
    // Codes below 32, and 127, print as "^^" and the code shifted by 64 (13 gives "^^M", 127 gives
    // "^^?"); codes from 128 up print as "^^" and two lowercase hex digits (171 gives "^^ab").
    for (const auto& c : cases)
        EXPECT_EQ(pool_text(c.number), c.text) << "string " << c.number;
}

} // namespace
} // namespace texwx
