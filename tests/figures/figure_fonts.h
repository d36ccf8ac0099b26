#pragma once
// The program's TeX fonts from the built "fonts.dat" (the labels' cmmi9, cmr9, cmsy9 and
// those of typeset labels), installed for the typesetter and the DVI drawing. Null when
// the build has none.
namespace gfx {
class PrivateFontCollection;
}

namespace figtest {

const gfx::PrivateFontCollection* label_fonts();

} // namespace figtest
