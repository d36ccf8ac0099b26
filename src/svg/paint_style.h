#pragma once
// The style record of an SVG node: colours, the font, the CSS box part and the drawing
// fields, and how a computed style (property id -> value text) is applied to it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Property id -> value text, in ascending id order.
using ComputedStyle = std::map<int, std::string>;

struct StyleColour {
    StyleColour() = default;
    StyleColour(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b), set(1) {}

    // "#rrggbb", "none", or one of the names red, green, blue, white, black; anything
    // else is none.
    static StyleColour Parse(const std::string& text);

    bool IsSet() const { return set != 0; }
    bool operator==(const StyleColour&) const = default;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t set = 0;
};

class FontStyle {
public:
    double GetSize() const { return size_; }
    const std::string& GetFamily() const { return family_; }
    int GetStyle() const { return style_; }
    int GetWeight() const { return weight_; }
    int GetVariant() const { return variant_; }

    void Reset() { *this = FontStyle(); }
    // Applies the font properties (family, size, style, variant, weight) of the map.
    void Apply(const ComputedStyle& style);

    bool operator==(const FontStyle&) const = default;

private:
    double size_ = 12.0;
    std::string family_ = "serif";
    int style_ = 0; // 0 normal, 1 italic, 2 oblique
    int weight_ = 400;
    int variant_ = 0; // 1 small-caps
};

enum BoxSide { kSideTop = 0, kSideBottom = 1, kSideLeft = 2, kSideRight = 3 };

class BoxStyle {
public:
    BoxStyle();
    BoxStyle(const BoxStyle& other);
    BoxStyle& operator=(const BoxStyle& other);
    BoxStyle(BoxStyle&&) noexcept = default;
    BoxStyle& operator=(BoxStyle&&) noexcept = default;
    ~BoxStyle();

    void Reset();
    // Font first, then the box properties, in ascending id order.
    void Apply(const ComputedStyle& style);
    // Copies the font and the colour.
    void Inherit(const BoxStyle& other);

    const FontStyle& GetFont() const { return font_; }
    double GetMargin(int side) const { return GetBox().margins[side]; }
    double GetPadding(int side) const { return GetBox().paddings[side]; }
    double GetBorderWidth(int side) const { return GetBox().border_widths[side]; }
    int GetBorderStyle(int side) const { return GetBox().border_styles[side]; }
    StyleColour GetBorderColour(int side) const { return GetBox().border_colours[side]; }
    StyleColour GetColour() const { return colour_; }
    StyleColour GetBackgroundColour() const { return GetBox().background; }
    int GetTextAlign() const { return GetBox().text_align; }

    void SetFontSize(const std::string& value);
    void SetFontFamily(const std::string& value);
    void SetFontStyle(const std::string& value);
    void SetFontWeight(const std::string& value);
    void SetFontVariant(const std::string& value);
    void SetFont(const std::string& value);

    // parse_length with this style's font size.
    double ParseLength(const std::string& text, double reference, int unit_code) const;

    bool operator==(const BoxStyle& other) const;

private:
    // The box properties. Few elements of a picture set any, so they are kept apart and
    // made when the first is set: a picture of many shapes holds none of them.
    struct Box {
        std::array<double, 4> margins{0.0, 0.0, 0.0, 0.0};
        std::array<double, 4> paddings{0.0, 0.0, 0.0, 0.0};
        std::array<double, 4> border_widths{1.0, 1.0, 1.0, 1.0};
        std::array<int, 4> border_styles{0, 0, 0, 0};
        std::array<StyleColour, 4> border_colours{StyleColour(0, 0, 0), StyleColour(0, 0, 0), StyleColour(0, 0, 0),
                                                  StyleColour(0, 0, 0)};
        StyleColour background;
        int text_align = 0; // 0 left, 1 right, 2 center, 3 justify

        bool operator==(const Box&) const = default;
    };
    // The box properties set, or their defaults.
    const Box& GetBox() const;
    // The box properties to set, made on first use.
    Box& OwnBox();
    void ApplyBorder(int side, const std::string& value);
    void ApplyFourSides(std::array<double, 4>& sides, const std::string& value);

    std::unique_ptr<Box> box_;
    StyleColour colour_;
    FontStyle font_;
};

class PaintStyle : public BoxStyle {
public:
    PaintStyle();

    // Drawing fields back to their defaults; the box part and the font stay.
    void Reset();
    // Font, colour and the drawing fields except the dashes.
    void Inherit(const PaintStyle& other);
    void Apply(const ComputedStyle& style);

    void SetFill(const std::string& value);
    void SetStroke(const std::string& value);
    void SetStrokeWidth(const std::string& value);
    void SetDashArray(const std::string& value);
    void SetDashOffset(const std::string& value);
    void SetLineCap(const std::string& value);
    void SetLineJoin(const std::string& value);
    void SetFillRule(const std::string& value);
    void SetTextAnchor(const std::string& value);

    StyleColour GetFill() const { return fill_; }
    StyleColour GetStroke() const { return stroke_; }
    double GetStrokeWidth() const { return stroke_width_; }
    std::vector<double>& GetDashArray() { return dashes_; }
    const std::vector<double>& GetDashArray() const { return dashes_; }
    double GetDashOffset() const { return dash_offset_; }
    int GetLineCap() const { return line_cap_; }   // 0 butt, 1 round, 2 square
    int GetLineJoin() const { return line_join_; } // 0 miter, 1 round, 2 bevel
    int GetFillRule() const { return fill_rule_; } // 0 nonzero, 1 evenodd
    int GetTextAnchor() const { return anchor_; }  // 0 start, 1 middle, 2 end

    bool operator==(const PaintStyle&) const = default;

private:
    StyleColour fill_;
    StyleColour stroke_;
    double stroke_width_ = 1.0;
    std::vector<double> dashes_;
    double dash_offset_ = 0.0;
    int line_cap_ = 0;
    int line_join_ = 0;
    int fill_rule_ = 0;
    int anchor_ = 0;
};
