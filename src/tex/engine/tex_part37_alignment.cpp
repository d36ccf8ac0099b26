// Alignment: \halign and \valign, their preambles, rows, columns and spans.
#include "tex/engine/tex_output.h"

namespace texwx {

namespace {

// Get the next non-blank non-call token.
void get_next_nonblank_noncall()
{
    do {
        get_x_token();
    } while (cur_cmd == spacer);
}

} // namespace

// Saves every global that describes the current alignment into one node of align_stack_node_size
// words, chained through align_ptr, so an alignment nested inside a cell can reuse the same
// globals; pop_alignment restores the identical fields.
void push_alignment()
{
    pointer p = get_node(align_stack_node_size);
    link(p) = align_ptr;
    info(p) = cur_align;
    llink(p) = preamble();
    rlink(p) = cur_span;
    // Words 2 to 4 of the node hold cur_loop, align_state and the cur_head/cur_tail pair;
    // pop_alignment reads back the same offsets, so the two layouts must change together.
    mem[p + 2].int_ = cur_loop;
    mem[p + 3].int_ = align_state;
    info(p + 4) = cur_head;
    link(p + 4) = cur_tail;
    align_ptr = p;
    // Each alignment gets a fresh one-word head for its row-side list; fin_col gathers into it the
    // material that hpack moves out of cells, and fin_row appends it after each row.
    cur_head = get_avail();
}

// Must follow a matching push_alignment: it frees the head that push allocated before overwriting
// cur_head with the saved one, then unstacks and frees the node.
void pop_alignment()
{
    pointer p;
    free_avail(cur_head);
    p = align_ptr;
    cur_tail = link(p + 4);
    cur_head = info(p + 4);
    align_state = mem[p + 3].int_;
    cur_loop = mem[p + 2].int_;
    cur_span = rlink(p);
    preamble() = llink(p);
    cur_align = info(p);
    align_ptr = link(p);
    free_node(p, align_stack_node_size);
}

// Reads preamble tokens without expansion, except that the token after each \span is expanded
// once; \tabskip assignments are carried out at once instead of entering a template.
void get_preamble_token()
{
restart:
    get_token();
    // \span may repeat: after an expansion the next token is read and tested again, so
    // "\span\span" expands twice.
    while (cur_chr == span_code && cur_cmd == tab_mark) {
        get_token();
        if (cur_cmd > max_command) {
            expand();
            get_token();
        }
    }
    // Meeting an endv command while a preamble is being scanned stops the run with a fatal error,
    // not a recoverable one.
    if (cur_cmd == endv) fatal_error(S("(interwoven alignment preambles are not allowed)"));
    // Performing the assignment here means each later new_param_glue(tab_skip_code) in init_align
    // uses the \tabskip value current at that point of the preamble.
    if (cur_cmd == assign_glue && cur_chr == glue_base + tab_skip_code) {
        scan_optional_equals();
        scan_glue(glue_val);
        if (global_defs() > 0) geq_define(glue_base + tab_skip_code, glue_ref, cur_val);
        else eq_define(glue_base + tab_skip_code, glue_ref, cur_val);
        goto restart;
    }
}

void init_align()
{
    pointer save_cs_ptr;
    pointer p;
    // cur_cs is captured before push_alignment and the math check so warning_index can name the
    // \halign or \valign command during preamble scanning.
    save_cs_ptr = cur_cs;
    push_alignment();
    align_state = -1000000;
    // Check for improper alignment in displayed math
    if (mode() == mmode && (tail() != head() || incompleat_noad() != null)) {
        print_err(S("Improper "));
        print_esc(S("halign"));
        print(S(" inside $$'s"));
        help3(S("Displays can use special alignments (like \\eqalignno)"),
              S("only if nothing but the alignment itself is between $$'s."),
              S("So I've deleted the formulas that preceded this alignment."));
        error();
        flush_math();
    }
    push_nest();
    // Change current mode to -vmode for \halign, -hmode for \valign
    if (mode() == mmode) {
        mode() = -vmode;
        prev_depth() = nest[nest_ptr - 2].aux_field.sc;
    } else if (mode() > 0) {
        negate(mode());
    }
    // scan_spec leaves the "to" or "spread" spec on the save stack; fin_align reads it back as
    // saved(0) and saved(1) after lowering save_ptr by 2.
    scan_spec(align_group, false);
    // Scan the preamble and record it in the preamble list
    preamble() = null;
    cur_align = align_head;
    cur_loop = null;
    scanner_status = aligning;
    warning_index = save_cs_ptr;
    align_state = -1000000;
    // Builds a list alternating tabskip glue and alignrecords, starting and ending with glue:
    // "u1#v1&u2#v2\cr" yields glue, record, glue, record, glue.
    for (;;) {
        // Append the current tabskip glue to the preamble list
        link(cur_align) = new_param_glue(tab_skip_code);
        cur_align = link(cur_align);
        // cur_cmd still holds the separator that ended the previous v template; a car_ret command
        // ends the preamble right after its final tabskip glue.
        if (cur_cmd == car_ret) break;
        // Scan the template <u_j>, putting the resulting token list in hold_head
        p = hold_head;
        link(p) = null;
        for (;;) {
            get_preamble_token();
            if (cur_cmd == mac_param) break;
            // A & or \cr before the # counts as a separator only while align_state is still
            // -1000000; otherwise it is kept as template text.
            if (cur_cmd <= car_ret && cur_cmd >= tab_mark && align_state == -1000000) {
                // A & as the very first token of a u template marks the start of the periodic
                // part; cur_loop then points at the tabskip glue just appended, and this is
                // accepted only once.
                if (p == hold_head && cur_loop == null && cur_cmd == tab_mark) {
                    cur_loop = cur_align;
                } else {
                    print_err(S("Missing # inserted in alignment preamble"));
                    help3(S("There should be exactly one # between &'s, when an"),
                          S("\\halign or \\valign is being set up. In this case you had"),
                          S("none, so I've put one in; maybe that will work."));
                    // The separator is put back, so the v loop below meets it at once and this
                    // column gets an empty v template.
                    back_error();
                    break;
                }
            } else if (cur_cmd != spacer || p != hold_head) {
                link(p) = get_avail();
                p = link(p);
                info(p) = cur_tok;
            }
        }
        // The alignrecord is a null box whose info starts as end_span (no span widths yet) and
        // whose width null_flag marks a column no row has used; fin_align zeroes such columns.
        link(cur_align) = new_null_box();
        cur_align = link(cur_align);
        info(cur_align) = end_span;
        width(cur_align) = null_flag;
        u_part(cur_align) = link(hold_head);
        // Scan the template <v_j>, putting the resulting token list in hold_head
        p = hold_head;
        link(p) = null;
        for (;;) {
            get_preamble_token();
            if (cur_cmd <= car_ret && cur_cmd >= tab_mark && align_state == -1000000) break;
            if (cur_cmd == mac_param) {
                print_err(S("Only one # is allowed per tab"));
                help3(S("There should be exactly one # between &'s, when an"),
                      S("\\halign or \\valign is being set up. In this case you had"),
                      S("more than one, so I'm ignoring all but the first."));
                error();
                // Extra # tokens are reported and skipped, so the v template keeps only the text
                // around them.
                continue;
            }
            link(p) = get_avail();
            p = link(p);
            info(p) = cur_tok;
        }
        // Every v template is closed by end_template_token after the user's tokens.
        link(p) = get_avail();
        p = link(p);
        info(p) = end_template_token;
        v_part(cur_align) = link(hold_head);
    }
    scanner_status = normal;
    // This is the inner of two align_group levels, above the one scan_spec opened; fin_col
    // replaces it for each cell and fin_align checks and unsaves both.
    new_save_level(align_group);
    if (every_cr() != null) begin_token_list(every_cr(), every_cr_text);
    align_peek();
}

// Opens a nest level, in the row's mode, for a cell that starts at alignrecord p; cur_span keeps
// that first record so fin_col can count how many columns the cell covered.
void init_span(pointer p)
{
    push_nest();
    if (mode() == -hmode) {
        space_factor() = 1000;
    } else {
        prev_depth() = ignore_depth;
        normal_paragraph();
    }
    cur_span = p;
}

void init_row()
{
    push_nest();
    // (-hmode - vmode) - mode swaps the restricted modes: from -vmode (inside \halign) a row
    // becomes -hmode, and from -hmode (inside \valign) it becomes -vmode.
    mode() = (-hmode - vmode) - mode();
    if (mode() == -hmode) space_factor() = 0;
    else prev_depth() = 0;
    tail_append(new_glue(glue_ptr(preamble())));
    // Subtype tab_skip_code + 1 labels the glue as coming from the \tabskip parameter.
    subtype(tail()) = tab_skip_code + 1;
    cur_align = link(preamble());
    // Emptying the migrated-material list here gives each row its own list for fin_row to append.
    cur_tail = cur_head;
    init_span(cur_align);
}

void init_col()
{
    // extra_info records the command that started the cell; with \omit the u template is skipped,
    // otherwise the token is put back behind the u template so the template is read first.
    extra_info(cur_align) = cur_cmd;
    if (cur_cmd == omit) {
        align_state = 0;
    } else {
        back_input();
        begin_token_list(u_part(cur_align), u_template);
    }
}

// Ends the current cell; returns true when the row has ended, otherwise moves cur_align to the
// next alignrecord and starts that column.
bool fin_col()
{
    pointer p, q, r, s, u;
    scaled w;
    glue_ord o;
    halfword n;
    if (cur_align == null) confusion(S("endv"));
    q = link(cur_align);
    if (q == null) confusion(S("endv"));
    if (align_state < 500000) fatal_error(S("(interwoven alignment preambles are not allowed)"));
    // q is the tabskip glue after the current record and p the next record, or null past the end
    // of the preamble.
    p = link(q);
    // If the preamble list has been traversed, check that the row has ended
    if (p == null && extra_info(cur_align) < cr_code) {
        if (cur_loop != null) {
            // Lengthen the preamble periodically
            link(q) = new_null_box();
            p = link(q);
            info(p) = end_span;
            width(p) = null_flag;
            cur_loop = link(cur_loop);
            // Copy the templates from node cur_loop into node p
            q = hold_head;
            r = u_part(cur_loop);
            while (r != null) {
                link(q) = get_avail();
                q = link(q);
                info(q) = info(r);
                r = link(r);
            }
            link(q) = null;
            u_part(p) = link(hold_head);
            q = hold_head;
            r = v_part(cur_loop);
            while (r != null) {
                link(q) = get_avail();
                q = link(q);
                info(q) = info(r);
                r = link(r);
            }
            link(q) = null;
            v_part(p) = link(hold_head);
            cur_loop = link(cur_loop);
            link(p) = new_glue(glue_ptr(cur_loop));
        } else {
            print_err(S("Extra alignment tab has been changed to "));
            print_esc(S("cr"));
            help3(S("You have given more \\span or & marks than there were"),
                  S("in the preamble to the \\halign or \\valign now in progress."),
                  S("So I'll assume that you meant to type \\cr instead."));
            // Turning the separator into cr_code ends the row after this cell.
            extra_info(cur_align) = cr_code;
            error();
        }
    }
    // After \span the cell continues into the next column: nothing is packed, only cur_align moves
    // on below while cur_span stays.
    if (extra_info(cur_align) != span_code) {
        // Restarting the inner group discards the finished cell's local assignments before the
        // next cell.
        unsave();
        new_save_level(align_group);
        // Package an unset box for the current column and record its width
        if (mode() == -hmode) {
            // hpack is handed cur_tail as adjust_tail and the tail it leaves is kept, so material
            // moved out of the cell collects on the row's list.
            adjust_tail = cur_tail;
            u = hpack(link(head()), 0, additional);
            w = width(u);
            cur_tail = adjust_tail;
            adjust_tail = null;
        } else {
            u = vpackage(link(head()), 0, additional, 0);
            w = height(u);
        }
        n = min_quarterword;
        if (cur_span != cur_align) {
            // Update width entry for spanned columns
            q = cur_span;
            // Steps record to record (skipping the glue between) to count extra columns: a cell
            // over three columns gets n = min_quarterword + 2.
            do {
                ++n;
                q = link(link(q));
            } while (q != cur_align);
            if (n > max_quarterword) confusion(S("256 spans"));
            q = cur_span;
            while (link(info(q)) < n) q = info(q);
            if (link(info(q)) > n) {
                s = get_node(span_node_size);
                info(s) = info(q);
                link(s) = n;
                info(q) = s;
                width(s) = w;
            } else if (width(info(q)) < w) {
                width(info(q)) = w;
            }
        } else if (w > width(cur_align)) {
            width(cur_align) = w;
        }
        type(u) = unset_node;
        span_count(u) = quarterword(n);
        o = stretch_order_of_totals();
        // glue_sign temporarily holds the shrink order; fin_align moves it into glue_order when
        // the cell has to shrink.
        glue_order(u) = o;
        glue_stretch(u) = total_stretch[o];
        o = shrink_order_of_totals();
        glue_sign(u) = o;
        glue_shrink(u) = total_shrink[o];
        pop_nest();
        link(tail()) = u;
        tail() = u;
        // Copy the tabskip glue between columns
        tail_append(new_glue(glue_ptr(link(cur_align))));
        subtype(tail()) = tab_skip_code + 1;
        if (extra_info(cur_align) >= cr_code) return true;
        init_span(p);
    }
    // The next column begins with the first non-blank token after the separator.
    align_state = 1000000;
    get_next_nonblank_noncall();
    cur_align = p;
    init_col();
    return false;
}

// Packs the finished row at natural size as an unset box; an \halign row goes through
// append_to_vlist followed by the migrated material, a \valign row is linked directly.
void fin_row()
{
    pointer p;
    if (mode() == -hmode) {
        p = hpack(link(head()), 0, additional);
        pop_nest();
        append_to_vlist(p);
        if (cur_head != cur_tail) {
            link(tail()) = link(cur_head);
            tail() = cur_tail;
        }
    } else {
        p = vpack(link(head()), 0, additional);
        pop_nest();
        link(tail()) = p;
        tail() = p;
        space_factor() = 1000;
    }
    type(p) = unset_node;
    glue_stretch(p) = 0;
    // \everycr is inserted before align_peek looks at the next token, as init_align does before
    // the first row.
    if (every_cr() != null) begin_token_list(every_cr(), every_cr_text);
    align_peek();
}

void fin_align()
{
    pointer p, q, r, s, u, v;
    scaled t, w;
    scaled o;
    halfword n;
    scaled rule_save;
    memory_word aux_save;
    // Two align_group levels must be open: the one of the last cell and the one from scan_spec.
    if (cur_group != align_group) confusion(S("align1"));
    unsave();
    if (cur_group != align_group) confusion(S("align0"));
    unsave();
    if (nest[nest_ptr - 1].mode_field == mmode) o = display_indent();
    else o = 0;
    // Go through the preamble list, determining the column widths and
    // changing the alignrecords to dummy unset boxes
    q = link(preamble());
    // Visits each alignrecord via link(link(q)), dropping its templates, which are not needed once
    // all rows are read.
    do {
        flush_list(u_part(q));
        flush_list(v_part(q));
        p = link(link(q));
        if (width(q) == null_flag) {
            // Nullify width(q) and the tabskip glue following this column
            width(q) = 0;
            r = link(q);
            s = glue_ptr(r);
            if (s != zero_glue) {
                add_glue_ref(zero_glue);
                delete_glue_ref(s);
                glue_ptr(r) = zero_glue;
            }
        }
        // A span ending at p: if columns 1–2 hold a 50pt span, column 1 is 20pt and its tabskip
        // 5pt, t is 25 and column 2's width becomes at least 25pt; longer spans move to p's list
        // with counts decreased by one.
        if (info(q) != end_span) {
            // Merge the widths in the span nodes of q with those of p
            t = wrap_add(width(q), width(glue_ptr(link(q))));
            r = info(q);
            s = end_span;
            // end_span acts as a temporary list head whose info is set to p, so merging starts at
            // p's own record.
            info(s) = p;
            n = min_quarterword + 1;
            do {
                width(r) = wrap_sub(width(r), t);
                u = info(r);
                while (link(r) > n) {
                    s = info(s);
                    n = link(info(s)) + 1;
                }
                if (link(r) < n) {
                    info(r) = info(s);
                    info(s) = r;
                    decr(link(r));
                    s = r;
                } else {
                    if (width(r) > width(info(s))) width(info(s)) = width(r);
                    free_node(r, span_node_size);
                }
                r = u;
            } while (r != end_span);
        }
        // Records become unset boxes with only their widths left, so packing the preamble sets the
        // tabskip glue for the final widths.
        type(q) = unset_node;
        span_count(q) = min_quarterword;
        height(q) = 0;
        depth(q) = 0;
        glue_order(q) = normal;
        glue_sign(q) = normal;
        glue_stretch(q) = 0;
        glue_shrink(q) = 0;
        q = p;
    } while (q != null);
    // Package the preamble list, to determine the actual tabskip glue amounts
    save_ptr = save_ptr - 2;
    pack_begin_line = -mode_line();
    if (mode() == -vmode) {
        // overfull_rule is zeroed while the preamble is packed so an overfull preamble gets no
        // rule, then restored.
        rule_save = overfull_rule();
        overfull_rule() = 0;
        p = hpack(preamble(), saved(1), small_number(saved(0)));
        overfull_rule() = rule_save;
    } else {
        // For \valign the column widths are moved into heights so vpack measures them, then moved
        // back.
        q = link(preamble());
        do {
            height(q) = width(q);
            width(q) = 0;
            q = link(link(q));
        } while (q != null);
        p = vpack(preamble(), saved(1), small_number(saved(0)));
        q = link(preamble());
        do {
            width(q) = height(q);
            height(q) = 0;
            q = link(link(q));
        } while (q != null);
    }
    pack_begin_line = 0;
    // Set the glue in all the unset boxes of the current list
    q = link(head());
    s = head();
    while (q != null) {
        if (!is_char_node(q)) {
            if (type(q) == unset_node) {
                // Set the unset box q and the unset boxes in it
                if (mode() == -vmode) {
                    type(q) = hlist_node;
                    width(q) = width(p);
                } else {
                    type(q) = vlist_node;
                    height(q) = height(p);
                }
                glue_order(q) = glue_order(p);
                glue_sign(q) = glue_sign(p);
                glue_set(q) = glue_set(p);
                shift_amount(q) = o;
                // r walks the row's cells and s the packed preamble's records in step, both
                // skipping tabskip glue via link(link(...)).
                r = link(list_ptr(q));
                s = link(list_ptr(p));
                do {
                    // Set the glue in node r and change it from an unset node
                    n = span_count(r);
                    t = width(s);
                    w = t;
                    u = hold_head;
                    while (n > min_quarterword) {
                        --n;
                        // Append tabskip glue and an empty box to list u
                        s = link(s);
                        v = glue_ptr(s);
                        link(u) = new_glue(v);
                        u = link(u);
                        subtype(u) = tab_skip_code + 1;
                        t = wrap_add(t, width(v));
                        if (glue_sign(p) == stretching) {
                            if (stretch_order(v) == glue_order(p))
                                t = wrap_add(t, texio_round(glue_set(p) * float(stretch(v))));
                        } else if (glue_sign(p) == shrinking) {
                            if (shrink_order(v) == glue_order(p))
                                t = wrap_sub(t, texio_round(glue_set(p) * float(shrink(v))));
                        }
                        s = link(s);
                        link(u) = new_null_box();
                        u = link(u);
                        t = wrap_add(t, width(s));
                        if (mode() == -vmode) {
                            width(u) = width(s);
                        } else {
                            type(u) = vlist_node;
                            height(u) = width(s);
                        }
                    }
                    // The cell is set to reach t but given width w, with empty boxes and glue
                    // after it standing for the covered columns.
                    if (mode() == -vmode) {
                        // Make the unset node r into an hlist_node of width w
                        height(r) = height(q);
                        depth(r) = depth(q);
                        if (t == width(r)) {
                            glue_sign(r) = normal;
                            glue_order(r) = normal;
                            glue_set(r) = 0.0f;
                        } else if (t > width(r)) {
                            glue_sign(r) = stretching;
                            if (glue_stretch(r) == 0) glue_set(r) = 0.0f;
                            else glue_set(r) = glue_ratio(double(t - width(r)) / glue_stretch(r));
                        } else {
                            // When shrinking, the shrink order kept in glue_sign by fin_col
                            // becomes glue_order; finite shrink is capped at 1.0, so natural
                            // 100pt, t 90pt and shrink 5pt give glue_set 1.0.
                            glue_order(r) = glue_sign(r);
                            glue_sign(r) = shrinking;
                            if (glue_shrink(r) == 0) glue_set(r) = 0.0f;
                            else if (glue_order(r) == normal && width(r) - t > glue_shrink(r))
                                glue_set(r) = 1.0f;
                            else glue_set(r) = glue_ratio(double(width(r) - t) / glue_shrink(r));
                        }
                        width(r) = w;
                        type(r) = hlist_node;
                    } else {
                        // Make the unset node r into a vlist_node of height w
                        width(r) = width(q);
                        if (t == height(r)) {
                            glue_sign(r) = normal;
                            glue_order(r) = normal;
                            glue_set(r) = 0.0f;
                        } else if (t > height(r)) {
                            glue_sign(r) = stretching;
                            if (glue_stretch(r) == 0) glue_set(r) = 0.0f;
                            else glue_set(r) = glue_ratio(double(t - height(r)) / glue_stretch(r));
                        } else {
                            glue_order(r) = glue_sign(r);
                            glue_sign(r) = shrinking;
                            if (glue_shrink(r) == 0) glue_set(r) = 0.0f;
                            else if (glue_order(r) == normal && height(r) - t > glue_shrink(r))
                                glue_set(r) = 1.0f;
                            else glue_set(r) = glue_ratio(double(height(r) - t) / glue_shrink(r));
                        }
                        height(r) = w;
                        type(r) = vlist_node;
                    }
                    shift_amount(r) = 0;
                    // The inserted glue and boxes are spliced after the cell and r jumps to the
                    // last box, so the next link(link(r)) reaches the next cell.
                    if (u != hold_head) {
                        link(u) = link(r);
                        link(r) = link(hold_head);
                        r = u;
                    }
                    r = link(link(r));
                    s = link(link(s));
                } while (r != null);
            } else if (type(q) == rule_node) {
                // Make the running dimensions in rule q extend to the boundaries
                if (is_running(width(q))) width(q) = width(p);
                if (is_running(height(q))) height(q) = height(p);
                if (is_running(depth(q))) depth(q) = depth(p);
                if (o != 0) {
                    r = link(q);
                    link(q) = null;
                    q = hpack(q, 0, additional);
                    shift_amount(q) = o;
                    link(q) = r;
                    link(s) = q;
                }
            }
        }
        s = q;
        q = link(q);
    }
    // Freeing the packed preamble box also frees the records, after which the outer alignment
    // state is restored.
    flush_node_list(p);
    pop_alignment();
    // Insert the current list into its environment
    aux_save = aux();
    p = link(head());
    q = tail();
    pop_nest();
    if (mode() == mmode) {
        // Finish an alignment in a display
        do_assignments();
        if (cur_cmd != math_shift) {
            print_err(S("Missing $$ inserted"));
            help2(S("Displays can use special alignments (like \\eqalignno)"),
                  S("only if nothing but the alignment itself is between $$'s."));
            back_error();
        } else {
            // Check that another $ follows
            get_x_token();
            if (cur_cmd != math_shift) {
                print_err(S("Display math should end with $$"));
                help2(S("The `$' that I just saw supposedly matches a previous `$$'."),
                      S("So I shall assume that you typed `$$' both times."));
                back_error();
            }
        }
        // The second pop_nest leaves the display's math level; the alignment is placed between the
        // display penalties and skips.
        pop_nest();
        tail_append(new_penalty(pre_display_penalty()));
        tail_append(new_param_glue(above_display_skip_code));
        link(tail()) = p;
        if (p != null) tail() = q;
        tail_append(new_penalty(post_display_penalty()));
        tail_append(new_param_glue(below_display_skip_code));
        prev_depth() = aux_save.sc;
        resume_after_display();
    } else {
        aux() = aux_save;
        link(tail()) = p;
        if (p != null) tail() = q;
        if (mode() == vmode) build_page();
    }
}

// Decides what follows a \cr: \noalign opens its own group, a right brace ends the alignment,
// \crcr is ignored, and any other token starts a new row and its first cell.
void align_peek()
{
restart:
    align_state = 1000000;
    get_next_nonblank_noncall();
    if (cur_cmd == no_align) {
        scan_left_brace();
        new_save_level(no_align_group);
        if (mode() == -vmode) normal_paragraph();
    } else if (cur_cmd == right_brace) {
        fin_align();
    } else if (cur_cmd == car_ret && cur_chr == cr_cr_code) {
        goto restart;
    } else {
        init_row();
        init_col();
    }
}

}  // namespace texwx
