/*
 * Checks the qmutil number conversions. format_fixed writes six decimals. parse_double and
 * parse_long accept only a whole text. Both keep the point as the decimal sign while CommaLocale
 * switches LC_NUMERIC to a comma-decimal locale for the length of one test.
 */
#include "util/c_locale_number.h"

#include <gtest/gtest.h>
#include <clocale>
#include <string>
#include <vector>

namespace {

// Switches LC_NUMERIC to a comma-decimal locale for one test, when the system has one.
class CommaLocale {
public:
    CommaLocale()
    {
        // setlocale's answer may be overwritten by the next setlocale call, so the name is copied
        // into m_previous before any locale is tried; a null answer falls back to "C".
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = previous ? previous : "C";
        // The first name the system accepts wins; when none does, setlocale leaves LC_NUMERIC as
        // it was and active() stays false, so the test skips.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                m_active = true;
                break;
            }
    }
    // Runs on every way out of the test, a skip or a failed assertion included, so later tests see
    // the locale the test found.
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace

TEST(CLocaleNumber, FormatsFixedSixDecimals)
{
    struct Case {
        double value;
        const char* text;
    };
    // 0.0000004 gives 0.000000 and 0.0000006 gives 0.000001: the value is rounded at the sixth
    // decimal, not cut.
    const std::vector<Case> cases = {{1.5, "1.500000"},      {25.4, "25.400000"},      {-0.25, "-0.250000"},
                                     {0.0, "0.000000"},      {1e7, "10000000.000000"}, {0.0000004, "0.000000"},
                                     {0.0000006, "0.000001"}};
    for (const auto& c : cases)
        EXPECT_EQ(qmutil::format_fixed(c.value), c.text);
    // 1e300 written without an exponent has 301 digits before the point; the point and six
    // decimals add 7, so 308 characters.
    EXPECT_EQ(qmutil::format_fixed(1e300).size(), 301u + 7u);
}

TEST(CLocaleNumber, ParsesWholeTextsOnly)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const std::vector<Case> cases = {{"25.400000", true, 25.4}, {" -3.5 ", true, -3.5}, {"+2", true, 2},
                                     {"1e3", true, 1000},       {"25,4", false, 0},     {"", false, 0},
                                     {"abc", false, 0},         {"1.5x", false, 0},     {"+-1", false, 0}};
    for (const auto& c : cases) {
        // -999 is a sentinel: a refused text must leave the output untouched, which the else
        // branch checks.
        double out = -999;
        EXPECT_EQ(qmutil::parse_double(std::string(c.text), out), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(out, c.value) << c.text;
        else
            EXPECT_EQ(out, -999) << c.text;
    }
    long l = 0;
    EXPECT_TRUE(qmutil::parse_long(wxString("-42"), l));
    EXPECT_EQ(l, -42);
    // A fraction and a number beyond the range of long are both refused.
    EXPECT_FALSE(qmutil::parse_long(wxString("4.2"), l));
    EXPECT_FALSE(qmutil::parse_long(wxString("99999999999999999999999"), l));
}

TEST(CLocaleNumber, IgnoresCommaDecimalLocale)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(qmutil::format_fixed(25.4), "25.400000");
    double out = 0;
    EXPECT_TRUE(qmutil::parse_double(std::string("25.4"), out));
    EXPECT_DOUBLE_EQ(out, 25.4);
}
