// Records of the label placement and how they are made from the figure.
#include "geometry/geom_angle.h"
#include "geometry/geom_figure.h"
#include "graph/coord_sys.h"
#include "platform/finite_numbers.h"
#include "quizmint/figures/heatmap/heatmap_solver.h"
#include "quizmint/figures/tex_label.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace qm::heatmap {

namespace {

// The hook is a function-local static, so it is built on first use and is empty until a hook is
// set; an empty hook means logging is off.
std::function<void(const std::string&)>& logHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

// The label text as bytes: a character above 255 empties it; the first "@" goes.
std::string narrowText(const wxString& text)
{
    std::string out;
    for (wxUniChar c : text) {
        if (c.GetValue() > 255)
            return {};
        out.push_back(static_cast<char>(c.GetValue()));
    }
    // Only the first "@" is dropped, so "@x@" becomes "x@". A text that comes back empty,
    // including one with any character above 255, makes collect skip the label.
    const std::size_t at = out.find('@');
    if (at != std::string::npos)
        out.erase(at, 1);
    return out;
}

} // namespace

// Passing an empty function turns logging off again, because heatmap_log_enabled only tests
// whether the hook holds a target.
void heatmap_set_log_hook(std::function<void(const std::string&)> hook)
{
    logHook() = std::move(hook);
}

bool heatmap_log_enabled()
{
    return static_cast<bool>(logHook());
}

void heatmap_log(const char* format, ...)
{
    // Formatting is skipped entirely when no hook is set, so disabled logging costs one test.
    if (!heatmap_log_enabled())
        return;
    // One line holds at most 1023 characters plus the terminator.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf always terminates and cuts long texts at the buffer's end.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    logHook()(buffer);
}

// A bestScore of zero always counts as within. Otherwise the score must reach 93% of the best:
// with best 0.5, a score of 0.47 gives 0.94 and passes, and 0.46 gives 0.92 and fails.
bool HeatMapLabel::withinBestRatio() const
{
    return bestScore == 0 || score / bestScore >= 0.93f;
}

void HeatMapSegment::setEnds(Point a, Point b)
{
    // Ordering the ends makes a segment from a to b identical to one from b to a. For example,
    // (10,5) and (3,8) give p0 = (3,8) and p1 = (10,5).
    if (b.x < a.x || (b.x == a.x && b.y < a.y))
        std::swap(a, b);
    p0 = a;
    p1 = b;
    length = distance(p0, p1);
    // A zero-length segment gets an inverse length of 0, which avoids dividing by zero.
    inverseLength = length > 0 ? 1.0f / length : 0.0f;
}

Point HeatMapSegment::pointAlong(Point p, int offset, int along) const
{
    // On horizontal and vertical lines the point is taken on the line itself, so that
    // labels sliding along it keep one distance from it.
    if (p0.x == p1.x)
        return {p0.x + offset, p.y + along};
    if (p0.y == p1.y)
        return {p.x + along, p0.y + offset};
    if (length <= 0)
        return p;
    // p's distance from p0 plus along, taken as a fraction u of the length, picks a point on the
    // segment. The offset then moves that point along the normal (-dy, dx)/length. For p0=(0,0),
    // p1=(30,40), p=p0, offset 10 and along 0, u is 0 and the result is (-8, 6).
    const float u = (distance(p, p0) + static_cast<float>(along)) / length;
    const int x = truncInt((1 - u) * static_cast<float>(p0.x) + u * static_cast<float>(p1.x));
    const int y = truncInt((1 - u) * static_cast<float>(p0.y) + u * static_cast<float>(p1.y));
    const float dx = static_cast<float>(p1.x - p0.x), dy = static_cast<float>(p1.y - p0.y);
    return {truncInt(static_cast<float>(x) - static_cast<float>(offset) * dy / length),
            truncInt(static_cast<float>(y) + static_cast<float>(offset) * dx / length)};
}

// The offset line is shifted by offset/cos vertically so that its perpendicular distance from the
// segment is about offset. For dx=3, dy=4, cos is 0.6 and offset 10 gives a shift of 16, which is
// 9.6 pixels across the line. Vertical segments are shifted in x instead.
Line HeatMapSegment::offsetLine(int offset) const
{
    if (p0.x == p1.x)
        return {{p0.x + offset, p0.y}, {p1.x + offset, p1.y}};
    const float dx = static_cast<float>(p1.x - p0.x), dy = static_cast<float>(p1.y - p0.y);
    const float cosine = std::fabs(dx) / std::sqrt(dx * dx + dy * dy);
    const int shift = truncInt(static_cast<float>(offset) / cosine);
    return {{p0.x, p0.y + shift}, {p1.x, p1.y + shift}};
}

// masks is kept as a reference, so the caller's vector must outlive the solver; addLabel reads it.
HeatMapSolver::HeatMapSolver(const std::vector<LabelMask>& masks, int margin, int offsetX, int offsetY)
    : masks(masks), margin(margin), offsetX(offsetX), offsetY(offsetY)
{
}

HeatMapSolver::~HeatMapSolver() = default;

int HeatMapSolver::toBitmap(int figurePixel) const
{
    // Example: figure pixel 1277 with margin 10 gives 1000 + 13.3, which truncates to 1013. The
    // border is not added here; addSegment and addLabel add it.
    return truncInt(figurePixel / kFigurePixelsPerMapPixel + kMarginScale * margin);
}

HeatMapSegment* HeatMapSolver::addSegment(const geom_obj* line, Point a, Point b)
{
    auto segment = std::make_unique<HeatMapSegment>();
    segment->line = line;
    // The border moves bitmap pixels into map pixels. The segment is owned through a unique_ptr,
    // so the returned pointer stays valid as segments_ grows.
    segment->setEnds(a + Point(border, border), b + Point(border, border));
    segments_.push_back(std::move(segment));
    return segments_.back().get();
}

HeatMapLabel* HeatMapSolver::addLabel(Point bitmapAnchor, const std::string& text, tex_label* object)
{
    const LabelMask* mask = nullptr;
    // The first mask whose label pointer matches the object is used.
    for (const LabelMask& m : masks)
        if (m.label == object) {
            mask = &m;
            break;
        }
    if (mask == nullptr || mask->width <= 0 || mask->height <= 0 ||
        mask->pixels.size() < static_cast<std::size_t>(mask->width) * static_cast<std::size_t>(mask->height))
        return nullptr;
    const int mw = mask->width, mh = mask->height;
    // A grey byte below 230 counts as ink, so faint antialiasing is treated as white.
    auto inkColumn = [&](int x) {
        for (int y = 0; y < mh; ++y)
            if (mask->pixels[static_cast<std::size_t>(y) * mw + x] < 230)
                return true;
        return false;
    };
    auto inkRow = [&](int y) {
        for (int x = 0; x < mw; ++x)
            if (mask->pixels[static_cast<std::size_t>(y) * mw + x] < 230)
                return true;
        return false;
    };
    int left = 0, right = mw, top = 0, bottom = mh;
    while (left < mw && !inkColumn(left))
        ++left;
    while (right > left && !inkColumn(right - 1))
        --right;
    while (top < mh && !inkRow(top))
        ++top;
    while (bottom > top && !inkRow(bottom - 1))
        --bottom;
    // A label without ink keeps the place its object gave it.
    if (right <= left || bottom <= top)
        return nullptr;

    auto label = std::make_unique<HeatMapLabel>();
    label->anchor = bitmapAnchor + Point(border, border);
    label->position = label->anchor;
    label->inkSize = Point(right - left, bottom - top);
    // halfSize rounds up and cornerOffset rounds down: an ink width of 7 gives 4 and 3.
    label->halfSize = Point((label->inkSize.x + 1) / 2, (label->inkSize.y + 1) / 2);
    label->cornerOffset = label->inkSize / 2;
    // inkCentre is measured in the mask's own pixels, counted from its top-left corner, not in map
    // pixels.
    label->inkCentre = Point((right - left) / 2 + left, (bottom - top) / 2 + top);
    label->searchHalf = label->halfSize + Point(searchReach, searchReach);
    const float hx = static_cast<float>(label->halfSize.x), hy = static_cast<float>(label->halfSize.y);
    // radius is half the ink box's diagonal plus one: halfSize (4,3) gives 5 + 1 = 6, and radius2
    // is 36.
    label->radius = truncInt(std::sqrt(hx * hx + hy * hy)) + 1;
    label->radius2 = static_cast<long long>(label->radius) * label->radius;
    label->searchRadius = std::max(label->searchHalf.x, label->searchHalf.y);
    label->searchRadius2 = static_cast<long long>(label->searchRadius) * label->searchRadius;
    label->mask.reserve(static_cast<std::size_t>(label->inkSize.x) * label->inkSize.y);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            label->mask.push_back(mask->pixels[static_cast<std::size_t>(y) * mw + x]);
    label->text = text;
    label->object = object;
    labels_.push_back(std::move(label));
    return labels_.back().get();
}

void HeatMapSolver::makeAngleLabel(HeatMapLabel& label, Point figA, Point figV, Point figB, double angle)
{
    label.kind = HeatMapLabel::angle;
    const int w = label.inkSize.x, h = label.inkSize.y;
    // The scale factor s is never below 1. An ink width of 45 gives s = 3, so halfSize.x 23 would
    // grow to 69 but is held to 23 + 15 = 38.
    const double ratio = std::max(w, h) / 15.0;
    const float s = static_cast<float>(ratio > 1 ? ratio : 1.0);
    // The search grows with the label, but no further than a text label's: it grew with
    // the square of the label's width, and its cost with the fourth power.
    label.searchHalf = Point(std::min(truncInt(label.halfSize.x * s), label.halfSize.x + searchReach),
                             std::min(truncInt(label.halfSize.y * s), label.halfSize.y + searchReach));
    label.searchRadius = std::max(label.searchHalf.x, label.searchHalf.y);
    label.searchRadius2 = static_cast<long long>(label.searchRadius) * label.searchRadius;

    // This is the same mapping as toBitmap plus the border, with the border added before
    // truncation.
    auto toMap = [this](Point p) {
        return Point(truncInt(kMarginScale * margin + p.x / kFigurePixelsPerMapPixel + border),
                     truncInt(kMarginScale * margin + p.y / kFigurePixelsPerMapPixel + border));
    };
    const Point a = toMap(figA), v = toMap(figV), b = toMap(figB);
    const float va = distance(a, v), vb = distance(b, v);
    // aOnB lies on the ray from v toward a at b's distance from v, so the midpoint m of aOnB and b
    // lies on the bisector. When a equals v, aOnB stays at v.
    Point aOnB = v;
    if (va > 0) {
        const float k = vb / va;
        aOnB = v + Point(truncInt(static_cast<float>(a.x - v.x) * k), truncInt(static_cast<float>(a.y - v.y) * k));
    }
    const Point m((aOnB.x + b.x) / 2, (aOnB.y + b.y) / 2);
    const float half = static_cast<float>(angle) / 2;
    // The fit distance is 11 / tan(half): the distance from the vertex at which the wedge is 22
    // pixels wide. A right angle gives 11. An angle of 2π/3 gives 6.35, which is raised to 10.
    // Angles above π make tan negative and flip the side through bisectorSign.
    const float fit = std::cos(half) * 22 / (2 * std::sin(half));
    label.bisectorSign = fit < 0 ? -1 : 1;
    const float d = static_cast<float>(label.bisectorSign) * std::max(10.0f, std::fabs(fit));
    const float mv = distance(m, v);
    // A zero angle makes d infinite, and an m that falls on v has no direction. In both cases the
    // anchor stays at the vertex.
    if (mv > 0 && std::isfinite(d)) {
        const float k = d / mv;
        label.anchor = Point(truncInt(static_cast<float>(v.x) + static_cast<float>(m.x - v.x) * k),
                             truncInt(static_cast<float>(v.y) + static_cast<float>(m.y - v.y) * k));
    } else {
        label.anchor = v;
    }
    label.position = label.anchor;
    // The wedge points are kept in map pixels for the later angle restriction.
    label.wedgeFirst = a;
    label.wedgeVertex = v;
    label.wedgeLast = b;
}

void HeatMapSolver::alignLabelsToLines()
{
    // Only labels marked aligned by collect are handled. Their first parent is the line, and the
    // first segment made from that line is used.
    for (const auto& owned : labels_) {
        HeatMapLabel& label = *owned;
        if (label.kind != HeatMapLabel::aligned)
            continue;
        const geom_obj* line = nullptr;
        if (label.object && !label.object->get_parents().empty())
            line = label.object->get_parents().front();
        HeatMapSegment* aligned = nullptr;
        for (const auto& s : segments_)
            if (s->line == line) {
                aligned = s.get();
                break;
            }
        if (aligned == nullptr) {
            // A line without a drawable segment: the label is placed like any other.
            label.kind = HeatMapLabel::free;
            continue;
        }
        label.anchor = Point((aligned->p0.x + aligned->p1.x) / 2, (aligned->p0.y + aligned->p1.y) / 2);
        label.position = label.anchor;
        label.lineA = aligned->p0;
        label.lineB = aligned->p1;
        // normalA and normalB lie 10 pixels off the line's ends, on the normal side that
        // pointAlong uses.
        label.normalA = aligned->pointAlong(label.lineA, 10, 0);
        label.normalB = aligned->pointAlong(label.lineB, 10, 0);

        std::vector<HeatMapSegment*> connected{aligned};
        aligned->mark = true;
        // This grows the set of segments connected end to end, using near() with a tolerance of 2.
        // The scan is by index, so segments added in a pass are scanned in the same pass. The cost
        // grows with the square of the segment count.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < connected.size(); ++i) {
                const HeatMapSegment* c = connected[i];
                for (const auto& e : segments_) {
                    if (e->mark)
                        continue;
                    if (near(c->p0, e->p0, 2) || near(c->p0, e->p1, 2) || near(c->p1, e->p0, 2) ||
                        near(c->p1, e->p1, 2)) {
                        e->mark = true;
                        connected.push_back(e.get());
                        grew = true;
                    }
                }
            }
        }
        long long sx = 0, sy = 0;
        for (const HeatMapSegment* s : connected) {
            sx += s->p0.x + s->p1.x;
            sy += s->p0.y + s->p1.y;
        }
        // The centroid is the mean of all the endpoints: a single segment (0,0)–(10,4) gives
        // (5,2).
        const long long n = 2 * static_cast<long long>(connected.size());
        label.centroid = Point(static_cast<int>(sx / n), static_cast<int>(sy / n));
        // Clearing the marks lets the next label's fill start with every segment unmarked.
        for (const auto& s : segments_)
            s->mark = false;
    }
}

void HeatMapSolver::collect(const geom_figure& figure)
{
    // Without a coordinate system nothing is collected, and the solver has no labels or segments.
    const ::coordSys* cs = figure.get_coord_sys();
    if (cs == nullptr)
        return;
    auto bitmap = [&](const geom_pt& world) {
        const wxPoint p = cs->worldToPixel(world.m_x, world.m_y);
        return Point(toBitmap(p.x), toBitmap(p.y));
    };
    for (geom_obj* object : figure.get_objects()) {
        if (object->get_type() == geom_type_line) {
            geom_pt a, b;
            if (object->line_points(a, b) && platform::finite_point(a) && platform::finite_point(b))
                addSegment(object, bitmap(a), bitmap(b));
            continue;
        }
        auto* text = dynamic_cast<tex_label*>(object);
        // Labels whose style has autoplace set are skipped here, as are anchors that are not
        // finite.
        if (text == nullptr || text->style.autoplace || !platform::finite_point(text->get_anchor()))
            continue;
        const std::string narrow = narrowText(text->get_text());
        if (narrow.empty())
            continue;
        HeatMapLabel* label = addLabel(bitmap(text->get_anchor()), narrow, text);
        if (label == nullptr)
            continue;
        const std::vector<geom_obj*>& parents = text->get_parents();
        const geom_obj* first = parents.empty() ? nullptr : parents.front();
        const auto* angle = dynamic_cast<const geom_angle*>(first);
        // An angle label needs a three-point angle as its first parent whose first three parents
        // are points.
        if (angle && angle->get_constraint() == geom_angle::three_points && first->get_parents().size() >= 3 &&
            std::all_of(first->get_parents().begin(), first->get_parents().begin() + 3,
                        [](const geom_obj* p) { return p->get_type() == geom_type_point; })) {
            // These points stay in figure pixels, because makeAngleLabel applies its own mapping
            // to map pixels.
            auto pixel = [&](const geom_obj* p) {
                const wxPoint q = cs->worldToPixel(p->property_value(geom_prop_position_x),
                                                   p->property_value(geom_prop_position_y));
                return Point(q.x, q.y);
            };
            const auto& pts = first->get_parents();
            // The span is passed as the angle, which makeAngleLabel feeds to std::cos and
            // std::sin, so it is taken as radians.
            const double size = angle->get_end_angle() - angle->get_start_angle();
            makeAngleLabel(*label, pixel(pts[0]), pixel(pts[1]), pixel(pts[2]), size);
        } else if (first && first->get_type() == geom_type_line) {
            // Aligned labels are resolved later by alignLabelsToLines, which can turn them back
            // into free labels.
            label->kind = HeatMapLabel::aligned;
        }
        // The logged anchor is in map pixels, border included.
        heatmap_log("Start Label: '%s' x=%d y=%d", label->text.c_str(), label->anchor.x, label->anchor.y);
    }
}

} // namespace qm::heatmap
