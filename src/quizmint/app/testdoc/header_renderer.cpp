#include "quizmint/app/testdoc/header_renderer.h"

#include "platform/graphics/image.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

namespace {

std::unique_ptr<HeaderRenderer>& installed()
{
    static std::unique_ptr<HeaderRenderer> renderer = std::make_unique<RichTextHeaderRenderer>();
    return renderer;
}

} // namespace

HeaderRenderer& header_renderer()
{
    return *installed();
}

std::unique_ptr<HeaderRenderer> set_header_renderer(std::unique_ptr<HeaderRenderer> renderer)
{
    std::unique_ptr<HeaderRenderer> old = std::move(installed());
    installed() = renderer ? std::move(renderer) : std::make_unique<RichTextHeaderRenderer>();
    return old;
}

std::unique_ptr<gfx::Metafile> RichTextHeaderRenderer::Render(const wxString& rtf, double widthMm, double& heightMm)
{
    return richtext::render_to_picture(richtext::read_rtf(rtf), widthMm, &heightMm);
}
