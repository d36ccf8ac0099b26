#pragma once
// The object kinds a figure element can name, and their construction with defaults.
#include "geometry/geom_obj.h"

#include <memory>
#include <wx/string.h>

// True for the eight element names of objects (point, line, arc, angle, text,
// triangle, ellipse, region).
bool geom_is_object_element(const wxString& name);
// A new object of the named kind, or null for a kind this program does not draw yet.
std::unique_ptr<geom_obj> geom_create_kind(const wxString& name);
