// Lines of mixed reading direction: the parts shown from left to right, split where the
// direction changes, and Arabic letters in their joined forms.
#include "platform/richtext/bidi_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using richtext::LinePart;
using richtext::ShownPart;
using richtext::visual_order;
using richtext::with_joining_forms;

std::string utf8(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The shown parts as "part:text" from left to right, '|' between them; "rtl" parts
// marked with '<'.
std::string shown(const std::vector<ShownPart>& parts)
{
    std::string out;
    for (const ShownPart& p : parts) {
        if (!out.empty())
            out += '|';
        out += std::to_string(p.part) + (p.rtl ? "<" : ":") + utf8(p.text);
    }
    return out;
}

TEST(BidiOrder, PartsAreShownInTheOrderOfTheirReadingDirection)
{
    struct Case {
        const char* name;
        std::vector<LinePart> parts;
        bool rtl_paragraph;
        const char* expected; // empty: shown as it stands
    };
    const Case cases[] = {
        {"latin only", {{U"Hello "}, {U"world"}}, false, ""},
        // The blank between two Hebrew words reads with them; the one before "end" does not.
        {"hebrew words inside a left-to-right line",
         {{U"Hello "}, {U"שלום "}, {U"עולם "}, {U"end."}},
         false,
         "0:Hello |2<םלוע|1< םולש|2: |3:end."},
        {"right-to-left paragraph", {{U"שלום "}, {U"עולם"}}, true, "1<םלוע|0< םולש"},
        // Latin and a number keep their order inside a right-to-left line; the final full
        // stop ends the sentence at its left.
        {"latin and a number in a right-to-left line",
         {{U"שלום "}, {U"hello "}, {U"123."}},
         true,
         "2<.|1:hello |2:123|0< םולש"},
        {"brackets are mirrored", {{U"(שלום)"}}, true, "0<(םולש)"},
        // A tab stays between what it separates.
        {"tab", {{U"שלום"}, {U"\t"}, {U"עולם"}}, false, "0<םולש|1:\t|2<םלוע"},
        // Points stay after their letters, as the drawing layer puts a mark over the letter
        // before it.
        {"points",
         {{U"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"}},
         true,
         "0<\u05DD\u05D5\u05B9\u05DC\u05E9\u05B8\u05C1"},
        {"a left-to-right paragraph of Arabic alone", {{U"مرحبا"}}, false, "0<ابحرم"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(visual_order(c.parts, c.rtl_paragraph)), c.expected);
    }
}

TEST(BidiOrder, PunctuationOfARightToLeftRunReadsWithIt)
{
    struct Case {
        std::u32string text;
        bool rtl_run;
        const char* expected;
    };
    const Case cases[] = {
        // Marked right-to-left, the full stop ends the Hebrew at its left.
        {U"שלום.", true, "0<.םולש|1: x"},
        {U"שלום.", false, "0<םולש|0:.|1: x"},
        // A number's separators stay in the number.
        {U"ש 3.5", true, "0:3.5|0< ש|1: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(shown(visual_order({{c.text, c.rtl_run}, {U" x"}}, false)), c.expected);
    }
}

TEST(BidiOrder, ArabicLettersTakeTheirJoinedForms)
{
    struct Case {
        std::u32string text, expected;
    };
    const Case cases[] = {
        // meem initial, reh final, hah initial, beh medial, alef final
        {U"مرحبا", U"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E"},
        // lam and alef become one letter; an invisible filler before it keeps the length
        {U"لا", U"\uFEFF\uFEFB"},
        // a letter alone takes its isolated form; words do not join across a blank
        {U"ب ب", U"\uFE8F \uFE8F"},
        {U"Hello שלום", U"Hello שלום"},
        {U"", U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        EXPECT_EQ(utf8(with_joining_forms(c.text)), utf8(c.expected));
    }
}

} // namespace
