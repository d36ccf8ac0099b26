// The GUI harness: a window shown, driven by a command and photographed.
#include "test_environment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(QmGui, DrivesTheMainWindowAndTakesAScreenshot)
{
    const fs::path dir = qmtest::make_temp_dir("qmgui");
    const fs::path shot = dir / "main.png";
    const auto result = qmtest::run_program({QMGUI_PATH, "main", "--size", "800x600", "--step", "cmd:ID_LIMIT_TO_SELECTED",
                                             "--step", "tree", "--shot", shot.string()});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("label=\"CORVANTA: Lessavant\""), std::string::npos) << result.output;
    ASSERT_TRUE(fs::exists(shot));
    const std::string png = qmtest::read_file(shot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(QmGui, RefusesUnknownWindowsAndSteps)
{
    EXPECT_EQ(qmtest::run_program({QMGUI_PATH, "no-such-window"}).status, 2);
    EXPECT_NE(qmtest::run_program({QMGUI_PATH, "main", "--step", "key:hyper+q"}).status, 0);
    const auto help = qmtest::run_program({QMGUI_PATH, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("main "), std::string::npos) << help.output;
}
