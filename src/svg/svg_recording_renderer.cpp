/*
 * Hands the toolkit SVG-recording objects in place of drawing ones. Every context factory returns
 * an SVGContext bound to this renderer, but only CreateSizedContext gives it a page size; the
 * others make a 0 by 0 context. Paths and matrices are built directly as SVGPathData and
 * SVGMatrixData, while pens, brushes and fonts go through with_data. Bitmap calls are passed on
 * unchanged to the Cairo renderer, so the bitmaps they return carry Cairo's data rather than this
 * renderer's.
 */
#include "svg/svg_recording_renderer.h"

#include "svg/svg_context.h"
#include "svg/svg_recording_data.h"
#include "svg/svg_recording_matrix.h"
#include "svg/svg_recording_path.h"

#include <wx/font.h>
#include <wx/image.h>

namespace SVG {

namespace {

// Puts freshly allocated ref data into a default-constructed toolkit object, which then holds it,
// so callers pass new data and never delete it themselves.
template <typename GraphicsObject>
GraphicsObject with_data(wxObjectRefData* data)
{
    GraphicsObject object;
    object.SetRefData(data);
    return object;
}

} // namespace

// Every bitmap method below goes through this accessor, so bitmaps are created, read and cut by
// the toolkit's Cairo renderer.
wxGraphicsRenderer& SVGRenderer::Cairo()
{
    return *wxGraphicsRenderer::GetCairoRenderer();
}

SVGContext* SVGRenderer::CreateSizedContext(double width, double height)
{
    return new SVGContext(this, width, height);
}

wxGraphicsContext* SVGRenderer::CreateContext(const wxWindowDC&)
{
    // The same unsized context as every factory below. Only CreateSizedContext gives a recording a
    // page size.
    return new SVGContext(this, 0, 0);
}

wxGraphicsContext* SVGRenderer::CreateContext(const wxMemoryDC&)
{
    return new SVGContext(this, 0, 0);
}

#if wxUSE_PRINTING_ARCHITECTURE
wxGraphicsContext* SVGRenderer::CreateContext(const wxPrinterDC&)
{
    return new SVGContext(this, 0, 0);
}
#endif

wxGraphicsContext* SVGRenderer::CreateContextFromNativeContext(void*)
{
    return new SVGContext(this, 0, 0);
}

wxGraphicsContext* SVGRenderer::CreateContextFromNativeWindow(void*)
{
    return new SVGContext(this, 0, 0);
}

wxGraphicsContext* SVGRenderer::CreateContext(wxWindow*)
{
    return new SVGContext(this, 0, 0);
}

wxGraphicsContext* SVGRenderer::CreateContextFromImage(wxImage&)
{
    return new SVGContext(this, 0, 0);
}

wxGraphicsContext* SVGRenderer::CreateMeasuringContext()
{
    return new SVGContext(this, 0, 0);
}

wxGraphicsPath SVGRenderer::CreatePath()
{
    wxGraphicsPath path;
    // The new path is empty, with its current point and subpath start at 0, 0. It is bound to this
    // renderer, and Clone passes the renderer on to its copies.
    path.SetRefData(new SVGPathData(this));
    return path;
}

wxGraphicsMatrix SVGRenderer::CreateMatrix(wxDouble a, wxDouble b, wxDouble c, wxDouble d, wxDouble tx, wxDouble ty)
{
    wxGraphicsMatrix matrix;
    // The six values go into Matrix2D in the toolkit's order a, b, c, d, tx, ty. With the header's
    // default arguments these are 1, 0, 0, 1, 0, 0.
    matrix.SetRefData(new SVGMatrixData(this, Matrix2D(a, b, c, d, tx, ty)));
    return matrix;
}

wxGraphicsPen SVGRenderer::CreatePen(const wxGraphicsPenInfo& info)
{
    return with_data<wxGraphicsPen>(new SVGPenData(info));
}

wxGraphicsBrush SVGRenderer::CreateBrush(const wxBrush& brush)
{
    return with_data<wxGraphicsBrush>(new SVGBrushData(brush));
}

wxGraphicsBrush SVGRenderer::CreateLinearGradientBrush(wxDouble, wxDouble, wxDouble, wxDouble,
                                                       const wxGraphicsGradientStops&, const wxGraphicsMatrix&)
{
    return with_data<wxGraphicsBrush>(new SVGBrushData());
}

wxGraphicsBrush SVGRenderer::CreateRadialGradientBrush(wxDouble, wxDouble, wxDouble, wxDouble, wxDouble,
                                                       const wxGraphicsGradientStops&, const wxGraphicsMatrix&)
{
    return with_data<wxGraphicsBrush>(new SVGBrushData());
}

wxGraphicsFont SVGRenderer::CreateFont(const wxFont& font, const wxColour& col)
{
    return with_data<wxGraphicsFont>(new SVGFontData(font, col));
}

// Only the bold and italic bits of flags are kept. For example, 16 pixels become 16 × 72 / 96 = 12
// points.
wxGraphicsFont SVGRenderer::CreateFont(double sizeInPixels, const wxString& facename, int flags, const wxColour& col)
{
    // Pixels at 96 per inch, as points.
    return with_data<wxGraphicsFont>(new SVGFontData(
        facename, sizeInPixels * 72.0 / 96.0, (flags & wxFONTFLAG_BOLD) != 0, (flags & wxFONTFLAG_ITALIC) != 0, col));
}

// The DPI is dropped: the font is recorded exactly as CreateFont(font, col) records it.
wxGraphicsFont SVGRenderer::CreateFontAtDPI(const wxFont& font, const wxRealPoint&, const wxColour& col)
{
    return CreateFont(font, col);
}

wxGraphicsBitmap SVGRenderer::CreateBitmap(const wxBitmap& bitmap)
{
    return Cairo().CreateBitmap(bitmap);
}

wxGraphicsBitmap SVGRenderer::CreateBitmapFromImage(const wxImage& image)
{
    return Cairo().CreateBitmapFromImage(image);
}

wxImage SVGRenderer::CreateImageFromBitmap(const wxGraphicsBitmap& bitmap)
{
    return Cairo().CreateImageFromBitmap(bitmap);
}

wxGraphicsBitmap SVGRenderer::CreateBitmapFromNativeBitmap(void* bitmap)
{
    return Cairo().CreateBitmapFromNativeBitmap(bitmap);
}

wxGraphicsBitmap SVGRenderer::CreateSubBitmap(const wxGraphicsBitmap& bitmap, wxDouble x, wxDouble y, wxDouble w,
                                              wxDouble h)
{
    return Cairo().CreateSubBitmap(bitmap, x, y, w, h);
}

// Reports version 1.0.0. Each null pointer is skipped, so a caller may ask for the major number
// alone.
void SVGRenderer::GetVersion(int* major, int* minor, int* micro) const
{
    if (major)
        *major = 1;
    if (minor)
        *minor = 0;
    if (micro)
        *micro = 0;
}

} // namespace SVG
