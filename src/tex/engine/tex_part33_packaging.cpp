// Packaging: hpack and vpackage put lists into boxes and set their glue.
#include "tex/engine/tex_output.h"

namespace texwx {

// ---- box specifications --------------------------------------------------

void scan_spec(group_code c, bool three_codes)
{
    integer s = 0;
    int spec_code;
    // When three_codes is set, the word already at saved(0) is read before it is overwritten, so
    // it can be stored again below the spec code and dimension.
    if (three_codes) s = saved(0);
    if (scan_keyword(S("to"))) {
        spec_code = exactly;
    } else if (scan_keyword(S("spread"))) {
        spec_code = additional;
    } else {
        // With neither keyword the spec is "spread 0", so the box is packed at its natural size.
        spec_code = additional;
        cur_val = 0;
        // The jump skips scan_normal_dimen because no dimension follows in the input.
        goto found;
    }
    scan_normal_dimen();
found:
    if (three_codes) {
        saved(0) = s;
        // The extra word now sits one slot lower, so the spec code and dimension are stored above
        // it.
        ++save_ptr;
    }
    saved(0) = spec_code;
    saved(1) = cur_val;
    // Two saved words, the spec code then the dimension, are pushed before the group for c opens,
    // so they can be read back when that group ends.
    save_ptr = save_ptr + 2;
    new_save_level(c);
    scan_left_brace();
}

// ---- hpack ---------------------------------------------------------------

namespace {

// Zeroes the stretch and shrink totals for every order from normal to filll; each packer calls it
// before it adds up a new list.
void clear_dimensions()
{
    for (int o = normal; o <= filll; ++o) {
        total_stretch[o] = 0;
        total_shrink[o] = 0;
    }
}

} // namespace

// Returns the highest order with nonzero total stretch, so lower orders are ignored; if fil and
// fill are both nonzero the result is fill, and if all are zero it is normal.
glue_ord stretch_order_of_totals()
{
    if (total_stretch[filll] != 0) return filll;
    if (total_stretch[fill] != 0) return fill;
    if (total_stretch[fil] != 0) return fil;
    return normal;
}

glue_ord shrink_order_of_totals()
{
    if (total_shrink[filll] != 0) return filll;
    if (total_shrink[fill] != 0) return fill;
    if (total_shrink[fil] != 0) return fil;
    return normal;
}

// Packs list p into a new hlist box r. With m == exactly, w is the final width; with additional, w
// is added to the natural width. The call sets last_badness. When adjust_tail is non-null,
// insertions, marks and adjust material are moved out of the list onto adjust_tail.
pointer hpack(pointer p, scaled w, small_number m)
{
    pointer r, q;
    scaled h, d, x, s;
    pointer g;
    glue_ord o;
    internal_font_number f;
    four_quarters i;
    eight_bits hd;

    last_badness = 0;
    r = get_node(box_node_size);
    type(r) = hlist_node;
    subtype(r) = min_quarterword;
    shift_amount(r) = 0;
    // q starts at the list-pointer word of r, so link(q) is list_ptr(r), and q can act as the
    // predecessor of the first node when a node is cut out.
    q = r + list_offset;
    link(q) = p;
    h = 0;
    d = 0;
    x = 0;
    clear_dimensions();
    while (p != null) {
    reswitch:
        // Characters add their widths; the box height and depth become the maximum character
        // height and depth.
        while (is_char_node(p)) {
            f = font(p);
            i = char_info(f, character(p));
            hd = height_depth(i);
            x = wrap_add(x, char_width(f, i));
            s = char_height(f, hd);
            if (s > h) h = s;
            s = char_depth(f, hd);
            if (s > d) d = s;
            p = link(p);
        }
        if (p != null) {
            switch (type(p)) {
            case hlist_node:
            case vlist_node:
            case rule_node:
            case unset_node:
                x = wrap_add(x, width(p));
                // Rules and unset nodes count unshifted. A box shifted down by s has its height
                // reduced and depth raised: height 10pt, depth 2pt, shift 3pt gives 7pt and 5pt.
                if (type(p) >= rule_node) s = 0;
                else s = shift_amount(p);
                if (wrap_sub(height(p), s) > h) h = wrap_sub(height(p), s);
                if (wrap_add(depth(p), s) > d) d = wrap_add(depth(p), s);
                break;
            case ins_node:
            case mark_node:
            case adjust_node:
                // When adjust_tail is null these nodes stay in the box and add nothing to its
                // size.
                if (adjust_tail != null) {
                    // Transfer node p to the adjustment list
                    while (link(q) != p) q = link(q);
                    // An adjust node is unwrapped: its contents are appended, and the now empty
                    // node is freed.
                    if (type(p) == adjust_node) {
                        link(adjust_tail) = adjust_ptr(p);
                        while (link(adjust_tail) != null) adjust_tail = link(adjust_tail);
                        p = link(p);
                        free_node(link(q), small_node_size);
                    } else {
                        // An insertion or mark node is moved whole onto the adjustment list.
                        link(adjust_tail) = p;
                        adjust_tail = p;
                        p = link(p);
                    }
                    link(q) = p;
                    // p is set to the predecessor so that the p = link(p) below resumes at the
                    // node after the one removed.
                    p = q;
                }
                break;
            case whatsit_node:
                break;
            case glue_node:
                g = glue_ptr(p);
                x = wrap_add(x, width(g));
                o = stretch_order(g);
                total_stretch[o] = wrap_add(total_stretch[o], stretch(g));
                o = shrink_order(g);
                total_shrink[o] = wrap_add(total_shrink[o], shrink(g));
                // Leaders also raise the box height and depth to those of their leader box or
                // rule.
                if (subtype(p) >= a_leaders) {
                    g = leader_ptr(p);
                    if (height(g) > h) h = height(g);
                    if (depth(g) > d) d = depth(g);
                }
                break;
            case kern_node:
            case math_node:
                x = wrap_add(x, width(p));
                break;
            case ligature_node:
                // The ligature's character word is copied into lig_trick, with the ligature's
                // link, so the character loop measures it and traversal resumes after the
                // ligature.
                mem[lig_trick] = mem[lig_char(p)];
                link(lig_trick) = link(p);
                p = lig_trick;
                goto reswitch;
            default:
                break;
            }
            p = link(p);
        }
    }
    // Ends the adjustment list that was built while packing.
    if (adjust_tail != null) link(adjust_tail) = null;
    height(r) = h;
    depth(r) = d;
    // Determine the value of width(r) and the appropriate glue setting
    if (m == additional) w = wrap_add(x, w);
    width(r) = w;
    // x becomes the difference between the target width and the natural width: 100pt wanted and
    // 90pt natural gives x = 10pt to stretch, and a negative x means shrinking.
    x = wrap_sub(w, x);
    if (x == 0) {
        glue_sign(r) = normal;
        glue_order(r) = normal;
        glue_set(r) = 0.0f;
        return r;
    } else if (x > 0) {
        o = stretch_order_of_totals();
        glue_order(r) = o;
        glue_sign(r) = stretching;
        // Zero total stretch is possible only at order normal; the glue is then left unset.
        if (total_stretch[o] != 0) {
            glue_set(r) = glue_ratio(double(x) / total_stretch[o]);
        } else {
            glue_sign(r) = normal;
            glue_set(r) = 0.0f;
        }
        // Only finite stretch in a nonempty box is rated, so a box with infinite stretch is never
        // reported.
        if (o == normal && list_ptr(r) != null) {
            // Report an underfull hbox, if this box is sufficiently bad
            last_badness = badness(x, total_stretch[normal]);
            if (last_badness > hbadness()) {
                print_ln();
                // Badness above 100 is reported as Underfull; lower badness above hbadness is
                // reported as Loose.
                if (last_badness > 100) print_nl(S("Underfull"));
                else print_nl(S("Loose"));
                print(S(" \\hbox (badness "));
                print_int(last_badness);
                goto common_ending;
            }
        }
        return r;
    } else {
        o = shrink_order_of_totals();
        glue_order(r) = o;
        glue_sign(r) = shrinking;
        if (total_shrink[o] != 0) {
            glue_set(r) = glue_ratio(double(wrap_sub(0, x)) / total_shrink[o]);
        } else {
            glue_sign(r) = normal;
            glue_set(r) = 0.0f;
        }
        // Finite shrink smaller than the shortfall cannot close it. glue_set 1.0 shrinks each glue
        // by its full amount, and last_badness is forced to 1000000.
        if (total_shrink[o] < wrap_sub(0, x) && o == normal && list_ptr(r) != null) {
            last_badness = 1000000;
            glue_set(r) = 1.0f;
            // Report an overfull hbox, if this box is sufficiently bad
            if (wrap_sub(wrap_sub(0, x), total_shrink[normal]) > hfuzz() || hbadness() < 100) {
                // The rule marking the overrun is added to the end of the list only when
                // overfull_rule is positive and the excess exceeds hfuzz; with 5pt to lose and 3pt
                // of shrink, the 2pt excess is compared with hfuzz.
                if (overfull_rule() > 0 && wrap_sub(wrap_sub(0, x), total_shrink[normal]) > hfuzz()) {
                    while (link(q) != null) q = link(q);
                    link(q) = new_rule();
                    width(link(q)) = overfull_rule();
                }
                print_ln();
                print_nl(S("Overfull \\hbox ("));
                print_scaled(wrap_sub(wrap_sub(0, x), total_shrink[normal]));
                print(S("pt too wide"));
                goto common_ending;
            }
        } else if (o == normal && list_ptr(r) != null) {
            // Report a tight hbox, if this box is sufficiently bad
            last_badness = badness(wrap_sub(0, x), total_shrink[normal]);
            if (last_badness > hbadness()) {
                print_ln();
                print_nl(S("Tight \\hbox (badness "));
                print_int(last_badness);
                goto common_ending;
            }
        }
        return r;
    }
common_ending:
    // Finish issuing a diagnostic message for an overfull or underfull hbox
    if (output_active) {
        print(S(") has occurred while \\output is active"));
    } else {
        // A positive pack_begin_line means a paragraph and a negative one an alignment; its
        // absolute value is the starting line.
        if (pack_begin_line != 0) {
            if (pack_begin_line > 0) print(S(") in paragraph at lines "));
            else print(S(") in alignment at lines "));
            print_int(std::abs(pack_begin_line));
            print(S("--"));
        } else {
            print(S(") detected at line "));
        }
        print_int(line);
    }
    print_ln();
    // Resetting the font makes short_display print the font of the first character it meets.
    font_in_short_display = null_font;
    short_display(list_ptr(r));
    print_ln();
    begin_diagnostic();
    show_box(r);
    end_diagnostic(true);
    return r;
}

// ---- vpackage ------------------------------------------------------------

pointer vpackage(pointer p, scaled h, small_number m, scaled l)
{
    // Packs list p into a vlist box in the same way as hpack. h is the height for exactly or the
    // extra height for additional, and l limits the box depth. No material is migrated, so the
    // list is attached at once.
    pointer r;
    scaled w, d, x, s;
    pointer g;
    glue_ord o;

    last_badness = 0;
    r = get_node(box_node_size);
    type(r) = vlist_node;
    subtype(r) = min_quarterword;
    shift_amount(r) = 0;
    list_ptr(r) = p;
    w = 0;
    d = 0;
    x = 0;
    clear_dimensions();
    while (p != null) {
        if (is_char_node(p)) {
            // A character node cannot appear directly in a vertical list, so meeting one is
            // reported through confusion.
            confusion(S("vpack"));
        } else {
            switch (type(p)) {
            case hlist_node:
            case vlist_node:
            case rule_node:
            case unset_node:
                // The depth d of the previous item is added only when the next box arrives, so
                // only the depth of the last item stays pending as the box depth.
                x = wrap_add(wrap_add(x, d), height(p));
                d = depth(p);
                if (type(p) >= rule_node) s = 0;
                else s = shift_amount(p);
                // A shift moves the box right, so its shift is added to its width.
                if (wrap_add(width(p), s) > w) w = wrap_add(width(p), s);
                break;
            case whatsit_node:
                break;
            case glue_node:
                // Glue takes in the pending depth, so an item's depth counts as height if anything
                // follows it.
                x = wrap_add(x, d);
                d = 0;
                g = glue_ptr(p);
                x = wrap_add(x, width(g));
                o = stretch_order(g);
                total_stretch[o] = wrap_add(total_stretch[o], stretch(g));
                o = shrink_order(g);
                total_shrink[o] = wrap_add(total_shrink[o], shrink(g));
                if (subtype(p) >= a_leaders) {
                    g = leader_ptr(p);
                    if (width(g) > w) w = width(g);
                }
                break;
            case kern_node:
                x = wrap_add(wrap_add(x, d), width(p));
                d = 0;
                break;
            default:
                break;
            }
        }
        p = link(p);
    }
    width(r) = w;
    if (d > l) {
        // Depth above the limit l moves into the height: with d = 5pt and l = 2pt, x grows by 3pt
        // and the depth becomes 2pt.
        x = wrap_sub(wrap_add(x, d), l);
        depth(r) = l;
    } else {
        depth(r) = d;
    }
    // Determine the value of height(r) and the appropriate glue setting
    if (m == additional) h = wrap_add(x, h);
    height(r) = h;
    x = wrap_sub(h, x);
    if (x == 0) {
        glue_sign(r) = normal;
        glue_order(r) = normal;
        glue_set(r) = 0.0f;
        return r;
    } else if (x > 0) {
        o = stretch_order_of_totals();
        glue_order(r) = o;
        glue_sign(r) = stretching;
        if (total_stretch[o] != 0) {
            glue_set(r) = glue_ratio(double(x) / total_stretch[o]);
        } else {
            glue_sign(r) = normal;
            glue_set(r) = 0.0f;
        }
        if (o == normal && list_ptr(r) != null) {
            last_badness = badness(x, total_stretch[normal]);
            if (last_badness > vbadness()) {
                print_ln();
                if (last_badness > 100) print_nl(S("Underfull"));
                else print_nl(S("Loose"));
                print(S(" \\vbox (badness "));
                print_int(last_badness);
                goto common_ending;
            }
        }
        return r;
    } else {
        o = shrink_order_of_totals();
        glue_order(r) = o;
        glue_sign(r) = shrinking;
        if (total_shrink[o] != 0) {
            glue_set(r) = glue_ratio(double(wrap_sub(0, x)) / total_shrink[o]);
        } else {
            glue_sign(r) = normal;
            glue_set(r) = 0.0f;
        }
        if (total_shrink[o] < wrap_sub(0, x) && o == normal && list_ptr(r) != null) {
            last_badness = 1000000;
            glue_set(r) = 1.0f;
            // Unlike hpack, no rule is appended to an overfull vbox.
            if (wrap_sub(wrap_sub(0, x), total_shrink[normal]) > vfuzz() || vbadness() < 100) {
                print_ln();
                print_nl(S("Overfull \\vbox ("));
                print_scaled(wrap_sub(wrap_sub(0, x), total_shrink[normal]));
                print(S("pt too high"));
                goto common_ending;
            }
        } else if (o == normal && list_ptr(r) != null) {
            last_badness = badness(wrap_sub(0, x), total_shrink[normal]);
            if (last_badness > vbadness()) {
                print_ln();
                print_nl(S("Tight \\vbox (badness "));
                print_int(last_badness);
                goto common_ending;
            }
        }
        return r;
    }
common_ending:
    // Finish issuing a diagnostic message for an overfull or underfull vbox
    if (output_active) {
        print(S(") has occurred while \\output is active"));
    } else {
        if (pack_begin_line != 0) {
            // Here any nonzero pack_begin_line is reported as an alignment.
            print(S(") in alignment at lines "));
            print_int(std::abs(pack_begin_line));
            print(S("--"));
        } else {
            print(S(") detected at line "));
        }
        print_int(line);
        print_ln();
    }
    begin_diagnostic();
    show_box(r);
    end_diagnostic(true);
    return r;
}

// Appends box b to the current vertical list. Unless prev_depth is at or below ignore_depth,
// interline glue goes first.
void append_to_vlist(pointer b)
{
    scaled d;
    pointer p;
    if (prev_depth() > ignore_depth) {
        // d is the gap that gives the baselineskip distance: baselineskip 12pt, previous depth 2pt
        // and box height 8pt leave d = 2pt.
        d = wrap_sub(wrap_sub(width(baseline_skip()), prev_depth()), height(b));
        // A gap below lineskiplimit means the lines would come too close, so lineskip glue is used
        // instead.
        if (d < line_skip_limit()) {
            p = new_param_glue(line_skip_code);
        } else {
            p = new_skip_param(baseline_skip_code);
            // The width of the spec reached through temp_ptr is set to d, so the baselines end up
            // exactly baselineskip apart.
            width(temp_ptr) = d;
        }
        link(tail()) = p;
        tail() = p;
    }
    link(tail()) = b;
    tail() = b;
    // The new box's depth is recorded for the interline glue of the next append.
    prev_depth() = depth(b);
}

}  // namespace texwx
