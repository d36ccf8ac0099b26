/*
 * Checks the text helpers. text_to_narrow converts into one buffer kept in the text context, and
 * conversions to and from std::string round-trip through UTF-8. It also covers XML escaping,
 * base64 of bytes and of Latin-1 texts, case-sensitive StringContains and text measuring without a
 * display.
 */
#include "util/text_helpers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(TextConversion, NarrowIsUtf8AndBufferIsReused)
{
    // The pointer points into the context's buffer; a caller that needs the text past the next
    // conversion copies it, as kept does.
    const char* first = text_to_narrow(wxString(L"caf\u00e9"));
    EXPECT_STREQ(first, "caf\xc3\xa9");
    const std::string kept = first;
    const char* second = text_to_narrow(wxString("xy"));
    EXPECT_STREQ(second, "xy");
    // Same buffer: the first result is overwritten by the second call.
    EXPECT_EQ(first, second);
    EXPECT_EQ(kept, "caf\xc3\xa9");
}

TEST(TextConversion, GrowsForLongTextsAndSurvivesFree)
{
    const wxString longText(L'\u00fc', 5000);
    const std::string narrow = text_to_narrow(longText);
    // Each ü takes two UTF-8 bytes, so 5000 of them need 10000, and the buffer grows to exactly
    // that.
    EXPECT_EQ(narrow.size(), 10000u);
    EXPECT_EQ(text_context_get().capacity, 10000u);
    // Freeing drops the buffer; the next conversion builds a new one sized for its own text, 5
    // bytes for "again".
    text_context_free();
    EXPECT_STREQ(text_to_narrow(wxString("again")), "again");
    EXPECT_EQ(text_context_get().capacity, 5u);
}

TEST(TextConversion, RoundTripsThroughStdString)
{
    // U+1D400 lies outside the Basic Multilingual Plane and takes four UTF-8 bytes; the empty text
    // must come back empty.
    const std::vector<wxString> texts = {wxString(), wxString("plain"), wxString(L"\u00c4rger \u20ac \u03c0"),
                                         wxString(L"\U0001D400")};
    for (const auto& t : texts) {
        const std::string s = text_to_std_string(t);
        EXPECT_EQ(text_from_std_string(s), t);
        EXPECT_EQ(text_from_narrow(s.c_str()), t);
    }
    EXPECT_EQ(text_from_narrow(nullptr), wxString());
}

TEST(XmlEscape, EscapesAllFiveAndEscapesEntitiesAgain)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // "&amp;" is escaped again to "&amp;amp;": entities already present are not recognised.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"\"q\" & 'a'", "&quot;q&quot; &amp; &apos;a&apos;"},
        {"&amp;", "&amp;amp;"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xml_escape(c.in), c.out) << c.in;
        // For these inputs the attribute form gives the same output as the text form, quotes
        // included.
        EXPECT_EQ(xml_escape_attribute(c.in), c.out) << c.in;
    }
}

TEST(Base64, EncodesRfc4648Vectors)
{
    struct Case {
        std::string in;
        const char* out;
    };
    // The last case, three bytes with a zero among them, fills one whole group, so no padding.
    const std::vector<Case> cases = {{"", ""},
                                     {"f", "Zg=="},
                                     {"fo", "Zm8="},
                                     {"foo", "Zm9v"},
                                     {"foob", "Zm9vYg=="},
                                     {"fooba", "Zm9vYmE="},
                                     {"foobar", "Zm9vYmFy"},
                                     {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode_bytes(reinterpret_cast<const unsigned char*>(c.in.data()),
                                      static_cast<unsigned>(c.in.size())),
                  c.out);
        const auto decoded = base64_decode_bytes(c.out);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.in) << c.out;
    }
}

TEST(Base64, DecodedSizeNeverExceedsWhatWasDecoded)
{
    struct Case {
        const char* in;
        size_t size;
    };
    // Only full groups of four give bytes: "QQ" and "QQ=" give none, "QUJDRA" gives the 3 bytes of
    // its first group, and even "====" gives one byte.
    const std::vector<Case> cases = {
        {"QQ==", 1},   {"QUI=", 2}, {"QUJD", 3}, {"QQ", 0}, // incomplete group only
        {"QQ=", 0},                                         // incomplete group with padding
        {"QUJDRA", 3},                                      // trailing incomplete group ignored
        {"=", 0},      {"==", 0},   {"====", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64_decode_bytes(c.in).size(), c.size) << c.in;
}

TEST(Base64, AllByteValuesRoundTrip)
{
    std::vector<unsigned char> bytes;
    for (int length = 0; length < 260; ++length) {
        const auto decoded = base64_decode_bytes(base64_encode_bytes(bytes));
        ASSERT_EQ(decoded, bytes) << length;
        // 37 is odd, so (length * 37 + 11) & 0xFF takes each of the 256 byte values once over the
        // first 256 lengths.
        bytes.push_back(static_cast<unsigned char>((length * 37 + 11) & 0xFF));
    }
}

TEST(Base64, StringRoundTripsLatin1Texts)
{
    const std::vector<wxString> texts = {wxString(), wxString("{\\rtf1 Hello}"),
                                         wxString(L"\u00e9t\u00e9 \u00ff\u0080"), wxString(L"ab"),
                                         wxString(L"a\u00e4")};
    for (const auto& t : texts)
        EXPECT_EQ(base64_decode_string(base64_encode_string(t)), t);
    // Latin-1 bytes, standard base64.
    EXPECT_EQ(base64_encode_string(wxString(L"\u00e9")), "6Q==");
    // é is the single Latin-1 byte 0xE9, which is "6Q==" in base64 and decodes back to é.
    EXPECT_EQ(base64_decode_string("6Q=="), wxString(L"\u00e9"));
}

TEST(Base64, ForeignCharactersDecodeAsZero)
{
    // Blanks and other characters outside the alphabet count as 0 (never crash).
    const auto decoded = base64_decode_bytes(wxString(L"\u20ac\u20ac\u20ac\u20ac"));
    // Each euro sign counts as 0, so the one full group decodes to three zero bytes.
    EXPECT_EQ(decoded, std::vector<unsigned char>({0, 0, 0}));
}

TEST(StringContains, IsCaseSensitive)
{
    EXPECT_TRUE(StringContains("db.mdb", ".mdb"));
    EXPECT_FALSE(StringContains("DB.MDB", ".mdb"));
    // An empty needle is found in any text, but nothing is found in an empty text.
    EXPECT_TRUE(StringContains("anything", ""));
    EXPECT_FALSE(StringContains("", "x"));
}

TEST(TextMeasure, WorksWithoutDisplay)
{
    // Headless programs (qmtool, these tests) measure on an off-screen image.
    wxFont font(wxFontInfo(12).FaceName("Liberation Sans"));
    ASSERT_TRUE(font.IsOk());
    int w = -1, h = -1;
    text_extent_gc("Hello", w, h, font);
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 5);
    int wider = 0, h2 = 0;
    text_extent_gc("Hello Hello", wider, h2, font);
    EXPECT_GT(wider, w);
    const wxSize s = text_size("Hello", font);
    // text_size and the graphics-context measure agree within one pixel.
    EXPECT_NEAR(s.x, w, 1);
    int descent = -1, leading = -1;
    text_extent_gc("g", w, h, font, &descent, &leading);
    // "g" reaches below the baseline, so its descent is positive.
    EXPECT_GT(descent, 0);
    EXPECT_GE(leading, 0);
}
