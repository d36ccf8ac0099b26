// Display of noads, sizes and whatsits used by the box display.
#include "tex/engine/tex_base.h"

namespace texwx {

// Packs the four delimiter bytes into one number: small family and character form the high part,
// scaled by 0x1000, then the large pair is added. Example: small 1 and 65, large 3 and 113 give
// 321 * 0x1000 + 881, printed in hex as 141371; a negative value is printed in decimal.
void print_delimiter(pointer p) {
    integer a;

    a = small_fam(p) * 256 + qo(small_char(p));
    a = a * 0x1000 + large_fam(p) * 256 + qo(large_char(p));
    if (a < 0)
        print_int(a);
    else
        print_hex(a);
}

void print_fam_and_char(pointer p) {
    print_esc(S("fam"));
    print_int(fam(p));
    print_char(' ');
    print_ASCII(qo(character(p)));
}

void print_subsidiary_data(pointer p, ASCII_code c) {
    // The current string is the nesting prefix, one character per level, so its length is the
    // depth; at depth_threshold a non-empty field is shortened to " []". Otherwise c is appended
    // for the duration and flushed at the end, and temp_ptr is set before show_info reads it.
    if (cur_length() >= depth_threshold) {
        if (math_type(p) != empty) print(S(" []"));
    } else {
        append_char(c);
        temp_ptr = p;
        switch (math_type(p)) {
            case math_char: {
                print_ln();
                print_current_string();
                print_fam_and_char(p);
            }

            break;
            case sub_box:
                show_info();

                break;
            case sub_mlist:
                if (info(p) == null) {
                    print_ln();
                    print_current_string();
                    print(S("{}"));
                } else
                    show_info();

                break;
            default:;
                break;
        }
        flush_char();
    }
}

void show_info() { show_node_list(info(temp_ptr)); }

void print_style(integer c) {
    // Dividing by 2 makes a style and its cramped partner print the same; codes 8 and above print
    // the unknown message.
    switch (c / 2) {
        case 0:
            print_esc(S("displaystyle"));

            break;
        case 1:
            print_esc(S("textstyle"));

            break;
        case 2:
            print_esc(S("scriptstyle"));

            break;
        case 3:
            print_esc(S("scriptscriptstyle"));

            break;
        default:
            print(S("Unknown style!"));

            break;
    }
}

void print_size(integer s) {
    if (s == text_size)
        print_esc(S("textfont"));
    else if (s == script_size)
        print_esc(S("scriptfont"));
    else
        print_esc(S("scriptscriptfont"));
}

void print_write_whatsit(str_number s, pointer p) {
    print_esc(s);
    // Stream numbers below 16 print as numbers, exactly 16 prints '*', and anything above prints
    // '-'.
    if (write_stream(p) < 16)
        print_int(write_stream(p));
    else if (write_stream(p) == 16)
        print_char('*');
    else
        print_char('-');
}

}  // namespace texwx
