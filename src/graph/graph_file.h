#pragma once
// Graph files of the developer tools (qmtool graph, qmgui graph): a "gridProperties"
// element with the graph's settings, beside which "series" and "point" elements give
// plot items and marked points to try the drawing out.
//
// Series elements are read by series_element.h, every kind allowed. Point attributes: x, y, colour, style (0 diamond, 1
// square, 2 circle), size and label.
#include "graph/coord_sys.h"

#include <string>
#include <wx/string.h>

// Reads the file's text into the graph (settings, then a layout at its draw size, then
// the items). Returns an empty text, or what is wrong with the file.
wxString loadGraphFile(coordSys& graph, const std::string& text);
