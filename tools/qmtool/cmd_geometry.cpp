// qmtool geometry FIGURE.xml OUT.png [--size WxH] [--step N] [--drag X0,Y0:X1,Y1] [--dump]:
// reads a geometry figure ("geomfigure" XML, with an optional "gridProperties" child for
// the view), solves it and draws it onto a PNG image: filled shapes, then grid and axes,
// then the objects. --step goes to step N of the construction first; --drag picks the
// object at (X0, Y0) (world units, within 5 pixels) and drags it to (X1, Y1), as the
// mouse would, then solves the figure again. --dump prints every object's id, type and
// values after that.
#include "command_registry.h"
#include "image_size_arg.h"
#include "geometry/geom_arc.h"
#include "geometry/geom_ellipse.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "geometry/geom_region.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"
#include "platform/graphics/image_canvas.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <wx/graphics.h>
#include <wx/log.h>

namespace {

// Succeeds only when the text is exactly four numbers in the form X0,Y0:X1,Y1. The trailing %c
// makes sscanf return 5 when anything follows, so "1,2:3,4" passes and "1,2:3,4x" fails. %lf also
// reads "inf" and "nan", so the isfinite checks reject those.
bool parse_drag(const std::string& text, geom_pt& from, geom_pt& to)
{
    char extra = 0;
    if (std::sscanf(text.c_str(), "%lf,%lf:%lf,%lf%c", &from.m_x, &from.m_y, &to.m_x, &to.m_y, &extra) != 4)
        return false;
    return std::isfinite(from.m_x) && std::isfinite(from.m_y) && std::isfinite(to.m_x) && std::isfinite(to.m_y);
}

bool parse_step(const std::string& text, int& step)
{
    char extra = 0;
    // The count must be exactly 1, so "3" passes while "3a" (count 2) and "" fail. The check on 0
    // or more keeps -1 free to mean "no step" in run_geometry.
    return std::sscanf(text.c_str(), "%d%c", &step, &extra) == 1 && step >= 0;
}

// The grab distance in pixels. It becomes world units through the coordinate system when the drag
// picks an object, so it depends on the zoom set by --size.
constexpr int grabTolerancePx = 5;

const char* type_name(int type)
{
    // The names are indexed by get_type(). Any type outside 0 to 7 prints as "?" instead of
    // reading past the table.
    static const char* const names[] = {"point", "line", "arc", "angle", "text", "triangle", "ellipse", "region"};
    return type >= 0 && type < 8 ? names[type] : "?";
}

// Prints one line per object: the id and the type name, then values for the first class in the
// dynamic_cast chain that matches. Objects of none of these classes print only the id and the
// type. Start and end angles are added only for arcs, not for full circles.
void dump_object(geom_obj* o)
{
    std::printf("%d %s", o->get_id(), type_name(o->get_type()));
    if (auto* p = dynamic_cast<geom_point*>(o)) {
        std::printf(" x=%.6g y=%.6g", p->get_x(), p->get_y());
    } else if (auto* a = dynamic_cast<geom_arc*>(o)) {
        std::printf(" %s centre=(%.6g, %.6g) r=%.6g", a->get_subtype() == geom_arc::arc ? "arc" : "circle",
                    a->get_centre().m_x, a->get_centre().m_y, a->get_radius());
        if (a->get_subtype() == geom_arc::arc)
            std::printf(" start=%.6g end=%.6g", a->get_start_angle(), a->get_end_angle());
    } else if (auto* e = dynamic_cast<geom_ellipse*>(o)) {
        std::printf(" %s centre=(%.6g, %.6g) w=%.6g h=%.6g r=%.6g",
                    e->get_kind() == geom_ellipse::arc ? "arc" : "ellipse", e->get_centre().m_x, e->get_centre().m_y,
                    e->get_w(), e->get_h(), e->get_r());
    } else if (auto* r = dynamic_cast<geom_region*>(o)) {
        std::printf(" %s", r->is_closed() ? "closed" : "open");
        for (const geom_pt& v : r->get_points())
            std::printf(" (%.6g, %.6g)", v.m_x, v.m_y);
    } else if (auto* t = dynamic_cast<geom_text*>(o)) {
        std::printf(" at=(%.6g, %.6g) value=%.6g text=\"%s\"", t->get_x(), t->get_y(), t->get_value(),
                    t->get_text().utf8_string().c_str());
    }
    // Hidden objects are still listed and only get a "hidden" suffix.
    if (!o->style.visible)
        std::printf(" hidden");
    std::printf("\n");
}

// Exit codes: 2 for bad or missing arguments, 1 when the figure, step, drag or output fails, 0
// otherwise. A value-taking flag given as the last argument has no value, so it is taken as a
// positional argument. The first positional argument is the figure and the second is the output.
int run_geometry(const std::vector<std::string>& args)
{
    std::string figurePath, outPath;
    int width = 480, height = 360;
    bool dump = false;
    int step = -1;
    bool drag = false;
    geom_pt dragFrom, dragTo;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--size" && i + 1 < args.size()) {
            if (!parse_image_size(args[++i], width, height)) {
                std::fprintf(stderr, "qmtool geometry: size must be WxH, each 1 to %d\n", kMaxImageSide);
                return 2;
            }
        } else if (args[i] == "--step" && i + 1 < args.size()) {
            if (!parse_step(args[++i], step)) {
                std::fprintf(stderr, "qmtool geometry: the step must be a whole number, 0 or more\n");
                return 2;
            }
        } else if (args[i] == "--drag" && i + 1 < args.size()) {
            if (!parse_drag(args[++i], dragFrom, dragTo)) {
                std::fprintf(stderr, "qmtool geometry: the drag must be X0,Y0:X1,Y1 in world units\n");
                return 2;
            }
            drag = true;
        } else if (args[i] == "--dump") {
            dump = true;
        } else if (figurePath.empty()) {
            figurePath = args[i];
        } else if (outPath.empty()) {
            outPath = args[i];
        } else {
            std::fprintf(stderr, "qmtool geometry: unexpected argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    // Positional arguments fill figurePath before outPath, so a non-empty outPath also means a
    // figure was named.
    if (outPath.empty()) {
        std::fprintf(
            stderr,
            "usage: qmtool geometry FIGURE.xml OUT.png [--size WxH] [--step N] [--drag X0,Y0:X1,Y1] [--dump]\n");
        return 2;
    }

    // Silences wx log messages until the function returns. Failures are reported through
    // last_error and the messages below instead.
    wxLogNull quiet;
    // The coordinate system is sized to the image and laid out before the figure is loaded. This
    // makes pixel-to-world conversions, such as the grab tolerance, match the picture. It is
    // declared before the figure, so it outlives it.
    coordSys cs;
    cs.setDrawSize(width, height);
    cs.layout();
    geom_figure figure(&cs);
    if (!figure.load_file(wxString::FromUTF8(figurePath))) {
        std::fprintf(stderr, "qmtool geometry: cannot use '%s': %s\n", figurePath.c_str(),
                     figure.last_error().utf8_string().c_str());
        return 1;
    }
    // Stays at -1 unless --step was given. The step is applied before the drag, so the drag acts
    // on that step's state.
    if (step >= 0 && !figure.go_to_step(step)) {
        std::fprintf(stderr, "qmtool geometry: cannot go to step %d: the figure has %d steps, numbered from 0\n", step,
                     figure.step_count());
        return 1;
    }
    if (drag) {
        // Converts 5 pixels to world units along x. The result is the search radius around the
        // drag start.
        geom_obj* grabbed = figure.object_at(dragFrom.m_x, dragFrom.m_y, cs.pixelLengthToWorldX(grabTolerancePx));
        if (grabbed) {
            // Copies the mouse sequence: grab, move from the start point to the end point, solve
            // everything again so dependent objects follow, then release.
            figure.set_grabbed(grabbed);
            figure.drag_grabbed(dragFrom, dragTo);
            figure.update_all();
            figure.release_grabbed();
            std::printf("dragged object %d\n", grabbed->get_id());
        } else {
            std::fprintf(stderr, "qmtool geometry: nothing to drag at (%g, %g)\n", dragFrom.m_x, dragFrom.m_y);
            return 1;
        }
    }

    gfx::ImageCanvas canvas(width, height);
    wxGraphicsContext* context = canvas.context();
    if (!context) {
        std::fprintf(stderr, "qmtool geometry: no graphics context for drawing on an image\n");
        return 1;
    }
    // Shifts drawing so that 1-pixel lines land on whole pixels, as in a window.
    context->EnableOffset(true);
    // Fills under the grid, everything else over it.
    // A chosen step draws what that step shows; otherwise every object.
    const int range = step >= 0 ? 0 : -1;
    // The same value is passed as both ends of the range for fills and for objects. The two false
    // flags go to draw() only.
    figure.draw_filled_shapes(context, range, range);
    cs.draw(context);
    figure.draw(context, range, range, false, false);
    if (!canvas.save_png(outPath)) {
        std::fprintf(stderr, "qmtool geometry: cannot write '%s'\n", outPath.c_str());
        return 1;
    }
    // The dump comes after the PNG is written, so a failed write prints no dump.
    if (dump)
        for (geom_obj* o : figure.get_objects())
            dump_object(o);
    std::printf("%s: %dx%d, \"%s\", %d objects\n", outPath.c_str(), width, height,
                figure.get_title().utf8_string().c_str(), static_cast<int>(figure.get_objects().size()));
    return 0;
}

} // namespace

// Registers the command under "geometry" with its help text and handler.
QMTOOL_COMMAND("geometry",
               "geometry FIGURE.xml OUT.png [--size WxH] [--step N] [--drag X0,Y0:X1,Y1] [--dump] - solve and draw a "
               "geometry figure",
               run_geometry);
