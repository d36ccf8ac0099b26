// The safe formatter of printf-style label texts.
#include "geometry/geom_attr.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"

#include <clocale>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

namespace {

TEST(Format, Table)
{
    struct Case {
        const char* format;
        std::vector<double> values;
        const char* expected;
    } cases[] = {
        {"%.0f", {75.4}, "75"},
        {"%.1f cm", {2.25}, "2.2 cm"},
        {"(%.1f, %.1f)", {2, 3}, "(2.0, 3.0)"},
        {"%.1f and %.1f", {1}, "1.0 and 0.0"}, // missing values are 0
        {"100%%", {1}, "100%"},
        {"%5.2f|%-6.1e|%+g", {3.14159, 1234.5, 2}, " 3.14|1.2e+03|+2"},
        {"%d items", {7.9}, "7 items"},
        {"%i", {-7.9}, "-7"},
        {"%05d", {42}, "00042"},
        {"%s and %n", {1, 2}, "%s and %n"},
        {"%lf", {1}, "%lf"},
        {"%*d", {1}, "%*d"},
        {"%p %x", {1}, "%p %x"},
        {"trailing %", {1}, "trailing %"},
        {"%999999f", {1}, "%999999f"}, // no field wider than a label
        {"%.999999f", {1}, "%.999999f"},
        {"%d", {1e300}, "9200000000000000000"},
        {"%d", {NAN}, "0"},
        {"%f", {INFINITY}, "inf"},
        {"plain", {}, "plain"},
        {"%g", {}, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geom_format(c.format, c.values), wxString::FromUTF8(c.expected)) << c.format;
}

TEST(Format, CommaLocaleStillReadsAndWritesAPoint)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns text that a later call may overwrite, so the current name is copied before
    // switching; a null result falls back to C.
    const std::string saved = previous ? previous : "C";
    // Two common names of a German locale are tried; if neither exists, the test is skipped before
    // anything has changed.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(geom_format("%.2f", {2.5}), "2.50");
    EXPECT_DOUBLE_EQ(geom_attr_string("2.5").to_number(), 2.5);
    geom_figure figure;
    EXPECT_TRUE(figure.load_text(R"(<geomfigure><point id="1" x="0.5" y="1.25"/><point id="2" x="2.5" y="2.25"/>
        <text type="slope" label="%.3f"><parent ref="1"/><parent ref="2"/></text></geomfigure>)"));
    EXPECT_EQ(static_cast<geom_point*>(figure.find_object(1))->get_y(), 1.25);
    // The slope from (0.5, 1.25) to (2.5, 2.25) is 1/2, printed with a point as 0.500 although the
    // locale uses a comma.
    EXPECT_EQ(static_cast<geom_text*>(figure.get_objects()[2])->get_text(), "0.500");
    // Restores the saved locale so later tests run under the one they started with.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
