/*
 * Declares the element kinds as subclasses of Node, each naming its SVG tag and copying itself
 * through CloneNode. Shape holds the common path handling: subclasses supply only BuildPath, and
 * Shape's Build calls it with fresh path data that Draw and GetBBox then use. Polygon reuses
 * Polyline's point parsing and differs by being fillable and closing its path. Copies carry only
 * what Node's copy carries and no built data, so a copy has to be built before it draws.
 */
#pragma once
// The element classes of the SVG subset (the path element is in svg_path.h).
#include "svg/svg_node.h"

namespace SVG {

class Group : public Node {
public:
    Group(Document* document, Node* parent) : Node(document, parent) {}
    Group(const Group& other) = default;
    std::string GetTagName() const override { return "g"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Group>(*this); }
    void Build(Renderer& renderer) override;
    void Draw(Renderer& renderer) override;
    // The union of the children's boxes with the origin.
    void GetBBox(double& x, double& y, double& width, double& height) const override;
};

// An element whose geometry is renderer path data, made at build time.
class Shape : public Node {
public:
    // fillable decides whether Draw fills the path before stroking it.
    Shape(Document* document, Node* parent, bool fillable) : Node(document, parent), fillable_(fillable) {}
    // path_ is left null, so the copy draws nothing and has a zero box until it is built.
    Shape(const Shape& other) : Node(other), fillable_(other.fillable_) {}
    void Build(Renderer& renderer) override;
    void Draw(Renderer& renderer) override;
    void GetBBox(double& x, double& y, double& width, double& height) const override;
    // Null before a build or when the renderer made no path data; the shape owns it and replaces
    // it on each build.
    const PathData* GetPathData() const { return path_.get(); }

protected:
    // Called by Build with new path data from the renderer, to which it adds this element's
    // outline from its attributes.
    virtual void BuildPath(PathData& path) = 0;

private:
    std::unique_ptr<PathData> path_;
    bool fillable_;
};

class Rect : public Shape {
public:
    Rect(Document* document, Node* parent);
    Rect(const Rect& other) = default;
    std::string GetTagName() const override { return "rect"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Rect>(*this); }

protected:
    void BuildPath(PathData& path) override;
};

class Circle : public Shape {
public:
    Circle(Document* document, Node* parent);
    Circle(const Circle& other) = default;
    std::string GetTagName() const override { return "circle"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Circle>(*this); }

protected:
    void BuildPath(PathData& path) override;
};

class Ellipse : public Shape {
public:
    Ellipse(Document* document, Node* parent);
    Ellipse(const Ellipse& other) = default;
    std::string GetTagName() const override { return "ellipse"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Ellipse>(*this); }

protected:
    void BuildPath(PathData& path) override;
};

// Lines and polylines are stroked only, never filled.
class Line : public Shape {
public:
    Line(Document* document, Node* parent);
    Line(const Line& other) = default;
    std::string GetTagName() const override { return "line"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Line>(*this); }

protected:
    void BuildPath(PathData& path) override;
};

class Polyline : public Shape {
public:
    Polyline(Document* document, Node* parent);
    Polyline(const Polyline& other) = default;
    std::string GetTagName() const override { return "polyline"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Polyline>(*this); }

protected:
    // Lets Polygon pass true; the public constructor makes a polyline that is never filled.
    Polyline(Document* document, Node* parent, bool fillable);
    void BuildPath(PathData& path) override;
    // Adds the points attribute as one connected run of segments, closed back to its start when
    // close is true.
    void BuildPoints(PathData& path, bool close);
};

class Polygon : public Polyline {
public:
    Polygon(Document* document, Node* parent);
    Polygon(const Polygon& other) = default;
    std::string GetTagName() const override { return "polygon"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Polygon>(*this); }

protected:
    void BuildPath(PathData& path) override;
};

class Text : public Node {
public:
    Text(Document* document, Node* parent);
    // x_ and y_ start at 0 in the copy until it is built.
    Text(const Text& other) : Node(other) {}
    std::string GetTagName() const override { return "text"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Text>(*this); }
    void Build(Renderer& renderer) override;
    void Draw(Renderer& renderer) override;
    void GetBBox(double& x, double& y, double& width, double& height) const override;
    double GetX() const { return x_; }
    double GetY() const { return y_; }

protected:
    bool DrawsText() const override { return true; }

private:
    double x_ = 0.0;
    double y_ = 0.0;
};

class Image : public Node {
public:
    Image(Document* document, Node* parent);
    // The copy has no image data and a zero box until it is built.
    Image(const Image& other) : Node(other) {}
    std::string GetTagName() const override { return "image"; }
    std::unique_ptr<Node> CloneNode() const override { return std::make_unique<Image>(*this); }
    void Build(Renderer& renderer) override;
    void Draw(Renderer& renderer) override;
    void GetBBox(double& x, double& y, double& width, double& height) const override;
    // Null before a build or when the renderer makes no image data.
    const ImageData* GetImageData() const { return image_.get(); }

private:
    std::unique_ptr<ImageData> image_;
    double x_ = 0.0;
    double y_ = 0.0;
    double width_ = 0.0;
    double height_ = 0.0;
};

} // namespace SVG
