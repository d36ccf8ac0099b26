// Everything an engine file needs: types and sizes, constants, globals, procedure
// prototypes, field accessors and the small statement macros of the original.
#pragma once

#include "tex/engine/tex_types.h"
#include "tex/engine/tex_constants.h"
#include "tex/engine/tex_globals.h"
#include "tex/engine/tex_procs.h"
#include "tex/engine/tex_pool.h"
#include "tex/engine/tex_macros.h"

namespace texwx {

// ---- the wide-character whatsit: a 2-word whatsit node of this subtype holds a
// 16-bit character code and an internal font number; the same number is the
// extension modifier of the primitive that makes it.
constexpr integer wide_char_node = 10;
// Both fields live in the node's second word, p+1: the character code in its link half and the
// internal font number in its type byte.
inline decltype(auto) wide_char_code(integer p) { return link(p + 1); }
inline decltype(auto) wide_char_font(integer p) { return type(p + 1); }

// ---- strings (part 4)
inline integer length(str_number s) { return str_start[s + 1] - str_start[s]; }
// Length of the string still being built: the characters appended since str_start[str_ptr], the
// point where the next string would begin.
inline integer cur_length() { return pool_ptr - str_start[str_ptr]; }
// Writes at pool_ptr with no bound check of its own; str_room is the check, so a caller about to
// append n characters calls str_room(n) first.
inline void append_char(integer c) {
    str_pool[pool_ptr] = static_cast<packed_ASCII_code>(c);
    incr(pool_ptr);
}
// Undoes one append_char by moving pool_ptr back; the byte stays in str_pool until the next append
// overwrites it.
inline void flush_char() { decr(pool_ptr); }
// Raises the pool overflow, reporting pool_size - init_pool_ptr, when n more characters would pass
// pool_size. Example: pool_ptr 990, pool_size 1000, n 11 gives 1001 > 1000 and overflows, while n
// 10 passes.
inline void str_room(integer n) {
    if (pool_ptr + n > pool_size) overflow(S("pool size"), pool_size - init_pool_ptr);
}
// Drops the newest completed string, str_ptr - 1, and rewinds pool_ptr to its start so its
// characters are reclaimed; only the last string can be removed this way.
inline void flush_string() {
    decr(str_ptr);
    pool_ptr = str_start[str_ptr];
}

// ---- terminal and log output (part 5)
void wterm(char c);
void wterm(const char* s);
void wterm_ln(const char* s);
void wterm_cr();
void wlog(char c);
void wlog(const char* s);
void wlog_ln(const char* s);
void wlog_cr();
void update_terminal();
inline void clear_terminal() {}
inline void wake_up_terminal() {}
void t_open_in();
void t_open_out();
inline void print_ASCII(integer c) { print(c); }
// Shows the prompt string and then reads a line through term_input; wake_up_terminal is empty
// here, so it adds nothing to the sequence.
inline void prompt_input(str_number s) {
    wake_up_terminal();
    print(s);
    term_input();
}

// ---- errors (part 6)
inline void print_err(str_number s) {
    // The terminal is woken only in error_stop_mode; the "! " marker then goes out through
    // print_nl, followed by the message s.
    if (interaction == error_stop_mode) wake_up_terminal();
    print_nl(S("! "));
    print(s);
}
// help0 to help6 set help_ptr to the number of lines and store them in reverse: the first argument
// lands at help_line[help_ptr-1] and the last at help_line[0]. help_line has six slots, so help6
// fills every one.
inline void help0() { help_ptr = 0; }
inline void help1(str_number a) {
    help_ptr = 1;
    help_line[0] = a;
}
inline void help2(str_number a, str_number b) {
    help_ptr = 2;
    help_line[1] = a;
    help_line[0] = b;
}
inline void help3(str_number a, str_number b, str_number c) {
    help_ptr = 3;
    help_line[2] = a;
    help_line[1] = b;
    help_line[0] = c;
}
inline void help4(str_number a, str_number b, str_number c, str_number d) {
    help_ptr = 4;
    help_line[3] = a;
    help_line[2] = b;
    help_line[1] = c;
    help_line[0] = d;
}
inline void help5(str_number a, str_number b, str_number c, str_number d, str_number e) {
    help_ptr = 5;
    help_line[4] = a;
    help_line[3] = b;
    help_line[2] = c;
    help_line[1] = d;
    help_line[0] = e;
}
inline void help6(str_number a, str_number b, str_number c, str_number d, str_number e,
                  str_number f) {
    help_ptr = 6;
    help_line[5] = a;
    help_line[4] = b;
    help_line[3] = c;
    help_line[2] = d;
    help_line[1] = e;
    help_line[0] = f;
}
// Declared noreturn, so no statement after a call to it runs and callers need nothing after it.
[[noreturn]] void succumb();
// Any nonzero interrupt value enters pause_for_instructions; zero makes this a no-op.
inline void check_interrupt() {
    if (interrupt != 0) pause_for_instructions();
}

// ---- arithmetic (part 7)
inline scaled nx_plus_y(integer n, scaled x, scaled y) {
    // Both wrappers call mult_and_add with a bound as the last argument: nx_plus_y gives n*x + y
    // under the smaller bound, and mult_integers gives n*x with y = 0 under the larger one.
    return mult_and_add(n, x, y, 07777777777);
}
inline scaled mult_integers(integer n, scaled x) {
    return mult_and_add(n, x, 0, 017777777777);
}

// ---- one-word nodes (part 9)
inline void free_avail(pointer p) {
    // Pushes one-word node p onto the front of the avail free list; with stat_code on, dyn_used
    // drops by one to count the release.
    link(p) = avail;
    avail = p;
    if constexpr (stat_code) decr(dyn_used);
}
// Pops the head of avail into p and clears its link so the node leaves detached; when avail is
// null it falls back to get_avail. In this function dyn_used is raised only on the fast path.
inline void fast_get_avail(pointer& p) {
    p = avail;
    if (p == null)
        p = get_avail();
    else {
        avail = link(p);
        link(p) = null;
        if constexpr (stat_code) incr(dyn_used);
    }
}

// ---- reference counts, lists and tokens
inline void add_token_ref(pointer p) { incr(token_ref_count(p)); }
inline void add_glue_ref(pointer p) { incr(glue_ref_count(p)); }
// A glue spec's count holds its extra references: null means p is the last reference, so the
// glue_spec_size node is freed; any other count is decremented. Example: count 2 becomes 1 and the
// spec stays.
inline void fast_delete_glue_ref(pointer p) {
    if (glue_ref_count(p) == null)
        free_node(p, glue_spec_size);
    else
        decr(glue_ref_count(p));
}
// Links p after the current list's tail and makes it the new tail; p's own link is left as it is.
inline void tail_append(pointer p) {
    link(tail()) = p;
    tail() = link(tail());
}
// back_list and ins_list push the same list p and differ only in the token type, backed_up or
// inserted, passed to begin_token_list.
inline void back_list(pointer p) { begin_token_list(p, backed_up); }
inline void ins_list(pointer p) { begin_token_list(p, inserted); }
constexpr integer A_token = letter_token + 'A';
constexpr integer other_A_token = other_token + 'A';

// ---- save stack and input stack
inline void check_full_save_stack() {
    // Records a new high-water mark of save_ptr and raises the overflow once that mark exceeds
    // save_size - 6, keeping six entries of headroom; at or below the old mark nothing is checked.
    if (save_ptr > max_save_stack) {
        max_save_stack = save_ptr;
        if (max_save_stack > save_size - 6) overflow(S("save size"), save_size);
    }
}
// Saves cur_input on input_stack and bumps input_ptr, in that order. The overflow test runs only
// when input_ptr sets a new maximum, and fires when it equals stack_size.
inline void push_input() {
    if (input_ptr > max_in_stack) {
        max_in_stack = input_ptr;
        if (input_ptr == stack_size) overflow(S("input stack size"), stack_size);
    }
    input_stack[input_ptr] = cur_input;
    incr(input_ptr);
}
// Inverse of push_input: decrements first, then restores cur_input from the slot just vacated, so
// each call must pair with an earlier push.
inline void pop_input() {
    decr(input_ptr);
    cur_input = input_stack[input_ptr];
}

// ---- font metric access (part 30). char_info(f, c) is the four bytes of character c
// of font f; the other accessors take the font and those four bytes.
inline four_quarters char_info(integer f, integer c) { return font_info[char_base[f] + c].qqqq; }
// char_width indexes the width table by b0 directly; char_exists treats b0 equal to
// min_quarterword as a missing character.
inline scaled& char_width(integer f, four_quarters ci) { return font_info[width_base[f] + ci.b0].sc; }
inline bool char_exists(four_quarters ci) { return ci.b0 > min_quarterword; }
// b2 packs two values: b2/4 is the italic index and b2%4 the tag read by char_tag. Example: b2 =
// 14 gives italic index 3 and tag 2.
inline scaled& char_italic(integer f, four_quarters ci) {
    return font_info[italic_base[f] + (qo(ci.b2)) / 4].sc;
}
// b1 packs two indices: char_height takes hd/16 and char_depth takes hd%16. Example: hd = 53 gives
// height index 3 and depth index 5.
inline integer height_depth(four_quarters ci) { return qo(ci.b1); }
inline scaled& char_height(integer f, integer hd) { return font_info[height_base[f] + hd / 16].sc; }
inline scaled& char_depth(integer f, integer hd) { return font_info[depth_base[f] + hd % 16].sc; }
inline integer char_tag(four_quarters ci) { return (qo(ci.b2)) % 4; }
inline integer skip_byte(four_quarters q) { return q.b0; }
inline integer next_char(four_quarters q) { return q.b1; }
inline integer op_byte(four_quarters q) { return q.b2; }
inline integer rem_byte(four_quarters q) { return q.b3; }
inline integer ext_top(four_quarters q) { return q.b0; }
inline integer ext_mid(four_quarters q) { return q.b1; }
inline integer ext_bot(four_quarters q) { return q.b2; }
inline integer ext_rep(four_quarters q) { return q.b3; }
// A kern index spans two bytes, 256*op_byte + rem_byte. Example: op 1 and rem 4 give entry 260
// past kern_base[f].
inline scaled& char_kern(integer f, four_quarters q) {
    return font_info[kern_base[f] + 256 * op_byte(q) + rem_byte(q)].sc;
}
// A character's first lig/kern step is rem_byte of its char_info past lig_kern_base[f];
// lig_kern_restart instead builds a two-byte index from op and rem, then adds 32768 and subtracts
// kern_base_offset.
inline integer lig_kern_start(integer f, four_quarters ci) { return lig_kern_base[f] + rem_byte(ci); }
inline integer lig_kern_restart(integer f, four_quarters q) {
    return lig_kern_base[f] + 256 * op_byte(q) + rem_byte(q) + 32768 - kern_base_offset;
}
// Font parameter n of font f is the word n past param_base[f]; slant through extra_space are this
// lookup at fixed parameter codes.
inline scaled& param(integer n, integer f) { return font_info[n + param_base[f]].sc; }
inline scaled& slant(integer f) { return param(slant_code, f); }
inline scaled& space(integer f) { return param(space_code, f); }
inline scaled& space_stretch(integer f) { return param(space_stretch_code, f); }
inline scaled& space_shrink(integer f) { return param(space_shrink_code, f); }
inline scaled& x_height(integer f) { return param(x_height_code, f); }
inline scaled& quad(integer f) { return param(quad_code, f); }
inline scaled& extra_space(integer f) { return param(extra_space_code, f); }

// ---- math font parameters (part 35): mathsy(n, size) of family 2, mathex(n) of family 3
inline scaled& mathsy(integer n, integer size) {
    return font_info[n + param_base[fam_fnt(2 + size)]].sc;
}
inline scaled& math_x_height(integer s) { return mathsy(5, s); }
inline scaled& math_quad(integer s) { return mathsy(6, s); }
inline scaled& num1(integer s) { return mathsy(8, s); }
inline scaled& num2(integer s) { return mathsy(9, s); }
inline scaled& num3(integer s) { return mathsy(10, s); }
inline scaled& denom1(integer s) { return mathsy(11, s); }
inline scaled& denom2(integer s) { return mathsy(12, s); }
inline scaled& sup1(integer s) { return mathsy(13, s); }
inline scaled& sup2(integer s) { return mathsy(14, s); }
inline scaled& sup3(integer s) { return mathsy(15, s); }
inline scaled& sub1(integer s) { return mathsy(16, s); }
inline scaled& sub2(integer s) { return mathsy(17, s); }
inline scaled& sup_drop(integer s) { return mathsy(18, s); }
inline scaled& sub_drop(integer s) { return mathsy(19, s); }
inline scaled& delim1(integer s) { return mathsy(20, s); }
inline scaled& delim2(integer s) { return mathsy(21, s); }
inline scaled& axis_height(integer s) { return mathsy(22, s); }

// ---- packaging
inline pointer vpack(pointer p, scaled h, small_number m) { return vpackage(p, h, m, max_dimen); }

// ---- mu glue (part 35)
inline scaled mu_mult(integer n, scaled f, scaled x) { return nx_plus_y(n, x, xn_over_d(x, f, 0200000)); }

}  // namespace texwx
