// Numbers are read and written in the C notation whatever locale the program runs under
// (the toolkit sets the user's locale at start-up).
#include "mathcore/number_text.h"
#include "mathcore/parse.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <sstream>

namespace {

class CommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // Build a German locale (decimal comma) into a private folder: the machine may
        // have none installed.
        auto dir = qmtest::make_temp_dir("locale");
        auto built = qmtest::run_program({"localedef", "-i", "de_DE", "-f", "UTF-8", (dir / "de_DE.UTF-8").string()});
        setenv("LOCPATH", dir.c_str(), 1);
        if (built.status != 0 || !std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "no decimal-comma locale can be made here";
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
};

TEST_F(CommaLocale, ParsingAndPrintingIgnoreIt)
{
    parse p;
    ASSERT_EQ(p.set_expression("1.5*2", 0, true), 0);
    double v = 0;
    EXPECT_EQ(p.evaluate(v), 0);
    EXPECT_EQ(v, 3);
    ASSERT_EQ(p.set_expression("log_2.5 6.25", 0, true), 0);
    EXPECT_EQ(p.evaluate(v), 0);
    EXPECT_NEAR(v, 2, 1e-12);
    // A comma stays the expression's comma operator.
    ASSERT_EQ(p.set_expression("2,5", 0, true), 0);
    EXPECT_EQ(p.evaluate(v), -2);

    EXPECT_EQ(format_c_double(0.25), "0.25");
    double r = 0;
    EXPECT_EQ(read_c_double("0.5x", r), 3u);
    EXPECT_EQ(r, 0.5);
    EXPECT_EQ(read_c_double("0,5", r), 1u);

    p.set_expression("0.125+x", 0, true); // x undefined: rejected
    p.set_variable('x', 1);
    p.set_expression("0.125+x", 0, true);
    std::ostringstream out;
    p.write_tokens(out);
    EXPECT_EQ(out.str(), "0.125+x");
}

} // namespace
