// Fuzz entry: DVI bytes are drawn and measured on a small image surface. Damaged DVI may
// only end the pass with a DviError, and the surface must draw afterwards as before. A
// DVI the label walk calls label-free must measure without labels and without error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/image_canvas.h"
#include "tex/dvi/dvi_label_scan.h"
#include "tex/dvi/dvi_renderer.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"
#include "tex/fonts/dvi_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // TeX font names look up an empty private collection, not the installed fonts.
    static gfx::PrivateFontCollection no_fonts;
    static gfx::ImageCanvas canvas(48, 48);
    set_font_collection(&no_fonts);
    gfx::Graphics& g = canvas.graphics();
    g.ResetTransform();
    g.SetPageUnit(gfx::Unit::Millimeter);
    const gfx::Matrix before = g.GetTransform();

    const std::string dvi(reinterpret_cast<const char*>(data), size);
    if (!texwx::dvi_may_have_labels(dvi)) {
        texwx::DviLabelMap labels;
        texwx::DviRenderer renderer(texwx::DviRenderer::measuring, &g, dvi, 1.0, &labels);
        try {
            renderer.render();
        } catch (const texwx::DviError&) {
            __builtin_trap();
        }
        if (!labels.empty())
            __builtin_trap();
    }

    TexResult result(dvi);
    try {
        result.compute_labels(1.0);
    } catch (const texwx::DviError&) {
    }
    try {
        result.draw(&g, 1.0, false);
    } catch (const texwx::DviError&) {
    }
    if (g.GetPageUnit() != gfx::Unit::Millimeter)
        __builtin_trap();
    const gfx::Matrix after = g.GetTransform();
    for (int i = 0; i < 6; ++i) {
        const double d = after.elements()[i] - before.elements()[i];
        if (d > 1e-6 || d < -1e-6)
            __builtin_trap();
    }
    if (g.FillRectangle(gfx::SolidBrush(gfx::Color(0, 0, 0)), 0, 0, 1, 1) != gfx::Status::Ok)
        __builtin_trap();
    return 0;
}
