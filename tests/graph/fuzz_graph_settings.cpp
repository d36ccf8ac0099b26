// Any bytes read as a graph's settings: the reader, the layout, the drawing and the writer
// finish with finite axis ranges, and the written settings read back the same.
#include "graph/coord_sys.h"
#include "util/xml_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

bool load(const std::string& text, qmutil::XmlTree& doc)
{
    doc = qmutil::read_xml(text);
    return doc.IsOk();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer wx;
    wxLogNull quiet;
    qmutil::XmlTree doc;
    if (!load(std::string(reinterpret_cast<const char*>(data), size), doc))
        return 0;

    coordSys cs;
    cs.readProperties(doc.GetRoot());
    cs.setDrawSize(64, 48);
    cs.layout();
    if (!std::isfinite(cs.xAxis.getMin()) || !std::isfinite(cs.yAxis.getMax()) || !(cs.xAxis.getLength() > 0))
        std::abort();
    plotItem item;
    item.type = plotColumn;
    item.points = {{{0, 1}, {1, -2}, {2, 3}}};
    cs.addPlotItem(item);
    item.type = plotSpline;
    cs.addPlotItem(item);
    wxImage image(64, 48);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc)
            cs.draw(gc.get());
    }

    const std::string written = cs.writeProperties();
    qmutil::XmlTree again;
    if (!load(written, again))
        std::abort();
    coordSys copy;
    copy.readProperties(again.GetRoot());
    if (copy.writeProperties() != written)
        std::abort();
    return 0;
}
