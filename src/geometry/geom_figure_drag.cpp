// Picking an object under the mouse and dragging it.
#include "geometry/geom_figure.h"

geom_obj* geom_figure::object_at(double x, double y, double tolerance) const
{
    const geom_step* step = current_step();
    if (step_count_ > 0 && step && !step->allowdrag)
        return nullptr;
    const int upper = step ? step->drawto : -1;
    const int lower = step ? step->drawfrom : 1;
    geom_obj* found = nullptr;
    for (geom_obj* o : objects_) {
        const int id = o->get_id();
        if (id < lower || (upper != -1 && id > upper))
            continue;
        if (!o->style.visible || !o->style.cangrab || !o->hit_test(x, y, tolerance))
            continue;
        // Points are what a teacher reaches for: the last point hit beats any other
        // object; without a point, the last object hit wins.
        if (o->get_type() == geom_type_point || !found || found->get_type() != geom_type_point)
            found = o;
    }
    return found;
}

void geom_figure::drag_grabbed(const geom_pt& from, const geom_pt& to)
{
    if (grabbed_)
        grabbed_->drag(from, to);
}
