// Plays enhanced-metafile records through the drawing layer: mapping modes and world
// transforms, pens, brushes and fonts, paths, shapes, text, clipping and device-
// independent bitmaps. Every read is bounds-checked through EmfRecord; counts are checked
// against the record's size before anything is allocated.
#include "platform/emf/emf_player.h"

#include "platform/emf/emf_bitmap.h"
#include "platform/emf/emf_plus_player.h"
#include "platform/emf/emf_raster_op.h"
#include "platform/emf/emf_shaded_clip.h"
#include "platform/emf/emf_symbol_fonts.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/graphics/graphics_path.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

namespace {

constexpr size_t kMaxObjects = 65536;

Color colorref(uint32_t v)
{
    return Color(uint8_t(v & 0xff), uint8_t((v >> 8) & 0xff), uint8_t((v >> 16) & 0xff));
}

struct PenObject {
    bool null = false;
    Color color;
    double width = 0;         // logical units; 0 = one device pixel
    bool cosmetic = true;
    DashStyle dash = DashStyle::Solid;
    std::vector<float> user_dashes;   // logical units
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
};

struct BrushObject {
    bool null = false;
    Color color;
};

struct FontObject {
    int32_t height = 0;
    int32_t escapement = 0;
    int32_t weight = 400;
    bool italic = false;
    uint8_t charset = 0;
    std::string face;
};

struct Object {
    std::optional<PenObject> pen;
    std::optional<BrushObject> brush;
    std::optional<FontObject> font;
};

struct DcState {
    int map_mode = 1;   // MM_TEXT
    double win_org_x = 0, win_org_y = 0, win_ext_x = 1, win_ext_y = 1;
    double vp_org_x = 0, vp_org_y = 0, vp_ext_x = 1, vp_ext_y = 1;
    Matrix xform;
    PenObject pen;
    BrushObject brush;
    FontObject font;
    Color text_color = Color(0, 0, 0);
    Color bk_color = Color(255, 255, 255);
    int bk_mode = 2;   // OPAQUE
    uint32_t text_align = 0;
    FillMode fill_mode = FillMode::Alternate;
    double cur_x = 0, cur_y = 0;
    bool clockwise = false;
    float miter_limit = 10;
    RasterOp rop2;   // how pens and brushes meet the picture
};

cairo_operator_t cairo_blend(RasterBlend blend)
{
    switch (blend) {
    case RasterBlend::Difference: return CAIRO_OPERATOR_DIFFERENCE;
    case RasterBlend::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case RasterBlend::Lighten: return CAIRO_OPERATOR_LIGHTEN;
    case RasterBlend::Over: break;
    }
    return CAIRO_OPERATOR_OVER;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// The language a font's character set writes, for choosing a stand-in that has its
// letters; empty for the Western sets.
const char* charset_language(unsigned charset, const std::string& face)
{
    switch (charset) {
    case 128: return "ja";      // SHIFTJIS_CHARSET
    case 129: return "ko";      // HANGUL_CHARSET
    case 134: return "zh-cn";   // GB2312_CHARSET
    case 136: return "zh-tw";   // CHINESEBIG5_CHARSET
    default: break;
    }
    std::string l = face;
    for (char& ch : l)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* japanese : {"ms gothic", "ms pgothic", "ms ui gothic", "ms mincho", "ms pmincho",
                                 "\uff2d\uff33 \u30b4\u30b7\u30c3\u30af", "\uff2d\uff33 \u660e\u671d",
                                 "\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af", "\uff2d\uff33 \uff30\u660e\u671d"})
        if (l == japanese)
            return "ja";
    return "";
}

// The mean colour of a pattern brush's bitmap: how the pattern looks from a distance.
std::optional<Color> mean_colour(const Bitmap& bitmap)
{
    int w = std::clamp(bitmap.GetWidth(), 1, 64), h = std::clamp(bitmap.GetHeight(), 1, 64);
    ImageCanvas canvas(w, h);
    if (canvas.graphics().DrawImage(bitmap, 0, 0, w, h) != Status::Ok)
        return std::nullopt;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = canvas.pixel(x, y);
            r += c.GetR();
            g += c.GetG();
            b += c.GetB();
        }
    double n = double(w) * h;
    return Color(uint8_t(r / n + 0.5), uint8_t(g / n + 0.5), uint8_t(b / n + 0.5));
}

Color inverted(Color c)
{
    return Color(uint8_t(255 - c.GetR()), uint8_t(255 - c.GetG()), uint8_t(255 - c.GetB()));
}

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

class Player {
public:
    Player(Graphics& g, const EmfHeader& h, double x, double y, double w, double h2)
        : g_(g), header_(h), dest_(float(x), float(y), float(w), float(h2))
    {
        world0_ = g.GetTransform();
        double px_w = h.device_px_w > 0 ? h.device_px_w : 1;
        double px_h = h.device_px_h > 0 ? h.device_px_h : 1;
        mm_per_px_x_ = h.device_mm_w > 0 ? h.device_mm_w / px_w : 25.4 / 96;
        mm_per_px_y_ = h.device_mm_h > 0 ? h.device_mm_h / px_h : 25.4 / 96;
        double fw = h.frame_width_mm(), fh = h.frame_height_mm();
        // device pixels -> millimetres -> the destination rectangle
        device_to_dest_ = Matrix(mm_per_px_x_, 0, 0, mm_per_px_y_, 0, 0);
        device_to_dest_.Multiply(Matrix(1, 0, 0, 1, -double(h.frame.left) / 100.0, -double(h.frame.top) / 100.0), MatrixOrder::Append);
        device_to_dest_.Multiply(Matrix(w / fw, 0, 0, h2 / fh, x, y), MatrixOrder::Append);
        stock_pen_black_.color = Color(0, 0, 0);
        dc_.pen = stock_pen_black_;
        dc_.brush.color = Color(255, 255, 255);
        dc_.font.face = "Arial";
        dc_.font.height = -12;
        initial_clip_ = g.GetClip();
    }

    void play(const uint8_t* data, size_t size)
    {
        cairo_t* cr = g_.native();
        cairo_save(cr);
        // GDI+ pictures: their EMF+ records are drawn when the plain records are not a
        // picture of their own (an EMF+-only file, or a dual one whose plain part draws
        // nothing). The plain records are played too: in such files they only set state,
        // or draw what GDI+ handed to GDI (after GetDC).
        std::unique_ptr<EmfPlusPlayer> plus;
        EmfPlusInfo info = scan_emf_plus(data, size);
        if (info.present && (!info.dual || !has_plain_drawing(data, size)))
            plus = std::make_unique<EmfPlusPlayer>(g_, Matrix::Compose(device_to_dest_, world0_), world0_, dest_, info);
        EmfRecordReader reader(data, size);
        EmfRecord r;
        while (reader.next(r)) {
            if (plus && r.type == emr::GDICOMMENT && r.u32(4) == 0x2B464D45) {
                uint32_t n = r.u32(0);
                if (r.ok && n >= 4 && r.has(8, n - 4))
                    plus->comment(r.params + 8, n - 4);
                continue;
            }
            handle(r);
        }
        while (save_depth_ > 0) {
            cairo_restore(cr);
            --save_depth_;
        }
        cairo_restore(cr);   // the caller's matrix and clip, exactly
    }

private:
    static bool has_plain_drawing(const uint8_t* data, size_t size)
    {
        EmfRecordReader reader(data, size);
        EmfRecord r;
        while (reader.next(r))
            if (is_drawing_record(r))
                return true;
        return false;
    }

    // ---- coordinates ----
    Matrix page_map() const
    {
        double sx = 1, sy = 1;
        double px_per_mm_x = 1 / mm_per_px_x_, px_per_mm_y = 1 / mm_per_px_y_;
        switch (dc_.map_mode) {
        case 2: sx = px_per_mm_x / 10; sy = -px_per_mm_y / 10; break;          // LOMETRIC
        case 3: sx = px_per_mm_x / 100; sy = -px_per_mm_y / 100; break;        // HIMETRIC
        case 4: sx = px_per_mm_x * 0.254; sy = -px_per_mm_y * 0.254; break;    // LOENGLISH
        case 5: sx = px_per_mm_x * 0.0254; sy = -px_per_mm_y * 0.0254; break;  // HIENGLISH
        case 6: sx = px_per_mm_x * 25.4 / 1440; sy = -px_per_mm_y * 25.4 / 1440; break;   // TWIPS
        case 7:
        case 8:
            sx = dc_.win_ext_x != 0 ? dc_.vp_ext_x / dc_.win_ext_x : 1;
            sy = dc_.win_ext_y != 0 ? dc_.vp_ext_y / dc_.win_ext_y : 1;
            if (dc_.map_mode == 7) {
                double m = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
            break;
        default: break;
        }
        return Matrix(sx, 0, 0, sy, dc_.vp_org_x - dc_.win_org_x * sx, dc_.vp_org_y - dc_.win_org_y * sy);
    }

    // Whether the world transform or the extents of the scalable mapping modes mirror
    // logical space on the device (the fixed metric modes' y-up is not counted).
    bool writer_mirrors() const
    {
        bool mirrored = dc_.xform.Determinant() < 0;
        if (dc_.map_mode == 7 || dc_.map_mode == 8) {
            double sx = dc_.win_ext_x * dc_.vp_ext_x, sy = dc_.win_ext_y * dc_.vp_ext_y;
            mirrored = mirrored != ((sx < 0) != (sy < 0));
        }
        return mirrored;
    }

    // logical -> device pixels of the reference device
    Matrix logical_to_device() const
    {
        return Matrix::Compose(dc_.xform, page_map());
    }

    Matrix logical_to_world() const
    {
        return Matrix::Compose(Matrix::Compose(logical_to_device(), device_to_dest_), world0_);
    }

    bool use_logical()
    {
        return g_.SetTransform(logical_to_world()) == Status::Ok;
    }

    bool use_device()
    {
        return g_.SetTransform(Matrix::Compose(device_to_dest_, world0_)) == Status::Ok;
    }

    // ---- objects ----
    Pen make_pen(const PenObject& p, double logical_scale) const
    {
        Pen pen(p.color, p.cosmetic ? 0.0f : float(p.width * logical_scale));
        pen.SetLineCap(p.cap, p.cap, p.cap == LineCap::Round ? DashCap::Round : DashCap::Flat);
        pen.SetLineJoin(p.join);
        pen.SetMiterLimit(dc_.miter_limit);
        if (!p.user_dashes.empty() && p.width > 0) {
            std::vector<float> d;
            for (float v : p.user_dashes)
                d.push_back(float(v / p.width));
            pen.SetDashPattern(d.data(), int(d.size()));
        } else {
            pen.SetDashStyle(p.dash);
        }
        return pen;
    }

    // Paints through a raster operation: paint(colour) draws the shape once in a colour.
    template <typename Paint>
    void with_raster_op(const RasterOp& op, Color operand, Paint&& paint)
    {
        if (!op.draws)
            return;
        Color c = operand;
        switch (op.paint) {
        case RasterOp::Paint::Operand: break;
        case RasterOp::Paint::InvertedOperand: c = inverted(operand); break;
        case RasterOp::Paint::Black: c = Color(0, 0, 0); break;
        case RasterOp::Paint::White: c = Color(255, 255, 255); break;
        }
        cairo_t* cr = g_.native();
        cairo_set_operator(cr, cairo_blend(op.blend));
        paint(c);
        if (op.invert_after) {
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            paint(Color(255, 255, 255));
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }

    void fill_and_stroke(const GraphicsPath& path, bool fill, bool stroke, double pen_scale = 1.0)
    {
        if (fill && !dc_.brush.null)
            with_raster_op(dc_.rop2, dc_.brush.color, [&](Color c) { g_.FillPath(SolidBrush(c), path); });
        if (stroke && !dc_.pen.null) {
            Pen pen = make_pen(dc_.pen, pen_scale);
            with_raster_op(dc_.rop2, dc_.pen.color, [&](Color c) {
                pen.SetColor(c);
                g_.DrawPath(pen, path);
            });
        }
    }

    void shape(const GraphicsPath& logical_path, bool fill, bool stroke)
    {
        if (in_path_) {
            GraphicsPath p = logical_path;
            p.Transform(logical_to_device());
            path_.AddPath(p, false);
            return;
        }
        if (!use_logical())
            return;
        fill_and_stroke(logical_path, fill, stroke);
    }

    void select(uint32_t handle)
    {
        if (handle & 0x80000000u) {
            switch (handle & 0x7fffffffu) {
            case 0: dc_.brush = {false, Color(255, 255, 255)}; break;
            case 1: dc_.brush = {false, Color(192, 192, 192)}; break;
            case 2: dc_.brush = {false, Color(128, 128, 128)}; break;
            case 3: dc_.brush = {false, Color(64, 64, 64)}; break;
            case 4: dc_.brush = {false, Color(0, 0, 0)}; break;
            case 5: dc_.brush = {true, Color()}; break;
            case 6: dc_.pen = stock_pen_black_; dc_.pen.color = Color(255, 255, 255); break;
            case 7: dc_.pen = stock_pen_black_; break;
            case 8: dc_.pen = stock_pen_black_; dc_.pen.null = true; break;
            case 10: case 11: case 12: case 13: case 14: case 16: case 17:
                dc_.font = FontObject();
                dc_.font.face = "Arial";
                dc_.font.height = -12;
                break;
            default: break;
            }
            return;
        }
        auto it = objects_.find(handle);
        if (it == objects_.end())
            return;
        if (it->second.pen) dc_.pen = *it->second.pen;
        if (it->second.brush) dc_.brush = *it->second.brush;
        if (it->second.font) dc_.font = *it->second.font;
    }

    void store(uint32_t handle, Object obj)
    {
        if (handle == 0 || handle >= kMaxObjects)
            return;
        objects_[handle] = std::move(obj);
    }

    // ---- points ----
    template <typename F>
    void read_points(const EmfRecord& r, size_t at, uint32_t count, bool short_points, F&& add)
    {
        size_t each = short_points ? 4 : 8;
        if (!r.has(at, size_t(count) * each))
            return;
        for (uint32_t i = 0; i < count; ++i) {
            size_t o = at + i * each;
            double x = short_points ? r.i16(o) : r.i32(o);
            double y = short_points ? r.i16(o + 2) : r.i32(o + 4);
            add(x, y);
        }
    }

    void poly(const EmfRecord& r, uint32_t type, bool short_points)
    {
        uint32_t count = r.u32(16);
        if (!r.ok || count == 0)
            return;
        std::vector<PointF> pts;
        size_t each = short_points ? 4 : 8;
        if (!r.has(20, size_t(count) * each))
            return;
        pts.reserve(count);
        read_points(r, 20, count, short_points, [&](double x, double y) { pts.emplace_back(float(x), float(y)); });
        GraphicsPath p(dc_.fill_mode);
        switch (type) {
        case emr::POLYGON:
        case emr::POLYGON16:
            p.AddPolygon(pts.data(), int(pts.size()));
            shape(p, true, true);
            break;
        case emr::POLYLINE:
        case emr::POLYLINE16:
            p.AddLines(pts.data(), int(pts.size()));
            shape(p, false, true);
            break;
        case emr::POLYBEZIER:
        case emr::POLYBEZIER16:
            p.AddBeziers(pts.data(), int(pts.size()));
            shape(p, false, true);
            break;
        case emr::POLYLINETO:
        case emr::POLYLINETO16:
        case emr::POLYBEZIERTO:
        case emr::POLYBEZIERTO16: {
            bool bez = type == emr::POLYBEZIERTO || type == emr::POLYBEZIERTO16;
            std::vector<PointF> all;
            all.emplace_back(float(dc_.cur_x), float(dc_.cur_y));
            size_t usable = bez ? pts.size() / 3 * 3 : pts.size();
            all.insert(all.end(), pts.begin(), pts.begin() + long(usable));
            if (in_path_) {
                Matrix m = logical_to_device();
                for (size_t i = 1; i < all.size(); i += bez ? 3 : 1) {
                    if (bez) {
                        PointF a = m.TransformPoint(all[i]), b = m.TransformPoint(all[i + 1]), c = m.TransformPoint(all[i + 2]);
                        path_.BezierTo(a.X, a.Y, b.X, b.Y, c.X, c.Y);
                    } else {
                        PointF a = m.TransformPoint(all[i]);
                        path_.LineTo(a.X, a.Y);
                    }
                }
            } else {
                if (bez)
                    p.AddBeziers(all.data(), int(all.size()));
                else
                    p.AddLines(all.data(), int(all.size()));
                shape(p, false, true);
            }
            if (usable > 0) {
                dc_.cur_x = pts[usable - 1].X;
                dc_.cur_y = pts[usable - 1].Y;
            }
            break;
        }
        default: break;
        }
    }

    void polypoly(const EmfRecord& r, bool polygon, bool short_points)
    {
        uint32_t n = r.u32(16), total = r.u32(20);
        if (!r.ok || n == 0 || total == 0)
            return;
        size_t each = short_points ? 4 : 8;
        if (!r.has(24, size_t(n) * 4) || !r.has(24 + size_t(n) * 4, size_t(total) * each))
            return;
        size_t at = 24 + size_t(n) * 4;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < n; ++i)
            sum += r.u32(24 + i * 4);
        if (sum > total)
            return;
        GraphicsPath p(dc_.fill_mode);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t c = r.u32(24 + i * 4);
            std::vector<PointF> pts;
            read_points(r, at, c, short_points, [&](double x, double y) { pts.emplace_back(float(x), float(y)); });
            at += size_t(c) * each;
            if (polygon) {
                p.AddPolygon(pts.data(), int(pts.size()));
            } else {
                p.StartFigure();
                p.AddLines(pts.data(), int(pts.size()));
            }
        }
        shape(p, polygon, true);
    }

    // GDI+ angle (degrees, clockwise on a y-down page) of a point seen from an ellipse's centre.
    static double angle_of(double px, double py, double cx, double cy, double rx, double ry)
    {
        double ax = rx != 0 ? (px - cx) / std::fabs(rx) : 0, ay = ry != 0 ? (py - cy) / std::fabs(ry) : 0;
        return std::atan2(ay, ax) * 180 / std::numbers::pi;
    }

    void arc_like(const EmfRecord& r, uint32_t type)
    {
        double l = r.i32(0), t = r.i32(4), rr = r.i32(8), b = r.i32(12);
        double sx = r.i32(16), sy = r.i32(20), ex = r.i32(24), ey = r.i32(28);
        if (!r.ok)
            return;
        // The box is taken in either corner order.
        if (l > rr)
            std::swap(l, rr);
        if (t > b)
            std::swap(t, b);
        double cx = (l + rr) / 2, cy = (t + b) / 2, rx = (rr - l) / 2, ry = (b - t) / 2;
        double a1 = angle_of(sx, sy, cx, cy, rx, ry), a2 = angle_of(ex, ey, cx, cy, rx, ry);
        // Counter-clockwise on the device unless SetArcDirection said otherwise.
        bool flipped = logical_to_device().Determinant() < 0;
        bool increasing = dc_.clockwise != flipped;
        double sweep = increasing ? std::fmod(a2 - a1 + 720, 360) : -std::fmod(a1 - a2 + 720, 360);
        if (sweep == 0)
            sweep = increasing ? 360 : -360;
        GraphicsPath p;
        if (type == emr::PIE) {
            p.AddPie(l, t, rr - l, b - t, a1, sweep);
            shape(p, true, true);
            return;
        }
        p.AddArc(l, t, rr - l, b - t, a1, sweep);
        if (type == emr::CHORD) {
            p.CloseFigure();
            shape(p, true, true);
        } else if (type == emr::ARCTO) {
            GraphicsPath q;
            PointF first;
            if (!p.empty()) {
                first = PointF(float(p.points().front().x), float(p.points().front().y));
                q.AddLine(dc_.cur_x, dc_.cur_y, first.X, first.Y);
                q.AddPath(p, true);
                PointF last;
                q.GetLastPoint(&last);
                shape(q, false, true);
                dc_.cur_x = last.X;
                dc_.cur_y = last.Y;
            }
        } else {
            shape(p, false, true);
        }
    }

    // ---- clipping ----
    void clip_device_rects(const std::vector<RectF>& rects, uint32_t mode)
    {
        // RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5
        if (mode == 5 || mode == 2 || mode == 3)
            g_.SetClip(initial_clip_);
        if (mode == 4)
            return;   // excluding parts is not kept
        if (rects.empty())
            return;
        if (!use_device())
            return;
        GraphicsPath p(FillMode::Winding);
        for (const RectF& rc : rects)
            p.AddRectangle(rc);
        g_.SetClip(p, CombineMode::Intersect);
    }

    // Rectangles of a RGNDATA at `at` (header of 32 bytes, then rectangles), device units.
    static std::vector<RectF> region_rects(const EmfRecord& r, size_t at, uint32_t cb)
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

    // The region records that paint (fill, paint, frame, invert) give their rectangles in
    // logical units: they go through the mapping and the world transform.
    void fill_region(const std::vector<RectF>& rects, Color color, const RasterOp& op = RasterOp())
    {
        if (rects.empty() || !use_logical())
            return;
        GraphicsPath p(FillMode::Winding);
        for (const RectF& rc : rects)
            p.AddRectangle(rc);
        with_raster_op(op, color, [&](Color c) { g_.FillPath(SolidBrush(c), p); });
    }

    // A band of w x h logical units along the inside of each rectangle.
    void frame_region(const std::vector<RectF>& rects, Color color, double w, double h)
    {
        if (rects.empty() || !use_logical())
            return;
        GraphicsPath p(FillMode::Alternate);
        for (const RectF& rc : rects) {
            double bw = std::min(std::fabs(w), rc.Width / 2.0), bh = std::min(std::fabs(h), rc.Height / 2.0);
            p.AddRectangle(rc);
            if (rc.Width - 2 * bw > 0 && rc.Height - 2 * bh > 0)
                p.AddRectangle(RectF(float(rc.X + bw), float(rc.Y + bh), float(rc.Width - 2 * bw), float(rc.Height - 2 * bh)));
        }
        g_.FillPath(SolidBrush(color), p);
    }

    // The colour of a brush object (or stock brush) by its handle, without selecting it.
    BrushObject brush_of(uint32_t handle)
    {
        DcState keep = dc_;
        select(handle);
        BrushObject chosen = dc_.brush;
        dc_ = keep;
        return chosen;
    }

    void ext_select_clip_rgn(const EmfRecord& r)
    {
        uint32_t cb = r.u32(0), mode = r.u32(4);
        if (!r.ok)
            return;
        if (cb == 0 || !r.has(8, cb) || cb < 32) {
            if (mode == 5)
                g_.SetClip(initial_clip_);
            return;
        }
        clip_device_rects(region_rects(r, 8, cb), mode);
    }

    // ---- text ----
    // The font of a logical font: the family itself when installed, else its stand-in.
    // dingbats: the text's codes must go through dingbat_to_unicode first.
    Font make_font(const FontObject& f, double& em_logical, bool& dingbats) const
    {
        int style = (f.weight >= 600 ? FontStyleBold : 0) | (f.italic ? FontStyleItalic : 0);
        dingbats = false;
        FontFamily family(f.face);
        if (!family.IsAvailable()) {
            if (needs_dingbat_mapping(f.face, f.charset)) {
                dingbats = true;
                for (const char* name : kDingbatFamilies)
                    if ((family = FontFamily(name)).IsAvailable())
                        break;
            } else if (f.charset == 2) {
                family = FontFamily("Symbol");
            } else {
                family = FontFamily::Substitute(f.face.empty() ? std::string_view("Arial") : f.face,
                                                charset_language(f.charset, f.face));
            }
        }
        if (!family.IsAvailable())
            family = FontFamily("Times New Roman");
        double h = f.height;
        if (h == 0)
            h = -12;
        if (h > 0) {
            double cell = double(family.GetCellAscent(style)) + family.GetCellDescent(style);
            em_logical = cell > 0 ? h * family.GetEmHeight(style) / cell : h;
        } else {
            em_logical = -h;
        }
        return Font(family, 1.0f, style, Unit::World);   // sized by the transform
    }

    void text_out(const EmfRecord& r, bool wide)
    {
        // bounds(16) graphics mode, ex scale, ey scale, then the EMRTEXT
        double rx = r.i32(28), ry = r.i32(32);
        uint32_t n = r.u32(36), off_string = r.u32(40), options = r.u32(44);
        double rl = r.i32(48), rt = r.i32(52), rr = r.i32(56), rb = r.i32(60);
        uint32_t off_dx = r.u32(64);
        if (!r.ok)
            return;
        paint_opaque_box(options, rl, rt, rr, rb);
        if (n == 0 || n > 100000 || off_string < 8)
            return;
        size_t at = off_string - 8;
        size_t each = wide ? 2 : 1;
        if (!r.has(at, size_t(n) * each))
            return;
        std::u16string text;
        for (uint32_t i = 0; i < n; ++i)
            text.push_back(wide ? char16_t(r.u16(at + i * 2)) : char16_t(r.params[at + i]));
        std::vector<double> dx;
        if (off_dx >= 8 && r.has(off_dx - 8, size_t(n) * 4))
            for (uint32_t i = 0; i < n; ++i)
                dx.push_back(r.i32(off_dx - 8 + i * 4));
        ClipToTextBox clip(*this, options, rl, rt, rr, rb);
        draw_text(rx, ry, options, std::move(text), dx);
    }

    // ETO_CLIPPED: the characters are cut at the record's rectangle (logical units) while
    // they are drawn; the clip is as before afterwards.
    class ClipToTextBox {
    public:
        ClipToTextBox(Player& p, uint32_t options, double l, double t, double r, double b) : p_(p)
        {
            if (!(options & 4) || !p.use_logical())
                return;
            saved_ = p.g_.GetClip();
            active_ = true;
            p.g_.IntersectClip(RectF(float(std::min(l, r)), float(std::min(t, b)), float(std::fabs(r - l)),
                                     float(std::fabs(b - t))));
        }
        ~ClipToTextBox()
        {
            if (active_)
                p_.g_.SetClip(saved_);
        }
        ClipToTextBox(const ClipToTextBox&) = delete;
        ClipToTextBox& operator=(const ClipToTextBox&) = delete;

    private:
        Player& p_;
        Region saved_;
        bool active_ = false;
    };

    // The opaque rectangle of a text record is painted even without characters (a
    // common way to paint backgrounds).
    void paint_opaque_box(uint32_t options, double rl, double rt, double rr, double rb)
    {
        if ((options & 2) && !(rr == rl || rb == rt) && use_logical())   // ETO_OPAQUE
            g_.FillRectangle(SolidBrush(dc_.bk_color), std::min(rl, rr), std::min(rt, rb), std::fabs(rr - rl),
                             std::fabs(rb - rt));
    }

    // SMALLTEXTOUT: reference point, count, options, graphics mode and scales, the
    // rectangle unless ETO_NO_RECT, then 8-bit characters (ETO_SMALL_CHARS) or UTF-16.
    void small_text_out(const EmfRecord& r)
    {
        double x = r.i32(0), y = r.i32(4);
        uint32_t n = r.u32(8), options = r.u32(12);
        if (!r.ok || n > 100000)
            return;
        size_t at = 28;
        if (!(options & 0x100)) {
            paint_opaque_box(options, r.i32(28), r.i32(32), r.i32(36), r.i32(40));
            at += 16;
        }
        bool small = options & 0x200;
        if (n == 0 || !r.has(at, size_t(n) * (small ? 1 : 2)))
            return;
        std::u16string text;
        for (uint32_t i = 0; i < n; ++i)
            text.push_back(small ? char16_t(r.params[at + i]) : char16_t(r.u16(at + i * 2)));
        ClipToTextBox clip(*this, (options & 0x100) ? 0 : options, r.i32(28), r.i32(32), r.i32(36), r.i32(40));
        draw_text(x, y, options, std::move(text), {});
    }

    void draw_text(double rx, double ry, uint32_t options, std::u16string text, const std::vector<double>& dx)
    {
        bool update_cp = dc_.text_align & 1;
        if (update_cp) {
            rx = dc_.cur_x;
            ry = dc_.cur_y;
        }
        Matrix l2w = logical_to_world();
        if (!l2w.IsInvertible())
            return;
        double em = 12;
        bool dingbats = false;
        Font font = make_font(dc_.font, em, dingbats);
        if (!font.IsAvailable() || !(em > 0) || em > 1e6)
            return;
        if (dingbats && !(options & 0x10))
            for (char16_t& c : text) {
                char32_t u = dingbat_to_unicode(dc_.font.face, c);
                c = u && u < 0x10000 ? char16_t(u) : u' ';   // unknown symbols are left out
            }
        // Text stands upright whatever the mapping's y direction: draw in a frame at the
        // reference point scaled like the logical units, y down, turned by the escapement.
        double ox = rx, oy = ry;
        l2w.TransformPoint(ox, oy);
        double sx = std::hypot(l2w.M11(), l2w.M12()), sy = std::hypot(l2w.M21(), l2w.M22());
        Matrix frame(sx * em, 0, 0, sy * em, 0, 0);
        double base_angle = std::atan2(l2w.M12(), l2w.M11()) * 180 / std::numbers::pi;
        // The escapement turns counter-clockwise on the device, the metric mapping modes
        // (y up) included. Where the writer mirrored the picture itself (extents of
        // opposite signs, a reflecting world transform) it turns the other way, so an axis
        // title at 270 degrees in a y-up chart reads upwards.
        double esc = -double(dc_.font.escapement) / 10.0;
        if (writer_mirrors())
            esc = -esc;
        frame.Rotate(base_angle + esc, MatrixOrder::Append);
        frame.Translate(ox, oy, MatrixOrder::Append);
        if (g_.SetTransform(frame) != Status::Ok)
            return;
        StringFormat fmt = StringFormat::GenericTypographic();
        fmt.SetFormatFlags(fmt.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
        RectF box;
        g_.MeasureString(text, font, PointF(), fmt, &box);
        const FontFamily& fam = font.GetFamily();
        int style = font.GetStyle();
        double emh = fam.GetEmHeight(style);
        double ascent = emh > 0 ? fam.GetCellAscent(style) / emh : 0.8;
        double descent = emh > 0 ? fam.GetCellDescent(style) / emh : 0.2;
        double width = box.Width;   // in ems
        if (!dx.empty()) {
            width = 0;
            for (double d : dx)
                width += d;
            width /= em;
        }
        double x0 = 0, y0 = 0;
        uint32_t h = dc_.text_align & 6, v = dc_.text_align & 24;
        if (h == 6) x0 = -width / 2;
        else if (h == 2) x0 = -width;
        if (v == 24) y0 = -ascent;
        else if (v == 8) y0 = -(ascent + descent);
        if (dc_.bk_mode == 2 && !(options & 2))
            g_.FillRectangle(SolidBrush(dc_.bk_color), x0, y0, width, ascent + descent);
        SolidBrush brush(dc_.text_color);
        if (options & 0x10) {   // ETO_GLYPH_INDEX: glyph numbers of the writer's font
            // They mean something only in that very font; with a stand-in nothing is drawn.
            std::string wanted = dc_.font.face, have = font.face()->family_name();
            auto lower = [](std::string v) {
                for (char& c : v)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
                return v;
            };
            if (lower(wanted) != lower(have))
                return;
            std::vector<unsigned> ids(text.begin(), text.end());
            std::vector<double> advances;
            for (double d : dx)
                advances.push_back(d / em);
            draw_glyph_indices(g_, ids, advances, font, PointF(float(x0), float(y0)), dc_.text_color);
            return;
        }
        if (dx.empty()) {
            g_.DrawString(text, font, PointF(float(x0), float(y0)), fmt, brush);
        } else {
            double x = x0;
            for (size_t i = 0; i < text.size(); ++i) {
                g_.DrawString(std::u16string_view(&text[i], 1), font, PointF(float(x), float(y0)), fmt, brush);
                x += dx[i] / em;
            }
        }
        if (update_cp) {
            double adv = dx.empty() ? box.Width * em : width * em;
            dc_.cur_x += h == 2 ? -adv : adv;
        }
    }

    // ---- gradients ----
    // GRADIENTFILL: vertices (x, y, 16-bit red, green, blue, alpha), then rectangles
    // (two vertex numbers) shaded across or down, or triangles (three) shaded between
    // their corners.
    void gradient_fill(const EmfRecord& r)
    {
        uint32_t nv = r.u32(16), nt = r.u32(20), mode = r.u32(24);
        size_t each = mode == 2 ? 12 : 8;
        if (!r.ok || mode > 2 || nv > 100000 || nt > 100000 || !r.has(28, size_t(nv) * 16) ||
            !r.has(28 + size_t(nv) * 16, size_t(nt) * each) || !use_logical())
            return;
        struct Vertex {
            double x, y, r, g, b;
        };
        std::vector<Vertex> v;
        for (uint32_t i = 0; i < nv; ++i) {
            size_t o = 28 + size_t(i) * 16;
            v.push_back({double(r.i32(o)), double(r.i32(o + 4)), r.u16(o + 8) / 65280.0, r.u16(o + 10) / 65280.0,
                         r.u16(o + 12) / 65280.0});
        }
        cairo_t* cr = g_.native();
        const ClipBox visible = visible_user_box(cr);
        size_t at = 28 + size_t(nv) * 16;
        for (uint32_t i = 0; i < nt; ++i) {
            uint32_t a = r.u32(at + i * each), b = r.u32(at + i * each + 4);
            uint32_t c = mode == 2 ? r.u32(at + i * each + 8) : 0;
            if (a >= nv || b >= nv || c >= nv)
                continue;
            cairo_pattern_t* pattern = nullptr;
            cairo_new_path(cr);
            if (mode == 2) {
                std::vector<ShadedVertex> shape;
                for (uint32_t k : {a, b, c})
                    shape.push_back({v[k].x, v[k].y, std::min(1.0, v[k].r), std::min(1.0, v[k].g), std::min(1.0, v[k].b)});
                shape = clip_shaded_polygon(std::move(shape), visible);
                if (shape.empty())
                    continue;
                // A fan of patches over what is left, each shaded between its corners.
                pattern = cairo_pattern_create_mesh();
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
            } else {
                const Vertex &p = v[a], &q = v[b];
                pattern = mode == 0 ? cairo_pattern_create_linear(p.x, 0, q.x, 0) : cairo_pattern_create_linear(0, p.y, 0, q.y);
                cairo_pattern_add_color_stop_rgb(pattern, 0, std::min(1.0, p.r), std::min(1.0, p.g), std::min(1.0, p.b));
                cairo_pattern_add_color_stop_rgb(pattern, 1, std::min(1.0, q.r), std::min(1.0, q.g), std::min(1.0, q.b));
                cairo_rectangle(cr, std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y));
            }
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
            cairo_pattern_destroy(pattern);
        }
    }

    // ---- bitmaps ----
    bool brush_is_light() const
    {
        const Color& c = dc_.brush.color;
        return !dc_.brush.null && int(c.GetR()) + c.GetG() + c.GetB() >= 3 * 128;
    }

    void draw_dib(const EmfRecord& r, size_t off_bmi, size_t cb_bmi, size_t off_bits, size_t cb_bits, double x,
                  double y, double w, double h, int sx, int sy, int sw, int sh, const RasterOp& op)
    {
        if (!op.draws)
            return;
        if (op.paint == RasterOp::Paint::Black || op.paint == RasterOp::Paint::White) {
            if (use_logical())
                with_raster_op(op, Color(), [&](Color c) {
                    g_.FillRectangle(SolidBrush(c), std::min(x, x + w), std::min(y, y + h), std::fabs(w), std::fabs(h));
                });
            return;
        }
        if (off_bmi < 8 || off_bits < 8 || !r.has(off_bmi - 8, cb_bmi) || !r.has(off_bits - 8, cb_bits))
            return;
        std::unique_ptr<Bitmap> bmp =
            decode_dib(r.params + off_bmi - 8, cb_bmi, r.params + off_bits - 8, cb_bits, sx, sy, sw, sh);
        if (!bmp || !use_logical())
            return;
        bmp->SetSmoothScaling(false);
        // The bitmap is the operand: its inverse is drawn as the bitmap inverted in place.
        bool invert_operand = op.paint == RasterOp::Paint::InvertedOperand;
        if (invert_operand && op.blend != RasterBlend::Over)
            return;
        cairo_t* cr = g_.native();
        cairo_set_operator(cr, cairo_blend(op.blend));
        g_.DrawImage(*bmp, x, y, w, h);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        if (invert_operand != op.invert_after) {
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            g_.FillRectangle(SolidBrush(Color(255, 255, 255)), std::min(x, x + w), std::min(y, y + h), std::fabs(w),
                             std::fabs(h));
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
    }

    void handle(const EmfRecord& r)
    {
        switch (r.type) {
        case emr::SETMAPMODE: dc_.map_mode = int(r.u32(0)); break;
        case emr::SETWINDOWEXTEX: dc_.win_ext_x = r.i32(0); dc_.win_ext_y = r.i32(4); break;
        case emr::SETWINDOWORGEX: dc_.win_org_x = r.i32(0); dc_.win_org_y = r.i32(4); break;
        case emr::SETVIEWPORTEXTEX: dc_.vp_ext_x = r.i32(0); dc_.vp_ext_y = r.i32(4); break;
        case emr::SETVIEWPORTORGEX: dc_.vp_org_x = r.i32(0); dc_.vp_org_y = r.i32(4); break;
        case emr::SCALEVIEWPORTEXTEX:
        case emr::SCALEWINDOWEXTEX: {
            double xn = r.i32(0), xd = r.i32(4), yn = r.i32(8), yd = r.i32(12);
            if (xd == 0 || yd == 0 || !r.ok)
                break;
            double& ex = r.type == emr::SCALEVIEWPORTEXTEX ? dc_.vp_ext_x : dc_.win_ext_x;
            double& ey = r.type == emr::SCALEVIEWPORTEXTEX ? dc_.vp_ext_y : dc_.win_ext_y;
            ex = ex * xn / xd;
            ey = ey * yn / yd;
            break;
        }
        case emr::SETWORLDTRANSFORM: {
            Matrix m(r.f32(0), r.f32(4), r.f32(8), r.f32(12), r.f32(16), r.f32(20));
            if (r.ok && m.IsInvertible())
                dc_.xform = m;
            break;
        }
        case emr::MODIFYWORLDTRANSFORM: {
            Matrix m(r.f32(0), r.f32(4), r.f32(8), r.f32(12), r.f32(16), r.f32(20));
            uint32_t mode = r.u32(24);
            if (!r.ok)
                break;
            if (mode == 1) {
                dc_.xform = Matrix();
                break;
            }
            if (!m.IsInvertible())
                break;
            if (mode == 2) dc_.xform.Multiply(m, MatrixOrder::Prepend);
            else if (mode == 3) dc_.xform.Multiply(m, MatrixOrder::Append);
            else if (mode == 4) dc_.xform = m;
            break;
        }
        case emr::SAVEDC:
            if (save_depth_ < kEmfMaxSaveDepth) {
                saved_.push_back(dc_);
                cairo_save(g_.native());
                ++save_depth_;
            }
            break;
        case emr::RESTOREDC: {
            int64_t n = r.i32(0);
            int64_t levels = n < 0 ? -n : save_depth_ - n + 1;
            if (!r.ok || levels <= 0 || levels > save_depth_)
                break;
            for (int64_t i = 0; i < levels; ++i) {
                dc_ = saved_.back();
                saved_.pop_back();
                cairo_restore(g_.native());
                --save_depth_;
            }
            break;
        }
        case emr::SETTEXTCOLOR: dc_.text_color = colorref(r.u32(0)); break;
        case emr::SETBKCOLOR: dc_.bk_color = colorref(r.u32(0)); break;
        case emr::SETBKMODE: dc_.bk_mode = int(r.u32(0)); break;
        case emr::SETTEXTALIGN: dc_.text_align = r.u32(0); break;
        case emr::SETPOLYFILLMODE: dc_.fill_mode = r.u32(0) == 2 ? FillMode::Winding : FillMode::Alternate; break;
        case emr::SETARCDIRECTION: dc_.clockwise = r.u32(0) == 2; break;
        case emr::SETROP2: dc_.rop2 = raster_op_from_rop2(r.u32(0)); break;
        case emr::SETMITERLIMIT: {
            float v = r.f32(0);
            // stored as a float by some writers and as an integer by others
            if (!(v >= 1 && v < 1e4))
                v = float(r.u32(0));
            if (v >= 1 && v < 1e4)
                dc_.miter_limit = v;
            break;
        }
        case emr::CREATEPEN: {
            uint32_t ih = r.u32(0), style = r.u32(4);
            int32_t width = r.i32(8);
            uint32_t color = r.u32(16);
            if (!r.ok)
                break;
            PenObject p;
            p.null = (style & 0xf) == 5;
            p.color = colorref(color);
            p.width = std::fabs(double(width));
            p.cosmetic = width <= 1;
            if ((style & 0xf) >= 1 && (style & 0xf) <= 4)
                p.dash = DashStyle(style & 0xf);
            Object o;
            o.pen = p;
            store(ih, o);
            break;
        }
        case emr::EXTCREATEPEN: {
            uint32_t ih = r.u32(0), style = r.u32(20), width = r.u32(24), brush_style = r.u32(28),
                     color = r.u32(32), entries = r.u32(40);
            if (!r.ok)
                break;
            PenObject p;
            p.null = (style & 0xf) == 5 || brush_style == 1;
            p.color = colorref(color);
            bool geometric = (style & 0xf0000) == 0x10000;
            p.width = width;
            p.cosmetic = !geometric || width == 0;
            uint32_t kind = style & 0xf;
            if (kind >= 1 && kind <= 4)
                p.dash = DashStyle(kind);
            if (kind == 7 && entries > 0 && entries <= 64 && r.has(44, size_t(entries) * 4))
                for (uint32_t i = 0; i < entries; ++i)
                    p.user_dashes.push_back(float(r.u32(44 + i * 4)));
            switch (style & 0xf00) {
            case 0x100: p.cap = LineCap::Square; break;
            case 0x200: p.cap = LineCap::Flat; break;
            default: p.cap = LineCap::Round; break;
            }
            switch (style & 0xf000) {
            case 0x1000: p.join = LineJoin::Bevel; break;
            case 0x2000: p.join = LineJoin::Miter; break;
            default: p.join = LineJoin::Round; break;
            }
            Object o;
            o.pen = p;
            store(ih, o);
            break;
        }
        case emr::CREATEBRUSHINDIRECT: {
            uint32_t ih = r.u32(0), style = r.u32(4), color = r.u32(8);
            if (!r.ok)
                break;
            Object o;
            Color c = colorref(color);
            if (style == 2)   // hatched: thin lines of the colour, seen as a light tint of it
                c = Color(80, c.GetR(), c.GetG(), c.GetB());
            o.brush = BrushObject{style == 1, c};
            store(ih, o);
            break;
        }
        case emr::CREATEMONOBRUSH:
        case emr::CREATEDIBPATTERNBRUSHPT: {   // handle, usage, the bitmap: its mean colour
            uint32_t ih = r.u32(0), off_bmi = r.u32(8), cb_bmi = r.u32(12), off_bits = r.u32(16),
                     cb_bits = r.u32(20);
            if (!r.ok)
                break;
            Object o;
            o.brush = BrushObject{false, Color(128, 128, 128)};
            if (off_bmi >= 8 && off_bits >= 8 && r.has(off_bmi - 8, cb_bmi) && r.has(off_bits - 8, cb_bits))
                if (auto bmp = decode_dib(r.params + off_bmi - 8, cb_bmi, r.params + off_bits - 8, cb_bits, 0, 0, 0, 0))
                    if (auto c = mean_colour(*bmp))
                        o.brush->color = *c;
            store(ih, o);
            break;
        }
        case emr::EXTCREATEFONTINDIRECTW: {
            uint32_t ih = r.u32(0);
            FontObject f;
            f.height = r.i32(4);
            f.escapement = r.i32(12);
            f.weight = r.i32(20);
            f.italic = r.has(24, 1) && r.params[24] != 0;
            f.charset = r.has(27, 1) ? r.params[27] : 0;
            if (!r.ok)
                break;
            for (size_t i = 0; i < 32 && r.has(32 + i * 2, 2); ++i) {
                char16_t c = char16_t(r.u16(32 + i * 2));
                if (c == 0)
                    break;
                append_utf8(f.face, c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : char32_t(c));
            }
            Object o;
            o.font = f;
            store(ih, o);
            break;
        }
        case emr::SELECTOBJECT: select(r.u32(0)); break;
        case emr::DELETEOBJECT: objects_.erase(r.u32(0)); break;
        case emr::MOVETOEX:
            dc_.cur_x = r.i32(0);
            dc_.cur_y = r.i32(4);
            if (in_path_) {
                double x = dc_.cur_x, y = dc_.cur_y;
                logical_to_device().TransformPoint(x, y);
                path_.MoveTo(x, y);
            }
            break;
        case emr::LINETO: {
            double x = r.i32(0), y = r.i32(4);
            if (!r.ok)
                break;
            if (in_path_) {
                double dx = x, dy = y;
                logical_to_device().TransformPoint(dx, dy);
                path_.LineTo(dx, dy);
            } else {
                GraphicsPath p;
                p.AddLine(dc_.cur_x, dc_.cur_y, x, y);
                shape(p, false, true);
            }
            dc_.cur_x = x;
            dc_.cur_y = y;
            break;
        }
        case emr::RECTANGLE:
        case emr::ELLIPSE:
        case emr::ROUNDRECT: {
            double l = r.i32(0), t = r.i32(4), rr = r.i32(8), b = r.i32(12);
            if (!r.ok)
                break;
            GraphicsPath p(dc_.fill_mode);
            if (r.type == emr::RECTANGLE) {
                p.AddRectangle(RectF(float(l), float(t), float(rr - l), float(b - t)));
            } else if (r.type == emr::ELLIPSE) {
                p.AddEllipse(l, t, rr - l, b - t);
            } else {
                double cw = std::min(std::fabs(double(r.i32(16))), std::fabs(rr - l));
                double ch = std::min(std::fabs(double(r.i32(20))), std::fabs(b - t));
                double x0 = std::min(l, rr), y0 = std::min(t, b), x1 = std::max(l, rr), y1 = std::max(t, b);
                p.AddArc(x1 - cw, y0, cw, ch, 270, 90);
                p.AddArc(x1 - cw, y1 - ch, cw, ch, 0, 90);
                p.AddArc(x0, y1 - ch, cw, ch, 90, 90);
                p.AddArc(x0, y0, cw, ch, 180, 90);
                p.CloseFigure();
            }
            shape(p, true, true);
            break;
        }
        case emr::ARC:
        case emr::ARCTO:
        case emr::CHORD:
        case emr::PIE: arc_like(r, r.type); break;
        case emr::ANGLEARC: {
            double cx = r.i32(0), cy = r.i32(4), radius = r.u32(8);
            double start = r.f32(12), sweep = r.f32(16);
            if (!r.ok || !std::isfinite(start) || !std::isfinite(sweep))
                break;
            GraphicsPath p;
            // angles counter-clockwise in logical space with y up on the device
            p.AddLine(dc_.cur_x, dc_.cur_y, cx + radius * std::cos(start * std::numbers::pi / 180),
                      cy - radius * std::sin(start * std::numbers::pi / 180));
            GraphicsPath a;
            a.AddArc(cx - radius, cy - radius, 2 * radius, 2 * radius, -start, -sweep);
            p.AddPath(a, true);
            PointF last;
            shape(p, false, true);
            if (p.GetLastPoint(&last)) {
                dc_.cur_x = last.X;
                dc_.cur_y = last.Y;
            }
            break;
        }
        case emr::POLYGON: case emr::POLYLINE: case emr::POLYBEZIER: case emr::POLYBEZIERTO: case emr::POLYLINETO:
            poly(r, r.type, false);
            break;
        case emr::POLYGON16: case emr::POLYLINE16: case emr::POLYBEZIER16: case emr::POLYBEZIERTO16:
        case emr::POLYLINETO16:
            poly(r, r.type, true);
            break;
        case emr::POLYPOLYGON: polypoly(r, true, false); break;
        case emr::POLYPOLYLINE: polypoly(r, false, false); break;
        case emr::POLYPOLYGON16: polypoly(r, true, true); break;
        case emr::POLYPOLYLINE16: polypoly(r, false, true); break;
        case emr::BEGINPATH:
            in_path_ = true;
            path_ = GraphicsPath();
            {
                double x = dc_.cur_x, y = dc_.cur_y;
                logical_to_device().TransformPoint(x, y);
                path_.MoveTo(x, y);
            }
            break;
        case emr::ENDPATH: in_path_ = false; break;
        case emr::ABORTPATH: in_path_ = false; path_ = GraphicsPath(); break;
        case emr::CLOSEFIGURE: if (in_path_) path_.CloseFigure(); break;
        case emr::FILLPATH:
        case emr::STROKEPATH:
        case emr::STROKEANDFILLPATH: {
            in_path_ = false;
            GraphicsPath p = path_;
            p.SetFillMode(dc_.fill_mode);
            path_ = GraphicsPath();
            if (!use_device())
                break;
            double det = std::fabs(logical_to_device().Determinant());
            double pen_scale = std::sqrt(det);
            fill_and_stroke(p, r.type != emr::STROKEPATH, r.type != emr::FILLPATH, pen_scale);
            break;
        }
        case emr::SELECTCLIPPATH: {
            uint32_t mode = r.u32(0);
            GraphicsPath p = path_;
            path_ = GraphicsPath();
            in_path_ = false;
            if (mode == 5)
                g_.SetClip(initial_clip_);
            if (mode == 4 || !use_device())
                break;
            p.SetFillMode(dc_.fill_mode);
            g_.SetClip(p, CombineMode::Intersect);
            break;
        }
        case emr::INTERSECTCLIPRECT: {
            double l = r.i32(0), t = r.i32(4), rr = r.i32(8), b = r.i32(12);
            if (!r.ok || !use_logical())
                break;
            g_.IntersectClip(RectF(float(std::min(l, rr)), float(std::min(t, b)), float(std::fabs(rr - l)),
                                   float(std::fabs(b - t))));
            break;
        }
        case emr::EXCLUDECLIPRECT: {
            double l = r.i32(0), t = r.i32(4), rr = r.i32(8), b = r.i32(12);
            if (!r.ok || !use_logical())
                break;
            GraphicsPath p(FillMode::Alternate);
            p.AddRectangle(RectF(-1e7f, -1e7f, 2e7f, 2e7f));
            p.AddRectangle(RectF(float(std::min(l, rr)), float(std::min(t, b)), float(std::fabs(rr - l)),
                                 float(std::fabs(b - t))));
            g_.SetClip(p, CombineMode::Intersect);
            break;
        }
        case emr::EXTSELECTCLIPRGN: ext_select_clip_rgn(r); break;
        case emr::FILLRGN: {   // bounds, size of the region data, brush, region
            uint32_t cb = r.u32(16), brush = r.u32(20);
            if (!r.ok)
                break;
            BrushObject chosen = brush_of(brush);
            if (!chosen.null)
                fill_region(region_rects(r, 24, cb), chosen.color);
            break;
        }
        case emr::PAINTRGN: {   // bounds, size of the region data, region: the current brush
            uint32_t cb = r.u32(16);
            if (r.ok && !dc_.brush.null)
                fill_region(region_rects(r, 20, cb), dc_.brush.color, dc_.rop2);
            break;
        }
        case emr::FRAMERGN: {   // bounds, size of the region data, brush, frame width and height, region
            uint32_t cb = r.u32(16), brush = r.u32(20);
            double w = r.i32(24), h = r.i32(28);
            if (!r.ok)
                break;
            BrushObject chosen = brush_of(brush);
            if (!chosen.null)
                frame_region(region_rects(r, 32, cb), chosen.color, w, h);
            break;
        }
        case emr::INVERTRGN: {   // bounds, size of the region data, region
            uint32_t cb = r.u32(16);
            if (r.ok)
                fill_region(region_rects(r, 20, cb), Color(255, 255, 255), raster_op_from_rop2(6));
            break;
        }
        case emr::SETPIXELV: {   // one pixel of the reference device
            double x = r.i32(0), y = r.i32(4);
            Color c = colorref(r.u32(8));
            if (!r.ok)
                break;
            logical_to_device().TransformPoint(x, y);
            if (use_device())
                g_.FillRectangle(SolidBrush(c), std::floor(x), std::floor(y), 1, 1);
            break;
        }
        case emr::EXTTEXTOUTW: text_out(r, true); break;
        case emr::EXTTEXTOUTA: text_out(r, false); break;
        case emr::SMALLTEXTOUT: small_text_out(r); break;
        case emr::GRADIENTFILL: gradient_fill(r); break;
        case emr::STRETCHDIBITS: {
            double x = r.i32(16), y = r.i32(20);
            int sx = r.i32(24), sy = r.i32(28), sw = r.i32(32), sh = r.i32(36);
            uint32_t off_bmi = r.u32(40), cb_bmi = r.u32(44), off_bits = r.u32(48), cb_bits = r.u32(52);
            double w = r.i32(64), h = r.i32(68);
            if (!r.ok)
                break;
            uint32_t rop = r.u32(60);
            if (!r.ok)
                break;
            draw_dib(r, off_bmi, cb_bmi, off_bits, cb_bits, x, y, w, h, sx, sy, sw, sh,
                     raster_op_with_source(rop, brush_is_light()));
            break;
        }
        case emr::BITBLT:
        case emr::STRETCHBLT: {
            double x = r.i32(16), y = r.i32(20), w = r.i32(24), h = r.i32(28);
            uint32_t rop = r.u32(32);
            int sx = r.i32(36), sy = r.i32(40);
            uint32_t off_bmi = r.u32(76), cb_bmi = r.u32(80), off_bits = r.u32(84), cb_bits = r.u32(88);
            if (!r.ok)
                break;
            if (cb_bmi == 0) {
                // No bitmap: the brush against the picture. Leaving the destination (the
                // closing blit of many metafiles) draws nothing.
                RasterOp op = raster_op_without_source(rop);
                if (!op.draws || (dc_.brush.null && op.paint == RasterOp::Paint::Operand) || !use_logical())
                    break;
                RectF box(float(std::min(x, x + w)), float(std::min(y, y + h)), float(std::fabs(w)), float(std::fabs(h)));
                with_raster_op(op, dc_.brush.color, [&](Color c) { g_.FillRectangle(SolidBrush(c), box); });
                break;
            }
            int sw = int(w), sh = int(h);
            if (r.type == emr::STRETCHBLT) {
                sw = r.i32(92);
                sh = r.i32(96);
                if (!r.ok)
                    break;
            }
            draw_dib(r, off_bmi, cb_bmi, off_bits, cb_bits, x, y, w, h, sx, sy, sw, sh,
                     raster_op_with_source(rop, brush_is_light()));
            break;
        }
        default: break;   // records that do not draw (or that we do not draw) are skipped
        }
    }

    Graphics& g_;
    const EmfHeader& header_;
    RectF dest_;   // the picture in the caller's world units
    Matrix world0_;
    Matrix device_to_dest_;
    double mm_per_px_x_ = 25.4 / 96, mm_per_px_y_ = 25.4 / 96;
    Region initial_clip_;
    DcState dc_;
    std::vector<DcState> saved_;
    int save_depth_ = 0;
    std::map<uint32_t, Object> objects_;
    PenObject stock_pen_black_;
    bool in_path_ = false;
    GraphicsPath path_;
};

} // namespace

Status play_emf(Graphics& g, const uint8_t* data, size_t size, double x, double y, double width, double height)
{
    if (!g.IsValid() || cairo_status(g.native()) != CAIRO_STATUS_SUCCESS)
        return Status::GenericError;
    auto header = parse_emf_header(data, size);
    if (!header)
        return Status::InvalidParameter;
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height)))
        return Status::InvalidParameter;
    if (header->frame_width_mm() <= 0 || header->frame_height_mm() <= 0 || width == 0 || height == 0)
        return Status::Ok;
    Player player(g, *header, x, y, width, height);
    player.play(data, size);
    return Status::Ok;
}

} // namespace gfx
