#pragma once
// How a justified line is spread, the same in the printed text and in the editor: the room
// left on the line goes to its spaces after its last tab, in equal shares.
#include <cmath>
#include <cstddef>

namespace richtext {

// The widening of the first `upto` of a line's `spaces` spaces when `room` is spread over
// them. In whole units (the editor's pixels) each space's share is rounded so that the
// shares still add up to the room exactly; a space's own widening is the difference of
// two of these.
inline double spread_widening(double room, std::size_t spaces, std::size_t upto, bool whole_units = false)
{
    if (spaces == 0 || room <= 0)
        return 0;
    const double widening = room * double(upto) / double(spaces);
    return whole_units ? std::floor(widening) : widening;
}

} // namespace richtext
