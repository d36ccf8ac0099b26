// The 2-D matrix.
#include "svg/matrix2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kHalfPi = 3.141592653589793 / 2;

// TransformPoint overwrites x and y in place, so the by-value copies can be checked afterwards;
// the 1e-12 tolerance absorbs rounding, since the cosine of the double nearest half pi is not
// exactly zero.
void expect_maps(const Matrix2D& m, double x, double y, double ex, double ey)
{
    m.TransformPoint(x, y);
    EXPECT_NEAR(x, ex, 1e-12);
    EXPECT_NEAR(y, ey, 1e-12);
}

TEST(SvgMatrix, RotationAndOrder)
{
    Matrix2D r;
    r.Rotate(kHalfPi);
    expect_maps(r, 1, 0, 0, 1);
    expect_maps(r, 0, 1, -1, 0);

    // The call made last acts on the point first: (1,0) is rotated to (0,1), then translated to
    // (10,1); below, (0,0) is moved to (1,1) before scaling gives (2,3).
    Matrix2D tr;
    tr.Translate(10, 0);
    tr.Rotate(kHalfPi);
    expect_maps(tr, 1, 0, 10, 1);

    Matrix2D st;
    st.Scale(2, 3);
    st.Translate(1, 1);
    expect_maps(st, 0, 0, 2, 3);
}

TEST(SvgMatrix, MultiplyKeepsOrMovesTheTranslation)
{
    Matrix2D t(1, 0, 0, 1, 5, 7);
    Matrix2D rotation;
    rotation.Rotate(0.3);
    t.Multiply(rotation);
    EXPECT_NEAR(t.e, 5, 1e-12);
    EXPECT_NEAR(t.f, 7, 1e-12);

    Matrix2D r;
    r.Rotate(kHalfPi);
    r.Multiply(Matrix2D(1, 0, 0, 1, 10, 0));
    EXPECT_NEAR(r.e, 0, 1e-12);
    EXPECT_NEAR(r.f, 10, 1e-12);
}

TEST(SvgMatrix, ProductFormula)
{
    Matrix2D m(1, 2, 3, 4, 5, 6);
    // Worked product: a = 1·7 + 3·8 = 31 and e = 1·11 + 3·12 + 5 = 52, so the argument is applied
    // to points before this matrix.
    m.Multiply(Matrix2D(7, 8, 9, 10, 11, 12));
    EXPECT_EQ(m, Matrix2D(31, 46, 39, 58, 52, 76));
    Matrix2D identity;
    identity.Set(1, 0, 0, 1, 0, 0);
    EXPECT_EQ(identity, Matrix2D());
}

} // namespace
