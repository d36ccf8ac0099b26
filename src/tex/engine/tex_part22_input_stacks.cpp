// The input stack and error context display.
#include "tex/engine/tex_base.h"

namespace texwx {

// Reports an unfinished scan and then shows where input stood when an error occurred. runaway
// picks a label and a token list from scanner_status and prints that list's tokens. show_context
// walks the input stack from the top level downward. For each level it shows, it prints a label
// and then two lines split at the current read position. To do this it sends the level's text
// through the pseudo selector and uses tally, first_count and trick_count to mark where the split
// falls. It reloads cur_input from each stack slot as it goes, so on exit it restores cur_input
// from input_stack[input_ptr].
void runaway() {
    halfword p = null;

    // Only scanner states above skipping have a list to report; at or below skipping nothing is
    // printed.
    if (scanner_status > skipping) {
        print_nl(S("Runaway "));
        switch (scanner_status) {
            case defining: {
                print(S("definition"));
                p = def_ref;
            }

            break;
            case matching: {
                print(S("argument"));
                p = temp_head;
            }

            break;
            case aligning: {
                print(S("preamble"));
                p = hold_head;
            }

            break;
            case absorbing: {
                print(S("text"));
                p = def_ref;
            }

            break;
        }
        print_char('?');
        print_ln();
        // Each chosen p heads its list, so printing starts at link(p), with error_line - 10 passed
        // as the length limit.
        show_token_list(link(p), null, error_line - 10);
    }
}

void show_context() {
    integer old_setting;
    integer nn;
    bool bottom_line;
    integer i;
    integer j;
    integer l;
    integer m;
    integer n;
    integer p;
    integer q;

    // Stores the live cur_input into its stack slot so the loop can reload every level, the top
    // one included, in the same way.
    base_ptr = input_ptr;
    input_stack[base_ptr] = cur_input;
    // nn counts the levels displayed; because it starts at -1, the top level brings it to 0, and
    // error_context_lines() further levels may follow.
    nn = -1;
    bottom_line = false;
    while (true) {
        cur_input = input_stack[base_ptr];
        if ((state() != token_list)) {
            // A line-reading level whose name is above 17 (a file, which end_file_reading closes)
            // or the stack bottom ends the walk after this level; token-list levels never end it.
            if ((name() > 17) || (base_ptr == 0)) bottom_line = true;
        }
        // The top level and the bottom line are always shown, and middle levels are shown while nn
        // is below the limit; with error_context_lines() = 1 the output is the top level, one more
        // level, "..." and then the bottom line.
        if ((base_ptr == input_ptr) || bottom_line || (nn < error_context_lines())) {
            // A backed_up list that is already fully read (loc null) is skipped, except on top,
            // where it appears as "<recently read>".
            if ((base_ptr == input_ptr) || (state() != token_list) || (token_type() != backed_up) ||
                (loc() != null)) {
                tally = 0;
                old_setting = selector;
                if (state() != token_list) {
                    if (name() <= 17) {
                        if (terminal_input()) {
                            if (base_ptr == 0)
                                print_nl(S("<*>"));
                            else
                                print_nl(S("<insert> "));
                        } else {
                            print_nl(S("<read "));
                            if (name() == 17)
                                print_char('*');
                            else
                                print_int(name() - 1);
                            print_char('>');
                        }
                    } else {
                        print_nl(S("l."));
                        print_int(line);
                    }
                    print_char(' ');
                    {
                        // l keeps the width of the label just printed; the text that follows is
                        // captured through the pseudo selector, and trick_count 1000000 marks that
                        // the split point has not been met yet.
                        l = tally;
                        tally = 0;
                        selector = pseudo;
                        trick_count = 1000000;
                    }
                    // A trailing end_line_char is left out of the excerpt; j is one past the last
                    // buffer index printed.
                    if (buffer[limit()] == end_line_char())
                        j = limit();
                    else
                        j = limit() + 1;
                    if (j > 0)
                        for (i = start(); i <= j - 1; incr(i)) {
                            // At the read position, first_count saves the captured length so far,
                            // and trick_count allows capture to go about half a line further but
                            // never less than error_line; with error_line 79, half_error_line 50
                            // and tally 10, that is 10+1+29 = 40, which is raised to 79.
                            if (i == loc()) {
                                first_count = tally;
                                trick_count = tally + 1 + error_line - half_error_line;
                                if (trick_count < error_line) trick_count = error_line;
                            }
                            print(buffer[i]);
                        }
                } else {
                    switch (token_type()) {
                        case parameter:
                            print_nl(S("<argument> "));

                            break;
                        case u_template:
                        case v_template:
                            print_nl(S("<template> "));

                            break;
                        case backed_up:
                            if (loc() == null)
                                print_nl(S("<recently read> "));
                            else
                                print_nl(S("<to be read again> "));

                            break;
                        case inserted:
                            print_nl(S("<inserted text> "));

                            break;
                        case macro: {
                            print_ln();
                            print_cs(name());
                        }

                        break;
                        case output_text:
                            print_nl(S("<output> "));

                            break;
                        case every_par_text:
                            print_nl(S("<everypar> "));

                            break;
                        case every_math_text:
                            print_nl(S("<everymath> "));

                            break;
                        case every_display_text:
                            print_nl(S("<everydisplay> "));

                            break;
                        case every_hbox_text:
                            print_nl(S("<everyhbox> "));

                            break;
                        case every_vbox_text:
                            print_nl(S("<everyvbox> "));

                            break;
                        case every_job_text:
                            print_nl(S("<everyjob> "));

                            break;
                        case every_cr_text:
                            print_nl(S("<everycr> "));

                            break;
                        case mark_text:
                            print_nl(S("<mark> "));

                            break;
                        case write_text:
                            print_nl(S("<write> "));

                            break;
                        default:
                            print_nl('?');

                            break;
                    }
                    {
                        // Same capture setup as for line levels, so the split logic below treats
                        // both kinds of level alike.
                        l = tally;
                        tally = 0;
                        selector = pseudo;
                        trick_count = 1000000;
                    }
                    // Lists of type macro and above start with a reference node that is not a
                    // token (begin_token_list sets loc to link(p) for them), so printing skips it.
                    if (token_type() < macro)
                        show_token_list(start(), loc(), 100000);
                    else
                        show_token_list(link(start()), loc(), 100000);
                }
                selector = old_setting;
                // If loc was never reached, for example in a fully read list, the split falls at
                // the end of the captured text.
                if (trick_count == 1000000) {
                    first_count = tally;
                    trick_count = tally + 1 + error_line - half_error_line;
                    if (trick_count < error_line) trick_count = error_line;
                }
                // m is the captured length after the split, capped at what trick_count allowed.
                if (tally < trick_count)
                    m = tally - first_count;
                else
                    m = trick_count - first_count;
                // The first line holds the label and the text before the split; if that exceeds
                // half_error_line, only its tail is kept after "..."; with l 10, first_count 60
                // and half_error_line 50, p = 23, so 37 characters plus 3 dots plus the
                // 10-character label fill 50 columns.
                if (l + first_count <= half_error_line) {
                    p = 0;
                    n = l + first_count;
                } else {
                    print(S("..."));
                    p = l + first_count - half_error_line + 3;
                    n = half_error_line;
                }
                // trick_buf is indexed modulo error_line, so only the most recent error_line
                // characters captured are available.
                for (q = p; q <= first_count - 1; incr(q)) print_char(trick_buf[q % error_line]);
                print_ln();
                // Indents the second line by n so that it starts under the split point.
                for (q = 1; q <= n; incr(q)) print_char(' ');
                // The text after the split is cut so that the second line fits within error_line,
                // leaving 3 columns for the "...".
                if (m + n <= error_line)
                    p = first_count + m;
                else
                    p = first_count + (error_line - n - 3);
                for (q = first_count; q <= p - 1; incr(q)) print_char(trick_buf[q % error_line]);
                if (m + n > error_line) print(S("..."));
                incr(nn);
            }
        } else if (nn == error_context_lines()) {
            // This branch is reached once after the limit is used up; the increment makes nn
            // exceed the limit, so "..." is not printed again.
            print_nl(S("..."));
            incr(nn);
        }
        if (bottom_line) goto done;
        decr(base_ptr);
    }
done:
    // The loop overwrote cur_input level by level, so the saved top level is restored here.
    cur_input = input_stack[input_ptr];
}

}  // namespace texwx
