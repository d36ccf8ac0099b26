#pragma once
// One "series" element of a graph item's file as a plotted series.
#include "graph/plot_item.h"

class wxXmlNode;

namespace qm {

// The kinds of a question's graph: line, scatter, column, spline, bar
// (graph/series_element.h reads it).
plotItem readGraphSeries(const wxXmlNode& series);

} // namespace qm
