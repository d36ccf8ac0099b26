// The "expr" subcommand of the developer command line.
#include "test_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table: the words passed after "expr", the exit status expected and the exact text
// expected on the output.
struct ToolCase {
    std::vector<std::string> args;
    int status;
    const char* output;
};

TEST(QmtoolExpr, PrintsCodeAndValue)
{
    // Status 0 prints a code and a value, with a nonzero code beside inf or nan; status 1 prints
    // "reject" and a number; status 2 prints nothing and covers malformed arguments.
    const ToolCase cases[] = {
        {{"2^3^2"}, 0, "0 64\n"},
        {{"sin 2x", "x=0.25"}, 0, "0 0.479425538604203\n"},
        {{"x y", "X=1.5", "y=-2"}, 0, "0 -3\n"},
        {{"1/0"}, 0, "-3 inf\n"},
        {{"(-8)^0.5"}, 0, "-4 nan\n"},
        {{"2+*3"}, 1, "reject 3\n"},
        {{"   "}, 1, "reject -1\n"},
        {{"z"}, 1, "reject 1\n"},
        {{"x^2", "--interval", "x=-2:3"}, 0, "0 [-6, 9]\n"},
        {{"2x + y", "y=1", "--interval", "x=0:0.5"}, 0, "0 [1, 2]\n"},
        {{"1/x", "--interval", "x=-1:1"}, 0, "-3 [-inf, inf]\n"},
        {{"x", "x=1:2"}, 2, ""},               // a range needs --interval
        {{"x", "--interval", "x=2:1"}, 2, ""}, // reversed
        {{"x", "x=1,5"}, 2, ""},               // numbers are read in the C notation
        {{"x", "xx=1"}, 2, ""},
        {{}, 2, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {QMTOOL_ALL_PATH, "expr"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto result = qmtest::run_program(argv);
        // The first argument, or "(none)" for the empty row, labels each failure so the row can be
        // found.
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(result.status, c.status) << shown;
        EXPECT_EQ(result.output, c.output) << shown;
    }
}

} // namespace
