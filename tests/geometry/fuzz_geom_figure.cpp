// Any bytes read as a geometry figure: reading, solving, extents, rotation and drawing
// finish without a fault, whatever kinds, references, label formats or numbers it holds.
#include "geometry/geom_figure.h"
#include "graph/coord_sys.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer wx;
    wxLogNull quiet;
    coordSys cs;
    cs.setDrawSize(64, 48);
    cs.layout();
    geom_figure figure(&cs);
    if (!figure.load_text(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    figure.update_all();
    double a, b, c, d;
    figure.get_extents(a, b, c, d);
    wxImage image(64, 48);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc) {
            figure.draw_filled_shapes(gc.get(), -1, -1);
            figure.draw(gc.get(), -1, -1, false, false);
            figure.draw(gc.get(), 0, 0, true, true);
        }
    }
    figure.rotate_about_centre(0.5);
    figure.reload();
    return 0;
}
