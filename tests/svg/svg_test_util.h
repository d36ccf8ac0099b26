#pragma once
// Loading SVG documents from text in tests.
#include "svg/svg_document.h"

#include <string>

namespace svgtest {

// Parses `text` as XML and loads it into `document`; false when it does not parse or
// is not an SVG root.
bool load_svg_text(SVG::Document& document, const std::string& text);

// Writes the document as SVG text.
std::string save_svg_text(const SVG::Document& document);

// Millimetres to points.
constexpr double mm(double v)
{
    return v * 72.0 / 25.4;
}

} // namespace svgtest
