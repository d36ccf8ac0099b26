#pragma once
// The names a Type 1 font declares in its clear-text header, read without FreeType, so a
// collection can tell which face a name stands for before it pays for opening the face.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace gfx {

struct Type1Names {
    std::string font_name;   // /FontName without the slash: FreeType's PostScript name
    std::string family_name; // /FamilyName, or the font name when there is none
    int style = 0;           // FontStyle bits as FreeType derives them (Weight, ItalicAngle)
};

// The names of a Type 1 font (PFB segments or PFA text); nothing when the bytes do not
// start like one or the header names no font. Reads only the clear-text part.
std::optional<Type1Names> read_type1_names(const std::uint8_t* data, std::size_t size);

} // namespace gfx
