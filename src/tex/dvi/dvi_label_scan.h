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

// Whether a label's place could depend on the widths of characters: false only when the
// DVI is well formed to its end (or its postamble) and every label stands where no
// character has moved the position since its page began (a level of push that ended
// takes its characters' moves with it). Then the places are the same measured without
// any font.
bool dvi_labels_follow_glyphs(std::string_view dvi);

} // namespace texwx
