#pragma once
// An affine 2-D matrix (a, b, c, d, e, f): a point (x, y) maps to
// (a x + c y + e, b x + d y + f).

struct Matrix2D {
    Matrix2D() = default;
    Matrix2D(double a, double b, double c, double d, double e, double f) : a(a), b(b), c(c), d(d), e(e), f(f) {}

    void Set(double a, double b, double c, double d, double e, double f);
    // this = this x other: a point is mapped first by other, then by the old this.
    void Multiply(const Matrix2D& other);
    // Each multiplies on the right, so the new operation acts on a point first.
    void Scale(double sx, double sy);
    void Translate(double tx, double ty);
    void Rotate(double radians);
    void TransformPoint(double& x, double& y) const;

    bool operator==(const Matrix2D&) const = default;

    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double e = 0.0;
    double f = 0.0;
};
