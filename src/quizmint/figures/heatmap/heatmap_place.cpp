// The entry of the label placement: the run over one figure, the positions written
// back into its labels and the crop box of the picture.
#include "geometry/geom_figure.h"
#include "graph/coord_sys.h"
#include "quizmint/figures/heatmap/heatmap_solver.h"
#include "quizmint/figures/tex_label.h"

namespace qm {

// Runs the heatmap placement over one figure: a solver built from the masks, margin and offsets
// gets the picture, label budget and grid flag, collects the labels and runs. Each placed label is
// then moved from map pixels to world coordinates and returned, and the solver's crop box is
// written into x, y, width and height.
std::vector<const tex_label*> place_figure_labels(geom_figure& figure, const std::uint8_t* rgb, int w, int h,
                                                  int offsetX, int offsetY, const std::vector<LabelMask>& masks,
                                                  int margin, double& x, double& y, double& width, double& height)
{
    using namespace heatmap;
    heatmap_log("============= >Enter Heatmap> =============");
    HeatMapSolver solver(masks, margin, offsetX, offsetY);
    solver.setImage(rgb, w, h);
    solver.setLabelBudget(figure.label_budget());
    const ::coordSys* cs = figure.get_coord_sys();
    // Without a coordinate system the grid flag stays off.
    solver.setGridFlag(cs != nullptr && (cs->gridStyle != 0 || cs->axesAlwaysViewable));
    solver.collect(figure);
    solver.run();
    std::vector<const tex_label*> placed;
    for (const auto& owned : solver.labels()) {
        const HeatMapLabel& label = *owned;
        // A placed label in a figure without a coordinate system is still logged as not solved and
        // keeps its position.
        if (label.placed && cs != nullptr) {
            // Removes ink centre, border and scaled margin, then scales: final x 120, ink centre
            // 10, border 5, margin 0 give 105 map pixels.
            const double px = (label.finalPosition.x - label.inkCentre.x - border - heatmap::kMarginScale * margin) *
                              heatmap::kFigurePixelsPerMapPixel;
            const double py = (label.finalPosition.y - label.inkCentre.y - border - heatmap::kMarginScale * margin) *
                              heatmap::kFigurePixelsPerMapPixel;
            label.object->set_position(geom_pt(cs->pixelToWorldX(truncInt(px)), cs->pixelToWorldY(truncInt(py))));
            label.object->style.alignment = geom_align_top | geom_align_left;
            placed.push_back(label.object);
            heatmap_log("End Label: '%s' x=%d y=%d", label.text.c_str(), label.finalPosition.x, label.finalPosition.y);
        } else {
            heatmap_log("End Label: '%s' not solved!", label.text.c_str());
        }
    }
    solver.cropBox(x, y, width, height);
    heatmap_log("Dimensions: %f %f", width, height);
    heatmap_log("============= <Leave Heatmap< =============");
    heatmap_log("%s", "");
    heatmap_log("%s", "");
    return placed;
}

} // namespace qm
