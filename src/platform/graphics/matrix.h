#pragma once
#include "platform/graphics/types.h"

namespace gfx {

// Affine matrix with GDI+'s element order m11 m12 m21 m22 dx dy: a point maps to
// (m11 x + m21 y + dx, m12 x + m22 y + dy). Prepend means the new operation acts on a
// point before the ones already in the matrix; Append after them.
class Matrix {
public:
    Matrix() = default;
    Matrix(double m11, double m12, double m21, double m22, double dx, double dy) : m_{m11, m12, m21, m22, dx, dy} {}

    const double* elements() const { return m_; }
    double M11() const { return m_[0]; }
    double M12() const { return m_[1]; }
    double M21() const { return m_[2]; }
    double M22() const { return m_[3]; }
    double OffsetX() const { return m_[4]; }
    double OffsetY() const { return m_[5]; }
    void SetElements(double m11, double m12, double m21, double m22, double dx, double dy);
    void Reset() { *this = Matrix(); }

    void Multiply(const Matrix& other, MatrixOrder order = MatrixOrder::Prepend);
    void Translate(double dx, double dy, MatrixOrder order = MatrixOrder::Prepend);
    void Scale(double sx, double sy, MatrixOrder order = MatrixOrder::Prepend);
    void Rotate(double degrees, MatrixOrder order = MatrixOrder::Prepend);

    double Determinant() const { return m_[0] * m_[3] - m_[1] * m_[2]; }
    // Finite elements and a determinant far enough from zero to invert.
    bool IsInvertible() const;
    bool IsFinite() const;
    bool IsIdentity() const;
    Status Invert();

    void TransformPoint(double& x, double& y) const;
    void TransformVector(double& x, double& y) const;
    PointF TransformPoint(PointF p) const;

    bool operator==(const Matrix& o) const;

    // this = a then b (a point goes through a first).
    static Matrix Compose(const Matrix& first, const Matrix& then);
private:
    double m_[6] = {1, 0, 0, 1, 0, 0};
};

} // namespace gfx
