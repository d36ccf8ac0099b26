// Reading what EMF+ records hold: the objects a picture defines (brushes, pens, paths,
// images, fonts, string formats), points and rectangles, and curves through points.
#include "platform/emf/emf_plus_records.h"

#include "platform/emf/emf_bitmap.h"
#include "platform/graphics/picture_header.h"
#include "platform/utf8_append.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace gfx {

namespace emf_plus {

namespace {

// A view of d from offset at to its end, pointing into d's bytes; when at lies past the end, a
// default record is returned instead.
EmfRecord sub(const EmfRecord& d, size_t at)
{
    EmfRecord r;
    if (at <= d.param_size) {
        r.params = d.params + at;
        r.param_size = d.param_size - at;
    }
    return r;
}

// Truncating mean per channel: 0xFF000000 and 0xFFFFFFFF give alpha 255 and each colour (0 + 255)
// / 2 = 127. Every call here passes two colours.
Color mean(std::initializer_list<uint32_t> argb)
{
    unsigned a = 0, r = 0, g = 0, b = 0, n = 0;
    for (uint32_t c : argb) {
        a += c >> 24;
        r += (c >> 16) & 0xff;
        g += (c >> 8) & 0xff;
        b += c & 0xff;
        ++n;
    }
    return Color(uint8_t(a / n), uint8_t(r / n), uint8_t(g / n), uint8_t(b / n));
}

} // namespace

// A brush object at the start of d: its colour, or its mean colour.
std::optional<Color> read_brush(const EmfRecord& d)
{
    // Fields are read first and d.ok is checked once after the switch, so a record too short for
    // its type, or an unknown type, gives nothing.
    uint32_t type = d.u32(4);
    std::optional<Color> c;
    switch (type) {
    case 0: c = Color::FromArgb(d.u32(8)); break;    // solid
    case 1: c = mean({d.u32(12), d.u32(16)}); break; // hatch: fore and back
    case 2: c = Color(0xC0, 0xC0, 0xC0); break;      // texture
    case 3: c = mean({d.u32(16), d.u32(32)}); break; // path gradient: centre, first surround
    case 4: c = mean({d.u32(32), d.u32(36)}); break; // linear gradient: both ends
    default: break;
    }
    if (!d.ok)
        return std::nullopt;
    return c;
}

std::optional<PenObject> read_pen(const EmfRecord& d)
{
    PenObject p;
    uint32_t flags = d.u32(8);
    p.unit = d.u32(12);
    p.width = d.f32(16);
    size_t at = 20;
    // Optional fields follow from offset 20 in the order of their flag bits; take returns a
    // present field's offset and steps past it, so fields that are not used still move at along.
    auto take = [&](uint32_t bit, size_t bytes) {
        bool has = flags & bit;
        size_t here = at;
        if (has)
            at += bytes;
        return has ? std::optional<size_t>(here) : std::nullopt;
    };
    take(0x0001, 24); // transform of the pen: not used
    if (auto o = take(0x0002, 4))
        p.start = LineCap(d.u32(*o) & 0xff);
    if (auto o = take(0x0004, 4))
        p.end = LineCap(d.u32(*o) & 0xff);
    if (auto o = take(0x0008, 4))
        p.join = LineJoin(std::min<uint32_t>(d.u32(*o), 3));
    if (auto o = take(0x0010, 4))
        p.miter = d.f32(*o);
    if (auto o = take(0x0020, 4))
        p.dash = DashStyle(std::min<uint32_t>(d.u32(*o), 5));
    take(0x0040, 4);
    take(0x0080, 4);
    if (flags & 0x0100) {
        uint32_t n = d.u32(at);
        // At most 64 dash lengths, all of them inside the record, are checked before any is
        // pushed.
        if (n > 64 || !d.has(at + 4, size_t(n) * 4))
            return std::nullopt;
        for (uint32_t i = 0; i < n; ++i)
            p.pattern.push_back(d.f32(at + 4 + i * 4));
        at += 4 + size_t(n) * 4;
    }
    take(0x0200, 4);
    if (flags & 0x0400) {
        uint32_t n = d.u32(at);
        if (n > 64)
            return std::nullopt;
        at += 4 + size_t(n) * 4;
    }
    for (uint32_t bit : {0x0800u, 0x1000u})
        if (flags & bit) {
            uint32_t n = d.u32(at);
            // Capping each byte length at the record size keeps at from wrapping around.
            if (n > d.param_size)
                return std::nullopt;
            at += 4 + n;
        }
    // The brush comes after every optional field, so its offset is known only once the walk is
    // done.
    std::optional<Color> c = read_brush(sub(d, at));
    if (!d.ok || !c || !std::isfinite(p.width) || std::fabs(p.width) > 1e6)
        return std::nullopt;
    if (p.start > LineCap::Triangle)
        p.start = LineCap::Flat;
    if (p.end > LineCap::Triangle)
        p.end = LineCap::Flat;
    p.color = *c;
    return p;
}

std::vector<PointF> read_points(const EmfRecord& d, size_t at, uint32_t count, bool compressed)
{
    std::vector<PointF> pts;
    // Compressed points are two 16-bit integers (4 bytes), others two floats (8 bytes): 3
    // compressed points need 12 bytes from at. A failed check gives an empty vector.
    size_t each = compressed ? 4 : 8;
    if (count > kMaxPoints || !d.has(at, size_t(count) * each))
        return pts;
    pts.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        size_t o = at + i * each;
        if (compressed)
            pts.emplace_back(float(d.i16(o)), float(d.i16(o + 2)));
        else
            pts.emplace_back(d.f32(o), d.f32(o + 4));
    }
    return pts;
}

std::optional<RectF> read_rect(const EmfRecord& d, size_t at, bool compressed)
{
    // Sizes may be negative; only non-finite values and reads past the end are refused.
    RectF r = compressed ? RectF(d.i16(at), d.i16(at + 2), d.i16(at + 4), d.i16(at + 6))
                         : RectF(d.f32(at), d.f32(at + 4), d.f32(at + 8), d.f32(at + 12));
    if (!d.ok || !std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Width) || !std::isfinite(r.Height))
        return std::nullopt;
    return r;
}

std::optional<GraphicsPath> read_path(const EmfRecord& d)
{
    // Layout: count at 4, flags at 8, the points from 12, then one type byte per point.
    uint32_t count = d.u32(4), flags = d.u32(8);
    if (!d.ok || (flags & kFlagRelative) || count > kMaxPoints)
        return std::nullopt;
    bool compressed = flags & kFlagCompressed;
    std::vector<PointF> pts = read_points(d, 12, count, compressed);
    size_t types_at = 12 + size_t(count) * (compressed ? 4 : 8);
    if (pts.size() != count || !d.has(types_at, count))
        return std::nullopt;
    GraphicsPath path(FillMode::Alternate);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t t = d.params[types_at + i];
        const PointF& p = pts[i];
        // The low three bits give the kind: 0 starts a figure, 3 a Bezier through this point and
        // the next two, anything else a line; the first point always starts a figure.
        if ((t & 7) == 0 || i == 0) {
            path.StartFigure();
            path.MoveTo(p.X, p.Y);
        } else if ((t & 7) == 3 && i + 2 < count) {
            path.BezierTo(p.X, p.Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
            i += 2;
            // i now stands on the Bezier's last point and t is that point's byte, so the close bit
            // 0x80 comes from the end of the curve.
            t = d.params[types_at + i];
        } else {
            path.LineTo(p.X, p.Y);
        }
        if (t & 0x80)
            path.CloseFigure();
    }
    return path;
}

GraphicsPath cardinal_spline(const std::vector<PointF>& p, float tension, bool closed)
{
    GraphicsPath path(FillMode::Alternate);
    size_t n = p.size();
    if (n < 2)
        return path;
    // Each segment p1 to p2 becomes a Bezier with controls t times the neighbouring chord away:
    // points (0,0) and (6,0), open, with tension 0.5 give t = 1/6 and controls (1,0) and (5,0).
    // Non-finite tension counts as 0.5.
    double t = std::isfinite(tension) ? tension / 3.0 : 0.5 / 3;
    auto at = [&](long i) {
        if (closed)
            return p[size_t((i % long(n) + long(n)) % long(n))];
        return p[size_t(std::clamp<long>(i, 0, long(n) - 1))];
    };
    path.MoveTo(p[0].X, p[0].Y);
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        PointF p0 = at(long(i) - 1), p1 = at(long(i)), p2 = at(long(i) + 1), p3 = at(long(i) + 2);
        path.BezierTo(p1.X + t * (p2.X - p0.X), p1.Y + t * (p2.Y - p0.Y), p2.X - t * (p3.X - p1.X),
                      p2.Y - t * (p3.Y - p1.Y), p2.X, p2.Y);
    }
    if (closed)
        path.CloseFigure();
    return path;
}

std::unique_ptr<Image> read_image(const EmfRecord& d)
{
    uint32_t type = d.u32(4);
    if (type == 1) { // bitmap
        int32_t w = d.i32(8), h = d.i32(12), stride = d.i32(16);
        uint32_t format = d.u32(20), kind = d.u32(24);
        if (!d.ok)
            return nullptr;
        if (kind == 1) { // compressed: an image file (PNG, JPEG, GIF, ...)
            if (!d.has(28, 8))
                return nullptr;
            return decode_compressed_image(d.params + 28, d.param_size - 28);
        }
        // Four pixel formats are decoded, one of 3 bytes per pixel and three of 4; any other is
        // refused.
        int bytes_per_pixel = format == 0x00021808                                                     ? 3
                              : (format == 0x0026200A || format == 0x00022009 || format == 0x000E200B) ? 4
                                                                                                       : 0;
        // The sides are capped before stride < w * bytes_per_pixel is worked out, which keeps that
        // int product small; has then covers all stride * h bytes.
        if (bytes_per_pixel == 0 || w <= 0 || h <= 0 || w > gfx::kMaxDecodedPictureSide ||
            h > gfx::kMaxDecodedPictureSide || stride < w * bytes_per_pixel || !d.has(28, size_t(stride) * size_t(h)))
            return nullptr;
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* s = d.params + 28 + size_t(y) * size_t(stride) + size_t(x) * bytes_per_pixel;
                uint32_t a = bytes_per_pixel == 4 && format != 0x00022009 ? s[3] : 0xff;
                uint32_t r = s[2], g = s[1], b = s[0];
                // Undoes premultiplication: a = 128, r = 64 gives 64 * 255 / 128 = 127; min caps a
                // colour larger than its alpha at 255.
                if (format == 0x000E200B && a > 0 && a < 255) { // premultiplied
                    r = std::min(255u, r * 255 / a);
                    g = std::min(255u, g * 255 / a);
                    b = std::min(255u, b * 255 / a);
                }
                px[size_t(y) * size_t(w) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
            }
        return Bitmap::FromArgb(w, h, px);
    }
    if (type == 2) { // metafile: an EMF of its own
        uint32_t kind = d.u32(8), size = d.u32(12);
        // The size bytes from 16 are copied into a vector of their own.
        if (!d.ok || kind < 3 || kind > 5 || !d.has(16, size))
            return nullptr;
        return Metafile::FromEmf(std::vector<uint8_t>(d.params + 16, d.params + 16 + size));
    }
    return nullptr;
}

std::optional<FontObject> read_font(const EmfRecord& d)
{
    FontObject f;
    f.em = d.f32(4);
    f.unit = d.u32(8);
    f.style = int(d.u32(12) & 3);
    uint32_t length = d.u32(20);
    // The name, 24 bytes in, is at most 64 UTF-16 units and ends at its first NUL; style keeps
    // only its low two bits.
    if (!d.ok || length > 64 || !d.has(24, size_t(length) * 2) || !std::isfinite(f.em))
        return std::nullopt;
    for (uint32_t i = 0; i < length; ++i) {
        char16_t c = char16_t(d.u16(24 + i * 2));
        if (c == 0)
            break;
        append_utf8(f.family, c);
    }
    return f;
}

} // namespace emf_plus

namespace {

// The largest object the player joins from parts.
constexpr size_t kMaxPlusObjectBytes = 64u * 1024 * 1024;

} // namespace

void EmfPlusPlayer::object(uint16_t flags, const EmfRecord& d)
{
    // The id is the low byte of the flags and the type is bits 8 to 14. A record with bit 15 holds
    // a total and one part; parts gather under pending[id] until total bytes are in, and a record
    // without the bit for a pending id is its last part.
    uint8_t id = uint8_t(flags & 0xff);
    unsigned type = (flags >> 8) & 0x7f;
    EmfRecord whole = d;
    std::vector<uint8_t> joined;
    auto pending = objects_->pending.find(id);
    if (flags & 0x8000) { // continued in the next records: total size, then a part
        size_t total = d.u32(0);
        if (!d.ok || total > kMaxPlusObjectBytes)
            return;
        Objects::Pending& p = objects_->pending[id];
        if (p.bytes.empty())
            p.total = total;
        // Reading the total with d.ok still set proves at least 4 bytes, so params + 4 stays
        // inside the record. A total of 100 sent as 60 and 40: the first part returns at 60, the
        // second builds the object.
        p.bytes.insert(p.bytes.end(), d.params + 4, d.params + d.param_size);
        if (p.bytes.size() < p.total)
            return;
        joined = std::move(p.bytes);
        objects_->pending.erase(id);
    } else if (pending != objects_->pending.end()) { // the last part
        joined = std::move(pending->second.bytes);
        joined.insert(joined.end(), d.params, d.params + d.param_size);
        objects_->pending.erase(pending);
    }
    // whole borrows joined's bytes, which live only until this call returns.
    if (!joined.empty()) {
        whole.params = joined.data();
        whole.param_size = joined.size();
    }
    // Done before parsing, so what was under id is gone even when the new object fails to parse.
    objects_->erase(id);
    switch (type) {
    case 1:
        if (auto c = emf_plus::read_brush(whole))
            objects_->brushes[id] = *c;
        break;
    case 2:
        if (auto p = emf_plus::read_pen(whole))
            objects_->pens[id] = *p;
        break;
    case 3:
        if (auto p = emf_plus::read_path(whole))
            objects_->paths[id] = std::move(*p);
        break;
    case 5:
        if (auto img = emf_plus::read_image(whole))
            objects_->images[id] = std::shared_ptr<Image>(std::move(img));
        break;
    case 6:
        if (auto f = emf_plus::read_font(whole))
            objects_->fonts[id] = *f;
        break;
    case 7: {
        emf_plus::FormatObject f;
        // Alignments above 2 become 2; the format is kept only when both reads were in bounds.
        f.align = StringAlignment(std::min<uint32_t>(whole.u32(12), 2));
        f.line_align = StringAlignment(std::min<uint32_t>(whole.u32(16), 2));
        if (whole.ok)
            objects_->formats[id] = f;
        break;
    }
    default: break; // regions, image attributes, custom caps: not drawn
    }
}

} // namespace gfx
