#pragma once
// The <geom> picture item: a template file that expands to a geometry figure. Each
// variation's figure is drawn in figure pixels, its TeX labels are moved to free places
// by the label placement, the picture is cropped to the ink and recorded as SVG.
#include "geometry/geom_figure.h"
#include "quizmint/figures/figure_coord_sys.h"
#include "quizmint/figures/heatmap/heatmap_solver.h"
#include "quizmint/quizmintcore/layout_items.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class SvgInstance;
struct GeomOutcome;

class GeomData : public ImageData {
public:
    // Throws LoadError for a <geom> element holding "gridProperties", without a file or
    // with a file the database does not hold.
    GeomData(FileReader* reader, const wxXmlNode& node);
    ~GeomData() override;
    GeomData(const GeomData&) = delete;
    GeomData& operator=(const GeomData&) = delete;
    // The SVG picture; null when the template did not compile or its text is not XML.
    // Throws PictureError for a text beyond the readers' bounds (GeomInstance::setup).
    std::unique_ptr<ImageInstance> createInstance(Environment& scope) const override;
    // The same, with where each label went when outcome is given.
    std::unique_ptr<ImageInstance> createInstance(Environment& scope, GeomOutcome* outcome) const;

private:
    int function = -2;
    wxString width, height, padding, rot;
};

// One figure on its page: the document, its coordinate system and the page around it.
class GeomInstance : public ImageInstance {
public:
    explicit GeomInstance(const wxString& name);
    ~GeomInstance() override;
    GeomInstance(const GeomInstance&) = delete;
    GeomInstance& operator=(const GeomInstance&) = delete;

    // Reads the figure XML and sets up the page: W x H millimetres plus padding P on
    // every side (W or H 0: the page fits the figure), the figure turned by R radians
    // about (W/2, H/2). False when the text is not XML; throws PictureError when it goes
    // beyond a bound of the XML or figure reader (size, nesting, objects). Offsets of the
    // raster (pixels) come back for the label placement.
    bool setup(const std::string& utf8Text, double W, double H, double P, double R, double& offX, double& offY);

    // The whole figure with grid and axes; hideTexts leaves the movable labels out.
    void drawFigure(wxGraphicsContext* gc, bool hideTexts) const;

    std::unique_ptr<ImageInstance> clone() const override;
    void getSize(double& width, double& height) const override;
    void draw(wxGraphicsContext* gc) const override;
    // Throws SaveError: figures are saved as their SVG pictures.
    void save(XmlWriter& writer) const override;

    geom_figure& figure() { return *figure_; }
    coordSys& coords() { return *coords_; }
    double leftMargin() const { return left_; }
    double topMargin() const { return top_; }
    bool regionsOverGrid() const { return regionsOverGrid_; }

private:
    std::unique_ptr<coordSys> coords_;
    std::unique_ptr<geom_figure> figure_;
    double left_ = 0, top_ = 0;
    double pageWidth_ = 100, pageHeight_ = 100;
    bool regionsOverGrid_ = false;
    // What setup read, so that a clone can build the same figure.
    std::string source_;
    double W_ = 0, H_ = 0, P_ = 0, R_ = 0;
};

// Where the placement put one movable label.
struct GeomLabelOutcome {
    std::string text;
    bool placed = false;
    // The label's box in figure pixels of the coordinate system.
    double x = 0, y = 0, width = 0, height = 0;
};

struct GeomOutcome {
    std::string svg;                      // the final picture
    std::string hiddenTextSvg;            // the figure without its movable labels, uncropped
    double pageWidth = 0, pageHeight = 0; // millimetres of the uncropped page
    std::vector<GeomLabelOutcome> labels;
};

// What the label placement reads: the figure without its movable labels as an RGB
// raster (heatmap::kRasterScale times the figure at 96 dpi in a frame), its offsets, and one grey mask per
// movable label. Empty (fits false) for a page too large to rasterise.
// The frame of the raster the placement reads, in its pixels at heatmap::kRasterScale times 96 dpi.
constexpr int labelPlacementMargin = 50;
struct PlacementInput {
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    std::vector<LabelMask> masks;
    bool fits = false;
};
PlacementInput preparePlacement(GeomInstance& instance, const SvgInstance& hiddenLabels, double offX, double offY);

// Runs a geometry file as the item does. False when the text has no root element;
// throws PictureError as GeomInstance::setup does.
bool drawGeometryFile(const std::string& utf8Text, double W, double H, double P, double R, GeomOutcome& outcome);

} // namespace qm
