// Any bytes as the expanded text of a graph item: the figure is drawn and recorded, and
// the recorded text makes a picture whose size is the page's.
#include "quizmint/figures/graph_item.h"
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
    std::string svg;
    if (!qm::drawGraphFile(std::string(reinterpret_cast<const char*>(data), size), 40, 30, svg))
        return 0;
    const qm::SvgInstance picture(svg, "f");
    double w = 0, h = 0;
    picture.getSize(w, h);
    if (std::fabs(w - 40) > 1e-3 || std::fabs(h - 30) > 1e-3)
        std::abort();
    return 0;
}
