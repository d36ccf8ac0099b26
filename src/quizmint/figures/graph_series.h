#pragma once
// One "series" element of a graph item's file as a plotted series.
#include "graph/plot_item.h"

class wxXmlNode;

namespace qm {

// d: x y pairs split at commas and white space (an odd last number is dropped); colour
// (default BLACK); type line, scatter, column, spline, bar; colwidth; colpos left, mid,
// right; start and end decorations arrow, filled, circle, smallarrow.
plotItem readGraphSeries(const wxXmlNode& series);

} // namespace qm
