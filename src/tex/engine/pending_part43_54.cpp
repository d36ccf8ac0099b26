// Placeholders for the engine procedures of the page builder, chief executive, math lists, mode-independent commands, format loading, main body and extensions that are not written yet.
// Each stops the run loudly through the fatal-error path; delete a placeholder when
// the real procedure lands in its part file.
#include "tex/engine/tex_base.h"

namespace texwx {

// Each body only hands its own name to not_yet_translated; the parameters are left unnamed because
// no body reads them.
pointer prune_page_top(pointer) { not_yet_translated("prune_page_top"); }
pointer vert_break(pointer, scaled, scaled) { not_yet_translated("vert_break"); }
pointer vsplit(eight_bits, scaled) { not_yet_translated("vsplit"); }
void print_totals() { not_yet_translated("print_totals"); }
void freeze_page_specs(small_number) { not_yet_translated("freeze_page_specs"); }
void box_error(eight_bits) { not_yet_translated("box_error"); }
void ensure_vbox(eight_bits) { not_yet_translated("ensure_vbox"); }
void build_page() { not_yet_translated("build_page"); }
void fire_up(pointer) { not_yet_translated("fire_up"); }
void main_control() { not_yet_translated("main_control"); }
void app_space() { not_yet_translated("app_space"); }
void insert_dollar_sign() { not_yet_translated("insert_dollar_sign"); }
void you_cant() { not_yet_translated("you_cant"); }
void report_illegal_case() { not_yet_translated("report_illegal_case"); }
bool privileged() { not_yet_translated("privileged"); }
bool its_all_over() { not_yet_translated("its_all_over"); }
void append_glue() { not_yet_translated("append_glue"); }
void append_kern() { not_yet_translated("append_kern"); }
void off_save() { not_yet_translated("off_save"); }
void handle_right_brace() { not_yet_translated("handle_right_brace"); }
void extra_right_brace() { not_yet_translated("extra_right_brace"); }
void normal_paragraph() { not_yet_translated("normal_paragraph"); }
void box_end(integer) { not_yet_translated("box_end"); }
void begin_box(integer) { not_yet_translated("begin_box"); }
void scan_box(integer) { not_yet_translated("scan_box"); }
void package(small_number) { not_yet_translated("package"); }
small_number norm_min(integer) { not_yet_translated("norm_min"); }
void new_graf(bool) { not_yet_translated("new_graf"); }
void indent_in_hmode() { not_yet_translated("indent_in_hmode"); }
void head_for_vmode() { not_yet_translated("head_for_vmode"); }
void end_graf() { not_yet_translated("end_graf"); }
void begin_insert_or_adjust() { not_yet_translated("begin_insert_or_adjust"); }
void make_mark() { not_yet_translated("make_mark"); }
void append_penalty() { not_yet_translated("append_penalty"); }
void delete_last() { not_yet_translated("delete_last"); }
void unpackage() { not_yet_translated("unpackage"); }
void append_italic_correction() { not_yet_translated("append_italic_correction"); }
void append_discretionary() { not_yet_translated("append_discretionary"); }
void build_discretionary() { not_yet_translated("build_discretionary"); }
void make_accent() { not_yet_translated("make_accent"); }
void align_error() { not_yet_translated("align_error"); }
void no_align_error() { not_yet_translated("no_align_error"); }
void omit_error() { not_yet_translated("omit_error"); }
void do_endv() { not_yet_translated("do_endv"); }
void cs_error() { not_yet_translated("cs_error"); }
void push_math(group_code) { not_yet_translated("push_math"); }
void init_math() { not_yet_translated("init_math"); }
void start_eq_no() { not_yet_translated("start_eq_no"); }
void scan_math(pointer) { not_yet_translated("scan_math"); }
void set_math_char(integer) { not_yet_translated("set_math_char"); }
void math_limit_switch() { not_yet_translated("math_limit_switch"); }
void scan_delimiter(pointer, bool) { not_yet_translated("scan_delimiter"); }
void math_radical() { not_yet_translated("math_radical"); }
void math_ac() { not_yet_translated("math_ac"); }
void append_choices() { not_yet_translated("append_choices"); }
void build_choices() { not_yet_translated("build_choices"); }
void sub_sup() { not_yet_translated("sub_sup"); }
void math_fraction() { not_yet_translated("math_fraction"); }
pointer fin_mlist(pointer) { not_yet_translated("fin_mlist"); }
void math_left_right() { not_yet_translated("math_left_right"); }
void after_math() { not_yet_translated("after_math"); }
void resume_after_display() { not_yet_translated("resume_after_display"); }
void prefixed_command() { not_yet_translated("prefixed_command"); }
void get_r_token() { not_yet_translated("get_r_token"); }
void trap_zero_glue() { not_yet_translated("trap_zero_glue"); }
void do_register_command(small_number) { not_yet_translated("do_register_command"); }
void alter_aux() { not_yet_translated("alter_aux"); }
void alter_prev_graf() { not_yet_translated("alter_prev_graf"); }
void alter_page_so_far() { not_yet_translated("alter_page_so_far"); }
void alter_integer() { not_yet_translated("alter_integer"); }
void alter_box_dimen() { not_yet_translated("alter_box_dimen"); }
void new_font(small_number) { not_yet_translated("new_font"); }
void new_interaction() { not_yet_translated("new_interaction"); }
void do_assignments() { not_yet_translated("do_assignments"); }
void open_or_close_in() { not_yet_translated("open_or_close_in"); }
void issue_message() { not_yet_translated("issue_message"); }
void give_err_help() { not_yet_translated("give_err_help"); }
void shift_case() { not_yet_translated("shift_case"); }
void show_whatever() { not_yet_translated("show_whatever"); }
bool load_fmt_file() { not_yet_translated("load_fmt_file"); }
void close_files_and_terminate() { not_yet_translated("close_files_and_terminate"); }
void final_cleanup() { not_yet_translated("final_cleanup"); }
void do_extension() { not_yet_translated("do_extension"); }
void new_whatsit(small_number, small_number) { not_yet_translated("new_whatsit"); }
void new_write_whatsit(small_number) { not_yet_translated("new_write_whatsit"); }
void fix_language() { not_yet_translated("fix_language"); }
int tex_main_body() { not_yet_translated("tex_main_body"); }

}  // namespace texwx
