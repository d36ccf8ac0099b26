// Formatted writes and reads of the engine's file layer on in-memory files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "tex/engine/tex_globals.h"
#include "tex/files/tex_file.h"
#include "tex/files/tex_file_set.h"

namespace texwx {
namespace {

// What a write does to the log of a fresh run.
std::string written(const std::function<void(TexFile&)>& write)
{
    // Each call starts fresh run streams, so the log text returned holds only this write.
    tex_begin_run_streams();
    texio_rewrite(log_file, 1, "texput.log");
    EXPECT_FALSE(texio_failed(log_file));
    write(log_file);
    texio_close(log_file);
    return tex_log_text();
}

TEST(TexFilesLayerFormat, WritesEveryConversionWithItsWidth)
{
    struct Case {
        const char* what;
        std::function<void(TexFile&)> write;
        const char* expected;
    };
    // %c and %b use only the low byte (0x142 writes B, 256 is false); %b right-aligns TRUE or
    // FALSE in five columns and %i defaults to seven, and a width never cuts a longer number; with
    // *, the value comes before its width and digits; %s takes a first and last index before the
    // array; negative digits give scientific notation for that item only; an unknown letter prints
    // itself and %% prints %.
    const Case cases[] = {
        {"character", [](TexFile& f) { texio_write(f, "%c", 65); }, "A"},
        {"character low byte", [](TexFile& f) { texio_write(f, "%c", 0x142); }, "B"},
        {"character in a width", [](TexFile& f) { texio_write(f, "%5c", 'B'); }, "    B"},
        {"literal text and line feeds", [](TexFile& f) { texio_write(f, "**\nThis is TeX\n"); }, "**\nThis is TeX\n"},
        {"bool true", [](TexFile& f) { texio_write(f, "%b", 2); }, " TRUE"},
        {"bool of the low byte", [](TexFile& f) { texio_write(f, "%b", 256); }, "FALSE"},
        {"integer in seven columns", [](TexFile& f) { texio_write(f, "%i", -5); }, "     -5"},
        {"integer wider than its width", [](TexFile& f) { texio_write(f, "%2i", 12345); }, "12345"},
        {"integer with width argument", [](TexFile& f) { texio_write(f, "%*i", 5, 4); }, "   5"},
        {"character array", [](TexFile& f) { texio_write(f, "%s", 1, 3, "xyz"); }, "xyz"},
        {"character array in a width", [](TexFile& f) { texio_write(f, "%6s", 1, 3, "xyz"); }, "   xyz"},
        {"string", [](TexFile& f) { texio_write(f, "%z", "hi"); }, "hi"},
        {"string with width argument", [](TexFile& f) { texio_write(f, "%*z", "hi", 4); }, "  hi"},
        {"real", [](TexFile& f) { texio_write(f, "%f", 1.5); }, "1.5"},
        {"real with digits", [](TexFile& f) { texio_write(f, "%8.3f", 3.14159); }, "   3.142"},
        {"real with width and digits arguments", [](TexFile& f) { texio_write(f, "%*.*f", 2.5, 6, 2); }, "  2.50"},
        {"real in scientific notation", [](TexFile& f) { texio_write(f, "%*.*f", 1234.56, 0, -3); }, "1.235e+03"},
        {"notation reset after a real", [](TexFile& f) { texio_write(f, "%*.*f|%f", 1234.56, 0, -3, 0.25); },
         "1.235e+03|0.25"},
        {"unknown letter", [](TexFile& f) { texio_write(f, "%q%%"); }, "q%"},
        {"several items", [](TexFile& f) { texio_write(f, "%c%c %i", 'o', 'k', 1); }, "ok       1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.write), c.expected) << c.what;
}

TEST(TexFilesLayerFormat, WritesToAFileWithoutStreamDoNothing)
{
    // A default TexFile has no stream: writes are dropped and it reports both failure and end of
    // file.
    TexFile closed;
    texio_write(closed, "%c", 'A');
    texio_write_block(closed, closed.window, 1, "Z");
    EXPECT_TRUE(texio_failed(closed));
    EXPECT_TRUE(texio_eof(closed));
    // A read-only file is not written either.
    tex_set_source_text("abc");
    TexFile in;
    texio_reset(in, 1, "texput.tex");
    // Writing to a file opened for reading leaves its contents alone, so the first byte read is
    // still 'a'.
    texio_write(in, "zzz");
    std::uint8_t w = 0;
    texio_get(in, &w, 1);
    EXPECT_EQ(w, 'a');
    texio_close(in);
}

TEST(TexFilesLayerFormat, ReadsIntegersRealsCharactersAndArrays)
{
    tex_set_source_text("12 300 70000 -5 2.5 xyz\nabc\n\ndef");
    TexFile f;
    texio_reset(f, 1, "texput.tex");
    ASSERT_FALSE(texio_failed(f));
    std::uint8_t b1 = 0, b2 = 0;
    std::uint16_t w = 0;
    int i = 0;
    float r = 0;
    char c = 0;
    char chars[6];
    std::memset(chars, '#', sizeof chars);
    // %B and %W keep the low 8 and 16 bits (300 becomes 44, 70000 becomes 4464); %c after the real
    // takes the space that follows it; %s with bounds 1 to 5 fills five characters, padding "xyz"
    // with blanks, and stops at the line end.
    texio_read(f, "%B %B %W %i %f%c%s\n", &b1, &b2, &w, &i, &r, &c, 1, 5, chars);
    EXPECT_EQ(b1, 12);
    EXPECT_EQ(b2, 300 % 256);
    EXPECT_EQ(w, 70000 % 65536);
    EXPECT_EQ(i, -5);
    EXPECT_FLOAT_EQ(r, 2.5f);
    EXPECT_EQ(c, ' ');
    EXPECT_EQ(std::string(chars, 5), "xyz  ");
    EXPECT_EQ(chars[5], '#');     // nothing beyond the array's bounds
    EXPECT_EQ(f.window[0], '\n'); // the character that ended the array
    // The line feed of the format skipped "abc"; a line feed read by %c is a blank.
    texio_read(f, "%c", &c);
    EXPECT_EQ(c, ' ');
    EXPECT_EQ(f.window[0], ' ');
    texio_read(f, "%c", &c);
    EXPECT_EQ(c, 'd');
    texio_close(f);
}

TEST(TexFilesLayerFormat, ReadingPastTheEndStopsAndKeepsTheWindow)
{
    tex_set_source_text("7");
    TexFile f;
    texio_reset(f, 1, "texput.tex");
    int a = 0, b = 99;
    // The second %i meets the end of file and leaves b at 99 rather than writing to it.
    texio_read(f, "%i%i", &a, &b);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 99);
    EXPECT_TRUE(texio_eof(f));
    f.window[0] = 'w';
    // A get at end of file leaves the window byte as it was, and eoln also reports true there.
    texio_get(f, f.window, 1);
    EXPECT_EQ(f.window[0], 'w');
    EXPECT_TRUE(texio_eoln(f));
    texio_close(f);
}

TEST(TexFilesLayerFormat, WindowIsFilledLazilyAfterReset)
{
    struct Case {
        const char* text;
        bool eof_at_start;
        const char* lines; // the lines read the way the engine reads them, joined by "|"
    };
    // Empty text is at end of file at once; a final line feed adds no empty line, while "\n\n"
    // reads as two empty lines.
    const Case cases[] = {
        {"", true, ""},         {"a", false, "a"},    {"a\n", false, "a"},
        {"a\nb", false, "a|b"}, {"\n\n", false, "|"}, {"one\ntwo\n", false, "one|two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tex_set_source_text(c.text);
        TexFile f;
        texio_reset(f, 1, "texput.tex");
        EXPECT_EQ(texio_eof(f), c.eof_at_start);
        std::string lines;
        bool bypass = false;
        // The cap of ten lines ends the loop should end of file never be reported.
        for (int n = 0; n < 10; ++n) {
            // Before every line but the first, one get steps over the line end that the previous
            // line stopped at.
            if (bypass && !texio_eof(f))
                texio_get(f, f.window, 1);
            if (texio_eof(f))
                break;
            if (n > 0)
                lines += '|';
            // texio_fill makes the window hold the current byte before it is read, since reset
            // leaves it unfilled.
            while (!texio_eoln(f)) {
                texio_fill(f, f.window, 1);
                lines += static_cast<char>(f.window[0]);
                texio_get(f, f.window, 1);
            }
            bypass = true;
        }
        EXPECT_EQ(lines, c.lines);
        texio_close(f);
    }
}

} // namespace
} // namespace texwx
