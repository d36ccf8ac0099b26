// Basic types, compiled-in sizes and the 4-byte memory word of the TeX engine.
//
// Conventions of the translation (shared by every engine file):
//  - The engine lives in namespace texwx; its procedures and globals keep their
//    original names. A name that is a C++ keyword gets a trailing underscore
//    (the word field int_, the command code register_, the kern subtype explicit_).
//  - Field accessors (link, info, type, width, ...) are inline functions returning
//    references, so "link(p) = q" assigns. Accessors without an argument in the
//    original (mode, tail, loc, state, cur_font, tolerance, ...) are functions too
//    and are written with empty parentheses: mode(), loc(), tolerance().
//  - Variables keep 32-bit ints for halfwords and pointers; only words in mem,
//    eqtb, the save stack, font_info and the trie are packed (memory_word below).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "tex/engine/tex_sizes.h"
#include "tex/files/tex_file.h"

namespace texwx {

using integer = std::int32_t;

// Sums, differences and small multiples of dimensions that tex.web lets pass the largest integer (boxes
// and pages of \maxdimen-sized material): they wrap around modulo 2^32, as they do in
// web2c's TeX, instead of being undefined.
constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_sub(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// |x|, with |-2^31| = -2^31 as in web2c.
constexpr std::int32_t wrap_abs(std::int32_t x) noexcept { return x < 0 ? wrap_sub(0, x) : x; }
constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
using scaled = std::int32_t;
using nonnegative_integer = std::int32_t;
using halfword = std::int32_t;
using pointer = std::int32_t;
using str_number = std::int32_t;
using pool_pointer = std::int32_t;
using font_index = std::int32_t;
using dvi_index = std::int32_t;
using trie_pointer = std::int32_t;
using hyph_pointer = std::int32_t;
using quarterword = std::uint8_t;
using eight_bits = std::uint8_t;
using ASCII_code = std::uint8_t;
using packed_ASCII_code = std::uint8_t;
using small_number = std::uint8_t;
using group_code = std::uint8_t;
using glue_ord = std::uint8_t;
using internal_font_number = std::uint8_t;
using text_char = unsigned char;
using glue_ratio = float;
using alpha_file = TexFile;
using byte_file = TexFile;
using word_file = TexFile;


// Arrays indexed by halfwords read from a format are sized to every halfword value
// (plus the largest field offset), so a damaged format cannot index past them.
constexpr integer mem_array_size = 65536 + 16;
constexpr integer trie_array_size = 65536 + 256;

// The memory word: 4 bytes, little-endian. hh: rh = bytes 0-1, lh = bytes 2-3 with
// b0 = byte 2 and b1 = byte 3; qqqq: b0..b3 = bytes 0..3.
struct two_halves {
    std::uint16_t rh;
    union {
        std::uint16_t lh;
        struct {
            std::uint8_t b0;
            std::uint8_t b1;
        };
    };
};

struct four_quarters {
    std::uint8_t b0;
    std::uint8_t b1;
    std::uint8_t b2;
    std::uint8_t b3;
};

union memory_word {
    std::int32_t int_;
    std::int32_t sc;
    glue_ratio gr;
    two_halves hh;
    four_quarters qqqq;
};

static_assert(sizeof(memory_word) == 4, "a memory word is 4 bytes");
static_assert(sizeof(two_halves) == 4, "two halves make a word");

struct list_state_record {
    integer mode_field;
    pointer head_field, tail_field;
    integer pg_field, ml_field;
    memory_word aux_field;
};

struct in_state_record {
    quarterword state_field, index_field;
    halfword start_field, loc_field, limit_field, name_field;
};

// Pascal built-ins used throughout.
template <class T> inline void incr(T& x) { x = x + 1; }
template <class T> inline void decr(T& x) { x = x - 1; }
template <class T> inline void negate(T& x)
{
    if constexpr (std::is_integral_v<T>)
        x = static_cast<T>(wrap_sub(0, x));  // -(-2^31) stays -2^31, as in web2c
    else
        x = -x;
}
inline bool odd(integer x) { return (x & 1) != 0; }
using std::abs;
inline integer round(float x) { return texio_round(x); }
inline integer round(double x) { return texio_round(static_cast<float>(x)); }

// Identity conversions of the original (kept so the code reads the same).
inline integer qi(integer x) { return x; }
inline integer qo(integer x) { return x; }
inline integer hi(integer x) { return x; }
inline integer ho(integer x) { return x; }
inline integer si(integer x) { return x; }
inline integer so(integer x) { return x; }
inline glue_ratio unfloat(glue_ratio x) { return x; }
inline glue_ratio float_constant(integer x) { return static_cast<glue_ratio>(x); }
inline void set_glue_ratio_zero(glue_ratio& g) { g = 0.0f; }
inline void set_glue_ratio_one(glue_ratio& g) { g = 1.0f; }

}  // namespace texwx
