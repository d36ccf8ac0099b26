// Breaking paragraphs into lines, continued: post_line_break turns the chosen
// breakpoints into justified lines.
#include "tex/engine/tex_output.h"

namespace texwx {

void post_line_break(integer final_widow_penalty)
{
    pointer q, r, s;
    bool disc_break;
    bool post_disc_break;
    scaled cur_width;
    scaled cur_indent;
    quarterword t;
    integer pen;
    halfword cur_line;

    // Reverse the links of the relevant passive nodes, setting cur_p to the
    // first breakpoint
    q = break_node(best_bet);
    cur_p = null;
    do {
        r = q;
        q = prev_break(q);
        next_break(r) = cur_p;
        cur_p = r;
    } while (q != null);
    cur_line = prev_graf() + 1;
    do {
        // Justify the line ending at breakpoint cur_p, and append it to the
        // current vertical list, together with associated penalties and other
        // insertions

        // Modify the end of the line to reflect the nature of the break and to
        // include \rightskip; also set the proper value of disc_break
        q = cur_break(cur_p);
        disc_break = false;
        post_disc_break = false;
        if (q != null) {
            if (type(q) == glue_node) {
                delete_glue_ref(glue_ptr(q));
                glue_ptr(q) = right_skip();
                subtype(q) = right_skip_code + 1;
                add_glue_ref(right_skip());
                goto done;
            }
            if (type(q) == disc_node) {
                // Change discretionary to compulsory and set disc_break = true
                t = replace_count(q);
                // Destroy the t nodes following q, and make r point to the following node
                if (t == 0) {
                    r = link(q);
                } else {
                    r = q;
                    while (t > 1) {
                        r = link(r);
                        decr(t);
                    }
                    s = link(r);
                    r = link(s);
                    link(s) = null;
                    flush_node_list(link(q));
                    replace_count(q) = 0;
                }
                if (post_break(q) != null) {
                    // Transplant the post-break list
                    s = post_break(q);
                    while (link(s) != null) s = link(s);
                    link(s) = r;
                    r = post_break(q);
                    post_break(q) = null;
                    post_disc_break = true;
                }
                if (pre_break(q) != null) {
                    // Transplant the pre-break list
                    s = pre_break(q);
                    link(q) = s;
                    while (link(s) != null) s = link(s);
                    pre_break(q) = null;
                    q = s;
                }
                link(q) = r;
                disc_break = true;
            } else if (type(q) == math_node || type(q) == kern_node) {
                width(q) = 0;
            }
        } else {
            q = temp_head;
            while (link(q) != null) q = link(q);
        }
        // Put the \rightskip glue after node q
        r = new_param_glue(right_skip_code);
        link(r) = link(q);
        link(q) = r;
        q = r;
    done:
        // Put the \leftskip glue at the left and detach this line
        r = link(q);
        link(q) = null;
        q = link(temp_head);
        link(temp_head) = r;
        if (left_skip() != zero_glue) {
            r = new_param_glue(left_skip_code);
            link(r) = q;
            q = r;
        }
        // Call the packaging subroutine, setting just_box to the justified box
        if (cur_line > last_special_line) {
            cur_width = second_width;
            cur_indent = second_indent;
        } else if (par_shape_ptr() == null) {
            cur_width = first_width;
            cur_indent = first_indent;
        } else {
            cur_width = mem[par_shape_ptr() + 2 * cur_line].sc;
            cur_indent = mem[par_shape_ptr() + 2 * cur_line - 1].sc;
        }
        adjust_tail = adjust_head;
        just_box = hpack(q, cur_width, exactly);
        shift_amount(just_box) = cur_indent;
        // Append the new box to the current vertical list, followed by the list
        // of special nodes taken out of the box by the packager
        append_to_vlist(just_box);
        if (adjust_head != adjust_tail) {
            link(tail()) = link(adjust_head);
            tail() = adjust_tail;
        }
        adjust_tail = null;
        // Append a penalty node, if a nonzero penalty is appropriate
        if (cur_line + 1 != best_line) {
            pen = inter_line_penalty();
            if (cur_line == prev_graf() + 1) pen = wrap_add(pen, club_penalty());
            if (cur_line + 2 == best_line) pen = wrap_add(pen, final_widow_penalty);
            if (disc_break) pen = wrap_add(pen, broken_penalty());
            if (pen != 0) {
                r = new_penalty(pen);
                link(tail()) = r;
                tail() = r;
            }
        }
        incr(cur_line);
        cur_p = next_break(cur_p);
        if (cur_p != null && !post_disc_break) {
            // Prune unwanted nodes at the beginning of the next line
            r = temp_head;
            for (;;) {
                q = link(r);
                if (q == cur_break(cur_p)) break;
                if (is_char_node(q)) break;
                if (non_discardable(q)) break;
                if (type(q) == kern_node && subtype(q) != explicit_kern) break;
                r = q;
            }
            if (r != temp_head) {
                link(r) = null;
                flush_node_list(link(temp_head));
                link(temp_head) = q;
            }
        }
    } while (cur_p != null);
    if (cur_line != best_line || link(temp_head) != null) confusion(S("line breaking"));
    prev_graf() = best_line - 1;
}

}  // namespace texwx
