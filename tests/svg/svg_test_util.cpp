/*
 * Converts between SVG text and SVG::Document for tests, reading through the shared XML reader and
 * writing into an in-memory wx stream.
 */
#include "svg_test_util.h"

#include "util/xml_reader.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace svgtest {

bool load_svg_text(SVG::Document& document, const std::string& text)
{
    const qmutil::XmlTree xml = qmutil::read_xml(text);
    return document.LoadXml(xml.GetRoot());
}

std::string save_svg_text(const SVG::Document& document)
{
    wxMemoryOutputStream out;
    document.Save(out);
    std::string bytes(out.GetLength(), '\0');
    // Nothing is copied when the document wrote no bytes.
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace svgtest
