// Pushing and popping input levels.
#include "tex/engine/tex_base.h"

namespace texwx {

// Pushes and pops input-stack levels and releases what each level owns. begin_token_list and
// back_input push token-list levels, begin_file_reading pushes a level that reads buffer lines,
// and end_token_list and end_file_reading pop them. back_error and ins_error put the current token
// back with OK_to_interrupt cleared across the push before calling error. clear_for_error_prompt
// pops finished terminal levels before a prompt.
void begin_token_list(pointer p, quarterword t) {
    push_input();
    state() = token_list;
    start() = p;
    token_type() = t;
    // Lists of type macro and above are shared, so their reference count is raised here and
    // lowered by delete_token_ref in end_token_list.
    if (t >= macro) {
        add_token_ref(p);
        if (t == macro)
            param_start() = param_ptr;
        else {
            loc() = link(p);
            if (tracing_macros() > 1) {
                begin_diagnostic();
                print_nl(S(""));
                switch (t) {
                    case mark_text:
                        print_esc(S("mark"));

                        break;
                    case write_text:
                        print_esc(S("write"));

                        break;
                    default:
                        print_cmd_chr(assign_toks, t - output_text + output_routine_loc);

                        break;
                }
                print(S("->"));
                token_show(p);
                end_diagnostic(false);
            }
        }
    } else
        loc() = p;
}

void end_token_list() {
    // Types from backed_up to inserted own their list and free it; higher types drop one
    // reference; parameter and v_template levels release nothing.
    if (token_type() >= backed_up) {
        if (token_type() <= inserted)
            flush_list(start());
        else {
            delete_token_ref(start());
            if (token_type() == macro)
                while (param_ptr > param_start()) {
                    decr(param_ptr);
                    flush_list(param_stack[param_ptr]);
                }
        }
    } else if (token_type() == u_template) {
        // Leaving a u_template needs align_state above 500000, which it is reset from; otherwise
        // the job stops with a fatal error.
        if (align_state > 500000)
            align_state = 0;
        else
            fatal_error(S("(interwoven alignment preambles are not allowed)"));
    }
    pop_input();
    check_interrupt();
}

void back_input() {
    halfword p;

    // Exhausted token lists are popped first so that backing up does not pile empty levels; a
    // v_template level is never popped this way.
    while ((state() == token_list) && (loc() == null) && (token_type() != v_template))
        end_token_list();
    p = get_avail();
    info(p) = cur_tok;
    // Brace tokens undo their align_state change here, since get_next counts them again when the
    // token is reread.
    if (cur_tok < right_brace_limit) {
        if (cur_tok < left_brace_limit)
            decr(align_state);
        else
            incr(align_state);
    }
    push_input();
    state() = token_list;
    start() = p;
    token_type() = backed_up;
    loc() = p;
}

void back_error() {
    OK_to_interrupt = false;
    back_input();
    OK_to_interrupt = true;
    error();
}

void ins_error() {
    OK_to_interrupt = false;
    back_input();
    // Retyping the level as inserted makes show_context label it "<inserted text>".
    token_type() = inserted;
    OK_to_interrupt = true;
    error();
}

void begin_file_reading() {
    if (in_open == max_in_open) overflow(S("text input levels"), max_in_open);
    if (first == buf_size) overflow(S("buffer size"), buf_size);
    incr(in_open);
    push_input();
    index() = in_open;
    // The current line number is saved so that end_file_reading can restore it when this level
    // ends.
    line_stack[index()] = line;
    start() = first;
    state() = mid_line;
    name() = 0;
}

void end_file_reading() {
    first = start();
    line = line_stack[index()];
    if (name() > 17) a_close(cur_file());
    pop_input();
    decr(in_open);
}

void clear_for_error_prompt() {
    // Pops terminal levels whose line is fully read (loc past limit), never the bottom level, so
    // the prompt reads fresh input.
    while ((state() != token_list) && terminal_input() && (input_ptr > 0) && (loc() > limit()))
        end_file_reading();
    print_ln();
    clear_terminal();
}

}  // namespace texwx
