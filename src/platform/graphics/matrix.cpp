/*
 * Affine matrix arithmetic: Translate, Scale and Rotate each build a small matrix and hand it to
 * Multiply, which calls Compose with the operands in the order that MatrixOrder picks. Invert
 * relies on IsInvertible, which relies on IsFinite. The transform methods apply the matrix to
 * coordinates, with TransformVector leaving out the offset.
 */
#include "platform/graphics/matrix.h"

#include <cmath>

namespace gfx {

void Matrix::SetElements(double m11, double m12, double m21, double m22, double dx, double dy)
{
    m_[0] = m11;
    m_[1] = m12;
    m_[2] = m21;
    m_[3] = m22;
    m_[4] = dx;
    m_[5] = dy;
}

Matrix Matrix::Compose(const Matrix& a, const Matrix& b)
{
    const double* p = a.m_;
    const double* q = b.m_;
    // Row vector times a, then times b; for example a = translate (5, 0) and b = scale 2 give dx =
    // 5 * 2 = 10, so the origin lands at (10, 0).
    return Matrix(p[0] * q[0] + p[1] * q[2], p[0] * q[1] + p[1] * q[3], p[2] * q[0] + p[3] * q[2],
                  p[2] * q[1] + p[3] * q[3], p[4] * q[0] + p[5] * q[2] + q[4], p[4] * q[1] + p[5] * q[3] + q[5]);
}

void Matrix::Multiply(const Matrix& other, MatrixOrder order)
{
    *this = order == MatrixOrder::Prepend ? Compose(other, *this) : Compose(*this, other);
}

void Matrix::Translate(double dx, double dy, MatrixOrder order)
{
    Multiply(Matrix(1, 0, 0, 1, dx, dy), order);
}

void Matrix::Scale(double sx, double sy, MatrixOrder order)
{
    Multiply(Matrix(sx, 0, 0, sy, 0, 0), order);
}

void Matrix::Rotate(double degrees, MatrixOrder order)
{
    double r = degrees * M_PI / 180.0;
    double c = std::cos(r), s = std::sin(r);
    // Exact values for the right angles keep axis-aligned drawings exact.
    double q = std::fmod(degrees, 90.0);
    // At multiples of 90 degrees the sine and cosine are only near 0 or ±1 (cos of 90 degrees is
    // about 6e-17), so rounding makes them exact.
    if (q == 0.0 && std::isfinite(degrees)) {
        c = std::round(c);
        s = std::round(s);
    }
    Multiply(Matrix(c, s, -s, c, 0, 0), order);
}

bool Matrix::IsFinite() const
{
    for (double v : m_)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool Matrix::IsInvertible() const
{
    if (!IsFinite())
        return false;
    double det = Determinant();
    double scale = std::fabs(m_[0]) + std::fabs(m_[1]) + std::fabs(m_[2]) + std::fabs(m_[3]);
    // The threshold is relative to the square of the linear elements' size, so a uniform scale of
    // 1e-7 (det 1e-14) still inverts; the absolute 1e-30 floor rejects determinants that are
    // nearly zero whatever the scale.
    return std::isfinite(det) && std::fabs(det) > 1e-12 * scale * scale && std::fabs(det) > 1e-30;
}

bool Matrix::IsIdentity() const
{
    return m_[0] == 1 && m_[1] == 0 && m_[2] == 0 && m_[3] == 1 && m_[4] == 0 && m_[5] == 0;
}

Status Matrix::Invert()
{
    if (!IsInvertible())
        return Status::InvalidParameter;
    double d = Determinant();
    double a = m_[3] / d, b = -m_[1] / d, c = -m_[2] / d, e = m_[0] / d;
    // The new offset is the old one carried back through the inverted linear part and negated.
    double dx = -(m_[4] * a + m_[5] * c);
    double dy = -(m_[4] * b + m_[5] * e);
    SetElements(a, b, c, e, dx, dy);
    return Status::Ok;
}

void Matrix::TransformPoint(double& x, double& y) const
{
    double nx = m_[0] * x + m_[2] * y + m_[4];
    double ny = m_[1] * x + m_[3] * y + m_[5];
    x = nx;
    y = ny;
}

void Matrix::TransformVector(double& x, double& y) const
{
    double nx = m_[0] * x + m_[2] * y;
    double ny = m_[1] * x + m_[3] * y;
    x = nx;
    y = ny;
}

PointF Matrix::TransformPoint(PointF p) const
{
    double x = p.X, y = p.Y;
    TransformPoint(x, y);
    // The result is narrowed to float, so large or precise values can lose digits.
    return PointF(static_cast<float>(x), static_cast<float>(y));
}

bool Matrix::operator==(const Matrix& o) const
{
    for (int i = 0; i < 6; ++i)
        if (m_[i] != o.m_[i])
            return false;
    return true;
}

} // namespace gfx
