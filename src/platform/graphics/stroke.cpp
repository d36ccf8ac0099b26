// Stroking a world-space path with a Pen: caps, arrow heads, joins and dashes on Cairo,
// with the guards that keep the cairo_t out of its error state.
#include "platform/graphics/graphics_internal.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

using Pt = GraphicsPath::Point;

struct Figure {
    std::vector<Pt> pts;
    bool closed = false;
};

// Starts a new figure at each point whose low seven type bits say Start, and also at the very
// first point even if it is not a Start. Flag bits above those seven are stripped from every copy.
// A figure counts as closed when any of its points carries CloseFlag, not only its last one.
std::vector<Figure> split_figures(const std::vector<Pt>& pts)
{
    std::vector<Figure> out;
    for (const Pt& p : pts) {
        if ((p.type & 0x7f) == GraphicsPath::Start || out.empty())
            out.push_back(Figure());
        Pt q = p;
        q.type &= 0x7f;
        if (out.back().pts.empty())
            q.type = GraphicsPath::Start;
        out.back().pts.push_back(q);
        if (p.type & GraphicsPath::CloseFlag)
            out.back().closed = true;
    }
    return out;
}

// How one open end gets an arrow head instead of a plain cap; an unfilled head is stroked along
// with the line rather than filled.
struct CapShape {
    bool arrow = false;
    double height = 0, width = 0; // in pen widths
    bool filled = true;
};

// Only a Custom cap with an AdjustableArrowCap, or ArrowAnchor (2 by 2 pen widths, filled), gives
// an arrow. A non-finite or non-positive size turns the arrow off, and sizes are capped at 1e4 pen
// widths so the head's geometry stays bounded.
CapShape arrow_for(LineCap cap, const std::optional<AdjustableArrowCap>& custom)
{
    CapShape s;
    if (cap == LineCap::Custom && custom) {
        s.arrow = true;
        s.height = custom->GetHeight();
        s.width = custom->GetWidth();
        s.filled = custom->IsFilled();
    } else if (cap == LineCap::ArrowAnchor) {
        s.arrow = true;
        s.height = 2;
        s.width = 2;
    }
    if (s.arrow && (!std::isfinite(s.height) || !std::isfinite(s.width) || s.height <= 0 || s.width <= 0))
        s.arrow = false;
    s.height = std::min(s.height, 1e4);
    s.width = std::min(s.width, 1e4);
    return s;
}

// Unit direction pointing out of the figure at its end (end=true) or start.
bool end_direction(const std::vector<Pt>& pts, bool at_end, double& dx, double& dy)
{
    // Walks inward from the tip past points that coincide with it. Example: (0,0),(3,4),(3,4) at
    // the end skips the repeated (3,4), reaches (0,0), and gives (0.6, 0.8). It returns false when
    // there are fewer than two points or all of them coincide, and the caller then draws no cap
    // for that end.
    if (pts.size() < 2)
        return false;
    const Pt& tip = at_end ? pts.back() : pts.front();
    for (size_t k = 1; k < pts.size(); ++k) {
        const Pt& q = at_end ? pts[pts.size() - 1 - k] : pts[k];
        double vx = tip.x - q.x, vy = tip.y - q.y;
        double len = std::hypot(vx, vy);
        if (len > 1e-12) {
            dx = vx / len;
            dy = vy / len;
            return true;
        }
    }
    return false;
}

// The result takes b's type, so callers set the type themselves where it matters.
Pt lerp(const Pt& a, const Pt& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, b.type};
}

// Pulls the end (or start) of the figure back by dist along its last segment.
void shorten(std::vector<Pt>& pts, bool at_end, double dist)
{
    if (pts.size() < 2 || !(dist > 0))
        return;
    // A point's kind describes the segment ending at it. After reversing, r[i] for i of at least 1
    // ends the segment that ended at pts[n-i] before the reversal. The shortened end keeps the
    // point count, so the original kinds can be put back index for index.
    if (!at_end) {
        // Reverse, shorten the end, reverse back (segment kinds are symmetric).
        std::vector<Pt> r(pts.rbegin(), pts.rend());
        // Kinds belong to the end of each segment; re-attach them after reversing.
        std::vector<unsigned char> kinds;
        for (const Pt& p : pts)
            kinds.push_back(p.type);
        for (size_t i = 0; i < r.size(); ++i)
            r[i].type = i == 0 ? static_cast<unsigned char>(GraphicsPath::Start) : kinds[pts.size() - i];
        shorten(r, true, dist);
        std::vector<Pt> back(r.rbegin(), r.rend());
        for (size_t i = 0; i < back.size(); ++i)
            back[i].type = i == 0 ? static_cast<unsigned char>(GraphicsPath::Start) : kinds[i];
        pts = back;
        return;
    }
    size_t n = pts.size();
    // Treats the last three points as one cubic. Its length is estimated as the mean of the
    // control polygon and the chord. The curve is then cut at t by de Casteljau, keeping p0, a, d,
    // f. Example: controls at x = 0, 1, 2, 3 give est 3; dist 1 gives t = 2/3 and a new end at x =
    // 2. A dist of est or more collapses the curve onto p0.
    if (pts[n - 1].type == GraphicsPath::Bezier && n >= 4) {
        Pt p0 = pts[n - 4], p1 = pts[n - 3], p2 = pts[n - 2], p3 = pts[n - 1];
        double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                     std::hypot(p3.x - p2.x, p3.y - p2.y);
        double chord = std::hypot(p3.x - p0.x, p3.y - p0.y);
        double est = (len + chord) / 2;
        if (est <= 1e-12)
            return;
        double t = std::clamp(1.0 - dist / est, 0.0, 1.0);
        Pt a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
        Pt d = lerp(a, b, t), e = lerp(b, c, t);
        Pt f = lerp(d, e, t);
        pts[n - 3] = {a.x, a.y, GraphicsPath::Bezier};
        pts[n - 2] = {d.x, d.y, GraphicsPath::Bezier};
        pts[n - 1] = {f.x, f.y, GraphicsPath::Bezier};
        return;
    }
    // A straight last segment has its tip moved toward the previous point by at most its own
    // length, so the tip never passes that point. A zero-length segment is left unchanged.
    Pt& tip = pts[n - 1];
    const Pt& prev = pts[n - 2];
    double len = std::hypot(tip.x - prev.x, tip.y - prev.y);
    if (len <= 1e-12)
        return;
    double t = std::min(dist, len) / len;
    tip.x -= (tip.x - prev.x) * t;
    tip.y -= (tip.y - prev.y) * t;
}

// The first corner is Start, the rest are Line, and the last gets CloseFlag. Every caller passes
// three or four corners, so out.back() exists.
void add_polygon(std::vector<Pt>& out, std::initializer_list<std::pair<double, double>> corners)
{
    bool first = true;
    for (auto [x, y] : corners) {
        out.push_back({x, y, static_cast<unsigned char>(first ? GraphicsPath::Start : GraphicsPath::Line)});
        first = false;
    }
    out.back().type |= GraphicsPath::CloseFlag;
}

// Only Square and Round have Cairo equivalents. Flat, Triangle, the anchors and Custom all stroke
// butt, and their shapes come from add_basic_cap or arrow_for.
cairo_line_cap_t cairo_cap(LineCap cap)
{
    switch (cap) {
    case LineCap::Square: return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Round: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

// Extra shapes for an end whose cap Cairo's single line cap cannot give.
void add_basic_cap(std::vector<Pt>& fills, LineCap cap, const Pt& tip, double dx, double dy, double w)
{
    // n is the unit normal to the outward direction and h is half the width. Round fills a circle
    // of radius h on the tip, and RoundAnchor one of radius w. Square extends the line h past the
    // tip across its full width. SquareAnchor is a 2w square aligned to the axes, not turned with
    // the line. DiamondAnchor reaches w along and across the line. Triangle points h past the tip.
    // Other caps add nothing.
    double nx = -dy, ny = dx;
    double h = w / 2;
    switch (cap) {
    case LineCap::Round:
    case LineCap::RoundAnchor: {
        double r = cap == LineCap::Round ? h : w;
        std::vector<Pt> circle;
        double fx, fy;
        append_arc_beziers(circle, tip.x, tip.y, r, r, 0, 360, fx, fy);
        fills.push_back({fx, fy, GraphicsPath::Start});
        fills.insert(fills.end(), circle.begin(), circle.end());
        fills.back().type |= GraphicsPath::CloseFlag;
        break;
    }
    case LineCap::Square:
        add_polygon(fills, {{tip.x + nx * h, tip.y + ny * h},
                            {tip.x + nx * h + dx * h, tip.y + ny * h + dy * h},
                            {tip.x - nx * h + dx * h, tip.y - ny * h + dy * h},
                            {tip.x - nx * h, tip.y - ny * h}});
        break;
    case LineCap::SquareAnchor:
        add_polygon(fills,
                    {{tip.x - w, tip.y - w}, {tip.x + w, tip.y - w}, {tip.x + w, tip.y + w}, {tip.x - w, tip.y + w}});
        break;
    case LineCap::DiamondAnchor:
        add_polygon(fills, {{tip.x + dx * w, tip.y + dy * w},
                            {tip.x + nx * w, tip.y + ny * w},
                            {tip.x - dx * w, tip.y - dy * w},
                            {tip.x - nx * w, tip.y - ny * w}});
        break;
    case LineCap::Triangle:
        add_polygon(
            fills,
            {{tip.x + nx * h, tip.y + ny * h}, {tip.x + dx * h, tip.y + dy * h}, {tip.x - nx * h, tip.y - ny * h}});
        break;
    default: break;
    }
}

// The most dashes one stroke draws: two hundred thousand periods of a dash and a gap.
constexpr double kMaxDashes = 4e5;

// Sums the device-space lengths of the control polygon, skipping jumps to a Start point. For a
// Bezier this is at least the curve's length, so the dash count estimated from it errs high.
double control_length(const std::vector<Pt>& pts, const Matrix& m)
{
    double total = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        if ((pts[i].type & 0x7f) == GraphicsPath::Start)
            continue;
        m.TransformVector(dx, dy);
        total += std::hypot(dx, dy);
    }
    return total;
}

// A long open path of lines, stroked with round caps and joins in one opaque colour and no
// dashes, is the same shape when stroked a piece at a time: where two pieces meet, their
// round ends make the round join. Cairo's PDF output works out the outline of each stroke
// whole, which for a graph of a million points took hundreds of megabytes; in pieces it
// stays small.
constexpr std::size_t kStrokePiece = 4096;

bool strokes_in_pieces(const std::vector<Pt>& pts, cairo_line_cap_t cap, LineJoin join, bool dashed, const Color& color)
{
    // Any Bezier point or CloseFlag fails the exact type test. So closed figures and curves are
    // always stroked whole.
    if (pts.size() <= kStrokePiece || cap != CAIRO_LINE_CAP_ROUND || join != LineJoin::Round || dashed ||
        color.GetA() != 255)
        return false;
    return std::all_of(pts.begin(), pts.end(),
                       [](const Pt& p) { return p.type == GraphicsPath::Start || p.type == GraphicsPath::Line; });
}

// The points as consecutive open pieces of at most kStrokePiece segments each, every piece
// starting where the one before ended.
std::vector<std::vector<Pt>> stroke_pieces(const std::vector<Pt>& pts)
{
    std::vector<std::vector<Pt>> pieces;
    for (const Pt& p : pts) {
        // A piece is full at kStrokePiece + 1 points. A continuing piece starts with a copy of the
        // last point of the piece before it, so neighbours share a point and their round ends
        // overlap there. Example: a Start followed by 10000 Line points gives pieces of 4097, 4097
        // and 1809 points.
        if (p.type == GraphicsPath::Start || pieces.empty() || pieces.back().size() > kStrokePiece) {
            const bool continues = p.type != GraphicsPath::Start && !pieces.empty();
            pieces.emplace_back();
            if (continues)
                pieces.back().push_back(
                    {pieces[pieces.size() - 2].back().x, pieces[pieces.size() - 2].back().y, GraphicsPath::Start});
        }
        pieces.back().push_back(p);
    }
    // This makes the first point a Start even when the input began with a Line point.
    for (std::vector<Pt>& piece : pieces)
        piece.front().type = GraphicsPath::Start;
    return pieces;
}

} // namespace

Status stroke_world_path(cairo_t* cr, const GraphicsState& s, const Pen& pen, const std::vector<Pt>& points)
{
    if (!usable(cr))
        return Status::GenericError;
    // Every coordinate is checked before anything is drawn, so one NaN rejects the whole path.
    for (const Pt& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Status::InvalidParameter;
    if (points.empty())
        return Status::Ok;
    double width = pen.GetWidth();
    if (!std::isfinite(width))
        return Status::InvalidParameter;
    width = std::fabs(width);

    Matrix w2d = world_to_device(cr);
    // The square root of the determinant's magnitude is the transform's mean scale; for example,
    // scales of 2 and 3 give about 2.45. A degenerate or non-finite transform rejects the stroke.
    double device_scale = std::sqrt(std::fabs(w2d.Determinant()));
    if (!(device_scale > 0) || !std::isfinite(device_scale))
        return Status::InvalidParameter;
    // Width 0 (and anything thinner than a pixel, unless thin lines are kept) draws one
    // device pixel wide.
    const double pixel = std::isfinite(s.device_pixel) && s.device_pixel > 0 ? s.device_pixel : 1.0;
    // With thin lines kept, only width 0 is cosmetic. Otherwise, width 0.3 at scale 2 with a
    // one-pixel device_pixel is 0.6 pixels wide and so cosmetic.
    bool cosmetic = s.thin_lines_kept ? width == 0 : width * device_scale < pixel;
    if (width * device_scale > kDeviceLimit)
        width = kDeviceLimit / device_scale;
    // A cosmetic pen's one pixel expressed in world units, so its caps and arrows match the drawn
    // line; pixel 1 at scale 2 gives 0.5.
    double cap_width = cosmetic ? pixel / device_scale : width; // world units

    std::vector<Figure> figures = split_figures(points);
    std::vector<Pt> stroke_pts;
    std::vector<Pt> fills;
    std::vector<Pt> outline_arrows;

    std::vector<double> dashes = pen.effective_dashes();
    LineCap start = pen.GetStartCap(), end = pen.GetEndCap();
    cairo_line_cap_t main_cap;
    // Dashed lines use the dash cap on every dash, and a Triangle dash cap strokes butt. An
    // undashed line uses the pen's cap only when both ends share it; otherwise it strokes butt and
    // each end adds its own shape.
    if (!dashes.empty())
        main_cap = pen.GetDashCap() == DashCap::Round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT;
    else
        main_cap = start == end ? cairo_cap(start) : CAIRO_LINE_CAP_BUTT;

    for (Figure& f : figures) {
        if (!f.closed && f.pts.size() >= 2) {
            for (int e = 0; e < 2; ++e) {
                bool at_end = e == 1;
                LineCap cap = at_end ? end : start;
                const auto& custom = at_end ? pen.GetCustomEndCap() : pen.GetCustomStartCap();
                double dx, dy;
                if (!end_direction(f.pts, at_end, dx, dy))
                    continue;
                // Copied because shorten may move this point below.
                const Pt tip = at_end ? f.pts.back() : f.pts.front();
                CapShape arrow = arrow_for(cap, custom);
                if (arrow.arrow) {
                    // Example: ArrowAnchor with cap_width 3 gives a head 6 long and 6 wide, with
                    // its base centred 6 back from the tip.
                    double len = arrow.height * cap_width;
                    double half = arrow.width * cap_width / 2;
                    double bx = tip.x - dx * len, by = tip.y - dy * len;
                    double nx = -dy, ny = dx;
                    auto& target = arrow.filled ? fills : outline_arrows;
                    add_polygon(target,
                                {{tip.x, tip.y}, {bx + nx * half, by + ny * half}, {bx - nx * half, by - ny * half}});
                    // At distance d behind the tip the head is as wide as the line when d = len /
                    // arrow.width. Pulling the line back by that much (3 in the example above)
                    // keeps its butt end inside the head, so it does not show past the point.
                    // Outline heads leave the line at full length.
                    if (arrow.filled)
                        shorten(f.pts, at_end, std::min(len, arrow.height * cap_width / arrow.width));
                } else if (cairo_cap(cap) != main_cap || cap >= LineCap::NoAnchor || cap == LineCap::Triangle) {
                    // When the main cap is round or square, Cairo's own cap already covers these
                    // ends and no shape is added.
                    if (main_cap == CAIRO_LINE_CAP_BUTT)
                        add_basic_cap(fills, cap, tip, dx, dy, cap_width);
                }
            }
        }
        // All figures go into one point list; each one restarts with a Start, and a closed
        // figure's CloseFlag sits on its last point only.
        for (size_t i = 0; i < f.pts.size(); ++i) {
            Pt p = f.pts[i];
            if (i == 0)
                p.type = GraphicsPath::Start;
            if (f.closed && i + 1 == f.pts.size())
                p.type |= GraphicsPath::CloseFlag;
            stroke_pts.push_back(p);
        }
    }

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    apply_smoothing(cr, s);
    set_source_color(cr, pen.GetColor());
    // A cosmetic line is stroked with an identity matrix, so line_width and dashes are in device
    // pixels. Otherwise they are in world units under w2d, and the stroke scales and shears with
    // the transform.
    double line_width = pixel;
    double unit = pixel; // user units per pen width
    if (!cosmetic) {
        line_width = width;
        unit = width;
    }
    // The path goes in in device space; the stroke is made in the pen's space.
    auto stroke = [&](const std::vector<Pt>& path, const std::vector<Pt>* more) {
        // Cairo converts the path at append time but reads line width, dashes and caps through the
        // matrix at stroke time. So the path is added under identity from device coordinates, and
        // w2d is set just before stroking.
        cairo_identity_matrix(cr);
        append_device_path(cr, path, w2d);
        if (more != nullptr && !more->empty())
            append_device_path(cr, *more, w2d);
        if (!cosmetic)
            set_device_matrix(cr, w2d);
        cairo_stroke(cr);
    };
    cairo_set_line_width(cr, line_width);
    cairo_set_line_cap(cr, main_cap);
    switch (pen.GetLineJoin()) {
    case LineJoin::Bevel: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
    case LineJoin::Round: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
    default: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
    }
    double miter = pen.GetMiterLimit();
    // MiterClipped strokes as Miter. A non-finite limit or one below 1 becomes 1, and the limit is
    // capped at 1e4.
    cairo_set_miter_limit(cr, std::isfinite(miter) && miter >= 1 ? std::min(miter, 1e4) : 1.0);
    bool dashed = false;
    if (!dashes.empty()) {
        double period = 0;
        for (double d : dashes)
            period += d;
        // Example: dashes {3,1} with width 2 at scale 1 give a period of 8 device units. A path
        // 1000 long then counts 1000 / 8 * 2 = 250 dashes.
        double period_device = period * (cosmetic ? pixel : width * device_scale);
        double length_device = control_length(stroke_pts, w2d);
        // Dashes finer than a quarter pixel, or more of them than a drawing could
        // show, stroke the path solid.
        double dash_count = length_device / period_device * double(dashes.size());
        if (period_device >= 0.25 && dash_count < kMaxDashes) {
            std::vector<double> user(dashes.size());
            for (size_t i = 0; i < dashes.size(); ++i)
                user[i] = dashes[i] * unit;
            double offset = pen.GetDashOffset();
            // The offset is reduced modulo the period in pen widths before scaling; a non-finite
            // offset starts the pattern at 0.
            offset = std::isfinite(offset) ? std::fmod(offset, period) * unit : 0.0;
            cairo_set_dash(cr, user.data(), static_cast<int>(user.size()), offset);
            dashed = true;
        }
    }
    if (strokes_in_pieces(stroke_pts, main_cap, pen.GetLineJoin(), dashed, pen.GetColor())) {
        for (const std::vector<Pt>& piece : stroke_pieces(stroke_pts))
            stroke(piece, nullptr);
        // In pieces, outline arrow heads get their own stroke; otherwise they share the line's
        // single stroke and its dash pattern.
        stroke(outline_arrows, nullptr);
    } else {
        stroke(stroke_pts, &outline_arrows);
    }
    cairo_new_path(cr);
    // Caps and filled heads are filled after the stroke in the pen colour. The winding rule keeps
    // overlapping shapes from cancelling out.
    if (!fills.empty()) {
        cairo_identity_matrix(cr);
        append_device_path(cr, fills, w2d);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
    // Restores the caller's matrix, line settings, dash pattern and source.
    cairo_restore(cr);
    return Status::Ok;
}

} // namespace gfx
