/*
 * Wraps a cairo context so that drawing calls take world coordinates, and keeps a GraphicsState
 * (page unit, page scale, dpi, base matrix, tracked clip box) as user data on the context, so
 * every Graphics that FromCairo makes for one context shares it. Cairo's own matrix always holds
 * the full world-to-device product: SetTransform composes the world matrix with page_to_device,
 * and GetTransform divides that part back out. Filling and clipping do not rely on cairo's matrix:
 * they transform points to device space themselves, clamp them to kDeviceLimit, and run cairo
 * under the identity matrix. A single-rectangle clip is remembered in device space so GetClip can
 * answer without asking cairo for its rectangle list.
 */
#include "platform/graphics/graphics.h"

#include "platform/finite_numbers.h"
#include "platform/foreign_leak_pause.h"
#include "platform/graphics/clip_box.h"
#include "platform/graphics/graphics_internal.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Only this key's address matters: it names the slot in each cairo context that holds a
// heap-allocated shared_ptr to that context's GraphicsState.
const cairo_user_data_key_t kStateKey = {};

// Cairo calls it when the context goes, perhaps inside a call made under a leak pause.
void destroy_state(void* p)
{
    // Deleting the holder drops only the context's own reference; the state lives on as long as
    // any Graphics copy still holds state_.
    [[maybe_unused]] const platform::OwnCodeInForeignCall ours; // nothing without the sanitizers
    delete static_cast<std::shared_ptr<GraphicsState>*>(p);
}

// Factor from one page unit to device pixels, for example Point at 96 dpi gives 96/72 = 1.333 and
// Document at 300 dpi gives 1; World, Display and Pixel map one to one.
double unit_to_pixels(Unit unit, double dpi)
{
    switch (unit) {
    case Unit::World:
    case Unit::Display:
    case Unit::Pixel: return 1.0;
    case Unit::Point: return dpi / 72.0;
    case Unit::Inch: return dpi;
    case Unit::Document: return dpi / 300.0;
    case Unit::Millimeter: return dpi / 25.4;
    }
    // Reached only for a value outside the enumerators, which is then treated like Pixel.
    return 1.0;
}

} // namespace

// Cairo stores xx, yx, xy, yy, x0, y0; they are handed over in that order as M11, M12, M21, M22
// and the two offsets.
Matrix cairo_to_matrix(const cairo_matrix_t& m)
{
    return Matrix(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
}

cairo_matrix_t matrix_to_cairo(const Matrix& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.M11(), m.M12(), m.M21(), m.M22(), m.OffsetX(), m.OffsetY());
    return c;
}

Matrix page_to_device(const GraphicsState& s)
{
    double sx = unit_to_pixels(s.unit, s.dpi_x) * s.page_scale;
    double sy = unit_to_pixels(s.unit, s.dpi_y) * s.page_scale;
    return Matrix::Compose(Matrix(sx, 0, 0, sy, 0, 0), s.base);
}

Matrix world_to_device(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return cairo_to_matrix(m);
}

bool usable(cairo_t* cr)
{
    return cr && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

// Cairo puts a context into an error state when it is given a singular matrix, so the matrix is
// tested twice (by Matrix and by cairo's own inversion of a copy) before being set; the copy is
// rebuilt because cairo_matrix_invert overwrote it.
bool set_device_matrix(cairo_t* cr, const Matrix& m)
{
    if (!m.IsInvertible())
        return false;
    cairo_matrix_t c = matrix_to_cairo(m);
    if (cairo_matrix_invert(&c) != CAIRO_STATUS_SUCCESS)
        return false;
    c = matrix_to_cairo(m);
    cairo_set_matrix(cr, &c);
    return true;
}

// Two passes: the first rejects the whole path if any point becomes non-finite, so nothing is
// appended in that case; the second emits the clamped device coordinates.
bool append_device_path(cairo_t* cr, const std::vector<GraphicsPath::Point>& pts, const Matrix& w2d)
{
    auto dev = [&](const GraphicsPath::Point& p, double& x, double& y) {
        x = p.x;
        y = p.y;
        w2d.TransformPoint(x, y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        x = std::clamp(x, -kDeviceLimit, kDeviceLimit);
        y = std::clamp(y, -kDeviceLimit, kDeviceLimit);
        return true;
    };
    for (const auto& p : pts) {
        double x, y;
        if (!dev(p, x, y))
            return false;
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& p = pts[i];
        double x, y;
        dev(p, x, y);
        // The low seven bits hold the point type; CloseFlag is a separate bit.
        switch (p.type & 0x7f) {
        case GraphicsPath::Start: cairo_move_to(cr, x, y); break;
        // A Bezier point starts a run of three (two control points and the end point); a run cut
        // short by the end of the list is drawn as a straight line instead.
        case GraphicsPath::Bezier:
            if (i + 2 < pts.size()) {
                double x2, y2, x3, y3;
                dev(pts[i + 1], x2, y2);
                dev(pts[i + 2], x3, y3);
                if (!cairo_has_current_point(cr))
                    cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x, y, x2, y2, x3, y3);
                i += 2;
                // The close flag is read from the end point of the curve, and continue skips the
                // check below on the first control point.
                if (pts[i].type & GraphicsPath::CloseFlag)
                    cairo_close_path(cr);
                continue;
            }
            [[fallthrough]];
        default:
            if (cairo_has_current_point(cr))
                cairo_line_to(cr, x, y);
            else
                cairo_move_to(cr, x, y);
            break;
        }
        if (p.type & GraphicsPath::CloseFlag)
            cairo_close_path(cr);
    }
    return true;
}

// Color channels 0-255 become cairo's 0.0-1.0, alpha included.
void set_source_color(cairo_t* cr, Color c)
{
    cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

void apply_smoothing(cairo_t* cr, const GraphicsState& s)
{
    // Only modes other than None, HighSpeed and Default turn antialiasing on.
    bool off = s.smoothing == SmoothingMode::None || s.smoothing == SmoothingMode::HighSpeed ||
               s.smoothing == SmoothingMode::Default;
    cairo_set_antialias(cr, off ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
}

// ---- construction ---------------------------------------------------------------------

Graphics::Graphics(cairo_t* cr, std::shared_ptr<GraphicsState> state) : cr_(cr), state_(std::move(state))
{
    // Each Graphics holds its own reference on the context, released in the destructor.
    if (cr_)
        cairo_reference(cr_);
}

Graphics::Graphics(const Graphics& o) : cr_(o.cr_), state_(o.state_)
{
    if (cr_)
        cairo_reference(cr_);
}

Graphics& Graphics::operator=(const Graphics& o)
{
    if (this != &o) {
        // The new context is referenced before the old one is destroyed, so that when both are the
        // same context its count does not reach zero in between.
        if (o.cr_)
            cairo_reference(o.cr_);
        if (cr_)
            cairo_destroy(cr_);
        cr_ = o.cr_;
        state_ = o.state_;
    }
    return *this;
}

Graphics::~Graphics()
{
    if (cr_)
        cairo_destroy(cr_);
}

Graphics Graphics::FromCairo(cairo_t* cr, double dpi_x, double dpi_y)
{
    if (!usable(cr))
        return Graphics();
    auto* holder = static_cast<std::shared_ptr<GraphicsState>*>(cairo_get_user_data(cr, &kStateKey));
    // The first call for a context captures its current matrix as the base, replaced by identity
    // when singular; later calls reuse the attached state and ignore the matrix.
    if (!holder) {
        auto state = std::make_shared<GraphicsState>();
        state->base = world_to_device(cr);
        if (!state->base.IsInvertible())
            state->base = Matrix();
        holder = new std::shared_ptr<GraphicsState>(state);
        if (cairo_set_user_data(cr, &kStateKey, holder, destroy_state) != CAIRO_STATUS_SUCCESS) {
            // The holder was never attached, so it must be freed here; the caller gets an empty
            // Graphics whose calls report GenericError.
            delete holder;
            return Graphics();
        }
    }
    GraphicsState& s = **holder;
    // The dpi changes only when both values are positive and finite; otherwise the stored dpi
    // stays as it was.
    if (dpi_x > 0 && std::isfinite(dpi_x) && dpi_y > 0 && std::isfinite(dpi_y)) {
        s.dpi_x = dpi_x;
        s.dpi_y = dpi_y;
    }
    return Graphics(cr, *holder);
}

bool has_graphics_state(cairo_t* cr)
{
    return cr && cairo_get_user_data(cr, &kStateKey) != nullptr;
}

void forget_graphics_state(cairo_t* cr)
{
    // Clearing the slot makes cairo run destroy_state on the old holder, so the next FromCairo
    // captures a fresh base from the matrix current at that time.
    if (usable(cr))
        cairo_set_user_data(cr, &kStateKey, nullptr, nullptr);
}

// ---- units and transforms -----------------------------------------------------------------

Unit Graphics::GetPageUnit() const
{
    return state_ ? state_->unit : Unit::Pixel;
}
float Graphics::GetDpiX() const
{
    return state_ ? float(state_->dpi_x) : 96.0f;
}
float Graphics::GetDpiY() const
{
    return state_ ? float(state_->dpi_y) : 96.0f;
}

double Graphics::page_to_device_y() const
{
    // Device pixels per page unit vertically; 1 when there is no state.
    return state_ ? unit_to_pixels(state_->unit, state_->dpi_y) * state_->page_scale : 1.0;
}

Matrix Graphics::GetTransform() const
{
    if (!usable(cr_))
        return Matrix();
    // The world transform is cairo's matrix with the page-to-device part removed; identity when
    // that part cannot be inverted.
    Matrix inv = page_to_device(*state_);
    if (inv.Invert() != Status::Ok)
        return Matrix();
    return Matrix::Compose(world_to_device(cr_), inv);
}

Status Graphics::GetTransform(Matrix* out) const
{
    if (!out)
        return Status::InvalidParameter;
    *out = GetTransform();
    return usable(cr_) ? Status::Ok : Status::GenericError;
}

Status Graphics::SetTransform(const Matrix& m)
{
    if (!usable(cr_))
        return Status::GenericError;
    if (!m.IsInvertible())
        return Status::InvalidParameter;
    // Stores m followed by the page scaling and base, so cairo always holds the whole product.
    return set_device_matrix(cr_, Matrix::Compose(m, page_to_device(*state_))) ? Status::Ok : Status::InvalidParameter;
}

Status Graphics::SetPageUnit(Unit unit)
{
    if (!usable(cr_))
        return Status::GenericError;
    // Accepts only the seven enumerator values 0 to 6.
    if (static_cast<int>(unit) < 0 || static_cast<int>(unit) > 6)
        return Status::InvalidParameter;
    // The world transform is read under the old unit and written back under the new one, so
    // changing units rescales drawing without changing the world matrix; on failure the old unit
    // is restored.
    Matrix w = GetTransform();
    Unit old = state_->unit;
    // World is stored as Pixel.
    state_->unit = unit == Unit::World ? Unit::Pixel : unit;
    if (SetTransform(w) != Status::Ok) {
        state_->unit = old;
        return Status::InvalidParameter;
    }
    return Status::Ok;
}

void Graphics::SetThinLinesKept(bool kept)
{
    if (state_)
        state_->thin_lines_kept = kept;
}

Status Graphics::SetPageScale(float scale)
{
    if (!usable(cr_))
        return Status::GenericError;
    // The negated test also rejects NaN; for example 0, -1 or 2e6 give InvalidParameter and leave
    // the scale as it was.
    if (!(scale > 0) || !std::isfinite(scale) || scale > 1e6f)
        return Status::InvalidParameter;
    Matrix w = GetTransform();
    double old = state_->page_scale;
    state_->page_scale = scale;
    if (SetTransform(w) != Status::Ok) {
        state_->page_scale = old;
        return Status::InvalidParameter;
    }
    return Status::Ok;
}

Status Graphics::ResetTransform()
{
    return SetTransform(Matrix());
}

Status Graphics::TranslateTransform(double dx, double dy, MatrixOrder order)
{
    if (!platform::all_finite({dx, dy}))
        return Status::InvalidParameter;
    Matrix w = GetTransform();
    w.Translate(dx, dy, order);
    return SetTransform(w);
}

Status Graphics::ScaleTransform(double sx, double sy, MatrixOrder order)
{
    Matrix w = GetTransform();
    w.Scale(sx, sy, order);
    // A zero factor makes w singular, so SetTransform refuses it with InvalidParameter and the
    // transform is unchanged.
    return SetTransform(w);
}

Status Graphics::RotateTransform(double degrees, MatrixOrder order)
{
    if (!std::isfinite(degrees))
        return Status::InvalidParameter;
    Matrix w = GetTransform();
    w.Rotate(degrees, order);
    return SetTransform(w);
}

// ---- clip -------------------------------------------------------------------------------

Status Graphics::SetClip(const RectF& r, CombineMode mode)
{
    GraphicsPath p;
    // Normalises negative sizes: X = 10 and Width = -4 give a rectangle from 6 with width 4.
    double x0 = std::min<double>(r.X, double(r.X) + r.Width), y0 = std::min<double>(r.Y, double(r.Y) + r.Height);
    p.AddRectangle(RectF(float(x0), float(y0), std::fabs(r.Width), std::fabs(r.Height)));
    // What the clip is before, when it is one rectangle or none.
    std::optional<RectF> before;
    // A replacing clip starts from no clip; an intersecting one can keep a tracked box only when
    // the tracked box still matches cairo's clip, or when cairo has no clip at all.
    bool unbounded_before = mode == CombineMode::Replace;
    if (mode == CombineMode::Intersect && usable(cr_) && state_) {
        if (state_->clip_box && clip_is_box(cr_, *state_->clip_box))
            before = state_->clip_box;
        else
            unbounded_before = clip_is_unbounded(cr_);
    }
    // The path overload clears clip_box, so it is rebuilt below only for Replace and Intersect;
    // any other mode leaves the clip untracked.
    const Status status = SetClip(p, mode);
    if (status != Status::Ok || !state_ || (mode != CombineMode::Replace && mode != CombineMode::Intersect))
        return status;
    // When device_box yields one rectangle, it becomes the tracked box after an unbounded start,
    // or is overlapped with the earlier box for Intersect.
    const std::optional<RectF> box = device_box(r, world_to_device(cr_));
    if (box && unbounded_before)
        state_->clip_box = box;
    else if (box && before)
        state_->clip_box = overlap(*before, *box);
    return status;
}

Status Graphics::SetClip(const GraphicsPath& path, CombineMode mode)
{
    if (!usable(cr_))
        return Status::GenericError;
    // Cleared up front so a failure or a non-rectangular clip never leaves a stale box behind.
    if (state_)
        state_->clip_box.reset();
    for (const auto& pt : path.points())
        if (!platform::all_finite({pt.x, pt.y}))
            return Status::InvalidParameter;
    Matrix w2d = world_to_device(cr_);
    // The path is built in device space under the identity matrix inside save and restore, and
    // copied out because the fill rule set for it must not survive the restore.
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    append_device_path(cr_, path.points(), w2d);
    cairo_set_fill_rule(cr_,
                        path.GetFillMode() == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    // The clip must outlive the restore: apply it after restoring the other settings.
    cairo_path_t* device_path = cairo_copy_path(cr_);
    cairo_fill_rule_t rule = cairo_get_fill_rule(cr_);
    cairo_new_path(cr_);
    cairo_restore(cr_);
    // The clip belongs to the saved state: a replacing clip is reset only now, after the
    // restore, or the restore would bring the old clip back to intersect with.
    if (mode == CombineMode::Replace)
        cairo_reset_clip(cr_);
    // The clip is applied under the identity matrix, since the path is already in device units,
    // and the world matrix is then put back.
    Matrix saved = world_to_device(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    if (device_path->status == CAIRO_STATUS_SUCCESS)
        cairo_append_path(cr_, device_path);
    cairo_path_destroy(device_path);
    cairo_fill_rule_t old_rule = cairo_get_fill_rule(cr_);
    cairo_set_fill_rule(cr_, rule);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, old_rule);
    set_device_matrix(cr_, saved);
    return Status::Ok;
}

Status Graphics::SetClip(const Region& region)
{
    if (!usable(cr_))
        return Status::GenericError;
    // A Region always replaces the clip; an infinite region leaves the context unclipped.
    cairo_reset_clip(cr_);
    if (state_)
        state_->clip_box.reset();
    if (region.IsInfinite())
        return Status::Ok;
    // Region rectangles are already in device space, so a single one can be tracked as the clip
    // box directly.
    if (state_ && region.device_rects().size() == 1)
        state_->clip_box = region.device_rects().front();
    Matrix saved = world_to_device(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    // Non-finite rectangles are skipped, and sizes are clamped into 0 to kDeviceLimit.
    for (const RectF& r : region.device_rects())
        if (platform::all_finite({r.X, r.Y, r.Width, r.Height}))
            cairo_rectangle(cr_, std::clamp<double>(r.X, -kDeviceLimit, kDeviceLimit),
                            std::clamp<double>(r.Y, -kDeviceLimit, kDeviceLimit),
                            std::clamp<double>(r.Width, 0, kDeviceLimit),
                            std::clamp<double>(r.Height, 0, kDeviceLimit));
    cairo_fill_rule_t old_rule = cairo_get_fill_rule(cr_);
    // Winding rule, so overlapping rectangles add up to their union instead of cancelling.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, old_rule);
    set_device_matrix(cr_, saved);
    return Status::Ok;
}

Status Graphics::ResetClip()
{
    if (!usable(cr_))
        return Status::GenericError;
    cairo_reset_clip(cr_);
    if (state_)
        state_->clip_box.reset();
    return Status::Ok;
}

Region Graphics::GetClip() const
{
    if (!usable(cr_))
        return Region();
    // Fast path: a tracked box that still matches cairo's clip is returned without querying cairo.
    if (state_ && state_->clip_box && clip_is_box(cr_, *state_->clip_box))
        return Region({*state_->clip_box});
    Matrix saved = world_to_device(cr_);
    cairo_identity_matrix(cr_);
    Region result;
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    // No clip at all shows as the extents of the whole target.
    double u0, v0, u1, v1;
    cairo_save(cr_);
    cairo_reset_clip(cr_);
    cairo_clip_extents(cr_, &u0, &v0, &u1, &v1);
    cairo_restore(cr_);
    // The clip counts as unbounded when it covers the whole target or spans nearly twice
    // kDeviceLimit; the default-constructed Region is then returned.
    bool unbounded = (x0 <= u0 && y0 <= v0 && x1 >= u1 && y1 >= v1) || x1 - x0 >= 2 * kDeviceLimit - 1;
    if (!unbounded) {
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
        std::vector<RectF> rects;
        // Cairo fails to list a clip that is not made of rectangles; its device bounding box is
        // used instead.
        if (list->status == CAIRO_STATUS_SUCCESS) {
            for (int i = 0; i < list->num_rectangles; ++i) {
                const auto& r = list->rectangles[i];
                rects.emplace_back(float(r.x), float(r.y), float(r.width), float(r.height));
            }
        } else {
            rects.emplace_back(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
        }
        cairo_rectangle_list_destroy(list);
        result = Region(rects);
    }
    set_device_matrix(cr_, saved);
    return result;
}

RectF Graphics::GetClipBounds() const
{
    if (!usable(cr_))
        return RectF();
    double x0, y0, x1, y1;
    // Unlike GetClip, these extents are taken under the current matrix, so they are in world
    // coordinates.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return RectF(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
}

// ---- filling --------------------------------------------------------------------------

namespace {

Status fill_points(cairo_t* cr, const GraphicsState* s, const std::vector<GraphicsPath::Point>& pts, FillMode mode,
                   Color color)
{
    // Only the brush's color is used. An empty path succeeds without drawing; a path with a
    // non-finite device point draws nothing and returns InvalidParameter.
    if (!usable(cr) || !s)
        return Status::GenericError;
    if (pts.empty())
        return Status::Ok;
    Matrix w2d = world_to_device(cr);
    // Save and restore keep the antialias, source, fill rule and identity matrix from leaking into
    // later calls.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    bool ok = append_device_path(cr, pts, w2d);
    if (ok) {
        apply_smoothing(cr, *s);
        set_source_color(cr, color);
        cairo_set_fill_rule(cr, mode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
    return ok ? Status::Ok : Status::InvalidParameter;
}

} // namespace

Status Graphics::Clear(Color color)
{
    if (!usable(cr_))
        return Status::GenericError;
    cairo_save(cr_);
    // SOURCE replaces the pixels, alpha included, instead of blending; cairo_paint still honours
    // the current clip.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    set_source_color(cr_, color);
    cairo_paint(cr_);
    cairo_restore(cr_);
    return Status::Ok;
}

Status Graphics::FillRectangle(const Brush& brush, double x, double y, double w, double h)
{
    if (!platform::all_finite({x, y, w, h}))
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddRectangle(RectF(float(x), float(y), float(w), float(h)));
    return fill_points(cr_, state_.get(), p.points(), FillMode::Alternate, brush.GetColor());
}

Status Graphics::FillEllipse(const Brush& brush, double x, double y, double w, double h)
{
    if (!platform::all_finite({x, y, w, h}))
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddEllipse(x, y, w, h);
    return fill_points(cr_, state_.get(), p.points(), FillMode::Alternate, brush.GetColor());
}

Status Graphics::FillPolygon(const Brush& brush, const PointF* points, int count, FillMode mode)
{
    if (!points || count < 0)
        return Status::InvalidParameter;
    GraphicsPath p(mode);
    p.AddPolygon(points, count);
    return fill_points(cr_, state_.get(), p.points(), mode, brush.GetColor());
}

Status Graphics::FillPie(const Brush& brush, double x, double y, double w, double h, double start, double sweep)
{
    if (!platform::all_finite({x, y, w, h, start, sweep}))
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddPie(x, y, w, h, start, sweep);
    return fill_points(cr_, state_.get(), p.points(), FillMode::Alternate, brush.GetColor());
}

Status Graphics::FillPath(const Brush& brush, const GraphicsPath& path)
{
    // Open figures are filled as if closed (cairo's fill closes them too).
    return fill_points(cr_, state_.get(), path.points(), path.GetFillMode(), brush.GetColor());
}

// ---- stroking -------------------------------------------------------------------------

Status Graphics::DrawPath(const Pen& pen, const GraphicsPath& path)
{
    if (!usable(cr_))
        return Status::GenericError;
    // The points stay in world coordinates here; stroke_world_path receives the shared state along
    // with them.
    return stroke_world_path(cr_, *state_, pen, path.points());
}

Status Graphics::DrawLine(const Pen& pen, double x1, double y1, double x2, double y2)
{
    if (!platform::all_finite({x1, y1, x2, y2}))
        return Status::InvalidParameter;
    // Each outline shape builds a temporary path and goes through DrawPath, after its own
    // finiteness check.
    GraphicsPath p;
    p.AddLine(x1, y1, x2, y2);
    return DrawPath(pen, p);
}

Status Graphics::DrawLines(const Pen& pen, const PointF* points, int count)
{
    if (!points || count < 0)
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddLines(points, count);
    return DrawPath(pen, p);
}

Status Graphics::DrawRectangle(const Pen& pen, double x, double y, double w, double h)
{
    if (!platform::all_finite({x, y, w, h}))
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddRectangle(RectF(float(x), float(y), float(w), float(h)));
    return DrawPath(pen, p);
}

Status Graphics::DrawEllipse(const Pen& pen, double x, double y, double w, double h)
{
    if (!platform::all_finite({x, y, w, h}))
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddEllipse(x, y, w, h);
    return DrawPath(pen, p);
}

Status Graphics::DrawArc(const Pen& pen, double x, double y, double w, double h, double start, double sweep)
{
    if (!platform::all_finite({x, y, w, h, start, sweep}))
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddArc(x, y, w, h, start, sweep);
    return DrawPath(pen, p);
}

Status Graphics::DrawPolygon(const Pen& pen, const PointF* points, int count)
{
    if (!points || count < 0)
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddPolygon(points, count);
    return DrawPath(pen, p);
}

Status Graphics::DrawPie(const Pen& pen, double x, double y, double w, double h, double start, double sweep)
{
    if (!platform::all_finite({x, y, w, h, start, sweep}))
        return Status::InvalidParameter;
    GraphicsPath p;
    p.AddPie(x, y, w, h, start, sweep);
    return DrawPath(pen, p);
}

} // namespace gfx
