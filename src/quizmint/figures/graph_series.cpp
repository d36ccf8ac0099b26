/*
 * Reads one "series" element with the question-graph set of series kinds.
 */
#include "quizmint/figures/graph_series.h"

#include "graph/series_element.h"

namespace qm {

plotItem readGraphSeries(const wxXmlNode& series)
{
    return readSeriesElement(series, seriesKinds::questionGraph);
}

} // namespace qm
