// Building boxes and lists: glue, kerns, groups and their ends, boxes and box
// registers, paragraphs, insertions, marks, penalties, removals, unboxing,
// discretionaries, accents and the alignment errors.
#include "tex/engine/tex_base.h"

namespace texwx {

namespace {

// The end of an output routine: checks it was balanced, packs the page's rest
// back and resumes the page builder.
void resume_page_builder()
{
    if (loc() != null || (token_type() != output_text && token_type() != backed_up)) {
        // Recover from an unbalanced output routine.
        print_err(S("Unbalanced output routine"));
        help2(S("Your sneaky output routine has problematic {'s and/or }'s."),
              S("I can't handle that very well; good luck."));
        error();
        // Tokens are discarded until the current token list is exhausted, so that end_token_list
        // below pops the output text itself.
        do {
            get_token();
        } while (loc() != null);
    }
    end_token_list();  // conserve stack space in case more outputs are triggered
    // Any paragraph left open inside the output routine is finished before unsave leaves the
    // output_group.
    end_graf();
    unsave();
    output_active = false;
    insert_penalties = 0;
    // Ensure that box 255 is empty after output.
    if (box(255) != null) {
        print_err(S("Output routine didn't use all of "));
        print_esc(S("box"));
        print_int(255);
        help3(S("Your \\output commands should empty \\box255,"),
              S("e.g., by saying `\\shipout\\box255'."),
              S("Proceed; I'll discard its present contents."));
        box_error(255);
    }
    // Material that the output routine built on its own list is spliced after page_tail, which is
    // after the insertions held over on the page list.
    if (tail() != head()) {  // current list goes after heldover insertions
        link(page_tail) = link(head());
        page_tail = tail();
    }
    // The page list is then placed in front of the contribution list. If there were no
    // contributions, contrib_tail must become page_tail so that later appends land at the real
    // end. page_tail returns to page_head to mark the page as empty.
    if (link(page_head) != null) {  // and both go before heldover contributions
        if (link(contrib_head) == null) contrib_tail() = page_tail;
        link(page_tail) = link(contrib_head);
        link(contrib_head) = link(page_head);
        link(page_head) = null;
        page_tail = page_head;
    }
    // pop_nest leaves the output routine's internal vertical list, and build_page then works
    // through the combined contributions.
    pop_nest();
    build_page();
}

}  // namespace

// Expands tokens and skips spaces and \relax. It leaves cur_cmd, cur_chr and cur_tok on the first
// other token, where callers such as scan_box and box_end read it.
void get_next_nonblank_nonrelax_noncall()
{
    do {
        get_x_token();
    } while (cur_cmd == spacer || cur_cmd == relax);
}

// Maps \language into 0..255, and any value outside that range falls back to 0. For example, -3
// and 300 both give language 0, while 12 stays 12.
void set_cur_lang()
{
    if (language() <= 0)
        cur_lang = 0;
    else if (language() > 255)
        cur_lang = 0;
    else
        cur_lang = static_cast<ASCII_code>(language());
}

// cur_chr chooses the glue. The four fixed codes reuse preset glue specs, while skip_code and
// mskip_code scan a new spec into cur_val.
void append_glue()
{
    small_number s = static_cast<small_number>(cur_chr);
    switch (s) {
    case fil_code:
        cur_val = fil_glue;
        break;
    case fill_code:
        cur_val = fill_glue;
        break;
    case ss_code:
        cur_val = ss_glue;
        break;
    case fil_neg_code:
        cur_val = fil_neg_glue;
        break;
    case skip_code:
        scan_glue(glue_val);
        break;
    case mskip_code:
        scan_glue(mu_val);
        break;
    }
    tail_append(new_glue(cur_val));
    // For a scanned spec, the reference held by scan_glue is given up once the glue node holds the
    // spec, so the node is its only owner. Among the handled codes only mskip_code exceeds
    // skip_code, so only \mskip glue gets subtype mu_glue.
    if (s >= skip_code) {
        decr(glue_ref_count(cur_val));
        if (s > skip_code) subtype(tail()) = mu_glue;
    }
}

void append_kern()
{
    // cur_chr is both the kern's subtype and the scanning switch. When it equals mu_glue the
    // amount is read in mu units; otherwise it is read as an ordinary dimension.
    quarterword s = static_cast<quarterword>(cur_chr);
    scan_dimen(s == mu_glue, false, false);
    tail_append(new_kern(cur_val));
    subtype(tail()) = s;
}

// Called for a token that cannot close or be used in the current group. At bottom level there is
// nothing to close, so the token is dropped with an error. Otherwise the token is pushed back and
// the group's closer is inserted ahead of it, so the group ends and the token is read again.
void off_save()
{
    pointer p;
    if (cur_group == bottom_level) {
        // Drop current token and complain that it was unmatched.
        print_err(S("Extra "));
        print_cmd_chr(cur_cmd, cur_chr);
        help1(S("Things are pretty mixed up, but I think the worst is over."));
        error();
    } else {
        // back_input comes first so that the closer inserted later by ins_list is read before the
        // offending token.
        back_input();
        p = get_avail();
        // temp_head anchors the inserted list, which may hold more than one token.
        link(temp_head) = p;
        print_err(S("Missing "));
        switch (cur_group) {
        case semi_simple_group:
            info(p) = cs_token_flag + frozen_end_group;
            print_esc(S("endgroup"));
            break;
        case math_shift_group:
            info(p) = math_shift_token + '$';
            print_char('$');
            break;
        case math_left_group:
            // \right needs a delimiter, so a two-token list "\right." is built.
            info(p) = cs_token_flag + frozen_right;
            link(p) = get_avail();
            p = link(p);
            info(p) = other_token + '.';
            print_esc(S("right."));
            break;
        default:
            info(p) = right_brace_token + '}';
            print_char('}');
            break;
        }
        print(S(" inserted"));
        ins_list(link(temp_head));
        help5(S("I've inserted something that you may have forgotten."),
              S("(See the <inserted text> above.)"),
              S("With luck, this will get me unwedged. But if you"),
              S("really didn't forget anything, try typing `2' now; then"),
              S("my insertion and my current dilemma will both disappear."));
        error();
    }
}

// Dispatches on the kind of group that the right brace closes. Box groups are finished by package,
// and special groups by their own finishing code.
void handle_right_brace()
{
    pointer p, q;
    scaled d;
    integer f;
    switch (cur_group) {
    case simple_group:
        unsave();
        break;
    case bottom_level:
        print_err(S("Too many }'s"));
        help2(S("You've closed more groups than you opened."),
              S("Such booboos are generally harmless, so keep going."));
        error();
        break;
    case semi_simple_group:
    case math_shift_group:
    case math_left_group:
        extra_right_brace();
        break;
    case hbox_group:
        package(0);
        break;
    case adjusted_hbox_group:
        // An hbox begun in vertical mode collects migrating material from adjust_head onward.
        // box_end then splices whatever lies between adjust_head and adjust_tail after the box.
        adjust_tail = adjust_head;
        package(0);
        break;
    case vbox_group:
        end_graf();
        package(0);
        break;
    case vtop_group:
        end_graf();
        package(vtop_code);
        break;
    case insert_group:
        end_graf();
        // \splittopskip, \splitmaxdepth and \floatingpenalty are read before unsave, because
        // unsave restores values that were assigned inside the insertion. The glue gains a
        // reference because the new node will keep it.
        q = split_top_skip();
        add_glue_ref(q);
        d = split_max_depth();
        f = floating_penalty();
        unsave();
        // Pops the single word that begin_insert_or_adjust pushed.
        decr(save_ptr);
        // now saved(0) is the insertion number, or 255 for \vadjust
        p = vpack(link(head()), 0, additional);
        pop_nest();
        // For example, \insert100 yields an ins_node of subtype 100 whose height field holds the
        // material's height plus depth. \vadjust (255) yields an adjust_node, which has no use for
        // the split_top_skip reference, so that reference is released.
        if (saved(0) < 255) {
            tail_append(get_node(ins_node_size));
            type(tail()) = ins_node;
            subtype(tail()) = qi(saved(0));
            height(tail()) = height(p) + depth(p);
            ins_ptr(tail()) = list_ptr(p);
            split_top_ptr(tail()) = q;
            depth(tail()) = d;
            float_cost(tail()) = f;
        } else {
            tail_append(get_node(small_node_size));
            type(tail()) = adjust_node;
            subtype(tail()) = 0;
            adjust_ptr(tail()) = list_ptr(p);
            delete_glue_ref(q);
        }
        free_node(p, box_node_size);
        // At nest_ptr 0 the node went straight onto the main vertical list, so the page builder
        // runs at once.
        if (nest_ptr == 0) build_page();
        break;
    case output_group:
        resume_page_builder();
        break;
    case disc_group:
        build_discretionary();
        break;
    case align_group:
        // A } inside an alignment cell is backed up, and \cr is inserted before it so the row ends
        // first.
        back_input();
        cur_tok = cs_token_flag + frozen_cr;
        print_err(S("Missing "));
        print_esc(S("cr"));
        print(S(" inserted"));
        help1(S("I'm guessing that you meant to end an alignment here."));
        ins_error();
        break;
    case no_align_group:
        end_graf();
        unsave();
        align_peek();
        break;
    case vcenter_group:
        end_graf();
        unsave();
        // Two saved words are popped: saved(1) is passed to vpack as the size and saved(0) as the
        // packing mode.
        save_ptr = save_ptr - 2;
        p = vpack(link(head()), saved(1), static_cast<small_number>(saved(0)));
        pop_nest();
        // The packed vbox becomes the sub_box nucleus of a vcenter_noad.
        tail_append(new_noad());
        type(tail()) = vcenter_noad;
        math_type(nucleus(tail())) = sub_box;
        info(nucleus(tail())) = p;
        break;
    case math_choice_group:
        build_choices();
        break;
    case math_group:
        unsave();
        decr(save_ptr);
        // saved(0) points to the noad field that the braces fill. That field becomes a sub_mlist
        // holding the finished math list.
        math_type(saved(0)) = sub_mlist;
        p = fin_mlist(null);
        info(saved(0)) = p;
        // When the group produced exactly one noad, it is simplified. A script-free ord_noad is
        // replaced by its own nucleus. An accent_noad that fills the nucleus of the tail ord_noad
        // takes that ord_noad's place in the list.
        if (p != null && link(p) == null) {
            if (type(p) == ord_noad) {
                if (math_type(subscr(p)) == empty && math_type(supscr(p)) == empty) {
                    mem[saved(0)].hh = mem[nucleus(p)].hh;
                    free_node(p, noad_size);
                }
            } else if (type(p) == accent_noad && saved(0) == nucleus(tail()) &&
                       type(tail()) == ord_noad) {
                // Replace the tail of the list by p.
                q = head();
                while (link(q) != tail()) q = link(q);
                // The list is singly linked, so the walk from head is needed to find the node
                // before tail.
                link(q) = p;
                free_node(tail(), noad_size);
                tail() = p;
            }
        }
        break;
    default:
        confusion(S("rightbrace"));
    }
}

// Reports a } found where \endgroup, $ or \right was expected, and discards the brace.
void extra_right_brace()
{
    print_err(S("Extra }, or forgotten "));
    switch (cur_group) {
    case semi_simple_group:
        print_esc(S("endgroup"));
        break;
    case math_shift_group:
        print_char('$');
        break;
    case math_left_group:
        print_esc(S("right"));
        break;
    }
    help5(S("I've deleted a group-closing symbol because it seems to be"),
          S("spurious, as in `$x}$'. But perhaps the } is legitimate and"),
          S("you forgot something else, as in `\\hbox{$x}'. In such cases"),
          S("the way to recover is to insert both the forgotten and the"),
          S("deleted material, e.g., by typing `I$}'."));
    error();
    // Undoes the change to align_state that was made when the discarded brace was read.
    incr(align_state);
}

// Restores default paragraph shape parameters. Each is defined only when it differs from its
// default, so nothing is recorded when a value is already at its default.
void normal_paragraph()
{
    if (looseness() != 0) eq_word_define(int_base + looseness_code, 0);
    if (hang_indent() != 0) eq_word_define(dimen_base + hang_indent_code, 0);
    if (hang_after() != 1) eq_word_define(int_base + hang_after_code, 1);
    if (par_shape_ptr() != null) eq_define(par_shape_loc, shape_ref, null);
}

// box_context encodes where cur_box goes. Values below box_flag are a shift for appending.
// box_flag+n stores the box locally in register n, and box_flag+256+n stores it globally; for
// example, box_flag+259 is a global assignment to box 3. ship_out_flag ships the box out, and
// larger values make leaders.
void box_end(integer box_context)
{
    pointer p;
    if (box_context < box_flag) {
        // Append box cur_box to the current list, shifted by box_context.
        if (cur_box != null) {
            shift_amount(cur_box) = box_context;
            if (abs(mode()) == vmode) {
                append_to_vlist(cur_box);
                // In vertical mode, migrating material collected between adjust_head and
                // adjust_tail is spliced after the box. Resetting adjust_tail to null ends the
                // collection.
                if (adjust_tail != null) {
                    if (adjust_head != adjust_tail) {
                        link(tail()) = link(adjust_head);
                        tail() = adjust_tail;
                    }
                    adjust_tail = null;
                }
                // Positive mode is the outer vertical mode, the only one in which the page builder
                // is run from here.
                if (mode() > 0) build_page();
            } else {
                // In horizontal mode a box resets the space factor. In math mode the box is
                // wrapped as the nucleus of a new noad.
                if (abs(mode()) == hmode)
                    space_factor() = 1000;
                else {
                    p = new_noad();
                    math_type(nucleus(p)) = sub_box;
                    info(nucleus(p)) = cur_box;
                    cur_box = p;
                }
                link(tail()) = cur_box;
                tail() = cur_box;
            }
        }
    } else if (box_context < ship_out_flag) {
        // Store cur_box in a box register.
        if (box_context < box_flag + 256)
            eq_define(box_base - box_flag + box_context, box_ref, cur_box);
        else
            geq_define(box_base - box_flag - 256 + box_context, box_ref, cur_box);
    } else if (cur_box != null) {
        if (box_context > ship_out_flag) {
            // Append a new leader node that uses cur_box.
            get_next_nonblank_nonrelax_noncall();
            // Leaders need \hskip in horizontal or math mode, or \vskip in vertical mode.
            // append_glue reads that glue using the command's own cur_chr.
            if ((cur_cmd == hskip && abs(mode()) != vmode) ||
                (cur_cmd == vskip && abs(mode()) == vmode)) {
                append_glue();
                // The leader subtype is the offset from leader_flag added to a_leaders, so
                // leader_flag maps to a_leaders and leader_flag+1 to the next subtype.
                subtype(tail()) = static_cast<quarterword>(box_context - (leader_flag - a_leaders));
                leader_ptr(tail()) = cur_box;
            } else {
                print_err(S("Leaders not followed by proper glue"));
                help3(S("You should say `\\leaders <box or rule><hskip or vskip>'."),
                      S("I found the <box or rule>, but there's no suitable"),
                      S("<hskip or vskip>, so I'm ignoring these leaders."));
                // With no suitable glue, the token is backed up and the box is discarded.
                back_error();
                flush_node_list(cur_box);
            }
        } else
            ship_out(cur_box);
    }
}

// cur_chr selects the box source. \box, \copy, \lastbox and \vsplit produce cur_box at once and
// fall through to box_end. Box constructions instead open a group, and box_end is reached later
// through package.
void begin_box(integer box_context)
{
    pointer p, q;
    integer m;
    halfword k;
    eight_bits n;
    switch (cur_chr) {
    case box_code:
        scan_eight_bit_int();
        cur_box = box(cur_val);
        box(cur_val) = null;  // the box becomes void, at the same level
        break;
    case copy_code:
        scan_eight_bit_int();
        cur_box = copy_node_list(box(cur_val));
        break;
    case last_box_code:
        // If the current list ends with a box node, delete it from the list
        // and make cur_box point to it; otherwise set cur_box to null.
        cur_box = null;
        // \lastbox is refused in math mode and on an empty outer vertical list, where the material
        // already sits on the page.
        if (abs(mode()) == mmode) {
            you_cant();
            help1(S("Sorry; this \\lastbox will be void."));
            error();
        } else if (mode() == vmode && head() == tail()) {
            you_cant();
            help2(S("Sorry...I usually can't take things from the current page."),
                  S("This \\lastbox will therefore be void."));
            error();
        } else {
            if (!is_char_node(tail()))
                if (type(tail()) == hlist_node || type(tail()) == vlist_node) {
                    // Remove the last box, unless it's part of a discretionary.
                    q = head();
                    // The walk finds the predecessor p of the tail. At a disc_node, p jumps over
                    // its replace_count following nodes. If that jump lands on the tail, the box
                    // belongs to the discretionary's replacement text, so it is left in place and
                    // cur_box stays null.
                    do {
                        p = q;
                        if (!is_char_node(q))
                            if (type(q) == disc_node) {
                                for (m = 1; m <= replace_count(q); ++m) p = link(p);
                                if (p == tail()) goto done;
                            }
                        q = link(p);
                    } while (q != tail());
                    cur_box = tail();
                    // The removed box's old shift is cleared, since the next use will give it a
                    // new one.
                    shift_amount(cur_box) = 0;
                    tail() = p;
                    link(p) = null;
                done:;
                }
        }
        break;
    case vsplit_code:
        // Split off part of a vertical box, make cur_box point to it.
        scan_eight_bit_int();
        n = static_cast<eight_bits>(cur_val);
        // A missing "to" is reported, and scanning carries on as if it were present.
        if (!scan_keyword(S("to"))) {
            print_err(S("Missing `to' inserted"));
            help2(S("I'm working on `\\vsplit<box number> to <dimen>';"),
                  S("will look for the <dimen> next."));
            error();
        }
        scan_normal_dimen();
        cur_box = vsplit(n, cur_val);
        break;
    default:
        // Initiate the construction of an hbox or vbox, then return.
        k = cur_chr - vtop_code;
        // The context is kept in saved(0) so that package can pass it to box_end when the group
        // closes.
        saved(0) = box_context;
        if (k == hmode) {
            // An hbox appended directly to a vertical list uses adjusted_hbox_group, so its
            // migrating material follows it into that list.
            if (box_context < box_flag && abs(mode()) == vmode)
                scan_spec(adjusted_hbox_group, true);
            else
                scan_spec(hbox_group, true);
        } else {
            if (k == vmode)
                scan_spec(vbox_group, true);
            else {
                scan_spec(vtop_group, true);
                k = vmode;
            }
            normal_paragraph();
        }
        push_nest();
        // A negative mode marks the new list as internal, so box building never triggers the page
        // builder.
        mode() = -k;
        if (k == vmode) {
            // ignore_depth keeps the first box of the vbox from getting interline glue based on an
            // earlier depth.
            prev_depth() = ignore_depth;
            if (every_vbox() != null) begin_token_list(every_vbox(), every_vbox_text);
        } else {
            space_factor() = 1000;
            if (every_hbox() != null) begin_token_list(every_hbox(), every_hbox_text);
        }
        return;
    }
    box_end(box_context);  // in simple cases, we use the box immediately
}

void scan_box(integer box_context)
{
    get_next_nonblank_nonrelax_noncall();
    if (cur_cmd == make_box)
        begin_box(box_context);
    else if (box_context >= leader_flag && (cur_cmd == hrule || cur_cmd == vrule)) {
        cur_box = scan_rule_spec();
        box_end(box_context);
    } else {
        print_err(S("A <box> was supposed to be here"));
        help3(S("I was expecting to see \\hbox or \\vbox or \\copy or \\box or"),
              S("something like that. So you might find something missing in"),
              S("your output. But keep trying; you can fix this later."));
        back_error();
    }
}

// Three saved words are popped: saved(2) is the size, saved(1) is the packing mode and saved(0) is
// the box context. \boxmaxdepth is read before unsave, because unsave restores values set inside
// the box.
void package(small_number c)
{
    scaled h;
    pointer p;
    scaled d = box_max_depth();
    unsave();
    save_ptr = save_ptr - 3;
    if (mode() == -hmode)
        cur_box = hpack(link(head()), saved(2), static_cast<small_number>(saved(1)));
    else {
        cur_box = vpackage(link(head()), saved(2), static_cast<small_number>(saved(1)), d);
        // For \vtop, the height becomes that of the first item if it is a box or rule, and 0
        // otherwise. The rest goes into the depth, so height plus depth stays the same. For
        // example, height 30pt and depth 2pt with a first box of 8pt gives height 8pt and depth
        // 24pt.
        if (c == vtop_code) {
            // Readjust the height and depth of cur_box, for \vtop.
            h = 0;
            p = list_ptr(cur_box);
            if (p != null)
                if (type(p) <= rule_node) h = height(p);
            depth(cur_box) = wrap_add(wrap_sub(depth(cur_box), h), height(cur_box));
            height(cur_box) = h;
        }
    }
    pop_nest();
    box_end(saved(0));
}

// Clamps a hyphenation minimum into 1..63. For example, 0 gives 1, 100 gives 63 and 2 stays 2.
small_number norm_min(integer h)
{
    if (h <= 0) return 1;
    if (h >= 63) return 63;
    return static_cast<small_number>(h);
}

void new_graf(bool indented)
{
    prev_graf() = 0;
    // \parskip glue is added always in outer vertical mode, but in an inner vertical list only
    // when that list is not empty.
    if (mode() == vmode || head() != tail()) tail_append(new_param_glue(par_skip_code));
    push_nest();
    mode() = hmode;
    space_factor() = 1000;
    set_cur_lang();
    clang() = cur_lang;
    // prev_graf of the new level packs (left*64+right)*65536 plus the language. For example,
    // minimums of 2 and 3 with language 0 give 131*65536 = 8585216.
    prev_graf() = (norm_min(left_hyphen_min()) * 0100 + norm_min(right_hyphen_min())) * 0200000 + cur_lang;
    if (indented) {
        // The indent is an empty box of width \parindent, placed first in the paragraph.
        tail() = new_null_box();
        link(head()) = tail();
        width(tail()) = par_indent();
    }
    if (every_par() != null) begin_token_list(every_par(), every_par_text);
    // nest_ptr 1 means the enclosing list is the main vertical list, so the \parskip glue can go
    // to the page.
    if (nest_ptr == 1) build_page();  // put par_skip glue on current page
}

void indent_in_hmode()
{
    pointer p, q;
    // \noindent does nothing here. \indent appends an empty box, wrapped as a noad in math mode.
    if (cur_chr > 0) {  // \indent
        p = new_null_box();
        width(p) = par_indent();
        if (abs(mode()) == hmode)
            space_factor() = 1000;
        else {
            q = new_noad();
            math_type(nucleus(q)) = sub_box;
            info(nucleus(q)) = p;
            p = q;
        }
        tail_append(p);
    }
}

void head_for_vmode()
{
    // Inside a box or insertion, a vertical command cannot end the list, so off_save closes the
    // group instead; \hrule there is an error.
    if (mode() < 0) {
        if (cur_cmd != hrule)
            off_save();
        else {
            print_err(S("You can't use `"));
            print_esc(S("hrule"));
            print(S("' here except with leaders"));
            help2(S("To put a horizontal rule in an hbox or an alignment,"),
                  S("you should use \\leaders or \\hrulefill (see The TeXbook)."));
            error();
        }
    } else {
        // The token is pushed back with \par in front of it. The paragraph then ends and the token
        // is read again in vertical mode.
        back_input();
        cur_tok = par_token;
        back_input();
        token_type() = inserted;
    }
}

void end_graf()
{
    if (mode() == hmode) {
        // An empty paragraph is dropped. Otherwise line_break uses \widowpenalty for the final
        // line, and the error count restarts once the paragraph is done.
        if (head() == tail())
            pop_nest();  // null paragraphs are ignored
        else
            line_break(widow_penalty());
        normal_paragraph();
        error_count = 0;
    }
}

void begin_insert_or_adjust()
{
    // 255 marks \vadjust, and an explicit \insert255 is changed to 0. The number is pushed as one
    // save word for the insert_group case of handle_right_brace.
    if (cur_cmd == vadjust)
        cur_val = 255;
    else {
        scan_eight_bit_int();
        if (cur_val == 255) {
            print_err(S("You can't "));
            print_esc(S("insert"));
            print_int(255);
            help1(S("I'm changing to \\insert0; box 255 is special."));
            error();
            cur_val = 0;
        }
    }
    saved(0) = cur_val;
    incr(save_ptr);
    new_save_level(insert_group);
    scan_left_brace();
    normal_paragraph();
    push_nest();
    mode() = -vmode;
    prev_depth() = ignore_depth;
}

void make_mark()
{
    // scan_toks leaves the mark text in def_ref, which the new mark node keeps.
    pointer p = scan_toks(false, true);
    p = get_node(small_node_size);
    type(p) = mark_node;
    subtype(p) = 0;  // the subtype is not used
    mark_ptr(p) = def_ref;
    link(tail()) = p;
    tail() = p;
}

void append_penalty()
{
    scan_int();
    tail_append(new_penalty(cur_val));
    // Only in outer vertical mode does the penalty go to the page builder at once.
    if (mode() == vmode) build_page();
}

void delete_last()
{
    pointer p, q;
    integer m;
    if (mode() == vmode && tail() == head()) {
        // Apologize for inability to do the operation now, unless \unskip
        // follows non-glue.
        if (cur_chr != glue_node || last_glue != max_halfword) {
            you_cant();
            help2(S("Sorry...I usually can't take things from the current page."),
                  S("Try `I\\vskip-\\lastskip' instead."));
            // One help line is replaced so that the suggestion matches the kind of item being
            // removed.
            if (cur_chr == kern_node)
                help_line[0] = S("Try `I\\kern-\\lastkern' instead.");
            else if (cur_chr != glue_node)
                help_line[0] = S("Perhaps you can make the output routine do it.");
            error();
        }
    } else {
        if (!is_char_node(tail()))
            if (type(tail()) == cur_chr) {
                q = head();
                do {
                    p = q;
                    if (!is_char_node(q))
                        if (type(q) == disc_node) {
                            for (m = 1; m <= replace_count(q); ++m) p = link(p);
                            if (p == tail()) return;
                        }
                    q = link(p);
                } while (q != tail());
                link(p) = null;
                flush_node_list(tail());
                tail() = p;
            }
    }
}

void unpackage()
{
    pointer p;
    integer c = cur_chr;
    scan_eight_bit_int();
    p = box(cur_val);
    // Unboxing an empty register does nothing. A box of the wrong orientation, or any box in math
    // mode, is an error.
    if (p == null) return;
    if (abs(mode()) == mmode || (abs(mode()) == vmode && type(p) != vlist_node) ||
        (abs(mode()) == hmode && type(p) != hlist_node)) {
        print_err(S("Incompatible list can't be unboxed"));
        help3(S("Sorry, Pandora. (You sneaky devil.)"),
              S("I refuse to unbox an \\hbox in vertical mode or vice versa."),
              S("And I can't open any boxes in math mode."));
        error();
        return;
    }
    if (c == copy_code)
        link(tail()) = copy_node_list(list_ptr(p));
    else {
        link(tail()) = list_ptr(p);
        box(cur_val) = null;
        free_node(p, box_node_size);
    }
    while (link(tail()) != null) tail() = link(tail());
}

void append_italic_correction()
{
    pointer p;
    internal_font_number f;
    // The correction comes from the last character, or from the character of a ligature; any other
    // tail adds nothing. The kern is marked explicit_kern.
    if (tail() != head()) {
        if (is_char_node(tail()))
            p = tail();
        else if (type(tail()) == ligature_node)
            p = lig_char(tail());
        else
            return;
        f = font(p);
        tail_append(new_kern(char_italic(f, char_info(f, character(p)))));
        subtype(tail()) = explicit_kern;
    }
}

void append_discretionary()
{
    integer c;
    tail_append(new_disc());
    // \- puts the font's hyphen char, when it lies in 0..255, into pre_break. \discretionary opens
    // the first of three groups, with saved(-1) counting which part is being read.
    if (cur_chr == 1) {
        c = hyphen_char[cur_font()];
        if (c >= 0 && c < 256) pre_break(tail()) = new_character(cur_font(), c);
    } else {
        incr(save_ptr);
        saved(-1) = 0;
        new_save_level(disc_group);
        scan_left_brace();
        push_nest();
        mode() = -hmode;
        space_factor() = 1000;
    }
}

// Runs at the } of each discretionary part. saved(-1) values 0 and 1 fill pre_break and post_break
// and open the next group. Value 2 puts the replacement list into the main list after the disc
// node.
void build_discretionary()
{
    pointer p, q;
    integer n;
    unsave();
    // Prune the current list, if necessary, until it contains only char,
    // kern, hlist, vlist, rule and ligature nodes; n is its length, q its tail.
    q = head();
    p = link(q);
    n = 0;
    while (p != null) {
        if (!is_char_node(p))
            if (type(p) > rule_node && type(p) != kern_node && type(p) != ligature_node) {
                print_err(S("Improper discretionary list"));
                help1(S("Discretionary lists must contain only boxes and kerns."));
                error();
                begin_diagnostic();
                print_nl(S("The following discretionary sublist has been deleted:"));
                show_box(p);
                end_diagnostic(true);
                flush_node_list(p);
                link(q) = null;
                break;
            }
        q = p;
        p = link(q);
        incr(n);
    }
    p = link(head());
    pop_nest();
    switch (saved(-1)) {
    case 0:
        pre_break(tail()) = p;
        break;
    case 1:
        post_break(tail()) = p;
        break;
    case 2:
        // Attach list p to the current list, and record its length.
        if (n > 0 && abs(mode()) == mmode) {
            print_err(S("Illegal math "));
            print_esc(S("discretionary"));
            help2(S("Sorry: The third part of a discretionary break must be"),
                  S("empty, in math formulas. I had to delete your third part."));
            flush_node_list(p);
            n = 0;
            error();
        } else
            link(tail()) = p;
        // replace_count records n, so line breaking can skip that many following nodes.
        if (n <= max_quarterword)
            replace_count(tail()) = static_cast<quarterword>(n);
        else {
            print_err(S("Discretionary list is too long"));
            help2(S("Wow---I never thought anybody would tweak me here."),
                  S("You can't seriously need such a huge discretionary list?"));
            error();
        }
        // tail moves to the last replacement node only when one was appended, and the counter word
        // is then popped.
        if (n > 0) tail() = q;
        decr(save_ptr);
        return;
    }
    incr(saved(-1));
    new_save_level(disc_group);
    scan_left_brace();
    push_nest();
    mode() = -hmode;
    space_factor() = 1000;
}

// Places accent p (width a) over the next character q (width w, height h). If h differs from the
// x-height x, the accent is boxed and shifted by x-h. Kerns of delta before and -a-delta after
// give the accent zero net width. For example, with w 10pt, a 4pt and no slant, delta is 3pt.
void make_accent()
{
    float s, t;
    pointer p, q, r;
    internal_font_number f;
    scaled a, h, x, w, delta;
    four_quarters i;
    scan_char_num();
    f = cur_font();
    p = new_character(f, cur_val);
    if (p != null) {
        x = x_height(f);
        s = slant(f) / float_constant(65536);
        a = char_width(f, char_info(f, character(p)));
        // Assignments such as font changes may come between the accent and its character. The font
        // is re-read afterwards, so q uses the current font.
        do_assignments();
        // Create a character node q for the next character, or null.
        q = null;
        f = cur_font();
        if (cur_cmd == letter || cur_cmd == other_char || cur_cmd == char_given)
            q = new_character(f, cur_chr);
        else if (cur_cmd == char_num) {
            scan_char_num();
            q = new_character(f, cur_val);
        } else
            back_input();
        if (q != null) {
            // Append the accent with appropriate kerns, then set p to q.
            t = slant(f) / float_constant(65536);
            i = char_info(f, character(q));
            w = char_width(f, i);
            h = char_height(f, height_depth(i));
            if (h != x) {  // the accent must be shifted up or down
                p = hpack(p, 0, additional);
                shift_amount(p) = x - h;
            }
            delta = round((w - a) / float_constant(2) + h * t - x * s);
            r = new_kern(delta);
            subtype(r) = acc_kern;
            link(tail()) = r;
            link(r) = p;
            tail() = new_kern(-a - delta);
            subtype(tail()) = acc_kern;
            link(p) = tail();
            p = q;
        }
        link(tail()) = p;
        tail() = p;
        space_factor() = 1000;
    }
}

void align_error()
{
    // An |align_state| above 2 means no alignment cell is near, so the token is simply reported.
    // Otherwise a brace is inserted to rebalance the cell: { when align_state is negative and }
    // otherwise.
    if (abs(align_state) > 2) {
        // Express consternation over the fact that no alignment is in progress.
        print_err(S("Misplaced "));
        print_cmd_chr(cur_cmd, cur_chr);
        if (cur_tok == tab_token + '&') {
            help6(S("I can't figure out why you would want to use a tab mark"),
                  S("here. If you just want an ampersand, the remedy is"),
                  S("simple: Just type `I\\&' now. But if some right brace"),
                  S("up above has ended a previous alignment prematurely,"),
                  S("you're probably due for more error messages, and you"),
                  S("might try typing `S' now just to see what is salvageable."));
        } else {
            help5(S("I can't figure out why you would want to use a tab mark"),
                  S("or \\cr or \\span just now. If something like a right brace"),
                  S("up above has ended a previous alignment prematurely,"),
                  S("you're probably due for more error messages, and you"),
                  S("might try typing `S' now just to see what is salvageable."));
        }
        error();
    } else {
        back_input();
        if (align_state < 0) {
            print_err(S("Missing { inserted"));
            incr(align_state);
            cur_tok = left_brace_token + '{';
        } else {
            print_err(S("Missing } inserted"));
            decr(align_state);
            cur_tok = right_brace_token + '}';
        }
        help3(S("I've put in what seems to be necessary to fix"),
              S("the current column of the current alignment."),
              S("Try to go on, since this might almost work."));
        ins_error();
    }
}

void no_align_error()
{
    print_err(S("Misplaced "));
    print_esc(S("noalign"));
    help2(S("I expect to see \\noalign only after the \\cr of"),
          S("an alignment. Proceed, and I'll ignore this case."));
    error();
}

void omit_error()
{
    print_err(S("Misplaced "));
    print_esc(S("omit"));
    help2(S("I expect to see \\omit only after tab marks or the \\cr of"),
          S("an alignment. Proceed, and I'll ignore this case."));
    error();
}

// Walks down the input stack past token lists that are fully read until it reaches a v_template
// level. Anything other than a fully read v template there is fatal. In an align_group, the cell's
// paragraph ends and fin_col runs, followed by fin_row when the row is complete.
void do_endv()
{
    base_ptr = input_ptr;
    input_stack[base_ptr] = cur_input;
    while (input_stack[base_ptr].index_field != v_template &&
           input_stack[base_ptr].loc_field == null &&
           input_stack[base_ptr].state_field == token_list)
        decr(base_ptr);
    if (input_stack[base_ptr].index_field != v_template || input_stack[base_ptr].loc_field != null ||
        input_stack[base_ptr].state_field != token_list)
        fatal_error(S("(interwoven alignment preambles are not allowed)"));
    if (cur_group == align_group) {
        end_graf();
        if (fin_col()) fin_row();
    } else
        off_save();
}

// Reports an \endcsname that has no matching \csname, then continues.
void cs_error()
{
    print_err(S("Extra "));
    print_esc(S("endcsname"));
    help1(S("I'm ignoring this, since I wasn't doing a \\csname."));
    error();
}

}  // namespace texwx
