/*
 * Redeclares the toolkit's graphics ref-data base classes so the recording renderer can derive
 * SVGPathData and its matrix data from them. Path and matrix data both derive from
 * wxGraphicsObjectRefData, which holds the renderer that every object is created with. The toolkit
 * calls these objects through their virtual functions, so the declarations here must give the same
 * class layout and virtual order as the library's. The version check stops the build on any
 * release outside 3.2.
 */
#pragma once
// The toolkit's base classes of path and matrix data. wxWidgets calls them through
// wxGraphicsPath and wxGraphicsMatrix but does not install their declarations, so the
// recording renderer declares them here as the toolkit's 3.2 library defines them (the
// order of the virtual functions is the library's; the shared library provides the
// functions that are not pure).
#include <wx/graphics.h>

#if !wxCHECK_VERSION(3, 2, 0) || wxCHECK_VERSION(3, 3, 0)
#error "the recording renderer's path and matrix data follow wxWidgets 3.2"
#endif

// WXDLLIMPEXP_CORE ties these declarations to the toolkit's core library, which supplies the
// constructors, GetRenderer and Clone declared below.
class WXDLLIMPEXP_CORE wxGraphicsObjectRefData : public wxObjectRefData {
public:
    explicit wxGraphicsObjectRefData(wxGraphicsRenderer* renderer);
    explicit wxGraphicsObjectRefData(const wxGraphicsObjectRefData* data);
    wxGraphicsRenderer* GetRenderer() const;
    virtual wxGraphicsObjectRefData* Clone() const;

protected:
    // The only data member. It stays the only one because the library's compiled code works on
    // objects laid out by its own declaration.
    wxGraphicsRenderer* m_renderer;
};

// Set and Get use the toolkit's order a, b, c, d, tx, ty, the same order in which
// SVGRenderer::CreateMatrix hands the values to Matrix2D.
class WXDLLIMPEXP_CORE wxGraphicsMatrixData : public wxGraphicsObjectRefData {
public:
    explicit wxGraphicsMatrixData(wxGraphicsRenderer* renderer) : wxGraphicsObjectRefData(renderer) {}
    ~wxGraphicsMatrixData() override {}

    virtual void Concat(const wxGraphicsMatrixData* t) = 0;
    virtual void Set(wxDouble a = 1.0, wxDouble b = 0.0, wxDouble c = 0.0, wxDouble d = 1.0, wxDouble tx = 0.0,
                     wxDouble ty = 0.0) = 0;
    virtual void Get(wxDouble* a = nullptr, wxDouble* b = nullptr, wxDouble* c = nullptr, wxDouble* d = nullptr,
                     wxDouble* tx = nullptr, wxDouble* ty = nullptr) const = 0;
    virtual void Invert() = 0;
    virtual bool IsEqual(const wxGraphicsMatrixData* t) const = 0;
    virtual bool IsIdentity() const = 0;
    virtual void Translate(wxDouble dx, wxDouble dy) = 0;
    virtual void Scale(wxDouble xScale, wxDouble yScale) = 0;
    virtual void Rotate(wxDouble angle) = 0;
    virtual void TransformPoint(wxDouble* x, wxDouble* y) const = 0;
    virtual void TransformDistance(wxDouble* dx, wxDouble* dy) const = 0;
    virtual void* GetNativeMatrix() const = 0;
};

class WXDLLIMPEXP_CORE wxGraphicsPathData : public wxGraphicsObjectRefData {
public:
    explicit wxGraphicsPathData(wxGraphicsRenderer* renderer) : wxGraphicsObjectRefData(renderer) {}
    ~wxGraphicsPathData() override {}

    virtual void MoveToPoint(wxDouble x, wxDouble y) = 0;
    virtual void AddLineToPoint(wxDouble x, wxDouble y) = 0;
    virtual void AddCurveToPoint(wxDouble cx1, wxDouble cy1, wxDouble cx2, wxDouble cy2, wxDouble x, wxDouble y) = 0;
    virtual void AddPath(const wxGraphicsPathData* path) = 0;
    virtual void CloseSubpath() = 0;
    virtual void GetCurrentPoint(wxDouble* x, wxDouble* y) const = 0;
    virtual void AddArc(wxDouble x, wxDouble y, wxDouble r, wxDouble startAngle, wxDouble endAngle, bool clockwise) = 0;
    // Built by the toolkit from the operations above.
    virtual void AddQuadCurveToPoint(wxDouble cx, wxDouble cy, wxDouble x, wxDouble y);
    // SVGPathData overrides AddRectangle with a move, three lines and a close. The other helpers
    // here keep the library's versions, which reach the path only through the pure calls above.
    virtual void AddRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h);
    virtual void AddCircle(wxDouble x, wxDouble y, wxDouble r);
    virtual void AddArcToPoint(wxDouble x1, wxDouble y1, wxDouble x2, wxDouble y2, wxDouble r);
    virtual void AddEllipse(wxDouble x, wxDouble y, wxDouble w, wxDouble h);
    virtual void AddRoundedRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h, wxDouble radius);

    // SVGPathData answers with its own command vector and an UnGetNativePath that does nothing, so
    // nothing is released after GetNativePath.
    virtual void* GetNativePath() const = 0;
    virtual void UnGetNativePath(void* p) const = 0;
    virtual void Transform(const wxGraphicsMatrixData* matrix) = 0;
    // SVGPathData leaves GetBox's outputs untouched and always answers false from Contains.
    virtual void GetBox(wxDouble* x, wxDouble* y, wxDouble* w, wxDouble* h) const = 0;
    virtual bool Contains(wxDouble x, wxDouble y, wxPolygonFillMode fillStyle = wxODDEVEN_RULE) const = 0;
};
