#pragma once
// The matrices of the recording renderer: a Matrix2D behind the toolkit's matrix calls.
// Inverting does nothing (nothing that records needs an inverse); matrices made by other
// renderers are ignored by Concat and never equal.
#include "svg/matrix2d.h"
#include "svg/svg_recording_toolkit_data.h"

namespace SVG {

class SVGMatrixData : public wxGraphicsMatrixData {
public:
    explicit SVGMatrixData(wxGraphicsRenderer* renderer, const Matrix2D& matrix = Matrix2D())
        : wxGraphicsMatrixData(renderer), matrix_(matrix)
    {
    }
    // The matrix data of a toolkit matrix; null when another renderer made it.
    static const SVGMatrixData* Of(const wxGraphicsMatrixData* data);

    wxGraphicsObjectRefData* Clone() const override;
    void Concat(const wxGraphicsMatrixData* other) override;
    void Set(wxDouble a, wxDouble b, wxDouble c, wxDouble d, wxDouble tx, wxDouble ty) override;
    void Get(wxDouble* a, wxDouble* b, wxDouble* c, wxDouble* d, wxDouble* tx, wxDouble* ty) const override;
    void Invert() override {}
    bool IsEqual(const wxGraphicsMatrixData* other) const override;
    bool IsIdentity() const override;
    void Translate(wxDouble dx, wxDouble dy) override;
    void Scale(wxDouble sx, wxDouble sy) override;
    void Rotate(wxDouble angle) override;
    void TransformPoint(wxDouble* x, wxDouble* y) const override;
    void TransformDistance(wxDouble* dx, wxDouble* dy) const override;
    void* GetNativeMatrix() const override { return const_cast<Matrix2D*>(&matrix_); }

    const Matrix2D& GetMatrix() const { return matrix_; }

private:
    Matrix2D matrix_;
};

} // namespace SVG
