#include "platform/emf/emf_raster_op.h"

namespace gfx {

namespace {

RasterOp paint(RasterOp::Paint what, RasterBlend blend = RasterBlend::Over, bool invert_after = false)
{
    RasterOp op;
    op.paint = what;
    op.blend = blend;
    op.invert_after = invert_after;
    return op;
}

// The result of a ternary code (bits p << 2 | s << 1 | d) for one pattern and source.
unsigned bit3(uint32_t rop, unsigned p, unsigned s, unsigned d)
{
    unsigned index = p << 2 | s << 1 | d;
    return (rop >> (16 + index)) & 1u;
}

} // namespace

RasterOp raster_op_from_table(unsigned table)
{
    using P = RasterOp::Paint;
    switch (table & 15u) {
    case 0b1100: return paint(P::Operand);   // X
    case 0b1010: return RasterOp::nothing(); // D
    case 0b0000: return paint(P::Black);
    case 0b1111: return paint(P::White);
    case 0b0101: return paint(P::White, RasterBlend::Difference);         // not D
    case 0b0011: return paint(P::InvertedOperand);                        // not X
    case 0b0110: return paint(P::Operand, RasterBlend::Difference);       // X xor D
    case 0b1001: return paint(P::Operand, RasterBlend::Difference, true); // not (X xor D)
    case 0b1000: return paint(P::Operand, RasterBlend::Multiply);         // X and D
    case 0b1110: return paint(P::Operand, RasterBlend::Lighten);          // X or D
    case 0b0010: return paint(P::InvertedOperand, RasterBlend::Multiply); // not X and D
    case 0b1011: return paint(P::InvertedOperand, RasterBlend::Lighten);  // not X or D
    default: return RasterOp::nothing();                                  // X and not D, and the like: no sound blend
    }
}

RasterOp raster_op_from_rop2(uint32_t mode)
{
    if (mode < 1 || mode > 16)
        return raster_op_from_table(0b1100);
    // R2_BLACK is 1 and each next mode counts up the truth table (x << 1 | d).
    return raster_op_from_table(mode - 1);
}

RasterOp raster_op_without_source(uint32_t rop)
{
    unsigned table = 0;
    for (unsigned x = 0; x < 2; ++x)
        for (unsigned d = 0; d < 2; ++d) {
            unsigned without = bit3(rop, x, 0, d), with = bit3(rop, x, 1, d);
            if (without != with)
                return RasterOp::nothing(); // needs a source that is not there
            table |= without << (x << 1 | d);
        }
    return raster_op_from_table(table);
}

RasterOp raster_op_with_source(uint32_t rop, bool pattern_set)
{
    unsigned table = 0;
    for (unsigned s = 0; s < 2; ++s)
        for (unsigned d = 0; d < 2; ++d)
            table |= bit3(rop, pattern_set ? 1 : 0, s, d) << (s << 1 | d);
    return raster_op_from_table(table);
}

} // namespace gfx
