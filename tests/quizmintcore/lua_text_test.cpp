/*
 * Checks how text passes between wxString and the byte strings the Lua engine uses, and how Lua
 * source files are read. Text going to Lua keeps ASCII characters and turns each other character
 * into one underscore. Bytes coming back from Lua widen one by one to the character of the same
 * value, so toLuaBytes restores them exactly. Messages from Lua are cut at maxLuaMessageLength
 * characters, and source files are decoded and given uniform line ends.
 */
#include "quizmint/quizmintcore/lua_text.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

TEST(LuaText, TextToLuaIsAsciiWithUnderscores)
{
    EXPECT_EQ(qm::toLuaText("plain 123"), "plain 123");
    // The two characters between 'a' and '!' take several UTF-8 bytes each, yet each becomes a
    // single underscore.
    EXPECT_EQ(qm::toLuaText(wxString::FromUTF8("a\xc3\xa4\xe2\x82\xac!")), "a__!");
    EXPECT_EQ(qm::toLuaText(wxString(wxUniChar(127))), "\x7f");
    // 127 is the last code kept as it is; 128, the first code beyond ASCII, becomes an underscore.
    EXPECT_EQ(qm::toLuaText(wxString(wxUniChar(128))), "_");
}

TEST(LuaText, TextFromLuaIsWidenedByteByByte)
{
    // The NUL at index 1 shows that the length comes from the size passed in, not from a
    // terminator.
    const char bytes[] = {'a', '\0', static_cast<char>(0xc3), static_cast<char>(0xa4)};
    const wxString wide = qm::fromLuaText(bytes, sizeof bytes);
    ASSERT_EQ(wide.length(), 4u);
    EXPECT_EQ(wide[1].GetValue(), 0u);
    EXPECT_EQ(wide[2].GetValue(), 0xc3u);
    EXPECT_EQ(wide[3].GetValue(), 0xa4u);
    // toLuaBytes undoes the widening, so all four bytes come back unchanged; toLuaText would have
    // turned the two high characters into underscores.
    EXPECT_EQ(qm::toLuaBytes(wide), std::string(bytes, sizeof bytes));
}

TEST(LuaText, MessagesAreCutWithAnEllipsis)
{
    const std::size_t most = qm::maxLuaMessageLength;
    const wxString ellipsis = wxString::FromUTF8("\xe2\x80\xa6");
    const struct {
        std::size_t length;
        std::size_t kept;
        bool cut;
    } cases[] = {{0, 0, false}, {10, 10, false}, {most, most, false}, {most + 1, most, true}, {50 * most, most, true}};
    for (const auto& c : cases) {
        const std::string bytes(c.length, '\xe9');
        const wxString expected = wxString(wxUniChar(0xe9), c.kept) + (c.cut ? ellipsis : wxString());
        EXPECT_EQ(qm::fromLuaMessage(bytes.data(), bytes.size()), expected) << c.length;
        EXPECT_EQ(qm::fromLuaMessage(qm::fromLuaText(bytes)), expected) << c.length;
    }
}

TEST(LuaText, SourceFilesAreReadLineByLine)
{
    struct Case {
        std::string bytes;
        wxString text;
    };
    const Case cases[] = {
        {"a\nb", "a\nb\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\nb\n"},
        {"", ""},
        {"\xef\xbb\xbfx = 1", "x = 1\n"},                           // UTF-8 mark dropped
        {"s = '\xc3\xa9'", wxString::FromUTF8("s = '\xc3\xa9'\n")}, // UTF-8
        {"s = '\xe9'", wxString::FromUTF8("s = '\xc3\xa9'\n")},     // not UTF-8: Latin-1
        {std::string("\xff\xfex\0=\0", 6), "x=\n"},                 // UTF-16 with its mark
    };
    for (const auto& c : cases) {
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        wxString text;
        ASSERT_TRUE(qm::readSourceText(stream, text));
        EXPECT_EQ(text, c.text) << c.bytes;
    }
}

TEST(LuaText, OversizedSourceIsRefused)
{
    // One byte over maxLuaSourceBytes is enough for readSourceText to return false.
    std::string big(qm::maxLuaSourceBytes + 1, 'x');
    wxMemoryInputStream stream(big.data(), big.size());
    wxString text;
    EXPECT_FALSE(qm::readSourceText(stream, text));
}
