#include "platform/emf/emf_plus_player.h"

#include "platform/emf/emf_bitmap.h"
#include "platform/emf/emf_raster_op.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace gfx {

// The objects a picture defines, as the player keeps them by id.
namespace emf_plus {

struct PenObject {
    Color color;
    double width = 1;
    uint32_t unit = 0;
    LineCap start = LineCap::Flat, end = LineCap::Flat;
    LineJoin join = LineJoin::Miter;
    float miter = 10;
    DashStyle dash = DashStyle::Solid;
    std::vector<float> pattern;
};

struct FontObject {
    float em = 0;
    uint32_t unit = 3;
    int style = 0;
    std::string family;
};

struct FormatObject {
    StringAlignment align = StringAlignment::Near, line_align = StringAlignment::Near;
};

} // namespace emf_plus

namespace {

constexpr uint32_t kEmfPlusSignature = 0x2B464D45;   // "EMF+"
constexpr size_t kMaxObjectBytes = 64u * 1024 * 1024;
constexpr uint32_t kMaxPoints = 1u << 20;
constexpr int kMaxNestedPictures = 4;
thread_local int nested_pictures = 0;

namespace plus {
enum : uint16_t {
    Header = 0x4001, EndOfFile = 0x4002, GetDC = 0x4004, Object = 0x4008, Clear = 0x4009, FillRects = 0x400A,
    DrawRects = 0x400B, FillPolygon = 0x400C, DrawLines = 0x400D, FillEllipse = 0x400E, DrawEllipse = 0x400F,
    FillPie = 0x4010, DrawPie = 0x4011, DrawArc = 0x4012, FillPath = 0x4014, DrawPath = 0x4015,
    FillClosedCurve = 0x4016, DrawClosedCurve = 0x4017, DrawCurve = 0x4018, DrawBeziers = 0x4019,
    DrawImage = 0x401A, DrawImagePoints = 0x401B, DrawString = 0x401C, Save = 0x4025, Restore = 0x4026,
    BeginContainer = 0x4027, BeginContainerNoParams = 0x4028, EndContainer = 0x4029, SetWorldTransform = 0x402A,
    ResetWorldTransform = 0x402B, MultiplyWorldTransform = 0x402C, TranslateWorldTransform = 0x402D,
    ScaleWorldTransform = 0x402E, RotateWorldTransform = 0x402F, SetPageTransform = 0x4030, ResetClip = 0x4031,
    SetClipRect = 0x4032, SetClipPath = 0x4033, DrawDriverString = 0x4036,
};
}

enum : uint16_t { kFlagColour = 0x8000, kFlagCompressed = 0x4000, kFlagRelative = 0x0800, kFlagClosed = 0x2000,
                  kFlagAppend = 0x2000 };

EmfRecord sub(const EmfRecord& d, size_t at)
{
    EmfRecord r;
    if (at <= d.param_size) {
        r.params = d.params + at;
        r.param_size = d.param_size - at;
    }
    return r;
}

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

// A brush object at the start of d: its colour, or its mean colour.
std::optional<Color> read_brush(const EmfRecord& d)
{
    uint32_t type = d.u32(4);
    std::optional<Color> c;
    switch (type) {
    case 0: c = Color::FromArgb(d.u32(8)); break;                  // solid
    case 1: c = mean({d.u32(12), d.u32(16)}); break;               // hatch: fore and back
    case 2: c = Color(0xC0, 0xC0, 0xC0); break;                    // texture
    case 3: c = mean({d.u32(16), d.u32(32)}); break;               // path gradient: centre, first surround
    case 4: c = mean({d.u32(32), d.u32(36)}); break;               // linear gradient: both ends
    default: break;
    }
    if (!d.ok)
        return std::nullopt;
    return c;
}

std::optional<emf_plus::PenObject> read_pen(const EmfRecord& d)
{
    emf_plus::PenObject p;
    uint32_t flags = d.u32(8);
    p.unit = d.u32(12);
    p.width = d.f32(16);
    size_t at = 20;
    auto take = [&](uint32_t bit, size_t bytes) {
        bool has = flags & bit;
        size_t here = at;
        if (has)
            at += bytes;
        return has ? std::optional<size_t>(here) : std::nullopt;
    };
    take(0x0001, 24);   // transform of the pen: not used
    if (auto o = take(0x0002, 4)) p.start = LineCap(d.u32(*o) & 0xff);
    if (auto o = take(0x0004, 4)) p.end = LineCap(d.u32(*o) & 0xff);
    if (auto o = take(0x0008, 4)) p.join = LineJoin(std::min<uint32_t>(d.u32(*o), 3));
    if (auto o = take(0x0010, 4)) p.miter = d.f32(*o);
    if (auto o = take(0x0020, 4)) p.dash = DashStyle(std::min<uint32_t>(d.u32(*o), 5));
    take(0x0040, 4);
    take(0x0080, 4);
    if (flags & 0x0100) {
        uint32_t n = d.u32(at);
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
            if (n > d.param_size)
                return std::nullopt;
            at += 4 + n;
        }
    std::optional<Color> c = read_brush(sub(d, at));
    if (!d.ok || !c || !std::isfinite(p.width) || std::fabs(p.width) > 1e6)
        return std::nullopt;
    if (p.start > LineCap::Triangle) p.start = LineCap::Flat;
    if (p.end > LineCap::Triangle) p.end = LineCap::Flat;
    p.color = *c;
    return p;
}

std::vector<PointF> read_points(const EmfRecord& d, size_t at, uint32_t count, bool compressed)
{
    std::vector<PointF> pts;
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
    RectF r = compressed ? RectF(d.i16(at), d.i16(at + 2), d.i16(at + 4), d.i16(at + 6))
                         : RectF(d.f32(at), d.f32(at + 4), d.f32(at + 8), d.f32(at + 12));
    if (!d.ok || !std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Width) || !std::isfinite(r.Height))
        return std::nullopt;
    return r;
}

std::optional<GraphicsPath> read_path(const EmfRecord& d)
{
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
        if ((t & 7) == 0 || i == 0) {
            path.StartFigure();
            path.MoveTo(p.X, p.Y);
        } else if ((t & 7) == 3 && i + 2 < count) {
            path.BezierTo(p.X, p.Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
            i += 2;
            t = d.params[types_at + i];
        } else {
            path.LineTo(p.X, p.Y);
        }
        if (t & 0x80)
            path.CloseFigure();
    }
    return path;
}

// Cardinal spline through the points as Beziers (GDI+'s curves; tension 0.5 by default).
GraphicsPath cardinal_spline(const std::vector<PointF>& p, float tension, bool closed)
{
    GraphicsPath path(FillMode::Alternate);
    size_t n = p.size();
    if (n < 2)
        return path;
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
    if (type == 1) {   // bitmap
        int32_t w = d.i32(8), h = d.i32(12), stride = d.i32(16);
        uint32_t format = d.u32(20), kind = d.u32(24);
        if (!d.ok)
            return nullptr;
        if (kind == 1) {   // compressed: an image file (PNG, JPEG, GIF, ...)
            if (!d.has(28, 8))
                return nullptr;
            return decode_compressed_image(d.params + 28, d.param_size - 28);
        }
        int bytes_per_pixel = format == 0x00021808 ? 3 : (format == 0x0026200A || format == 0x00022009 || format == 0x000E200B) ? 4 : 0;
        if (bytes_per_pixel == 0 || w <= 0 || h <= 0 || w > 16384 || h > 16384 || stride < w * bytes_per_pixel ||
            !d.has(28, size_t(stride) * size_t(h)))
            return nullptr;
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* s = d.params + 28 + size_t(y) * size_t(stride) + size_t(x) * bytes_per_pixel;
                uint32_t a = bytes_per_pixel == 4 && format != 0x00022009 ? s[3] : 0xff;
                uint32_t r = s[2], g = s[1], b = s[0];
                if (format == 0x000E200B && a > 0 && a < 255) {   // premultiplied
                    r = std::min(255u, r * 255 / a);
                    g = std::min(255u, g * 255 / a);
                    b = std::min(255u, b * 255 / a);
                }
                px[size_t(y) * size_t(w) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
            }
        return Bitmap::FromArgb(w, h, px);
    }
    if (type == 2) {   // metafile: an EMF of its own
        uint32_t kind = d.u32(8), size = d.u32(12);
        if (!d.ok || kind < 3 || kind > 5 || !d.has(16, size))
            return nullptr;
        return Metafile::FromEmf(std::vector<uint8_t>(d.params + 16, d.params + 16 + size));
    }
    return nullptr;
}

std::optional<emf_plus::FontObject> read_font(const EmfRecord& d)
{
    emf_plus::FontObject f;
    f.em = d.f32(4);
    f.unit = d.u32(8);
    f.style = int(d.u32(12) & 3);
    uint32_t length = d.u32(20);
    if (!d.ok || length > 64 || !d.has(24, size_t(length) * 2) || !std::isfinite(f.em))
        return std::nullopt;
    for (uint32_t i = 0; i < length; ++i) {
        char16_t c = char16_t(d.u16(24 + i * 2));
        if (c == 0)
            break;
        if (c < 0x80) {
            f.family.push_back(char(c));
        } else if (c < 0x800) {
            f.family.push_back(char(0xC0 | (c >> 6)));
            f.family.push_back(char(0x80 | (c & 0x3F)));
        } else {
            f.family.push_back(char(0xE0 | (c >> 12)));
            f.family.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            f.family.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return f;
}

} // namespace

struct EmfPlusPlayer::Objects {
    std::map<uint8_t, Color> brushes;
    std::map<uint8_t, emf_plus::PenObject> pens;
    std::map<uint8_t, GraphicsPath> paths;
    std::map<uint8_t, emf_plus::FontObject> fonts;
    std::map<uint8_t, emf_plus::FormatObject> formats;
    std::map<uint8_t, std::shared_ptr<Image>> images;
    // An object that comes in several records: its id, expected size and bytes so far.
    struct Pending {
        size_t total = 0;
        std::vector<uint8_t> bytes;
    };
    std::map<uint8_t, Pending> pending;

    void erase(uint8_t id)
    {
        brushes.erase(id);
        pens.erase(id);
        paths.erase(id);
        fonts.erase(id);
        formats.erase(id);
        images.erase(id);
    }
};

struct EmfPlusPlayer::State {
    Matrix world;
    uint32_t page_unit = 2;
    float page_scale = 1;
    struct Saved {
        Matrix world;
        uint32_t page_unit;
        float page_scale;
        Region clip;
    };
    std::map<uint32_t, Saved> saved;
    Region initial_clip;
};

EmfPlusInfo scan_emf_plus(const uint8_t* data, size_t size)
{
    EmfPlusInfo info;
    EmfRecordReader reader(data, size);
    EmfRecord r;
    int records = 0;
    while (reader.next(r) && ++records < 4) {
        if (r.type != emr::GDICOMMENT)
            continue;
        // data size, "EMF+", then the first EMF+ record: type, flags, size, data size, data
        if (r.u32(0) < 4 + 28 || r.u32(4) != kEmfPlusSignature || r.u16(8) != plus::Header)
            return info;
        uint16_t flags = r.u16(10);
        uint32_t dx = r.u32(28), dy = r.u32(32);   // logical dots per inch
        if (!r.ok)
            return info;
        info.present = true;
        info.dual = (flags & 1) != 0;
        if (dx >= 1 && dx <= 10000) info.dpi_x = float(dx);
        if (dy >= 1 && dy <= 10000) info.dpi_y = float(dy);
        return info;
    }
    return info;
}

bool is_drawing_record(const EmfRecord& r)
{
    switch (r.type) {
    case emr::POLYBEZIER: case emr::POLYGON: case emr::POLYLINE: case emr::POLYBEZIERTO: case emr::POLYLINETO:
    case emr::POLYPOLYLINE: case emr::POLYPOLYGON: case emr::SETPIXELV: case emr::ANGLEARC: case emr::ELLIPSE:
    case emr::RECTANGLE: case emr::ROUNDRECT: case emr::ARC: case emr::CHORD: case emr::PIE: case emr::LINETO:
    case emr::ARCTO: case emr::POLYDRAW: case emr::FILLPATH: case emr::STROKEANDFILLPATH: case emr::STROKEPATH:
    case emr::FILLRGN: case emr::FRAMERGN: case emr::INVERTRGN: case emr::PAINTRGN: case emr::MASKBLT:
    case emr::PLGBLT: case emr::SETDIBITSTODEVICE: case emr::STRETCHDIBITS: case emr::EXTTEXTOUTA:
    case emr::EXTTEXTOUTW: case emr::POLYBEZIER16: case emr::POLYGON16: case emr::POLYLINE16:
    case emr::POLYBEZIERTO16: case emr::POLYLINETO16: case emr::POLYPOLYLINE16: case emr::POLYPOLYGON16:
    case emr::POLYDRAW16: case emr::POLYTEXTOUTA: case emr::POLYTEXTOUTW: case emr::SMALLTEXTOUT:
    case emr::ALPHABLEND: case emr::TRANSPARENTBLT: case emr::GRADIENTFILL:
        return true;
    case emr::BITBLT:
    case emr::STRETCHBLT:
        return r.u32(80) != 0 || raster_op_without_source(r.u32(32)).draws;
    default:
        return false;
    }
}

EmfPlusPlayer::EmfPlusPlayer(Graphics& g, const Matrix& device_to_world, const Matrix& world0, const RectF& picture,
                             const EmfPlusInfo& info)
    : g_(g), device_to_world_(device_to_world), world0_(world0), picture_(picture), info_(info), objects_(std::make_unique<Objects>()),
      state_(std::make_unique<State>())
{
    state_->initial_clip = g.GetClip();
}

EmfPlusPlayer::~EmfPlusPlayer() = default;

double EmfPlusPlayer::unit_to_device(uint32_t unit) const
{
    double dpi = info_.dpi_x;
    switch (unit) {
    case 3: return dpi / 72;       // point
    case 4: return dpi;            // inch
    case 5: return dpi / 300;      // document
    case 6: return dpi / 25.4;     // millimetre
    default: return 1;             // world, display and pixel: device pixels
    }
}

Matrix EmfPlusPlayer::world_to_device() const
{
    double k = unit_to_device(state_->page_unit) * state_->page_scale;
    double ky = k * (info_.dpi_y > 0 ? info_.dpi_y / info_.dpi_x : 1);
    if (state_->page_unit <= 2)
        ky = k;
    return Matrix::Compose(state_->world, Matrix(k, 0, 0, ky, 0, 0));
}

bool EmfPlusPlayer::use_world()
{
    return g_.SetTransform(Matrix::Compose(world_to_device(), device_to_world_)) == Status::Ok;
}

void EmfPlusPlayer::comment(const uint8_t* data, size_t size)
{
    get_dc_ = false;
    size_t pos = 0;
    while (pos + 12 <= size) {
        EmfRecord h;
        h.params = data + pos;
        h.param_size = size - pos;
        uint16_t type = h.u16(0), flags = h.u16(2);
        uint32_t rec_size = h.u32(4), data_size = h.u32(8);
        if (rec_size < 12 || rec_size > size - pos || data_size > rec_size - 12)
            return;   // a malformed record ends the comment
        EmfRecord d;
        d.type = type;
        d.params = data + pos + 12;
        d.param_size = data_size;
        record(type, flags, d);
        pos += rec_size;
    }
}

void EmfPlusPlayer::object(uint16_t flags, const EmfRecord& d)
{
    uint8_t id = uint8_t(flags & 0xff);
    unsigned type = (flags >> 8) & 0x7f;
    EmfRecord whole = d;
    std::vector<uint8_t> joined;
    auto pending = objects_->pending.find(id);
    if (flags & 0x8000) {   // continued in the next records: total size, then a part
        size_t total = d.u32(0);
        if (!d.ok || total > kMaxObjectBytes)
            return;
        Objects::Pending& p = objects_->pending[id];
        if (p.bytes.empty())
            p.total = total;
        p.bytes.insert(p.bytes.end(), d.params + 4, d.params + d.param_size);
        if (p.bytes.size() < p.total)
            return;
        joined = std::move(p.bytes);
        objects_->pending.erase(id);
    } else if (pending != objects_->pending.end()) {   // the last part
        joined = std::move(pending->second.bytes);
        joined.insert(joined.end(), d.params, d.params + d.param_size);
        objects_->pending.erase(pending);
    }
    if (!joined.empty()) {
        whole.params = joined.data();
        whole.param_size = joined.size();
    }
    objects_->erase(id);
    switch (type) {
    case 1:
        if (auto c = read_brush(whole)) objects_->brushes[id] = *c;
        break;
    case 2:
        if (auto p = read_pen(whole)) objects_->pens[id] = *p;
        break;
    case 3:
        if (auto p = read_path(whole)) objects_->paths[id] = std::move(*p);
        break;
    case 5:
        if (auto img = read_image(whole)) objects_->images[id] = std::shared_ptr<Image>(std::move(img));
        break;
    case 6:
        if (auto f = read_font(whole)) objects_->fonts[id] = *f;
        break;
    case 7: {
        emf_plus::FormatObject f;
        f.align = StringAlignment(std::min<uint32_t>(whole.u32(12), 2));
        f.line_align = StringAlignment(std::min<uint32_t>(whole.u32(16), 2));
        if (whole.ok)
            objects_->formats[id] = f;
        break;
    }
    default: break;   // regions, image attributes, custom caps: not drawn
    }
}

void EmfPlusPlayer::record(uint16_t type, uint16_t flags, const EmfRecord& d)
{
    State& s = *state_;
    bool compressed = flags & kFlagCompressed;
    // The brush of a fill: a colour in the record or a brush object.
    auto brush = [&](uint32_t value) -> std::optional<Color> {
        if (flags & kFlagColour)
            return Color::FromArgb(value);
        auto it = objects_->brushes.find(uint8_t(value & 0xff));
        if (it == objects_->brushes.end())
            return std::nullopt;
        return it->second;
    };
    auto pen = [&](uint8_t id) -> std::optional<Pen> {
        auto it = objects_->pens.find(id);
        if (it == objects_->pens.end())
            return std::nullopt;
        const emf_plus::PenObject& p = it->second;
        // Widths in a unit of their own become world units through the page transform.
        double width = p.unit == 0 ? p.width
                                   : p.width * unit_to_device(p.unit) / (unit_to_device(s.page_unit) * s.page_scale);
        Pen out(p.color, float(std::isfinite(width) ? width : 0));
        out.SetLineCap(p.start, p.end, DashCap::Flat);
        out.SetLineJoin(p.join);
        if (std::isfinite(p.miter) && p.miter >= 1)
            out.SetMiterLimit(p.miter);
        if (p.dash == DashStyle::Custom && !p.pattern.empty())
            out.SetDashPattern(p.pattern.data(), int(p.pattern.size()));
        else if (p.dash != DashStyle::Custom)
            out.SetDashStyle(p.dash);
        return out;
    };
    auto fill = [&](std::optional<Color> c, const GraphicsPath& path) {
        if (c && use_world())
            g_.FillPath(SolidBrush(*c), path);
    };
    auto stroke = [&](uint8_t id, const GraphicsPath& path) {
        auto p = pen(id);
        if (p && use_world())
            g_.DrawPath(*p, path);
    };
    auto save = [&](uint32_t index) {
        if (s.saved.size() < 4096)
            s.saved[index] = State::Saved{s.world, s.page_unit, s.page_scale, g_.GetClip()};
    };
    auto restore = [&](uint32_t index) {
        auto it = s.saved.find(index);
        if (it == s.saved.end())
            return;
        s.world = it->second.world;
        s.page_unit = it->second.page_unit;
        s.page_scale = it->second.page_scale;
        g_.SetClip(it->second.clip);
        // later saves are gone with it
        s.saved.erase(it, s.saved.end());
    };
    auto transform = [&](const Matrix& m) {
        if (m.IsInvertible())
            s.world.Multiply(m, (flags & kFlagAppend) ? MatrixOrder::Append : MatrixOrder::Prepend);
    };
    auto clip = [&](const GraphicsPath& path) {
        unsigned mode = (flags >> 8) & 0xf;   // 0 replace, 1 intersect, others: kept as intersect
        if (mode == 0)
            g_.SetClip(s.initial_clip);
        if (use_world())
            g_.SetClip(path, CombineMode::Intersect);
    };

    switch (type) {
    case plus::GetDC: get_dc_ = true; break;
    case plus::Object: object(flags, d); break;
    case plus::Clear: {   // the whole picture (inside the clip)
        Color c = Color::FromArgb(d.u32(0));
        if (d.ok && g_.SetTransform(world0_) == Status::Ok)
            g_.FillRectangle(SolidBrush(c), picture_);
        break;
    }
    case plus::FillRects:
    case plus::DrawRects: {
        size_t at = type == plus::FillRects ? 8 : 4;
        uint32_t count = d.u32(at - 4);
        if (!d.ok || count > kMaxPoints || !d.has(at, size_t(count) * (compressed ? 8 : 16)))
            break;
        GraphicsPath path(FillMode::Winding);
        for (uint32_t i = 0; i < count; ++i)
            if (auto r = read_rect(d, at + i * (compressed ? 8 : 16), compressed))
                path.AddRectangle(*r);
        if (type == plus::FillRects)
            fill(brush(d.u32(0)), path);
        else
            stroke(uint8_t(flags & 0xff), path);
        break;
    }
    case plus::FillPolygon:
    case plus::DrawLines:
    case plus::DrawBeziers:
    case plus::FillClosedCurve:
    case plus::DrawClosedCurve:
    case plus::DrawCurve: {
        if (flags & kFlagRelative)
            break;
        size_t at = 0;
        float tension = 0.5f;
        uint32_t offset = 0, segments = 0;
        if (type == plus::FillPolygon) at = 4;
        if (type == plus::FillClosedCurve) { tension = d.f32(4); at = 8; }
        if (type == plus::DrawClosedCurve) { tension = d.f32(0); at = 4; }
        if (type == plus::DrawCurve) { tension = d.f32(0); offset = d.u32(4); segments = d.u32(8); at = 12; }
        uint32_t count = d.u32(at);
        std::vector<PointF> pts = read_points(d, at + 4, count, compressed);
        if (!d.ok || pts.size() < 2)
            break;
        GraphicsPath path(FillMode::Alternate);
        if (type == plus::FillPolygon) {
            path.AddPolygon(pts.data(), int(pts.size()));
            fill(brush(d.u32(0)), path);
        } else if (type == plus::DrawLines) {
            path.AddLines(pts.data(), int(pts.size()));
            if (flags & kFlagClosed)
                path.CloseFigure();
            stroke(uint8_t(flags & 0xff), path);
        } else if (type == plus::DrawBeziers) {
            path.AddBeziers(pts.data(), int((pts.size() - 1) / 3 * 3 + 1));
            stroke(uint8_t(flags & 0xff), path);
        } else if (type == plus::DrawCurve) {
            if (offset >= pts.size())
                break;
            GraphicsPath whole = cardinal_spline(pts, tension, false);
            // only the segments asked for: offset .. offset + segments
            size_t first = offset, last = std::min<size_t>(pts.size() - 1, size_t(offset) + segments);
            std::vector<PointF> part(pts.begin() + long(first), pts.begin() + long(last) + 1);
            if (first == 0 && last == pts.size() - 1)
                stroke(uint8_t(flags & 0xff), whole);
            else if (part.size() >= 2)
                stroke(uint8_t(flags & 0xff), cardinal_spline(part, tension, false));
        } else {
            GraphicsPath curve = cardinal_spline(pts, tension, true);
            if (type == plus::FillClosedCurve) {
                curve.SetFillMode((flags & 0x2000) ? FillMode::Winding : FillMode::Alternate);
                fill(brush(d.u32(0)), curve);
            } else {
                stroke(uint8_t(flags & 0xff), curve);
            }
        }
        break;
    }
    case plus::FillEllipse:
    case plus::DrawEllipse:
    case plus::FillPie:
    case plus::DrawPie:
    case plus::DrawArc: {
        bool filled = type == plus::FillEllipse || type == plus::FillPie;
        bool pie = type == plus::FillPie || type == plus::DrawPie || type == plus::DrawArc;
        size_t at = (filled ? 4 : 0) + (pie ? 8 : 0);
        float start = pie ? d.f32(filled ? 4 : 0) : 0, sweep = pie ? d.f32(filled ? 8 : 4) : 0;
        auto r = read_rect(d, at, compressed);
        if (!r || !std::isfinite(start) || !std::isfinite(sweep))
            break;
        GraphicsPath path;
        if (!pie)
            path.AddEllipse(r->X, r->Y, r->Width, r->Height);
        else if (type == plus::DrawArc)
            path.AddArc(r->X, r->Y, r->Width, r->Height, start, sweep);
        else
            path.AddPie(r->X, r->Y, r->Width, r->Height, start, sweep);
        if (filled)
            fill(brush(d.u32(0)), path);
        else
            stroke(uint8_t(flags & 0xff), path);
        break;
    }
    case plus::FillPath:
    case plus::DrawPath: {
        auto it = objects_->paths.find(uint8_t(flags & 0xff));
        if (it == objects_->paths.end() || !d.has(0, 4))
            break;
        if (type == plus::FillPath)
            fill(brush(d.u32(0)), it->second);
        else
            stroke(uint8_t(d.u32(0) & 0xff), it->second);
        break;
    }
    case plus::DrawImage:
    case plus::DrawImagePoints: {
        auto it = objects_->images.find(uint8_t(flags & 0xff));
        if (it == objects_->images.end() || nested_pictures >= kMaxNestedPictures)
            break;
        // image attributes, source unit, source rectangle, then the destination
        RectF dest;
        if (type == plus::DrawImage) {
            auto r = read_rect(d, 24, compressed);
            if (!r)
                break;
            dest = *r;
        } else {
            if ((flags & kFlagRelative) || d.u32(24) != 3)
                break;
            std::vector<PointF> p = read_points(d, 28, 3, compressed);
            if (p.size() != 3)
                break;
            // a parallelogram: upper left, upper right, lower left
            Matrix m(p[1].X - p[0].X, p[1].Y - p[0].Y, p[2].X - p[0].X, p[2].Y - p[0].Y, p[0].X, p[0].Y);
            if (!m.IsInvertible())
                break;
            Matrix keep = s.world;
            s.world = Matrix::Compose(m, s.world);
            if (use_world()) {
                ++nested_pictures;
                it->second->draw_into(g_, 0, 0, 1, 1);
                --nested_pictures;
            }
            s.world = keep;
            break;
        }
        if (use_world()) {
            ++nested_pictures;
            it->second->draw_into(g_, dest.X, dest.Y, dest.Width, dest.Height);
            --nested_pictures;
        }
        break;
    }
    case plus::DrawString:
    case plus::DrawDriverString: {
        auto font_it = objects_->fonts.find(uint8_t(flags & 0xff));
        auto colour = brush(d.u32(0));
        if (font_it == objects_->fonts.end() || !colour)
            break;
        const emf_plus::FontObject& fo = font_it->second;
        double em = fo.unit == 0 ? fo.em : fo.em * unit_to_device(fo.unit) / (unit_to_device(s.page_unit) * s.page_scale);
        if (!(em > 0) || em > 1e6)
            break;
        Font font(FontFamily::Substitute(fo.family), float(em), fo.style, Unit::World);
        if (!font.IsAvailable() || !use_world())
            break;
        SolidBrush b(*colour);
        if (type == plus::DrawString) {
            uint32_t format_id = d.u32(4), length = d.u32(8);
            auto layout = read_rect(d, 12, false);
            if (!layout || length > 100000 || !d.has(28, size_t(length) * 2))
                break;
            std::u16string text;
            for (uint32_t i = 0; i < length; ++i)
                text.push_back(char16_t(d.u16(28 + i * 2)));
            StringFormat format = StringFormat::GenericDefault();
            if (auto f = objects_->formats.find(uint8_t(format_id & 0xff)); f != objects_->formats.end()) {
                format.SetAlignment(f->second.align);
                format.SetLineAlignment(f->second.line_align);
            }
            g_.DrawString(text, font, *layout, format, b);
        } else {
            // options, matrix present, glyph count, glyphs, their baseline origins
            uint32_t options = d.u32(4), count = d.u32(12);
            if (!d.ok || count > 100000 || !d.has(16, size_t(count) * 10) || !(options & 1))
                break;   // glyph numbers without character lookup need the writer's very font
            std::vector<PointF> origins = read_points(d, 16 + size_t(count) * 2, count, false);
            const FontFamily& family = font.GetFamily();
            double ascent = family.GetEmHeight(fo.style) > 0
                                ? double(family.GetCellAscent(fo.style)) / family.GetEmHeight(fo.style) * em
                                : 0.8 * em;
            StringFormat format = StringFormat::GenericTypographic();
            for (uint32_t i = 0; i < count && i < origins.size(); ++i) {
                char16_t c = char16_t(d.u16(16 + i * 2));
                g_.DrawString(std::u16string_view(&c, 1), font, PointF(origins[i].X, float(origins[i].Y - ascent)),
                              format, b);
            }
        }
        break;
    }
    case plus::Save: save(d.u32(0)); break;
    case plus::Restore: restore(d.u32(0)); break;
    case plus::BeginContainerNoParams: {
        save(d.u32(0));
        s.world = Matrix();
        break;
    }
    case plus::BeginContainer: {   // destination and source rectangles, stack index
        auto dest = read_rect(d, 0, false), src = read_rect(d, 16, false);
        uint32_t index = d.u32(32);
        if (!dest || !src || !d.ok)
            break;
        save(index);
        if (src->Width != 0 && src->Height != 0) {
            double sx = dest->Width / src->Width, sy = dest->Height / src->Height;
            // the unit of the source rectangle, in pixels per page unit
            double u = unit_to_device(flags & 0xff) / (unit_to_device(s.page_unit) * s.page_scale);
            Matrix m(sx * u, 0, 0, sy * u, dest->X - src->X * sx * u, dest->Y - src->Y * sy * u);
            if (m.IsInvertible())
                s.world.Multiply(m, MatrixOrder::Prepend);
        }
        break;
    }
    case plus::EndContainer: restore(d.u32(0)); break;
    case plus::SetWorldTransform: {
        Matrix m(d.f32(0), d.f32(4), d.f32(8), d.f32(12), d.f32(16), d.f32(20));
        if (d.ok && m.IsInvertible())
            s.world = m;
        break;
    }
    case plus::ResetWorldTransform: s.world = Matrix(); break;
    case plus::MultiplyWorldTransform:
        if (d.has(0, 24))
            transform(Matrix(d.f32(0), d.f32(4), d.f32(8), d.f32(12), d.f32(16), d.f32(20)));
        break;
    case plus::TranslateWorldTransform:
        if (d.has(0, 8))
            transform(Matrix(1, 0, 0, 1, d.f32(0), d.f32(4)));
        break;
    case plus::ScaleWorldTransform:
        if (d.has(0, 8))
            transform(Matrix(d.f32(0), 0, 0, d.f32(4), 0, 0));
        break;
    case plus::RotateWorldTransform:
        if (d.has(0, 4) && std::isfinite(d.f32(0))) {
            Matrix m;
            m.Rotate(d.f32(0));
            transform(m);
        }
        break;
    case plus::SetPageTransform: {
        float scale = d.f32(0);
        if (d.ok && std::isfinite(scale) && scale > 0 && scale < 1e6) {
            s.page_unit = flags & 0xff;
            s.page_scale = scale;
        }
        break;
    }
    case plus::ResetClip: g_.SetClip(s.initial_clip); break;
    case plus::SetClipRect: {
        auto r = read_rect(d, 0, false);
        if (!r)
            break;
        GraphicsPath path;
        path.AddRectangle(*r);
        clip(path);
        break;
    }
    case plus::SetClipPath: {
        auto it = objects_->paths.find(uint8_t(flags & 0xff));
        if (it != objects_->paths.end())
            clip(it->second);
        break;
    }
    default: break;   // rendering hints, regions and the rest: nothing to draw
    }
}

} // namespace gfx
