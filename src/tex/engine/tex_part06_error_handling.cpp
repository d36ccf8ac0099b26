// Error reporting and recovery.
#include "tex/engine/tex_base.h"
#include "tex/files/tex_file_set.h"

namespace texwx {

// A fatal stop leaves the engine by throwing the exit code; the runner catches it and
// closes whatever is still open.
void jump_out() { tex_throw_exit(1); }

// Lowers error_stop_mode to scroll_mode so the error() below does not wait for a reply. The
// message is shown only when a log is open, then fatal_error_stop is recorded and the run leaves
// through jump_out.
void succumb() {
    if (interaction == error_stop_mode) interaction = scroll_mode;
    if (log_opened) error();
    history = fatal_error_stop;
    jump_out();
}

void error() {
    ASCII_code c;
    integer s1;
    integer s2;
    integer s3;
    integer s4;

    // history only ever rises here, so a worse earlier state is kept.
    if (history < error_message_issued) history = error_message_issued;
    print_char('.');
    show_context();
    if (interaction == error_stop_mode)
        while (true) {
        continue_:
            clear_for_error_prompt();
            prompt_input(S("? "));
            // An empty reply resumes at once, before error_count is raised, so errors the user
            // answered do not count toward the limit of 100.
            if (last == first) return;
            c = buffer[first];
            if (c >= 'a') c = c + 'A' - 'a';
            switch (c) {
                case '0':
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                case '7':
                case '8':
                case '9':
                    if (deletions_allowed) {
                        // The current token, command, character and align_state are saved before
                        // the tokens are read and put back afterwards, and interrupts are held off
                        // meanwhile.
                        s1 = cur_tok;
                        s2 = cur_cmd;
                        s3 = cur_chr;
                        s4 = align_state;
                        align_state = 1000000;
                        OK_to_interrupt = false;
                        // A second digit makes a count up to 99: for the reply 12, c = 49*10 + 50
                        // - 48*11 = 12.
                        if ((last > first + 1) && (buffer[first + 1] >= '0') &&
                            (buffer[first + 1] <= '9'))
                            c = c * 10 + buffer[first + 1] - '0' * 11;
                        else
                            c = c - '0';
                        while (c > 0) {
                            get_token();
                            decr(c);
                        }
                        cur_tok = s1;
                        cur_cmd = s2;
                        cur_chr = s3;
                        align_state = s4;
                        OK_to_interrupt = true;
                        help2(S("I have just deleted some text, as you asked."),
                              S("You can now delete more, or insert, or whatever."));
                        show_context();
                        // Prompts again after deleting instead of returning, so more can be
                        // deleted or inserted.
                        goto continue_;
                    }

                    break;
                case 'E':
                    // E is honoured only when base_ptr > 0; it prints the file name and line, then
                    // ends the run.
                    if (base_ptr > 0) {
                        print_nl(S("You want to edit file "));
                        slow_print(input_stack[base_ptr].name_field);
                        print(S(" at line "));
                        print_int(line);
                        interaction = scroll_mode;
                        jump_out();
                    }

                    break;
                case 'H': {
                    // After the help lines are printed, help_ptr is 0 and the four lines below
                    // replace them, so a second H gets only those.
                    if (use_err_help) {
                        give_err_help();
                        use_err_help = false;
                    } else {
                        if (help_ptr == 0)
                            help2(S("Sorry, I don't know how to help in this situation."),
                                  S("Maybe you should try asking a human?"));
                        do {
                            decr(help_ptr);
                            print(help_line[help_ptr]);
                            print_ln();
                        } while (!(help_ptr == 0));
                    }
                    help4(S("Sorry, I already gave what help I could..."),
                          S("Maybe you should try asking a human?"),
                          S("An error might have occurred before I noticed any problems."),
                          S("``If all else fails, read the instructions.''"));
                    goto continue_;
                }

                break;
                case 'I': {
                    begin_file_reading();
                    if (last > first + 1) {
                        loc() = first + 1;
                        buffer[first] = ' ';
                    } else {
                        prompt_input(S("insert>"));
                        loc() = first;
                    }
                    // Moving first past the line keeps the inserted text in the buffer below later
                    // input, with limit on its last character.
                    first = last;
                    cur_input.limit_field = last - 1;
                    return;
                }

                break;
                case 'Q':
                case 'R':
                case 'S': {
                    error_count = 0;
                    // Q, R and S map to batch_mode, batch_mode + 1 and batch_mode + 2; Q also
                    // lowers selector one step.
                    interaction = batch_mode + c - 'Q';
                    print(S("OK, entering "));
                    switch (c) {
                        case 'Q': {
                            print_esc(S("batchmode"));
                            decr(selector);
                        }

                        break;
                        case 'R':
                            print_esc(S("nonstopmode"));

                            break;
                        case 'S':
                            print_esc(S("scrollmode"));

                            break;
                    }
                    print(S("..."));
                    print_ln();
                    update_terminal();
                    return;
                }

                break;
                case 'X': {
                    interaction = scroll_mode;
                    jump_out();
                }

                break;
                default:;
                    break;
            }
            {
                // Reached for any other reply, and for digits or E when they are not available.
                // Only the options that would work are listed.
                print(S("Type <return> to proceed, S to scroll future error messages,"));
                print_nl(S("R to run without stopping, Q to run quietly,"));
                print_nl(S("I to insert something, "));
                if (base_ptr > 0) print(S("E to edit your file,"));
                if (deletions_allowed)
                    print_nl(S("1 or ... or 9 to ignore the next 1 to 9 tokens of input,"));
                print_nl(S("H for help, X to quit."));
            }
        }
    incr(error_count);
    // The hundredth error since the count was last cleared stops the run as fatal.
    if (error_count == 100) {
        print_nl(S("(That makes 100 errors; please try again.)"));
        history = fatal_error_stop;
        jump_out();
    }
    // Outside batch_mode the help is printed with selector lowered one step, and selector is
    // raised again afterwards.
    if (interaction > batch_mode) decr(selector);
    if (use_err_help) {
        print_ln();
        give_err_help();
    } else
        while (help_ptr > 0) {
            decr(help_ptr);
            print_nl(help_line[help_ptr]);
        }
    print_ln();
    if (interaction > batch_mode) incr(selector);
    print_ln();
    ;
}

// Adds " (n)" to the message already begun, then handles it as an ordinary error.
void int_error(integer n) {
    print(S(" ("));
    print_int(n);
    print_char(')');
    error();
}

// Output goes to both streams once the log is open. With job_name still 0 the log is opened first,
// and batch_mode lowers selector one step.
void normalize_selector() {
    if (log_opened)
        selector = term_and_log;
    else
        selector = term_only;
    if (job_name == 0) open_log_file();
    if (interaction == batch_mode) decr(selector);
}

// The caller's text becomes the only help line before succumb stops the run.
void fatal_error(str_number s) {
    normalize_selector();
    print_err(S("Emergency stop"));
    help1(s);
    succumb();
}

void overflow(str_number s, integer n) {
    normalize_selector();
    print_err(S("TeX capacity exceeded, sorry ["));
    print(s);
    print_char('=');
    print_int(n);
    print_char(']');
    help2(S("If you really absolutely need more capacity,"),
          S("you can ask a wizard to enlarge me."));
    succumb();
}

void confusion(str_number s) {
    normalize_selector();
    // Once an error has been reported, an internal failure is presented as a likely result of that
    // error.
    if (history < error_message_issued) {
        print_err(S("This can't happen ("));
        print(s);
        print_char(')');
        help1(S("I'm broken. Please show this to someone who can fix can fix"));
    } else {
        print_err(S("I can't go on meeting you like this"));
        help2(S("One of your faux pas seems to have wounded me deeply..."),
              S("in fact, I'm barely conscious. Please fix it and try again."));
    }
    succumb();
}

void pause_for_instructions() {
    // Does nothing while OK_to_interrupt is false, as during digit deletion in error(). Otherwise
    // it forces error_stop_mode and raises log_only or no_print one step. It also turns deletions
    // off for this one prompt, so digits are neither offered nor accepted, then clears interrupt.
    if (OK_to_interrupt) {
        interaction = error_stop_mode;
        if ((selector == log_only) || (selector == no_print)) incr(selector);
        print_err(S("Interruption"));
        help3(S("You rang?"), S("Try to insert some instructions for me (e.g.,`I\\showlists'),"),
              S("unless you just want to quit by typing `X'."));
        deletions_allowed = false;
        error();
        deletions_allowed = true;
        interrupt = 0;
    }
}

}  // namespace texwx
