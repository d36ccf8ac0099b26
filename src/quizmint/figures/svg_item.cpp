#include "quizmint/figures/svg_item.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/figures/template_file.h"
#include "svg/svg_document.h"

namespace qm {

SvgData::SvgData(FileReader* reader, const wxXmlNode& node)
    : ImageData(reader, node), function(compilePictureTemplate(reader, node, "svg"))
{
}

SvgData::~SvgData()
{
    releasePictureTemplate(function);
}

std::unique_ptr<ImageInstance> SvgData::createInstance(Environment& scope) const
{
    if (function == -2)
        return nullptr;
    // The picture keeps elements down to the SVG reader's depth; deeper ones are refused
    // here rather than dropped there.
    qmutil::XmlLimits limits;
    limits.maxDepth = SVG::kMaxNestingDepth + 1;
    // The printed text goes before the picture is built from it.
    qmutil::XmlTree tree = [&] {
        const std::string text = scope.callFunction(function).utf8_string();
        return readPictureXml(text, limits);
    }();
    const wxString name = scope.evalString(pos);
    return std::make_unique<SvgInstance>(std::move(tree), name);
}

} // namespace qm
