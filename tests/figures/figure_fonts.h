#pragma once
// The program's TeX label fonts (cmmi9, cmr9, cmsy9 from the built "fonts.dat"),
// installed for the typesetter while a test runs. Null when the build has none.
namespace gfx {
class PrivateFontCollection;
}

namespace figtest {

const gfx::PrivateFontCollection* label_fonts();

} // namespace figtest
