#include "quizmint/figures/svg_item.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/figures/template_file.h"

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
    const wxString text = scope.callFunction(function);
    const wxString name = scope.evalString(pos);
    return std::make_unique<SvgInstance>(text.utf8_string(), name);
}

} // namespace qm
