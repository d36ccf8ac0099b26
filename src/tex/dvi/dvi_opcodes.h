#pragma once
// The DVI commands by their first byte (set_char_0 to set_char_127 are 0 to 127).
#include <cstdint>

namespace texwx::dvi {

enum Opcode : std::uint32_t {
    set_char_127 = 127,
    set1 = 128,
    set4 = 131,
    set_rule = 132,
    put1 = 133,
    put4 = 136,
    put_rule = 137,
    nop = 138,
    bop = 139,
    eop = 140,
    push = 141,
    pop = 142,
    right1 = 143,
    w0 = 147,
    w1 = 148,
    x0 = 152,
    x1 = 153,
    down1 = 157,
    y0 = 161,
    y1 = 162,
    z0 = 166,
    z1 = 167,
    fnt_num_0 = 171,
    fnt_num_63 = 234,
    fnt1 = 235,
    xxx1 = 239,
    fnt_def1 = 243,
    pre = 247,
    post = 248,
    post_post = 249,
};

} // namespace texwx::dvi
