// Declarations shared by the engine parts that load fonts, ship pages out,
// pack boxes and break paragraphs, beyond those of tex_base.h.
#pragma once

#include "tex/engine/tex_base.h"

namespace texwx {

// The DVI command that sets a two-byte character code without moving.
constexpr integer put2 = 134;

// Tail of the adjustment list that hpack is collecting, null when none is.
extern pointer adjust_tail;

// Appends one byte to the DVI buffer, emptying half of it when it is full.
void dvi_out(integer x);

}  // namespace texwx
