#include "test_environment.h"

#include <gtest/gtest.h>

TEST(Qmtool, HelpListsSubcommandsAndUnknownOnesFail)
{
    auto help = qmtest::run_program({QMTOOL_PATH, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("version"), std::string::npos);

    auto unknown = qmtest::run_program({QMTOOL_PATH, "no-such-subcommand"});
    EXPECT_EQ(unknown.status, 2);

    auto none = qmtest::run_program({QMTOOL_PATH});
    EXPECT_EQ(none.status, 2);
}
