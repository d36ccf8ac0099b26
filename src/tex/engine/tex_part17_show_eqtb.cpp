// show_eqtb: the symbolic display of one eqtb entry, by region. Only the statistics
// build prints it (\tracingrestores); the program's engine never calls it.
#include "tex/engine/tex_base.h"

namespace texwx {

namespace {

// Prints one eqtb entry as a name, an equals sign and a value, with the format chosen by the
// region of eqtb the index falls in. show_eqtb compares n against the region bases in ascending
// order and hands it to one helper per region. Each helper subtracts its region's base to recover
// a register or character number, e.g. count_base + 3 prints as \count3, and then formats equiv(n)
// or the entry's integer or scaled word according to what that region stores.
void show_region_1_or_2(pointer n)
{
    sprint_cs(n);
    print_char('=');
    print_cmd_chr(eq_type(n), equiv(n));
    // A macro (eq_type at least call) also shows its token list; link skips the list's first cell,
    // the one whose count delete_token_ref reads.
    if (eq_type(n) >= call) {
        print_char(':');
        show_token_list(link(equiv(n)), null, 32);
    }
}

void show_region_3(pointer n)
{
    if (n < skip_base) {
        print_skip_param(n - glue_base);
        print_char('=');
        // Parameter glue below thin_mu_skip_code is shown in pt, and from there up to skip_base in
        // mu.
        if (n < glue_base + thin_mu_skip_code)
            print_spec(equiv(n), S("pt"));
        else
            print_spec(equiv(n), S("mu"));
    } else if (n < mu_skip_base) {
        print_esc(S("skip"));
        print_int(n - skip_base);
        print_char('=');
        print_spec(equiv(n), S("pt"));
    } else {
        print_esc(S("muskip"));
        print_int(n - mu_skip_base);
        print_char('=');
        print_spec(equiv(n), S("mu"));
    }
}

void show_font_identifier(pointer n)
{
    if (n == cur_font_loc)
        print(S("current font"));
    else if (n < math_font_base + 16) {
        print_esc(S("textfont"));
        print_int(n - math_font_base);
    } else if (n < math_font_base + 32) {
        print_esc(S("scriptfont"));
        print_int(n - math_font_base - 16);
    } else {
        print_esc(S("scriptscriptfont"));
        print_int(n - math_font_base - 32);
    }
    print_char('=');
    print_esc(hash[font_id_base + equiv(n)].rh);  // font_id_text(equiv(n))
}

void show_halfword_code(pointer n)
{
    if (n < math_code_base) {
        if (n < lc_code_base) {
            print_esc(S("catcode"));
            print_int(n - cat_code_base);
        } else if (n < uc_code_base) {
            print_esc(S("lccode"));
            print_int(n - lc_code_base);
        } else if (n < sf_code_base) {
            print_esc(S("uccode"));
            print_int(n - uc_code_base);
        } else {
            print_esc(S("sfcode"));
            print_int(n - sf_code_base);
        }
        print_char('=');
        print_int(equiv(n));
    } else {
        print_esc(S("mathcode"));
        print_int(n - math_code_base);
        print_char('=');
        print_int(ho(equiv(n)));
    }
}

void show_region_4(pointer n)
{
    // \parshape shows only the info of its shape node, or 0 when no shape is set.
    if (n == par_shape_loc) {
        print_esc(S("parshape"));
        print_char('=');
        if (par_shape_ptr() == null)
            print_char('0');
        else
            print_int(info(par_shape_ptr()));
    } else if (n < toks_base) {
        print_cmd_chr(assign_toks, n);
        print_char('=');
        if (equiv(n) != null) show_token_list(link(equiv(n)), null, 32);
    } else if (n < box_base) {
        print_esc(S("toks"));
        print_int(n - toks_base);
        print_char('=');
        if (equiv(n) != null) show_token_list(link(equiv(n)), null, 32);
    } else if (n < cur_font_loc) {
        print_esc(S("box"));
        print_int(n - box_base);
        print_char('=');
        if (equiv(n) == null)
            print(S("void"));
        else {
            // Limits the box display to its top level and one item, so a register dump stays
            // short.
            depth_threshold = 0;
            breadth_max = 1;
            show_node_list(equiv(n));
        }
    } else if (n < cat_code_base)
        show_font_identifier(n);
    else
        show_halfword_code(n);
}

void show_region_5(pointer n)
{
    // Integer parameters, \count registers and \delcode entries all print the entry's integer
    // word.
    if (n < count_base)
        print_param(n - int_base);
    else if (n < del_code_base) {
        print_esc(S("count"));
        print_int(n - count_base);
    } else {
        print_esc(S("delcode"));
        print_int(n - del_code_base);
    }
    print_char('=');
    print_int(eqtb[n].int_);
}

void show_region_6(pointer n)
{
    if (n < scaled_base)
        print_length_param(n - dimen_base);
    else {
        print_esc(S("dimen"));
        print_int(n - scaled_base);
    }
    print_char('=');
    // The scaled word is printed as a decimal number of points.
    print_scaled(eqtb[n].sc);
    print(S("pt"));
}

}  // namespace

void show_eqtb(pointer n)
{
    // Regions are tested by ascending base, so each helper may assume n is at or above its
    // region's base.
    if (n < active_base)
        print_char('?');  // this can't happen
    else if (n < glue_base)
        show_region_1_or_2(n);
    else if (n < local_base)
        show_region_3(n);
    else if (n < int_base)
        show_region_4(n);
    else if (n < dimen_base)
        show_region_5(n);
    else if (n <= eqtb_size)
        show_region_6(n);
    else
        print_char('?');  // this can't happen either
}

}  // namespace texwx
