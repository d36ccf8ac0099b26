// Subroutines for math mode: rules, delimiters, reboxing and mu glue.
#include "tex/engine/tex_output.h"

namespace texwx {

pointer fraction_rule(scaled t)
{
    pointer p = new_rule();
    height(p) = t;
    depth(p) = 0;
    return p;
}

// The list is built bottom to top, so it reads from the top: kern t, rule of thickness t, kern k,
// then b. vpack then gives it its natural height.
pointer overbar(pointer b, scaled k, scaled t)
{
    pointer p, q;
    p = new_kern(k);
    link(p) = b;
    q = fraction_rule(t);
    link(q) = p;
    p = new_kern(t);
    link(p) = q;
    return vpack(p, 0, additional);
}

pointer char_box(internal_font_number f, quarterword c)
{
    four_quarters q = char_info(f, c);
    eight_bits hd = height_depth(q);
    pointer b = new_null_box();
    // The width includes the italic correction.
    width(b) = char_width(f, q) + char_italic(f, q);
    height(b) = char_height(f, hd);
    depth(b) = char_depth(f, hd);
    pointer p = get_avail();
    character(p) = c;
    font(p) = f;
    list_ptr(b) = p;
    return b;
}

// Each call puts a new character box above those already stacked, and b's height becomes that of
// the new top piece; the depth is not changed.
void stack_into_box(pointer b, internal_font_number f, quarterword c)
{
    pointer p = char_box(f, c);
    link(p) = list_ptr(b);
    list_ptr(b) = p;
    height(b) = height(p);
}

scaled height_plus_depth(internal_font_number f, quarterword c)
{
    four_quarters q = char_info(f, c);
    eight_bits hd = height_depth(q);
    return char_height(f, hd) + char_depth(f, hd);
}

pointer var_delimiter(pointer d, small_number s, scaled v)
{
    pointer b;
    internal_font_number f, g;
    quarterword c = 0, x, y;
    integer m, n;
    scaled u, w;
    four_quarters q{};
    eight_bits hd;
    four_quarters r;
    integer z;
    bool large_attempt;

    f = null_font;
    w = 0;
    large_attempt = false;
    // The small variant is searched first, then the large variant on the second pass.
    z = small_fam(d);
    x = small_char(d);
    for (;;) {
        // Look at the variants of (z,x); set f and c whenever a better character is found
        if (z != 0 || x != min_quarterword) {
            // The families are tried from size s down to the text size: for s = 32 they are z +
            // 32, z + 16, then z.
            z = z + s + 16;
            do {
                z = z - 16;
                g = fam_fnt(z);
                if (g != null_font) {
                    y = x;
                    if (y >= font_bc[g] && y <= font_ec[g]) {
                    continue_:
                        q = char_info(g, y);
                        if (char_exists(q)) {
                            // An extensible character is taken at once, since it can be built to
                            // any size.
                            if (char_tag(q) == ext_tag) {
                                f = g;
                                c = y;
                                goto found;
                            }
                            hd = height_depth(q);
                            u = char_height(g, hd) + char_depth(g, hd);
                            // The tallest character so far is kept, and the search stops as soon
                            // as one reaches v.
                            if (u > w) {
                                f = g;
                                c = y;
                                w = u;
                                if (u >= v) goto found;
                            }
                            // A list tag leads to the next larger variant in the same font.
                            if (char_tag(q) == list_tag) {
                                y = rem_byte(q);
                                goto continue_;
                            }
                        }
                    }
                }
            } while (z >= 16);
        }
        if (large_attempt) goto found;
        large_attempt = true;
        z = large_fam(d);
        x = large_char(d);
    }
found:
    if (f != null_font) {
        // Make variable b point to a box for (f,c); the tag is taken from
        // (f,c) itself, not from the last character looked at.
        q = char_info(f, c);
        if (char_tag(q) == ext_tag) {
            // Construct an extensible character in a new box b
            b = new_null_box();
            type(b) = vlist_node;
            r = font_info[exten_base[f] + rem_byte(q)].qqqq;
            // Compute the minimum suitable height, w, and the number of extension steps, n
            c = ext_rep(r);
            u = height_plus_depth(f, c);
            w = 0;
            q = char_info(f, c);
            width(b) = char_width(f, q) + char_italic(f, q);
            c = ext_bot(r);
            if (c != min_quarterword) w = w + height_plus_depth(f, c);
            c = ext_mid(r);
            if (c != min_quarterword) w = w + height_plus_depth(f, c);
            c = ext_top(r);
            if (c != min_quarterword) w = w + height_plus_depth(f, c);
            n = 0;
            // u > 0 keeps the loop from running forever when the repeatable piece has no size.
            if (u > 0) {
                while (w < v) {
                    w = wrap_add(w, u);
                    ++n;
                    // With a middle piece, the repeater is placed on both sides of it, so each
                    // step adds u twice.
                    if (ext_mid(r) != min_quarterword) w = w + u;
                }
            }
            c = ext_bot(r);
            if (c != min_quarterword) stack_into_box(b, f, c);
            c = ext_rep(r);
            for (m = 1; m <= n; ++m) stack_into_box(b, f, c);
            c = ext_mid(r);
            if (c != min_quarterword) {
                stack_into_box(b, f, c);
                c = ext_rep(r);
                for (m = 1; m <= n; ++m) stack_into_box(b, f, c);
            }
            c = ext_top(r);
            if (c != min_quarterword) stack_into_box(b, f, c);
            // The depth is set so that height plus depth equals w, the total size of the stacked
            // pieces.
            depth(b) = w - height(b);
        } else {
            b = char_box(f, c);
        }
    } else {
        b = new_null_box();
        width(b) = null_delimiter_space();
    }
    // The box is shifted so its vertical center sits on the math axis: height 10pt and depth 4pt
    // put the center 3pt above the baseline.
    shift_amount(b) = half(height(b) - depth(b)) - axis_height(s);
    return b;
}

pointer rebox(pointer b, scaled w)
{
    pointer p;
    internal_font_number f;
    scaled v;
    // A box of the wrong width with content is centered between two ss_glue nodes; an empty box or
    // one already of width w only gets w set.
    if (width(b) != w && list_ptr(b) != null) {
        if (type(b) == vlist_node) b = hpack(b, 0, additional);
        p = list_ptr(b);
        if (is_char_node(p) && link(p) == null) {
            f = font(p);
            v = char_width(f, char_info(f, character(p)));
            // A lone character narrower than its box is given a kern for the difference, so the
            // italic correction is kept.
            if (v != width(b)) link(p) = new_kern(width(b) - v);
        }
        // Only the box node is freed; its list p is reused inside the new glue.
        free_node(b, box_node_size);
        b = new_glue(ss_glue);
        link(b) = p;
        while (link(p) != null) p = link(p);
        link(p) = new_glue(ss_glue);
        return hpack(b, w, exactly);
    }
    width(b) = w;
    return b;
}

pointer math_glue(pointer g, scaled m)
{
    pointer p;
    integer n;
    scaled f;
    // m is split into a whole part n and a fraction f in units of 0200000; a negative remainder
    // lowers n by one and raises f by 0200000, so f is never negative.
    n = x_over_n(m, 0200000);
    f = remainder;
    if (f < 0) {
        --n;
        f = f + 0200000;
    }
    p = get_node(glue_spec_size);
    width(p) = mu_mult(n, f, width(g));
    stretch_order(p) = stretch_order(g);
    // Only finite stretch is scaled; infinite stretch is copied unchanged.
    if (stretch_order(p) == normal) stretch(p) = mu_mult(n, f, stretch(g));
    else stretch(p) = stretch(g);
    shrink_order(p) = shrink_order(g);
    if (shrink_order(p) == normal) shrink(p) = mu_mult(n, f, shrink(g));
    else shrink(p) = shrink(g);
    return p;
}

void math_kern(pointer p, scaled m)
{
    integer n;
    scaled f;
    if (subtype(p) == mu_glue) {
        n = x_over_n(m, 0200000);
        f = remainder;
        if (f < 0) {
            --n;
            f = f + 0200000;
        }
        width(p) = mu_mult(n, f, width(p));
        // Once converted, the kern is marked explicit, so it is never scaled again.
        subtype(p) = explicit_kern;
    }
}

// Discards the current list and any incompleat noad, leaving an empty list whose tail is its head.
void flush_math()
{
    flush_node_list(link(head()));
    flush_node_list(incompleat_noad());
    link(head()) = null;
    tail() = head();
    incompleat_noad() = null;
}

}  // namespace texwx
