#pragma once
// The translation of a Windows metafile's records into an enhanced metafile's: one
// handler a record function, found through a table. The picture's box, the header and
// the modes are translated in wmf_to_emf.cpp, objects, regions and clipping in
// wmf_object_records.cpp, shapes, text and bitmaps in wmf_drawing_records.cpp.
#include "platform/emf/emf_record_buffer.h"
#include "platform/emf/wmf_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

namespace gfx::wmf {

// Far more than any picture needs: a WMF record grows at most a few times in translation.
constexpr size_t kMaxOutputBytes = size_t(128) * 1024 * 1024;
// Handles 1 to 65535 (the EMF player keeps no more).
constexpr size_t kMaxHandles = 65535;
constexpr size_t kMaxRegionRects = 65536;       // of one region
constexpr size_t kMaxLiveRegionRects = 1 << 20; // of all regions alive at once
constexpr int kSymbolCharset = 2;

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The EMF being written, in the record buffer our metafile writers share: records are
// begun, filled and ended (which pads them to four bytes and writes their size), and
// finish() closes the metafile as the other writers do.
class EmfRecordWriter {
public:
    void begin(uint32_t type)
    {
        start_ = out_.bytes.size();
        out_.u32(type);
        out_.u32(0);
    }
    void end()
    {
        pad4();
        out_.patch32(start_ + 4, uint32_t(out_.bytes.size() - start_));
        ++out_.records;
    }
    void u32(uint32_t v) { out_.u32(v); }
    void i32(int32_t v) { out_.i32(v); }
    void u16(uint16_t v) { out_.u16(v); }
    void u8(uint8_t v) { out_.bytes.push_back(v); }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        out_.u32(bits);
    }
    void bytes(const uint8_t* p, size_t n) { out_.bytes.insert(out_.bytes.end(), p, p + n); }
    void pad4()
    {
        while (out_.bytes.size() % 4)
            out_.bytes.push_back(0);
    }
    void rect(const Rect& r) { out_.rect(r.left, r.top, r.right, r.bottom); }
    void no_bounds() { rect(Rect{0, 0, -1, -1}); } // "not computed"
    void patch(size_t at, uint32_t v) { out_.patch32(at, v); }
    void patch_i32(size_t at, int32_t v) { patch(at, uint32_t(v)); }
    size_t size() const { return out_.bytes.size(); }
    // EMR_EOF and the header's totals; the bytes of the metafile.
    std::vector<uint8_t> finish(uint16_t handles)
    {
        finish_emf(out_, handles);
        return std::move(out_.bytes);
    }

private:
    EmfOut out_;
    size_t start_ = 0;
};

inline size_t pad4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// The size of a bitmap's BITMAPINFO (header, masks and colour table) at the start of a
// DIB, or 0 when it cannot be read from the bytes there.
size_t dib_info_size(const uint8_t* p, size_t n, uint16_t usage);

struct Slot {
    enum class Kind { Free, Pen, Brush, Font, Region, Other };
    Kind kind = Kind::Free;
    int charset = 0;         // fonts
    std::vector<Rect> rects; // regions, logical units
};

struct DcState {
    int32_t win_org_x = 0, win_org_y = 0;
    int charset = 0; // of the selected font
};

class Translator {
public:
    Translator(const uint8_t* data, size_t size, const WmfHeader& header) : data_(data), size_(size), header_(header) {}

    std::vector<uint8_t> run(double width_mm, double height_mm);

private:
    using Handler = void (Translator::*)(const WmfRecord&);
    // The handler of a record function; none for the viewport records (the host's),
    // palettes, escapes and flood fills, which are left out.
    static Handler handler_for(uint16_t function);

    // ---- the picture's box, the header, modes and saved contexts (wmf_to_emf.cpp) ----
    bool find_box();
    void picture_size(double width_mm, double height_mm, double& w, double& h) const;
    void write_header();
    void word(uint32_t type, std::initializer_list<int32_t> params);
    void see(int32_t x, int32_t y);
    // A rectangle stored bottom, right, top, left at `at`.
    Rect reversed_rect(const WmfRecord& r, size_t at);
    void restore(const WmfRecord& r);
    void simple(const WmfRecord& r, uint32_t type);
    void set_bk_mode(const WmfRecord& r);
    void set_rop2(const WmfRecord& r);
    void set_poly_fill_mode(const WmfRecord& r);
    void set_text_align(const WmfRecord& r);
    void set_map_mode(const WmfRecord& r);
    // SETBKCOLOR and SETTEXTCOLOR.
    void set_color(const WmfRecord& r);
    void set_window_org(const WmfRecord& r);
    void offset_window_org(const WmfRecord& r);
    void set_window_ext(const WmfRecord& r);
    void scale_window_ext(const WmfRecord& r);
    void save_dc(const WmfRecord& r);

    // ---- objects, regions and clipping (wmf_object_records.cpp) ----
    Slot* create(Slot::Kind kind);
    Slot* slot(uint16_t index);
    static bool drawing_object(const Slot* s);
    void create_pen(const WmfRecord& r);
    void create_brush(const WmfRecord& r);
    // A brush of a bitmap: the DIB's (drawn from a distance by the player), or a plain
    // grey for the old device-dependent bitmaps.
    void create_pattern_brush(const WmfRecord& r, bool dib);
    void create_font(const WmfRecord& r);
    // The rectangles of a region object: its scans, or its bounds when it has none.
    void create_region(const WmfRecord& r);
    void select(const WmfRecord& r);
    void delete_object(const WmfRecord& r);
    void clip_to_region(const std::vector<Rect>& rects);
    void region_data(const std::vector<Rect>& rects);
    // FILLREGION, FRAMEREGION, PAINTREGION, INVERTREGION.
    void paint_region(const WmfRecord& r);
    void create_dib_pattern_brush(const WmfRecord& r);
    void create_bitmap_pattern_brush(const WmfRecord& r);
    void create_palette(const WmfRecord& r);
    void select_clip_region(const WmfRecord& r);
    // INTERSECTCLIPRECT and EXCLUDECLIPRECT: bottom, right, top, left.
    void clip_rect(const WmfRecord& r);

    // ---- shapes, text and bitmaps (wmf_drawing_records.cpp) ----
    void points16(const WmfRecord& r, size_t at, size_t count);
    void poly(const WmfRecord& r, uint32_t type);
    void polypolygon(const WmfRecord& r);
    void arc_like(const WmfRecord& r, uint32_t type);
    // 8-bit text at (x, y): Symbol text keeps its codes (the player maps them by the
    // font), any other is decoded by the font's code page. dx (one per byte) is kept
    // when decoding gave one character per byte.
    void text(int32_t x, int32_t y, uint16_t options, const Rect& clip, const uint8_t* s, size_t n,
              std::vector<int32_t> dx);
    void text_out(const WmfRecord& r);
    void ext_text_out(const WmfRecord& r);
    void stretch_dib(const WmfRecord& r, size_t dib_at, uint16_t usage, uint32_t rop, int32_t xd, int32_t yd,
                     int32_t wd, int32_t hd, int32_t xs, int32_t ys, int32_t ws, int32_t hs);
    // A blit without a bitmap: the brush against the picture.
    void pattern_blit(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
    // A blit without a bitmap whose destination's height, width, y and x are at `at`.
    void brush_blit(const WmfRecord& r, uint32_t rop, size_t at);
    // The blits come with or without a bitmap; without one, the record has exactly the
    // size its function number announces (high byte + 3 words).
    static bool has_bitmap(const WmfRecord& r);
    void dib_bit_blt(const WmfRecord& r);
    void dib_stretch_blt(const WmfRecord& r);
    // MOVETO and LINETO: y, x.
    void move_or_line_to(const WmfRecord& r);
    // RECTANGLE and ELLIPSE: the box.
    void box_shape(const WmfRecord& r);
    // ROUNDRECT: the corners' height and width, then the box.
    void round_rect(const WmfRecord& r);
    void arc(const WmfRecord& r);
    void pie(const WmfRecord& r);
    void chord(const WmfRecord& r);
    void polygon(const WmfRecord& r);
    void polyline(const WmfRecord& r);
    // SETPIXEL: colour, y, x.
    void set_pixel(const WmfRecord& r);
    // PATBLT: raster code, height, width, y, x.
    void pat_blt(const WmfRecord& r);
    // STRETCHDIB: raster code, usage, source height, width, y and x, destination height,
    // width, y and x, then the bitmap.
    void stretch_dib_record(const WmfRecord& r);
    // SETDIBTODEV: usage, colour usage, scan lines, start scan, source y and x, height,
    // width, destination y and x, then the bitmap.
    void set_dib_to_dev(const WmfRecord& r);

    const uint8_t* data_;
    size_t size_;
    const WmfHeader& header_;
    EmfRecordWriter out_;
    Rect box_;
    Rect seen_;
    bool seen_any_ = false;
    std::vector<Slot> slots_;
    std::set<size_t> free_slots_;
    size_t live_region_rects_ = 0;
    size_t next_slot_ = 0;
    uint32_t last_created_ = 0;
    DcState dc_;
    std::vector<DcState> saved_;
};

} // namespace gfx::wmf
