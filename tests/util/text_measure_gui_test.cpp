#include "util/text_helpers.h"

#include <gtest/gtest.h>

// Inside a GUI application the measuring device context is a real memory DC; its
// results agree with the graphics-context measure.
TEST(TextMeasureGui, DcAndGraphicsContextAgree)
{
    text_context_free();
    ASSERT_TRUE(text_context_get().dc != nullptr);
    wxFont font(wxFontInfo(14).FaceName("Liberation Serif"));
    const wxSize s = text_size("Quizmint measures", font);
    int w = 0, h = 0;
    text_extent_gc("Quizmint measures", w, h, font);
    EXPECT_GT(s.x, 50);
    EXPECT_NEAR(s.x, w, 2);
    EXPECT_NEAR(s.y, h, 2);
    text_context_free();
}
