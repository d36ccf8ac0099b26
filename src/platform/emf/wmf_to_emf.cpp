// Converts Windows metafiles to enhanced metafiles. The records map almost one to one:
// 16-bit coordinates (stored y before x, right to left) widen to 32 bits, the object table
// (every new object takes the lowest free slot) becomes explicit handles, 8-bit text is
// decoded by its font's character set, device-independent bitmaps move into STRETCHDIBITS.
// The host owns the viewport: the picture's box is mapped onto the EMF frame, and the
// metafile's own viewport records are left out, as when Windows plays a metafile picture.
// Every read is bounds-checked through WmfRecord; the output is capped.
#include "platform/emf/wmf_to_emf.h"

#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_record_table.h"
#include "platform/emf/wmf_translator.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace wmf {

namespace {

constexpr double kMaxSideMm = 1000;
constexpr double kMinSideMm = 0.01;

} // namespace

Translator::Handler Translator::handler_for(uint16_t function)
{
    static const RecordTable<Handler> kTable = {
        {meta::SETBKMODE, &Translator::set_bk_mode},
        {meta::SETROP2, &Translator::set_rop2},
        {meta::SETPOLYFILLMODE, &Translator::set_poly_fill_mode},
        {meta::SETTEXTALIGN, &Translator::set_text_align},
        {meta::SETMAPMODE, &Translator::set_map_mode},
        {meta::SETBKCOLOR, &Translator::set_color},
        {meta::SETTEXTCOLOR, &Translator::set_color},
        {meta::SETWINDOWORG, &Translator::set_window_org},
        {meta::OFFSETWINDOWORG, &Translator::offset_window_org},
        {meta::SETWINDOWEXT, &Translator::set_window_ext},
        {meta::SCALEWINDOWEXT, &Translator::scale_window_ext},
        {meta::SAVEDC, &Translator::save_dc},
        {meta::RESTOREDC, &Translator::restore},
        {meta::MOVETO, &Translator::move_or_line_to},
        {meta::LINETO, &Translator::move_or_line_to},
        {meta::RECTANGLE, &Translator::box_shape},
        {meta::ELLIPSE, &Translator::box_shape},
        {meta::ROUNDRECT, &Translator::round_rect},
        {meta::ARC, &Translator::arc},
        {meta::PIE, &Translator::pie},
        {meta::CHORD, &Translator::chord},
        {meta::POLYGON, &Translator::polygon},
        {meta::POLYLINE, &Translator::polyline},
        {meta::POLYPOLYGON, &Translator::polypolygon},
        {meta::SETPIXEL, &Translator::set_pixel},
        {meta::TEXTOUT, &Translator::text_out},
        {meta::EXTTEXTOUT, &Translator::ext_text_out},
        {meta::CREATEPENINDIRECT, &Translator::create_pen},
        {meta::CREATEBRUSHINDIRECT, &Translator::create_brush},
        {meta::DIBCREATEPATTERNBRUSH, &Translator::create_dib_pattern_brush},
        {meta::CREATEPATTERNBRUSH, &Translator::create_bitmap_pattern_brush},
        {meta::CREATEFONTINDIRECT, &Translator::create_font},
        {meta::CREATEREGION, &Translator::create_region},
        {meta::CREATEPALETTE, &Translator::create_palette},
        {meta::SELECTOBJECT, &Translator::select},
        {meta::DELETEOBJECT, &Translator::delete_object},
        {meta::SELECTCLIPREGION, &Translator::select_clip_region},
        {meta::INTERSECTCLIPRECT, &Translator::clip_rect},
        {meta::EXCLUDECLIPRECT, &Translator::clip_rect},
        {meta::FILLREGION, &Translator::paint_region},
        {meta::FRAMEREGION, &Translator::paint_region},
        {meta::PAINTREGION, &Translator::paint_region},
        {meta::INVERTREGION, &Translator::paint_region},
        {meta::PATBLT, &Translator::pat_blt},
        {meta::BITBLT, &Translator::dib_bit_blt},
        {meta::DIBBITBLT, &Translator::dib_bit_blt},
        {meta::STRETCHBLT, &Translator::dib_stretch_blt},
        {meta::DIBSTRETCHBLT, &Translator::dib_stretch_blt},
        {meta::STRETCHDIB, &Translator::stretch_dib_record},
        {meta::SETDIBTODEV, &Translator::set_dib_to_dev},
    };
    return kTable.find(function);
}

std::vector<uint8_t> Translator::run(double width_mm, double height_mm)
{
    bool have_box = find_box();
    write_header();
    // The host's mapping: the picture's box onto the frame (one device pixel is a
    // hundredth of a millimetre). Sizes are written once the box is known.
    word(emr::SETMAPMODE, {8});
    word(emr::SETVIEWPORTORGEX, {0, 0});
    size_t viewport_at = out_.size();
    word(emr::SETVIEWPORTEXTEX, {1, 1});
    size_t window_at = out_.size();
    word(emr::SETWINDOWORGEX, {box_.left, box_.top});
    word(emr::SETWINDOWEXTEX, {box_.right - box_.left, box_.bottom - box_.top});
    dc_.win_org_x = box_.left;
    dc_.win_org_y = box_.top;

    WmfRecordReader reader(data_, size_, header_.records_offset);
    WmfRecord r;
    while (reader.next(r) && out_.size() < kMaxOutputBytes)
        if (Handler handle = handler_for(r.function))
            (this->*handle)(r);

    if (!have_box && seen_any_) { // the window is the extent of the drawing
        box_ = Rect{seen_.left, seen_.top, seen_.left + std::max(1, seen_.right - seen_.left),
                    seen_.top + std::max(1, seen_.bottom - seen_.top)};
        out_.patch_i32(window_at + 8, box_.left);
        out_.patch_i32(window_at + 12, box_.top);
        out_.patch_i32(window_at + 16 + 8, box_.right - box_.left);
        out_.patch_i32(window_at + 16 + 12, box_.bottom - box_.top);
    }
    double w = 0, h = 0;
    picture_size(width_mm, height_mm, w, h);
    int32_t frame_w = std::max<int32_t>(1, int32_t(std::lround(w * 100)));
    int32_t frame_h = std::max<int32_t>(1, int32_t(std::lround(h * 100)));
    for (size_t at : {16, 32}) { // bounds and frame of the header
        out_.patch_i32(at, frame_w);
        out_.patch_i32(at + 4, frame_h);
    }
    out_.patch_i32(viewport_at + 8, frame_w);
    out_.patch_i32(viewport_at + 12, frame_h);

    return out_.finish(uint16_t(std::min(next_slot_ + 1, size_t(0xFFFF))));
}

bool Translator::find_box()
{
    if (header_.placeable) {
        const WmfPlaceable& p = *header_.placeable;
        if (p.right != p.left && p.bottom != p.top) {
            box_ = Rect{p.left, p.top, p.right, p.bottom};
            return true;
        }
    }
    bool have_org = false, have_ext = false;
    int32_t ox = 0, oy = 0, ex = 0, ey = 0;
    WmfRecordReader reader(data_, size_, header_.records_offset);
    WmfRecord r;
    while (reader.next(r) && !(have_org && have_ext)) {
        if (r.function == meta::SETWINDOWORG && !have_org) {
            oy = r.i16(0);
            ox = r.i16(2);
            have_org = r.ok;
        } else if (r.function == meta::SETWINDOWEXT && !have_ext) {
            ey = r.i16(0);
            ex = r.i16(2);
            have_ext = r.ok && ex != 0 && ey != 0;
        }
    }
    if (!have_ext) {
        box_ = Rect{0, 0, 1, 1};
        return false;
    }
    box_ = Rect{ox, oy, ox + ex, oy + ey};
    return true;
}

void Translator::picture_size(double width_mm, double height_mm, double& w, double& h) const
{
    double bw = std::fabs(double(box_.right) - box_.left), bh = std::fabs(double(box_.bottom) - box_.top);
    if (width_mm > 0 && height_mm > 0 && std::isfinite(width_mm) && std::isfinite(height_mm)) {
        w = width_mm;
        h = height_mm;
    } else if (header_.placeable && header_.placeable->units_per_inch > 0 && bw > 0 && bh > 0) {
        w = bw / header_.placeable->units_per_inch * 25.4;
        h = bh / header_.placeable->units_per_inch * 25.4;
    } else {
        w = bw * 25.4 / 96;
        h = bh * 25.4 / 96;
    }
    double over = std::max(w, h) / kMaxSideMm;
    if (over > 1) {
        w /= over;
        h /= over;
    }
    w = std::clamp(w, kMinSideMm, kMaxSideMm);
    h = std::clamp(h, kMinSideMm, kMaxSideMm);
}

void Translator::write_header()
{
    out_.begin(emr::HEADER);
    out_.rect(Rect{0, 0, 1, 1}); // bounds, device pixels: written at the end
    out_.rect(Rect{0, 0, 1, 1}); // frame, hundredths of a millimetre: likewise
    out_.u32(0x464D4520);        // " EMF"
    out_.u32(0x10000);
    out_.u32(0); // bytes, written at the end
    out_.u32(0); // records, likewise
    out_.u16(0); // handles, likewise
    out_.u16(0);
    out_.u32(0); // no description
    out_.u32(0);
    out_.u32(0);      // no palette
    out_.i32(100000); // a reference device of a hundred pixels per millimetre
    out_.i32(100000);
    out_.i32(1000);
    out_.i32(1000);
    out_.end();
}

void Translator::word(uint32_t type, std::initializer_list<int32_t> params)
{
    out_.begin(type);
    for (int32_t v : params)
        out_.i32(v);
    out_.end();
}

void Translator::see(int32_t x, int32_t y)
{
    if (!seen_any_) {
        seen_ = Rect{x, y, x, y};
        seen_any_ = true;
        return;
    }
    seen_.left = std::min(seen_.left, x);
    seen_.top = std::min(seen_.top, y);
    seen_.right = std::max(seen_.right, x);
    seen_.bottom = std::max(seen_.bottom, y);
}

// A rectangle stored bottom, right, top, left at `at`.
Rect Translator::reversed_rect(const WmfRecord& r, size_t at)
{
    Rect rc{r.i16(at + 6), r.i16(at + 4), r.i16(at + 2), r.i16(at)};
    see(rc.left, rc.top);
    see(rc.right, rc.bottom);
    return rc;
}

void Translator::restore(const WmfRecord& r)
{
    int64_t n = r.i16(0);
    if (!r.ok)
        return;
    word(emr::RESTOREDC, {int32_t(n)});
    int64_t depth = int64_t(saved_.size());
    int64_t levels = n < 0 ? -n : depth - n + 1;
    if (levels <= 0 || levels > depth)
        return;
    for (int64_t i = 0; i < levels; ++i) {
        dc_ = saved_.back();
        saved_.pop_back();
    }
}

void Translator::simple(const WmfRecord& r, uint32_t type)
{
    uint16_t v = r.u16(0);
    if (r.ok)
        word(type, {int32_t(v)});
}

// ---- modes, colours, window and saved contexts ----

void Translator::set_bk_mode(const WmfRecord& r)
{
    simple(r, emr::SETBKMODE);
}
void Translator::set_rop2(const WmfRecord& r)
{
    simple(r, emr::SETROP2);
}
void Translator::set_poly_fill_mode(const WmfRecord& r)
{
    simple(r, emr::SETPOLYFILLMODE);
}
void Translator::set_text_align(const WmfRecord& r)
{
    simple(r, emr::SETTEXTALIGN);
}

void Translator::set_map_mode(const WmfRecord& r)
{
    uint16_t mode = r.u16(0);
    if (r.ok)
        word(emr::SETMAPMODE, {mode == 7 ? 7 : 8}); // the host keeps its scalable mapping
}

// SETBKCOLOR and SETTEXTCOLOR.
void Translator::set_color(const WmfRecord& r)
{
    uint32_t c = r.u32(0);
    if (r.ok)
        word(r.function == meta::SETBKCOLOR ? emr::SETBKCOLOR : emr::SETTEXTCOLOR, {int32_t(c)});
}

void Translator::set_window_org(const WmfRecord& r)
{
    int32_t y = r.i16(0), x = r.i16(2);
    if (!r.ok)
        return;
    dc_.win_org_x = x;
    dc_.win_org_y = y;
    word(emr::SETWINDOWORGEX, {x, y});
}

void Translator::offset_window_org(const WmfRecord& r)
{
    int32_t dy = r.i16(0), dx = r.i16(2);
    if (!r.ok)
        return;
    dc_.win_org_x += dx;
    dc_.win_org_y += dy;
    word(emr::SETWINDOWORGEX, {dc_.win_org_x, dc_.win_org_y});
}

void Translator::set_window_ext(const WmfRecord& r)
{
    int32_t y = r.i16(0), x = r.i16(2);
    if (r.ok)
        word(emr::SETWINDOWEXTEX, {x, y});
}

void Translator::scale_window_ext(const WmfRecord& r)
{
    int32_t yd = r.i16(0), yn = r.i16(2), xd = r.i16(4), xn = r.i16(6);
    if (r.ok)
        word(emr::SCALEWINDOWEXTEX, {xn, xd, yn, yd});
}

void Translator::save_dc(const WmfRecord&)
{
    if (int(saved_.size()) < kEmfMaxSaveDepth)
        saved_.push_back(dc_);
    word(emr::SAVEDC, {});
}

} // namespace wmf

namespace {

// Windows writes a metafile converted from an enhanced one with the original inside, in
// comment escapes ("WMFC" chunks, in order): that EMF draws the picture better than the
// converted records. Empty when there is none or the chunks do not add up to it.
std::vector<uint8_t> embedded_emf(const uint8_t* data, size_t size, size_t records_offset)
{
    constexpr uint32_t kWmfcIdentifier = 0x43464D57;
    std::vector<uint8_t> emf;
    uint64_t total = 0;
    WmfRecordReader reader(data, size, records_offset);
    WmfRecord r;
    while (reader.next(r)) {
        // escape MFCOMMENT, byte count, identifier, comment type, version, checksum,
        // flags, record count, this chunk's size, bytes remaining, the whole EMF's size
        if (r.function != meta::ESCAPE || r.u16(0) != 0x000F || r.u32(4) != kWmfcIdentifier || r.u32(8) != 1)
            continue;
        uint32_t chunk = r.u32(26), whole = r.u32(34);
        if (!r.ok || !r.has(38, chunk) || whole == 0 || whole > wmf::kMaxOutputBytes)
            return {};
        if (emf.empty())
            total = whole;
        if (whole != total || emf.size() + chunk > total)
            return {};
        emf.insert(emf.end(), r.params + 38, r.params + 38 + chunk);
    }
    if (emf.empty() || emf.size() != total || !parse_emf_header(emf.data(), emf.size()))
        return {};
    return emf;
}

} // namespace

std::vector<uint8_t> wmf_to_emf(const uint8_t* data, size_t size, double width_mm, double height_mm)
{
    auto header = parse_wmf_header(data, size);
    if (!header)
        return {};
    std::vector<uint8_t> original = embedded_emf(data, size, header->records_offset);
    if (!original.empty())
        return original;
    return wmf::Translator(data, size, *header).run(width_mm, height_mm);
}

} // namespace gfx
