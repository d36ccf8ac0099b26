// The records that clip (to the path, to rectangles, to a region) and that paint
// regions: filled with a brush, painted with the current one, framed or inverted.
#include "platform/emf/emf_record_player.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// The combine modes of clipping records.
enum : uint32_t { kRgnAnd = 1, kRgnOr = 2, kRgnXor = 3, kRgnDiff = 4, kRgnCopy = 5 };

// Rectangles of a RGNDATA at `at` (header of 32 bytes, then rectangles).
std::vector<RectF> region_rects(const EmfRecord& r, size_t at, uint32_t cb)
{
    std::vector<RectF> rects;
    if (cb < 32 || !r.has(at, cb))
        return rects;
    uint32_t count = r.u32(at + 8);
    if (size_t(count) * 16 > cb - 32)
        return rects;
    for (uint32_t i = 0; i < count; ++i) {
        size_t o = at + 32 + size_t(i) * 16;
        double l = r.i32(o), t = r.i32(o + 4), rr = r.i32(o + 8), b = r.i32(o + 12);
        rects.emplace_back(float(l), float(t), float(rr - l), float(b - t));
    }
    return rects;
}

// The rectangle of a record's left, top, right and bottom at 0, in either corner order.
RectF normalised_box(const EmfRecord& r)
{
    double l = r.i32(0), t = r.i32(4), rr = r.i32(8), b = r.i32(12);
    return RectF(float(std::min(l, rr)), float(std::min(t, b)), float(std::fabs(rr - l)), float(std::fabs(b - t)));
}

} // namespace

// ---- clipping ----

void EmfRecordPlayer::select_clip_path(const EmfRecord& r)
{
    uint32_t mode = r.u32(0);
    GraphicsPath p = dc_.take_path();
    if (mode == kRgnCopy)
        dc_.reset_clip();
    if (mode == kRgnDiff || !dc_.use_device())
        return;
    p.SetFillMode(dc_.state().fill_mode);
    dc_.graphics().SetClip(p, CombineMode::Intersect);
}

void EmfRecordPlayer::intersect_clip_rect(const EmfRecord& r)
{
    RectF box = normalised_box(r);
    if (!r.ok || !dc_.use_logical())
        return;
    dc_.graphics().IntersectClip(box);
}

void EmfRecordPlayer::exclude_clip_rect(const EmfRecord& r)
{
    RectF box = normalised_box(r);
    if (!r.ok || !dc_.use_logical())
        return;
    GraphicsPath p(FillMode::Alternate);
    p.AddRectangle(RectF(-1e7f, -1e7f, 2e7f, 2e7f));
    p.AddRectangle(box);
    dc_.graphics().SetClip(p, CombineMode::Intersect);
}

// EXTSELECTCLIPRGN: size of the region data, mode, region (device units).
void EmfRecordPlayer::ext_select_clip_rgn(const EmfRecord& r)
{
    uint32_t cb = r.u32(0), mode = r.u32(4);
    if (!r.ok)
        return;
    if (cb == 0 || !r.has(8, cb) || cb < 32) {
        if (mode == kRgnCopy)
            dc_.reset_clip();
        return;
    }
    clip_device_rects(region_rects(r, 8, cb), mode);
}

void EmfRecordPlayer::clip_device_rects(const std::vector<RectF>& rects, uint32_t mode)
{
    if (mode == kRgnCopy || mode == kRgnOr || mode == kRgnXor)
        dc_.reset_clip();
    if (mode == kRgnDiff)
        return; // excluding parts is not kept
    if (rects.empty())
        return;
    if (!dc_.use_device())
        return;
    GraphicsPath p(FillMode::Winding);
    for (const RectF& rc : rects)
        p.AddRectangle(rc);
    dc_.graphics().SetClip(p, CombineMode::Intersect);
}

// ---- painting regions ----
// The region records that paint give their rectangles in logical units: they go through
// the mapping and the world transform.

// FILLRGN: bounds, size of the region data, brush, region.
void EmfRecordPlayer::fill_rgn(const EmfRecord& r)
{
    uint32_t cb = r.u32(16), brush = r.u32(20);
    if (!r.ok)
        return;
    EmfBrush chosen = dc_.brush_of(brush);
    if (!chosen.null)
        fill_region(region_rects(r, 24, cb), chosen.color);
}

// PAINTRGN: bounds, size of the region data, region: the current brush.
void EmfRecordPlayer::paint_rgn(const EmfRecord& r)
{
    uint32_t cb = r.u32(16);
    const EmfDcState& dc = dc_.state();
    if (r.ok && !dc.brush.null)
        fill_region(region_rects(r, 20, cb), dc.brush.color, dc.rop2);
}

// FRAMERGN: bounds, size of the region data, brush, frame width and height, region.
void EmfRecordPlayer::frame_rgn(const EmfRecord& r)
{
    uint32_t cb = r.u32(16), brush = r.u32(20);
    double w = r.i32(24), h = r.i32(28);
    if (!r.ok)
        return;
    EmfBrush chosen = dc_.brush_of(brush);
    if (!chosen.null)
        frame_region(region_rects(r, 32, cb), chosen.color, w, h);
}

// INVERTRGN: bounds, size of the region data, region.
void EmfRecordPlayer::invert_rgn(const EmfRecord& r)
{
    uint32_t cb = r.u32(16);
    if (r.ok)
        fill_region(region_rects(r, 20, cb), Color(255, 255, 255), raster_op_from_rop2(6));
}

void EmfRecordPlayer::fill_region(const std::vector<RectF>& rects, Color color, const RasterOp& op)
{
    if (rects.empty() || !dc_.use_logical())
        return;
    GraphicsPath p(FillMode::Winding);
    for (const RectF& rc : rects)
        p.AddRectangle(rc);
    dc_.with_raster_op(op, color, [&](Color c) { dc_.graphics().FillPath(SolidBrush(c), p); });
}

// A band of w x h logical units along the inside of each rectangle.
void EmfRecordPlayer::frame_region(const std::vector<RectF>& rects, Color color, double w, double h)
{
    if (rects.empty() || !dc_.use_logical())
        return;
    GraphicsPath p(FillMode::Alternate);
    for (const RectF& rc : rects) {
        double bw = std::min(std::fabs(w), rc.Width / 2.0), bh = std::min(std::fabs(h), rc.Height / 2.0);
        p.AddRectangle(rc);
        if (rc.Width - 2 * bw > 0 && rc.Height - 2 * bh > 0)
            p.AddRectangle(
                RectF(float(rc.X + bw), float(rc.Y + bh), float(rc.Width - 2 * bw), float(rc.Height - 2 * bh)));
    }
    dc_.graphics().FillPath(SolidBrush(color), p);
}

} // namespace gfx
