// Whether measuring a DVI could find a label: a walk over its commands that reads no
// fonts. Measuring positions text with host fonts, which costs far more than the walk,
// and a DVI without specials has no labels to place.
#pragma once

#include <string_view>

namespace texwx {

// False only when the DVI is well formed to its end (or its postamble) and holds no
// special, so that a measuring pass would add nothing and raise no error. True for any
// special and for anything the measuring pass would refuse.
bool dvi_may_have_labels(std::string_view dvi);

} // namespace texwx
