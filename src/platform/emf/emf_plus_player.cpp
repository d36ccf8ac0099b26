// Plays EMF+ records: the comment's records reach their handlers through a table; the
// handlers of state, transforms and clipping are here, those that draw in
// emf_plus_drawing.cpp, and the objects are read in emf_plus_objects.cpp.
#include "platform/emf/emf_plus_player.h"

#include "platform/emf/emf_play_budget.h"
#include "platform/emf/emf_plus_records.h"
#include "platform/emf/emf_record_table.h"
#include "platform/emf/emf_raster_op.h"

#include <cmath>

namespace gfx {

EmfPlusInfo scan_emf_plus(const uint8_t* data, size_t size)
{
    EmfPlusInfo info;
    EmfRecordReader reader(data, size);
    EmfRecord r;
    int records = 0;
    // Only the first three records are looked at: the fourth read makes ++records reach 4 and ends
    // the loop. The first GDI comment among them decides the result, because every path inside the
    // loop returns.
    while (reader.next(r) && ++records < 4) {
        if (r.type != emr::GDICOMMENT)
            continue;
        // data size, "EMF+", then the first EMF+ record: type, flags, size, data size, data
        if (r.u32(0) < 4 + 28 || r.u32(4) != kEmfPlusSignature || r.u16(8) != emf_plus::rec::Header)
            return info;
        uint16_t flags = r.u16(10);
        uint32_t dx = r.u32(28), dy = r.u32(32); // logical dots per inch
        // r.ok is checked once, after all the reads above, so one check covers all of them.
        if (!r.ok)
            return info;
        info.present = true;
        // Bit 0 of the EMF+ header record's flags sets dual.
        info.dual = (flags & 1) != 0;
        // A dpi outside 1..10000 keeps the default of 96, so later divisions by dpi_x never see
        // zero from this path.
        if (dx >= 1 && dx <= 10000)
            info.dpi_x = float(dx);
        if (dy >= 1 && dy <= 10000)
            info.dpi_y = float(dy);
        return info;
    }
    return info;
}

bool is_drawing_record(const EmfRecord& r)
{
    switch (r.type) {
    case emr::POLYBEZIER:
    case emr::POLYGON:
    case emr::POLYLINE:
    case emr::POLYBEZIERTO:
    case emr::POLYLINETO:
    case emr::POLYPOLYLINE:
    case emr::POLYPOLYGON:
    case emr::SETPIXELV:
    case emr::ANGLEARC:
    case emr::ELLIPSE:
    case emr::RECTANGLE:
    case emr::ROUNDRECT:
    case emr::ARC:
    case emr::CHORD:
    case emr::PIE:
    case emr::LINETO:
    case emr::ARCTO:
    case emr::POLYDRAW:
    case emr::FILLPATH:
    case emr::STROKEANDFILLPATH:
    case emr::STROKEPATH:
    case emr::FILLRGN:
    case emr::FRAMERGN:
    case emr::INVERTRGN:
    case emr::PAINTRGN:
    case emr::MASKBLT:
    case emr::PLGBLT:
    case emr::SETDIBITSTODEVICE:
    case emr::STRETCHDIBITS:
    case emr::EXTTEXTOUTA:
    case emr::EXTTEXTOUTW:
    case emr::POLYBEZIER16:
    case emr::POLYGON16:
    case emr::POLYLINE16:
    case emr::POLYBEZIERTO16:
    case emr::POLYLINETO16:
    case emr::POLYPOLYLINE16:
    case emr::POLYPOLYGON16:
    case emr::POLYDRAW16:
    case emr::POLYTEXTOUTA:
    case emr::POLYTEXTOUTW:
    case emr::SMALLTEXTOUT:
    case emr::ALPHABLEND:
    case emr::TRANSPARENTBLT:
    case emr::GRADIENTFILL: return true;
    case emr::BITBLT:
    // BITBLT and STRETCHBLT count when the field at 80 is nonzero, or when their raster operation
    // draws without a source. If the operation's result depends on the source,
    // raster_op_without_source gives nothing, so such a blit counts only through the field at 80.
    case emr::STRETCHBLT: return r.u32(80) != 0 || raster_op_without_source(r.u32(32)).draws;
    default: return false;
    }
}

EmfPlusPlayer::EmfPlusPlayer(Graphics& g, const Matrix& device_to_world, const Matrix& world0, const RectF& picture,
                             const EmfPlusInfo& info)
    : g_(g),
      device_to_world_(device_to_world),
      world0_(world0),
      picture_(picture),
      info_(info),
      objects_(std::make_unique<Objects>()),
      state_(std::make_unique<State>())
{
    // The clip that g has at construction is the base for every replace-mode clip and for
    // ResetClip, so later clipping never reaches outside it.
    state_->initial_clip = g.GetClip();
}

EmfPlusPlayer::~EmfPlusPlayer() = default;

// Only dpi_x is used here; world_to_device applies the vertical ratio. For example, unit 6 at 96
// dpi gives 96 / 25.4, about 3.78 pixels per millimetre.
double EmfPlusPlayer::unit_to_device(uint32_t unit) const
{
    double dpi = info_.dpi_x;
    switch (unit) {
    case 3: return dpi / 72;   // point
    case 4: return dpi;        // inch
    case 5: return dpi / 300;  // document
    case 6: return dpi / 25.4; // millimetre
    default: return 1;         // world, display and pixel: device pixels
    }
}

Matrix EmfPlusPlayer::world_to_device() const
{
    // k is device pixels per world unit on x. For example, page unit 4 (inch), scale 2 and 96 dpi
    // give k = 192.
    double k = unit_to_device(state_->page_unit) * state_->page_scale;
    double ky = k * (info_.dpi_y > 0 ? info_.dpi_y / info_.dpi_x : 1);
    // Units 0 to 2 map to plain pixels, so the dpi ratio must not stretch y for them.
    if (state_->page_unit <= 2)
        ky = k;
    return Matrix::Compose(state_->world, Matrix(k, 0, 0, ky, 0, 0));
}

bool EmfPlusPlayer::use_world()
{
    // Callers skip their work when this returns false, and g keeps whatever transform it had
    // before.
    return g_.SetTransform(Matrix::Compose(world_to_device(), device_to_world_)) == Status::Ok;
}

void EmfPlusPlayer::comment(const uint8_t* data, size_t size)
{
    size_t pos = 0;
    // Each record costs one budget charge. Once charge() returns false, the rest of the comment is
    // dropped.
    while (pos + 12 <= size && PictureBudget::charge()) {
        EmfRecord h;
        h.params = data + pos;
        h.param_size = size - pos;
        uint16_t type = h.u16(0), flags = h.u16(2);
        uint32_t rec_size = h.u32(4), data_size = h.u32(8);
        // rec_size < 12 is tested first, so rec_size - 12 cannot wrap around. Since pos + 12 <=
        // size, size - pos cannot wrap either.
        if (rec_size < 12 || rec_size > size - pos || data_size > rec_size - 12)
            return; // a malformed record ends the comment
        EmfRecord d;
        // Shared handlers such as rects and ellipse_like tell their record types apart by d.type.
        d.type = type;
        d.params = data + pos + 12;
        // The handler sees only data_size bytes, not any padding up to rec_size.
        d.param_size = data_size;
        if (Handler handle = handler_for(type))
            (this->*handle)(flags, d);
        // Records without a handler are still stepped over. For example, rec_size 28 at pos 0
        // moves pos to 28.
        pos += rec_size;
    }
}

EmfPlusPlayer::Handler EmfPlusPlayer::handler_for(uint16_t type)
{
    namespace rec = emf_plus::rec;
    // The table is built once. find gives a null Handler for unlisted types such as Header,
    // EndOfFile and GetDC, and comment() skips those.
    static const RecordTable<Handler> kTable = {
        {rec::Object, &EmfPlusPlayer::object},
        {rec::Clear, &EmfPlusPlayer::clear},
        {rec::FillRects, &EmfPlusPlayer::rects},
        {rec::DrawRects, &EmfPlusPlayer::rects},
        {rec::FillPolygon, &EmfPlusPlayer::fill_polygon},
        {rec::DrawLines, &EmfPlusPlayer::draw_lines},
        {rec::DrawBeziers, &EmfPlusPlayer::draw_beziers},
        {rec::FillClosedCurve, &EmfPlusPlayer::closed_curve},
        {rec::DrawClosedCurve, &EmfPlusPlayer::closed_curve},
        {rec::DrawCurve, &EmfPlusPlayer::draw_curve},
        {rec::FillEllipse, &EmfPlusPlayer::ellipse_like},
        {rec::DrawEllipse, &EmfPlusPlayer::ellipse_like},
        {rec::FillPie, &EmfPlusPlayer::ellipse_like},
        {rec::DrawPie, &EmfPlusPlayer::ellipse_like},
        {rec::DrawArc, &EmfPlusPlayer::ellipse_like},
        {rec::FillPath, &EmfPlusPlayer::path},
        {rec::DrawPath, &EmfPlusPlayer::path},
        {rec::DrawImage, &EmfPlusPlayer::draw_image},
        {rec::DrawImagePoints, &EmfPlusPlayer::draw_image_points},
        {rec::DrawString, &EmfPlusPlayer::draw_string},
        {rec::DrawDriverString, &EmfPlusPlayer::draw_driver_string},
        {rec::Save, &EmfPlusPlayer::save},
        {rec::Restore, &EmfPlusPlayer::restore},
        {rec::BeginContainer, &EmfPlusPlayer::begin_container},
        {rec::BeginContainerNoParams, &EmfPlusPlayer::begin_container_no_params},
        {rec::EndContainer, &EmfPlusPlayer::restore},
        {rec::SetWorldTransform, &EmfPlusPlayer::set_world_transform},
        {rec::ResetWorldTransform, &EmfPlusPlayer::reset_world_transform},
        {rec::MultiplyWorldTransform, &EmfPlusPlayer::multiply_world_transform},
        {rec::TranslateWorldTransform, &EmfPlusPlayer::translate_world_transform},
        {rec::ScaleWorldTransform, &EmfPlusPlayer::scale_world_transform},
        {rec::RotateWorldTransform, &EmfPlusPlayer::rotate_world_transform},
        {rec::SetPageTransform, &EmfPlusPlayer::set_page_transform},
        {rec::ResetClip, &EmfPlusPlayer::reset_clip},
        {rec::SetClipRect, &EmfPlusPlayer::set_clip_rect},
        {rec::SetClipPath, &EmfPlusPlayer::set_clip_path},
    };
    return kTable.find(type);
}

// ---- saved states and containers ----

void EmfPlusPlayer::save_state(uint32_t index)
{
    State& s = *state_;
    // At 4096 entries nothing more is stored, not even an overwrite of an index already there. The
    // clip is taken from g, not from State.
    if (s.saved.size() < 4096)
        s.saved[index] = State::Saved{s.world, s.page_unit, s.page_scale, g_.GetClip()};
}

void EmfPlusPlayer::restore_state(uint32_t index)
{
    State& s = *state_;
    // An index that was never saved, or was already erased, leaves everything unchanged.
    auto it = s.saved.find(index);
    if (it == s.saved.end())
        return;
    s.world = it->second.world;
    s.page_unit = it->second.page_unit;
    s.page_scale = it->second.page_scale;
    g_.SetClip(it->second.clip);
    // later saves are gone with it
    s.saved.erase(it, s.saved.end());
}

void EmfPlusPlayer::save(uint16_t, const EmfRecord& d)
{
    save_state(d.u32(0));
}

// Restore and EndContainer: back to the state saved under the index.
void EmfPlusPlayer::restore(uint16_t, const EmfRecord& d)
{
    restore_state(d.u32(0));
}

void EmfPlusPlayer::begin_container_no_params(uint16_t, const EmfRecord& d)
{
    save_state(d.u32(0));
    // Page unit and scale are kept; only the world transform starts over as the identity.
    state_->world = Matrix();
}

// BeginContainer: destination and source rectangles, stack index; the flags hold the
// unit of the source rectangle.
void EmfPlusPlayer::begin_container(uint16_t flags, const EmfRecord& d)
{
    State& s = *state_;
    auto dest = emf_plus::read_rect(d, 0, false), src = emf_plus::read_rect(d, 16, false);
    uint32_t index = d.u32(32);
    // Any unreadable rectangle or index leaves the state as it was, with nothing saved.
    if (!dest || !src || !d.ok)
        return;
    save_state(index);
    // A source with no area is still saved, so the matching EndContainer restores it, but the
    // world transform is not changed.
    if (src->Width == 0 || src->Height == 0)
        return;
    double sx = dest->Width / src->Width, sy = dest->Height / src->Height;
    // the unit of the source rectangle, in pixels per page unit
    double u = unit_to_device(flags & 0xff) / (unit_to_device(s.page_unit) * s.page_scale);
    // m maps the source onto the destination. For example, with u = 1, src (10,10,20,20) and dest
    // (0,0,40,40) give sx = 2 and offsets -20, so (10,10) goes to (0,0).
    Matrix m(sx * u, 0, 0, sy * u, dest->X - src->X * sx * u, dest->Y - src->Y * sy * u);
    // A matrix that cannot be inverted is skipped, so the world transform stays invertible.
    if (m.IsInvertible())
        s.world.Multiply(m, MatrixOrder::Prepend);
}

// ---- transforms ----

void EmfPlusPlayer::transform(uint16_t flags, const Matrix& m)
{
    if (m.IsInvertible())
        state_->world.Multiply(m, (flags & emf_plus::kFlagAppend) ? MatrixOrder::Append : MatrixOrder::Prepend);
}

void EmfPlusPlayer::set_world_transform(uint16_t, const EmfRecord& d)
{
    Matrix m(d.f32(0), d.f32(4), d.f32(8), d.f32(12), d.f32(16), d.f32(20));
    // Both a failed read and a matrix that cannot be inverted keep the old world transform.
    if (d.ok && m.IsInvertible())
        state_->world = m;
}

void EmfPlusPlayer::reset_world_transform(uint16_t, const EmfRecord&)
{
    state_->world = Matrix();
}

void EmfPlusPlayer::multiply_world_transform(uint16_t flags, const EmfRecord& d)
{
    if (d.has(0, 24))
        transform(flags, Matrix(d.f32(0), d.f32(4), d.f32(8), d.f32(12), d.f32(16), d.f32(20)));
}

void EmfPlusPlayer::translate_world_transform(uint16_t flags, const EmfRecord& d)
{
    if (d.has(0, 8))
        transform(flags, Matrix(1, 0, 0, 1, d.f32(0), d.f32(4)));
}

void EmfPlusPlayer::scale_world_transform(uint16_t flags, const EmfRecord& d)
{
    if (d.has(0, 8))
        transform(flags, Matrix(d.f32(0), 0, 0, d.f32(4), 0, 0));
}

void EmfPlusPlayer::rotate_world_transform(uint16_t flags, const EmfRecord& d)
{
    // A short record or a non-finite angle leaves the world transform untouched.
    if (!d.has(0, 4) || !std::isfinite(d.f32(0)))
        return;
    Matrix m;
    m.Rotate(d.f32(0));
    transform(flags, m);
}

// SetPageTransform: the scale; the flags hold the unit.
void EmfPlusPlayer::set_page_transform(uint16_t flags, const EmfRecord& d)
{
    float scale = d.f32(0);
    // If the scale is rejected, the unit is not changed either. A unit unknown to unit_to_device
    // acts as pixels.
    if (d.ok && std::isfinite(scale) && scale > 0 && scale < 1e6) {
        state_->page_unit = flags & 0xff;
        state_->page_scale = scale;
    }
}

// ---- clipping ----

void EmfPlusPlayer::clip(uint16_t flags, const GraphicsPath& path)
{
    // Replace first returns to the initial clip and then intersects with the path, so it replaces
    // only within that initial clip.
    unsigned mode = (flags >> 8) & 0xf; // 0 replace, 1 intersect, others: kept as intersect
    if (mode == 0)
        g_.SetClip(state_->initial_clip);
    // The path is in world units, so g's transform must be set before SetClip maps it. If that
    // fails, a replace leaves just the initial clip.
    if (use_world())
        g_.SetClip(path, CombineMode::Intersect);
}

void EmfPlusPlayer::reset_clip(uint16_t, const EmfRecord&)
{
    // This goes back to the clip from construction, not to any saved state's clip.
    g_.SetClip(state_->initial_clip);
}

void EmfPlusPlayer::set_clip_rect(uint16_t flags, const EmfRecord& d)
{
    auto r = emf_plus::read_rect(d, 0, false);
    if (!r)
        return;
    GraphicsPath path;
    path.AddRectangle(*r);
    clip(flags, path);
}

void EmfPlusPlayer::set_clip_path(uint16_t flags, const EmfRecord&)
{
    // The low byte of the flags names a path object stored by object(). An unknown id leaves the
    // clip as it is.
    auto it = objects_->paths.find(uint8_t(flags & 0xff));
    if (it != objects_->paths.end())
        clip(flags, it->second);
}

} // namespace gfx
