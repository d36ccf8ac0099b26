/*
 * Each constructor fills the SVG document from text, a node, a tree or another document, and then
 * builds it with a renderer that has no graphics target. getSize converts the document's bounding
 * box from points to millimetres. draw switches the context to points, draws, and restores the
 * caller's unit, transform and clip afterwards, including when drawing throws.
 */
#include "quizmint/quizmintcore/svg_instance.h"

#include "platform/graphics/graphics.h"
#include "svg/gdiplus_renderer.h"
#include "util/xml_reader.h"

#include <wx/graphics.h>
#include <wx/xml/xml.h>

namespace qm {

SvgInstance::SvgInstance(const std::string& utf8Text, const wxString& name) : ImageInstance(name)
{
    doc.LoadXml(qmutil::read_xml(utf8Text));
    build();
}

SvgInstance::SvgInstance(const wxXmlNode* svgRoot, const wxString& name) : ImageInstance(name)
{
    // A null root skips loading and builds the document as it is.
    if (svgRoot != nullptr)
        doc.LoadXml(svgRoot);
    build();
}

SvgInstance::SvgInstance(qmutil::XmlTree svgTree, const wxString& name) : ImageInstance(name)
{
    doc.LoadXml(std::move(svgTree));
    build();
}

SvgInstance::SvgInstance(const SVG::Document& document, const wxString& name) : ImageInstance(name), doc(document)
{
    build();
}

SvgInstance::SvgInstance(const SvgInstance& other) : ImageInstance(other), doc(other.doc)
{
    build();
}

void SvgInstance::build()
{
    SVG::GdiplusRenderer builder(nullptr);
    doc.Build(builder);
}

std::unique_ptr<ImageInstance> SvgInstance::clone() const
{
    return std::make_unique<SvgInstance>(*this);
}

void SvgInstance::getSize(double& width, double& height) const
{
    double x = 0, y = 0, w = 0, h = 0;
    doc.GetBBox(x, y, w, h);
    // 72 points are 25.4 mm, so a box 144 pt wide gives 50.8 mm.
    width = w * 25.4 / 72;
    height = h * 25.4 / 72;
}

void SvgInstance::draw(wxGraphicsContext* gc) const
{
    if (gc == nullptr)
        return;
    gfx::Graphics graphics = gfx::Graphics::FromContext(gc);
    const gfx::Unit unit = graphics.GetPageUnit();
    const gfx::Matrix transform = graphics.GetTransform();
    const gfx::Region clip = graphics.GetClip();
    graphics.SetPageUnit(gfx::Unit::Point);
    // Only the offsets are rescaled, by 72/25.4, because the unit changed from millimetres to
    // points; an offset of 10 mm becomes about 28.35 points, while scale and rotation keep their
    // values.
    if (unit == gfx::Unit::Millimeter) {
        // The origin stays where it was on the page.
        const float k = 72.0f / 25.4f;
        graphics.SetTransform(gfx::Matrix(transform.M11(), transform.M12(), transform.M21(), transform.M22(),
                                          static_cast<float>(transform.OffsetX()) * k,
                                          static_cast<float>(transform.OffsetY()) * k));
    }
    SVG::GdiplusRenderer renderer(&graphics);
    try {
        doc.Draw(renderer);
    } catch (...) {
        graphics.SetTransform(transform);
        graphics.SetPageUnit(unit);
        graphics.SetClip(clip);
        throw;
    }
    graphics.SetTransform(transform);
    graphics.SetPageUnit(unit);
    graphics.SetClip(clip);
}

void SvgInstance::save(XmlWriter& writer) const
{
    doc.ToXml(writer);
}

} // namespace qm
