/*
 * Turns style text into the colour, font, box and drawing fields of BoxStyle and PaintStyle.
 * PaintStyle::Apply runs BoxStyle::Apply first, and that applies the font before anything else, so
 * every length parsed after it reads the new font size. Box fields live in a Box that OwnBox
 * allocates on the first write. Readers go through GetBox, which falls back to one shared default
 * Box. Each Apply walks the map in ascending id order, so where two ids write the same field the
 * higher id wins.
 */
#include "svg/paint_style.h"

#include "platform/hex_digits.h"
#include "svg/style_property.h"
#include "svg/value_parsers.h"

namespace {

// Any other word, including "solid" or an empty string, gives 1.
int border_style_code(const std::string& value)
{
    if (value == "none")
        return 0;
    if (value == "dotted")
        return 3;
    if (value == "dashed")
        return 2;
    return 1;
}

// "%x" would skip leading blanks and take a sign ("-1" reads as 0xFF): a pair must start
// with a hexadecimal digit, and reading stops at the first character that is not one.
uint8_t hex_pair(const std::string& pair)
{
    unsigned int value = 0;
    // For "8f" the value is 8, then 8 * 16 + 15 = 143. For "1g" the loop stops at g and gives 1,
    // and "g1" gives 0.
    for (const char c : pair) {
        const int digit = platform::hex_digit_value(static_cast<unsigned char>(c));
        if (digit < 0)
            break;
        value = value * 16 + static_cast<unsigned int>(digit);
    }
    return static_cast<uint8_t>(value & 0xFFu);
}

// Side index of the id groups that list their sides as top, left, bottom, right.
constexpr int kTopLeftBottomRight[4] = {kSideTop, kSideLeft, kSideBottom, kSideRight};

} // namespace

StyleColour StyleColour::Parse(const std::string& text)
{
    // An empty text, "none", and any text of another length that is not one of the listed names
    // all give an unset colour (set stays 0).
    if (text.empty())
        return {};
    // Exactly seven characters starting with '#'. "#ff8000" gives 255, 128, 0. Bad digits are read
    // as hex_pair reads them, so a malformed code still comes out as a set colour.
    if (text.size() == 7 && text[0] == '#')
        return {hex_pair(text.substr(1, 2)), hex_pair(text.substr(3, 2)), hex_pair(text.substr(5, 2))};
    if (text == "red")
        return {255, 0, 0};
    if (text == "green")
        return {0, 255, 0};
    if (text == "blue")
        return {0, 0, 255};
    if (text == "white")
        return {255, 255, 255};
    if (text == "black")
        return {0, 0, 0};
    return {};
}

void FontStyle::Apply(const ComputedStyle& style)
{
    for (const auto& [id, value] : style) {
        switch (id) {
        case kPropFontFamily: family_ = value; break;
        // The size in effect before this property is passed both as the reference and as the font
        // size.
        case kPropFontSize: size_ = parse_length(value, size_, size_, kUnitPt); break;
        case kPropFontStyle: style_ = value == "italic" ? 1 : value == "oblique" ? 2 : 0; break;
        case kPropFontVariant: variant_ = value == "small-caps" ? 1 : 0; break;
        case kPropFontWeight: {
            // A number is taken as it is. Otherwise only "bold" gives 700, and any other word,
            // such as "normal" or "bolder", gives 400.
            int weight = 0;
            if (parse_int(value, weight))
                weight_ = weight;
            else
                weight_ = value == "bold" ? 700 : 400;
            break;
        }
        default: break;
        }
    }
}

BoxStyle::BoxStyle()
{
    Reset();
}

// A copy gets its own Box, so changing the copy leaves the original alone. A style without a Box
// copies as one without.
BoxStyle::BoxStyle(const BoxStyle& other)
    : box_(other.box_ ? std::make_unique<Box>(*other.box_) : nullptr), colour_(other.colour_), font_(other.font_)
{
}

BoxStyle& BoxStyle::operator=(const BoxStyle& other)
{
    if (this != &other) {
        box_ = other.box_ ? std::make_unique<Box>(*other.box_) : nullptr;
        colour_ = other.colour_;
        font_ = other.font_;
    }
    return *this;
}

BoxStyle::~BoxStyle() = default;

bool BoxStyle::operator==(const BoxStyle& other) const
{
    // The Boxes are compared through GetBox, so a style that never made a Box equals one whose Box
    // holds only the defaults.
    return colour_ == other.colour_ && font_ == other.font_ && GetBox() == other.GetBox();
}

const BoxStyle::Box& BoxStyle::GetBox() const
{
    // One default Box is shared by every style that has no Box of its own. It is never written,
    // because writers go through OwnBox.
    static const Box defaults;
    return box_ ? *box_ : defaults;
}

BoxStyle::Box& BoxStyle::OwnBox()
{
    if (!box_)
        box_ = std::make_unique<Box>();
    return *box_;
}

void BoxStyle::Reset()
{
    // Dropping the Box brings back every box default at once. The colour goes back to a set black,
    // not to unset.
    box_.reset();
    colour_ = StyleColour(0, 0, 0);
    font_.Reset();
}

void BoxStyle::Inherit(const BoxStyle& other)
{
    // Only the font and the colour pass from parent to child; the box properties stay as they are.
    font_ = other.font_;
    colour_ = other.colour_;
}

void BoxStyle::ApplyBorder(int side, const std::string& value)
{
    std::vector<std::string> parts;
    split_string(value, " ", false, parts);
    // Anything other than exactly three parts (width, style, colour, in that order) is ignored
    // before any Box is made. For example, "2pt dashed #ff0000" sets the width from "2pt", style 2
    // and red.
    if (parts.size() != 3)
        return;
    Box& box = OwnBox();
    box.border_widths[side] = ParseLength(parts[0], box.border_widths[side], kUnitPt);
    box.border_styles[side] = border_style_code(parts[1]);
    box.border_colours[side] = StyleColour::Parse(parts[2]);
}

void BoxStyle::ApplyFourSides(std::array<double, 4>& sides, const std::string& value)
{
    std::vector<std::string> parts;
    split_string(value, " ", false, parts);
    // Each part is parsed with the side's current value as the reference.
    auto set = [&](int side, const std::string& part) { sides[side] = ParseLength(part, sides[side], kUnitPt); };
    // One part sets all four sides. Two parts set top and bottom, then left and right. Four parts
    // go top, right, bottom, left. Any other count changes nothing.
    if (parts.size() == 1) {
        for (int side = 0; side < 4; ++side)
            set(side, parts[0]);
    } else if (parts.size() == 2) {
        set(kSideTop, parts[0]);
        set(kSideBottom, parts[0]);
        set(kSideLeft, parts[1]);
        set(kSideRight, parts[1]);
    } else if (parts.size() == 4) {
        set(kSideTop, parts[0]);
        set(kSideRight, parts[1]);
        set(kSideBottom, parts[2]);
        set(kSideLeft, parts[3]);
    }
}

void BoxStyle::Apply(const ComputedStyle& style)
{
    // The font is applied first so that the box lengths below are parsed with the new font size.
    font_.Apply(style);
    for (const auto& [id, value] : style) {
        if (id == 1 || id == 2) {
            OwnBox().background = StyleColour::Parse(value);
        } else if (id == 7) {
            // In map order this all-sides border comes before ids 8 to 11, so a single-side border
            // overrides it.
            for (int side = 0; side < 4; ++side)
                ApplyBorder(side, value);
        } else if (id >= 8 && id <= 11) {
            // Ids 8 to 11 map through kTopLeftBottomRight, so id 9 sets the left side.
            ApplyBorder(kTopLeftBottomRight[id - 8], value);
        } else if (id == 12) {
            for (double& width : OwnBox().border_widths)
                width = ParseLength(value, width, kUnitPt);
        } else if (id == 13) {
            OwnBox().border_styles.fill(border_style_code(value));
        } else if (id == 14) {
            OwnBox().border_colours.fill(StyleColour::Parse(value));
        } else if (id >= 15 && id <= 26) {
            // Ids 15 to 26 come in groups of three per side: width, style, colour. For id 20, (20
            // - 15) / 3 = 1 picks the left side and (20 - 15) % 3 = 2 picks the colour.
            const int side = kTopLeftBottomRight[(id - 15) / 3];
            Box& box = OwnBox();
            switch ((id - 15) % 3) {
            case 0: box.border_widths[side] = ParseLength(value, box.border_widths[side], kUnitPt); break;
            case 1: box.border_styles[side] = border_style_code(value); break;
            default: box.border_colours[side] = StyleColour::Parse(value); break;
            }
        } else if (id == 32) {
            colour_ = StyleColour::Parse(value);
        } else if (id == 55) {
            ApplyFourSides(OwnBox().margins, value);
        } else if (id >= 56 && id <= 59) {
            const int side = kTopLeftBottomRight[id - 56];
            // Both OwnBox calls return the same Box; the first makes it if needed.
            OwnBox().margins[side] = ParseLength(value, OwnBox().margins[side], kUnitPt);
        } else if (id == 71) {
            ApplyFourSides(OwnBox().paddings, value);
        } else if (id >= 72 && id <= 75) {
            const int side = kTopLeftBottomRight[id - 72];
            OwnBox().paddings[side] = ParseLength(value, OwnBox().paddings[side], kUnitPt);
        } else if (id == 85) {
            // Unknown values give 0, which is left alignment.
            OwnBox().text_align = value == "right" ? 1 : value == "center" ? 2 : value == "justify" ? 3 : 0;
        }
    }
}

void BoxStyle::SetFontSize(const std::string& value)
{
    // Each single setter builds a one-entry map, so it parses the value exactly as Apply does.
    font_.Apply({{kPropFontSize, value}});
}

void BoxStyle::SetFontFamily(const std::string& value)
{
    font_.Apply({{kPropFontFamily, value}});
}

void BoxStyle::SetFontStyle(const std::string& value)
{
    font_.Apply({{kPropFontStyle, value}});
}

void BoxStyle::SetFontWeight(const std::string& value)
{
    font_.Apply({{kPropFontWeight, value}});
}

void BoxStyle::SetFontVariant(const std::string& value)
{
    font_.Apply({{kPropFontVariant, value}});
}

void BoxStyle::SetFont(const std::string& value)
{
    // The "font" shorthand is not interpreted.
    font_.Apply({{40, value}});
}

double BoxStyle::ParseLength(const std::string& text, double reference, int unit_code) const
{
    return parse_length(text, reference, font_.GetSize(), unit_code);
}

PaintStyle::PaintStyle()
{
    // BoxStyle's constructor has already reset the box part and font; this call resets the drawing
    // fields.
    Reset();
}

void PaintStyle::Reset()
{
    // The fill starts as a set black, while the stroke starts unset.
    fill_ = StyleColour(0, 0, 0);
    stroke_ = StyleColour();
    stroke_width_ = 1.0;
    dashes_.clear();
    dash_offset_ = 0.0;
    line_cap_ = 0;
    line_join_ = 0;
    fill_rule_ = 0;
    anchor_ = 0;
}

void PaintStyle::Inherit(const PaintStyle& other)
{
    // The dash array and dash offset are not inherited and keep this style's own values.
    BoxStyle::Inherit(other);
    fill_ = other.fill_;
    stroke_ = other.stroke_;
    stroke_width_ = other.stroke_width_;
    fill_rule_ = other.fill_rule_;
    line_join_ = other.line_join_;
    line_cap_ = other.line_cap_;
    anchor_ = other.anchor_;
}

void PaintStyle::Apply(const ComputedStyle& style)
{
    // The base is applied first, so the font size is in place before the stroke width, dashes and
    // offset are parsed.
    BoxStyle::Apply(style);
    for (const auto& [id, value] : style) {
        switch (id) {
        case kPropFill: SetFill(value); break;
        case kPropFillRule: SetFillRule(value); break;
        case kPropStroke: SetStroke(value); break;
        case kPropStrokeDasharray: SetDashArray(value); break;
        case kPropStrokeDashoffset: SetDashOffset(value); break;
        case kPropStrokeLinecap: SetLineCap(value); break;
        case kPropStrokeLinejoin: SetLineJoin(value); break;
        case kPropStrokeWidth: SetStrokeWidth(value); break;
        case kPropTextAnchor: SetTextAnchor(value); break;
        default: break;
        }
    }
}

void PaintStyle::SetFill(const std::string& value)
{
    fill_ = StyleColour::Parse(value);
}

void PaintStyle::SetStroke(const std::string& value)
{
    stroke_ = StyleColour::Parse(value);
}

void PaintStyle::SetStrokeWidth(const std::string& value)
{
    stroke_width_ = ParseLength(value, stroke_width_, kUnitPt);
}

void PaintStyle::SetDashArray(const std::string& value)
{
    std::vector<std::string> parts;
    split_string(value, ", ", true, parts);
    dashes_.clear();
    // Each dash length is parsed against a reference of 0.
    for (const auto& part : parts)
        dashes_.push_back(ParseLength(part, 0.0, kUnitPt));
    // An odd count is repeated once to make it even, so three lengths 5, 3, 2 become 5, 3, 2, 5,
    // 3, 2.
    if (parts.size() % 2 == 1) {
        for (const auto& part : parts)
            dashes_.push_back(ParseLength(part, 0.0, kUnitPt));
    }
}

void PaintStyle::SetDashOffset(const std::string& value)
{
    dash_offset_ = ParseLength(value, dash_offset_, kUnitPt);
}

void PaintStyle::SetLineCap(const std::string& value)
{
    // Unknown values give 0 here, as in the other keyword setters below.
    line_cap_ = value == "round" ? 1 : value == "square" ? 2 : 0;
}

void PaintStyle::SetLineJoin(const std::string& value)
{
    line_join_ = value == "round" ? 1 : value == "bevel" ? 2 : 0;
}

void PaintStyle::SetFillRule(const std::string& value)
{
    fill_rule_ = value == "evenodd" ? 1 : 0;
}

void PaintStyle::SetTextAnchor(const std::string& value)
{
    anchor_ = value == "end" ? 2 : value == "middle" ? 1 : 0;
}
