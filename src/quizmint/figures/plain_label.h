#pragma once
// Short figure labels set glyph by glyph in the 9-point TeX fonts of the program (math
// italic, roman, symbols), with "@" switching to plain Times text and "@@" setting a
// literal "@". The same call measures a text and, given a context, draws it.
#include <wx/string.h>

#include <string>
#include <vector>

class wxGraphicsContext;

namespace qm {

// Asks typeset_plain_label to measure: the call writes the text's ascent (inches) back.
constexpr double plainLabelMeasure = -10000.0;
// Every plain label is one 9-point line high.
constexpr double plainLabelHeightMm = 3.175;

struct PlainLabelSize {
    double width = 0;  // millimetres
    double height = 0; // millimetres
};

// One glyph as the typesetter sets it: the family, the character code in that family,
// and whether its width is widened when drawn (math mode, and the minus sign).
struct PlainGlyph {
    std::string family;
    bool system = false; // from the installed fonts rather than the program's TeX fonts
    char16_t code = 0;
    bool widened = false;
};

// The glyph each character of the text becomes (a lone "@" sets nothing).
std::vector<PlainGlyph> plainLabelGlyphs(const wxString& text);

// Measures (baseline == plainLabelMeasure: baseline receives the ascent in inches) or
// draws with the text's top at the context's origin (baseline = that measured ascent).
// On an SVG context units are figure pixels at 160 per inch; on another context one
// unit is a device pixel. faceName "Times New Roman" sets the whole text in Times;
// every other face sets it glyph by glyph. baselineFlag places the baseline at 120
// instead of 160 pixels per inch on an SVG context.
PlainLabelSize typeset_plain_label(const wxString& text, double& baseline, wxGraphicsContext* gc,
                                   const wxString& faceName, bool baselineFlag);

} // namespace qm
