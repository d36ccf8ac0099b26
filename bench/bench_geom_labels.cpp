// bench-libs: qm_figures
// The label placement of geometry figures: 20 labels of a polygon, its diagonals and
// a circle placed on an 80 x 60 mm figure (maps, fitness over the labels' boxes, group
// search, single labels), and the whole geometry item (three recordings, raster,
// masks, placement) for the same figure.
#include "platform/graphics/font.h"
#include "quizmint/figures/geom_item.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"
#include "tex/fonts/dvi_font.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

// Twenty labelled points: a decagon, its centre's ring of ten and the lines between.
std::string figure()
{
    // Ids are given in order of creation. Points 1 to 20 alternate between the outer ring (odd
    // ids) and the inner ring (even ids), so the two regions below are 21 and 22 and the texts are
    // 23 to 42.
    std::string xml = "<geomfigure>";
    int id = 1;
    for (int i = 0; i < 10; ++i) {
        const double t = 2 * 3.14159265358979 * i / 10;
        char point[160];
        // The outer ring lies on an ellipse of 25 by 22. The inner ring lies on one of 11 by 10,
        // turned by 0.3 radians so its points fall between the outer ones.
        std::snprintf(point, sizeof point, "<point id=\"%d\" x=\"%.3f\" y=\"%.3f\"/>", id++, 25 * std::cos(t),
                      22 * std::sin(t));
        xml += point;
        std::snprintf(point, sizeof point, "<point id=\"%d\" x=\"%.3f\" y=\"%.3f\"/>", id++, 11 * std::cos(t + 0.3),
                      10 * std::sin(t + 0.3));
        xml += point;
    }
    // Region 21 joins the odd ids (the outer ring); region 22 joins the even ids (the inner ring).
    xml += "<region id=\"" + std::to_string(id++) + "\" type=\"closed\">";
    for (int i = 0; i < 10; ++i)
        xml += "<parent ref=\"" + std::to_string(1 + 2 * i) + "\"/>";
    xml += "</region><region id=\"" + std::to_string(id++) + "\" type=\"closed\">";
    for (int i = 0; i < 10; ++i)
        xml += "<parent ref=\"" + std::to_string(2 + 2 * i) + "\"/>";
    xml += "</region>";
    // Text i is attached to point i + 1 and labelled 'A' + i. Every third text, starting from A,
    // takes the subscript "_1": A_1, D_1, G_1, J_1, M_1, P_1 and S_1.
    for (int i = 0; i < 20; ++i) {
        xml += "<text id=\"" + std::to_string(id++) + "\" type=\"attached\" label=\"";
        xml += static_cast<char>('A' + i);
        xml += i % 3 == 0 ? "_1" : "";
        xml += "\"><parent ref=\"" + std::to_string(1 + i) + "\"/></text>";
    }
    return xml + "</geomfigure>";
}

std::unique_ptr<gfx::PrivateFontCollection> load_fonts()
{
    auto fonts = std::make_unique<gfx::PrivateFontCollection>();
    wxFFileInputStream file(std::string(QM_DATA_DIR) + "/fonts.dat");
    // A fonts.dat that cannot be opened leaves the collection empty, and it is returned that way.
    if (!file.IsOk())
        return fonts;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    // GetNextEntry gives null after the last entry, which ends the loop; the unique_ptr owns each
    // entry in turn.
    while (entry.reset(zip.GetNextEntry()), entry) {
        const std::string name = entry->GetName().ToStdString();
        if (name != "cmmi9.FONT" && name != "cmr9.FONT" && name != "cmsy9.FONT")
            continue;
        std::vector<char> bytes;
        char buffer[65536];
        // Each kept entry is read whole, 64 KiB at a time, before it is added.
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.insert(bytes.end(), buffer, buffer + zip.LastRead());
        // The entry's name without its five-character ".FONT" suffix is the name registered, so
        // "cmr9.FONT" becomes "cmr9".
        fonts->AddMemoryFont(bytes.data(), bytes.size(), name.substr(0, name.size() - 5));
    }
    return fonts;
}

struct Fonts {
    // The collection is loaded before the constructor body runs, so both setters receive it
    // already filled.
    std::unique_ptr<gfx::PrivateFontCollection> collection = load_fonts();
    Fonts()
    {
        set_font_collection(collection.get());
        SVG::set_svg_font_collection(collection.get());
    }
};

void BM_PlaceTwentyLabels(benchmark::State& state)
{
    // Because it is static, the fonts are loaded and registered on this benchmark's first run
    // only.
    static Fonts fonts;
    qm::GeomInstance instance{wxString()};
    double offX = 0, offY = 0;
    // Everything before the loop is done once: the figure, its SVG recording and the placement
    // input prepared from that recording. Only place_figure_labels is timed.
    instance.setup(figure(), 80, 60, 0, 0, offX, offY);
    double w = 0, h = 0;
    instance.getSize(w, h);
    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> context(renderer.CreateSizedContext(w, h));
    context->Scale(25.4 / 160, 25.4 / 160);
    instance.drawFigure(context.get(), true);
    wxMemoryOutputStream out;
    context->GetDocument().Save(out);
    // The string is sized to the stream's length first, so CopyTo fills it in place.
    std::string text(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    const qm::SvgInstance hidden(text, wxString());
    const qm::PlacementInput input = qm::preparePlacement(instance, hidden, offX, offY);
    std::size_t placed = 0;
    for (auto _ : state) {
        double x = 0, y = 0, cw = 0, ch = 0;
        // placed keeps the label count of the last iteration, and DoNotOptimize on cw keeps the
        // call's results from being discarded.
        placed = qm::place_figure_labels(instance.figure(), input.rgb.data(), input.width, input.height, input.offsetX,
                                         input.offsetY, input.masks, qm::labelPlacementMargin, x, y, cw, ch)
                     .size();
        benchmark::DoNotOptimize(cw);
    }
    // labels counts the masks handed to placement; placed counts the labels it returned.
    state.counters["labels"] = static_cast<double>(input.masks.size());
    state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_PlaceTwentyLabels)->Unit(benchmark::kMillisecond);

void BM_WholeGeometryItem(benchmark::State& state)
{
    static Fonts fonts;
    const std::string text = figure();
    // Each iteration runs the whole item from the figure text, with a fresh outcome.
    for (auto _ : state) {
        qm::GeomOutcome outcome;
        qm::drawGeometryFile(text, 80, 60, 0, 0, outcome);
        benchmark::DoNotOptimize(outcome.svg.data());
    }
}
BENCHMARK(BM_WholeGeometryItem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // wxWidgets is initialised for the whole run, before any stream or font is used.
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
