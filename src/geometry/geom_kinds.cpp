/*
 * Maps figure element names to object kinds. geom_is_object_element accepts eight names, and
 * geom_create_kind builds a default-constructed object for each of the same eight names. Any other
 * name is rejected by the first function and gives null from the second, so a new kind has to be
 * added to both lists.
 */
#include "geometry/geom_kinds.h"

#include "geometry/geom_angle.h"
#include "geometry/geom_arc.h"
#include "geometry/geom_ellipse.h"
#include "geometry/geom_line.h"
#include "geometry/geom_point.h"
#include "geometry/geom_region.h"
#include "geometry/geom_text.h"
#include "geometry/geom_triangle.h"

bool geom_is_object_element(const wxString& name)
{
    return name == "point" || name == "line" || name == "arc" || name == "angle" || name == "text" ||
           name == "triangle" || name == "ellipse" || name == "region";
}

// Compares the name against each kind in turn and returns on the first match; "circle" or any
// other unlisted name falls through to null.
std::unique_ptr<geom_obj> geom_create_kind(const wxString& name)
{
    if (name == "point")
        return std::make_unique<geom_point>();
    if (name == "line")
        return std::make_unique<geom_line>();
    if (name == "angle")
        return std::make_unique<geom_angle>();
    if (name == "arc")
        return std::make_unique<geom_arc>();
    if (name == "text")
        return std::make_unique<geom_text>();
    if (name == "ellipse")
        return std::make_unique<geom_ellipse>();
    if (name == "triangle")
        return std::make_unique<geom_triangle>();
    if (name == "region")
        return std::make_unique<geom_region>();
    return nullptr;
}
