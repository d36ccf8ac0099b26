#include "tex/dvi/tex_result.h"

#include "tex/dvi/dvi_label_scan.h"

#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"

void TexResult::compute_labels(double scale)
{
    if (!texwx::dvi_may_have_labels(dvi_))
        return; // nothing to place: no fonts needed
    // Labels that no character precedes on their line (the end of the text, a label at a
    // line's start) are placed without loading the fonts.
    const int mode = texwx::dvi_labels_follow_glyphs(dvi_) ? texwx::DviRenderer::measuring
                                                           : texwx::DviRenderer::measuring_without_fonts;
    // A screen-resolution surface of our own: label positions need no display.
    gfx::ImageCanvas screen(1, 1, 96.0);
    texwx::DviRenderer renderer(mode, &screen.graphics(), dvi_, scale, &labels_);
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
