// The global variables of the TeX engine (one engine per process; not reentrant).
// Each is defined in the file of its part.
#pragma once

#include "tex/engine/tex_constants.h"

namespace texwx {

// part 1
extern integer bad;

// part 2
extern ASCII_code xord[255+1];
extern text_char xchr[255+1];

// part 3
extern text_char name_of_file[file_name_size+1];
extern integer name_length;
extern ASCII_code buffer[buf_size+1];
extern integer first;
extern integer last;
extern integer max_buf_stack;
extern alpha_file term_in;
extern alpha_file term_out;

// part 4
extern packed_ASCII_code str_pool[pool_size+1];
// String s occupies str_pool from str_start[s] up to str_start[s+1]; str_start[str_ptr] is where
// the string under construction starts, and pool_ptr is one past its last character.
extern pool_pointer str_start[max_strings+1];
extern pool_pointer pool_ptr;
extern str_number str_ptr;
// Subtracted from pool_size when str_room reports the pool overflow.
extern pool_pointer init_pool_ptr;
extern str_number init_str_ptr;

// part 5
extern alpha_file log_file;
extern integer selector;
extern integer dig[22+1];
extern integer tally;
extern integer term_offset;
extern integer file_offset;
extern ASCII_code trick_buf[error_line+1];
extern integer trick_count;
extern integer first_count;

// part 6
extern integer interaction;
extern bool deletions_allowed;
extern bool set_box_allowed;
extern integer history;
extern integer error_count;
// Six help lines, indices 0 to 5; help_ptr counts the live ones and the helpN setters fill them
// from the top index down.
extern str_number help_line[5+1];
extern integer help_ptr;
extern bool use_err_help;
// Any nonzero value makes check_interrupt call pause_for_instructions.
extern integer interrupt;
extern bool OK_to_interrupt;

// part 7
extern bool arith_error;
extern scaled remainder;

// part 9
extern pointer temp_ptr;
// The single word array behind every node accessor; a node is its index p, and its fields are
// offsets such as p+1.
extern memory_word mem[mem_array_size];
extern pointer lo_mem_max;
// Addresses at or above hi_mem_min are character nodes, the test is_char_node makes.
extern pointer hi_mem_min;
extern integer var_used;
// Count of one-word nodes in use, kept by free_avail and fast_get_avail only when stat_code is on.
extern integer dyn_used;
// Head of the free one-word nodes, chained through link; null when the list is empty.
extern pointer avail;
extern pointer mem_end;
extern pointer rover;

// part 12
extern integer font_in_short_display;
// Compared with the current string length to cut off deep nesting in print_subsidiary_data.
extern integer depth_threshold;
extern integer breadth_max;

// part 16
extern list_state_record nest[nest_size+1];
extern integer nest_ptr;
extern integer max_nest_stack;
extern list_state_record cur_list;
extern integer shown_mode;

// part 17
extern integer old_setting;
// Each entry is read as a level, a type and an equivalent (eq_level, eq_type, equiv), or whole as
// an integer or scaled value in the parameter regions; xeq_level has one entry per eqtb slot.
extern memory_word eqtb[eqtb_size+1];
extern quarterword xeq_level[eqtb_size+1];

// part 18
extern two_halves hash[undefined_control_sequence-1+1];
extern pointer hash_used;
extern bool no_new_control_sequence;
extern integer cs_count;

// part 19
extern memory_word save_stack[save_size+1];
extern integer save_ptr;
// High-water mark of save_ptr, raised and checked by check_full_save_stack.
extern integer max_save_stack;
extern quarterword cur_level;
extern group_code cur_group;
extern integer cur_boundary;
extern integer mag_set;

// part 21
extern eight_bits cur_cmd;
extern halfword cur_chr;
extern pointer cur_cs;
extern halfword cur_tok;

// part 22
extern in_state_record input_stack[stack_size+1];
extern integer input_ptr;
extern integer max_in_stack;
// Fields read through loc(), state(), index(), start(), limit() and name(); name() equal to 0
// means terminal input.
extern in_state_record cur_input;
extern integer in_open;
extern integer open_parens;
// Indexed by cur_input's index field through cur_file().
extern alpha_file input_file[max_in_open+1];
extern integer line;
extern integer line_stack[max_in_open+1];
extern integer scanner_status;
extern pointer warning_index;
extern pointer def_ref;
extern pointer param_stack[param_size+1];
extern integer param_ptr;
extern integer max_param_stack;
extern integer align_state;
extern integer base_ptr;

// part 24
extern pointer par_loc;
extern halfword par_token;
extern bool force_eof;

// part 25
extern pointer cur_mark[split_bot_mark_code+1];
extern integer long_state;
extern pointer pstack[8+1];

// part 26
extern integer cur_val;
extern integer cur_val_level;
extern small_number radix;
extern glue_ord cur_order;

// part 27
extern alpha_file read_file[15+1];
extern integer read_open[16+1];

// part 28
extern pointer cond_ptr;
extern integer if_limit;
extern small_number cur_if;
extern integer if_line;
extern integer skip_line;

// part 29
extern str_number cur_name;
extern str_number cur_area;
extern str_number cur_ext;
extern pool_pointer area_delimiter;
extern pool_pointer ext_delimiter;
extern text_char TEX_format_default[format_default_length+1];
extern bool name_in_progress;
extern str_number job_name;
extern bool log_opened;
extern byte_file dvi_file;
extern str_number output_file_name;
extern str_number log_name;

// part 30
extern byte_file tfm_file;
// Font metric words for all fonts; each font's tables start at its per-font base offsets below, so
// char_base[f] + c is the char_info word of character c in font f.
extern memory_word font_info[font_mem_size+1];
extern font_index fmem_ptr;
extern internal_font_number font_ptr;
extern four_quarters font_check[font_max+1];
extern scaled font_size[font_max+1];
extern scaled font_dsize[font_max+1];
extern font_index font_params[font_max+1];
extern str_number font_name[font_max+1];
extern str_number font_area[font_max+1];
extern eight_bits font_bc[font_max+1];
extern eight_bits font_ec[font_max+1];
extern pointer font_glue[font_max+1];
extern bool font_used[font_max+1];
extern integer hyphen_char[font_max+1];
extern integer skew_char[font_max+1];
extern font_index bchar_label[font_max+1];
extern integer font_bchar[font_max+1];
extern integer font_false_bchar[font_max+1];
extern integer char_base[font_max+1];
extern integer width_base[font_max+1];
extern integer height_base[font_max+1];
extern integer depth_base[font_max+1];
extern integer italic_base[font_max+1];
extern integer lig_kern_base[font_max+1];
extern integer kern_base[font_max+1];
extern integer exten_base[font_max+1];
extern integer param_base[font_max+1];
extern four_quarters null_character;

// part 32
extern integer total_pages;
extern scaled max_v;
extern scaled max_h;
extern integer max_push;
extern integer last_bop;
extern integer dead_cycles;
extern bool doing_leaders;
extern quarterword c;
extern quarterword f;
extern scaled rule_ht;
extern scaled rule_dp;
extern scaled rule_wd;
extern pointer g;
extern integer lq;
extern integer lr;
extern eight_bits dvi_buf[dvi_buf_size+1];
extern dvi_index half_buf;
extern dvi_index dvi_limit;
extern dvi_index dvi_ptr;
extern integer dvi_offset;
extern integer dvi_gone;
extern pointer down_ptr;
extern pointer right_ptr;
extern scaled dvi_h;
extern scaled dvi_v;
extern scaled cur_h;
extern scaled cur_v;
extern internal_font_number dvi_f;
extern integer cur_s;

// part 33
extern scaled total_stretch[3+1];
extern scaled total_shrink[3+1];
extern integer last_badness;
extern pointer adjust_tail;
extern integer pack_begin_line;

// part 34
extern two_halves empty_field;
extern four_quarters null_delimiter;

// part 36
extern pointer cur_mlist;
extern small_number cur_style;
// Used by mathex to pick the font at family index 3 + cur_size.
extern small_number cur_size;
extern scaled cur_mu;
extern bool mlist_penalties;
extern internal_font_number cur_f;
extern quarterword cur_c;
extern four_quarters cur_i;
extern integer magic_offset;

// part 37
extern pointer cur_align;
extern pointer cur_span;
extern pointer cur_loop;
extern pointer align_ptr;
extern pointer cur_head;
extern pointer cur_tail;

// part 38
extern pointer just_box;
extern pointer passive;
extern pointer printed_node;
extern halfword pass_number;
extern scaled active_width[6+1];
extern scaled cur_active_width[6+1];
extern scaled background[6+1];
extern scaled break_width[6+1];
extern bool no_shrink_error_yet;
extern pointer cur_p;
extern bool second_pass;
extern bool final_pass;
extern integer threshold;
extern integer minimal_demerits[tight_fit+1];
extern integer minimum_demerits;
extern pointer best_place[tight_fit+1];
extern halfword best_pl_line[tight_fit+1];
extern scaled disc_width;
extern halfword easy_line;
extern halfword last_special_line;
extern scaled first_width;
extern scaled second_width;
extern scaled first_indent;
extern scaled second_indent;

// part 39
extern pointer best_bet;
extern integer fewest_demerits;
extern halfword best_line;
extern integer actual_looseness;
extern integer line_diff;

// part 40
extern integer hc[65+1];
extern small_number hn;
extern pointer ha;
extern pointer hb;
extern internal_font_number hf;
extern integer hu[63+1];
extern integer hyf_char;
extern ASCII_code cur_lang;
extern ASCII_code init_cur_lang;
extern integer l_hyf;
extern integer r_hyf;
extern integer init_l_hyf;
extern integer init_r_hyf;
extern halfword hyf_bchar;

// part 41
extern integer hyf[64+1];
extern pointer init_list;
extern bool init_lig;
extern bool init_lft;
extern small_number hyphen_passed;
extern halfword cur_l;
extern halfword cur_r;
extern pointer cur_q;
extern pointer lig_stack;
extern bool ligature_present;
extern bool lft_hit;
extern bool rt_hit;

// part 42
extern two_halves trie[trie_array_size];
extern small_number hyf_distance[trie_op_size+1];
extern small_number hyf_num[trie_op_size+1];
extern quarterword hyf_next[trie_op_size+1];
extern integer op_start[255+1];
extern str_number hyph_word[hyph_size+1];
extern pointer hyph_list[hyph_size+1];
extern hyph_pointer hyph_count;

// part 44
extern scaled best_height_plus_depth;

// part 45
extern pointer page_tail;
extern integer page_contents;
extern scaled page_max_depth;
extern pointer best_page_break;
extern integer least_page_cost;
extern scaled best_size;
// Slots 0, 1, 6 and 7 are read as page_goal, page_total, page_shrink and page_depth; the other
// slots have no accessor here.
extern scaled page_so_far[7+1];
extern pointer last_glue;
extern integer last_penalty;
extern scaled last_kern;
extern integer insert_penalties;
extern bool output_active;

// part 46
extern internal_font_number main_f;
extern four_quarters main_i;
extern four_quarters main_j;
extern font_index main_k;
extern pointer main_p;
extern integer main_s;
extern halfword bchar;
extern halfword false_bchar;
extern bool cancel_boundary;
extern bool ins_disc;

// part 47
extern pointer cur_box;

// part 49
extern halfword after_token;
extern bool long_help_seen;

// part 50
extern str_number format_ident;
extern word_file fmt_file;

// part 51
extern integer ready_already;

// part 53
extern alpha_file write_file[15+1];
extern bool write_open[17+1];
extern pointer write_loc;

}  // namespace texwx
