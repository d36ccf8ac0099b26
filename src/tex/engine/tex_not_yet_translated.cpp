// The stop used by placeholders of procedures that are not written yet: reports the
// procedure's name as a fatal error, so a run that reaches one fails loudly.
#include "tex/engine/tex_base.h"

namespace texwx {

void not_yet_translated(const char* procedure) {
    normalize_selector();
    print_err(S("This can't happen ("));
    for (const char* c = procedure; *c != 0; ++c) print_char(static_cast<unsigned char>(*c));
    print_char(')');
    help1(S("I'm broken. Please show this to someone who can fix can fix"));
    succumb();
}

}  // namespace texwx
