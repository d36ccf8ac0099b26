// Printing to the terminal, the log and strings.
#include "tex/engine/tex_base.h"

namespace texwx {

// Sends characters to wherever selector points: the terminal, the log, both, nowhere, the
// trick_buf of the pseudo selector, the string pool, or, for any other value, the write_file
// stream indexed by it. print_char is where each character is written, and it keeps term_offset,
// file_offset and tally up to date. print, slow_print, print_nl and print_esc build on it for pool
// strings. The number printers fill dig, least significant digit first, and print_the_digs emits
// it from the top down. term_input echoes a typed line with selector lowered one step.
void print_ln() {
    switch (selector) {
        case term_and_log: {
            wterm_cr();
            wlog_cr();
            term_offset = 0;
            file_offset = 0;
        }

        break;
        case log_only: {
            wlog_cr();
            file_offset = 0;
        }

        break;
        case term_only: {
            wterm_cr();
            term_offset = 0;
        }

        break;
        case no_print:
        case pseudo:
        case new_string:;
            break;
        default:
            texio_put(write_file[selector], '\n');

            break;
    }
}

void print_char(ASCII_code s) {
    // A new_line_char ends the line only for selectors below pseudo; pseudo, new_string and higher
    // selectors record it like any other character.
    if (s == new_line_char()) {
        if (selector < pseudo) {
            print_ln();
            return;
        }
    }
    switch (selector) {
        case term_and_log: {
            wterm(xchr[s]);
            wlog(xchr[s]);
            incr(term_offset);
            incr(file_offset);
            if (term_offset == max_print_line) {
                wterm_cr();
                term_offset = 0;
            }
            // Each offset wraps its own stream on reaching max_print_line, so the terminal and the
            // log can break at different points once log-only output has made them differ.
            if (file_offset == max_print_line) {
                wlog_cr();
                file_offset = 0;
            }
        }

        break;
        case log_only: {
            wlog(xchr[s]);
            incr(file_offset);
            if (file_offset == max_print_line) print_ln();
        }

        break;
        case term_only: {
            wterm(xchr[s]);
            incr(term_offset);
            if (term_offset == max_print_line) print_ln();
        }

        break;
        case no_print:;
            break;
        case pseudo:
            // Only the first trick_count characters are kept, at index tally mod error_line, while
            // tally still counts every character.
            if (tally < trick_count) trick_buf[tally % error_line] = s;

            break;
        case new_string: {
            if (pool_ptr < pool_size) append_char(s);
        }

        break;
        default:
            texio_put(write_file[selector], static_cast<char>(xchr[s]));

            break;
    }
    incr(tally);
    ;
}

void print(integer s) {
    pool_pointer j;
    integer nl;

    if (s >= str_ptr)
        s = S("???");
    else if (s < 256) {
        if (s < 0)
            s = S("???");
        else {
            if (selector > pseudo) {
                print_char(s);
                return;
            }
            if (s == new_line_char()) {
                if (selector < pseudo) {
                    print_ln();
                    return;
                }
            }
            // new_line_char is switched off to -1 while a single-character string's printable form
            // is output, so none of its characters ends the line; the old value is restored
            // afterwards.
            nl = new_line_char();
            new_line_char() = -1;
            j = str_start[s];
            while (j < str_start[s + 1]) {
                print_char(so(str_pool[j]));
                incr(j);
            }
            new_line_char() = nl;
            return;
        }
    }
    j = str_start[s];
    while (j < str_start[s + 1]) {
        print_char(so(str_pool[j]));
        incr(j);
    };
}

void slow_print(integer s) {
    pool_pointer j;

    if ((s >= str_ptr) || (s < 256))
        print(s);
    else {
        j = str_start[s];
        while (j < str_start[s + 1]) {
            print(so(str_pool[j]));
            incr(j);
        }
    }
}

void print_nl(str_number s) {
    if (((term_offset > 0) && (odd(selector))) || ((file_offset > 0) && (selector >= log_only)))
        print_ln();
    print(s);
}

void print_esc(str_number s) {
    integer c;

    c = escape_char();
    if (c >= 0) {
        if (c < 256) print(c);
    }
    slow_print(s);
}

void print_the_digs(eight_bits k) {
    while (k > 0) {
        decr(k);
        if (dig[k] < 10)
            print_char('0' + dig[k]);
        else
            print_char('A' - 10 + dig[k]);
    }
}

void print_int(integer n) {
    integer k;
    integer m;

    k = 0;
    if (n < 0) {
        print_char('-');
        // Below -99999999 the last digit is split off before negating. For example, n =
        // -2147483648 gives m = 2147483647, then n = 214748364 and dig[0] = 8, which prints
        // -2147483648. When m reaches 10, dig[0] becomes 0 and a carry goes into n.
        if (n > -100000000)
            negate(n);
        else {
            m = -1 - n;
            n = m / 10;
            m = (m % 10) + 1;
            k = 1;
            if (m < 10)
                dig[0] = m;
            else {
                dig[0] = 0;
                incr(n);
            }
        }
    }
    do {
        dig[k] = n % 10;
        n = n / 10;
        incr(k);
    } while (!(n == 0));
    print_the_digs(k);
}

void print_two(integer n) {
    n = wrap_abs(n) % 100;
    print_char('0' + (n / 10));
    print_char('0' + (n % 10));
}

void print_hex(integer n) {
    integer k;

    // For example, 255 gives the digits 15 and 15 and prints as "FF.
    k = 0;
    print_char('"');
    do {
        dig[k] = n % 16;
        n = n / 16;
        incr(k);
    } while (!(n == 0));
    print_the_digs(k);
}

void print_roman_int(integer n) {
    pool_pointer j;
    pool_pointer k;
    integer u;
    integer v;

    // Letters alternate with the divisor to the next value: m is 1000, d is 500, c is 100, and so
    // on down to i.
    j = str_start[S("m2d5c2l5x2v5i")];
    v = 1000;
    while (true) {
        while (n >= v) {
            print_char(so(str_pool[j]));
            n = n - v;
        }
        if (n <= 0) return;
        k = j + 2;
        u = v / (so(str_pool[k - 1]) - '0');
        if (str_pool[k - 1] == si('2')) {
            k = k + 2;
            u = u / (so(str_pool[k - 1]) - '0');
        }
        // Subtractive form: for n = 9 at v = 10, u = 10/2/5 = 1 and n + u reaches v. So i is
        // printed and n becomes 10, then x follows, giving ix.
        if (n + u >= v) {
            print_char(so(str_pool[k]));
            n = n + u;
        } else {
            j = j + 2;
            v = v / (so(str_pool[j - 1]) - '0');
        }
    };
}

void print_current_string() {
    pool_pointer j;

    // Prints the characters appended since the last make_string, from str_start[str_ptr] up to
    // pool_ptr.
    j = str_start[str_ptr];
    while (j < pool_ptr) {
        print_char(so(str_pool[j]));
        incr(j);
    }
}

void term_input() {
    integer k;

    update_terminal();
    if (!input_ln(term_in, true)) fatal_error(S("End of file on the terminal!"));
    term_offset = 0;
    decr(selector);
    if (last != first)
        for (k = first; k <= last - 1; incr(k)) print(buffer[k]);
    print_ln();
    incr(selector);
}

}  // namespace texwx
