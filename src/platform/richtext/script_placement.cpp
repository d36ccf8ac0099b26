#include "platform/richtext/script_placement.h"

namespace richtext {

double script_points(const CharFormat& format)
{
    return format.script != 0 ? format.points() * kScriptSizeRatio : format.points();
}

double script_raise(const CharFormat& format, double ascent, double descent)
{
    double raise = 0;
    if (format.script == 1)
        raise = ascent * (1 - kScriptSizeRatio);
    else if (format.script == 2)
        raise = -descent * (1 - kScriptSizeRatio);
    // \up and \dn in half points, as a share of the size, of the whole height.
    if (format.raise != 0 && format.half_points > 0)
        raise += double(format.raise) / format.half_points * (ascent + descent);
    return raise;
}

} // namespace richtext
