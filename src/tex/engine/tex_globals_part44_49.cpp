// Definitions of the global variables of the page builder, chief executive, math lists and mode-independent commands.
#include "tex/engine/tex_base.h"

namespace texwx {

scaled best_height_plus_depth;
pointer page_tail;
integer page_contents;
scaled page_max_depth;
pointer best_page_break;
integer least_page_cost;
scaled best_size;
scaled page_so_far[7+1];
pointer last_glue;
integer last_penalty;
scaled last_kern;
integer insert_penalties;
bool output_active;
internal_font_number main_f;
four_quarters main_i;
four_quarters main_j;
font_index main_k;
pointer main_p;
integer main_s;
halfword bchar;
halfword false_bchar;
bool cancel_boundary;
bool ins_disc;
pointer cur_box;
halfword after_token;
bool long_help_seen;

}  // namespace texwx
