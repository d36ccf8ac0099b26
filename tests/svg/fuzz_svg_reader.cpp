// Fuzz entry point for the SVG reader: parse, load, build, draw and write.
#include "logging_renderer.h"
#include "svg_test_util.h"

#include "svg/svg_document.h"
#include "util/xml_reader.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initializer sets up wxWidgets on the first input only and stays in place for the
    // rest of the fuzzing process.
    static wxInitializer initializer;
    wxLogNull quiet;
    const qmutil::XmlTree xml = qmutil::read_xml(data, size);
    SVG::Document document;
    const bool loaded = document.LoadXml(xml.GetRoot());
    // Inputs that do not load as an SVG document end here; only loaded ones are built, drawn and
    // written back out.
    if (!loaded)
        return 0;
    svgtest::LoggingRenderer renderer;
    document.Build(renderer);
    document.Draw(renderer);
    (void)svgtest::save_svg_text(document);
    return 0;
}
