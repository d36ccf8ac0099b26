// The records that paint colours across an area: gradient fills, and blits of
// device-independent bitmaps (or of the brush alone) through their raster operations.
#include "platform/emf/emf_record_player.h"

#include "platform/emf/emf_bitmap.h"
#include "platform/emf/emf_shaded_clip.h"
#include "platform/graphics/image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace gfx {

namespace {

// What of the user space can reach the device: the clip, and at most 2^15 device units
// either side of the origin (surfaces that record have no edge of their own).
ClipBox visible_user_box(cairo_t* cr)
{
    ClipBox box{};
    cairo_clip_extents(cr, &box.x1, &box.y1, &box.x2, &box.y2);
    constexpr double reach = 32768;
    double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
    for (double dx : {-reach, reach})
        for (double dy : {-reach, reach}) {
            double x = dx, y = dy;
            cairo_device_to_user(cr, &x, &y);
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
    return {std::max(box.x1, x1), std::max(box.y1, y1), std::min(box.x2, x2), std::min(box.y2, y2)};
}

// GRADIENT_FILL_RECT_H 0, GRADIENT_FILL_RECT_V 1, GRADIENT_FILL_TRIANGLE 2.
constexpr uint32_t kGradientTriangle = 2;

// A triangle shaded between its corners, cut to what is visible: a fan of mesh patches
// over what is left, its outline set as the path. Null when nothing is visible.
cairo_pattern_t* shaded_triangle(cairo_t* cr, std::vector<ShadedVertex> shape, const ClipBox& visible)
{
    shape = clip_shaded_polygon(std::move(shape), visible);
    if (shape.empty())
        return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_mesh();
    for (size_t k = 1; k + 1 < shape.size(); ++k) {
        cairo_mesh_pattern_begin_patch(pattern);
        int corner = 0;
        for (const ShadedVertex* p : {&shape[0], &shape[k], &shape[k + 1]}) {
            if (corner == 0)
                cairo_mesh_pattern_move_to(pattern, p->x, p->y);
            else
                cairo_mesh_pattern_line_to(pattern, p->x, p->y);
            cairo_mesh_pattern_set_corner_color_rgb(pattern, corner++, p->r, p->g, p->b);
        }
        cairo_mesh_pattern_end_patch(pattern);
    }
    cairo_move_to(cr, shape[0].x, shape[0].y);
    for (size_t k = 1; k < shape.size(); ++k)
        cairo_line_to(cr, shape[k].x, shape[k].y);
    cairo_close_path(cr);
    return pattern;
}

// A rectangle between two corners shaded across (horizontal) or down; its box set as
// the path.
cairo_pattern_t* shaded_rectangle(cairo_t* cr, const ShadedVertex& p, const ShadedVertex& q, bool horizontal)
{
    cairo_pattern_t* pattern = horizontal ? cairo_pattern_create_linear(p.x, 0, q.x, 0)
                                          : cairo_pattern_create_linear(0, p.y, 0, q.y);
    cairo_pattern_add_color_stop_rgb(pattern, 0, p.r, p.g, p.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, q.r, q.g, q.b);
    cairo_rectangle(cr, std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y));
    return pattern;
}

} // namespace

// GRADIENTFILL: bounds, vertex count, mesh count, mode; vertices (x, y, 16-bit red,
// green, blue, alpha), then rectangles (two vertex numbers) shaded across or down, or
// triangles (three) shaded between their corners.
void EmfRecordPlayer::gradient_fill(const EmfRecord& r)
{
    uint32_t nv = r.u32(16), nt = r.u32(20), mode = r.u32(24);
    size_t each = mode == kGradientTriangle ? 12 : 8;
    if (!r.ok || mode > 2 || nv > 100000 || nt > 100000 || !r.has(28, size_t(nv) * 16) ||
        !r.has(28 + size_t(nv) * 16, size_t(nt) * each) || !dc_.use_logical())
        return;
    // Colours above full (as some writers give them) are taken as full.
    std::vector<ShadedVertex> v;
    for (uint32_t i = 0; i < nv; ++i) {
        size_t o = 28 + size_t(i) * 16;
        v.push_back({double(r.i32(o)), double(r.i32(o + 4)), std::min(1.0, r.u16(o + 8) / 65280.0),
                     std::min(1.0, r.u16(o + 10) / 65280.0), std::min(1.0, r.u16(o + 12) / 65280.0)});
    }
    cairo_t* cr = dc_.graphics().native();
    const ClipBox visible = visible_user_box(cr);
    size_t at = 28 + size_t(nv) * 16;
    for (uint32_t i = 0; i < nt; ++i) {
        uint32_t a = r.u32(at + i * each), b = r.u32(at + i * each + 4);
        uint32_t c = mode == kGradientTriangle ? r.u32(at + i * each + 8) : 0;
        if (a >= nv || b >= nv || c >= nv)
            continue;
        cairo_new_path(cr);
        cairo_pattern_t* pattern = mode == kGradientTriangle ? shaded_triangle(cr, {v[a], v[b], v[c]}, visible)
                                                             : shaded_rectangle(cr, v[a], v[b], mode == 0);
        if (!pattern)
            continue;
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
}

// STRETCHDIBITS: bounds, destination x and y, source x, y, width and height, the
// bitmap's offsets and sizes, usage, raster code, destination width and height.
void EmfRecordPlayer::stretch_dibits(const EmfRecord& r)
{
    double x = r.i32(16), y = r.i32(20);
    int sx = r.i32(24), sy = r.i32(28), sw = r.i32(32), sh = r.i32(36);
    uint32_t off_bmi = r.u32(40), cb_bmi = r.u32(44), off_bits = r.u32(48), cb_bits = r.u32(52);
    double w = r.i32(64), h = r.i32(68);
    uint32_t rop = r.u32(60);
    if (!r.ok)
        return;
    draw_dib(r, off_bmi, cb_bmi, off_bits, cb_bits, x, y, w, h, sx, sy, sw, sh,
             raster_op_with_source(rop, brush_is_light()));
}

// BITBLT and STRETCHBLT: bounds, destination box, raster code, source x and y, the
// source's transform and background, usage, the bitmap's offsets and sizes, and for
// STRETCHBLT the source's width and height.
void EmfRecordPlayer::blit(const EmfRecord& r)
{
    double x = r.i32(16), y = r.i32(20), w = r.i32(24), h = r.i32(28);
    uint32_t rop = r.u32(32);
    int sx = r.i32(36), sy = r.i32(40);
    uint32_t off_bmi = r.u32(76), cb_bmi = r.u32(80), off_bits = r.u32(84), cb_bits = r.u32(88);
    if (!r.ok)
        return;
    if (cb_bmi == 0) {
        // No bitmap: the brush against the picture. Leaving the destination (the
        // closing blit of many metafiles) draws nothing.
        RasterOp op = raster_op_without_source(rop);
        const EmfBrush& brush = dc_.state().brush;
        if (!op.draws || (brush.null && op.paint == RasterOp::Paint::Operand) || !dc_.use_logical())
            return;
        RectF box(float(std::min(x, x + w)), float(std::min(y, y + h)), float(std::fabs(w)), float(std::fabs(h)));
        dc_.with_raster_op(op, brush.color, [&](Color c) { dc_.graphics().FillRectangle(SolidBrush(c), box); });
        return;
    }
    int sw = int(w), sh = int(h);
    if (r.type == emr::STRETCHBLT) {
        sw = r.i32(92);
        sh = r.i32(96);
        if (!r.ok)
            return;
    }
    draw_dib(r, off_bmi, cb_bmi, off_bits, cb_bits, x, y, w, h, sx, sy, sw, sh,
             raster_op_with_source(rop, brush_is_light()));
}

bool EmfRecordPlayer::brush_is_light() const
{
    const EmfBrush& brush = dc_.state().brush;
    const Color& c = brush.color;
    return !brush.null && int(c.GetR()) + c.GetG() + c.GetB() >= 3 * 128;
}

void EmfRecordPlayer::draw_dib(const EmfRecord& r, size_t off_bmi, size_t cb_bmi, size_t off_bits, size_t cb_bits,
                               double x, double y, double w, double h, int sx, int sy, int sw, int sh,
                               const RasterOp& op)
{
    if (!op.draws)
        return;
    Graphics& g = dc_.graphics();
    auto paint_box = [&](Color c) {
        g.FillRectangle(SolidBrush(c), std::min(x, x + w), std::min(y, y + h), std::fabs(w), std::fabs(h));
    };
    if (op.paint == RasterOp::Paint::Black || op.paint == RasterOp::Paint::White) {
        if (dc_.use_logical())
            dc_.with_raster_op(op, Color(), paint_box);
        return;
    }
    if (off_bmi < 8 || off_bits < 8 || !r.has(off_bmi - 8, cb_bmi) || !r.has(off_bits - 8, cb_bits))
        return;
    std::unique_ptr<Bitmap> bmp = decode_dib(r.params + off_bmi - 8, cb_bmi, r.params + off_bits - 8, cb_bits, sx, sy,
                                             sw, sh);
    if (!bmp || !dc_.use_logical())
        return;
    bmp->SetSmoothScaling(false);
    // The bitmap is the operand: its inverse is drawn as the bitmap inverted in place.
    bool invert_operand = op.paint == RasterOp::Paint::InvertedOperand;
    if (invert_operand && op.blend != RasterBlend::Over)
        return;
    dc_.set_blend(op.blend);
    // Straight onto the picture's surface: the raster operation meets what lies below.
    bmp->draw_into(g, x, y, w, h);
    dc_.set_blend(RasterBlend::Over);
    if (invert_operand != op.invert_after) {
        dc_.set_blend(RasterBlend::Difference);
        paint_box(Color(255, 255, 255));
        dc_.set_blend(RasterBlend::Over);
    }
}

} // namespace gfx
