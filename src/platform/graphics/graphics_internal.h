#pragma once
// Shared pieces of the Graphics implementation (not for use outside src/platform).
#include "platform/graphics/graphics.h"

#include <cairo.h>

#include <optional>
#include <vector>

namespace gfx {

struct GraphicsState {
    Unit unit = Unit::Pixel;
    double page_scale = 1.0;
    double dpi_x = 96.0;
    double dpi_y = 96.0;
    Matrix base; // the cairo matrix when the cairo_t was first wrapped
    // One output pixel in Cairo's device units: the width of the thinnest line. A printer's
    // context counts its own pixels in user units over a device in points.
    double device_pixel = 1.0;
    bool thin_lines_kept = false; // lines thinner than device_pixel keep their width
    SmoothingMode smoothing = SmoothingMode::AntiAlias;
    TextRenderingHint text_hint = TextRenderingHint::AntiAlias;
    // The clip as last set through a Graphics, in device units, when it is one rectangle
    // (see clip_box.h); GetClip hands it out while the context's clip is still that.
    std::optional<RectF> clip_box;
};

class GraphicsAccess {
public:
    static GraphicsState* state(const Graphics& g) { return g.state_.get(); }
};

// Device coordinates beyond this are clamped before they reach Cairo's fixed point.
constexpr double kDeviceLimit = 4.0e6;

// A cairo context that has not failed; whether a Graphics has wrapped it already.
bool usable(cairo_t* cr);
bool has_graphics_state(cairo_t* cr);
// Drops the state shared by the Graphics of a cairo_t (those still alive keep theirs); the
// next Graphics starts afresh from the cairo_t's current transform.
void forget_graphics_state(cairo_t* cr);

Matrix cairo_to_matrix(const cairo_matrix_t& m);
cairo_matrix_t matrix_to_cairo(const Matrix& m);

// The page part of the transform: page units -> device (base included).
Matrix page_to_device(const GraphicsState& s);
// World -> device for the cairo_t's current matrix.
Matrix world_to_device(cairo_t* cr);

bool usable(cairo_t* cr);

// Sets the cairo matrix if it is invertible and finite.
bool set_device_matrix(cairo_t* cr, const Matrix& m);

// Adds world-space path points to cairo's current path in device space (the cairo matrix
// must be the identity while this runs). False when a point is not finite.
bool append_device_path(cairo_t* cr, const std::vector<GraphicsPath::Point>& pts, const Matrix& world_to_device);

void set_source_color(cairo_t* cr, Color c);
void apply_smoothing(cairo_t* cr, const GraphicsState& s);

class Font;
// Draws glyphs by index (not by character) of the font's face, with the cell's top-left
// corner at the origin; advances are the given ones (world units) or the face's own.
Status draw_glyph_indices(Graphics& g, const std::vector<unsigned>& glyphs, const std::vector<double>& advances,
                          const Font& font, PointF origin, Color color);

Status stroke_world_path(cairo_t* cr, const GraphicsState& s, const Pen& pen,
                         const std::vector<GraphicsPath::Point>& pts);

} // namespace gfx
