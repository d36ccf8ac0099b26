/*
 * Tests whether a parent list begins with a given sequence of object type codes, which tells a
 * construction which form of parents it was given. Each named test fixes one sequence and
 * delegates to starts_with_types, while parents_all_of_type checks that the first n entries share
 * one type. A list shorter than the sequence fails before any entry is read. Later entries are
 * ignored, so {point, line, text} passes parents_point_line.
 */
#include "geometry/geom_parents.h"

#include <initializer_list>

namespace {

bool starts_with_types(const std::vector<geom_obj*>& list, std::initializer_list<int> types)
{
    if (list.size() < types.size())
        return false;
    std::size_t i = 0;
    // Entries are compared pairwise in order, and the first mismatch fails.
    for (int t : types)
        if (list[i++]->get_type() != t)
            return false;
    return true;
}

} // namespace

bool parents_all_of_type(const std::vector<geom_obj*>& list, int type, std::size_t n)
{
    // An n of 0 passes for any list, including an empty one.
    if (list.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (list[i]->get_type() != type)
            return false;
    return true;
}

bool parents_point_line(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_point, geom_type_line});
}
bool parents_point_arc(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_point, geom_type_arc});
}
bool parents_line_arc(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_line, geom_type_arc});
}
bool parents_arc_line(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_arc, geom_type_line});
}
bool parents_point_point_angle(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_point, geom_type_point, geom_type_angle});
}
bool parents_line_point_point(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_line, geom_type_point, geom_type_point});
}
bool parents_arc_point_point(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_arc, geom_type_point, geom_type_point});
}
bool parents_line_line_point(const std::vector<geom_obj*>& l)
{
    return starts_with_types(l, {geom_type_line, geom_type_line, geom_type_point});
}
