// Prototypes of every procedure and function of the TeX engine, so that any engine
// file can call any other. Each is defined in the file of its part
// (tex_partNN_*.cpp).
#pragma once

#include "tex/engine/tex_types.h"

namespace texwx {

// part 1
void initialize();

// part 3
bool a_open_in(alpha_file& f);
bool a_open_out(alpha_file& f);
bool b_open_in(byte_file& f);
bool b_open_out(byte_file& f);
bool w_open_in(word_file& f);
bool w_open_out(word_file& f);
void a_close(alpha_file& f);
void b_close(byte_file& f);
void w_close(word_file& f);
bool input_ln(alpha_file& f, bool bypass_eoln);
bool init_terminal();

// part 4
str_number make_string();
bool str_eq_buf(str_number s, integer k);
bool str_eq_str(str_number s, str_number t);

// part 5
void print_ln();
// capacity_exceeded prints a C-string name through this one byte at a time, casting each byte to
// unsigned char first.
void print_char(ASCII_code s);
void print(integer s);
void slow_print(integer s);
void print_nl(str_number s);
void print_esc(str_number s);
void print_the_digs(eight_bits k);
// The capacity messages print their number with this. The long token budget is clamped to
// 2147483647 first, since this takes an integer.
void print_int(integer n);
void print_two(integer n);
void print_hex(integer n);
void print_roman_int(integer n);
void print_current_string();
void term_input();

// part 6
[[noreturn]] void jump_out();
void error();
void int_error(integer n);
// capacity_exceeded calls this before it prints anything.
void normalize_selector();
[[noreturn]] void fatal_error(str_number s);
// This takes its name as a str_number. A text missing from the fixed-string table cannot be given
// through S(), which rejects it at compile time, so the run-budget messages build the same text
// themselves.
[[noreturn]] void overflow(str_number s, integer n);
// do_extension calls this with S("ext1") for an extension code it does not handle; it never
// returns.
[[noreturn]] void confusion(str_number s);
void pause_for_instructions();

// part 7
integer half(integer x);
scaled round_decimals(small_number k);
void print_scaled(scaled s);
scaled mult_and_add(integer n, scaled x, scaled y, scaled max_answer);
scaled x_over_n(scaled x, integer n);
scaled xn_over_d(scaled x, integer n, integer d);
halfword badness(scaled t, scaled s);

// part 9
pointer get_avail();
void flush_list(pointer p);
// The extension code calls this with small_node_size, write_node_size or open_node_size, then sets
// type, subtype and the other fields itself.
pointer get_node(integer s);
void free_node(pointer p, halfword s);

// part 10
pointer new_null_box();
pointer new_rule();
pointer new_ligature(quarterword f, quarterword c, pointer q);
pointer new_lig_item(quarterword c);
pointer new_disc();
pointer new_math(scaled w, small_number s);
pointer new_spec(pointer p);
pointer new_param_glue(small_number n);
pointer new_glue(pointer q);
pointer new_skip_param(small_number n);
pointer new_kern(scaled w);
pointer new_penalty(integer m);

// part 12
void short_display(integer p);
void print_font_and_char(integer p);
void print_mark(integer p);
void print_rule_dimen(scaled d);
void print_glue(scaled d, integer order, str_number s);
void print_spec(integer p, str_number s);
void show_node_list(integer p);
void show_box(pointer p);

// part 13
void delete_token_ref(pointer p);
void delete_glue_ref(pointer p);
// \immediate uses this to free the whatsit it has just carried out.
void flush_node_list(pointer p);

// part 14
pointer copy_node_list(pointer p);

// part 16
void print_mode(integer m);
void push_nest();
void pop_nest();
void show_activities();

// part 17
void print_skip_param(integer n);
void print_param(integer n);
void fix_date_and_time();
void begin_diagnostic();
void show_eqtb(pointer n);
void restore_trace(pointer p, str_number s);
void end_diagnostic(bool blank_line);
void print_length_param(integer n);

// part 18
pointer id_lookup(integer j, integer l);
void print_cs(integer p);
void sprint_cs(pointer p);

// part 19
void new_save_level(group_code c);
void eq_destroy(memory_word w);
void eq_save(pointer p, quarterword l);
void eq_define(pointer p, quarterword t, halfword e);
void eq_word_define(pointer p, integer w);
void geq_define(pointer p, quarterword t, halfword e);
void geq_word_define(pointer p, integer w);
void save_for_after(halfword t);
void unsave();
void prepare_mag();

// part 20
void show_token_list(integer p, integer q, integer l);
void token_show(pointer p);
void print_meaning();

// part 21
void print_cmd_chr(quarterword cmd, halfword chr_code);
void show_cur_cmd_chr();

// part 22
void runaway();
void show_context();

// part 23
void begin_token_list(pointer p, quarterword t);
void end_token_list();
// This is used when a token must be read again. The wide-character primitive does so in vertical
// mode, and \immediate does so when the next token is not \openout, \write or \closeout.
void back_input();
void back_error();
void ins_error();
void begin_file_reading();
void end_file_reading();
void clear_for_error_prompt();

// part 24
void check_outer_validity();
// With tex_token_budget_hook installed, each call counts one token against the run's budget. Once
// the budget is passed, the run stops with a capacity error.
void get_next();
void firm_up_the_line();
void get_token();

// part 25
void expand();
void insert_relax();
// \immediate reads its next token with this, so the token arrives already expanded.
void get_x_token();
void x_token();
void macro_call();

// part 26
void scan_left_brace();
void scan_optional_equals();
bool scan_keyword(str_number s);
void mu_error();
void scan_something_internal(small_number level, bool negative);
void scan_eight_bit_int();
void scan_char_num();
// \openout reads its stream number with this. \write and \closeout use scan_int instead and map
// out-of-range values themselves.
void scan_four_bit_int();
void scan_fifteen_bit_int();
void scan_twenty_seven_bit_int();
// The result is left in cur_val, where the extension code reads it. A register number given by
// another register is read by recursion, and each level counts against tex_max_expand_depth.
void scan_int();
void scan_dimen(bool mu, bool inf, bool shortcut);
void scan_glue(small_number level);
pointer scan_rule_spec();

// part 27
pointer str_toks(pool_pointer b);
pointer the_toks();
void ins_the_toks();
void conv_toks();
// The second flag asks for expansion: \write passes false and \special passes true. The reference
// to the list is left in def_ref.
pointer scan_toks(bool macro_def, bool xpand);
void read_toks(integer n, pointer r);

// part 28
void pass_text();
void change_if_limit(small_number l, pointer p);
void conditional();

// part 29
void begin_name();
bool more_name(ASCII_code c);
void end_name();
void print_file_name(integer n, integer a, integer e);
void pack_file_name(str_number n, str_number a, str_number e);
void pack_buffered_name(small_number n, integer a, integer b);
bool open_fmt_file();
str_number make_name_string();
str_number a_make_name_string(alpha_file& f);
str_number b_make_name_string(byte_file& f);
str_number w_make_name_string(word_file& f);
void scan_file_name();
void pack_job_name(str_number s);
void prompt_file_name(str_number s, str_number e);
void open_log_file();
void start_input();

// part 30
internal_font_number read_font_info(pointer u, str_number nom, str_number aire, scaled s);
void scan_font_ident();
void find_font_dimen(bool writing);
void char_warning(internal_font_number f, eight_bits c);
pointer new_character(internal_font_number f, eight_bits c);

// part 32
void write_dvi(dvi_index a, dvi_index b);
void dvi_swap();
void dvi_four(integer x);
void dvi_pop(integer l);
void dvi_font_def(internal_font_number f);
void movement(scaled w, eight_bits o);
void prune_movements(integer l);
// Each box that hlist_out or vlist_out enters counts as one level of expansion depth, because a
// \write inside nested boxes expands on their stack.
void hlist_out();
void vlist_out();
void ship_out(pointer p);

// part 33
void scan_spec(group_code c, bool three_codes);
pointer hpack(pointer p, scaled w, small_number m);
pointer vpackage(pointer p, scaled h, small_number m, scaled l);
glue_ord stretch_order_of_totals();
glue_ord shrink_order_of_totals();
void append_to_vlist(pointer b);

// part 34
pointer new_noad();
pointer new_style(small_number s);
pointer new_choice();
void print_fam_and_char(pointer p);
void print_delimiter(pointer p);
void print_subsidiary_data(pointer p, ASCII_code c);
void show_info();
void print_style(integer c);

// part 35
void print_size(integer s);
pointer fraction_rule(scaled t);
pointer overbar(pointer b, scaled k, scaled t);
pointer var_delimiter(pointer d, small_number s, scaled v);
pointer char_box(internal_font_number f, quarterword c);
void stack_into_box(pointer b, internal_font_number f, quarterword c);
scaled height_plus_depth(internal_font_number f, quarterword c);
pointer rebox(pointer b, scaled w);
pointer math_glue(pointer g, scaled m);
void math_kern(pointer p, scaled m);
void flush_math();

// part 36
pointer clean_box(pointer p, small_number s);
void fetch(pointer a);
void mlist_to_hlist();
void make_over(pointer q);
void make_under(pointer q);
void make_vcenter(pointer q);
void make_radical(pointer q);
void make_math_accent(pointer q);
void make_fraction(pointer q);
scaled make_op(pointer q);
void make_ord(pointer q);
void make_scripts(pointer q, scaled delta);
small_number make_left_right(pointer q, small_number style, scaled max_d, scaled max_h);

// part 37
void push_alignment();
void pop_alignment();
void init_align();
void get_preamble_token();
void align_peek();
void init_row();
void init_span(pointer p);
void init_col();
bool fin_col();
void fin_row();
void fin_align();

// part 38
void line_break(integer final_widow_penalty);
pointer finite_shrink(pointer p);
// All passes over one paragraph may make at most tex_max_line_break_steps (4,000,000) calls of
// this before the run stops.
void try_break(integer pi, small_number break_type);

// part 39
void post_line_break(integer final_widow_penalty);

// part 40
void hyphenate();

// part 41
small_number reconstitute(small_number j, small_number n, halfword bchar, halfword hchar);

// part 42
void new_hyph_exceptions();

// part 43
// (format maker only) quarterword new_trie_op(small_number d, small_number n, quarterword v);
// (format maker only) trie_pointer trie_node(trie_pointer p);
// (format maker only) trie_pointer compress_trie(trie_pointer p);
// (format maker only) void first_fit(trie_pointer p);
// (format maker only) void trie_pack(trie_pointer p);
// (format maker only) void trie_fix(trie_pointer p);
// (format maker only) void new_patterns();
// (format maker only) void init_trie();

// part 44
pointer prune_page_top(pointer p);
pointer vert_break(pointer p, scaled h, scaled d);
pointer vsplit(eight_bits n, scaled h);

// part 45
void print_totals();
void freeze_page_specs(small_number s);
void box_error(eight_bits n);
void ensure_vbox(eight_bits n);
void build_page();
void fire_up(pointer c);

// part 46
void main_control();
void app_space();
void insert_dollar_sign();
void you_cant();
// The wide-character primitive calls this in math mode, and \setlanguage calls it outside
// horizontal mode.
void report_illegal_case();
bool privileged();
bool its_all_over();

// part 47
void get_next_nonblank_nonrelax_noncall();
void set_cur_lang();
void append_glue();
void append_kern();
void off_save();
void handle_right_brace();
void extra_right_brace();
void normal_paragraph();
void box_end(integer box_context);
void begin_box(integer box_context);
void scan_box(integer box_context);
void package(small_number c);
// Its result is stored as the left and right hyphen minimums of a language whatsit.
small_number norm_min(integer h);
// The wide-character primitive passes true, which starts an indented paragraph.
void new_graf(bool indented);
void indent_in_hmode();
void head_for_vmode();
void end_graf();
void begin_insert_or_adjust();
void make_mark();
void append_penalty();
void delete_last();
void unpackage();
void append_italic_correction();
void append_discretionary();
void build_discretionary();
void make_accent();
void align_error();
void no_align_error();
void omit_error();
void do_endv();
void cs_error();

// part 48
void push_math(group_code c);
void init_math();
void start_eq_no();
void scan_math(pointer p);
void set_math_char(integer c);
void math_limit_switch();
void scan_delimiter(pointer p, bool r);
void math_radical();
void math_ac();
void append_choices();
void build_choices();
void sub_sup();
void math_fraction();
pointer fin_mlist(pointer p);
void math_left_right();
void after_math();
void resume_after_display();

// part 49
void prefixed_command();
void get_r_token();
void trap_zero_glue();
void do_register_command(small_number a);
void alter_aux();
void alter_prev_graf();
void alter_page_so_far();
void alter_integer();
void alter_box_dimen();
void new_font(small_number a);
void new_interaction();
void do_assignments();
void open_or_close_in();
void issue_message();
void give_err_help();
void shift_case();
void show_whatever();

// part 50
bool load_fmt_file();

// part 51
void close_files_and_terminate();
void final_cleanup();

// part 53
void do_extension();
// Language whatsits use small_node_size and \special uses write_node_size; the caller fills the
// fields through tail().
void new_whatsit(small_number s, small_number w);
// The subtype comes from cur_chr, and the stream number is stored in the new tail.
void new_write_whatsit(small_number w);
void print_write_whatsit(str_number s, pointer p);
void special_out(pointer p);
void write_out(pointer p);
// \immediate calls this on a whatsit right after appending it, before freeing it.
void out_what(pointer p);
// A language whatsit is added only when \language has changed from clang.
void fix_language();

// The engine's own additions.
void out_wide_char(pointer p);        // writes a wide-character whatsit to the DVI file
// The main body restarts the token count at the start of each run.
int tex_main_body();                   // the main body; returns the exit code of a run

}  // namespace texwx
