// Helpers of the DVI tests: DVI made by Debian's TeX at test time, the label positions
// dvitype reports for it, and the program's fonts loaded from "fonts.dat".
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gfx {
class PrivateFontCollection;
}

namespace dvitest {

bool have_tex();
// Runs plain TeX on the source in a fresh folder; returns the DVI bytes ("" on failure).
std::string dvi_from_tex(const std::string& source, const std::string& job = "job");
// A source of tests/tex/data.
std::string data_source(const std::string& file);

// Every special of a DVI with the DVI position (h, v) at which dvitype saw it, in order.
using SpecialPositions = std::map<std::string, std::vector<std::pair<std::int32_t, std::int32_t>>>;
SpecialPositions dvitype_specials(const std::string& dvi_bytes);

// The fonts of the program's "fonts.dat", installed for the DVI fonts; null when the
// file is missing or holds no fonts.
const gfx::PrivateFontCollection* program_fonts();

} // namespace dvitest
