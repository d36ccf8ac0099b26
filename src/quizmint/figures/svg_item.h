#pragma once
// The <svg> picture item: a template file that expands to SVG text.
#include "quizmint/quizmintcore/layout_items.h"

namespace qm {

class SvgData : public ImageData {
public:
    SvgData(FileReader* reader, const wxXmlNode& node);
    ~SvgData() override;
    SvgData(const SvgData&) = delete;
    SvgData& operator=(const SvgData&) = delete;
    // Null when the template did not compile.
    std::unique_ptr<ImageInstance> createInstance(Environment& scope) const override;

private:
    int function = -2;
};

} // namespace qm
