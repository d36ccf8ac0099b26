/*
 * Forwards the toolkit's matrix calls to a Matrix2D, and reads another matrix's data only when Of
 * finds that this renderer made it.
 */
#include "svg/svg_recording_matrix.h"

namespace SVG {

const SVGMatrixData* SVGMatrixData::Of(const wxGraphicsMatrixData* data)
{
    return dynamic_cast<const SVGMatrixData*>(data);
}

wxGraphicsObjectRefData* SVGMatrixData::Clone() const
{
    return new SVGMatrixData(GetRenderer(), matrix_);
}

void SVGMatrixData::Concat(const wxGraphicsMatrixData* other)
{
    // A matrix from another renderer leaves this one unchanged.
    if (const SVGMatrixData* data = Of(other))
        matrix_.Multiply(data->matrix_);
}

void SVGMatrixData::Set(wxDouble a, wxDouble b, wxDouble c, wxDouble d, wxDouble tx, wxDouble ty)
{
    matrix_.Set(a, b, c, d, tx, ty);
}

void SVGMatrixData::Get(wxDouble* a, wxDouble* b, wxDouble* c, wxDouble* d, wxDouble* tx, wxDouble* ty) const
{
    // tx and ty are the Matrix2D's e and f; null outputs are skipped.
    const double values[] = {matrix_.a, matrix_.b, matrix_.c, matrix_.d, matrix_.e, matrix_.f};
    wxDouble* outputs[] = {a, b, c, d, tx, ty};
    for (int i = 0; i < 6; ++i)
        if (outputs[i])
            *outputs[i] = values[i];
}

bool SVGMatrixData::IsEqual(const wxGraphicsMatrixData* other) const
{
    const SVGMatrixData* data = Of(other);
    return data && data->matrix_ == matrix_;
}

bool SVGMatrixData::IsIdentity() const
{
    // Identity means equal to a default-constructed matrix.
    return matrix_ == Matrix2D();
}

void SVGMatrixData::Translate(wxDouble dx, wxDouble dy)
{
    matrix_.Translate(dx, dy);
}

void SVGMatrixData::Scale(wxDouble sx, wxDouble sy)
{
    matrix_.Scale(sx, sy);
}

void SVGMatrixData::Rotate(wxDouble angle)
{
    matrix_.Rotate(angle);
}

void SVGMatrixData::TransformPoint(wxDouble* x, wxDouble* y) const
{
    // Both pointers are needed; if either is null, nothing changes.
    if (x && y)
        matrix_.TransformPoint(*x, *y);
}

void SVGMatrixData::TransformDistance(wxDouble* dx, wxDouble* dy) const
{
    // The translation is dropped so only scale, rotation and shear act; a pure translation returns
    // the distance unchanged.
    Matrix2D linear = matrix_;
    linear.e = 0;
    linear.f = 0;
    if (dx && dy)
        linear.TransformPoint(*dx, *dy);
}

} // namespace SVG
