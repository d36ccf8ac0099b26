// Translating a Windows metafile's objects (pens, brushes, fonts, regions, palettes) into
// handles of their own, their selection and deletion, and regions as clips and paint.
#include "platform/emf/emf_reader.h"
#include "platform/emf/wmf_translator.h"
#include "platform/richtext/rtf_codepage.h"

#include <algorithm>
#include <cmath>

namespace gfx::wmf {

// Reuses a slot that delete_object returned to free_slots_ before growing the table, and grows
// only up to kMaxHandles. last_created_ is the index plus one, the handle number that the emitted
// records use and that select and delete_object rebuild as index + 1. When no slot is left, it is
// 0 and the caller gets nullptr.
Slot* Translator::create(Slot::Kind kind)
{
    size_t index;
    if (!free_slots_.empty()) {
        index = *free_slots_.begin();
        free_slots_.erase(free_slots_.begin());
    } else if (next_slot_ < kMaxHandles) {
        index = next_slot_++;
        slots_.emplace_back();
    } else {
        last_created_ = 0;
        return nullptr;
    }
    // A reused slot is reset so that it keeps no rects or charset from the object that held it
    // before.
    slots_[index] = Slot();
    slots_[index].kind = kind;
    last_created_ = uint32_t(index + 1);
    return &slots_[index];
}

// Out-of-range indices and freed slots give nullptr, so records naming an object that does not
// exist are ignored by every caller.
Slot* Translator::slot(uint16_t index)
{
    if (index >= slots_.size() || slots_[index].kind == Slot::Kind::Free)
        return nullptr;
    return &slots_[index];
}

bool Translator::drawing_object(const Slot* s)
{
    return s && (s->kind == Slot::Kind::Pen || s->kind == Slot::Kind::Brush || s->kind == Slot::Kind::Font);
}

void Translator::create_pen(const WmfRecord& r)
{
    uint16_t style = r.u16(0);
    int16_t width = r.i16(2);
    uint32_t color = r.u32(6);
    // All reads come before create, so a truncated record claims no slot.
    if (!r.ok || !create(Slot::Kind::Pen))
        return;
    out_.begin(emr::CREATEPEN);
    out_.u32(last_created_);
    out_.u32(style);
    out_.i32(width);
    // The pen's width is written as a point: the metafile's x value, with y as 0.
    out_.i32(0);
    out_.u32(color);
    out_.end();
}

void Translator::create_brush(const WmfRecord& r)
{
    uint16_t style = r.u16(0);
    uint32_t color = r.u32(2);
    uint16_t hatch = r.u16(6);
    if (!r.ok || !create(Slot::Kind::Brush))
        return;
    out_.begin(emr::CREATEBRUSHINDIRECT);
    out_.u32(last_created_);
    out_.u32(style);
    out_.u32(color);
    out_.u32(hatch);
    out_.end();
}

// A brush of a bitmap: the DIB's (drawn from a distance by the player), or a plain
// grey for the old device-dependent bitmaps.
void Translator::create_pattern_brush(const WmfRecord& r, bool dib)
{
    uint16_t usage = dib ? r.u16(2) : 0;
    size_t info = 0, bits = 0;
    if (dib && r.ok && r.param_size > 4) {
        // dib_info_size gives the size of the header and colour table of the DIB that follows the
        // usage word, or 0 when it rejects it. Everything after that is taken as the bits.
        info = dib_info_size(r.params + 4, r.param_size - 4, usage);
        bits = info ? r.param_size - 4 - info : 0;
    }
    if (!r.ok || !create(Slot::Kind::Brush))
        return;
    out_.begin(emr::CREATEDIBPATTERNBRUSHPT);
    out_.u32(last_created_);
    out_.u32(usage);
    // Offsets are counted from the record start: the info follows the 32-byte fixed part, and the
    // bits follow the info rounded by pad4. For example, an info of 42 bytes puts the bits at 32 +
    // 44 = 76. With no info, all offsets and sizes are 0.
    out_.u32(info ? 32 : 0);
    out_.u32(uint32_t(info));
    out_.u32(info ? uint32_t(32 + pad4(info)) : 0);
    out_.u32(uint32_t(bits));
    if (info) {
        out_.bytes(r.params + 4, info);
        out_.pad4();
        out_.bytes(r.params + 4 + info, bits);
    }
    out_.end();
}

void Translator::create_font(const WmfRecord& r)
{
    // The first 18 bytes hold the fixed font fields; without them no slot is taken.
    if (!r.has(0, 18))
        return;
    int charset = r.u8(13);
    std::string face;
    // The face name is at most 32 bytes starting at 18, and it ends at the first NUL or at the end
    // of the record.
    for (size_t i = 18; i < 18 + 32 && r.has(i, 1) && r.params[i] != 0; ++i)
        face.push_back(char(r.params[i]));
    std::u32string name = richtext::decode_bytes(
        face, charset == kSymbolCharset ? 1252 : richtext::codepage_for_charset(charset, 1252));
    Slot* s = create(Slot::Kind::Font);
    if (!s)
        return;
    // The charset is kept in the slot so that select can set it as dc_.charset.
    s->charset = charset;
    out_.begin(emr::EXTCREATEFONTINDIRECTW);
    out_.u32(last_created_);
    for (size_t at : {0, 2, 4, 6, 8}) // height, width, escapement, orientation, weight
        out_.i32(r.i16(at));
    for (size_t at = 10; at < 18; ++at) // italic .. pitch and family
        out_.u8(r.u8(at));
    std::u16string face16;
    for (char32_t c : name) {
        // At most 31 units are written, so the 32-unit face field always ends with a NUL.
        // Characters outside the 16-bit range become '?'.
        if (face16.size() >= 31)
            break;
        face16.push_back(c < 0x10000 ? char16_t(c) : u'?');
    }
    face16.resize(32, u'\0');
    for (char16_t c : face16)
        out_.u16(uint16_t(c));
    out_.end();
}

// The rectangles of a region object: its scans, or its bounds when it has none.
void Translator::create_region(const WmfRecord& r)
{
    int16_t scans = r.i16(10);
    Rect bounds{r.i16(14), r.i16(16), r.i16(18), r.i16(20)};
    if (!r.ok)
        return;
    std::vector<Rect> rects;
    size_t at = 22;
    // Each scan has a count, a top and a bottom, then count x values, then one trailing word
    // (hence the extra 2 bytes). For example, a count of 4 with xs 0,5,8,12, top 10 and bottom 20
    // gives {0,10,5,20} and {8,10,12,20}, and at advances by 16.
    for (int16_t i = 0; i < scans && r.has(at, 6); ++i) {
        uint16_t count = r.u16(at);
        int16_t top = r.i16(at + 2), bottom = r.i16(at + 4);
        at += 6;
        if (!r.has(at, size_t(count) * 2 + 2))
            break;
        // The x values pair up as left and right, so an odd last value is dropped. Rects beyond
        // kMaxRegionRects per region, or beyond kMaxLiveRegionRects across all live regions, are
        // silently left out.
        for (uint16_t k = 0;
             k + 1 < count && rects.size() < kMaxRegionRects && live_region_rects_ + rects.size() < kMaxLiveRegionRects;
             k += 2)
            rects.push_back(Rect{r.i16(at + size_t(k) * 2), top, r.i16(at + size_t(k) * 2 + 2), bottom});
        at += size_t(count) * 2 + 2;
    }
    // The bounds are used only when there are no scans, so a region whose scans hold nothing
    // readable stays empty.
    if (rects.empty() && scans <= 0 && bounds.right > bounds.left && bounds.bottom > bounds.top)
        rects.push_back(bounds);
    Slot* s = create(Slot::Kind::Region);
    // When no slot is free, the rects are discarded and not added to the live tally.
    if (s) {
        live_region_rects_ += rects.size();
        s->rects = std::move(rects);
    }
}

void Translator::select(const WmfRecord& r)
{
    uint16_t index = r.u16(0);
    Slot* s = r.ok ? slot(index) : nullptr;
    if (!s)
        return;
    // Selecting a region sets the clip rather than emitting a selection. Palettes and other
    // objects emit nothing.
    if (s->kind == Slot::Kind::Region) {
        clip_to_region(s->rects);
        return;
    }
    if (!drawing_object(s))
        return;
    if (s->kind == Slot::Kind::Font)
        dc_.charset = s->charset;
    word(emr::SELECTOBJECT, {int32_t(index + 1)});
}

void Translator::delete_object(const WmfRecord& r)
{
    uint16_t index = r.u16(0);
    Slot* s = r.ok ? slot(index) : nullptr;
    if (!s)
        return;
    // Only pens, brushes and fonts exist in the output, so only they get a DELETEOBJECT. Every
    // kind gives its rects back to the live tally and its index back to free_slots_.
    if (drawing_object(s))
        word(emr::DELETEOBJECT, {int32_t(index + 1)});
    live_region_rects_ -= s->rects.size();
    *s = Slot();
    free_slots_.insert(index);
}

void Translator::clip_to_region(const std::vector<Rect>& rects)
{
    word(emr::EXTSELECTCLIPRGN, {0, 5}); // RGN_COPY without a region: no clip
    // The clip is cleared first, so the region replaces the old clip instead of intersecting it.
    if (rects.empty()) {
        word(emr::INTERSECTCLIPRECT, {0, 0, 0, 0}); // an empty region: nothing shows
        return;
    }
    if (rects.size() == 1) {
        word(emr::INTERSECTCLIPRECT, {rects[0].left, rects[0].top, rects[0].right, rects[0].bottom});
        return;
    }
    // Several rectangles: a clip path of them (logical units, like the rectangles).
    word(emr::BEGINPATH, {});
    for (const Rect& rc : rects)
        word(emr::RECTANGLE, {rc.left, rc.top, rc.right, rc.bottom});
    word(emr::ENDPATH, {});
    word(emr::SELECTCLIPPATH, {5});
}

void Translator::region_data(const std::vector<Rect>& rects)
{
    // The bound is the union of all rects. For example, {0,0,5,5} and {3,2,8,9} give {0,0,8,9}.
    // Each corner also goes to see, so regions count toward the drawing's extent.
    Rect bound = rects.empty() ? Rect{} : rects.front();
    for (const Rect& rc : rects) {
        bound.left = std::min(bound.left, rc.left);
        bound.top = std::min(bound.top, rc.top);
        bound.right = std::max(bound.right, rc.right);
        bound.bottom = std::max(bound.bottom, rc.bottom);
        see(rc.left, rc.top);
        see(rc.right, rc.bottom);
    }
    // The header is 32 bytes: its size, type 1, the rect count, the rect bytes (16 each) and the
    // bound, followed by the rects.
    out_.u32(32);
    out_.u32(1);
    out_.u32(uint32_t(rects.size()));
    out_.u32(uint32_t(rects.size() * 16));
    out_.rect(bound);
    for (const Rect& rc : rects)
        out_.rect(rc);
}

// FILLREGION, FRAMEREGION, PAINTREGION, INVERTREGION.
void Translator::paint_region(const WmfRecord& r)
{
    Slot* region = slot(r.u16(0));
    if (!r.ok || !region || region->kind != Slot::Kind::Region || region->rects.empty())
        return;
    // This must match what region_data writes: 32 + 16 per rect, for example 64 for two rects.
    // Empty regions are skipped entirely.
    uint32_t cb = uint32_t(32 + region->rects.size() * 16);
    uint32_t brush = 0;
    if (r.function == meta::FILLREGION || r.function == meta::FRAMEREGION) {
        Slot* b = slot(r.u16(2));
        if (!r.ok || !b || b->kind != Slot::Kind::Brush)
            return;
        // The brush must name a live brush slot; otherwise nothing is drawn.
        brush = uint32_t(r.u16(2) + 1);
    }
    switch (r.function) {
    case meta::FILLREGION:
        out_.begin(emr::FILLRGN);
        out_.no_bounds();
        out_.u32(cb);
        out_.u32(brush);
        break;
    case meta::FRAMEREGION: {
        // The metafile stores height before width, and the output writes width first.
        int32_t h = r.i16(4), w = r.i16(6);
        if (!r.ok)
            return;
        out_.begin(emr::FRAMERGN);
        out_.no_bounds();
        out_.u32(cb);
        out_.u32(brush);
        out_.i32(w);
        out_.i32(h);
        break;
    }
    case meta::PAINTREGION:
        out_.begin(emr::PAINTRGN);
        out_.no_bounds();
        out_.u32(cb);
        break;
    // Only the four region records reach this handler, so the default case handles INVERTREGION.
    default:
        out_.begin(emr::INVERTRGN);
        out_.no_bounds();
        out_.u32(cb);
        break;
    }
    region_data(region->rects);
    out_.end();
}

void Translator::create_dib_pattern_brush(const WmfRecord& r)
{
    create_pattern_brush(r, true);
}
void Translator::create_bitmap_pattern_brush(const WmfRecord& r)
{
    create_pattern_brush(r, false);
}
void Translator::create_palette(const WmfRecord&)
{
    // A slot is taken without emitting anything, so the indices of later objects stay in line with
    // the metafile's object table.
    create(Slot::Kind::Other);
}

void Translator::select_clip_region(const WmfRecord& r)
{
    Slot* s = slot(r.u16(0));
    if (!r.ok)
        return;
    // A missing or non-region object clears the clip.
    if (s && s->kind == Slot::Kind::Region)
        clip_to_region(s->rects);
    else
        word(emr::EXTSELECTCLIPRGN, {0, 5});
}

// INTERSECTCLIPRECT and EXCLUDECLIPRECT: bottom, right, top, left.
void Translator::clip_rect(const WmfRecord& r)
{
    // For example, params 40,30,10,0 give left 0, top 10, right 30, bottom 40. These corners are
    // not passed to see.
    Rect rc{r.i16(6), r.i16(4), r.i16(2), r.i16(0)};
    if (r.ok)
        word(r.function == meta::INTERSECTCLIPRECT ? emr::INTERSECTCLIPRECT : emr::EXCLUDECLIPRECT,
             {rc.left, rc.top, rc.right, rc.bottom});
}

} // namespace gfx::wmf
