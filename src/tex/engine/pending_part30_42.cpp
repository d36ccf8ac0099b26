// Placeholders for the engine procedures of font loading, DVI output, packaging, math, alignment, line breaking and hyphenation that are not written yet.
// Each stops the run loudly through the fatal-error path; delete a placeholder when
// the real procedure lands in its part file.
#include "tex/engine/tex_base.h"

namespace texwx {


}  // namespace texwx
