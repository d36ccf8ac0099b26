// Hyphenation: the pattern trie and the exception dictionary, and
// \hyphenation, which enters words into the dictionary.
#include "tex/engine/tex_output.h"

namespace texwx {

void new_hyph_exceptions()
{
    integer n;
    integer j;
    hyph_pointer h;
    str_number k;
    pointer p, q;
    str_number s, t;
    pool_pointer u, v;

    scan_left_brace();
    // set_cur_lang
    if (language() <= 0) cur_lang = 0;
    else if (language() > 255) cur_lang = 0;
    else cur_lang = ASCII_code(language());
    // Enter as many hyphenation exceptions as are listed, until coming to a
    // right brace; then return
    n = 0;
    p = null;
    for (;;) {
        get_x_token();
    reswitch:
        switch (cur_cmd) {
        case letter:
        case other_char:
        case char_given:
            // Append a new letter or hyphen
            if (cur_chr == '-') {
                // Append the value n to list p
                if (n < 63) {
                    q = get_avail();
                    link(q) = p;
                    info(q) = n;
                    p = q;
                }
            } else if (lc_code(cur_chr) == 0) {
                print_err(S("Not a letter"));
                help2(S("Letters in \\hyphenation words must have \\lccode>0."),
                      S("Proceed; I'll ignore the character I just read."));
                error();
            } else if (n < 63) {
                incr(n);
                hc[n] = lc_code(cur_chr);
            }
            break;
        case char_num:
            scan_char_num();
            cur_chr = cur_val;
            cur_cmd = char_given;
            goto reswitch;
        case spacer:
        case right_brace:
            if (n > 1) {
                // Enter a hyphenation exception
                incr(n);
                hc[n] = cur_lang;
                str_room(n);
                h = 0;
                for (j = 1; j <= n; ++j) {
                    h = (h + h + hc[j]) % hyph_size;
                    append_char(hc[j]);
                }
                s = make_string();
                // Insert the pair (s,p) into the exception table
                if (hyph_count == hyph_size) overflow(S("exception dictionary"), hyph_size);
                incr(hyph_count);
                while (hyph_word[h] != 0) {
                    // If the string hyph_word[h] is less than or equal to s,
                    // interchange (hyph_word[h],hyph_list[h]) with (s,p)
                    k = hyph_word[h];
                    if (length(k) < length(s)) goto found;
                    if (length(k) > length(s)) goto not_found;
                    u = str_start[k];
                    v = str_start[s];
                    do {
                        if (str_pool[u] < str_pool[v]) goto found;
                        if (str_pool[u] > str_pool[v]) goto not_found;
                        incr(u);
                        incr(v);
                    } while (u != str_start[k + 1]);
                found:
                    q = hyph_list[h];
                    hyph_list[h] = p;
                    p = q;
                    t = hyph_word[h];
                    hyph_word[h] = s;
                    s = t;
                not_found:
                    if (h > 0) decr(h);
                    else h = hyph_size;
                }
                hyph_word[h] = s;
                hyph_list[h] = p;
            }
            if (cur_cmd == right_brace) return;
            n = 0;
            p = null;
            break;
        default:
            // Give improper \hyphenation error
            print_err(S("Improper "));
            print_esc(S("hyphenation"));
            print(S(" will be flushed"));
            help2(S("Hyphenation exceptions must contain only letters"),
                  S("and hyphens. But continue; I'll forgive and forget."));
            error();
            break;
        }
    }
}

}  // namespace texwx
