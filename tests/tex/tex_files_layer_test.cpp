// The engine's file layer: rounding, file names, the in-memory file set and the
// file operations that stand in for Pascal's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "tex/files/tex_file.h"
#include "tex/files/tex_file_set.h"
#include "tex/engine/tex_globals.h"

namespace texwx {
namespace {

TEST(TexFilesLayer, RoundHalvesAwayFromZero)
{
    const struct {
        float x;
        int r;
    } cases[] = {{2.5f, 3},
                 {-2.5f, -3},
                 {2.49f, 2},
                 {-0.4f, 0},
                 {0.0f, 0},
                 {1e12f, 2147483647},
                 {-1e12f, -2147483647 - 1},
                 {0.49999997f, 0},
                 {-0.49999997f, 0},
                 {8388609.0f, 8388609},
                 {1.5f, 2},
                 {-1.5f, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(texio_round(c.x), c.r) << c.x;
}

TEST(TexFilesLayer, NamesDropTrailingBlanks)
{
    char field[41];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field + 1, "texput.tex", 10);
    EXPECT_STREQ(texio_name(1, 40, field), "texput.tex");
    std::memset(field, ' ', sizeof field);
    EXPECT_STREQ(texio_name(1, 40, field), "");
}

TEST(TexFilesLayer, NameRingWrapsAround)
{
    char field[41];
    std::memset(field, 'a', sizeof field);
    const char* first = nullptr;
    const char* wrapped = nullptr;
    // 41 bytes per name: the ring of 4096 bytes wraps within 100 names.
    for (int k = 0; k < 100; ++k) {
        const char* p = texio_name(1, 40, field);
        if (first == nullptr)
            first = p;
        if (k > 0 && p < first)
            wrapped = p;
        if (wrapped == nullptr && k > 0 && p == first)
            wrapped = p;
    }
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(std::strlen(wrapped), 40u);
}

TEST(TexFilesLayer, FileSetKnowsOnlyTheRunsFiles)
{
    tex_set_format_bytes("FMT");
    tex_set_source_text("SRC\n");
    tex_begin_run_streams();
    const struct {
        const char* name;
        int mode;
        bool opens;
    } cases[] = {{"TeXformats:style.fmt", texio_mode_read, true},
                 {"style.fmt", texio_mode_read, true},
                 {"texput.tex", texio_mode_read, true},
                 {"TeXinputs:texput.tex", texio_mode_read, true},
                 {"texput.aux", texio_mode_read, false},
                 {"plain.fmt", texio_mode_read, false},
                 {"TTY:", texio_mode_read, true},
                 {"TTY:", texio_mode_write, false}};
    for (const auto& c : cases) {
        std::basic_ios<char>* s = open_tex_file(c.name, c.mode | texio_mode_binary);
        EXPECT_EQ(s != nullptr, c.opens) << c.name;
        if (s)
            close_tex_file(s);
    }
}

TEST(TexFilesLayer, RunStreamsGoOnlyToTheEnginesOwnFirstOpens)
{
    tex_begin_run_streams();
    // Opens that are not the engine's DVI or log file (an \openout of the same name,
    // a direct open) never get the run's streams.
    EXPECT_EQ(open_tex_file("texput.dvi", texio_mode_write | texio_mode_binary), nullptr);
    TexFile write_file;
    texio_rewrite(write_file, 1, "texput.dvi");
    EXPECT_TRUE(texio_failed(write_file));
    texio_rewrite(write_file, 1, "TeXoutput:texput.log");
    EXPECT_TRUE(texio_failed(write_file));

    texio_rewrite(dvi_file, 1, "texput.dvi");
    ASSERT_FALSE(texio_failed(dvi_file));
    texio_reset(log_file, 1, "texput.log");
    EXPECT_TRUE(texio_failed(log_file));
    texio_rewrite(log_file, 1, "texput.log");
    ASSERT_FALSE(texio_failed(log_file));
    // Each is handed out once per run, and closing never destroys them: the runner
    // reads them afterwards.
    texio_close(dvi_file);
    texio_rewrite(dvi_file, 1, "texput.dvi");
    EXPECT_TRUE(texio_failed(dvi_file));
    texio_write(log_file, "kept");
    texio_close(log_file);
    EXPECT_EQ(tex_log_text(), "kept");
    tex_begin_run_streams();
    texio_rewrite(dvi_file, 1, "texput.dvi");
    EXPECT_FALSE(texio_failed(dvi_file));
    texio_close(dvi_file);
}

TEST(TexFilesLayer, WritesGoToTheRunStreams)
{
    tex_begin_run_streams();
    TexFile& log = log_file;
    texio_rewrite(log, 1, "texput.log");
    ASSERT_FALSE(texio_failed(log));
    EXPECT_EQ(texio_open_count(), 1);
    texio_write(log, "%c", 65);
    texio_write(log, "**");
    texio_write(log, "%i|%3i|%z|%b|%s", 42, 7, "zz", 1, 1, 3, "abc");
    texio_close(log);
    EXPECT_EQ(texio_open_count(), 0);
    EXPECT_EQ(tex_log_text(), "A**     42|  7|zz| TRUE|abc");
    TexFile terminal;
    texio_rewrite(terminal, 1, "TTY:");
    EXPECT_TRUE(texio_failed(terminal));
    texio_write(terminal, "ignored");
}

TEST(TexFilesLayer, ReadingFollowsPascalWindows)
{
    tex_set_source_text("ab\ncd");
    TexFile f;
    texio_reset(f, 1, "texput.tex");
    ASSERT_FALSE(texio_failed(f));
    std::string line;
    EXPECT_FALSE(texio_eof(f));
    while (!texio_eoln(f)) {
        texio_fill(f, f.window, 1);
        line.push_back(static_cast<char>(f.window[0]));
        texio_get(f, f.window, 1);
    }
    EXPECT_EQ(line, "ab");
    EXPECT_EQ(f.window[0], '\n');
    texio_get(f, f.window, 1);
    line.clear();
    // The last line has no line end: eoln is still true at the end of the file.
    while (!texio_eoln(f)) {
        line.push_back(static_cast<char>(f.window[0]));
        texio_get(f, f.window, 1);
    }
    EXPECT_EQ(line, "cd");
    EXPECT_TRUE(texio_eof(f));
    texio_close(f);
}

// A whole line at once steps through exactly what eoln and get would: it stops on the
// line end, on the first character that does not fit, or at the end of the file.
TEST(TexFilesLayer, ReadLineStopsAtTheLineEndTheRoomOrTheEnd)
{
    tex_set_source_text("abc\ndefgh\n\nxy");
    TexFile f;
    texio_reset(f, 1, "texput.tex");
    std::uint8_t line[16] = {};
    ASSERT_EQ(texio_read_line(f, line, 16), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line), 3), "abc");
    EXPECT_TRUE(texio_eoln(f));
    texio_get(f, f.window, 1);
    // Room for three: the fourth character waits in the window.
    ASSERT_EQ(texio_read_line(f, line, 3), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line), 3), "def");
    EXPECT_FALSE(texio_eoln(f));
    EXPECT_EQ(f.window[0], 'g');
    ASSERT_EQ(texio_read_line(f, line, 16), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line), 2), "gh");
    texio_get(f, f.window, 1);
    EXPECT_EQ(texio_read_line(f, line, 16), 0); // an empty line
    EXPECT_TRUE(texio_eoln(f));
    texio_get(f, f.window, 1);
    ASSERT_EQ(texio_read_line(f, line, 16), 2); // the last line has no line end
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line), 2), "xy");
    EXPECT_TRUE(texio_eoln(f));
    EXPECT_TRUE(texio_eof(f));
    EXPECT_EQ(texio_read_line(f, line, 16), 0);
    texio_close(f);
}

// The runner hands the source over as head, body and tail without joining them: the
// engine must read them as one text, lines running across the joins, empty parts skipped.
TEST(TexFilesLayer, SourceInPartsReadsAsOneText)
{
    const struct {
        const char* head;
        const char* body;
        const char* tail;
    } cases[] = {{"", "ab\ncd", "\n\\bye\n"}, {"\\hsize=70mm\n", "", "\n"}, {"a", "b\nc", "d"}, {"", "", ""}};
    for (const auto& c : cases) {
        const std::string whole = std::string(c.head) + c.body + c.tail;
        tex_set_source_text(c.head, c.body, c.tail);
        TexFile f;
        texio_reset(f, 1, "texput.tex");
        if (texio_failed(f)) { // an empty file may fail to open, as a single empty text does
            EXPECT_TRUE(whole.empty());
            continue;
        }
        std::string read;
        std::uint8_t line[64] = {};
        while (!texio_eof(f)) {
            const int n = texio_read_line(f, line, 64);
            read.append(reinterpret_cast<char*>(line), static_cast<std::size_t>(n));
            if (texio_eof(f))
                break;
            read.push_back(static_cast<char>(f.window[0]));
            texio_get(f, f.window, 1);
        }
        texio_close(f);
        EXPECT_EQ(read, whole);
    }
}

// The DVI is taken out of its stream whole, once; a large one keeps every byte.
TEST(TexFilesLayer, DviIsTakenWholeOnce)
{
    for (const std::size_t size : {std::size_t(0), std::size_t(5), std::size_t(3) << 20}) {
        tex_begin_run_streams();
        texio_rewrite(dvi_file, 1, "texput.dvi");
        ASSERT_FALSE(texio_failed(dvi_file));
        std::string expected(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            expected[i] = static_cast<char>(i * 7 + i / 251);
        for (std::size_t at = 0; at < size; at += 400)
            texio_write_bytes(dvi_file, expected.data() + at, std::min<std::size_t>(400, size - at));
        texio_close(dvi_file);
        EXPECT_TRUE(tex_take_dvi_bytes() == expected) << size;
        EXPECT_TRUE(tex_take_dvi_bytes().empty()) << size;
    }
}

TEST(TexFilesLayer, EmptyFileIsAtItsEndAtOnce)
{
    tex_set_source_text("");
    TexFile f;
    texio_reset(f, 1, "texput.tex");
    EXPECT_TRUE(texio_eof(f) || texio_failed(f));
    EXPECT_TRUE(texio_eoln(f));
    texio_close(f);
}

int hook_count = 0;
void counting_hook()
{
    ++hook_count;
}

TEST(TexFilesLayer, GetNextHookIsReplaceable)
{
    hook_count = 0;
    call_get_next_hook();
    EXPECT_EQ(hook_count, 0);
    set_get_next_hook(&counting_hook);
    call_get_next_hook();
    call_get_next_hook();
    EXPECT_EQ(hook_count, 2);
    set_get_next_hook(nullptr);
    call_get_next_hook();
    EXPECT_EQ(hook_count, 2);
}

TEST(TexFilesLayer, ExitThrowsTheCode)
{
    int code = 0;
    try {
        tex_throw_exit(3);
    } catch (int c) {
        code = c;
    }
    EXPECT_EQ(code, 3);
}

} // namespace
} // namespace texwx
