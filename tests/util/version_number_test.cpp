/*
 * Checks VersionNumber: how text is read into major, minor and patch, how two versions compare,
 * and its two text forms, ToString from the stored ints and Describe from the digits as read.
 */
#include "util/version_number.h"

#include <gtest/gtest.h>
#include <climits>
#include <vector>

TEST(VersionNumber, ParsesText)
{
    struct Case {
        const char* text;
        int major, minor, patch;
    };
    // Up to three dot-separated parts are read, each from its leading digits: missing or
    // non-numeric parts are 0, a fourth part and trailing letters are ignored, a leading blank or
    // minus is taken, and a major too large for int stays at INT_MAX.
    const std::vector<Case> cases = {
        {"2.0.12", 2, 0, 12},
        {"2.1", 2, 1, 0},
        {"3", 3, 0, 0},
        {"", 0, 0, 0},
        {"2.0.12beta", 2, 0, 12},
        {"x.y", 0, 0, 0},
        {"1..5", 1, 0, 5},
        {"1.2.3.4", 1, 2, 3},
        {"-1.2.3", -1, 2, 3},
        {" 4.5.6", 4, 5, 6},
        {"99999999999.1.1", INT_MAX, 1, 1},
    };
    for (const auto& c : cases) {
        VersionNumber v{wxString(c.text)};
        EXPECT_EQ(v.GetMajor(), c.major) << c.text;
        EXPECT_EQ(v.GetMinor(), c.minor) << c.text;
        EXPECT_EQ(v.GetPatch(), c.patch) << c.text;
    }
}

TEST(VersionNumber, ComparesPartByPart)
{
    struct Case {
        VersionNumber a, b;
        bool greater, less, equal;
    };
    // Parts compare as numbers, major first: 2.0.3 is below 2.0.12, and 10.0.0 above 9.9.9.
    const std::vector<Case> cases = {
        {{2, 0, 12}, {2, 0, 12}, false, false, true}, {{2, 1, 0}, {2, 0, 12}, true, false, false},
        {{10, 0, 0}, {9, 9, 9}, true, false, false},  {{2, 0, 3}, {2, 0, 12}, false, true, false},
        {{1, 9, 9}, {2, 0, 0}, false, true, false},   {{-1, 0, 0}, {0, 0, 0}, false, true, false},
    };
    for (const auto& c : cases) {
        const wxString label = c.a.ToString() + " vs " + c.b.ToString();
        EXPECT_EQ(c.a > c.b, c.greater) << label;
        EXPECT_EQ(c.a < c.b, c.less) << label;
        EXPECT_EQ(c.a == c.b, c.equal) << label;
        EXPECT_EQ(c.a >= c.b, c.greater || c.equal) << label;
    }
}

TEST(VersionNumber, ToStringFillsMissingParts)
{
    EXPECT_EQ(VersionNumber(wxString("2.1")).ToString(), "2.1.0");
    EXPECT_EQ(VersionNumber(3, -1, 7).ToString(), "3.-1.7");
    EXPECT_EQ(ProgramVersion().ToString(), "2.0.12");
}

TEST(VersionNumber, DescribeShowsTheVersionAsRead)
{
    struct Case {
        const char* text;
        const char* described;
    };
    // Describe keeps numbers beyond int and drops leading zeros ("007" gives 7); a number longer
    // than 20 digits shows its first 20 followed by "...".
    const std::vector<Case> cases = {
        {"2.0.12", "2.0.12"},
        {"2.1", "2.1.0"},
        {"2.0.12beta", "2.0.12"},
        {"4294967298.0.0", "4294967298.0.0"},
        {"1.-99999999999.007", "1.-99999999999.7"},
        {"0004294967298x.1", "4294967298.1.0"},
        {"123456789012345678901234567890.0.0", "12345678901234567890....0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionNumber(wxString(c.text)).Describe(), c.described) << c.text;
    EXPECT_EQ(VersionNumber(2, 0, 12).Describe(), "2.0.12");
}
