// Plays enhanced-metafile records through the drawing layer: mapping modes and world
// transforms, pens, brushes and fonts, paths, shapes, text, clipping and device-
// independent bitmaps. Every read is bounds-checked through EmfRecord; counts are checked
// against the record's size before anything is allocated.
#include "platform/emf/emf_player.h"

#include "platform/emf/emf_play_budget.h"
#include "platform/emf/emf_plus_player.h"
#include "platform/emf/emf_record_player.h"
#include "platform/emf/emf_record_table.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace gfx {

namespace {

// Walks the plain records until the reader stops and reports whether any of them draws; play uses
// this to pick EMF+ over the plain records of a dual file whose plain part draws nothing.
bool has_plain_drawing(const uint8_t* data, size_t size)
{
    EmfRecordReader reader(data, size);
    EmfRecord r;
    while (reader.next(r))
        if (is_drawing_record(r))
            return true;
    return false;
}

} // namespace

EmfRecordPlayer::Handler EmfRecordPlayer::handler_for(uint32_t type)
{
    // Built once, on the first call; several types share a handler that tells them apart by the
    // record's own type. A type missing from the table yields a null handler, which play skips.
    static const RecordTable<Handler> kTable = {
        {emr::SETMAPMODE, &EmfRecordPlayer::set_map_mode},
        {emr::SETWINDOWEXTEX, &EmfRecordPlayer::set_window_ext},
        {emr::SETWINDOWORGEX, &EmfRecordPlayer::set_window_org},
        {emr::SETVIEWPORTEXTEX, &EmfRecordPlayer::set_viewport_ext},
        {emr::SETVIEWPORTORGEX, &EmfRecordPlayer::set_viewport_org},
        {emr::SCALEVIEWPORTEXTEX, &EmfRecordPlayer::scale_extent},
        {emr::SCALEWINDOWEXTEX, &EmfRecordPlayer::scale_extent},
        {emr::SETWORLDTRANSFORM, &EmfRecordPlayer::set_world_transform},
        {emr::MODIFYWORLDTRANSFORM, &EmfRecordPlayer::modify_world_transform},
        {emr::SAVEDC, &EmfRecordPlayer::save_dc},
        {emr::RESTOREDC, &EmfRecordPlayer::restore_dc},
        {emr::SETTEXTCOLOR, &EmfRecordPlayer::set_text_color},
        {emr::SETBKCOLOR, &EmfRecordPlayer::set_bk_color},
        {emr::SETBKMODE, &EmfRecordPlayer::set_bk_mode},
        {emr::SETTEXTALIGN, &EmfRecordPlayer::set_text_align},
        {emr::SETPOLYFILLMODE, &EmfRecordPlayer::set_poly_fill_mode},
        {emr::SETARCDIRECTION, &EmfRecordPlayer::set_arc_direction},
        {emr::SETROP2, &EmfRecordPlayer::set_rop2},
        {emr::SETMITERLIMIT, &EmfRecordPlayer::set_miter_limit},
        {emr::CREATEPEN, &EmfRecordPlayer::create_pen},
        {emr::EXTCREATEPEN, &EmfRecordPlayer::ext_create_pen},
        {emr::CREATEBRUSHINDIRECT, &EmfRecordPlayer::create_brush},
        {emr::CREATEMONOBRUSH, &EmfRecordPlayer::create_pattern_brush},
        {emr::CREATEDIBPATTERNBRUSHPT, &EmfRecordPlayer::create_pattern_brush},
        {emr::EXTCREATEFONTINDIRECTW, &EmfRecordPlayer::create_font},
        {emr::SELECTOBJECT, &EmfRecordPlayer::select_object},
        {emr::DELETEOBJECT, &EmfRecordPlayer::delete_object},
        {emr::MOVETOEX, &EmfRecordPlayer::move_to},
        {emr::LINETO, &EmfRecordPlayer::line_to},
        {emr::RECTANGLE, &EmfRecordPlayer::box_shape},
        {emr::ELLIPSE, &EmfRecordPlayer::box_shape},
        {emr::ROUNDRECT, &EmfRecordPlayer::box_shape},
        {emr::ARC, &EmfRecordPlayer::arc_like},
        {emr::ARCTO, &EmfRecordPlayer::arc_like},
        {emr::CHORD, &EmfRecordPlayer::arc_like},
        {emr::PIE, &EmfRecordPlayer::arc_like},
        {emr::ANGLEARC, &EmfRecordPlayer::angle_arc},
        {emr::POLYGON, &EmfRecordPlayer::poly},
        {emr::POLYLINE, &EmfRecordPlayer::poly},
        {emr::POLYBEZIER, &EmfRecordPlayer::poly},
        {emr::POLYBEZIERTO, &EmfRecordPlayer::poly},
        {emr::POLYLINETO, &EmfRecordPlayer::poly},
        {emr::POLYGON16, &EmfRecordPlayer::poly},
        {emr::POLYLINE16, &EmfRecordPlayer::poly},
        {emr::POLYBEZIER16, &EmfRecordPlayer::poly},
        {emr::POLYBEZIERTO16, &EmfRecordPlayer::poly},
        {emr::POLYLINETO16, &EmfRecordPlayer::poly},
        {emr::POLYPOLYGON, &EmfRecordPlayer::polypoly},
        {emr::POLYPOLYLINE, &EmfRecordPlayer::polypoly},
        {emr::POLYPOLYGON16, &EmfRecordPlayer::polypoly},
        {emr::POLYPOLYLINE16, &EmfRecordPlayer::polypoly},
        {emr::BEGINPATH, &EmfRecordPlayer::begin_path},
        {emr::ENDPATH, &EmfRecordPlayer::end_path},
        {emr::ABORTPATH, &EmfRecordPlayer::abort_path},
        {emr::CLOSEFIGURE, &EmfRecordPlayer::close_figure},
        {emr::FILLPATH, &EmfRecordPlayer::draw_path},
        {emr::STROKEPATH, &EmfRecordPlayer::draw_path},
        {emr::STROKEANDFILLPATH, &EmfRecordPlayer::draw_path},
        {emr::SETPIXELV, &EmfRecordPlayer::set_pixel},
        {emr::SELECTCLIPPATH, &EmfRecordPlayer::select_clip_path},
        {emr::INTERSECTCLIPRECT, &EmfRecordPlayer::intersect_clip_rect},
        {emr::EXCLUDECLIPRECT, &EmfRecordPlayer::exclude_clip_rect},
        {emr::EXTSELECTCLIPRGN, &EmfRecordPlayer::ext_select_clip_rgn},
        {emr::FILLRGN, &EmfRecordPlayer::fill_rgn},
        {emr::PAINTRGN, &EmfRecordPlayer::paint_rgn},
        {emr::FRAMERGN, &EmfRecordPlayer::frame_rgn},
        {emr::INVERTRGN, &EmfRecordPlayer::invert_rgn},
        {emr::EXTTEXTOUTW, &EmfRecordPlayer::ext_text_out},
        {emr::EXTTEXTOUTA, &EmfRecordPlayer::ext_text_out},
        {emr::SMALLTEXTOUT, &EmfRecordPlayer::small_text_out},
        {emr::GRADIENTFILL, &EmfRecordPlayer::gradient_fill},
        {emr::STRETCHDIBITS, &EmfRecordPlayer::stretch_dibits},
        {emr::BITBLT, &EmfRecordPlayer::blit},
        {emr::STRETCHBLT, &EmfRecordPlayer::blit},
    };
    return kTable.find(type);
}

void EmfRecordPlayer::play(const uint8_t* data, size_t size)
{
    Graphics& g = dc_.graphics();
    cairo_t* cr = g.native();
    // Paired with the cairo_restore at the end, so matrix and clip changes made by any record are
    // undone for the caller even when the loop stops early.
    cairo_save(cr);
    // GDI+ pictures: their EMF+ records are drawn when the plain records are not a
    // picture of their own (an EMF+-only file, or a dual one whose plain part draws
    // nothing). The plain records are played too: in such files they only set state,
    // or draw what GDI+ handed to GDI (after GetDC).
    std::unique_ptr<EmfPlusPlayer> plus;
    EmfPlusInfo info = scan_emf_plus(data, size);
    // EMF+ is played for an EMF+-only file, and for a dual file only when its plain part draws
    // nothing; a dual file with plain drawing keeps plus null, so its EMF+ comments go to
    // handler_for, which has no entry for GDICOMMENT, and are skipped.
    if (info.present && (!info.dual || !has_plain_drawing(data, size)))
        plus = std::make_unique<EmfPlusPlayer>(g, dc_.device_to_world(), dc_.caller_transform(), dc_.destination(),
                                               info);
    EmfRecordReader reader(data, size);
    EmfRecord r;
    // A record is charged only after it is read; once charge refuses, the loop ends and nothing
    // more of this picture is drawn, and since the budget is shared, the pictures around it stop
    // at their next record too.
    while (reader.next(r) && PictureBudget::charge()) {
        // The comment's first word n counts the signature plus the EMF+ bytes, which start at
        // offset 8: a comment with n = 20 hands 16 bytes to the EMF+ player.
        if (plus && r.type == emr::GDICOMMENT && r.u32(4) == kEmfPlusSignature) {
            uint32_t n = r.u32(0);
            // n >= 4 keeps n - 4 from wrapping around; r.ok and has make sure the signature and
            // all n - 4 bytes lie inside the record.
            if (r.ok && n >= 4 && r.has(8, n - 4))
                plus->comment(r.params + 8, n - 4);
            // A signed comment is never also passed to the plain handlers, even when its size
            // check fails.
            continue;
        }
        if (Handler handle = handler_for(r.type))
            (this->*handle)(r);
    }
    // The player's device context is unwound before the cairo state saved above is restored.
    dc_.restore_all();
    cairo_restore(cr); // the caller's matrix and clip, exactly
}

Status play_emf(Graphics& g, const uint8_t* data, size_t size, double x, double y, double width, double height)
{
    // A graphics already in an error state draws nothing and gives GenericError; the checks on the
    // data come after this one.
    if (!g.IsValid() || cairo_status(g.native()) != CAIRO_STATUS_SUCCESS)
        return Status::GenericError;
    auto header = parse_emf_header(data, size);
    if (!header)
        return Status::InvalidParameter;
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height)))
        return Status::InvalidParameter;
    // An empty frame or a zero-sized destination draws nothing but is no error; only exactly zero
    // returns here, so negative sizes go on to be played.
    if (header->frame_width_mm() <= 0 || header->frame_height_mm() <= 0 || width == 0 || height == 0)
        return Status::Ok;
    // Lives until play_emf returns: the first one on a thread starts a fresh count, and one inside
    // another picture's play shares that picture's count.
    PictureBudget budget;
    // For an outermost picture this is never true, because the constructor has just set the count
    // to zero.
    if (PictureBudget::spent())
        return Status::Ok; // a picture inside another one whose budget is spent
    EmfRecordPlayer player(g, *header, x, y, width, height);
    player.play(data, size);
    return Status::Ok;
}

} // namespace gfx
