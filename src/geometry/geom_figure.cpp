/*
 * Holds the objects of one geometry figure together with its steps and reader state, and drives
 * updating, drawing and whole-figure rotation. owned_ owns every object, objects_ lists them in
 * drawing order, and first_by_id_ maps each id to the first object added with it. add_object and
 * replace_object keep these three in step, while reorder_objects only permutes objects_. Updating
 * and drawing walk objects_ by index, and the current step supplies the default id range that is
 * drawn.
 */
#include "geometry/geom_figure.h"

#include "geometry/geom_line.h"
#include "graph/coord_sys.h"

#include <algorithm>
#include <climits>
#include <cfloat>
#include <wx/graphics.h>

geom_figure::geom_figure()
{
    clear(true);
}

geom_figure::geom_figure(coordSys* cs) : geom_figure()
{
    coord_sys_ = cs;
}

geom_figure::~geom_figure()
{
    clear(true);
}

// Resets the objects, steps, counters and reader flags; the XML document survives unless
// reset_document is set.
void geom_figure::clear(bool reset_document)
{
    objects_.clear();
    owned_.clear();
    first_by_id_.clear();
    steps_.clear();
    categories_.clear();
    title_ = "Untitled Geometry Figure";
    current_step_index_ = 0;
    step_count_ = 0;
    id_counter_ = 0;
    grabbed_ = nullptr;
    current_.reset();
    current_step_record_.reset();
    current_changeparent_.reset();
    in_figure_ = in_categories_ = in_steps_ = in_description_ = false;
    in_changeparent_ = in_from_ = in_to_ = false;
    limit_passed_ = false;
    if (reset_document)
        document_ = qmutil::XmlTree();
}

int geom_figure::add_object(std::unique_ptr<geom_obj> object)
{
    // A null object adds nothing and yields id 0.
    if (!object)
        return 0;
    // Ids read from a file may be as large as an int goes: the automatic ones stop there
    // rather than wrap round (objects then share the last id, as objects read with equal
    // ids do).
    if (object->get_id() == 0) {
        if (id_counter_ < INT_MAX)
            ++id_counter_;
        object->set_id(id_counter_);
    }
    object->set_figure(this);
    objects_.push_back(object.get());
    // emplace does not overwrite an existing id, so with duplicate ids the map keeps the first
    // object added.
    first_by_id_.emplace(object->get_id(), object.get());
    owned_.push_back(std::move(object));
    return objects_.back()->get_id();
}

geom_obj* geom_figure::find_object(int id) const
{
    // Searches in drawing order, which reorder_objects can change, whereas find_read_object
    // answers the first object added with the id.
    for (geom_obj* o : objects_)
        if (o->get_id() == id)
            return o;
    return nullptr;
}

geom_obj* geom_figure::find_read_object(int id) const
{
    const auto it = first_by_id_.find(id);
    return it == first_by_id_.end() ? nullptr : it->second;
}

std::unique_ptr<geom_obj> geom_figure::replace_object(std::size_t index, std::unique_ptr<geom_obj> object)
{
    if (index >= objects_.size() || !object)
        return nullptr;
    geom_obj* old = objects_[index];
    geom_obj* added = object.get();
    std::unique_ptr<geom_obj> released;
    for (auto& owned : owned_) {
        if (owned.get() == old) {
            released = std::move(owned);
            owned = std::move(object);
            break;
        }
    }
    // If the old object is not in owned_, the new one is destroyed on return and the figure is
    // unchanged.
    if (!released)
        return nullptr;
    objects_[index] = added;
    for (auto& [id, first] : first_by_id_)
        if (first == old)
            first = added;
    if (grabbed_ == old)
        grabbed_ = added;
    // Every object, including the new one, repoints its relations from old to added; the caller
    // then owns old.
    for (geom_obj* o : objects_)
        o->replace_relation(old, added);
    return released;
}

void geom_figure::reorder_objects(const std::vector<std::size_t>& places, const std::vector<geom_obj*>& objects)
{
    if (places.size() != objects.size())
        return;
    // The objects must be the ones already at those places, in some order.
    std::vector<geom_obj*> held;
    for (std::size_t place : places) {
        if (place >= objects_.size())
            return;
        held.push_back(objects_[place]);
    }
    // Nothing moves unless objects holds exactly the objects now at places; owned_ and the id map
    // are left as they are.
    if (!std::is_permutation(held.begin(), held.end(), objects.begin()))
        return;
    for (std::size_t k = 0; k < places.size(); ++k)
        objects_[places[k]] = objects[k];
}

std::vector<geom_obj*> geom_figure::objects_by_ids(const std::vector<int>& ids) const
{
    std::vector<geom_obj*> out;
    for (int id : ids) {
        geom_obj* o = find_object(id);
        // All or nothing: one unknown id gives an empty list.
        if (!o)
            return {};
        out.push_back(o);
    }
    return out;
}

void geom_figure::update_all()
{
    label_budget_ = geom_label_budget{};
    if (!own_labels)
        for (geom_obj* o : objects_)
            if (o->get_type() == geom_type_text)
                o->style.wraplabels = false;
    // By index: label texts added during the pass are reached in the same pass.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->update();
    // Runs after every object has updated and before the moved flags are cleared.
    number_dynamic_parallels();
    // The moved flags told the lines built on a line which end moved in this pass.
    for (geom_obj* o : objects_)
        if (o->get_type() == geom_type_line)
            static_cast<geom_line*>(o)->clear_moved();
}

const geom_step* geom_figure::current_step() const
{
    if (steps_.empty() || current_step_index_ < 0 || current_step_index_ >= static_cast<int>(steps_.size()))
        return nullptr;
    return &steps_[current_step_index_];
}

wxString geom_figure::step_description() const
{
    const geom_step* s = current_step();
    return s ? s->description : wxString();
}

void geom_figure::draw_range(int from, int to, int& lower, int& upper) const
{
    // Example: from 0 and to 0, with a current step of drawfrom 3 and drawto -1, give lower 3 and
    // upper -1, so every id from 3 up is drawn; from -1 forces lower 1.
    const geom_step* step = current_step();
    // upper < 0 means no upper bound.
    if (to > 0)
        upper = to;
    else if (to < 0)
        upper = -1;
    else
        upper = step && step->drawto != -1 ? step->drawto : -1;
    if (from > 0)
        lower = from;
    else if (from < 0)
        lower = 1;
    else
        lower = step ? step->drawfrom : 1;
}

namespace {

bool is_filled_shape(int type)
{
    return type == geom_type_triangle || type == geom_type_region || type == geom_type_ellipse;
}

} // namespace

void geom_figure::draw(wxGraphicsContext* gc, int from, int to, bool hide_text, bool fill)
{
    if (!gc)
        return;
    label_budget_ = geom_label_budget{};
    int lower, upper;
    draw_range(from, to, lower, upper);
    // The range is on ids, not on positions in objects_.
    const auto in_range = [&](const geom_obj* o) {
        return lower <= o->get_id() && (upper < 0 || o->get_id() <= upper);
    };
    // By index throughout: drawing never adds objects, but a kind may read the list.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        geom_obj* o = objects_[i];
        if (!is_filled_shape(o->get_type()) || !in_range(o))
            continue;
        // Without fill, the shape's fill is cleared only for this call, so it draws as an outline,
        // and is restored afterwards.
        if (fill) {
            o->draw(gc, true);
        } else {
            const wxColour saved = o->style.fill;
            o->style.fill = wxNullColour;
            o->draw(gc, true);
            o->style.fill = saved;
        }
    }
    // The four passes stack filled shapes, then angles, then everything else, then points on top.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->get_type() == geom_type_angle && in_range(objects_[i]))
            objects_[i]->draw(gc, true);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        geom_obj* o = objects_[i];
        const int t = o->get_type();
        if (t == geom_type_angle || t == geom_type_point || is_filled_shape(t) || !in_range(o))
            continue;
        o->draw(gc, t == geom_type_text ? !hide_text : true);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->get_type() == geom_type_point && in_range(objects_[i]))
            objects_[i]->draw(gc, true);
}

// Unlike draw, this keeps fills and does not reset the label budget.
void geom_figure::draw_filled_shapes(wxGraphicsContext* gc, int from, int to)
{
    if (!gc)
        return;
    int lower, upper;
    draw_range(from, to, lower, upper);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        geom_obj* o = objects_[i];
        if (is_filled_shape(o->get_type()) && lower <= o->get_id() && (upper < 0 || o->get_id() <= upper))
            o->draw(gc, true);
    }
}

void geom_figure::get_extents(double& xmin, double& ymin, double& xmax, double& ymax) const
{
    xmin = ymin = DBL_MAX;
    xmax = ymax = -DBL_MAX;
    bool any = false;
    for (geom_obj* o : objects_) {
        double a = DBL_MAX, b = DBL_MAX, c = -DBL_MAX, d = -DBL_MAX;
        // For an object that sets no extents, the sentinels remain and min/max ignore them.
        // Invisible objects are still measured but then skipped.
        o->get_extents(a, b, c, d);
        if (!o->style.visible)
            continue;
        any = true;
        xmin = std::min(xmin, a);
        ymin = std::min(ymin, b);
        xmax = std::max(xmax, c);
        ymax = std::max(ymax, d);
    }
    // With no visible object the box is all zeros, so rotate_about_centre turns about (0,0).
    if (!any)
        xmin = ymin = xmax = ymax = 0;
}

void geom_figure::rotate(double angle, double cx, double cy)
{
    for (geom_obj* o : objects_)
        o->rotate(angle, cx, cy);
}

void geom_figure::rotate_about_centre(double angle)
{
    double xmin, ymin, xmax, ymax;
    get_extents(xmin, ymin, xmax, ymax);
    rotate(angle, (xmin + xmax) / 2, (ymin + ymax) / 2);
}

geom_clipper geom_figure::get_view_rect() const
{
    // Without a coordinate system the result is the default all-zero rectangle.
    if (!coord_sys_)
        return geom_clipper();
    return geom_clipper(geom_pt(coord_sys_->getXMin(), coord_sys_->getYMin()),
                        geom_pt(coord_sys_->getXMax(), coord_sys_->getYMax()));
}
