#pragma once
#include "platform/graphics/brush.h"
#include "platform/graphics/graphics_path.h"
#include "platform/graphics/matrix.h"
#include "platform/graphics/pen.h"
#include "platform/graphics/region.h"
#include "platform/graphics/string_format.h"
#include "platform/graphics/types.h"

#include <memory>
#include <string_view>

typedef struct _cairo cairo_t;
class wxGraphicsContext;

namespace gfx {

class Font;
class Image;
struct GraphicsState;

// A drawing surface with GDI+'s model: world coordinates go through the world transform,
// then the page unit (and page scale) turns them into device pixels at the surface's
// resolution. A Graphics is a light handle on a cairo_t: every Graphics made for the same
// cairo_t shares one page unit, resolution and clip state, so the "native graphics" of a
// wxGraphicsContext keeps its settings between calls. Transforms applied through
// wxGraphicsContext (Translate, Scale, ...) show up in the world transform, as they do
// with GDI+.
//
// Bad input never breaks the surface: singular or non-finite matrices are refused,
// non-finite coordinates skip the drawing, dash lists that cannot be drawn draw solid,
// huge coordinates are clamped; each call reports a Status.
class Graphics {
public:
    // Wraps a cairo_t (referenced, not owned). The resolution is set the first time a
    // cairo_t is wrapped; dpi 0 keeps the one already set (96 when none was).
    static Graphics FromCairo(cairo_t* cr, double dpi_x = 0, double dpi_y = 0);
    // The Graphics behind a wxGraphicsContext on the Cairo renderer (GTK's default). A
    // context that has no Cairo context behind it gives an invalid Graphics, on which
    // every call does nothing. dpi 0: the one already set, else the context's own.
    static Graphics FromContext(wxGraphicsContext* context, double dpi_x = 0, double dpi_y = 0);
    // As FromContext, for a page of a printer that draws every page of a job through the
    // same Cairo context: what earlier pages set (unit, scale, the transform taken as the
    // origin) is forgotten, and the context's transform now is the page's origin.
    static Graphics FromContextForNewPage(wxGraphicsContext* context, double dpi_x, double dpi_y);

    Graphics() = default;
    Graphics(const Graphics&);
    Graphics& operator=(const Graphics&);
    ~Graphics();

    bool IsValid() const { return cr_ != nullptr; }
    cairo_t* native() const { return cr_; }

    // Units and resolution.
    Unit GetPageUnit() const;
    Status SetPageUnit(Unit unit);
    Status SetPageScale(float scale);
    float GetDpiX() const;
    float GetDpiY() const;
    // Device pixels per page unit (page scale included).
    double page_to_device_y() const;
    // Lines thinner than a device pixel draw one pixel wide, as on a screen; kept, they
    // keep their own widths (a picture recorded for print, whose pixels are no printer's).
    // A pen of width 0 draws one pixel wide either way.
    void SetThinLinesKept(bool kept);

    // World transform.
    Matrix GetTransform() const;
    Status GetTransform(Matrix* out) const;
    Status SetTransform(const Matrix& matrix);
    Status ResetTransform();
    Status TranslateTransform(double dx, double dy, MatrixOrder order = MatrixOrder::Prepend);
    Status ScaleTransform(double sx, double sy, MatrixOrder order = MatrixOrder::Prepend);
    Status RotateTransform(double degrees, MatrixOrder order = MatrixOrder::Prepend);

    // Clip (in world coordinates when given as rectangles or paths).
    Status SetClip(const RectF& rect, CombineMode mode = CombineMode::Replace);
    Status SetClip(const GraphicsPath& path, CombineMode mode = CombineMode::Replace);
    Status SetClip(const Region& region);
    Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineMode::Intersect); }
    Status ResetClip();
    Region GetClip() const;
    RectF GetClipBounds() const;

    // Filling and stroking.
    Status Clear(Color color);
    Status FillRectangle(const Brush& brush, double x, double y, double width, double height);
    Status FillRectangle(const Brush& brush, const RectF& r)
    {
        return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
    }
    Status FillEllipse(const Brush& brush, double x, double y, double width, double height);
    Status FillPolygon(const Brush& brush, const PointF* points, int count, FillMode mode = FillMode::Alternate);
    Status FillPie(const Brush& brush, double x, double y, double w, double h, double start, double sweep);
    Status FillPath(const Brush& brush, const GraphicsPath& path);

    Status DrawLine(const Pen& pen, double x1, double y1, double x2, double y2);
    Status DrawLines(const Pen& pen, const PointF* points, int count);
    Status DrawRectangle(const Pen& pen, double x, double y, double width, double height);
    Status DrawEllipse(const Pen& pen, double x, double y, double width, double height);
    Status DrawArc(const Pen& pen, double x, double y, double width, double height, double start_angle,
                   double sweep_angle);
    Status DrawPolygon(const Pen& pen, const PointF* points, int count);
    Status DrawPie(const Pen& pen, double x, double y, double w, double h, double start, double sweep);
    Status DrawPath(const Pen& pen, const GraphicsPath& path);

    // Text. The origin is the top-left corner of the text cell: the baseline lies at
    // origin.y + the font's cell ascent. Advances are the font's unhinted design advances.
    // Control marks (bidi overrides, zero-width characters) draw nothing and measure 0.
    Status DrawString(std::u16string_view text, const Font& font, PointF origin, const StringFormat& format,
                      const Brush& brush);
    Status DrawString(std::wstring_view text, const Font& font, PointF origin, const StringFormat& format,
                      const Brush& brush);
    Status DrawString(std::u16string_view text, const Font& font, const RectF& layout, const StringFormat& format,
                      const Brush& brush);
    // Box of the text in world units (not affected by the world transform), from the
    // origin; the height is the cell height (ascent + descent).
    Status MeasureString(std::u16string_view text, const Font& font, PointF origin, const StringFormat& format,
                         RectF* box) const;
    Status MeasureString(std::wstring_view text, const Font& font, PointF origin, const StringFormat& format,
                         RectF* box) const;

    // Pictures: bitmaps and metafiles, scaled into the rectangle.
    Status DrawImage(const Image& image, double x, double y, double width, double height);
    Status DrawImage(const Image& image, const RectF& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }

    // Font size in world units for the current page unit (used by text code).
    double font_size_in_world(const Font& font) const;

private:
    Graphics(cairo_t* cr, std::shared_ptr<GraphicsState> state);
    friend class GraphicsAccess;

    cairo_t* cr_ = nullptr;
    std::shared_ptr<GraphicsState> state_;
};

} // namespace gfx
