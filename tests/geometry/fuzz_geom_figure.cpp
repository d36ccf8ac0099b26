// Any bytes read as a geometry figure: reading, solving, extents, rotation and drawing
// finish without a fault, whatever kinds, references, label formats or numbers it holds;
// so do its steps, picking and dragging, and labels moved into attached texts.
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
    // Half the inputs as the geometry item reads them: labels handed to attached texts.
    figure.own_labels = size % 2 == 0;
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
    // Steps, picking and dragging, as a window drives them.
    figure.last_step();
    figure.go_to_step(1);
    if (geom_obj* grabbed = figure.object_at(a, b, 1.0)) {
        figure.set_grabbed(grabbed);
        figure.drag_grabbed(geom_pt(a, b), geom_pt(c, d));
        figure.update_all();
        figure.release_grabbed();
    }
    figure.step_back();
    figure.first_step();
    figure.reload();
    return 0;
}
