// TexResult::draw on a wxGraphicsContext. Kept apart from the rest of TexResult so that
// a command-line tool that typesets and measures links no part of wxWidgets' GUI library.
#include "tex/dvi/tex_result.h"

#include "platform/graphics/graphics.h"

void TexResult::draw(wxGraphicsContext* context, double scale, bool white) const
{
    gfx::Graphics graphics = gfx::Graphics::FromContext(context);
    draw(&graphics, scale, white);
}
