// Clipping lines, rays and segments to the view rectangle.
#include "geometry/geom_clipper.h"

#include <gtest/gtest.h>

namespace {

// The box spans -5 to 5 on both axes. Each test copies it before clipping.
const geom_clipper box(geom_pt(-5, -5), geom_pt(5, 5));

struct ClipCase {
    const char* name;
    int kind;
    geom_pt p1, p2;
    bool visible;
    geom_pt out1, out2;
};

TEST(Clipper, Table)
{
    // The steep ray from (0, 0) through (1, 2) meets the top edge y = 5 at x = 2.5. The flat line
    // through (0, 1) and (2, 2) has slope 1/2, so it gives (5, 3.5) first and then (-5, -1.5).
    // Note that the vertical line at x = 20 lies outside the box yet is reported visible and
    // stretched to y = -5 ... 5.
    const ClipCase cases[] = {
        // Vertical and horizontal lines are stretched without a look at the other axis.
        {"vertical line far right", geom_clipper::kind_line, {20, 0}, {20, 1}, true, {20, -5}, {20, 5}},
        {"horizontal line", geom_clipper::kind_line, {0, 9}, {1, 9}, true, {-5, 9}, {5, 9}},
        {"vertical ray down", geom_clipper::kind_ray, {0, 0}, {0, -1}, true, {0, 0}, {0, -5}},
        {"horizontal ray left", geom_clipper::kind_ray, {0, 0}, {-1, 0}, true, {0, 0}, {-5, 0}},
        {"steep ray", geom_clipper::kind_ray, {0, 0}, {1, 2}, true, {0, 0}, {2.5, 5}},
        {"flat ray", geom_clipper::kind_ray, {0, 0}, {-2, -1}, true, {0, 0}, {-5, -2.5}},
        {"diagonal line", geom_clipper::kind_line, {0, 0}, {1, 1}, true, {5, 5}, {-5, -5}},
        {"flat line", geom_clipper::kind_line, {0, 1}, {2, 2}, true, {5, 3.5}, {-5, -1.5}},
        {"segment across", geom_clipper::kind_segment, {-10, 0}, {10, 0}, true, {-5, 0}, {5, 0}},
        {"segment inside", geom_clipper::kind_segment, {-1, -1}, {2, 3}, true, {-1, -1}, {2, 3}},
        {"vertical segment", geom_clipper::kind_segment, {1, -9}, {1, 9}, true, {1, -5}, {1, 5}},
    };
    for (const auto& c : cases) {
        geom_clipper clipper = box;
        geom_pt a = c.p1, b = c.p2;
        // clip writes the clipped ends back into a and b and returns whether anything is visible.
        EXPECT_EQ(clipper.clip(a, b, c.kind), c.visible) << c.name;
        EXPECT_NEAR(a.m_x, c.out1.m_x, 1e-12) << c.name;
        EXPECT_NEAR(a.m_y, c.out1.m_y, 1e-12) << c.name;
        EXPECT_NEAR(b.m_x, c.out2.m_x, 1e-12) << c.name;
        EXPECT_NEAR(b.m_y, c.out2.m_y, 1e-12) << c.name;
    }
}

TEST(Clipper, NothingVisible)
{
    geom_clipper clipper = box;
    geom_pt a(6, 6), b(8, 9);
    // Both ends lie beyond the upper right corner.
    EXPECT_FALSE(clipper.clip_segment(a, b));
    a = geom_pt(11, 0);
    b = geom_pt(0, 11); // passes the corner outside
    // The segment from (11, 0) to (0, 11) lies on x + y = 11. The corner (5, 5) has x + y = 10, so
    // the segment misses the box.
    EXPECT_FALSE(clipper.clip_segment(a, b));
    // Non-finite input ends, whatever it says.
    a = geom_pt(NAN, 0);
    b = geom_pt(1, 1);
    // The result is not checked. The case only requires that the call returns.
    clipper.clip_segment(a, b);
}

TEST(Clipper, OutcodesAndBorder)
{
    // Points on the border count as inside. The bits are 1 above, 2 below, 4 right and 8 left, so
    // (6, 6) gives 1 | 4 = 5.
    EXPECT_EQ(box.outcode({5, 5}), 0);
    EXPECT_EQ(box.outcode({-5, 0}), 0);
    EXPECT_EQ(box.outcode({0, 6}), 1);
    EXPECT_EQ(box.outcode({0, -6}), 2);
    EXPECT_EQ(box.outcode({6, 6}), 5);
    EXPECT_EQ(box.outcode({-6, -6}), 10);
}

} // namespace
