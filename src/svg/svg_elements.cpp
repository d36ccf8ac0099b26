/*
 * Implements the element kinds, each of which turns its attributes into lengths at build time and
 * then draws from what it built. Shapes make renderer path data in Build through their BuildPath
 * and only fill or stroke that path in Draw. Text and images keep the positions read in Build, and
 * groups build and draw their children in order. Draw therefore expects Build to have run, and a
 * node whose renderer gave no path or image data draws nothing. Shape and image boxes come from
 * the built values, so they are zero before a build.
 */
#include "svg/svg_elements.h"

#include "svg/svg_document.h"
#include "svg/value_parsers.h"

#include <algorithm>

namespace SVG {

namespace {

// Each kind's own attributes.
constexpr const char* kRectAttributes[] = {"x", "y", "width", "height", "rx", "ry"};
constexpr const char* kCircleAttributes[] = {"r", "cx", "cy"};
constexpr const char* kEllipseAttributes[] = {"rx", "ry", "cx", "cy"};
constexpr const char* kLineAttributes[] = {"x1", "y1", "x2", "y2"};
constexpr const char* kPolylineAttributes[] = {"points"};
constexpr const char* kTextAttributes[] = {"text", "x", "y"};
constexpr const char* kImageAttributes[] = {"xlink:href", "x", "y", "width", "height"};

} // namespace

void Group::Build(Renderer& renderer)
{
    Node::Build(renderer);
    for (const auto& child : Children())
        child->Build(renderer);
}

void Group::Draw(Renderer& renderer)
{
    DrawTransformed(renderer, [&] {
        const ClipBox& box = GetClipBox();
        double ox = 0.0;
        double oy = 0.0;
        double ow = 0.0;
        double oh = 0.0;
        // A box width of zero or less turns clipping off for this group.
        const bool clipping = box.width > 0.0;
        if (clipping) {
            // The group's box is intersected with the current clip, so the clip never widens.
            // Example: clip 0,0,100,100 and box 50,50,100,100 give 50,50,50,50.
            renderer.GetClipBounds(ox, oy, ow, oh);
            const double left = std::max(ox, box.x);
            const double top = std::max(oy, box.y);
            const double right = std::min(ox + ow, box.x + box.width);
            const double bottom = std::min(oy + oh, box.y + box.height);
            // Nothing of the group can show where its box and the clip do not meet.
            if (!(right > left) || !(bottom > top))
                return;
            renderer.SetClip(left, top, right - left, bottom - top);
        }
        for (const auto& child : Children())
            child->Draw(renderer);
        // Puts back the clip read before, so siblings drawn after the group are not cut by its
        // box.
        if (clipping)
            renderer.SetClip(ox, oy, ow, oh);
    });
}

void Group::GetBBox(double& x, double& y, double& width, double& height) const
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    for (const auto& child : Children()) {
        double cx = 0.0;
        double cy = 0.0;
        double cw = 0.0;
        double ch = 0.0;
        child->GetBBox(cx, cy, cw, ch);
        // Because the bounds start at 0, a group whose only child spans x 10 to 20 reports x 0 and
        // width 20.
        left = std::min(left, cx);
        top = std::min(top, cy);
        right = std::max(right, cx + cw);
        bottom = std::max(bottom, cy + ch);
    }
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
}

void Shape::Build(Renderer& renderer)
{
    Node::Build(renderer);
    // The old path is freed before the new one is made, and a null result makes Draw skip the
    // shape.
    path_.reset();
    path_ = renderer.CreatePathData();
    if (path_)
        BuildPath(*path_);
}

void Shape::Draw(Renderer& renderer)
{
    if (!path_)
        return;
    DrawTransformed(renderer, [&] {
        // Fill goes first so the stroke lies on top of it; shapes made unfillable are only
        // stroked.
        if (fillable_)
            renderer.FillPath(*path_, *style_data_);
        renderer.StrokePath(*path_, *style_data_);
    });
}

void Shape::GetBBox(double& x, double& y, double& width, double& height) const
{
    if (path_) {
        path_->GetBounds(x, y, width, height);
    } else {
        x = y = width = height = 0.0;
    }
}

Rect::Rect(Document* document, Node* parent) : Shape(document, parent, true)
{
    DeclareAttributes(kRectAttributes);
}

void Rect::BuildPath(PathData& path)
{
    const double x = HorizontalLength(Attribute("x"));
    const double y = VerticalLength(Attribute("y"));
    const double x1 = x + HorizontalLength(Attribute("width"));
    const double y1 = y + VerticalLength(Attribute("height"));
    const std::string rx_text = Attribute("rx");
    const std::string ry_text = Attribute("ry");
    double rx = HorizontalLength(rx_text);
    double ry = VerticalLength(ry_text);
    // A missing radius takes the other's value: rx "5" alone gives rx = ry = 5. With both missing
    // both are 0, and the square-cornered outline is drawn.
    if (rx_text.empty() && !ry_text.empty())
        rx = ry;
    if (ry_text.empty() && !rx_text.empty())
        ry = rx;
    // The rounded outline starts on the top edge and goes around the right, bottom and left sides,
    // each corner an arc that ends where the next straight side begins.
    if (rx != 0.0 && ry != 0.0) {
        path.MoveTo(x + rx, y);
        path.LineTo(x1 - rx, y);
        path.ArcTo(rx, ry, 0.0, x1, y + ry, false, true);
        path.LineTo(x1, y1 - ry);
        path.ArcTo(rx, ry, 0.0, x1 - rx, y1, false, true);
        path.LineTo(x + rx, y1);
        path.ArcTo(rx, ry, 0.0, x, y1 - ry, false, true);
        path.LineTo(x, y + ry);
        path.ArcTo(rx, ry, 0.0, x + rx, y, false, true);
        path.Close();
    } else {
        path.MoveTo(x, y);
        path.LineTo(x1, y);
        path.LineTo(x1, y1);
        path.LineTo(x, y1);
        path.Close();
    }
}

Circle::Circle(Document* document, Node* parent) : Shape(document, parent, true)
{
    DeclareAttributes(kCircleAttributes);
}

namespace {

// A closed ellipse of two half arcs, starting from its leftmost point.
void add_ellipse(PathData& path, double cx, double cy, double rx, double ry)
{
    path.MoveTo(cx - rx, cy);
    // Each arc ends at the opposite end of the horizontal axis, so the two together cover the
    // whole ellipse.
    path.ArcTo(rx, ry, 0.0, cx + rx, cy, false, true);
    path.ArcTo(rx, ry, 0.0, cx - rx, cy, false, true);
    path.Close();
}

} // namespace

void Circle::BuildPath(PathData& path)
{
    // One radius serves both axes, and it is read as a horizontal length.
    const double r = HorizontalLength(Attribute("r"));
    const double cx = HorizontalLength(Attribute("cx"));
    const double cy = VerticalLength(Attribute("cy"));
    add_ellipse(path, cx, cy, r, r);
}

Ellipse::Ellipse(Document* document, Node* parent) : Shape(document, parent, true)
{
    DeclareAttributes(kEllipseAttributes);
}

void Ellipse::BuildPath(PathData& path)
{
    const double rx = HorizontalLength(Attribute("rx"));
    const double ry = VerticalLength(Attribute("ry"));
    const double cx = HorizontalLength(Attribute("cx"));
    const double cy = VerticalLength(Attribute("cy"));
    add_ellipse(path, cx, cy, rx, ry);
}

Line::Line(Document* document, Node* parent) : Shape(document, parent, false)
{
    DeclareAttributes(kLineAttributes);
}

void Line::BuildPath(PathData& path)
{
    path.MoveTo(HorizontalLength(Attribute("x1")), VerticalLength(Attribute("y1")));
    path.LineTo(HorizontalLength(Attribute("x2")), VerticalLength(Attribute("y2")));
}

Polyline::Polyline(Document* document, Node* parent) : Polyline(document, parent, false) {}

Polyline::Polyline(Document* document, Node* parent, bool fillable) : Shape(document, parent, fillable)
{
    DeclareAttributes(kPolylineAttributes);
}

void Polyline::BuildPath(PathData& path)
{
    BuildPoints(path, false);
}

void Polyline::BuildPoints(PathData& path, bool close)
{
    // The coordinates in pairs, read one pair at a time: a graph's polyline holds a million.
    const std::string points = Attribute("points");
    std::string::size_type pos = 0;
    std::string x, y;
    // A list with fewer than two numbers adds no point, and an unpaired last number is left out.
    // Example: "0,0 10,5 20" gives a move to (0,0) and one line to (10,5).
    if (next_token(points, " ,", pos, x) && next_token(points, " ,", pos, y)) {
        path.MoveTo(HorizontalLength(x), VerticalLength(y));
        while (next_token(points, " ,", pos, x) && next_token(points, " ,", pos, y))
            path.LineTo(HorizontalLength(x), VerticalLength(y));
    }
    // Only polygons pass close, which joins the last point back to the first.
    if (close)
        path.Close();
}

Polygon::Polygon(Document* document, Node* parent) : Polyline(document, parent, true) {}

void Polygon::BuildPath(PathData& path)
{
    BuildPoints(path, true);
}

Text::Text(Document* document, Node* parent) : Node(document, parent)
{
    DeclareAttributes(kTextAttributes);
}

void Text::Build(Renderer& renderer)
{
    Node::Build(renderer);
    x_ = HorizontalLength(Attribute("x"));
    y_ = VerticalLength(Attribute("y"));
}

void Text::Draw(Renderer& renderer)
{
    DrawTransformed(renderer, [&] {
        const std::string text = Attribute("text");
        double width = 0.0;
        double height = 0.0;
        double descent = 0.0;
        renderer.MeasureText(text, width, height, descent, *style_data_);
        double shift = 0.0;
        // Anchor 1 centres the measured text on x_ and anchor 2 makes it end at x_; any other
        // value starts it there. Example: width 40 at x_ 100 starts the text at 80 or at 60.
        if (style_.GetTextAnchor() == 1)
            shift = width / 2.0;
        else if (style_.GetTextAnchor() == 2)
            shift = width;
        renderer.DrawText(text, x_ - shift, y_, *style_data_);
    });
}

void Text::GetBBox(double& x, double& y, double& width, double& height) const
{
    const double size = style_.GetFont().GetSize();
    height = size;
    // The width is estimated, not measured: the font size times the byte count of the text.
    // Example: size 12 and "abc" give 36.
    width = size * static_cast<double>(Attribute("text").size());
    x = x_;
    // The same anchor shift as Draw, applied to the estimated width.
    if (style_.GetTextAnchor() == 1)
        x = x_ - width / 2.0;
    else if (style_.GetTextAnchor() == 2)
        x = x_ - width;
    y = y_;
}

Image::Image(Document* document, Node* parent) : Node(document, parent)
{
    DeclareAttributes(kImageAttributes);
}

void Image::Build(Renderer& renderer)
{
    Node::Build(renderer);
    // The old image is freed before the new one is made, and a null result makes Draw skip the
    // image.
    image_.reset();
    image_ = renderer.CreateImageData();
    if (image_)
        image_->Set(Attribute("xlink:href"));
    // Positions are read even when the renderer made no image, so GetBBox still reports them.
    x_ = HorizontalLength(Attribute("x"));
    y_ = VerticalLength(Attribute("y"));
    width_ = HorizontalLength(Attribute("width"));
    height_ = VerticalLength(Attribute("height"));
}

void Image::Draw(Renderer& renderer)
{
    if (!image_)
        return;
    DrawTransformed(renderer, [&] { renderer.DrawImage(*image_, x_, y_, width_, height_, *style_data_); });
}

void Image::GetBBox(double& x, double& y, double& width, double& height) const
{
    x = x_;
    y = y_;
    width = width_;
    height = height_;
}

} // namespace SVG
