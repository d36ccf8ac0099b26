// Definitions of the global variables of format loading, the main body and extensions.
#include "tex/engine/tex_base.h"

namespace texwx {

str_number format_ident;
word_file fmt_file;
integer ready_already;
alpha_file write_file[15+1];
bool write_open[17+1];
pointer write_loc;

}  // namespace texwx
