// The main body of a run and the end of a job: final_cleanup and
// close_files_and_terminate.
#include <string>

#include "tex/engine/tex_base.h"
#include "tex/engine/tex_output.h"
#include "tex/engine/tex_part50_hooks.h"
#include "tex/engine/tex_part50_loaded_format.h"
#include "tex/engine/tex_part51_run_budget.h"
#include "tex/files/tex_file_set.h"

namespace texwx {

// Both hooks stay null unless the format maker sets them; final_cleanup tests tex_dump_hook and
// tex_main_body tests tex_initex_start_hook, and each takes its ordinary branch on null.
TexInitexAction tex_dump_hook = nullptr;
TexInitexStart tex_initex_start_hook = nullptr;

namespace {

// The consistency checks of the compiled constants; 0 when they all hold.
integer constants_check()
{
    // b keeps only the last failing case, so when several checks fail the highest case number is
    // reported; for example, failing both max_print_line and dvi_buf_size gives 3.
    integer b = 0;
    if (half_error_line < 30 || half_error_line > error_line - 15) b = 1;
    if (max_print_line < 60) b = 2;
    if (dvi_buf_size % 8 != 0) b = 3;
    if (mem_bot + 1100 > mem_top) b = 4;
    if (hash_prime > hash_size) b = 5;
    if (max_in_open >= 128) b = 6;
    if (mem_top < 256 + 11) b = 7;
    if (mem_min > mem_bot || mem_max < mem_top) b = 10;
    if (min_quarterword > 0 || max_quarterword < 127) b = 11;
    if (min_halfword > 0 || max_halfword < 32767) b = 12;
    if (min_quarterword < min_halfword || max_quarterword > max_halfword) b = 13;
    if (mem_min < min_halfword || mem_max >= max_halfword || mem_bot - mem_min > max_halfword + 1) b = 14;
    if (font_base < min_quarterword || font_max > max_quarterword) b = 15;
    if (font_max > font_base + 256) b = 16;
    if (save_size > max_halfword || max_strings > max_halfword) b = 17;
    if (buf_size > max_halfword) b = 18;
    if (max_quarterword - min_quarterword < 255) b = 19;
    // par_token is formed as cs_token_flag plus a location, so the largest such token must still
    // fit a halfword.
    if (cs_token_flag + undefined_control_sequence > max_halfword) b = 21;
    if (format_default_length > file_name_size) b = 31;
    if (2 * max_halfword < mem_top - mem_min) b = 41;
    return b;
}

// Statistics about this job, written straight to the log (statistics build only).
[[maybe_unused]] void output_statistics()
{
    // Numbers go through std::to_string and wlog, so the statistics reach the log only, never the
    // terminal.
    auto num = [](integer n) { wlog(std::to_string(n).c_str()); };
    if (!log_opened) return;
    wlog_ln(" ");
    wlog_ln("Here is how much of TeX's memory you used:");
    wlog(' ');
    num(str_ptr - init_str_ptr);
    wlog(" string");
    // The plural is dropped only when exactly one string was made during the job.
    if (str_ptr != init_str_ptr + 1) wlog('s');
    wlog(" out of ");
    num(max_strings - init_str_ptr);
    wlog_ln("");
    wlog(' ');
    num(pool_ptr - init_pool_ptr);
    wlog(" string characters out of ");
    num(pool_size - init_pool_ptr);
    wlog_ln("");
    wlog(' ');
    // Counts both used regions of mem: lower words mem_min..lo_mem_max and upper words
    // hi_mem_min..mem_end, which is the two spans plus one each.
    num(lo_mem_max - mem_min + mem_end - hi_mem_min + 2);
    wlog(" words of memory out of ");
    num(mem_end + 1 - mem_min);
    wlog_ln("");
    wlog(' ');
    num(cs_count);
    wlog(" multiletter control sequences out of ");
    num(hash_size);
    wlog_ln("");
    wlog(' ');
    num(fmem_ptr);
    wlog(" words of font info for ");
    num(font_ptr - font_base);
    wlog(" font");
    if (font_ptr != font_base + 1) wlog('s');
    wlog(", out of ");
    num(font_mem_size);
    wlog(" for ");
    num(font_max - font_base);
    wlog_ln("");
    wlog(' ');
    num(hyph_count);
    wlog(" hyphenation exception");
    if (hyph_count != 1) wlog('s');
    wlog(" out of ");
    num(hyph_size);
    wlog_ln("");
    wlog(' ');
    num(max_in_stack);
    wlog("i,");
    num(max_nest_stack);
    wlog("n,");
    num(max_param_stack);
    wlog("p,");
    // max_buf_stack is the highest buffer index reached, so one more gives the count of positions.
    num(max_buf_stack + 1);
    wlog("b,");
    num(max_save_stack + 6);
    wlog("s stack positions out of ");
    num(stack_size);
    wlog("i,");
    num(nest_size);
    wlog("n,");
    num(param_size);
    wlog("p,");
    num(buf_size);
    wlog("b,");
    num(save_size);
    wlog_ln("s");
}

}  // namespace

void close_files_and_terminate()
{
    integer k;
    // Finish the extensions.
    for (k = 0; k <= 15; ++k)
        if (write_open[k]) a_close(write_file[k]);
    // Compiled out unless stat_code is set, and even then written only when \tracingstats is
    // positive.
    if constexpr (stat_code)
        if (tracing_stats() > 0) output_statistics();
    wake_up_terminal();
    // Finish the DVI file.
    while (cur_s > -1) {
        // cur_s is the current push depth: each level above 0 is closed with a pop, and level 0
        // closes the open page with eop and counts it; the loop stops at -1.
        if (cur_s > 0)
            dvi_out(pop);
        else {
            dvi_out(eop);
            incr(total_pages);
        }
        decr(cur_s);
    }
    if (total_pages == 0)
        print_nl(S("No pages of output."));
    else {
        dvi_out(post);  // beginning of the postamble
        dvi_four(last_bop);
        // The post byte and four bytes of the previous bop have just been written, so five bytes
        // back is the post itself; this offset is written again after post_post.
        last_bop = dvi_offset + dvi_ptr - 5;  // post location
        dvi_four(25400000);
        dvi_four(473628672);  // conversion ratio for sp
        prepare_mag();
        dvi_four(mag());  // magnification factor
        dvi_four(max_v);
        dvi_four(max_h);
        // max_push and total_pages are each written as two bytes, high byte first; total_pages
        // keeps only its low 16 bits.
        dvi_out(max_push / 256);
        dvi_out(max_push % 256);
        dvi_out((total_pages / 256) % 256);
        dvi_out(total_pages % 256);
        // Output the font definitions for all fonts that were used.
        while (font_ptr > font_base) {
            if (font_used[font_ptr]) dvi_font_def(font_ptr);
            decr(font_ptr);
        }
        dvi_out(post_post);
        dvi_four(last_bop);
        dvi_out(id_byte);
        // Pads with 4 to 7 bytes so dvi_ptr ends on a multiple of four: with dvi_buf_size 800 and
        // dvi_ptr 10, k is 4 + 790 % 4 = 6 and dvi_ptr ends at 16. This holds because
        // constants_check requires dvi_buf_size to be a multiple of 8.
        k = 4 + ((dvi_buf_size - dvi_ptr) % 4);  // the number of 223's
        while (k > 0) {
            dvi_out(223);
            decr(k);
        }
        // Empty the last bytes out of dvi_buf.
        if (dvi_limit == half_buf) write_dvi(half_buf, dvi_buf_size - 1);
        if (dvi_ptr > 0) write_dvi(0, dvi_ptr - 1);
        print_nl(S("Output written on "));
        slow_print(output_file_name);
        print(S(" ("));
        print_int(total_pages);
        print(S(" page"));
        if (total_pages != 1) print_char('s');
        print(S(", "));
        // dvi_offset plus dvi_ptr is the total number of bytes written to the DVI file.
        print_int(dvi_offset + dvi_ptr);
        print(S(" bytes)."));
        b_close(dvi_file);
    }
    if (log_opened) {
        wlog_cr();
        a_close(log_file);
        // Removes the log from the selector, so term_and_log becomes term_only and the transcript
        // message goes only to the terminal.
        selector = selector - 2;
        if (selector == term_only) {
            print_nl(S("Transcript written on "));
            slow_print(log_name);
            print_char('.');
        }
    }
}

void final_cleanup()
{
    // cur_chr is saved before the cleanup changes it; 1 means the job ended with \dump.
    small_number c = static_cast<small_number>(cur_chr);
    // job_name still 0 means no log was opened, so one is opened now to take the messages below.
    if (job_name == 0) open_log_file();
    // Unwinds the whole input stack, closing token lists and files alike, until input_ptr reaches
    // 0.
    while (input_ptr > 0) {
        if (state() == token_list)
            end_token_list();
        else
            end_file_reading();
    }
    while (open_parens > 0) {
        print(S(" )"));
        decr(open_parens);
    }
    if (cur_level > level_one) {
        print_nl('(');
        print_esc(S("end occurred "));
        print(S("inside a group at level "));
        print_int(cur_level - level_one);
        print_char(')');
    }
    // Each open conditional is reported and freed; the first report uses the current cur_if and
    // if_line, and each later one takes them from the node being popped.
    while (cond_ptr != null) {
        print_nl('(');
        print_esc(S("end occurred "));
        print(S("when "));
        print_cmd_chr(if_test, cur_if);
        if (if_line != 0) {
            print(S(" on line "));
            print_int(if_line);
        }
        print(S(" was incomplete)"));
        if_line = if_line_field(cond_ptr);
        cur_if = subtype(cond_ptr);
        temp_ptr = cond_ptr;
        cond_ptr = link(cond_ptr);
        free_node(temp_ptr, if_node_size);
    }
    // The note is printed only when some warning or error occurred and the log is active; the
    // selector is switched to term_only so the note is kept out of the log itself.
    if (history != spotless)
        if (history == warning_issued || interaction < error_stop_mode)
            if (selector == term_and_log) {
                selector = term_only;
                print_nl(S("(see the transcript file for additional information)"));
                selector = term_and_log;
            }
    if (c == 1) {
        // References held by the current marks and by last_glue are dropped before dumping, so the
        // dumped memory does not keep counting them.
        if (tex_dump_hook != nullptr) {
            for (integer m = top_mark_code; m <= split_bot_mark_code; ++m)
                if (cur_mark[m] != null) delete_token_ref(cur_mark[m]);
            if (last_glue != max_halfword) delete_glue_ref(last_glue);
            tex_dump_hook();
            return;
        }
        print_nl(S("(\\dump is performed only by INITEX)"));
        return;
    }
}

int tex_main_body()
{
    tex_start_hook(0, 0);
    tex_restart_token_count();
    history = fatal_error_stop;  // in case we quit during initialization
    t_open_out();
    // 314159 marks the checks and initialization as done, but every return passes through
    // final_end, which resets it to 0, so each call of tex_main_body runs them again.
    if (ready_already != 314159) {
        bad = constants_check();
        if (bad > 0) {
            texio_write(term_out, "Ouch---my internal constants have been clobbered!---case %i\n", bad);
            goto final_end;
        }
        if (tex_initex_start_hook != nullptr) {
            // A false return from the start hook ends the run before any output is set up.
            if (!tex_initex_start_hook()) goto final_end;
        } else
            initialize();
        ready_already = 314159;
    }
    // Initialize the output routines.
    selector = term_only;
    tally = 0;
    term_offset = 0;
    file_offset = 0;
    wterm("This is PlenkTeX, Version 3.1415926");
    if (format_ident == 0)
        wterm_ln(" (no format preloaded)");
    else {
        slow_print(format_ident);
        print_ln();
    }
    update_terminal();
    job_name = 0;
    name_in_progress = false;
    log_opened = false;
    output_file_name = 0;
    // Get the first line of input and prepare to start.
    input_ptr = 0;
    max_in_stack = 0;
    in_open = 0;
    open_parens = 0;
    max_buf_stack = 0;
    param_ptr = 0;
    max_param_stack = 0;
    for (integer k = 0; k <= buf_size; ++k) buffer[k] = 0;
    scanner_status = normal;
    warning_index = null;
    first = 1;
    state() = new_line;
    start() = 1;
    index() = 0;
    line = 0;
    name() = 0;
    force_eof = false;
    align_state = 1000000;
    // A failing init_terminal ends the run with history still fatal_error_stop.
    if (!init_terminal()) goto final_end;
    limit() = last;
    first = last + 1;  // init_terminal has set loc and last
    // A format is loaded when none is preloaded or the first line starts with &; a preloaded
    // format is erased first by initialize.
    if (format_ident == 0 || buffer[loc()] == '&') {
        if (format_ident != 0) initialize();  // erase the preloaded format
        // The kept state replaces opening and loading; on a failed load the file is closed and the
        // run ends, and only a successful load is kept.
        if (!tex_restore_loaded_format()) {
            if (!open_fmt_file()) goto final_end;
            if (!load_fmt_file()) {
                w_close(fmt_file);
                goto final_end;
            }
            w_close(fmt_file);
            tex_keep_loaded_format();
        }
        while (loc() < limit() && buffer[loc()] == ' ') incr(loc());
    }
    // With an inactive end_line_char the line loses its last position; otherwise the end character
    // is stored at limit.
    if (end_line_char_inactive())
        decr(limit());
    else
        buffer[limit()] = static_cast<ASCII_code>(end_line_char());
    fix_date_and_time();
    magic_offset = str_start[math_spacing] - 9 * ord_noad;
    // Initialize the print selector based on interaction.
    if (interaction == batch_mode)
        selector = no_print;
    else
        selector = term_only;
    // A first line that does not start with an escape character is taken as a file name to input.
    if (loc() < limit() && cat_code(buffer[loc()]) != escape) start_input();  // \input assumed
    history = spotless;  // ready to go!
    main_control();      // come to life
    final_cleanup();     // prepare for death
    close_files_and_terminate();
final_end:
    ready_already = 0;
    return 0;
}

}  // namespace texwx
