// The application state loads "fonts.dat" into the drawing layer's private collection,
// every face reachable by its TeX font name, and hands it to the TeX side.
#include "platform/graphics/font.h"
#include "quizmint/app/app_state.h"
#include "tex/fonts/dvi_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(AppFonts, FontsDatFacesAreReachableByTexName)
{
    const std::string dir = QM_DATA_DIR;
    if (!std::filesystem::exists(dir + "/fonts.dat"))
        GTEST_SKIP() << "no fonts.dat in " << dir;
    const auto cwd = std::filesystem::current_path();
    {
        int problems = 0;
        AppState state(dir, [&](const wxString&) { ++problems; });
        const gfx::PrivateFontCollection* fonts = state.GetFontCollection();
        ASSERT_NE(fonts, nullptr);
        EXPECT_EQ(font_collection(), fonts);
        for (const char* name : {"cmr10", "cmmi10", "cmsy10", "cmex10", "cmr9", "cmmi9", "cmsy9", "cmbx10"}) {
            gfx::FontFamily family(name, fonts);
            EXPECT_TRUE(family.IsAvailable()) << name;
            EXPECT_EQ(family.GetEmHeight(gfx::FontStyleRegular), 1000) << name;
        }
        for (const auto& [name, bytes] : state.GetFonts()) {
            EXPECT_TRUE(gfx::FontFamily(name.ToStdString(), fonts).IsAvailable()) << name;
            // The state and the collection hold one buffer between them, not a copy each.
            EXPECT_GE(bytes.use_count(), 2) << name;
        }
        // The TeX side measures with them: cmr10 "A" is 7.5 pt wide at 10 pt.
        int width = 0, height = 0, depth = 0;
        measure_glyph("cmr10", 'A', 10.0, &width, &height, &depth);
        EXPECT_NEAR(width / 65536.0, 7.5, 0.01);
    }
    // Once the state is gone the TeX side holds no pointer to its collection.
    EXPECT_EQ(font_collection(), nullptr);
    std::filesystem::current_path(cwd);
}
