#pragma once
// The root of an SVG picture: owner of the tree, of the stylesheet and of the document
// scale that turns the picture's user units into points. Read from and written as SVG
// text (svg_io.cpp).
#include "svg/css_stylesheet.h"
#include "svg/svg_node.h"
#include "util/xml_reader.h"

#include <memory>
#include <optional>
#include <string>

class XmlWriter;
class wxXmlNode;
class wxOutputStream;

namespace SVG {

// Elements nested deeper than this below the root are skipped by the reader.
constexpr int kMaxNestingDepth = 200;

class Document : public Node {
public:
    Document();
    Document(const Document& other);
    Document& operator=(const Document&) = delete;
    ~Document() override = default;

    std::string GetTagName() const override { return "svg"; }
    std::unique_ptr<Node> CloneNode() const override;
    std::unique_ptr<Node> CopyTree(Document* document, Node* parent) const override;
    void Build(Renderer& renderer) override;
    void Draw(Renderer& renderer) override;
    // (0, 0, width, height) with the width and height attributes in points, unscaled.
    void GetBBox(double& x, double& y, double& width, double& height) const override;

    // The style data of a node of this style: during a build, the data of the node built
    // before it when their styles are the same (a picture's many like elements share one).
    std::shared_ptr<const StyleData> StyleDataFor(const PaintStyle& style, bool text, Renderer& renderer);
    // New style data of this style, or null when the renderer makes none.
    static std::shared_ptr<const StyleData> MakeStyleData(const PaintStyle& style, bool text, Renderer& renderer);

    double GetXScale() const { return x_scale_; }
    double GetYScale() const { return y_scale_; }
    CSS::Stylesheet& GetStylesheet() { return stylesheet_; }
    const CSS::Stylesheet& GetStylesheet() const { return stylesheet_; }

    // Reading and writing SVG text. The tree comes from the bounded XML reader
    // (util/xml_reader.h).
    bool LoadXml(const wxXmlNode* root);
    // The same from a tree given up to the document: its nodes are freed as they are read.
    bool LoadXml(qmutil::XmlTree tree);
    bool LoadFile(const std::string& file_name);
    void WriteXml(XmlWriter& writer, const Node& node) const;
    void ToXml(XmlWriter& writer) const;
    void Save(wxOutputStream& stream) const;
    // The document as Save writes it.
    std::string SaveToString() const;
    // What Save's text holds, as the XML reader counts it: whether a test that keeps
    // this picture can be read again.
    qmutil::XmlCounts CountSavedText() const;

private:
    bool Load(wxXmlNode* root, bool owned);

    // The style data made last in the build under way (none outside one).
    struct LastStyle {
        PaintStyle style;
        bool text = false;
        std::shared_ptr<const StyleData> data;
    };
    bool building_ = false;
    std::optional<LastStyle> last_style_;
    double x_scale_ = 1.0;
    double y_scale_ = 1.0;
    CSS::Stylesheet stylesheet_;
};

} // namespace SVG
