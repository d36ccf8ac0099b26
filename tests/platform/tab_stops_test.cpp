// The tab rules the printed text and the editor share: the stop a tab reaches from where
// it starts, and the character a decimal stop puts the text on.
#include "platform/richtext/tab_stops.h"

#include <gtest/gtest.h>

namespace {

using richtext::TabKind;
using richtext::TabStop;

TabStop stop(int twips, TabKind kind = TabKind::Left)
{
    TabStop s;
    s.position = twips;
    s.kind = kind;
    return s;
}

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

TEST(TabStops, ADecimalStopTakesThePointElseTheComma)
{
    EXPECT_EQ(richtext::decimal_point(U"12.50"), U'.');
    EXPECT_EQ(richtext::decimal_point(U"12,345.67"), U'.');
    EXPECT_EQ(richtext::decimal_point(U"3,5"), U',');
    EXPECT_EQ(richtext::decimal_point(U"1250"), 0u);
    EXPECT_EQ(richtext::decimal_point(U""), 0u);
}

} // namespace
