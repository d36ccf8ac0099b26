#pragma once
// The toolkit renderer whose contexts record SVG (SVGContext). Paths keep SVG path
// commands (svg_recording_path.h), matrices are Matrix2D values (svg_recording_matrix.h),
// pens, brushes and fonts carry the style records of svg_recording_data.h; bitmaps are
// made by the toolkit's Cairo renderer. A renderer must outlive the contexts it makes.
#include <wx/graphics.h>

namespace SVG {

class SVGContext;

class SVGRenderer : public wxGraphicsRenderer {
public:
    SVGRenderer() = default;

    // A context recording a page of width x height millimetres; the caller deletes it.
    SVGContext* CreateSizedContext(double width, double height);

    // Every other context is an unsized recording; the arguments are not used.
    wxGraphicsContext* CreateContext(const wxWindowDC& dc) override;
    wxGraphicsContext* CreateContext(const wxMemoryDC& dc) override;
#if wxUSE_PRINTING_ARCHITECTURE
    wxGraphicsContext* CreateContext(const wxPrinterDC& dc) override;
#endif
    wxGraphicsContext* CreateContextFromNativeContext(void* context) override;
    wxGraphicsContext* CreateContextFromNativeWindow(void* window) override;
    wxGraphicsContext* CreateContext(wxWindow* window) override;
    wxGraphicsContext* CreateContextFromImage(wxImage& image) override;
    wxGraphicsContext* CreateMeasuringContext() override;

    wxGraphicsPath CreatePath() override;
    wxGraphicsMatrix CreateMatrix(wxDouble a = 1.0, wxDouble b = 0.0, wxDouble c = 0.0, wxDouble d = 1.0,
                                  wxDouble tx = 0.0, wxDouble ty = 0.0) override;
    wxGraphicsPen CreatePen(const wxGraphicsPenInfo& info) override;
    wxGraphicsBrush CreateBrush(const wxBrush& brush) override;
    // Gradients record a plain black fill.
    wxGraphicsBrush CreateLinearGradientBrush(wxDouble x1, wxDouble y1, wxDouble x2, wxDouble y2,
                                              const wxGraphicsGradientStops& stops,
                                              const wxGraphicsMatrix& matrix = wxNullGraphicsMatrix) override;
    wxGraphicsBrush CreateRadialGradientBrush(wxDouble startX, wxDouble startY, wxDouble endX, wxDouble endY,
                                              wxDouble radius, const wxGraphicsGradientStops& stops,
                                              const wxGraphicsMatrix& matrix = wxNullGraphicsMatrix) override;
    wxGraphicsFont CreateFont(const wxFont& font, const wxColour& col = *wxBLACK) override;
    wxGraphicsFont CreateFont(double sizeInPixels, const wxString& facename, int flags = wxFONTFLAG_DEFAULT,
                              const wxColour& col = *wxBLACK) override;
    wxGraphicsFont CreateFontAtDPI(const wxFont& font, const wxRealPoint& dpi, const wxColour& col = *wxBLACK) override;

    wxGraphicsBitmap CreateBitmap(const wxBitmap& bitmap) override;
    wxGraphicsBitmap CreateBitmapFromImage(const wxImage& image) override;
    wxImage CreateImageFromBitmap(const wxGraphicsBitmap& bitmap) override;
    wxGraphicsBitmap CreateBitmapFromNativeBitmap(void* bitmap) override;
    wxGraphicsBitmap CreateSubBitmap(const wxGraphicsBitmap& bitmap, wxDouble x, wxDouble y, wxDouble w,
                                     wxDouble h) override;

    wxString GetName() const override
    {
        return "svg";
    }
    void GetVersion(int* major, int* minor = nullptr, int* micro = nullptr) const override;

private:
    // The toolkit's own renderer, which makes bitmaps.
    static wxGraphicsRenderer& Cairo();
};

} // namespace SVG
