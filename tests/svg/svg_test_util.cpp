#include "svg_test_util.h"

#include "svg/style_property.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace svgtest {

bool load_svg_text(SVG::Document& document, const std::string& text)
{
    register_svg_presentation_attributes();
    wxLogNull quiet;
    wxMemoryInputStream in(text.data(), text.size());
    wxXmlDocument xml;
    if (!xml.Load(in, "UTF-8"))
        return false;
    const bool loaded = document.LoadXml(xml.GetRoot());
    SVG::ReleaseXmlTree(xml);
    return loaded;
}

std::string save_svg_text(const SVG::Document& document)
{
    wxMemoryOutputStream out;
    document.Save(out);
    std::string bytes(out.GetLength(), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace svgtest
