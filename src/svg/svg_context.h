#pragma once
// A wxGraphicsContext that draws nothing: every drawing call becomes elements of an SVG
// document that the context owns. Transformations and clips become nested groups; pens,
// brushes and fonts become inline styles. Figures draw on it exactly as on a screen.
#include "svg/svg_document.h"

#include <wx/graphics.h>

#include <string>
#include <vector>

namespace SVG {

class SVGRenderer;

class SVGContext : public wxGraphicsContext {
public:
    // A size in millimetres; when both are non-zero the document gets a width, a height
    // and a view box in millimetres (one user unit is one millimetre).
    SVGContext(wxGraphicsRenderer* renderer, double width, double height);
    ~SVGContext() override;

    // The recorded document; it belongs to the context.
    void* GetNativeContext() override { return &document_; }
    Document& GetDocument() { return document_; }

    void PushState() override;
    // Returns to the group current at the matching PushState; the kept matrix and clip box
    // stay as they are. Without a matching PushState nothing happens.
    void PopState() override;

    void Clip(const wxRegion& region) override;
    void Clip(wxDouble x, wxDouble y, wxDouble w, wxDouble h) override;
    void ResetClip() override;
    void GetClipBox(wxDouble* x, wxDouble* y, wxDouble* w, wxDouble* h) override;

    void Translate(wxDouble dx, wxDouble dy) override;
    void Scale(wxDouble sx, wxDouble sy) override;
    void Rotate(wxDouble angle) override;
    void ConcatTransform(const wxGraphicsMatrix& matrix) override;
    void SetTransform(const wxGraphicsMatrix& matrix) override;
    wxGraphicsMatrix GetTransform() const override;

    using wxGraphicsContext::SetFont;
    void SetFont(const wxGraphicsFont& font) override;
    // A font of `size` points for labels drawn with DrawTextAtBaseline.
    void SetFontByName(double size, const wxString& family, const wxColour& colour, bool bold, bool italic);

    void StrokePath(const wxGraphicsPath& path) override;
    void FillPath(const wxGraphicsPath& path, wxPolygonFillMode fillStyle = wxODDEVEN_RULE) override;
    void StrokeLines(size_t n, const wxPoint2DDouble* points) override;
    using wxGraphicsContext::StrokeLines;
    void DrawLines(size_t n, const wxPoint2DDouble* points, wxPolygonFillMode fillStyle = wxODDEVEN_RULE) override;
    void DrawRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h) override;
    void DrawEllipse(wxDouble x, wxDouble y, wxDouble w, wxDouble h) override;
    void DrawRoundedRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h, wxDouble radius) override;

    void GetTextExtent(const wxString& text, wxDouble* width, wxDouble* height, wxDouble* descent = nullptr,
                       wxDouble* externalLeading = nullptr) const override;
    void GetPartialTextExtents(const wxString& text, wxArrayDouble& widths) const override;
    // A text whose baseline starts at (x, y).
    void DrawTextAtBaseline(const wxString& text, wxDouble x, wxDouble y);

    void DrawBitmap(const wxGraphicsBitmap& bitmap, wxDouble x, wxDouble y, wxDouble w, wxDouble h) override;
    void DrawBitmap(const wxBitmap& bitmap, wxDouble x, wxDouble y, wxDouble w, wxDouble h) override;
    void DrawIcon(const wxIcon& icon, wxDouble x, wxDouble y, wxDouble w, wxDouble h) override;
    // Typeset TeX as an image the SVG renderer draws at the user space's origin.
    void DrawDviImage(const std::string& dvi, wxDouble x, wxDouble y, wxDouble w, wxDouble h);

    bool ShouldOffset() const override { return false; }

    // What a recording has no use for.
    bool SetAntialiasMode(wxAntialiasMode) override { return true; }
    bool SetInterpolationQuality(wxInterpolationQuality) override { return true; }
    bool SetCompositionMode(wxCompositionMode) override { return true; }
    void BeginLayer(wxDouble) override {}
    void EndLayer() override {}

protected:
    void DoDrawText(const wxString& text, wxDouble x, wxDouble y) override;

private:
    // A new group under the current one, carrying one attribute, made current.
    void OpenGroup(const char* attribute, const std::string& value);
    // The style of a shape that may be filled and stroked; empty when neither applies.
    std::string ShapeStyle() const;
    void AddText(const wxString& text, wxDouble x, wxDouble y);
    void AddImage(const std::string& reference, wxDouble x, wxDouble y, wxDouble w, wxDouble h);
    // The measuring font of the current font data: false without one.
    bool MeasuringFont(wxString& face, int& size, bool& bold, bool& italic) const;

    Document document_;
    Node* current_ = nullptr;
    std::vector<Node*> groups_;
    wxGraphicsMatrix kept_;
    double clip_[4] = {0, 0, 0, 0};
};

} // namespace SVG
