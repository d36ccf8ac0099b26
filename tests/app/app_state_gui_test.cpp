#include "app_fixtures.h"
#include "quizmint/app/app_state.h"
#include "test_environment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(AppStateImages, FallbacksAndCursors)
{
    const fs::path saved = fs::current_path();
    const fs::path dir = qmtest::make_temp_dir("program");
    apptest::write_zip(dir / "graphics.dat",
                       {{"a/hand.png", apptest::png_bytes(24, 24, *wxRED)}, {"broken.png", "no picture"}});
    AppState state(dir.string(), [](const wxString&) {});
    state.LoadImages();
    // Unknown names answer a usable 16 x 16 bitmap, never an invalid one.
    const wxBitmap unknown = state.GetImage("no-such-image");
    ASSERT_TRUE(unknown.IsOk());
    EXPECT_EQ(unknown.GetWidth(), 16);
    EXPECT_EQ(unknown.GetHeight(), 16);
    // A stored entry that was no picture answers an invalid bitmap.
    EXPECT_FALSE(state.GetImage("broken").IsOk());
    const wxBitmap hand = state.GetImage("hand");
    ASSERT_TRUE(hand.IsOk());
    EXPECT_EQ(hand.GetWidth(), 24);
    // Cursors: from the images, missing ones from the fallback; the stock ones are set.
    EXPECT_TRUE(state.handCursor.IsOk());
    EXPECT_TRUE(state.zoomInCursor.IsOk());
    EXPECT_TRUE(state.sizeCursor.IsOk());
    EXPECT_TRUE(state.arrowCursor.IsOk());
    EXPECT_FALSE(state.unsetCursor.IsOk());
    fs::current_path(saved);
}
