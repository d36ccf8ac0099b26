// Displaying token lists.
#include "tex/engine/tex_base.h"

namespace texwx {

// Prints tokens from p until null or until tally reaches l. When the walk reaches q, it records
// first_count and trick_count for error-context display.
void show_token_list(integer p, integer q, integer l) {
    integer m;
    integer c;
    ASCII_code match_chr;
    ASCII_code n;

    match_chr = '#';
    n = '0';
    tally = 0;
    while ((p != null) && (tally < l)) {
        if (p == q) {
            first_count = tally;
            // With error_line 79, half_error_line 50 and tally 10, this gives 40, which is then
            // raised to 79.
            trick_count = tally + 1 + error_line - half_error_line;
            if (trick_count < error_line) trick_count = error_line;
        }
        // A pointer outside the one-word node region ends the display with CLOBBERED.
        if ((p < hi_mem_min) || (p > mem_end)) {
            print_esc(S("CLOBBERED."));
            return;
        }
        if (info(p) >= cs_token_flag)
            print_cs(info(p) - cs_token_flag);
        else {
            // A non-control-sequence token packs a command in the high part and a character in the
            // low byte. For example, 0x0341 gives m = 3 and c = 0x41.
            m = info(p) / 0400;
            c = info(p) % 0400;
            switch (m) {
                    case left_brace:
                    case right_brace:
                    case math_shift:
                    case tab_mark:
                    case sup_mark:
                    case sub_mark:
                    case spacer:
                    case letter:
                    case other_char:
                        print(c);

                        break;
                    case mac_param: {
                        print(c);
                        print(c);
                    }

                    break;
                    case out_param: {
                        print(match_chr);
                        if (c <= 9)
                            print_char(c + '0');
                        else {
                            print_char('!');
                            return;
                        }
                    }

                    break;
                    // Each match token prints the parameter character followed by the next digit,
                    // starting at 1. Display stops after nine, and later out_param tokens print
                    // with the last character seen here.
                    case match: {
                        match_chr = c;
                        print(c);
                        incr(n);
                        print_char(n);
                        if (n > '9') return;
                    }

                    break;
                    case end_match:
                        print(S("->"));

                        break;
                    default:
                        print_esc(S("BAD."));

                        break;
                }
        }
        p = link(p);
    }
    if (p != null) print_esc(S("ETC."));
    ;
}

void token_show(pointer p) {
    // Starts at link(p), so the head node p itself is never printed. A null list prints nothing.
    if (p != null) show_token_list(link(p), null, 10000000);
}

void print_meaning() {
    print_cmd_chr(cur_cmd, cur_chr);
    // Codes from call upward are macros, whose cur_chr points to their token list.
    if (cur_cmd >= call) {
        print_char(':');
        print_ln();
        token_show(cur_chr);
    } else if (cur_cmd == top_bot_mark) {
        print_char(':');
        print_ln();
        token_show(cur_mark[cur_chr]);
    }
}

}  // namespace texwx
