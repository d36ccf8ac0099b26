#pragma once
// The coordinate system of figures: a graph without a window that also reads the cut
// ranges, the arrow heads and the fit to the plot extents.
#include "graph/coord_sys.h"

namespace qm {

class coordSys : public ::coordSys {
public:
    // Ticks and grid are limited to [min, max] when max > min.
    double cutxMin = 1, cutxMax = -1;
    double cutyMin = 1, cutyMax = -1;
    // 1 bottom end of the y axis, 2 its top end, 4 left end of the x axis, 8 its right end.
    int arrowStyle = 15;
    bool actualExtents = false;

    // The graph settings plus cutxMin, cutxMax, cutyMin, cutyMax, arrowStyle and
    // actualExtents among the children of every element the reading visits.
    void readProperties(const wxXmlNode* node) override;
};

} // namespace qm
