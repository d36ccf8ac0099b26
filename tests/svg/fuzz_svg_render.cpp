// Fuzz entry point for drawing SVG: parse, load, build with the drawing-layer renderer and
// draw on a small canvas (paths, arcs, pens, text, PNG and DVI images).
#include "svg_test_util.h"

#include "platform/graphics/image_canvas.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_document.h"
#include "tex/files/tex_exceptions.h"

#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer initializer;
    SVG::Document document;
    if (!svgtest::load_svg_text(document, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    SVG::GdiplusRenderer builder(nullptr);
    document.Build(builder);
    gfx::ImageCanvas canvas(64, 64, 24.0);
    canvas.graphics().SetPageUnit(gfx::Unit::Point);
    SVG::GdiplusRenderer renderer(&canvas.graphics());
    try {
        document.Draw(renderer);
    } catch (const texwx::DviError&) {
        // A typeset image that cannot be read reaches the caller by design.
    }
    return 0;
}
