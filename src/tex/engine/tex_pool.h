// The table of the engine's fixed strings and the compile-time lookup S("text"),
// which turns a fixed text into its string number, so the code can name texts the
// way the original does while printing them from the loaded pool by number.
#pragma once

#include "tex/engine/tex_types.h"

namespace texwx {

inline constexpr const char* tex_pool_strings[] = {
#include "tex/engine/tex_pool_strings.inc"
};

constexpr str_number tex_pool_first = 256;
constexpr str_number tex_pool_count =
    static_cast<str_number>(sizeof(tex_pool_strings) / sizeof(tex_pool_strings[0]));

namespace detail {
consteval bool pool_text_equal(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
}  // namespace detail

// The number of a fixed string; a text that is not in the table does not compile.
consteval str_number S(const char* text) {
    for (str_number k = 0; k < tex_pool_count; ++k)
        if (detail::pool_text_equal(tex_pool_strings[k], text)) return tex_pool_first + k;
    throw "not a fixed string of the engine";
}

}  // namespace texwx
