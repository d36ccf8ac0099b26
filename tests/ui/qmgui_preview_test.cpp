// qmgui's preview window: a test opened, a page turned, the window photographed, and the
// run ending when the preview goes.
#include "preview_fixtures.h"

#include "test_environment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(QmGuiPreview, ShowsATestAndTakesAScreenshot)
{
    const fs::path dir = qmtest::make_temp_dir("qmgui_preview");
    pvtest::write_sample_database(dir);
    const fs::path test = pvtest::write_sample_test(dir, 60);
    const fs::path shot = dir / "preview.png";
    const auto result = qmtest::run_program({QMGUI_PATH, "preview", "--open", test.string(), "--size", "900x900",
                                             "--tool", "edit", "--step", "key:pgdn", "--step", "tree", "--shot",
                                             shot.string()});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("label=\"CORVANTA - Print Preview\""), std::string::npos) << result.output;
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_EQ(qmtest::read_file(shot).substr(1, 3), "PNG");

    // Without a test there is nothing to preview.
    EXPECT_NE(qmtest::run_program({QMGUI_PATH, "preview"}).status, 0);
}
