// The bridge through which the wide-character primitive measures its glyph in the
// host font that stands for a TeX font. The drawing side installs it; without one a
// wide character is measured as an empty box.
#pragma once

#include <cstdint>

namespace texwx {

// name: the TeX font name (length bytes, not terminated); size: the font size in
// scaled points; code: the 16-bit character code. Stores width, height and depth in
// scaled points.
using TexWideCharMeasure = void (*)(const unsigned char* name, int length, std::int32_t size,
                                    int code, std::int32_t* width, std::int32_t* height,
                                    std::int32_t* depth);

void set_tex_wide_char_measure(TexWideCharMeasure measure);  // null: zero dimensions
void tex_measure_wide_char(const unsigned char* name, int length, std::int32_t size, int code,
                           std::int32_t* width, std::int32_t* height, std::int32_t* depth);

}  // namespace texwx
