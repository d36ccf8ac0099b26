#pragma once
// Raster operations of metafile drawing (SETROP2 line modes, BITBLT/STRETCHBLT codes),
// turned into the nearest blend a vector surface can do. Boolean operations on colours
// have no exact counterpart; for black and white they come out exact, and operations
// that cannot be approximated soundly draw nothing rather than cover the picture.
#include <cstdint>
#include <optional>

namespace gfx {

enum class RasterBlend { Over, Difference, Multiply, Lighten };

struct RasterOp {
    bool draws = true;
    // What is painted: the operand (pen, brush or bitmap), its inverse, or a fixed
    // black or white.
    enum class Paint { Operand, InvertedOperand, Black, White } paint = Paint::Operand;
    RasterBlend blend = RasterBlend::Over;
    bool invert_after = false; // then the same shape is inverted (a difference with white)

    static RasterOp nothing()
    {
        RasterOp op;
        op.draws = false;
        return op;
    }
};

// From a truth table over the operand X and the destination D: bit (x << 1 | d) holds the
// result for those inputs.
RasterOp raster_op_from_table(unsigned table);

// A SETROP2 mode (1 = black ... 13 = copy pen ... 16 = white); unknown modes copy.
RasterOp raster_op_from_rop2(uint32_t mode);

// A ternary raster code of a blit without a bitmap: pattern (brush) against destination.
// Codes that need a source draw nothing.
RasterOp raster_op_without_source(uint32_t rop);

// A ternary raster code of a blit with a bitmap: source against destination, with the
// brush standing for the pattern (pattern_set: the brush counts as all ones, as a white
// brush; a black or null brush as all zeros).
RasterOp raster_op_with_source(uint32_t rop, bool pattern_set);

} // namespace gfx
