// A justified line laid out as left and shown spread: where each laid-out x is shown, and
// back, for the gaps a line's spaces make and the room left before the text's edge.
#include "platform/richtext/editor/justified_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using richtext::LineGap;
using richtext::LineSpread;

struct ShownCase {
    const char* name;
    std::vector<LineGap> gaps;
    int room;
    std::vector<std::pair<int, int>> laid_out_to_shown;
};

TEST(JustifiedLines, LaidOutPlacesAreShownPushedByTheWidenedGapsBeforeThem)
{
    const std::vector<ShownCase> cases = {
        {"one gap takes the room", {{50, 54}}, 30, {{0, 0}, {50, 50}, {52, 67}, {54, 84}, {60, 90}, {100, 130}}},
        {"the room shared evenly",
         {{10, 14}, {30, 34}, {50, 54}},
         30,
         {{10, 10}, {14, 24}, {30, 40}, {34, 54}, {50, 70}, {54, 84}, {80, 110}}},
        {"an uneven room in whole pixels adding up",
         {{10, 14}, {30, 34}, {50, 54}},
         10,
         {{14, 17}, {30, 33}, {34, 40}, {54, 64}, {80, 90}}},
        {"less room than gaps", {{10, 14}, {30, 34}, {50, 54}}, 2, {{14, 14}, {34, 35}, {54, 56}}},
        {"two spaces side by side", {{10, 14}, {14, 18}}, 8, {{10, 10}, {14, 18}, {18, 26}, {30, 38}}},
        {"no room", {{10, 14}}, 0, {{5, 5}, {14, 14}, {40, 40}}},
        {"no gaps", {}, 25, {{5, 5}, {40, 40}}},
    };
    for (const ShownCase& c : cases) {
        const LineSpread spread(c.gaps, c.room);
        for (const auto& [laid_out, shown] : c.laid_out_to_shown) {
            EXPECT_EQ(spread.shown_x(laid_out), shown) << c.name << " at " << laid_out;
            EXPECT_EQ(spread.laid_out_x(shown), laid_out) << c.name << " shown at " << shown;
        }
    }
}

TEST(JustifiedLines, EveryShownPlaceGoesBackToALaidOutPlaceInOrder)
{
    // A click anywhere on the shown line finds a laid-out place: in a widened gap, a place
    // of that space; the places keep their order.
    const LineSpread spread({{10, 13}, {20, 24}, {24, 27}, {40, 43}}, 17);
    int previous = spread.laid_out_x(0);
    for (int shown = 0; shown <= 80; ++shown) {
        const int laid_out = spread.laid_out_x(shown);
        EXPECT_GE(laid_out, previous) << shown;
        EXPECT_LE(spread.shown_x(laid_out), shown) << shown;
        previous = laid_out;
    }
    EXPECT_EQ(spread.laid_out_x(16), 12); // in the first gap, widened from 3 to 7 pixels
    EXPECT_EQ(spread.shown_x(43), 60);    // the last word ends at the edge
    EXPECT_EQ(spread.laid_out_x(spread.shown_x(30)), 30);
}

} // namespace
