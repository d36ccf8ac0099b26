// Typesetting math formulas: mlist_to_hlist and the noad constructions.
#include "tex/engine/tex_output.h"

namespace texwx {

namespace {

// Derives cur_size from cur_style, and derives cur_mu as one eighteenth of that size's math quad.
// Every place that changes cur_style calls this so that size-dependent font parameters and mu
// conversions stay in step. Example: a math quad of 18 units gives a cur_mu of 1 unit.
void set_cur_size_and_mu()
{
    // Styles below script_style share text_size. Higher styles map to a multiple of 16, which
    // fetch later adds to a family number to index fam_fnt.
    if (cur_style < script_style) cur_size = text_size;
    else cur_size = 16 * ((cur_style - text_style) / 2);
    cur_mu = x_over_n(math_quad(cur_size), 18);
}

} // namespace

// Turns the noad field p into a box in style s. A math_char is first wrapped in a fresh noad. An
// mlist is typeset recursively. A sub_box is reused as it is. Any other field type yields an empty
// box.
pointer clean_box(pointer p, small_number s)
{
    pointer q;
    small_number save_style;
    pointer x, r;
    switch (math_type(p)) {
    case math_char:
        cur_mlist = new_noad();
        mem[nucleus(cur_mlist)] = mem[p];
        break;
    case sub_box:
        q = info(p);
        goto found;
    case sub_mlist:
        cur_mlist = info(p);
        break;
    default:
        q = new_null_box();
        goto found;
    }
    save_style = cur_style;
    cur_style = s;
    // Inner lists are never broken, so the recursive call must not insert penalties.
    mlist_penalties = false;
    mlist_to_hlist();
    // mlist_to_hlist leaves its result after temp_head.
    q = link(temp_head);
    cur_style = save_style;
    // The recursive call changed cur_size and cur_mu for inner styles, so both are recomputed for
    // the restored style.
    set_cur_size_and_mu();
found:
    // A single box or rule with no shift is already usable as the result, so it is returned
    // without repacking. Character lists, empty lists, longer lists and shifted boxes are wrapped
    // with hpack.
    if (is_char_node(q) || q == null) x = hpack(q, 0, additional);
    else if (link(q) == null && type(q) <= vlist_node && shift_amount(q) == 0) x = q;
    else x = hpack(q, 0, additional);
    // Simplify a trivial box
    q = list_ptr(x);
    // A lone character followed by exactly one kern is the italic-correction case produced for a
    // character nucleus. The kern is freed, but the packed width of x is left as it was.
    if (is_char_node(q)) {
        r = link(q);
        if (r != null && link(r) == null && !is_char_node(r) && type(r) == kern_node) {
            free_node(r, small_node_size);
            link(q) = null;
        }
    }
    return x;
}

// Sets the shared globals cur_c, cur_f and cur_i from the math_char field a. Callers read these
// right after the call. On failure it marks a as empty so later steps skip the character.
void fetch(pointer a)
{
    cur_c = character(a);
    // fam(a) plus cur_size selects the font for this family at the current size, because cur_size
    // is a multiple of 16.
    cur_f = fam_fnt(fam(a) + cur_size);
    if (cur_f == null_font) {
        // Complain about an undefined family and set cur_i null
        print_err(S(""));
        print_size(cur_size);
        print_char(' ');
        print_int(fam(a));
        print(S(" is undefined (character "));
        print_ASCII(cur_c);
        print_char(')');
        help4(S("Somewhere in the math formula just ended, you used the"),
              S("stated character from an undefined font family. For example,"),
              S("plain TeX doesn't allow \\it or \\sl in subscripts. Proceed,"),
              S("and I'll try to forget that I needed that character."));
        error();
        cur_i = null_character;
        // With the field empty, mlist_to_hlist produces no character for it.
        math_type(a) = empty;
    } else {
        // Characters outside the font's range are treated as nonexistent, so char_exists fails and
        // a warning is issued instead.
        if (cur_c >= font_bc[cur_f] && cur_c <= font_ec[cur_f]) cur_i = char_info(cur_f, cur_c);
        else cur_i = null_character;
        if (!char_exists(cur_i)) {
            char_warning(cur_f, cur_c);
            math_type(a) = empty;
        }
    }
}

// Puts a rule above the nucleus. The nucleus is set cramped, with a gap of three rule thicknesses
// and one thickness of extra space above. The nucleus is replaced by the resulting box.
void make_over(pointer q)
{
    info(nucleus(q)) = overbar(clean_box(nucleus(q), cramped_style(cur_style)),
                               wrap_mul(3, default_rule_thickness()), default_rule_thickness());
    math_type(nucleus(q)) = sub_box;
}

// Builds nucleus, kern of three rule thicknesses, and rule as a vlist. The baseline stays at the
// nucleus baseline, so everything below it becomes depth.
void make_under(pointer q)
{
    pointer p, x, y;
    scaled delta;
    x = clean_box(nucleus(q), cur_style);
    p = new_kern(wrap_mul(3, default_rule_thickness()));
    link(x) = p;
    link(p) = fraction_rule(default_rule_thickness());
    y = vpack(x, 0, additional);
    // delta is the packed total height plus one extra thickness of clearance below the rule.
    // Example: height 5, depth 1, thickness 0.4 give a packed total of 5+1+1.2+0.4 = 7.6, so delta
    // = 8.0, the height is reset to 5, and the depth becomes 3.0.
    delta = wrap_add(wrap_add(height(y), depth(y)), default_rule_thickness());
    height(y) = height(x);
    depth(y) = wrap_sub(delta, height(y));
    info(nucleus(q)) = y;
    math_type(nucleus(q)) = sub_box;
}

// Recenters an already-built vlist on the math axis while keeping its total size. Example:
// height+depth = 10 with an axis of 2.5 gives height 7.5 and depth 2.5.
void make_vcenter(pointer q)
{
    pointer v;
    scaled delta;
    v = info(nucleus(q));
    if (type(v) != vlist_node) confusion(S("vcenter"));
    delta = height(v) + depth(v);
    height(v) = axis_height(cur_size) + half(delta);
    depth(v) = delta - height(v);
}

// Builds a radical sign followed by an overbarred, cramped nucleus. The rule's thickness is taken
// from the height of the chosen delimiter.
void make_radical(pointer q)
{
    pointer x, y;
    scaled delta, clr;
    x = clean_box(nucleus(q), cramped_style(cur_style));
    // Display style adds a quarter of the absolute x-height to the rule thickness. Other styles
    // add a quarter of the thickness itself.
    if (cur_style < text_style) {
        clr = wrap_add(default_rule_thickness(), wrap_abs(math_x_height(cur_size)) / 4);
    } else {
        clr = default_rule_thickness();
        clr = wrap_add(clr, (wrap_abs(clr) / 4));
    }
    // The delimiter is requested large enough to cover the nucleus, the clearance and the rule.
    y = var_delimiter(left_delimiter(q), cur_size,
                      wrap_add(wrap_add(wrap_add(height(x), depth(x)), clr), default_rule_thickness()));
    // If the delimiter came out deeper than needed, half of the excess is added to the clearance,
    // so the nucleus sits centred under the rule.
    delta = wrap_sub(depth(y), wrap_add(wrap_add(height(x), depth(x)), clr));
    if (delta > 0) clr = wrap_add(clr, half(delta));
    // The sign is raised so that its top lines up with the top of the overbar placed over x.
    shift_amount(y) = wrap_sub(0, wrap_add(height(x), clr));
    link(y) = overbar(x, clr, height(y));
    info(nucleus(q)) = hpack(y, 0, additional);
    math_type(nucleus(q)) = sub_box;
}

// Places an accent over the nucleus. It returns without change when the accent character does not
// exist in its font. Otherwise the nucleus becomes a sub_box holding the accent stacked over the
// nucleus.
void make_math_accent(pointer q)
{
    pointer p, x, y;
    integer a;
    quarterword c;
    internal_font_number f;
    four_quarters i;
    scaled s, h, delta, w;
    fetch(accent_chr(q));
    if (!char_exists(cur_i)) return;
    i = cur_i;
    c = cur_c;
    f = cur_f;
    // Compute the amount of skew
    s = 0;
    // The skew is the kern, if any, that the nucleus character's lig/kern program lists against
    // the font's skew_char. Only single-character nuclei are skewed.
    if (math_type(nucleus(q)) == math_char) {
        fetch(nucleus(q));
        if (char_tag(cur_i) == lig_tag) {
            a = lig_kern_start(cur_f, cur_i);
            cur_i = font_info[a].qqqq;
            // A first instruction whose skip_byte is above stop_flag redirects to the real start
            // of the program.
            if (skip_byte(cur_i) > stop_flag()) {
                a = lig_kern_restart(cur_f, cur_i);
                cur_i = font_info[a].qqqq;
            }
            for (;;) {
                if (next_char(cur_i) == skew_char[cur_f]) {
                    // A match that is a ligature rather than a kern, or that lies past a stop,
                    // leaves s at 0.
                    if (op_byte(cur_i) >= kern_flag() && skip_byte(cur_i) <= stop_flag())
                        s = char_kern(cur_f, cur_i);
                    break;
                }
                // At a stop instruction the program has ended without a match. Otherwise
                // skip_byte+1 advances to the next instruction.
                if (skip_byte(cur_i) >= stop_flag()) break;
                a = a + skip_byte(cur_i) + 1;
                cur_i = font_info[a].qqqq;
            }
        }
    }
    x = clean_box(nucleus(q), cramped_style(cur_style));
    w = width(x);
    h = height(x);
    // Switch to a larger accent if available and appropriate
    for (;;) {
        if (char_tag(i) != list_tag) break;
        y = rem_byte(i);
        i = char_info(f, y);
        if (!char_exists(i)) break;
        if (char_width(f, i) > w) break;
        c = quarterword(y);
    }
    // delta, the amount the accent is lowered, is the smaller of the nucleus height and the accent
    // font's x-height.
    if (h < x_height(f)) delta = h;
    else delta = x_height(f);
    // With scripts on a single-character nucleus, the nucleus and its scripts move into an inner
    // noad. The accent then covers the scripted result, while w keeps the bare character's width
    // for centring.
    if ((math_type(supscr(q)) != empty || math_type(subscr(q)) != empty)
        && math_type(nucleus(q)) == math_char) {
        // Swap the subscript and superscript into box x
        flush_node_list(x);
        x = new_noad();
        mem[nucleus(x)] = mem[nucleus(q)];
        mem[supscr(x)] = mem[supscr(q)];
        mem[subscr(x)] = mem[subscr(q)];
        mem[supscr(q)].hh = empty_field;
        mem[subscr(q)].hh = empty_field;
        math_type(nucleus(q)) = sub_mlist;
        info(nucleus(q)) = x;
        x = clean_box(nucleus(q), cur_style);
        // The lowering grows by however much the scripts raised the box, keeping the accent at the
        // same distance above the character.
        delta = wrap_sub(wrap_add(delta, height(x)), h);
        h = height(x);
    }
    y = char_box(f, c);
    // The accent is centred over width w and moved right by the skew. Zero width keeps the accent
    // from widening the vpacked box.
    shift_amount(y) = s + half(w - width(y));
    width(y) = 0;
    p = new_kern(-delta);
    link(p) = x;
    link(y) = p;
    y = vpack(y, 0, additional);
    width(y) = width(x);
    // The result must be at least as tall as the nucleus, so a kern is added on top if needed.
    if (height(y) < h) {
        // Make the height of box y equal to h
        p = new_kern(h - height(y));
        link(p) = list_ptr(y);
        list_ptr(y) = p;
        height(y) = h;
    }
    info(nucleus(q)) = y;
    math_type(nucleus(q)) = sub_box;
}

// Builds a fraction as numerator, optional rule and denominator stacked in a vlist between two
// delimiters. The result goes into new_hlist, so the caller skips the usual script handling.
void make_fraction(pointer q)
{
    pointer p, v, x, y, z;
    scaled delta, delta1, delta2, shift_up, shift_down, clr;
    if (thickness(q) == default_code) thickness(q) = default_rule_thickness();
    // Create equal-width boxes x and z for the numerator and denominator
    x = clean_box(numerator(q), num_style(cur_style));
    z = clean_box(denominator(q), denom_style(cur_style));
    // The narrower of the two boxes is reboxed to the wider width, so both stack with equal
    // widths.
    if (width(x) < width(z)) x = rebox(x, width(z));
    else z = rebox(z, width(x));
    // Display style uses num1/denom1. Other styles use num2 when there is a rule and num3 when
    // there is none.
    if (cur_style < text_style) {
        shift_up = num1(cur_size);
        shift_down = denom1(cur_size);
    } else {
        shift_down = denom2(cur_size);
        if (thickness(q) != 0) shift_up = num2(cur_size);
        else shift_up = num3(cur_size);
    }
    if (thickness(q) == 0) {
        // Adjust shift_up and shift_down for the case of no fraction line
        if (cur_style < text_style) clr = wrap_mul(7, default_rule_thickness());
        else clr = wrap_mul(3, default_rule_thickness());
        // The gap between numerator bottom and denominator top is (shift_up - depth(x)) -
        // (height(z) - shift_down). Half the shortfall against clr moves each part. Example: clr 3
        // and gap 1 give delta 1, so both shifts grow by 1 and the gap becomes 3.
        delta = half(wrap_sub(clr, wrap_sub(wrap_sub(shift_up, depth(x)), wrap_sub(height(z), shift_down))));
        if (delta > 0) {
            shift_up = wrap_add(shift_up, delta);
            shift_down = wrap_add(shift_down, delta);
        }
    } else {
        // Adjust shift_up and shift_down for the case of a fraction line
        if (cur_style < text_style) clr = wrap_mul(3, thickness(q));
        else clr = thickness(q);
        // With a rule, each part is checked separately against its own edge of the rule, whose
        // centre is on the axis and which extends delta above and below it.
        delta = half(thickness(q));
        delta1 = wrap_sub(clr, wrap_sub(wrap_sub(shift_up, depth(x)), wrap_add(axis_height(cur_size), delta)));
        delta2 = wrap_sub(clr, wrap_sub(wrap_sub(axis_height(cur_size), delta), wrap_sub(height(z), shift_down)));
        if (delta1 > 0) shift_up = wrap_add(shift_up, delta1);
        if (delta2 > 0) shift_down = wrap_add(shift_down, delta2);
    }
    // Construct a vlist box for the fraction
    v = new_null_box();
    type(v) = vlist_node;
    height(v) = wrap_add(shift_up, height(x));
    depth(v) = wrap_add(depth(z), shift_down);
    width(v) = width(x);
    if (thickness(q) == 0) {
        // The single kern equals the final gap, so the vlist's total matches height(v)+depth(v).
        p = new_kern(wrap_sub(wrap_sub(shift_up, depth(x)), wrap_sub(height(z), shift_down)));
        link(p) = z;
    } else {
        y = fraction_rule(thickness(q));
        p = new_kern(wrap_sub(wrap_sub(axis_height(cur_size), delta), wrap_sub(height(z), shift_down)));
        link(y) = p;
        link(p) = z;
        p = new_kern(wrap_sub(wrap_sub(shift_up, depth(x)), wrap_add(axis_height(cur_size), delta)));
        link(p) = y;
    }
    link(x) = p;
    list_ptr(v) = x;
    // Put the fraction into a box with its delimiters
    if (cur_style < text_style) delta = delim1(cur_size);
    else delta = delim2(cur_size);
    x = var_delimiter(left_delimiter(q), cur_size, delta);
    link(x) = v;
    z = var_delimiter(right_delimiter(q), cur_size, delta);
    link(v) = z;
    new_hlist(q) = hpack(x, 0, additional);
}

// Lays out a large operator. Returns the italic correction that make_scripts uses to offset the
// superscript. In display style, normal operators take limits above and below.
scaled make_op(pointer q)
{
    scaled delta;
    pointer p, v, x, y, z;
    quarterword c;
    four_quarters i;
    scaled shift_up, shift_down;
    if (subtype(q) == normal && cur_style < text_style) subtype(q) = limits;
    if (math_type(nucleus(q)) == math_char) {
        fetch(nucleus(q));
        // In display style a character with a successor chain is swapped for its next larger form,
        // if that form exists.
        if (cur_style < text_style && char_tag(cur_i) == list_tag) {
            c = rem_byte(cur_i);
            i = char_info(cur_f, c);
            if (char_exists(i)) {
                cur_c = c;
                cur_i = i;
                character(nucleus(q)) = c;
            }
        }
        delta = char_italic(cur_f, cur_i);
        x = clean_box(nucleus(q), cur_style);
        // Without limits, a subscript tucks under the operator by the italic correction, while the
        // returned delta moves the superscript out again.
        if (math_type(subscr(q)) != empty && subtype(q) != limits) width(x) = width(x) - delta;
        // Centres the operator on the axis. Example: height 10 and depth 4 give half(6) = 3, and
        // an axis of 2.5 gives a shift of 0.5, lowering the box's centre from 3 to 2.5.
        shift_amount(x) = half(height(x) - depth(x)) - axis_height(cur_size);
        math_type(nucleus(q)) = sub_box;
        info(nucleus(q)) = x;
    } else {
        delta = 0;
    }
    // For limits, all three parts are reboxed to the widest width. The superscript shifts right by
    // half the italic correction and the subscript shifts left by the same amount.
    if (subtype(q) == limits) {
        // Construct a box with limits above and below it, skewed by delta
        x = clean_box(supscr(q), sup_style(cur_style));
        y = clean_box(nucleus(q), cur_style);
        z = clean_box(subscr(q), sub_style(cur_style));
        v = new_null_box();
        type(v) = vlist_node;
        width(v) = width(y);
        if (width(x) > width(v)) width(v) = width(x);
        if (width(z) > width(v)) width(v) = width(z);
        x = rebox(x, width(v));
        y = rebox(y, width(v));
        z = rebox(z, width(v));
        shift_amount(x) = half(delta);
        shift_amount(z) = -shift_amount(x);
        height(v) = height(y);
        depth(v) = depth(y);
        // Attach the limits to y and adjust height(v), depth(v)
        if (math_type(supscr(q)) == empty) {
            free_node(x, box_node_size);
            list_ptr(v) = y;
        } else {
            shift_up = big_op_spacing3() - depth(x);
            if (shift_up < big_op_spacing1()) shift_up = big_op_spacing1();
            p = new_kern(shift_up);
            link(p) = y;
            link(x) = p;
            p = new_kern(big_op_spacing5());
            link(p) = x;
            list_ptr(v) = p;
            height(v) = wrap_add(wrap_add(wrap_add(wrap_add(height(v), big_op_spacing5()), height(x)), depth(x)), shift_up);
        }
        // The subscript mirrors this below, using big_op_spacing2 and 4, with big_op_spacing5
        // added underneath.
        if (math_type(subscr(q)) == empty) {
            free_node(z, box_node_size);
        } else {
            shift_down = big_op_spacing4() - height(z);
            if (shift_down < big_op_spacing2()) shift_down = big_op_spacing2();
            p = new_kern(shift_down);
            link(y) = p;
            link(p) = z;
            p = new_kern(big_op_spacing5());
            link(z) = p;
            depth(v) = wrap_add(wrap_add(wrap_add(wrap_add(depth(v), big_op_spacing5()), height(z)), depth(z)), shift_down);
        }
        new_hlist(q) = v;
    }
    return delta;
}

// Handles an unscripted single-character ord whose next noad is an ord-through-punct character in
// the same family. The font's lig/kern program for the pair may insert a kern or rewrite the
// characters in place.
void make_ord(pointer q)
{
    integer a;
    pointer p, r;
restart:
    if (math_type(subscr(q)) == empty && math_type(supscr(q)) == empty
        && math_type(nucleus(q)) == math_char) {
        p = link(q);
        if (p != null && type(p) >= ord_noad && type(p) <= punct_noad
            && math_type(nucleus(p)) == math_char && fam(nucleus(p)) == fam(nucleus(q))) {
            // Marking math_text_char makes mlist_to_hlist drop the italic correction when the font
            // has a nonzero space parameter.
            math_type(nucleus(q)) = math_text_char;
            fetch(nucleus(q));
            if (char_tag(cur_i) == lig_tag) {
                a = lig_kern_start(cur_f, cur_i);
                cur_c = character(nucleus(p));
                cur_i = font_info[a].qqqq;
                if (skip_byte(cur_i) > stop_flag()) {
                    a = lig_kern_restart(cur_f, cur_i);
                    cur_i = font_info[a].qqqq;
                }
                for (;;) {
                    // If instruction cur_i is a kern or ligature with cur_c, act on it
                    if (next_char(cur_i) == cur_c && skip_byte(cur_i) <= stop_flag()) {
                        if (op_byte(cur_i) >= kern_flag()) {
                            // A kern is inserted between the two noads and processing of q ends.
                            p = new_kern(char_kern(cur_f, cur_i));
                            link(p) = link(q);
                            link(q) = p;
                            return;
                        }
                        check_interrupt();
                        // Cases 1/5 replace the first character and 2/6 replace the second. Cases
                        // 3/7/11 insert a new noad between them. The remaining case merges the
                        // pair into q, which takes over p's scripts before p is freed.
                        switch (op_byte(cur_i)) {
                        case 1:
                        case 5:
                            character(nucleus(q)) = rem_byte(cur_i);
                            break;
                        case 2:
                        case 6:
                            character(nucleus(p)) = rem_byte(cur_i);
                            break;
                        case 3:
                        case 7:
                        case 11:
                            r = new_noad();
                            character(nucleus(r)) = rem_byte(cur_i);
                            fam(nucleus(r)) = fam(nucleus(q));
                            link(q) = r;
                            link(r) = p;
                            if (op_byte(cur_i) < 11) math_type(nucleus(r)) = math_char;
                            else math_type(nucleus(r)) = math_text_char;
                            break;
                        default:
                            link(q) = link(p);
                            character(nucleus(q)) = rem_byte(cur_i);
                            mem[subscr(q)] = mem[subscr(p)];
                            mem[supscr(q)] = mem[supscr(p)];
                            free_node(p, noad_size);
                            break;
                        }
                        // Op codes above 3 finish here. Lower ones reset q to math_char and
                        // restart, so the new pair can form further ligatures or kerns.
                        if (op_byte(cur_i) > 3) return;
                        math_type(nucleus(q)) = math_char;
                        goto restart;
                    }
                    if (skip_byte(cur_i) >= stop_flag()) return;
                    a = a + skip_byte(cur_i) + 1;
                    cur_i = font_info[a].qqqq;
                }
            }
        }
    }
}

// Attaches q's subscript and/or superscript as a box appended to new_hlist(q). delta shifts the
// superscript right relative to the subscript.
void make_scripts(pointer q, scaled delta)
{
    pointer p, x, y, z;
    scaled shift_up, shift_down, clr;
    small_number t;
    p = new_hlist(q);
    // A bare character nucleus starts both shifts at zero. A built box instead starts them at its
    // own height minus sup_drop and depth plus sub_drop, taken from the next smaller size.
    if (is_char_node(p)) {
        shift_up = 0;
        shift_down = 0;
    } else {
        z = hpack(p, 0, additional);
        if (cur_style < script_style) t = script_size;
        else t = script_script_size;
        shift_up = wrap_sub(height(z), sup_drop(t));
        shift_down = wrap_add(depth(z), sub_drop(t));
        free_node(z, box_node_size);
    }
    if (math_type(supscr(q)) == empty) {
        // Construct a subscript box x when there is no superscript
        x = clean_box(subscr(q), sub_style(cur_style));
        width(x) = wrap_add(width(x), script_space());
        // The subscript drops at least sub1, and deep enough that its top is no higher than four
        // fifths of the x-height.
        if (shift_down < sub1(cur_size)) shift_down = sub1(cur_size);
        clr = wrap_sub(height(x), wrap_abs(wrap_mul(math_x_height(cur_size), 4)) / 5);
        if (shift_down < clr) shift_down = clr;
        shift_amount(x) = shift_down;
    } else {
        // Construct a superscript box x
        x = clean_box(supscr(q), sup_style(cur_style));
        width(x) = wrap_add(width(x), script_space());
        // Odd, cramped styles use sup3, display uses sup1 and the rest use sup2. The superscript's
        // bottom must also clear a quarter of the x-height.
        if (cur_style % 2 == 1) clr = sup3(cur_size);
        else if (cur_style < text_style) clr = sup1(cur_size);
        else clr = sup2(cur_size);
        if (shift_up < clr) shift_up = clr;
        clr = wrap_add(depth(x), wrap_abs(math_x_height(cur_size)) / 4);
        if (shift_up < clr) shift_up = clr;
        if (math_type(subscr(q)) == empty) {
            shift_amount(x) = wrap_sub(0, shift_up);
        } else {
            // Construct a sub/superscript combination box x
            y = clean_box(subscr(q), sub_style(cur_style));
            width(y) = wrap_add(width(y), script_space());
            if (shift_down < sub2(cur_size)) shift_down = sub2(cur_size);
            // The gap between the superscript bottom and the subscript top must be at least four
            // rule thicknesses. Any shortfall first pushes the subscript down.
            clr = wrap_sub(wrap_mul(4, default_rule_thickness()), wrap_sub(wrap_sub(shift_up, depth(x)), wrap_sub(height(y), shift_down)));
            if (clr > 0) {
                shift_down = wrap_add(shift_down, clr);
                // If the superscript bottom is then below four fifths of the x-height, both
                // scripts rise by that amount, so the gap is unchanged.
                clr = wrap_sub(wrap_abs(wrap_mul(math_x_height(cur_size), 4)) / 5, wrap_sub(shift_up, depth(x)));
                if (clr > 0) {
                    shift_up = wrap_add(shift_up, clr);
                    shift_down = wrap_sub(shift_down, clr);
                }
            }
            shift_amount(x) = delta;
            p = new_kern(wrap_sub(wrap_sub(shift_up, depth(x)), wrap_sub(height(y), shift_down)));
            link(x) = p;
            link(p) = y;
            // The vpacked pair is shifted by shift_down, so the subscript ends up shift_down below
            // the baseline and the superscript shift_up above it.
            x = vpack(x, 0, additional);
            shift_amount(x) = shift_down;
        }
    }
    if (new_hlist(q) == null) {
        new_hlist(q) = x;
    } else {
        p = new_hlist(q);
        while (link(p) != null) p = link(p);
        link(p) = x;
    }
}

// Builds a left or right delimiter sized to the maximum height and depth of the whole formula.
// Returns the noad type used for spacing, mapping left_noad to open_noad and right_noad by the
// same offset.
small_number make_left_right(pointer q, small_number style, scaled max_d, scaled max_h)
{
    scaled delta, delta1, delta2;
    // Size comes from the formula's starting style rather than cur_style.
    if (style < script_style) cur_size = text_size;
    else cur_size = 16 * ((style - text_style) / 2);
    // delta1 ends up as the larger of the extent below the axis and the extent above it.
    delta2 = wrap_add(max_d, axis_height(cur_size));
    delta1 = wrap_sub(wrap_add(max_h, max_d), delta2);
    if (delta2 > delta1) delta1 = delta2;
    // The requested size is the larger of delimiter_factor thousandths of twice delta1 and twice
    // delta1 less delimiter_shortfall. Example: delta1 = 10, factor 901 and shortfall 5 give 18.02
    // against 15, so 18.02.
    delta = wrap_mul(delta1 / 500, delimiter_factor());
    delta2 = wrap_sub(wrap_add(delta1, delta1), delimiter_shortfall());
    if (delta < delta2) delta = delta2;
    new_hlist(q) = var_delimiter(delimiter(q), cur_size, delta);
    return small_number(type(q) - (left_noad - open_noad));
}

// Converts the mlist at cur_mlist in style cur_style into an hlist left after temp_head. It runs
// two passes. The first turns each noad's parts into hlists and tracks the maximum height and
// depth. The second replaces noads with their hlists plus spacing and penalties.
void mlist_to_hlist()
{
    pointer mlist;
    bool penalties;
    small_number style, save_style;
    pointer q, r;
    small_number r_type, t;
    pointer p = null, x, y, z;
    integer pen;
    small_number s;
    scaled max_h, max_d, delta;

    // The inputs are copied to locals because the recursive calls below overwrite the same
    // globals.
    mlist = cur_mlist;
    penalties = mlist_penalties;
    style = cur_style;
    q = mlist;
    r = null;
    // Starting r_type as op_noad makes a leading bin_noad become an ord.
    r_type = op_noad;
    max_h = 0;
    max_d = 0;
    set_cur_size_and_mu();
    while (q != null) {
        // Process node-or-noad q as much as possible in preparation for the second pass
    reswitch:
        delta = 0;
        switch (type(q)) {
        // A binary operator after a bin, op, rel, open, punct or left noad cannot act as binary,
        // so it is retyped ord and dispatched again.
        case bin_noad:
            switch (r_type) {
            case bin_noad:
            case op_noad:
            case rel_noad:
            case open_noad:
            case punct_noad:
            case left_noad:
                type(q) = ord_noad;
                goto reswitch;
            default:
                break;
            }
            break;
        case rel_noad:
        case close_noad:
        case punct_noad:
        case right_noad:
            // A binary operator directly before a rel, close, punct or right noad is likewise
            // demoted.
            if (r_type == bin_noad) type(r) = ord_noad;
            // Right delimiters are sized only in the second pass, once max_h and max_d are known.
            if (type(q) == right_noad) goto done_with_noad;
            break;
        // Cases for noads that can follow a bin_noad
        case left_noad:
            goto done_with_noad;
        case fraction_noad:
            make_fraction(q);
            goto check_dimensions;
        case op_noad:
            delta = make_op(q);
            // With limits, make_op has already put the whole result in new_hlist.
            if (subtype(q) == limits) goto check_dimensions;
            break;
        case ord_noad:
            make_ord(q);
            break;
        case open_noad:
        case inner_noad:
            break;
        case radical_noad:
            make_radical(q);
            break;
        case over_noad:
            make_over(q);
            break;
        case under_noad:
            make_under(q);
            break;
        case accent_noad:
            make_math_accent(q);
            break;
        case vcenter_noad:
            make_vcenter(q);
            break;
        // Cases for nodes that can appear in an mlist
        case style_node:
            cur_style = subtype(q);
            set_cur_size_and_mu();
            goto done_with_node;
        case choice_node:
            // Change this node to a style node followed by the correct choice
            switch (cur_style / 2) {
            case 0: p = display_mlist(q); display_mlist(q) = null; break;
            case 1: p = text_mlist(q); text_mlist(q) = null; break;
            case 2: p = script_mlist(q); script_mlist(q) = null; break;
            case 3: p = script_script_mlist(q); script_script_mlist(q) = null; break;
            }
            flush_node_list(display_mlist(q));
            flush_node_list(text_mlist(q));
            flush_node_list(script_mlist(q));
            flush_node_list(script_script_mlist(q));
            type(q) = style_node;
            subtype(q) = cur_style;
            width(q) = 0;
            depth(q) = 0;
            if (p != null) {
                z = link(q);
                link(q) = p;
                while (link(p) != null) p = link(p);
                link(p) = z;
            }
            goto done_with_node;
        case ins_node:
        case mark_node:
        case adjust_node:
        case whatsit_node:
        case penalty_node:
        case disc_node:
            goto done_with_node;
        case rule_node:
            if (height(q) > max_h) max_h = height(q);
            if (depth(q) > max_d) max_d = depth(q);
            goto done_with_node;
        case glue_node:
            // Convert math glue to ordinary glue
            if (subtype(q) == mu_glue) {
                x = glue_ptr(q);
                y = math_glue(x, cur_mu);
                delete_glue_ref(x);
                glue_ptr(q) = y;
                subtype(q) = normal;
            } else if (cur_size != text_size && subtype(q) == cond_math_glue) {
                p = link(q);
                if (p != null && (type(p) == glue_node || type(p) == kern_node)) {
                    link(q) = link(p);
                    link(p) = null;
                    flush_node_list(p);
                }
            }
            goto done_with_node;
        case kern_node:
            math_kern(q, cur_mu);
            goto done_with_node;
        default:
            confusion(S("mlist1"));
        }
        // Convert nucleus(q) to an hlist and attach the sub/superscripts
        switch (math_type(nucleus(q))) {
        case math_char:
        case math_text_char:
            fetch(nucleus(q));
            if (char_exists(cur_i)) {
                // With no subscript, the italic correction becomes a kern after the character.
                // Otherwise it is passed in delta, so make_scripts offsets the superscript.
                delta = char_italic(cur_f, cur_i);
                p = new_character(cur_f, cur_c);
                if (math_type(nucleus(q)) == math_text_char && space(cur_f) != 0) delta = 0;
                if (math_type(subscr(q)) == empty && delta != 0) {
                    link(p) = new_kern(delta);
                    delta = 0;
                }
            } else {
                p = null;
            }
            break;
        case empty:
            p = null;
            break;
        case sub_box:
            p = info(nucleus(q));
            break;
        case sub_mlist:
            cur_mlist = info(nucleus(q));
            save_style = cur_style;
            mlist_penalties = false;
            // mlist_to_hlist recurses on the inner list with penalties turned off. Its result is
            // packed into a single box.
            mlist_to_hlist();
            cur_style = save_style;
            set_cur_size_and_mu();
            p = hpack(link(temp_head), 0, additional);
            break;
        default:
            confusion(S("mlist2"));
        }
        new_hlist(q) = p;
        // A noad without scripts skips make_scripts but is still measured.
        if (math_type(subscr(q)) == empty && math_type(supscr(q)) == empty) goto check_dimensions;
        make_scripts(q, delta);
    check_dimensions:
        // The hlist is packed only to measure its height and depth, and the box node is freed
        // right after.
        z = hpack(new_hlist(q), 0, additional);
        if (height(z) > max_h) max_h = height(z);
        if (depth(z) > max_d) max_d = depth(z);
        free_node(z, box_node_size);
    done_with_noad:
        r = q;
        r_type = type(r);
    done_with_node:
        q = link(q);
    }
    // A binary operator at the end of the list is demoted to ord.
    if (r_type == bin_noad) type(r) = ord_noad;
    // Make a second pass over the mlist, removing all noads and inserting the
    // proper spacing and penalties
    p = temp_head;
    link(p) = null;
    q = mlist;
    // r_type 0 means nothing precedes q yet, so no spacing goes before the first item.
    r_type = 0;
    cur_style = style;
    set_cur_size_and_mu();
    while (q != null) {
        t = ord_noad;
        // s records the node size for freeing q after its contents have moved to the output list.
        s = noad_size;
        pen = inf_penalty;
        switch (type(q)) {
        case op_noad:
        case open_noad:
        case close_noad:
        case punct_noad:
        case inner_noad:
            t = type(q);
            break;
        case bin_noad:
            t = bin_noad;
            pen = bin_op_penalty();
            break;
        case rel_noad:
            t = rel_noad;
            pen = rel_penalty();
            break;
        case ord_noad:
        case vcenter_noad:
        case over_noad:
        case under_noad:
            break;
        case radical_noad:
            s = radical_noad_size;
            break;
        case accent_noad:
            s = accent_noad_size;
            break;
        case fraction_noad:
            t = inner_noad;
            s = fraction_noad_size;
            break;
        case left_noad:
        case right_noad:
            t = make_left_right(q, style, max_d, max_h);
            break;
        case style_node:
            // Change the current style and goto delete_q
            cur_style = subtype(q);
            s = style_node_size;
            set_cur_size_and_mu();
            goto delete_q;
        case whatsit_node:
        case penalty_node:
        case rule_node:
        case disc_node:
        case adjust_node:
        case ins_node:
        case mark_node:
        case glue_node:
        // Ordinary nodes are moved unchanged onto the output list, without affecting r_type.
        case kern_node:
            link(p) = q;
            p = q;
            q = link(q);
            link(p) = null;
            continue;
        default:
            confusion(S("mlist3"));
        }
        // Append inter-element spacing based on r_type and t
        if (r_type > 0) {
            // The character found by indexing the spacing table with the previous type r_type and
            // the current type t selects the glue. Codes 1, 3 and 4 apply only in display and text
            // styles.
            switch (str_pool[r_type * 8 + t + magic_offset]) {
            case '0': x = 0; break;
            case '1': x = cur_style < script_style ? thin_mu_skip_code : 0; break;
            case '2': x = thin_mu_skip_code; break;
            case '3': x = cur_style < script_style ? med_mu_skip_code : 0; break;
            case '4': x = cur_style < script_style ? thick_mu_skip_code : 0; break;
            default: confusion(S("mlist4")); x = 0;
            }
            if (x != 0) {
                y = math_glue(glue_par(x), cur_mu);
                z = new_glue(y);
                glue_ref_count(y) = null;
                link(p) = z;
                p = z;
                // The subtype records which mu-skip parameter produced the glue.
                subtype(z) = quarterword(x + 1);
            }
        }
        // Append any new_hlist entries for q, and any appropriate penalties
        if (new_hlist(q) != null) {
            link(p) = new_hlist(q);
            do {
                p = link(p);
            } while (link(p) != null);
        }
        // A penalty follows q only if penalties are on, q is not last, and the next item is
        // neither a penalty nor a rel noad.
        if (penalties && link(q) != null && pen < inf_penalty) {
            r_type = type(link(q));
            if (r_type != penalty_node && r_type != rel_noad) {
                z = new_penalty(pen);
                link(p) = z;
                p = z;
            }
        }
        r_type = t;
    // Style nodes jump here, so they neither add spacing nor change r_type.
    delete_q:
        r = q;
        q = link(q);
        free_node(r, s);
    }
}

}  // namespace texwx
