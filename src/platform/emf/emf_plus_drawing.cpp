// The EMF+ records that draw: fills and outlines of rectangles, polygons, lines, curves,
// ellipses, pies, arcs and paths, images (nested metafiles among them) and strings.
#include "platform/emf/emf_plus_records.h"

#include "platform/graphics/font.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// How deep metafile images may nest inside each other.
constexpr int kMaxNestedPictures = 4;
thread_local int nested_pictures = 0;

// Counts the pictures being drawn inside others while it lives.
class NestedPicture {
public:
    NestedPicture() { ++nested_pictures; }
    ~NestedPicture() { --nested_pictures; }
    NestedPicture(const NestedPicture&) = delete;
    NestedPicture& operator=(const NestedPicture&) = delete;
};

// The points of a record at `at` (a count, then the points); empty when they are
// relative or fewer than two.
std::vector<PointF> point_list(uint16_t flags, const EmfRecord& d, size_t at)
{
    if (flags & emf_plus::kFlagRelative)
        return {};
    uint32_t count = d.u32(at);
    std::vector<PointF> pts = emf_plus::read_points(d, at + 4, count, flags & emf_plus::kFlagCompressed);
    if (!d.ok || pts.size() < 2)
        return {};
    return pts;
}

GraphicsPath polygon_path(const std::vector<PointF>& pts)
{
    GraphicsPath path(FillMode::Alternate);
    path.AddPolygon(pts.data(), int(pts.size()));
    return path;
}

GraphicsPath lines_path(const std::vector<PointF>& pts, bool closed)
{
    GraphicsPath path(FillMode::Alternate);
    path.AddLines(pts.data(), int(pts.size()));
    if (closed)
        path.CloseFigure();
    return path;
}

// Whole Beziers only: three points after the first each.
GraphicsPath beziers_path(const std::vector<PointF>& pts)
{
    GraphicsPath path(FillMode::Alternate);
    path.AddBeziers(pts.data(), int((pts.size() - 1) / 3 * 3 + 1));
    return path;
}

} // namespace

// ---- pens and brushes ----

double EmfPlusPlayer::in_page_units(double size, uint32_t unit) const
{
    const State& s = *state_;
    return unit == 0 ? size : size * unit_to_device(unit) / (unit_to_device(s.page_unit) * s.page_scale);
}

std::optional<Color> EmfPlusPlayer::brush(uint16_t flags, uint32_t value) const
{
    if (flags & emf_plus::kFlagColour)
        return Color::FromArgb(value);
    auto it = objects_->brushes.find(uint8_t(value & 0xff));
    if (it == objects_->brushes.end())
        return std::nullopt;
    return it->second;
}

std::optional<Pen> EmfPlusPlayer::pen(uint8_t id) const
{
    auto it = objects_->pens.find(id);
    if (it == objects_->pens.end())
        return std::nullopt;
    const emf_plus::PenObject& p = it->second;
    // Widths in a unit of their own become world units through the page transform.
    double width = in_page_units(p.width, p.unit);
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
}

void EmfPlusPlayer::fill(std::optional<Color> c, const GraphicsPath& path)
{
    if (c && use_world())
        g_.FillPath(SolidBrush(*c), path);
}

void EmfPlusPlayer::stroke(uint8_t id, const GraphicsPath& path)
{
    auto p = pen(id);
    if (p && use_world())
        g_.DrawPath(*p, path);
}

// ---- shapes ----

// Clear: the whole picture (inside the clip) in a colour.
void EmfPlusPlayer::clear(uint16_t, const EmfRecord& d)
{
    Color c = Color::FromArgb(d.u32(0));
    if (d.ok && g_.SetTransform(world0_) == Status::Ok)
        g_.FillRectangle(SolidBrush(c), picture_);
}

// FillRects (brush, count, rectangles) and DrawRects (count, rectangles; the pen in the flags).
void EmfPlusPlayer::rects(uint16_t flags, const EmfRecord& d)
{
    bool filled = d.type == emf_plus::rec::FillRects;
    bool compressed = flags & emf_plus::kFlagCompressed;
    size_t at = filled ? 8 : 4;
    uint32_t count = d.u32(at - 4);
    if (!d.ok || count > emf_plus::kMaxPoints || !d.has(at, size_t(count) * (compressed ? 8 : 16)))
        return;
    GraphicsPath path(FillMode::Winding);
    for (uint32_t i = 0; i < count; ++i)
        if (auto r = emf_plus::read_rect(d, at + i * (compressed ? 8 : 16), compressed))
            path.AddRectangle(*r);
    if (filled)
        fill(brush(flags, d.u32(0)), path);
    else
        stroke(uint8_t(flags & 0xff), path);
}

// FillPolygon: brush, then the points.
void EmfPlusPlayer::fill_polygon(uint16_t flags, const EmfRecord& d)
{
    std::vector<PointF> pts = point_list(flags, d, 4);
    if (!pts.empty())
        fill(brush(flags, d.u32(0)), polygon_path(pts));
}

void EmfPlusPlayer::draw_lines(uint16_t flags, const EmfRecord& d)
{
    std::vector<PointF> pts = point_list(flags, d, 0);
    if (!pts.empty())
        stroke(uint8_t(flags & 0xff), lines_path(pts, flags & emf_plus::kFlagClosed));
}

void EmfPlusPlayer::draw_beziers(uint16_t flags, const EmfRecord& d)
{
    std::vector<PointF> pts = point_list(flags, d, 0);
    if (!pts.empty())
        stroke(uint8_t(flags & 0xff), beziers_path(pts));
}

// DrawCurve: tension, offset and number of segments, then the points; only the
// segments asked for are drawn.
void EmfPlusPlayer::draw_curve(uint16_t flags, const EmfRecord& d)
{
    if (flags & emf_plus::kFlagRelative)
        return;
    float tension = d.f32(0);
    uint32_t offset = d.u32(4), segments = d.u32(8);
    std::vector<PointF> pts = point_list(flags, d, 12);
    if (pts.empty() || offset >= pts.size())
        return;
    GraphicsPath whole = emf_plus::cardinal_spline(pts, tension, false);
    // only the segments asked for: offset .. offset + segments
    size_t first = offset, last = std::min<size_t>(pts.size() - 1, size_t(offset) + segments);
    std::vector<PointF> part(pts.begin() + long(first), pts.begin() + long(last) + 1);
    if (first == 0 && last == pts.size() - 1)
        stroke(uint8_t(flags & 0xff), whole);
    else if (part.size() >= 2)
        stroke(uint8_t(flags & 0xff), emf_plus::cardinal_spline(part, tension, false));
}

// FillClosedCurve (brush, tension, points) and DrawClosedCurve (tension, points).
void EmfPlusPlayer::closed_curve(uint16_t flags, const EmfRecord& d)
{
    if (flags & emf_plus::kFlagRelative)
        return;
    bool filled = d.type == emf_plus::rec::FillClosedCurve;
    float tension = d.f32(filled ? 4 : 0);
    std::vector<PointF> pts = point_list(flags, d, filled ? 8 : 4);
    if (pts.empty())
        return;
    GraphicsPath curve = emf_plus::cardinal_spline(pts, tension, true);
    if (filled) {
        curve.SetFillMode((flags & 0x2000) ? FillMode::Winding : FillMode::Alternate);
        fill(brush(flags, d.u32(0)), curve);
    } else {
        stroke(uint8_t(flags & 0xff), curve);
    }
}

// Fill and DrawEllipse, Fill and DrawPie, DrawArc: brush when filled, start and sweep
// angles but for ellipses, then the box.
void EmfPlusPlayer::ellipse_like(uint16_t flags, const EmfRecord& d)
{
    namespace rec = emf_plus::rec;
    uint16_t type = d.type;
    bool filled = type == rec::FillEllipse || type == rec::FillPie;
    bool pie = type == rec::FillPie || type == rec::DrawPie || type == rec::DrawArc;
    size_t at = (filled ? 4 : 0) + (pie ? 8 : 0);
    float start = pie ? d.f32(filled ? 4 : 0) : 0, sweep = pie ? d.f32(filled ? 8 : 4) : 0;
    auto r = emf_plus::read_rect(d, at, flags & emf_plus::kFlagCompressed);
    if (!r || !std::isfinite(start) || !std::isfinite(sweep))
        return;
    GraphicsPath path;
    if (!pie)
        path.AddEllipse(r->X, r->Y, r->Width, r->Height);
    else if (type == rec::DrawArc)
        path.AddArc(r->X, r->Y, r->Width, r->Height, start, sweep);
    else
        path.AddPie(r->X, r->Y, r->Width, r->Height, start, sweep);
    if (filled)
        fill(brush(flags, d.u32(0)), path);
    else
        stroke(uint8_t(flags & 0xff), path);
}

// FillPath (brush) and DrawPath (pen) of the path object in the flags.
void EmfPlusPlayer::path(uint16_t flags, const EmfRecord& d)
{
    auto it = objects_->paths.find(uint8_t(flags & 0xff));
    if (it == objects_->paths.end() || !d.has(0, 4))
        return;
    if (d.type == emf_plus::rec::FillPath)
        fill(brush(flags, d.u32(0)), it->second);
    else
        stroke(uint8_t(d.u32(0) & 0xff), it->second);
}

// ---- images ----

// DrawImage: image attributes, source unit, source rectangle, then the destination.
void EmfPlusPlayer::draw_image(uint16_t flags, const EmfRecord& d)
{
    auto it = objects_->images.find(uint8_t(flags & 0xff));
    if (it == objects_->images.end() || nested_pictures >= kMaxNestedPictures)
        return;
    auto dest = emf_plus::read_rect(d, 24, flags & emf_plus::kFlagCompressed);
    if (!dest || !use_world())
        return;
    NestedPicture nested;
    it->second->draw_into(g_, dest->X, dest->Y, dest->Width, dest->Height);
}

// DrawImagePoints: as DrawImage, but the destination is a parallelogram: upper left,
// upper right, lower left.
void EmfPlusPlayer::draw_image_points(uint16_t flags, const EmfRecord& d)
{
    auto it = objects_->images.find(uint8_t(flags & 0xff));
    if (it == objects_->images.end() || nested_pictures >= kMaxNestedPictures)
        return;
    if ((flags & emf_plus::kFlagRelative) || d.u32(24) != 3)
        return;
    std::vector<PointF> p = emf_plus::read_points(d, 28, 3, flags & emf_plus::kFlagCompressed);
    if (p.size() != 3)
        return;
    Matrix m(p[1].X - p[0].X, p[1].Y - p[0].Y, p[2].X - p[0].X, p[2].Y - p[0].Y, p[0].X, p[0].Y);
    if (!m.IsInvertible())
        return;
    State& s = *state_;
    Matrix keep = s.world;
    s.world = Matrix::Compose(m, s.world);
    if (use_world()) {
        NestedPicture nested;
        it->second->draw_into(g_, 0, 0, 1, 1);
    }
    s.world = keep;
}

// ---- strings ----

// DrawString: brush, format, length, layout rectangle, then the characters.
void EmfPlusPlayer::draw_string(uint16_t flags, const EmfRecord& d)
{
    std::optional<StringSetup> setup = string_setup(flags, d);
    if (!setup)
        return;
    uint32_t format_id = d.u32(4), length = d.u32(8);
    auto layout = emf_plus::read_rect(d, 12, false);
    if (!layout || length > 100000 || !d.has(28, size_t(length) * 2))
        return;
    std::u16string text;
    for (uint32_t i = 0; i < length; ++i)
        text.push_back(char16_t(d.u16(28 + i * 2)));
    StringFormat format = StringFormat::GenericDefault();
    if (auto f = objects_->formats.find(uint8_t(format_id & 0xff)); f != objects_->formats.end()) {
        format.SetAlignment(f->second.align);
        format.SetLineAlignment(f->second.line_align);
    }
    g_.DrawString(text, setup->font, *layout, format, SolidBrush(setup->colour));
}

// DrawDriverString: brush, options, matrix present, glyph count, glyphs, their baseline
// origins.
void EmfPlusPlayer::draw_driver_string(uint16_t flags, const EmfRecord& d)
{
    std::optional<StringSetup> setup = string_setup(flags, d);
    if (!setup)
        return;
    uint32_t options = d.u32(4), count = d.u32(12);
    if (!d.ok || count > 100000 || !d.has(16, size_t(count) * 10) || !(options & 1))
        return; // glyph numbers without character lookup need the writer's very font
    std::vector<PointF> origins = emf_plus::read_points(d, 16 + size_t(count) * 2, count, false);
    const Font& font = setup->font;
    double em = setup->em;
    const FontFamily& family = font.GetFamily();
    int style = objects_->fonts.at(uint8_t(flags & 0xff)).style;
    double ascent = family.GetEmHeight(style) > 0 ? double(family.GetCellAscent(style)) / family.GetEmHeight(style) * em
                                                  : 0.8 * em;
    StringFormat format = StringFormat::GenericTypographic();
    SolidBrush b(setup->colour);
    for (uint32_t i = 0; i < count && i < origins.size(); ++i) {
        char16_t c = char16_t(d.u16(16 + i * 2));
        g_.DrawString(std::u16string_view(&c, 1), font, PointF(origins[i].X, float(origins[i].Y - ascent)), format, b);
    }
}

// The font object in the flags at its size in world units, and the colour of the brush
// at the record's start; the graphics set to draw in world units. Nothing when either is
// missing or unusable.
std::optional<EmfPlusPlayer::StringSetup> EmfPlusPlayer::string_setup(uint16_t flags, const EmfRecord& d)
{
    auto font_it = objects_->fonts.find(uint8_t(flags & 0xff));
    std::optional<Color> colour = brush(flags, d.u32(0));
    if (font_it == objects_->fonts.end() || !colour)
        return std::nullopt;
    const emf_plus::FontObject& fo = font_it->second;
    double em = in_page_units(fo.em, fo.unit);
    if (!(em > 0) || em > 1e6)
        return std::nullopt;
    Font font(FontFamily::Substitute(fo.family), float(em), fo.style, Unit::World);
    if (!font.IsAvailable() || !use_world())
        return std::nullopt;
    return StringSetup{std::move(font), *colour, em};
}

} // namespace gfx
