// Character maps from the codes of a TeX font to the UTF-16 codes of the host font that
// draws it.
#pragma once

#include <cstdint>

// Computer Modern fonts of the private collection: the codes 0-32 and 127, which Type 1
// and TrueType fonts cannot use directly, sit at the duplicate slots of the upper half.
std::uint16_t cm_to_unicode(std::uint8_t c);
// System text families set with TeX's OT1 text layout.
std::uint16_t ot1_to_unicode(std::uint8_t c);
// Where TeX's OT1 text layout holds a Unicode character: its code there, or -1 when the
// layout has no such character (a pound sign, an ASCII "<", a letter with a circumflex).
int ot1_code_of(char32_t unicode);
// The two Arabic fonts (presentation forms); 0 for the unused codes.
std::uint16_t arabic_to_unicode(std::uint8_t c);

using CharMap = std::uint16_t (*)(std::uint8_t);
