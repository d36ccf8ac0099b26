#include "tex/dvi/tex_result.h"

#include "tex/dvi/dvi_label_scan.h"

#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"

void TexResult::compute_labels(double scale)
{
    if (!texwx::dvi_may_have_labels(dvi_))
        return; // nothing to place: no fonts needed
    // A screen-resolution surface of our own: label positions need no display.
    gfx::ImageCanvas screen(1, 1, 96.0);
    texwx::DviRenderer renderer(texwx::DviRenderer::measuring, &screen.graphics(), dvi_, scale, &labels_);
    renderer.render();
}

std::vector<TexResult::Position>& TexResult::label_positions(const std::string& name)
{
    return labels_[name];
}

void TexResult::draw(gfx::Graphics* graphics, double scale, bool white) const
{
    texwx::DviRenderer renderer(texwx::DviRenderer::drawing, graphics, dvi_, scale, nullptr);
    if (white)
        renderer.render(gfx::Color(255, 255, 255));
    else
        renderer.render();
}
