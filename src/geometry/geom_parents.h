#pragma once
// Which construction a parent list describes, by the type codes of its first entries.
// Entries after the stated ones are not looked at.
#include "geometry/geom_obj.h"

#include <vector>

bool parents_all_of_type(const std::vector<geom_obj*>& list, int type, std::size_t n);
bool parents_point_line(const std::vector<geom_obj*>& list);
bool parents_point_arc(const std::vector<geom_obj*>& list);
bool parents_line_arc(const std::vector<geom_obj*>& list);
bool parents_arc_line(const std::vector<geom_obj*>& list);
bool parents_point_point_angle(const std::vector<geom_obj*>& list);
bool parents_line_point_point(const std::vector<geom_obj*>& list);
bool parents_arc_point_point(const std::vector<geom_obj*>& list);
bool parents_line_line_point(const std::vector<geom_obj*>& list);
