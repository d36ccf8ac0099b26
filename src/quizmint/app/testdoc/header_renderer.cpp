/*
 * Provides the single rich-text renderer as a function-local static created on first use. Its
 * Render reads the RTF into a document model and renders that model to a picture, filling in the
 * height and cuts through the given references.
 */
#include "quizmint/app/testdoc/header_renderer.h"

#include "platform/graphics/image.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

HeaderRenderer& header_renderer()
{
    static RichTextHeaderRenderer renderer;
    return renderer;
}

std::unique_ptr<gfx::Metafile> RichTextHeaderRenderer::Render(const wxString& rtf, double widthMm, double shownToMm,
                                                              double& heightMm, std::vector<double>& cuts,
                                                              bool& readWhole, bool& tallerThanPicture)
{
    const richtext::Document document = richtext::read_rtf(rtf);
    // Whether the reader took in all of the text is reported separately, because the picture is
    // still rendered from what was read.
    readWhole = document.complete;
    return richtext::render_to_picture(document, widthMm, &heightMm, &cuts, shownToMm, &tallerThanPicture);
}
