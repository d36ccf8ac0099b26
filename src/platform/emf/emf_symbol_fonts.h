#pragma once
// Symbol-charset fonts of metafile text other than Symbol itself (Wingdings, Webdings):
// when they are not installed, their characters are drawn from a dingbat font at their
// Unicode places, never as the letters that share their codes.
#include <string_view>

namespace gfx {

// Whether a font must go through a dingbat mapping: every font of the symbol character
// set but Symbol (whose stand-in keeps Symbol's own layout), and the Wingdings and
// Webdings families whatever character set they are given.
bool needs_dingbat_mapping(std::string_view face, unsigned charset);

// The Unicode character of a code of the named symbol font (codes 0x20-0xFF, also
// written at 0xF020-0xF0FF), or 0 when there is none we know.
char32_t dingbat_to_unicode(std::string_view face, char32_t code);

// Installed families that hold the dingbats, in order of preference.
inline constexpr const char* kDingbatFamilies[] = {"OpenSymbol", "DejaVu Sans"};

} // namespace gfx
