/*
 * Turns a "geom" template into an SVG picture. GeomData compiles the template once and, for each
 * question, evaluates size, padding and rotation and calls drawGeometryFile. That call sets up a
 * GeomInstance from the generated XML and draws it once with texts hidden. Placement reads that
 * drawing as a raster, along with a mask for each movable label, and the figure is then drawn
 * again, cropped to the area placement chose. GeomInstance owns a coordinate system and a figure
 * that draws through it; setup must run before drawing, because it fixes the page size and the
 * margins drawFigure shifts by.
 */
#include "quizmint/figures/geom_item.h"

#include "mathcore/numeric.h"
#include "platform/finite_numbers.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/figures/heatmap/label_raster_scale.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/figures/figure_units.h"
#include "quizmint/figures/heatmap/heatmap_solver.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/figures/template_file.h"
#include "quizmint/figures/tex_label.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"
#include "util/xml_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <wx/graphics.h>
#include <wx/xml/xml.h>

namespace qm {

namespace {

// The raster of the placement: heatmap::kRasterScale times the figure at 96 dpi inside
// a frame of 50 points (label_raster_scale.h says where a figure pixel lands).
constexpr double rasterScale = heatmap::kRasterScale;
// Added on every side of the draw size, so a figure 400 pixels wide gets a raster 500 wide.
constexpr int rasterFrame = 50;
// Masks and rasters are never larger than this side, in pixels; a figure whose raster
// would be larger (a page of more than about 35 cm) keeps its labels where they are.
constexpr int largestRasterSide = 2500;

// Only a gridProperties directly inside the <geom> element is refused; one inside the generated
// figure XML is read by setup.
int compileGeomTemplate(FileReader* reader, const wxXmlNode& node)
{
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "gridProperties")
            throw LoadError("<geom> element has deprecated <gridProperties> tag inside q.xml");
    return compilePictureTemplate(reader, node, "geom");
}

// Looks only at direct element children and gives the first match, or null when there is none.
const wxXmlNode* firstChild(const wxXmlNode* root, const char* name)
{
    for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child;
    return nullptr;
}

// Keeps a side between 1 and largestRasterSide, so even an empty label gets a one-pixel mask.
int clampSide(double v)
{
    return platform::clamped_int(v, 1, largestRasterSide, 1);
}

// The figure without its movable labels, rasterised the way the placement reads it.
std::vector<std::uint8_t> rasterOf(const SvgInstance& picture, int width, int height, double offX, double offY)
{
    gfx::ImageCanvas canvas(width, height, 96.0);
    canvas.clear();
    // Three bytes per pixel, row by row, starting white; every pixel is then copied from the
    // canvas, even when no context could be had and nothing was drawn.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 255);
    if (wxGraphicsContext* gc = canvas.context()) {
        // The picture draws in points, so the frame lies at 50 pt (66.5 pixels).
        gc->Translate(rasterFrame, rasterFrame);
        // Only positive offsets move the drawing: x to the right and y upwards. A negative offset
        // leaves that direction where it is.
        gc->Translate(std::max(0.0, offX), -std::max(0.0, offY));
        gc->Scale(rasterScale, rasterScale);
        picture.draw(gc);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const gfx::Color c = canvas.pixel(x, y);
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = c.GetR();
            p[1] = c.GetG();
            p[2] = c.GetB();
        }
    return rgb;
}

LabelMask maskOf(tex_label& label, coordSys& cs)
{
    LabelMask mask;
    mask.label = &label;
    double sw = 0, sh = 0;
    label.get_size(sw, sh);
    // The label's size in world units turned into raster pixels, then clamped.
    mask.width = clampSide(cs.worldLengthToPixelX(sw));
    mask.height = clampSide(cs.worldLengthToPixelY(sh));

    SVG::SVGRenderer renderer;
    // At least one unit each way, so a label with no size still gets a document.
    std::unique_ptr<SVG::SVGContext> context(renderer.CreateSizedContext(std::max(sw, 1.0), std::max(sh, 1.0)));
    context->Scale(kFigurePixelMm, kFigurePixelMm);
    label.set_measuring(true);
    label.draw(context.get(), true);
    label.set_measuring(false);
    const SvgInstance picture(context->GetDocument().SaveToString(), wxString());

    gfx::ImageCanvas canvas(mask.width, mask.height, 96.0);
    canvas.clear();
    if (wxGraphicsContext* gc = canvas.context()) {
        gc->Scale(rasterScale, rasterScale);
        picture.draw(gc);
    }
    mask.pixels.resize(static_cast<std::size_t>(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const gfx::Color c = canvas.pixel(x, y);
            // Transparent pixels are white paper.
            const double a = c.GetA() / 255.0;
            // Luma weights, with the pixel laid over white: black at alpha 128 gives 0 × 0.502 +
            // 255 × 0.498 ≈ 127.
            const double grey = 0.299 * c.GetR() + 0.587 * c.GetG() + 0.114 * c.GetB();
            mask.pixels[static_cast<std::size_t>(y) * mask.width + x] = static_cast<std::uint8_t>(
                std::lround(grey * a + 255 * (1 - a)));
        }
    return mask;
}

bool isMovable(const tex_label& label)
{
    // Labels without text, with the text "@" or placed automatically are left out of placement.
    return !label.get_text().empty() && label.get_text() != "@" && !label.style.autoplace;
}

// A figure's values are numbers, names and short labels: a text or attribute of a
// megabyte is a runaway template's, refused before the tree holds it several times over.
qmutil::XmlLimits figureXmlLimits()
{
    qmutil::XmlLimits limits;
    // Allows 1,048,576 bytes per text or attribute.
    limits.maxTokenBytes = std::size_t(1) << 20;
    return limits;
}

} // namespace

// The template is compiled once here. The size attributes default to "0" and are kept as
// expressions, evaluated for each instance.
GeomData::GeomData(FileReader* reader, const wxXmlNode& node)
    : ImageData(reader, node),
      function(compileGeomTemplate(reader, node)),
      width(node.GetAttribute("width", "0")),
      height(node.GetAttribute("height", "0")),
      padding(node.GetAttribute("padding", "0")),
      rot(node.GetAttribute("rot", "0"))
{
}

GeomData::~GeomData()
{
    // Frees the compiled template when the data goes away.
    releasePictureTemplate(function);
}

std::unique_ptr<ImageInstance> GeomData::createInstance(Environment& scope) const
{
    return createInstance(scope, nullptr);
}

std::unique_ptr<ImageInstance> GeomData::createInstance(Environment& scope, GeomOutcome* report) const
{
    // A function id of -2 gives no picture.
    if (function == -2)
        return nullptr;
    const wxString text = scope.callFunction(function);
    const wxString name = scope.evalString(pos);
    const double W = scope.evalNumber(width), H = scope.evalNumber(height);
    const double P = scope.evalNumber(padding), R = scope.evalNumber(rot);
    GeomOutcome outcome;
    // Unreadable figure XML gives no picture. A PictureError from setup or the checks is not
    // caught here and reaches the caller.
    if (!drawGeometryFile(text.utf8_string(), W, H, P, R, outcome))
        return nullptr;
    auto picture = std::make_unique<SvgInstance>(outcome.svg, name);
    // The picture is built from outcome.svg before the outcome is moved into the report; moving it
    // first would leave the picture empty.
    if (report != nullptr)
        *report = std::move(outcome);
    return picture;
}

GeomInstance::GeomInstance(const wxString& name)
    : ImageInstance(name), coords_(std::make_unique<coordSys>()), figure_(std::make_unique<geom_figure>(coords_.get()))
{
    figure_->own_labels = false;
}

GeomInstance::~GeomInstance() = default;

bool GeomInstance::setup(const std::string& utf8Text, double W, double H, double P, double R, double& offX,
                         double& offY)
{
    // Kept so that clone can run setup again with the same inputs.
    source_ = utf8Text;
    // A size below zero is no size: the page then fits the figure.
    W_ = W = std::max(0.0, platform::finite_or(W, 0));
    H_ = H = std::max(0.0, platform::finite_or(H, 0));
    P_ = P = std::max(0.0, platform::finite_or(P, 0));
    R_ = R = platform::finite_or(R, 0);
    offX = offY = 0;
    const qmutil::XmlTree tree = readPictureXml(utf8Text, figureXmlLimits());
    if (!tree.IsOk())
        return false;
    const wxXmlNode* root = tree.GetRoot();
    // A load failure throws only when loading stopped at a limit; other failures go on with the
    // objects that were loaded.
    if (!figure_->load(root) && figure_->stopped_at_limit())
        throw PictureError(figure_->last_error());
    make_tex_labels(*figure_);
    if (const wxXmlNode* over = firstChild(root, "regionsOverGrid")) {
        const double v = std::strtod(over->GetNodeContent().utf8_string().c_str(), nullptr);
        // True for numbers of magnitude 1 or more, such as "1" or "-2"; false for "0.5", for 0 and
        // for text that is not a number.
        regionsOverGrid_ = std::isfinite(v) && std::fabs(v) >= 1;
    }

    // With either size zero, a page of 100 serves only the first layout. Otherwise the page is the
    // size plus padding on both sides: W 80 with P 5 gives 90.
    pageWidth_ = pageHeight_ = 100;
    if (W != 0 && H != 0) {
        pageWidth_ = W + 2 * P;
        pageHeight_ = H + 2 * P;
    }
    coordSys& cs = *coords_;
    // Draws the figure with no axes, no grid and unequal scaling; gridProperties may turn these on
    // later.
    auto plainView = [&cs](double width, double height) {
        cs.setDrawSize(figurePixels(width), figurePixels(height));
        cs.equalScaling = cs.originAlwaysViewable = cs.axesAlwaysViewable = false;
        cs.setAxesStyle(0);
        cs.gridStyle = 0;
    };
    plainView(pageWidth_, pageHeight_);
    // The ranges are centred on 0 and span the page, and the draw size is the page in figure
    // pixels, so one world unit is one millimetre.
    cs.xAxis.setRange(-pageWidth_ / 2, pageWidth_ / 2);
    cs.yAxis.setRange(-pageHeight_ / 2, pageHeight_ / 2);

    figure_->update_all();
    // No turn is no turn: objects that push a rotation back into their parents (arcs)
    // would otherwise move the points of a degenerate construction.
    if (R != 0) {
        // The figure turns about (W/2, H/2), which is the origin when the page fits the figure.
        figure_->rotate(R, W / 2, H / 2);
        figure_->update_all();
    }
    if (const wxXmlNode* settings = firstChild(root, "gridProperties")) {
        cs.readProperties(settings);
        cs.checkLabels("figure");
        cs.layout();
        cs.checkTicks("figure");
    }

    // The page is fitted to the figure: extents from x -10 to 30 with P 5 give the range -15 to 35
    // and a page 50 wide, with no margins. approx_zero also treats tiny sizes as zero.
    if (approx_zero(W) || approx_zero(H)) {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        figure_->get_extents(xmin, ymin, xmax, ymax);
        xmin -= P;
        ymin -= P;
        xmax += P;
        ymax += P;
        const double w = xmax - xmin, h = ymax - ymin;
        plainView(w, h);
        cs.xAxis.setRange(xmin, xmax);
        cs.yAxis.setRange(ymin, ymax);
        figure_->update_all();
        left_ = top_ = 0;
        pageWidth_ = w;
        pageHeight_ = h;
        return true;
    }

    // The draw size is now the size itself, without padding; the padding only limits the margins
    // that parts of the figure outside the ranges may add.
    cs.setDrawSize(figurePixels(W), figurePixels(H));
    figure_->update_all();
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    figure_->get_extents(xmin, ymin, xmax, ymax);
    double left = 0, right = 0, bottom = 0, top = 0;
    const double pxToMm = kFigurePixelMm, mmToPx = 1 / kFigurePixelMm;
    if (cs.xAxis.getMin() > xmin) {
        // The overflow in millimetres, but never more than P: an overflow of 3 with P 5 adds a
        // left margin of 3. offX is the same margin in figure pixels.
        left = std::min(cs.worldLengthToPixelX(cs.xAxis.getMin() - xmin) * pxToMm, P);
        offX = left * mmToPx;
    }
    if (cs.xAxis.getMax() < xmax) {
        right = std::min(cs.worldLengthToPixelX(xmax - cs.xAxis.getMax()) * pxToMm, P);
        // When both sides overflow, the right offset overwrites the left one.
        offX = -right * mmToPx;
    }
    if (cs.yAxis.getMin() > ymin) {
        bottom = std::min(std::abs(cs.worldLengthToPixelY(cs.yAxis.getMin() - ymin)) * pxToMm, P);
        offY = bottom * mmToPx;
    }
    if (cs.yAxis.getMax() < ymax) {
        top = std::min(std::abs(cs.worldLengthToPixelY(ymax - cs.yAxis.getMax())) * pxToMm, P);
        // A top overflow likewise overwrites any bottom offset.
        offY = -0.6 * top * mmToPx;
    }
    left_ = left;
    top_ = top;
    // The page grows only by the margins found, so with nothing outside the ranges it is exactly W
    // by H.
    pageWidth_ = W + left + right;
    pageHeight_ = H + top + bottom;
    return true;
}

void GeomInstance::drawFigure(wxGraphicsContext* gc, bool hideTexts) const
{
    // A null context draws nothing.
    if (gc == nullptr)
        return;
    auto* svg = dynamic_cast<SVG::SVGContext*>(gc);
    gfx::Graphics graphics;
    gfx::Unit unit = gfx::Unit::Pixel;
    gfx::Matrix transform;
    gc->PushState();
    if (svg != nullptr) {
        // SVG contexts are in figure pixels already, so they only shift by the margins.
        svg->Translate(left_ / kFigurePixelMm, top_ / kFigurePixelMm);
    } else {
        graphics = gfx::Graphics::FromContext(gc);
        unit = graphics.GetPageUnit();
        transform = graphics.GetTransform();
        graphics.SetPageUnit(gfx::Unit::Pixel);
        const double dpiX = graphics.GetDpiX(), dpiY = graphics.GetDpiY();
        // The page unit has been switched to pixels, so a millimetre offset is converted at the
        // device DPI: 10 mm at 96 dpi becomes about 37.8 pixels.
        if (unit == gfx::Unit::Millimeter)
            graphics.SetTransform(gfx::Matrix(transform.M11(), transform.M12(), transform.M21(), transform.M22(),
                                              static_cast<float>(transform.OffsetX() * dpiX / 25.4),
                                              static_cast<float>(transform.OffsetY() * dpiY / 25.4)));
        // Figure pixels are then scaled to device pixels, and the margins are applied in figure
        // pixels.
        graphics.ScaleTransform(dpiX / kFigurePixelsPerInch, dpiY / kFigurePixelsPerInch);
        graphics.TranslateTransform(left_ / kFigurePixelMm, top_ / kFigurePixelMm);
    }
    // Without regionsOverGrid, filled shapes are drawn before the grid, so its lines lie over
    // them.
    if (!regionsOverGrid_)
        figure_->draw_filled_shapes(gc, -1, -1);
    // The grid is left out of the hidden-text pass that placement reads; the axes are drawn in
    // both passes.
    coords_->drawGridIf(gc, !hideTexts);
    coords_->drawAxes(gc);
    figure_->draw(gc, -1, -1, hideTexts, regionsOverGrid_);
    // Only a Graphics taken from the context (on the non-SVG path) has its unit and transform put
    // back.
    if (graphics.IsValid()) {
        graphics.SetTransform(transform);
        graphics.SetPageUnit(unit);
    }
    gc->PopState();
}

std::unique_ptr<ImageInstance> GeomInstance::clone() const
{
    // The copy reads the same figure again: its objects are its own.
    auto copy = std::make_unique<GeomInstance>(getName());
    double offX = 0, offY = 0;
    copy->setup(source_, W_, H_, P_, R_, offX, offY);
    const std::vector<geom_obj*>& mine = figure_->get_objects();
    const std::vector<geom_obj*>& theirs = copy->figure_->get_objects();
    // Labels are matched by their index in the object lists, so each label keeps the position and
    // alignment placement gave it.
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
        const auto* from = dynamic_cast<const tex_label*>(mine[i]);
        auto* to = dynamic_cast<tex_label*>(theirs[i]);
        if (from && to) {
            to->set_position(from->get_position());
            to->style.alignment = from->style.alignment;
        }
    }
    copy->left_ = left_;
    copy->top_ = top_;
    copy->pageWidth_ = pageWidth_;
    copy->pageHeight_ = pageHeight_;
    copy->regionsOverGrid_ = regionsOverGrid_;
    return copy;
}

void GeomInstance::getSize(double& width, double& height) const
{
    width = pageWidth_;
    height = pageHeight_;
}

void GeomInstance::draw(wxGraphicsContext* gc) const
{
    drawFigure(gc, false);
}

void GeomInstance::save(XmlWriter&) const
{
    throw SaveError("GeomInstance save() unimplemented.");
}

PlacementInput preparePlacement(GeomInstance& instance, const SvgInstance& hidden, double offX, double offY)
{
    PlacementInput input;
    coordSys& cs = instance.coords();
    // A raster larger than 2500 pixels either way means no placement: a draw size of 2400 fits,
    // 2401 does not.
    input.fits = cs.getDrawSize().GetWidth() + 2 * rasterFrame <= largestRasterSide &&
                 cs.getDrawSize().GetHeight() + 2 * rasterFrame <= largestRasterSide;
    if (!input.fits)
        return input;
    input.width = clampSide(cs.getDrawSize().GetWidth() + 2.0 * rasterFrame);
    input.height = clampSide(cs.getDrawSize().GetHeight() + 2.0 * rasterFrame);
    input.rgb = rasterOf(hidden, input.width, input.height, offX, offY);
    // Rounds halves up: 2.5 gives 3 and -2.5 gives -2.
    input.offsetX = static_cast<int>(std::floor(offX + 0.5));
    input.offsetY = static_cast<int>(std::floor(offY + 0.5));
    // One mask for each movable label, in the figure's object order.
    for (geom_obj* object : instance.figure().get_objects())
        if (auto* label = dynamic_cast<tex_label*>(object); label && isMovable(*label))
            input.masks.push_back(maskOf(*label, cs));
    return input;
}

bool drawGeometryFile(const std::string& utf8Text, double W, double H, double P, double R, GeomOutcome& outcome)
{
    // A temporary instance: only its SVG, sizes and label boxes leave through `outcome`.
    GeomInstance instance{wxString()};
    double offX = 0, offY = 0;
    if (!instance.setup(utf8Text, W, H, P, R, offX, offY))
        return false;
    instance.getSize(outcome.pageWidth, outcome.pageHeight);
    coordSys& cs = instance.coords();

    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> first(renderer.CreateSizedContext(outcome.pageWidth, outcome.pageHeight));
    first->Scale(kFigurePixelMm, kFigurePixelMm);
    // The first pass hides the texts and the grid; its SVG is what placement rasterises.
    instance.drawFigure(first.get(), true);
    outcome.hiddenTextSvg = first->GetDocument().SaveToString();
    const SvgInstance hidden(outcome.hiddenTextSvg, wxString());

    PlacementInput input = preparePlacement(instance, hidden, offX, offY);
    double cropX = 0, cropY = 0, cropW = 0, cropH = 0;
    std::vector<const tex_label*> placed;
    // Placement returns the labels it placed and sets the crop rectangle. Without it, the crop is
    // the whole page scaled by 6 and 5, which the divisions below undo: a page of 100 by 80 gives
    // a crop of 600 by 400.
    if (input.fits) {
        placed = place_figure_labels(instance.figure(), input.rgb.data(), input.width, input.height, input.offsetX,
                                     input.offsetY, input.masks, labelPlacementMargin, cropX, cropY, cropW, cropH);
    } else {
        cropW = outcome.pageWidth * 6.0;
        cropH = outcome.pageHeight * 5.0;
    }
    const std::vector<LabelMask>& masks = input.masks;

    for (const LabelMask& mask : masks) {
        GeomLabelOutcome o;
        o.text = mask.label->get_text().utf8_string();
        o.placed = std::find(placed.begin(), placed.end(), mask.label) != placed.end();
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        mask.label->get_extents(xmin, ymin, xmax, ymax);
        // Each label's box is given in figure pixels. Pixel y grows downwards, so the top comes
        // from ymax and the height runs from ymax down to ymin.
        o.x = cs.worldToPixelXD(xmin);
        o.y = cs.worldToPixelYD(ymax);
        o.width = cs.worldToPixelXD(xmax) - o.x;
        o.height = cs.worldToPixelYD(ymin) - o.y;
        outcome.labels.push_back(o);
    }

    // The final picture takes the crop's size and origin divided by the same 6 and 5, and is at
    // least one unit each way.
    std::unique_ptr<SVG::SVGContext> last(
        renderer.CreateSizedContext(std::max(cropW / 6.0, 1.0), std::max(cropH / 5.0, 1.0)));
    last->Translate(cropX / 6.0, cropY / 5.0);
    last->Scale(kFigurePixelMm, kFigurePixelMm);
    instance.drawFigure(last.get(), false);
    checkPictureKept(last->GetDocument());
    outcome.svg = last->GetDocument().SaveToString();
    return true;
}

} // namespace qm
