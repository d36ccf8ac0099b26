#pragma once
// What the SVG-recording renderer keeps of the pens, brushes and fonts it makes: each
// holds a style record made from the toolkit object and writes it back as inline CSS.
// They ride on the toolkit's graphics objects as their reference-counted data; read them
// back with the Of() helpers, which answer null for objects made by other renderers.
#include "svg/paint_style.h"

#include <wx/colour.h>
#include <wx/graphics.h>
#include <wx/object.h>
#include <wx/string.h>

#include <string>

class wxFont;

namespace SVG {

// Numbers as the recording writes them: "%f" in the C locale.
std::string format_number(double value);
// Toolkit text as a 7-bit attribute value: every character above 127 becomes "_".
std::string to_ascii(const wxString& text);

class SVGPenData : public wxObjectRefData {
public:
    explicit SVGPenData(const wxGraphicsPenInfo& info);
    static const SVGPenData* Of(const wxGraphicsPen& pen);

    double GetWidth() const { return style_.GetStrokeWidth(); }
    const PaintStyle& GetStyle() const { return style_; }
    std::string GetStyleText() const;

private:
    PaintStyle style_;
};

class SVGBrushData : public wxObjectRefData {
public:
    // The form without a brush (gradients) keeps the record's defaults: a black fill.
    SVGBrushData() = default;
    explicit SVGBrushData(const wxBrush& brush);
    static const SVGBrushData* Of(const wxGraphicsBrush& brush);

    const PaintStyle& GetStyle() const { return style_; }
    std::string GetStyleText() const;

private:
    PaintStyle style_;
};

class SVGFontData : public wxObjectRefData {
public:
    // size in points; the record holds it as millimetres (size / 2.834645669291339).
    SVGFontData(const wxString& family, double size, bool bold, bool italic, const wxColour& colour);
    SVGFontData(const wxFont& font, const wxColour& colour);
    static const SVGFontData* Of(const wxGraphicsFont& font);

    const PaintStyle& GetStyle() const { return style_; }
    std::string GetStyleText() const;

private:
    void SetUp(const wxString& family, double size, bool bold, bool italic, const wxColour& colour);

    PaintStyle style_;
};

} // namespace SVG
