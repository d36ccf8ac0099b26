// The tab rules the printed text and the editor share: the stop a tab reaches from where
// it starts, and the character a decimal stop puts the text on.
#include "platform/richtext/tab_stops.h"

#include <gtest/gtest.h>

namespace {

using richtext::TabKind;
using richtext::TabStop;

// Builds the stops the cases expect; a kind left out means a left stop, the kind the default
// half-inch stops come back as.
TabStop stop(int twips, TabKind kind = TabKind::Left)
{
    TabStop s;
    s.position = twips;
    s.kind = kind;
    return s;
}

// next_tab_stop takes the position in millimetres while stops are in twips, so the cases convert;
// 1440 twips, one inch, is 25.4 mm.
double mm(int twips)
{
    return twips / richtext::kTwipsPerMm;
}

TEST(TabStops, ATabGoesToTheNextStop)
{
    richtext::ParaFormat own;
    own.tabs = {stop(1440), stop(4320, TabKind::Right)};
    richtext::ParaFormat hanging;
    hanging.left_indent = 1440;
    hanging.first_indent = -1440;
    hanging.tabs = {stop(2880, TabKind::Center)};
    struct Case {
        const char* name;
        const richtext::ParaFormat& format;
        double x_mm;
        TabStop expected;
    };
    // Past the last own stop the default stops resume as multiples of 720 twips: from 4400 the
    // next is 5040, and from 800 with no stops it is 1440; a hanging indent acts as a stop at 1440
    // before the own one.
    const Case cases[] = {
        {"before the first own stop", own, 0, stop(1440)},
        {"just past a stop: the next one", own, mm(1440) + 0.01, stop(4320, TabKind::Right)},
        {"on a stop: the next one", own, mm(1440), stop(4320, TabKind::Right)},
        {"past the last own stop: the next half inch after it", own, mm(4400), stop(5040)},
        {"no own stops: every half inch", richtext::ParaFormat{}, mm(800), stop(1440)},
        {"the hanging indent before the own stops", hanging, 0, stop(1440)},
        {"past the hanging indent: the own stop", hanging, mm(1500), stop(2880, TabKind::Center)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(richtext::next_tab_stop(c.format, c.x_mm), c.expected) << c.name;
}

TEST(TabStops, DefaultStopsFollowTheTextsSpacing)
{
    richtext::ParaFormat own;
    own.tabs = {stop(1440)};
    // The third argument is the default spacing in twips: from 800 the next multiple of 708 is
    // 1416, from 0 the first stop is 1134, and past the own stop at 1440 it is 2 × 1134 = 2268.
    EXPECT_EQ(richtext::next_tab_stop(richtext::ParaFormat{}, mm(800), 708), stop(1416));
    EXPECT_EQ(richtext::next_tab_stop(richtext::ParaFormat{}, 0, 1134), stop(1134));
    EXPECT_EQ(richtext::next_tab_stop(own, mm(1500), 1134), stop(2268)) << "after the own stops";
    EXPECT_EQ(richtext::next_tab_stop(richtext::ParaFormat{}, mm(800), 0), stop(1440)) << "none: half an inch";
}

// tab_gap takes the kind, the stop, where the tab starts, the text's width, its width before the
// point, and the line's end, and returns the room the tab takes.
TEST(TabStops, TextAfterAStopAtOrPastTheRightEdgeStaysOnItsLine)
{
    // x = 100, the text after the tab 30 wide, 10 of it before its point; the line ends at 170.
    struct Case {
        const char* name;
        TabKind kind;
        double stop;
        double gap;
    };
    // A right stop past 170 counts as 170, so 170 − 30 − 100 = 40; a centre stop at 150 gives 150
    // − 15 − 100 = 35.
    const Case cases[] = {
        {"right stop inside the line", TabKind::Right, 160, 30},
        {"right stop on the edge", TabKind::Right, 170, 40},
        {"right stop a fraction past the edge", TabKind::Right, 170.0035, 40},
        {"right stop far past the edge", TabKind::Right, 250, 40},
        {"centre stop inside the line", TabKind::Center, 150, 35},
        {"centre stop past the edge: the text ends at it", TabKind::Center, 180, 40},
        {"decimal stop inside the line", TabKind::Decimal, 150, 40},
        {"decimal stop on the edge: the text ends at it", TabKind::Decimal, 170, 40},
        {"left stop past the edge: the text goes on after it", TabKind::Left, 180, 80},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(richtext::tab_gap(c.kind, c.stop, 100, 30, 10, 170), c.gap, 1e-9) << c.name;
    // Text 90 wide from 100 overruns 170, so the tab takes no room.
    EXPECT_EQ(richtext::tab_gap(TabKind::Right, 175, 100, 90, 90, 170), 0) << "text wider than the room";
}

// A point anywhere wins over an earlier comma; with neither, the result is 0.
TEST(TabStops, ADecimalStopTakesThePointElseTheComma)
{
    EXPECT_EQ(richtext::decimal_point(U"12.50"), U'.');
    EXPECT_EQ(richtext::decimal_point(U"12,345.67"), U'.');
    EXPECT_EQ(richtext::decimal_point(U"3,5"), U',');
    EXPECT_EQ(richtext::decimal_point(U"1250"), 0u);
    EXPECT_EQ(richtext::decimal_point(U""), 0u);
}

} // namespace
