// Any bytes as the expanded text of a geometry item: the figure is drawn, its labels
// placed and the picture recorded; the same text gives the same picture every time.
#include "quizmint/figures/geom_item.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/svg_instance.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <wx/init.h>
#include <wx/log.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer wx;
    wxLogNull quiet;
    if (size > 64 * 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    qm::GeomOutcome first, second;
    try {
        if (!qm::drawGeometryFile(text, 40, 30, 3, 0.3, first))
            return 0;
    } catch (const qm::PictureError&) {
        // A figure past a bound of its reader fails its question: nothing is drawn.
        return 0;
    }
    if (!qm::drawGeometryFile(text, 40, 30, 3, 0.3, second) || first.svg != second.svg)
        std::abort();
    const qm::SvgInstance picture(first.svg, "f");
    double w = 0, h = 0;
    picture.getSize(w, h);
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0)
        std::abort();
    return 0;
}
