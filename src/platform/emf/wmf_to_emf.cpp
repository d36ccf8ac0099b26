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
#include "platform/emf/wmf_reader.h"
#include "platform/richtext/rtf_codepage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace gfx {

namespace {

// Far more than any picture needs: a WMF record grows at most a few times in translation.
constexpr size_t kMaxOutputBytes = size_t(128) * 1024 * 1024;
// Handles 1 to 65535 (the EMF player keeps no more).
constexpr size_t kMaxHandles = 65535;
constexpr size_t kMaxRegionRects = 65536;          // of one region
constexpr size_t kMaxLiveRegionRects = 1 << 20;    // of all regions alive at once
constexpr double kMaxSideMm = 1000;
constexpr double kMinSideMm = 0.01;
constexpr int kSymbolCharset = 2;

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The EMF being written: records are begun, filled and ended (which pads them to four
// bytes and writes their size).
class EmfOut {
public:
    void begin(uint32_t type)
    {
        start_ = buf_.size();
        u32(type);
        u32(0);
    }
    void end()
    {
        pad4();
        patch(start_ + 4, uint32_t(buf_.size() - start_));
        ++records_;
    }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            buf_.push_back(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u16(uint16_t v)
    {
        buf_.push_back(uint8_t(v));
        buf_.push_back(uint8_t(v >> 8));
    }
    void u8(uint8_t v) { buf_.push_back(v); }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void bytes(const uint8_t* p, size_t n) { buf_.insert(buf_.end(), p, p + n); }
    void pad4()
    {
        while (buf_.size() % 4)
            buf_.push_back(0);
    }
    void rect(const Rect& r)
    {
        i32(r.left);
        i32(r.top);
        i32(r.right);
        i32(r.bottom);
    }
    void no_bounds() { rect(Rect{0, 0, -1, -1}); }   // "not computed"
    void patch(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            buf_[at + i] = uint8_t(v >> (8 * i));
    }
    void patch_i32(size_t at, int32_t v) { patch(at, uint32_t(v)); }
    size_t size() const { return buf_.size(); }
    uint32_t records() const { return records_; }
    std::vector<uint8_t> take() { return std::move(buf_); }

private:
    std::vector<uint8_t> buf_;
    size_t start_ = 0;
    uint32_t records_ = 0;
};

size_t pad4(size_t n) { return (n + 3) & ~size_t(3); }

// The size of a bitmap's BITMAPINFO (header, masks and colour table) at the start of a
// DIB, or 0 when it cannot be read from the bytes there.
size_t dib_info_size(const uint8_t* p, size_t n, uint16_t usage)
{
    if (n < 12)
        return 0;
    uint32_t header = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    auto u16 = [&](size_t at) { return uint32_t(p[at] | (p[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    uint64_t colours = 0, entry = usage == 1 ? 2 : 4, masks = 0;
    if (header == 12) {   // BITMAPCOREHEADER
        uint32_t bits = u16(10);
        colours = bits <= 8 ? (uint64_t(1) << bits) : 0;
        entry = usage == 1 ? 2 : 3;
    } else if (header >= 40 && header <= n) {
        uint32_t bits = u16(14), compression = u32(16), used = u32(32);
        colours = used ? used : (bits <= 8 ? (uint64_t(1) << bits) : 0);
        if (header == 40 && compression == 3)   // BI_BITFIELDS: three masks follow
            masks = 12;
        else if (header == 40 && compression == 6)   // BI_ALPHABITFIELDS
            masks = 16;
    } else {
        return 0;
    }
    uint64_t total = uint64_t(header) + masks + colours * entry;
    return total <= n ? size_t(total) : 0;
}

struct Slot {
    enum class Kind { Free, Pen, Brush, Font, Region, Other };
    Kind kind = Kind::Free;
    int charset = 0;             // fonts
    std::vector<Rect> rects;     // regions, logical units
};

struct WmfDcState {
    int32_t win_org_x = 0, win_org_y = 0;
    int charset = 0;   // of the selected font
};

class Translator {
public:
    Translator(const uint8_t* data, size_t size, const WmfHeader& header)
        : data_(data), size_(size), header_(header)
    {
    }

    std::vector<uint8_t> run(double width_mm, double height_mm)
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
            translate(r);

        if (!have_box && seen_any_) {   // the window is the extent of the drawing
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
        for (size_t at : {16, 32}) {   // bounds and frame of the header
            out_.patch_i32(at, frame_w);
            out_.patch_i32(at + 4, frame_h);
        }
        out_.patch_i32(viewport_at + 8, frame_w);
        out_.patch_i32(viewport_at + 12, frame_h);

        out_.begin(emr::EOF_);
        out_.u32(0);
        out_.u32(16);
        out_.u32(20);
        out_.end();
        out_.patch(48, uint32_t(out_.size()));
        out_.patch(52, out_.records());
        size_t handles = std::min(next_slot_ + 1, size_t(0xFFFF));
        std::vector<uint8_t> bytes = out_.take();
        bytes[56] = uint8_t(handles);
        bytes[57] = uint8_t(handles >> 8);
        return bytes;
    }

private:
    // ---- the picture's box and size ----
    bool find_box()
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

    void picture_size(double width_mm, double height_mm, double& w, double& h) const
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

    void write_header()
    {
        out_.begin(emr::HEADER);
        out_.rect(Rect{0, 0, 1, 1});   // bounds, device pixels: written at the end
        out_.rect(Rect{0, 0, 1, 1});   // frame, hundredths of a millimetre: likewise
        out_.u32(0x464D4520);                      // " EMF"
        out_.u32(0x10000);
        out_.u32(0);   // bytes, written at the end
        out_.u32(0);   // records, likewise
        out_.u16(0);   // handles, likewise
        out_.u16(0);
        out_.u32(0);   // no description
        out_.u32(0);
        out_.u32(0);   // no palette
        out_.i32(100000);   // a reference device of a hundred pixels per millimetre
        out_.i32(100000);
        out_.i32(1000);
        out_.i32(1000);
        out_.end();
    }

    // ---- output helpers ----
    void word(uint32_t type, std::initializer_list<int32_t> params)
    {
        out_.begin(type);
        for (int32_t v : params)
            out_.i32(v);
        out_.end();
    }

    void see(int32_t x, int32_t y)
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
    Rect reversed_rect(const WmfRecord& r, size_t at)
    {
        Rect rc{r.i16(at + 6), r.i16(at + 4), r.i16(at + 2), r.i16(at)};
        see(rc.left, rc.top);
        see(rc.right, rc.bottom);
        return rc;
    }

    // ---- objects ----
    Slot* create(Slot::Kind kind)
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
        slots_[index] = Slot();
        slots_[index].kind = kind;
        last_created_ = uint32_t(index + 1);
        return &slots_[index];
    }

    Slot* slot(uint16_t index)
    {
        if (index >= slots_.size() || slots_[index].kind == Slot::Kind::Free)
            return nullptr;
        return &slots_[index];
    }

    static bool drawing_object(const Slot* s)
    {
        return s && (s->kind == Slot::Kind::Pen || s->kind == Slot::Kind::Brush || s->kind == Slot::Kind::Font);
    }

    void create_pen(const WmfRecord& r)
    {
        uint16_t style = r.u16(0);
        int16_t width = r.i16(2);
        uint32_t color = r.u32(6);
        if (!r.ok || !create(Slot::Kind::Pen))
            return;
        out_.begin(emr::CREATEPEN);
        out_.u32(last_created_);
        out_.u32(style);
        out_.i32(width);
        out_.i32(0);
        out_.u32(color);
        out_.end();
    }

    void create_brush(const WmfRecord& r)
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
    void create_pattern_brush(const WmfRecord& r, bool dib)
    {
        uint16_t usage = dib ? r.u16(2) : 0;
        size_t info = 0, bits = 0;
        if (dib && r.ok && r.param_size > 4) {
            info = dib_info_size(r.params + 4, r.param_size - 4, usage);
            bits = info ? r.param_size - 4 - info : 0;
        }
        if (!r.ok || !create(Slot::Kind::Brush))
            return;
        out_.begin(emr::CREATEDIBPATTERNBRUSHPT);
        out_.u32(last_created_);
        out_.u32(usage);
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

    void create_font(const WmfRecord& r)
    {
        if (!r.has(0, 18))
            return;
        int charset = r.u8(13);
        std::string face;
        for (size_t i = 18; i < 18 + 32 && r.has(i, 1) && r.params[i] != 0; ++i)
            face.push_back(char(r.params[i]));
        std::u32string name = richtext::decode_bytes(
            face, charset == kSymbolCharset ? 1252 : richtext::codepage_for_charset(charset, 1252));
        Slot* s = create(Slot::Kind::Font);
        if (!s)
            return;
        s->charset = charset;
        out_.begin(emr::EXTCREATEFONTINDIRECTW);
        out_.u32(last_created_);
        for (size_t at : {0, 2, 4, 6, 8})   // height, width, escapement, orientation, weight
            out_.i32(r.i16(at));
        for (size_t at = 10; at < 18; ++at)   // italic .. pitch and family
            out_.u8(r.u8(at));
        std::u16string face16;
        for (char32_t c : name) {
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
    void create_region(const WmfRecord& r)
    {
        int16_t scans = r.i16(10);
        Rect bounds{r.i16(14), r.i16(16), r.i16(18), r.i16(20)};
        if (!r.ok)
            return;
        std::vector<Rect> rects;
        size_t at = 22;
        for (int16_t i = 0; i < scans && r.has(at, 6); ++i) {
            uint16_t count = r.u16(at);
            int16_t top = r.i16(at + 2), bottom = r.i16(at + 4);
            at += 6;
            if (!r.has(at, size_t(count) * 2 + 2))
                break;
            for (uint16_t k = 0; k + 1 < count && rects.size() < kMaxRegionRects &&
                                 live_region_rects_ + rects.size() < kMaxLiveRegionRects;
                 k += 2)
                rects.push_back(Rect{r.i16(at + size_t(k) * 2), top, r.i16(at + size_t(k) * 2 + 2), bottom});
            at += size_t(count) * 2 + 2;
        }
        if (rects.empty() && scans <= 0 && bounds.right > bounds.left && bounds.bottom > bounds.top)
            rects.push_back(bounds);
        Slot* s = create(Slot::Kind::Region);
        if (s) {
            live_region_rects_ += rects.size();
            s->rects = std::move(rects);
        }
    }

    void select(const WmfRecord& r)
    {
        uint16_t index = r.u16(0);
        Slot* s = r.ok ? slot(index) : nullptr;
        if (!s)
            return;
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

    void delete_object(const WmfRecord& r)
    {
        uint16_t index = r.u16(0);
        Slot* s = r.ok ? slot(index) : nullptr;
        if (!s)
            return;
        if (drawing_object(s))
            word(emr::DELETEOBJECT, {int32_t(index + 1)});
        live_region_rects_ -= s->rects.size();
        *s = Slot();
        free_slots_.insert(index);
    }

    // ---- regions ----
    void clip_to_region(const std::vector<Rect>& rects)
    {
        word(emr::EXTSELECTCLIPRGN, {0, 5});   // RGN_COPY without a region: no clip
        if (rects.empty()) {
            word(emr::INTERSECTCLIPRECT, {0, 0, 0, 0});   // an empty region: nothing shows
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

    void region_data(const std::vector<Rect>& rects)
    {
        Rect bound = rects.empty() ? Rect{} : rects.front();
        for (const Rect& rc : rects) {
            bound.left = std::min(bound.left, rc.left);
            bound.top = std::min(bound.top, rc.top);
            bound.right = std::max(bound.right, rc.right);
            bound.bottom = std::max(bound.bottom, rc.bottom);
            see(rc.left, rc.top);
            see(rc.right, rc.bottom);
        }
        out_.u32(32);
        out_.u32(1);
        out_.u32(uint32_t(rects.size()));
        out_.u32(uint32_t(rects.size() * 16));
        out_.rect(bound);
        for (const Rect& rc : rects)
            out_.rect(rc);
    }

    // FILLREGION, FRAMEREGION, PAINTREGION, INVERTREGION.
    void paint_region(const WmfRecord& r)
    {
        Slot* region = slot(r.u16(0));
        if (!r.ok || !region || region->kind != Slot::Kind::Region || region->rects.empty())
            return;
        uint32_t cb = uint32_t(32 + region->rects.size() * 16);
        uint32_t brush = 0;
        if (r.function == meta::FILLREGION || r.function == meta::FRAMEREGION) {
            Slot* b = slot(r.u16(2));
            if (!r.ok || !b || b->kind != Slot::Kind::Brush)
                return;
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
        default:
            out_.begin(emr::INVERTRGN);
            out_.no_bounds();
            out_.u32(cb);
            break;
        }
        region_data(region->rects);
        out_.end();
    }

    // ---- shapes ----
    void points16(const WmfRecord& r, size_t at, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            int16_t x = r.i16(at + i * 4), y = r.i16(at + i * 4 + 2);
            see(x, y);
            out_.u16(uint16_t(x));
            out_.u16(uint16_t(y));
        }
    }

    void poly(const WmfRecord& r, uint32_t type)
    {
        int16_t n = r.i16(0);
        if (!r.ok || n <= 0 || !r.has(2, size_t(n) * 4))
            return;
        out_.begin(type);
        out_.no_bounds();
        out_.u32(uint32_t(n));
        points16(r, 2, size_t(n));
        out_.end();
    }

    void polypolygon(const WmfRecord& r)
    {
        uint16_t n = r.u16(0);
        if (!r.ok || n == 0 || !r.has(2, size_t(n) * 2))
            return;
        size_t total = 0;
        for (uint16_t i = 0; i < n; ++i)
            total += r.u16(2 + size_t(i) * 2);
        size_t at = 2 + size_t(n) * 2;
        if (total == 0 || !r.has(at, total * 4))
            return;
        out_.begin(emr::POLYPOLYGON16);
        out_.no_bounds();
        out_.u32(n);
        out_.u32(uint32_t(total));
        for (uint16_t i = 0; i < n; ++i)
            out_.u32(r.u16(2 + size_t(i) * 2));
        points16(r, at, total);
        out_.end();
    }

    void arc_like(const WmfRecord& r, uint32_t type)
    {
        int32_t ye = r.i16(0), xe = r.i16(2), ys = r.i16(4), xs = r.i16(6);
        Rect rc = reversed_rect(r, 8);
        if (!r.ok)
            return;
        out_.begin(type);
        out_.rect(rc);
        out_.i32(xs);
        out_.i32(ys);
        out_.i32(xe);
        out_.i32(ye);
        out_.end();
    }

    // ---- text ----
    // 8-bit text at (x, y): Symbol text keeps its codes (the player maps them by the
    // font), any other is decoded by the font's code page. dx (one per byte) is kept
    // when decoding gave one character per byte.
    void text(int32_t x, int32_t y, uint16_t options, const Rect& clip, const uint8_t* s, size_t n,
              std::vector<int32_t> dx)
    {
        see(x, y);
        bool symbol = dc_.charset == kSymbolCharset;
        std::u16string wide;
        if (!symbol) {
            std::u32string decoded = richtext::decode_bytes(std::string(reinterpret_cast<const char*>(s), n),
                                                            richtext::codepage_for_charset(dc_.charset, 1252));
            for (char32_t c : decoded) {
                if (c >= 0x10000) {
                    c -= 0x10000;
                    wide.push_back(char16_t(0xD800 + (c >> 10)));
                    wide.push_back(char16_t(0xDC00 + (c & 0x3FF)));
                } else {
                    wide.push_back(char16_t(c));
                }
            }
            if (wide.size() != n)
                dx.clear();
        }
        size_t chars = symbol ? n : wide.size();
        size_t string_bytes = symbol ? n : wide.size() * 2;
        out_.begin(symbol ? emr::EXTTEXTOUTA : emr::EXTTEXTOUTW);
        out_.no_bounds();
        out_.u32(1);   // GM_COMPATIBLE
        out_.f32(0);
        out_.f32(0);
        out_.i32(x);
        out_.i32(y);
        out_.u32(uint32_t(chars));
        out_.u32(76);   // the string right after the fixed part
        out_.u32(options);
        out_.rect(clip);
        out_.u32(dx.empty() ? 0 : uint32_t(76 + pad4(string_bytes)));
        if (symbol)
            out_.bytes(s, n);
        else
            for (char16_t c : wide)
                out_.u16(uint16_t(c));
        out_.pad4();
        for (int32_t d : dx)
            out_.i32(d);
        out_.end();
    }

    void text_out(const WmfRecord& r)
    {
        int16_t n = r.i16(0);
        if (!r.ok || n <= 0 || !r.has(2, size_t(n)))
            return;
        size_t after = 2 + ((size_t(n) + 1) & ~size_t(1));
        int32_t y = r.i16(after), x = r.i16(after + 2);
        if (!r.ok)
            return;
        text(x, y, 0, Rect{}, r.params + 2, size_t(n), {});
    }

    void ext_text_out(const WmfRecord& r)
    {
        int32_t y = r.i16(0), x = r.i16(2);
        int16_t n = r.i16(4);
        uint16_t options = r.u16(6);
        if (!r.ok || n < 0)
            return;
        size_t at = 8;
        Rect clip;
        if (options & 0x0006) {   // ETO_OPAQUE, ETO_CLIPPED: a rectangle comes first
            clip = Rect{r.i16(8), r.i16(10), r.i16(12), r.i16(14)};
            if (!r.ok)
                return;
            at += 8;
        }
        if (!r.has(at, size_t(n)))
            return;
        const uint8_t* s = r.params + at;
        std::vector<int32_t> dx;
        size_t dx_at = at + ((size_t(n) + 1) & ~size_t(1));
        if (n > 0 && r.has(dx_at, size_t(n) * 2))
            for (int16_t i = 0; i < n; ++i)
                dx.push_back(r.i16(dx_at + size_t(i) * 2));
        options &= ~uint16_t(0x0010);   // glyph numbers mean nothing in 8-bit text
        text(x, y, options, clip, s, size_t(n), std::move(dx));
    }

    // ---- bitmaps ----
    void stretch_dib(const WmfRecord& r, size_t dib_at, uint16_t usage, uint32_t rop, int32_t xd, int32_t yd,
                     int32_t wd, int32_t hd, int32_t xs, int32_t ys, int32_t ws, int32_t hs)
    {
        if (!r.ok || !r.has(dib_at, 1))
            return;
        size_t n = r.param_size - dib_at;
        size_t info = dib_info_size(r.params + dib_at, n, usage);
        if (info == 0)
            return;
        see(xd, yd);
        see(xd + wd, yd + hd);
        size_t bits = n - info;
        out_.begin(emr::STRETCHDIBITS);
        out_.no_bounds();
        for (int32_t v : {xd, yd, xs, ys, ws, hs})
            out_.i32(v);
        out_.u32(80);
        out_.u32(uint32_t(info));
        out_.u32(uint32_t(80 + pad4(info)));
        out_.u32(uint32_t(bits));
        out_.u32(usage);
        out_.u32(rop);
        out_.i32(wd);
        out_.i32(hd);
        out_.bytes(r.params + dib_at, info);
        out_.pad4();
        out_.bytes(r.params + dib_at + info, bits);
        out_.end();
    }

    // A blit without a bitmap: the brush against the picture.
    void pattern_blit(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop)
    {
        see(x, y);
        see(x + w, y + h);
        out_.begin(emr::BITBLT);
        out_.no_bounds();
        for (int32_t v : {x, y, w, h})
            out_.i32(v);
        out_.u32(rop);
        out_.i32(0);
        out_.i32(0);
        for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
            out_.f32(v);
        for (int i = 0; i < 6; ++i)   // background colour, usage, no bitmap
            out_.u32(0);
        out_.end();
    }

    // The blits come with or without a bitmap; without one, the record has exactly the
    // size its function number announces (high byte + 3 words).
    static bool has_bitmap(const WmfRecord& r)
    {
        return r.param_size + 6 != (size_t(r.function >> 8) + 3) * 2;
    }

    void dib_bit_blt(const WmfRecord& r)
    {
        uint32_t rop = r.u32(0);
        if (!has_bitmap(r)) {
            int32_t h = r.i16(10), w = r.i16(12), y = r.i16(14), x = r.i16(16);
            if (r.ok)
                pattern_blit(x, y, w, h, rop);
            return;
        }
        if (r.function == meta::BITBLT)
            return;   // device-dependent bitmaps of 16-bit Windows: not drawn
        int32_t ys = r.i16(4), xs = r.i16(6), h = r.i16(8), w = r.i16(10), yd = r.i16(12), xd = r.i16(14);
        stretch_dib(r, 16, 0, rop, xd, yd, w, h, xs, ys, w, h);
    }

    void dib_stretch_blt(const WmfRecord& r)
    {
        uint32_t rop = r.u32(0);
        if (!has_bitmap(r)) {
            int32_t hd = r.i16(14), wd = r.i16(16), yd = r.i16(18), xd = r.i16(20);
            if (r.ok)
                pattern_blit(xd, yd, wd, hd, rop);
            return;
        }
        if (r.function == meta::STRETCHBLT)
            return;
        int32_t hs = r.i16(4), ws = r.i16(6), ys = r.i16(8), xs = r.i16(10);
        int32_t hd = r.i16(12), wd = r.i16(14), yd = r.i16(16), xd = r.i16(18);
        stretch_dib(r, 20, 0, rop, xd, yd, wd, hd, xs, ys, ws, hs);
    }

    // ---- the saved states ----
    void restore(const WmfRecord& r)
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

    // ---- one record ----
    void translate(const WmfRecord& r)
    {
        switch (r.function) {
        case meta::SETBKMODE: simple(r, emr::SETBKMODE); break;
        case meta::SETROP2: simple(r, emr::SETROP2); break;
        case meta::SETPOLYFILLMODE: simple(r, emr::SETPOLYFILLMODE); break;
        case meta::SETTEXTALIGN: simple(r, emr::SETTEXTALIGN); break;
        case meta::SETMAPMODE: {
            uint16_t mode = r.u16(0);
            if (r.ok)
                word(emr::SETMAPMODE, {mode == 7 ? 7 : 8});   // the host keeps its scalable mapping
            break;
        }
        case meta::SETBKCOLOR:
        case meta::SETTEXTCOLOR: {
            uint32_t c = r.u32(0);
            if (r.ok)
                word(r.function == meta::SETBKCOLOR ? emr::SETBKCOLOR : emr::SETTEXTCOLOR, {int32_t(c)});
            break;
        }
        case meta::SETWINDOWORG: {
            int32_t y = r.i16(0), x = r.i16(2);
            if (!r.ok)
                break;
            dc_.win_org_x = x;
            dc_.win_org_y = y;
            word(emr::SETWINDOWORGEX, {x, y});
            break;
        }
        case meta::OFFSETWINDOWORG: {
            int32_t dy = r.i16(0), dx = r.i16(2);
            if (!r.ok)
                break;
            dc_.win_org_x += dx;
            dc_.win_org_y += dy;
            word(emr::SETWINDOWORGEX, {dc_.win_org_x, dc_.win_org_y});
            break;
        }
        case meta::SETWINDOWEXT: {
            int32_t y = r.i16(0), x = r.i16(2);
            if (r.ok)
                word(emr::SETWINDOWEXTEX, {x, y});
            break;
        }
        case meta::SCALEWINDOWEXT: {
            int32_t yd = r.i16(0), yn = r.i16(2), xd = r.i16(4), xn = r.i16(6);
            if (r.ok)
                word(emr::SCALEWINDOWEXTEX, {xn, xd, yn, yd});
            break;
        }
        case meta::SAVEDC:
            if (int(saved_.size()) < kEmfMaxSaveDepth)
                saved_.push_back(dc_);
            word(emr::SAVEDC, {});
            break;
        case meta::RESTOREDC: restore(r); break;
        case meta::MOVETO:
        case meta::LINETO: {
            int32_t y = r.i16(0), x = r.i16(2);
            if (!r.ok)
                break;
            see(x, y);
            word(r.function == meta::MOVETO ? emr::MOVETOEX : emr::LINETO, {x, y});
            break;
        }
        case meta::RECTANGLE:
        case meta::ELLIPSE: {
            Rect rc = reversed_rect(r, 0);
            if (r.ok)
                word(r.function == meta::RECTANGLE ? emr::RECTANGLE : emr::ELLIPSE,
                     {rc.left, rc.top, rc.right, rc.bottom});
            break;
        }
        case meta::ROUNDRECT: {
            int32_t h = r.i16(0), w = r.i16(2);
            Rect rc = reversed_rect(r, 4);
            if (r.ok)
                word(emr::ROUNDRECT, {rc.left, rc.top, rc.right, rc.bottom, w, h});
            break;
        }
        case meta::ARC: arc_like(r, emr::ARC); break;
        case meta::PIE: arc_like(r, emr::PIE); break;
        case meta::CHORD: arc_like(r, emr::CHORD); break;
        case meta::POLYGON: poly(r, emr::POLYGON16); break;
        case meta::POLYLINE: poly(r, emr::POLYLINE16); break;
        case meta::POLYPOLYGON: polypolygon(r); break;
        case meta::SETPIXEL: {
            uint32_t c = r.u32(0);
            int32_t y = r.i16(4), x = r.i16(6);
            if (!r.ok)
                break;
            see(x, y);
            word(emr::SETPIXELV, {x, y, int32_t(c)});
            break;
        }
        case meta::TEXTOUT: text_out(r); break;
        case meta::EXTTEXTOUT: ext_text_out(r); break;
        case meta::CREATEPENINDIRECT: create_pen(r); break;
        case meta::CREATEBRUSHINDIRECT: create_brush(r); break;
        case meta::DIBCREATEPATTERNBRUSH: create_pattern_brush(r, true); break;
        case meta::CREATEPATTERNBRUSH: create_pattern_brush(r, false); break;
        case meta::CREATEFONTINDIRECT: create_font(r); break;
        case meta::CREATEREGION: create_region(r); break;
        case meta::CREATEPALETTE: create(Slot::Kind::Other); break;
        case meta::SELECTOBJECT: select(r); break;
        case meta::DELETEOBJECT: delete_object(r); break;
        case meta::SELECTCLIPREGION: {
            Slot* s = slot(r.u16(0));
            if (!r.ok)
                break;
            if (s && s->kind == Slot::Kind::Region)
                clip_to_region(s->rects);
            else
                word(emr::EXTSELECTCLIPRGN, {0, 5});
            break;
        }
        case meta::INTERSECTCLIPRECT:
        case meta::EXCLUDECLIPRECT: {
            Rect rc{r.i16(6), r.i16(4), r.i16(2), r.i16(0)};
            if (r.ok)
                word(r.function == meta::INTERSECTCLIPRECT ? emr::INTERSECTCLIPRECT : emr::EXCLUDECLIPRECT,
                     {rc.left, rc.top, rc.right, rc.bottom});
            break;
        }
        case meta::FILLREGION:
        case meta::FRAMEREGION:
        case meta::PAINTREGION:
        case meta::INVERTREGION: paint_region(r); break;
        case meta::PATBLT: {
            uint32_t rop = r.u32(0);
            int32_t h = r.i16(4), w = r.i16(6), y = r.i16(8), x = r.i16(10);
            if (r.ok)
                pattern_blit(x, y, w, h, rop);
            break;
        }
        case meta::BITBLT:
        case meta::DIBBITBLT: dib_bit_blt(r); break;
        case meta::STRETCHBLT:
        case meta::DIBSTRETCHBLT: dib_stretch_blt(r); break;
        case meta::STRETCHDIB: {
            uint32_t rop = r.u32(0);
            uint16_t usage = r.u16(4);
            int32_t hs = r.i16(6), ws = r.i16(8), ys = r.i16(10), xs = r.i16(12);
            int32_t hd = r.i16(14), wd = r.i16(16), yd = r.i16(18), xd = r.i16(20);
            stretch_dib(r, 22, usage, rop, xd, yd, wd, hd, xs, ys, ws, hs);
            break;
        }
        case meta::SETDIBTODEV: {
            uint16_t usage = r.u16(0);
            int32_t ys = r.i16(6), xs = r.i16(8), h = r.i16(10), w = r.i16(12), yd = r.i16(14), xd = r.i16(16);
            stretch_dib(r, 18, usage, kSrcCopy, xd, yd, w, h, xs, ys, w, h);
            break;
        }
        default: break;   // viewport records (the host's), palettes, escapes, flood fills
        }
    }

    void simple(const WmfRecord& r, uint32_t type)
    {
        uint16_t v = r.u16(0);
        if (r.ok)
            word(type, {int32_t(v)});
    }

    const uint8_t* data_;
    size_t size_;
    const WmfHeader& header_;
    EmfOut out_;
    Rect box_;
    Rect seen_;
    bool seen_any_ = false;
    std::vector<Slot> slots_;
    std::set<size_t> free_slots_;
    size_t live_region_rects_ = 0;
    size_t next_slot_ = 0;
    uint32_t last_created_ = 0;
    WmfDcState dc_;
    std::vector<WmfDcState> saved_;
};

} // namespace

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
        if (!r.ok || !r.has(38, chunk) || whole == 0 || whole > kMaxOutputBytes)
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
    return Translator(data, size, *header).run(width_mm, height_mm);
}

} // namespace gfx
