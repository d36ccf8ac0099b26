/*
 * Registers factories for the picture elements "svg", "graph" and "geom", each building the
 * matching picture data from the file reader and the element's XML node.
 */
#include "quizmint/figures/figure_items.h"

#include "quizmint/figures/geom_item.h"
#include "quizmint/figures/graph_item.h"
#include "quizmint/figures/svg_item.h"

namespace qm {

void registerFigureItems()
{
    registerPictureItem("svg", [](FileReader* reader, const wxXmlNode& node) -> std::unique_ptr<ImageData> {
        return std::make_unique<SvgData>(reader, node);
    });
    registerPictureItem("graph", [](FileReader* reader, const wxXmlNode& node) -> std::unique_ptr<ImageData> {
        return std::make_unique<GraphData>(reader, node);
    });
    registerPictureItem("geom", [](FileReader* reader, const wxXmlNode& node) -> std::unique_ptr<ImageData> {
        return std::make_unique<GeomData>(reader, node);
    });
}

} // namespace qm
