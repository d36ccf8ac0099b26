// Dynamic memory and node lists on a fresh engine: growth of the variable-size
// region, the main memory capacity, the wide-character whatsit in displays, copies
// and frees, and the error limits of a run.
#include <gtest/gtest.h>

#include <string>

#include "tex_initex/tex_initex_harness.h"

namespace texwx {
namespace {

// The harness member is built before the constructor body runs, so open_log_file is called on the
// engine the harness has already started.
struct LoggedEngine {
    LoggedEngine() { open_log_file(); }
    InitexHarness harness{"", "\\endtest"};
};

// Takes a plain function pointer, so only lambdas that capture nothing can be passed. Tests that
// need a value hand it over through a static variable.
int exit_code_of(void (*fn)())
{
    try {
        fn();
    } catch (int code) {
        return code;
    }
    return 0;
}

TEST(TexEngineMemory, VariableSizeMemoryGrowsByThousandWords)
{
    LoggedEngine engine;
    pointer start_max = lo_mem_max;
    // Fill the initial free block, then ask for more: the region grows by 1000 words.
    while (lo_mem_max == start_max)
        get_node(100);
    EXPECT_EQ(lo_mem_max, start_max + 1000);
    pointer p = get_node(100);
    EXPECT_GT(p, mem_bot);
    EXPECT_LT(p + 100, hi_mem_min);
    free_node(p, 100);
    // A node that has just been freed is the next one handed out for the same size.
    EXPECT_EQ(get_node(100), p);
}

TEST(TexEngineMemory, OneWordNodesComeFromTheTop)
{
    LoggedEngine engine;
    pointer before = hi_mem_min;
    pointer p = get_avail();
    // With an empty avail list the word just below hi_mem_min is taken, lowering hi_mem_min by
    // one.
    EXPECT_EQ(p, before - 1);
    EXPECT_EQ(hi_mem_min, before - 1);
    EXPECT_EQ(link(p), null);
    free_avail(p);
    // The freed word returns through the avail list, so hi_mem_min does not move again.
    EXPECT_EQ(get_avail(), p);
    EXPECT_EQ(hi_mem_min, before - 1);
}

TEST(TexEngineMemory, ExhaustedMemoryEndsTheRunWithCode1)
{
    LoggedEngine engine;
    int code = exit_code_of([] {
        // A hundred thousand 1000-word requests are far more than the main memory size given in
        // the message.
        for (int k = 0; k < 100000; ++k)
            get_node(1000);
    });
    EXPECT_EQ(code, 1);
    EXPECT_NE(engine.harness.log().find("! TeX capacity exceeded, sorry [main memory size=60001]."), std::string::npos)
        << engine.harness.log();
    EXPECT_EQ(history, fatal_error_stop);
}

TEST(TexEngineMemory, ExhaustedOneWordMemoryEndsTheRunWithCode1)
{
    LoggedEngine engine;
    int code = exit_code_of([] {
        for (int k = 0; k < 100000; ++k)
            get_avail();
    });
    EXPECT_EQ(code, 1);
    EXPECT_NE(engine.harness.log().find("[main memory size=60001]"), std::string::npos);
}

// Builds a small_node_size whatsit inside an empty hbox. The box owns the whatsit, so flushing the
// box frees both.
pointer wide_char_box(integer code, integer font)
{
    pointer w = get_node(small_node_size);
    type(w) = whatsit_node;
    subtype(w) = wide_char_node;
    link(w) = null;
    wide_char_code(w) = code;
    wide_char_font(w) = font;
    pointer b = new_null_box();
    list_ptr(b) = w;
    return b;
}

TEST(TexEngineNodes, WideCharacterWhatsitIsShownWithItsCode)
{
    LoggedEngine engine;
    // These are raised from the zero that init_eqtb leaves, so the box's list is displayed.
    show_box_depth() = 5;
    show_box_breadth() = 10;
    pointer b = wide_char_box(9786, 0);
    begin_diagnostic();
    show_box(b);
    end_diagnostic(true);
    EXPECT_NE(engine.harness.log().find("\\hbox(0.0+0.0)x0.0\n.\\widechar 9786"), std::string::npos)
        << engine.harness.log();
    flush_node_list(b);
}

TEST(TexEngineNodes, CopiesOfWideCharacterWhatsitsAreIndependent)
{
    LoggedEngine engine;
    pointer b = wide_char_box(0x263A, 3);
    pointer c = copy_node_list(b);
    pointer w = list_ptr(b);
    pointer wc = list_ptr(c);
    ASSERT_NE(w, wc);
    EXPECT_EQ(type(wc), whatsit_node);
    EXPECT_EQ(subtype(wc), wide_char_node);
    EXPECT_EQ(wide_char_code(wc), 0x263A);
    EXPECT_EQ(wide_char_font(wc), 3);
    flush_node_list(b);
    // The copy survives the original being freed: allocate the freed words again.
    pointer again = get_node(small_node_size);
    mem[again + 1].int_ = 0;
    EXPECT_EQ(wide_char_code(wc), 0x263A);
    EXPECT_EQ(wide_char_font(wc), 3);
    flush_node_list(c);
}

TEST(TexEngineNodes, BoxDisplayShowsGlueSettingsAndItems)
{
    LoggedEngine engine;
    show_box_depth() = 5;
    show_box_breadth() = 10;
    pointer b = new_null_box();
    // Three glue settings are shown: an ordinary ratio (1.5), a fil shrink shown with the bound
    // ">20000.0", and a ratio too small to print, shown as "?.?".
    glue_sign(b) = stretching;
    glue_set(b) = 1.5f;
    width(b) = 10 * unity;
    pointer b2 = new_null_box();
    glue_sign(b2) = shrinking;
    glue_order(b2) = fil;
    glue_set(b2) = 30000.0f;
    link(b) = b2;
    pointer b3 = new_null_box();
    glue_sign(b3) = stretching;
    glue_set(b3) = 1e-40f; // too small to show
    link(b2) = b3;
    pointer g = new_glue(zero_glue);
    link(b3) = g;
    pointer k = new_kern(unity);
    link(g) = k;
    link(k) = new_penalty(100);
    pointer outer = new_null_box();
    type(outer) = vlist_node;
    list_ptr(outer) = b;
    begin_diagnostic();
    show_box(outer);
    end_diagnostic(true);
    EXPECT_NE(engine.harness.log().find("\\vbox(0.0+0.0)x0.0\n"
                                        ".\\hbox(0.0+0.0)x10.0, glue set 1.5\n"
                                        ".\\hbox(0.0+0.0)x0.0, glue set - >20000.0fil\n"
                                        ".\\hbox(0.0+0.0)x0.0, glue set ?.?\n"
                                        ".\\glue 0.0\n"
                                        ".\\kern1.0\n"
                                        ".\\penalty 100\n"),
              std::string::npos)
        << engine.harness.log();
    flush_node_list(outer);
}

TEST(TexEngineNodes, ContextInsideAMacroShowsItsText)
{
    // The shown context breaks the macro text at the point where the undefined control sequence
    // was read.
    InitexHarness harness("\\def\\a#1{[\\undefined]}\\a x");
    harness.expand_all();
    EXPECT_NE(harness.log().find("\\a #1->[\\undefined \n                   ]\n"), std::string::npos) << harness.log();
}

TEST(TexEngineNodes, UnknownWhatsitSubtypesAreConfusion)
{
    LoggedEngine engine;
    pointer w = get_node(small_node_size);
    type(w) = whatsit_node;
    // Subtype 9 is not a whatsit subtype the engine handles, so copying reaches the confusion
    // error.
    subtype(w) = 9;
    link(w) = null;
    // A static variable hands the node to the capture-free lambda that exit_code_of needs.
    static pointer node;
    node = w;
    EXPECT_EQ(exit_code_of([] { copy_node_list(node); }), 1);
    EXPECT_NE(engine.harness.log().find("This can't happen (ext2)"), std::string::npos) << engine.harness.log();
}

TEST(TexEngineNodes, UnknownWhatsitSubtypesCannotBeFreed)
{
    LoggedEngine engine;
    pointer w = get_node(small_node_size);
    type(w) = whatsit_node;
    subtype(w) = 9;
    link(w) = null;
    static pointer node;
    node = w;
    // Freeing a node of the same unhandled subtype ends the run the same way, with its own code.
    EXPECT_EQ(exit_code_of([] { flush_node_list(node); }), 1);
    EXPECT_NE(engine.harness.log().find("This can't happen (ext3)"), std::string::npos);
}

TEST(TexEngineNodes, NestOverflowsAtFortyLevels)
{
    LoggedEngine engine;
    EXPECT_EQ(exit_code_of([] {
                  // 100 pushes pass the 40-level limit of the semantic nest.
                  for (int k = 0; k < 100; ++k)
                      push_nest();
              }),
              1);
    EXPECT_NE(engine.harness.log().find("[semantic nest size=40]"), std::string::npos);
}

TEST(TexEngineErrors, TheHundredthErrorEndsTheRun)
{
    std::string source;
    // 120 errors pass the limit, and the run ends at the hundredth.
    for (int k = 0; k < 120; ++k)
        source += "\\undefined ";
    InitexHarness harness(source);
    int code = 0;
    try {
        harness.expand_all();
    } catch (int c) {
        code = c;
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(harness.log().find("(That makes 100 errors; please try again.)"), std::string::npos);
    EXPECT_EQ(history, fatal_error_stop);
}

TEST(TexEngineErrors, OverlongLineExceedsTheBuffer)
{
    // One line of 2100 characters is longer than the 2000-byte buffer.
    InitexHarness harness(std::string(2100, 'a'));
    int code = 0;
    try {
        harness.expand_all();
    } catch (int c) {
        code = c;
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(harness.log().find("[buffer size=2000]"), std::string::npos) << harness.log();
}

TEST(TexEngineErrors, OverlongLineWithoutFormatStopsAtOnce)
{
    InitexHarness harness(std::string(2100, 'a'));
    // With format_ident 0 the overflow is reported on the terminal and the run stops before
    // anything about it reaches the log.
    format_ident = 0;
    int code = 0;
    try {
        harness.expand_all();
    } catch (int c) {
        code = c;
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(harness.terminal().find("Buffer size exceeded!\n"), std::string::npos);
    EXPECT_EQ(harness.log().find("[buffer size=2000]"), std::string::npos);
}

TEST(TexEngineErrors, ReadingAStreamThatIsNotOpenIsFatalInBatchMode)
{
    LoggedEngine engine;
    // Stream 5 was never opened, so the read would fall back to the terminal, which batch mode
    // does not allow.
    EXPECT_EQ(exit_code_of([] { read_toks(5, null_cs); }), 1);
    EXPECT_NE(engine.harness.log().find("*** (cannot \\read from terminal in nonstop modes)"), std::string::npos)
        << engine.harness.log();
}

} // namespace
} // namespace texwx
