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

// qmtool is a small front that typesets itself and hands every other subcommand, with
// its arguments and its exit status, to qmtool-all.
TEST(Qmtool, OtherSubcommandsGoToTheFullToolWithTheirArgumentsAndStatus)
{
    auto help = qmtest::run_program({QMTOOL_PATH, "--help"});
    EXPECT_NE(help.output.find("tex --fmt"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("render-dvi"), std::string::npos) << help.output;

    auto version = qmtest::run_program({QMTOOL_PATH, "version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("Quizmint"), std::string::npos) << version.output;

    // A subcommand's own failure keeps its status through the hand-over.
    auto bad = qmtest::run_program({QMTOOL_PATH, "render-dvi", "/no/such/file.dvi", "/no/such/out.png"});
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.status, 2) << bad.output;

    // tex without its arguments: its own usage status.
    EXPECT_EQ(qmtest::run_program({QMTOOL_PATH, "tex"}).status, 2);
}
