/*
 * Composes and applies affine matrices. Scale, Translate and Rotate each build a matrix and
 * compose it on the right through Multiply.
 */
#include "svg/matrix2d.h"

#include <cmath>

void Matrix2D::Set(double a_, double b_, double c_, double d_, double e_, double f_)
{
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    e = e_;
    f = f_;
}

void Matrix2D::Multiply(const Matrix2D& o)
{
    // Each new entry reads old entries, and some of those are overwritten before it, so all reads
    // come from this copy.
    const Matrix2D t = *this;
    a = t.a * o.a + t.c * o.b;
    b = t.b * o.a + t.d * o.b;
    c = t.a * o.c + t.c * o.d;
    d = t.b * o.c + t.d * o.d;
    e = t.a * o.e + t.c * o.f + t.e;
    f = t.b * o.e + t.d * o.f + t.f;
}

void Matrix2D::Scale(double sx, double sy)
{
    Multiply(Matrix2D(sx, 0, 0, sy, 0, 0));
}

void Matrix2D::Translate(double tx, double ty)
{
    Multiply(Matrix2D(1, 0, 0, 1, tx, ty));
}

void Matrix2D::Rotate(double radians)
{
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    // With this matrix the point (1, 0) maps to (cos, sin).
    Multiply(Matrix2D(cs, sn, -sn, cs, 0, 0));
}

void Matrix2D::TransformPoint(double& x, double& y) const
{
    const double nx = a * x + c * y + e;
    const double ny = b * x + d * y + f;
    x = nx;
    y = ny;
}
