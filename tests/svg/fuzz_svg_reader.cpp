// Fuzz entry point for the SVG reader: parse, load, build, draw and write.
#include "logging_renderer.h"
#include "svg_test_util.h"

#include "svg/style_property.h"
#include "svg/svg_document.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer initializer;
    static const bool registered = (register_svg_presentation_attributes(), true);
    (void)registered;
    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    wxXmlDocument xml;
    if (!xml.Load(in, "UTF-8"))
        return 0;
    SVG::Document document;
    const bool loaded = document.LoadXml(xml.GetRoot());
    SVG::ReleaseXmlTree(xml);
    if (!loaded)
        return 0;
    svgtest::LoggingRenderer renderer;
    document.Build(renderer);
    document.Draw(renderer);
    (void)svgtest::save_svg_text(document);
    return 0;
}
