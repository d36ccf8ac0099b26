/*
 * Keeps the drawing state enhanced-metafile records act on and maps their coordinates onto a
 * Graphics. The constructor builds the fixed device-to-destination matrix from the header and
 * keeps the caller's transform and clip. logical_to_device composes the current world transform
 * with the page map from the mapping mode, and use_logical or use_device installs one of these
 * mappings on the Graphics before drawing. Objects live in a handle-keyed table that select copies
 * into the current state. Each save pairs a copy of the state with cairo_save, so restore unwinds
 * both together. Path points are stored in device units as they arrive.
 */
#include "platform/emf/emf_device_context.h"

#include "platform/emf/emf_player.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Handles at or above this count, and handle 0, are not stored.
constexpr size_t kMaxEmfObjects = 65536;

cairo_operator_t cairo_operator_of(RasterBlend blend)
{
    switch (blend) {
    case RasterBlend::Difference: return CAIRO_OPERATOR_DIFFERENCE;
    case RasterBlend::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case RasterBlend::Lighten: return CAIRO_OPERATOR_LIGHTEN;
    // Over, and any other value, maps to OVER.
    case RasterBlend::Over: break;
    }
    return CAIRO_OPERATOR_OVER;
}

} // namespace

Color emf_colorref(uint32_t v)
{
    // The low byte is red. For example, 0x0000ff00 is green.
    return Color(uint8_t(v & 0xff), uint8_t((v >> 8) & 0xff), uint8_t((v >> 16) & 0xff));
}

EmfDeviceContext::EmfDeviceContext(Graphics& g, const EmfHeader& h, double x, double y, double w, double h2)
    : g_(g), dest_(float(x), float(y), float(w), float(h2))
{
    world0_ = g.GetTransform();
    // Zero or negative device sizes fall back to 96 pixels per inch (25.4 / 96 mm per pixel).
    double px_w = h.device_px_w > 0 ? h.device_px_w : 1;
    double px_h = h.device_px_h > 0 ? h.device_px_h : 1;
    mm_per_px_x_ = h.device_mm_w > 0 ? h.device_mm_w / px_w : 25.4 / 96;
    mm_per_px_y_ = h.device_mm_h > 0 ? h.device_mm_h / px_h : 25.4 / 96;
    double fw = h.frame_width_mm(), fh = h.frame_height_mm();
    // device pixels -> millimetres -> the destination rectangle
    device_to_dest_ = Matrix(mm_per_px_x_, 0, 0, mm_per_px_y_, 0, 0);
    // The header frame is in hundredths of a millimetre, so a frame.left of 500 moves by -5 mm.
    // The frame's corner then lands on x, y. With a 200 mm wide frame and w = 400, each millimetre
    // becomes 2 units.
    device_to_dest_.Multiply(Matrix(1, 0, 0, 1, -double(h.frame.left) / 100.0, -double(h.frame.top) / 100.0),
                             MatrixOrder::Append);
    device_to_dest_.Multiply(Matrix(w / fw, 0, 0, h2 / fh, x, y), MatrixOrder::Append);
    dc_.pen = EmfPen::stock_black();
    dc_.brush.color = Color(255, 255, 255);
    dc_.font = EmfFont::stock();
    // Kept so reset_clip can return to the caller's clip.
    initial_clip_ = g.GetClip();
}

// ---- mapping ----

Matrix EmfDeviceContext::page_map() const
{
    double sx = 1, sy = 1;
    double px_per_mm_x = 1 / mm_per_px_x_, px_per_mm_y = 1 / mm_per_px_y_;
    // Modes 2 to 6 are fixed metric units with y pointing up, hence the negative sy. For example,
    // at 96 dpi a HIMETRIC unit of 0.01 mm is about 0.0378 pixels. MM_TEXT and any unknown mode
    // keep one unit per pixel.
    switch (dc_.map_mode) {
    case 2:
        sx = px_per_mm_x / 10;
        sy = -px_per_mm_y / 10;
        break; // LOMETRIC
    case 3:
        sx = px_per_mm_x / 100;
        sy = -px_per_mm_y / 100;
        break; // HIMETRIC
    case 4:
        sx = px_per_mm_x * 0.254;
        sy = -px_per_mm_y * 0.254;
        break; // LOENGLISH
    case 5:
        sx = px_per_mm_x * 0.0254;
        sy = -px_per_mm_y * 0.0254;
        break; // HIENGLISH
    case 6:
        sx = px_per_mm_x * 25.4 / 1440;
        sy = -px_per_mm_y * 25.4 / 1440;
        break; // TWIPS
    case 7:
    case 8:
        sx = dc_.win_ext_x != 0 ? dc_.vp_ext_x / dc_.win_ext_x : 1;
        sy = dc_.win_ext_y != 0 ? dc_.vp_ext_y / dc_.win_ext_y : 1;
        // The isotropic mode uses the smaller scale on both axes while keeping each axis's sign.
        if (dc_.map_mode == 7) {
            double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    // The window origin lands on the viewport origin. For example, win_org_x = 100 with sx = 2 and
    // vp_org_x = 0 sends logical x 100 to device x 0.
    return Matrix(sx, 0, 0, sy, dc_.vp_org_x - dc_.win_org_x * sx, dc_.vp_org_y - dc_.win_org_y * sy);
}

bool EmfDeviceContext::writer_mirrors() const
{
    bool mirrored = dc_.xform.Determinant() < 0;
    if (dc_.map_mode == 7 || dc_.map_mode == 8) {
        double sx = dc_.win_ext_x * dc_.vp_ext_x, sy = dc_.win_ext_y * dc_.vp_ext_y;
        // Extents of opposite signs mirror once; combined with a negative determinant, the two
        // mirrors cancel out.
        mirrored = mirrored != ((sx < 0) != (sy < 0));
    }
    return mirrored;
}

Matrix EmfDeviceContext::logical_to_device() const
{
    return Matrix::Compose(dc_.xform, page_map());
}

Matrix EmfDeviceContext::logical_to_world() const
{
    return Matrix::Compose(Matrix::Compose(logical_to_device(), device_to_dest_), world0_);
}

bool EmfDeviceContext::use_logical()
{
    // A false result tells callers to skip drawing.
    return g_.SetTransform(logical_to_world()) == Status::Ok;
}

bool EmfDeviceContext::use_device()
{
    return g_.SetTransform(device_to_world()) == Status::Ok;
}

// ---- objects ----

void EmfDeviceContext::store(uint32_t handle, EmfObject object)
{
    if (handle == 0 || handle >= kMaxEmfObjects)
        return;
    // A handle that is stored again replaces its earlier object.
    objects_[handle] = std::move(object);
}

void EmfDeviceContext::select(uint32_t handle)
{
    // The high bit marks a stock object. Indices 0 to 4 are white to black brushes, 5 is the null
    // brush, 6 to 8 are white, black and null pens, and the listed indices give the stock font.
    // Any other index changes nothing.
    if (handle & 0x80000000u) {
        switch (handle & 0x7fffffffu) {
        case 0: dc_.brush = {false, Color(255, 255, 255)}; break;
        case 1: dc_.brush = {false, Color(192, 192, 192)}; break;
        case 2: dc_.brush = {false, Color(128, 128, 128)}; break;
        case 3: dc_.brush = {false, Color(64, 64, 64)}; break;
        case 4: dc_.brush = {false, Color(0, 0, 0)}; break;
        case 5: dc_.brush = {true, Color()}; break;
        case 6:
            dc_.pen = EmfPen::stock_black();
            dc_.pen.color = Color(255, 255, 255);
            break;
        case 7: dc_.pen = EmfPen::stock_black(); break;
        case 8:
            dc_.pen = EmfPen::stock_black();
            dc_.pen.null = true;
            break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17: dc_.font = EmfFont::stock(); break;
        default: break;
        }
        return;
    }
    auto it = objects_.find(handle);
    if (it == objects_.end())
        return;
    // An object replaces only the parts it defines.
    if (it->second.pen)
        dc_.pen = *it->second.pen;
    if (it->second.brush)
        dc_.brush = *it->second.brush;
    if (it->second.font)
        dc_.font = *it->second.font;
}

EmfBrush EmfDeviceContext::brush_of(uint32_t handle)
{
    // The whole state is restored because select may also change the pen or font.
    EmfDcState keep = dc_;
    select(handle);
    EmfBrush chosen = dc_.brush;
    dc_ = keep;
    return chosen;
}

// ---- saved contexts ----

void EmfDeviceContext::save()
{
    // Saves past the depth cap are dropped without changing anything.
    if (save_depth_ >= kEmfMaxSaveDepth)
        return;
    saved_.push_back(dc_);
    cairo_save(g_.native());
    ++save_depth_;
}

void EmfDeviceContext::restore(int64_t n)
{
    // For n > 0 the target is level n. At depth 3, n = 2 pops 2 levels and leaves depth 1. n = 0
    // would need more levels than are saved, so it is ignored, as is any count beyond the depth.
    int64_t levels = n < 0 ? -n : save_depth_ - n + 1;
    if (levels <= 0 || levels > save_depth_)
        return;
    for (int64_t i = 0; i < levels; ++i) {
        dc_ = saved_.back();
        saved_.pop_back();
        cairo_restore(g_.native());
        --save_depth_;
    }
}

void EmfDeviceContext::restore_all()
{
    // Pairs each remaining cairo_save with a restore, so the caller's cairo state comes back.
    while (save_depth_ > 0) {
        cairo_restore(g_.native());
        --save_depth_;
    }
}

// ---- the path being built ----

void EmfDeviceContext::begin_path()
{
    in_path_ = true;
    path_ = GraphicsPath();
    // A new path starts at the current position.
    path_move_to(dc_.cur_x, dc_.cur_y);
}

GraphicsPath EmfDeviceContext::take_path()
{
    in_path_ = false;
    GraphicsPath p = std::move(path_);
    // Resetting the member keeps the context holding a defined, empty path.
    path_ = GraphicsPath();
    return p;
}

void EmfDeviceContext::path_move_to(double x, double y)
{
    // TransformPoint changes x and y in place. Storing device units keeps the points fixed when
    // the mapping changes before the path is used.
    logical_to_device().TransformPoint(x, y);
    path_.MoveTo(x, y);
}

void EmfDeviceContext::path_line_to(double x, double y)
{
    logical_to_device().TransformPoint(x, y);
    path_.LineTo(x, y);
}

// ---- drawing ----

Pen EmfDeviceContext::make_pen(const EmfPen& p, double logical_scale) const
{
    // A cosmetic pen gets width 0, the thinnest line.
    Pen pen(p.color, p.cosmetic ? 0.0f : float(p.width * logical_scale));
    pen.SetLineCap(p.cap, p.cap, p.cap == LineCap::Round ? DashCap::Round : DashCap::Flat);
    pen.SetLineJoin(p.join);
    pen.SetMiterLimit(dc_.miter_limit);
    // Dash lengths are divided by the pen width because the pattern is set in multiples of the
    // width. For example, width 2 with dashes {6, 2} gives {3, 1}. A width of 0 uses the dash
    // style instead.
    if (!p.user_dashes.empty() && p.width > 0) {
        std::vector<float> d;
        for (float v : p.user_dashes)
            d.push_back(float(v / p.width));
        pen.SetDashPattern(d.data(), int(d.size()));
    } else {
        pen.SetDashStyle(p.dash);
    }
    return pen;
}

Color EmfDeviceContext::raster_colour(const RasterOp& op, Color operand)
{
    switch (op.paint) {
    case RasterOp::Paint::Operand: break;
    case RasterOp::Paint::InvertedOperand:
        return Color(uint8_t(255 - operand.GetR()), uint8_t(255 - operand.GetG()), uint8_t(255 - operand.GetB()));
    case RasterOp::Paint::Black: return Color(0, 0, 0);
    case RasterOp::Paint::White: return Color(255, 255, 255);
    }
    return operand;
}

void EmfDeviceContext::set_blend(RasterBlend blend)
{
    cairo_set_operator(g_.native(), cairo_operator_of(blend));
}

void EmfDeviceContext::fill_and_stroke(const GraphicsPath& path, bool fill, bool stroke, double pen_scale)
{
    // The fill goes first so the outline is drawn over it. The pen is built once and only its
    // colour is set for each raster pass.
    if (fill && !dc_.brush.null)
        with_raster_op(dc_.rop2, dc_.brush.color, [&](Color c) { g_.FillPath(SolidBrush(c), path); });
    if (stroke && !dc_.pen.null) {
        Pen pen = make_pen(dc_.pen, pen_scale);
        with_raster_op(dc_.rop2, dc_.pen.color, [&](Color c) {
            pen.SetColor(c);
            g_.DrawPath(pen, path);
        });
    }
}

void EmfDeviceContext::shape(const GraphicsPath& logical_path, bool fill, bool stroke)
{
    if (in_path_) {
        GraphicsPath p = logical_path;
        p.Transform(logical_to_device());
        // The shape joins the path in device units without being connected to the previous figure.
        path_.AddPath(p, false);
        return;
    }
    if (!use_logical())
        return;
    fill_and_stroke(logical_path, fill, stroke);
}

} // namespace gfx
