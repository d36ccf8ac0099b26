// Font metric data: the font arrays, loading of TFM files, and the
// procedures that scan font identifiers and font dimensions.
#include "tex/engine/tex_output.h"

namespace texwx {

// ---- read_font_info ------------------------------------------------------

namespace {

// Prints "Font \cs=areaname", then " at Xpt" when s is zero or more, or " scaled N" when s is
// negative. The value -1000 prints no size clause.
void start_font_error_message(pointer u, str_number nom, str_number aire, scaled s)
{
    print_err(S("Font "));
    sprint_cs(u);
    print_char('=');
    print_file_name(nom, aire, S(""));
    if (s >= 0) {
        print(S(" at "));
        print_scaled(s);
        print(S("pt"));
    } else if (s != -1000) {
        print(S(" scaled "));
        print_int(-s);
    }
}

// Thrown inside read_font_info when the metric data is malformed.
struct BadTfm {};

} // namespace

// Loads a TFM file into font_info after checking every section. Any malformed or missing data
// throws BadTfm, and the catch below reports it. The result is the new font number font_ptr+1 on
// success, and null_font on any failure.
internal_font_number read_font_info(pointer u, str_number nom, str_number aire, scaled s)
{
    font_index k;
    bool file_opened = false;
    halfword lf, lh, bc, ec, nw, nh, nd, ni, nl, nk, ne, np;
    internal_font_number f;
    internal_font_number g = null_font;
    eight_bits a, b, c, d;
    four_quarters qw;
    scaled sw;
    integer bch_label;
    int bchar;
    scaled z;
    integer alpha;
    int beta;

    // fget advances the file window one byte and fbyte fills and returns the current byte, so
    // every read below is an fget followed by an fbyte.
    auto fget = [&] { texio_get(tfm_file, tfm_file.window, 1); };
    auto fbyte = [&]() -> int {
        texio_fill(tfm_file, tfm_file.window, 1);
        return tfm_file.window[0];
    };
    auto abort_ = [] { throw BadTfm{}; };
    // Reads a big-endian 16-bit value whose top byte must be at most 127, so every size field is
    // below 32768.
    auto read_sixteen = [&](halfword& x) {
        int v = fbyte();
        if (v > 127) abort_();
        fget();
        x = halfword(v * 256 + fbyte());
    };
    // Leaves the four bytes in a, b, c, d as well as storing them, because the section loops check
    // those variables right after the call.
    auto store_four_quarters = [&](four_quarters& dst) {
        fget(); a = eight_bits(fbyte()); qw.b0 = a;
        fget(); b = eight_bits(fbyte()); qw.b1 = b;
        fget(); c = eight_bits(fbyte()); qw.b2 = c;
        fget(); d = eight_bits(fbyte()); qw.b3 = d;
        dst = qw;
    };
    // Converts a four-byte fix_word to a scaled value at size z. The lower three bytes are
    // weighted against z and divided by beta. A sign byte of 0 means positive, 255 subtracts
    // alpha, and any other value is malformed.
    auto store_scaled = [&](scaled& dst) {
        fget(); a = eight_bits(fbyte()); fget(); b = eight_bits(fbyte());
        fget(); c = eight_bits(fbyte()); fget(); d = eight_bits(fbyte());
        sw = (((((d * z) / 256) + (c * z)) / 256) + (b * z)) / beta;
        if (a == 0) dst = sw;
        else if (a == 255) dst = sw - alpha;
        else abort_();
    };
    auto check_byte_range = [&](int x) { if (x < bc || x > ec) abort_(); };
    auto check_existence = [&](int x) {
        check_byte_range(x);
        qw = char_info(f, x);
        if (!char_exists(qw)) abort_();
    };

    try {
        // Open tfm_file for input
        if (aire == S(""))
            pack_file_name(nom, TEX_font_area, S(".tfm"));
        else
            pack_file_name(nom, aire, S(".tfm"));
        // A failed open leaves file_opened false, which selects the "not found" wording in the
        // handler.
        if (!b_open_in(tfm_file)) abort_();
        file_opened = true;

        // Read the TFM size fields
        read_sixteen(lf);
        fget(); read_sixteen(lh);
        fget(); read_sixteen(bc);
        fget(); read_sixteen(ec);
        // bc may equal ec+1 to describe an empty range. When that gives bc=256 and ec=255, it is
        // rewritten as bc=1, ec=0 so the byte fields below stay in range.
        if (bc > ec + 1 || ec > 255) abort_();
        if (bc > 255) { bc = 1; ec = 0; }
        fget(); read_sixteen(nw);
        fget(); read_sixteen(nh);
        fget(); read_sixteen(nd);
        fget(); read_sixteen(ni);
        fget(); read_sixteen(nl);
        fget(); read_sixteen(nk);
        fget(); read_sixteen(ne);
        fget(); read_sixteen(np);
        // lf is the file length in words: six header words for the twelve 16-bit size fields, plus
        // the sum of every table. A mismatch means a corrupt file.
        if (lf != 6 + lh + (ec - bc + 1) + nw + nh + nd + ni + nl + nk + ne + np) abort_();
        // The width, height, depth and italic tables each need at least their zero entry 0.
        if (nw == 0 || nh == 0 || nd == 0 || ni == 0) abort_();

        // Use size fields to allocate font information
        integer lfw = lf - 6 - lh;
        // lfw is the number of font_info words this font needs, with room kept for at least seven
        // parameters even when np is smaller.
        if (np < 7) lfw = lfw + 7 - np;
        // Running out of font slots or font memory is reported as a separate error, and null_font
        // is returned without throwing.
        if (font_ptr == font_max || fmem_ptr + lfw > font_mem_size) {
            start_font_error_message(u, nom, aire, s);
            print(S(" not loaded: Not enough room left"));
            help4(S("I'm afraid I won't be able to make use of this font,"),
                  S("because my memory for character-size data is too small."),
                  S("If you're really stuck, ask a wizard to enlarge me."),
                  S("Or maybe try `I\\font<same font id>=<name of loaded font>'."));
            error();
            if (file_opened) b_close(tfm_file);
            return g;
        }
        f = font_ptr + 1;
        // The tables are laid out one after another from fmem_ptr. char_base is offset by -bc so
        // that char_base+c is char c. Example: bc=32, ec=127, fmem_ptr=1000 gives char_base 968
        // and width_base 1096.
        char_base[f] = fmem_ptr - bc;
        width_base[f] = char_base[f] + ec + 1;
        height_base[f] = width_base[f] + nw;
        depth_base[f] = height_base[f] + nh;
        italic_base[f] = depth_base[f] + nd;
        lig_kern_base[f] = italic_base[f] + ni;
        kern_base[f] = lig_kern_base[f] + nl - kern_base_offset;
        exten_base[f] = kern_base[f] + kern_base_offset + nk;
        param_base[f] = exten_base[f] + ne;

        // Read the TFM header
        if (lh < 2) abort_();
        // At least the checksum and design-size words are required.
        store_four_quarters(font_check[f]);
        fget();
        {
            halfword zz;
            read_sixteen(zz);
            z = zz;
        }
        // The design size is assembled from four bytes with the last four bits dropped, so it ends
        // up in scaled units. Sizes below one unity are rejected.
        fget(); z = z * 256 + fbyte();
        fget(); z = (z * 16) + (fbyte() / 16);
        if (z < unity) abort_();
        // Header words beyond the first two are skipped unread.
        while (lh > 2) {
            fget(); fget(); fget(); fget();
            --lh;
        }
        font_dsize[f] = z;
        // s of zero or more is an "at" size. A negative s scales the design size by -s/1000, so
        // s=-2000 doubles it. The value -1000 keeps the design size.
        if (s != -1000) {
            if (s >= 0) z = s;
            else z = xn_over_d(z, -s, 1000);
        }
        font_size[f] = z;

        // Read character data
        for (k = fmem_ptr; k <= width_base[f] - 1; ++k) {
            // Each char_info word gives a width index a, height and depth indexes in the high and
            // low nibbles of b, an italic index c/4, a tag c%4 and a remainder d. Every index must
            // lie inside its table.
            store_four_quarters(font_info[k].qqqq);
            if (a >= nw || b / 16 >= nh || b % 16 >= nd || c / 4 >= ni) abort_();
            switch (c % 4) {
            case lig_tag:
                if (d >= nl) abort_();
                break;
            case ext_tag:
                if (d >= ne) abort_();
                break;
            // A charlist successor is followed only while it is below the current code, since only
            // those entries are loaded yet. Reaching the current code again is a cycle and rejects
            // the font.
            case list_tag: {
                // Check for charlist cycle
                check_byte_range(d);
                int cur = k + bc - fmem_ptr;
                int dd = d;
                while (dd < cur) {
                    qw = char_info(f, dd);
                    if (char_tag(qw) != list_tag) goto not_found;
                    dd = rem_byte(qw);
                }
                if (dd == cur) abort_();
            not_found:;
                break;
            }
            default:
                break;
            }
        }

        // Read box dimensions
        alpha = 16;
        // z is halved below 040000000 while alpha doubles, so the byte products in store_scaled
        // cannot overflow. Example z=655360: alpha stays 16, beta is 16, and alpha becomes 16*z.
        while (z >= 040000000) {
            z = z / 2;
            alpha = alpha + alpha;
        }
        beta = 256 / alpha;
        alpha = alpha * z;
        // This one range covers the width, height, depth and italic tables, which are contiguous.
        for (k = width_base[f]; k <= lig_kern_base[f] - 1; ++k) store_scaled(font_info[k].sc);
        // Entry 0 of each dimension table must be zero, because index 0 in a char_info word means
        // no dimension.
        if (font_info[width_base[f]].sc != 0) abort_();
        if (font_info[height_base[f]].sc != 0) abort_();
        if (font_info[depth_base[f]].sc != 0) abort_();
        if (font_info[italic_base[f]].sc != 0) abort_();

        // Read ligature/kern program
        bch_label = 077777;
        bchar = 256;
        if (nl > 0) {
            // An instruction with a > 128 must jump inside the program, and a 255 in the first
            // word names the right boundary char b. Otherwise the next char must exist unless it
            // is bchar, a ligature needs char d, a kern index must be below nk, and a skip must
            // stay inside.
            for (k = lig_kern_base[f]; k <= kern_base[f] + kern_base_offset - 1; ++k) {
                store_four_quarters(font_info[k].qqqq);
                if (a > 128) {
                    if (256 * c + d >= nl) abort_();
                    if (a == 255 && k == lig_kern_base[f]) bchar = b;
                } else {
                    if (b != bchar) check_existence(b);
                    if (c < 128) check_existence(d);
                    else if (256 * (c - 128) + d >= nk) abort_();
                    if (a < 128 && k - lig_kern_base[f] + a + 1 >= nl) abort_();
                }
            }
            // a, c and d still hold the last instruction read. A last word with a=255 gives the
            // boundary char's program start 256c+d.
            if (a == 255) bch_label = 256 * c + d;
        }
        for (k = kern_base[f] + kern_base_offset; k <= exten_base[f] - 1; ++k)
            store_scaled(font_info[k].sc);

        // Read extensible character recipes
        for (k = exten_base[f]; k <= param_base[f] - 1; ++k) {
            // In an extensible recipe, top, middle and bottom are optional when zero, but the
            // repeated piece d must always exist.
            store_four_quarters(font_info[k].qqqq);
            if (a != 0) check_existence(a);
            if (b != 0) check_existence(b);
            if (c != 0) check_existence(c);
            check_existence(d);
        }

        // Read font parameters
        for (k = 1; k <= np; ++k) {
            // Parameter 1 is not scaled by the font size. It is read as a signed fix_word and only
            // its low four bits are dropped.
            if (k == 1) {
                fget(); sw = fbyte(); if (sw > 127) sw = sw - 256;
                fget(); sw = sw * 256 + fbyte();
                fget(); sw = sw * 256 + fbyte();
                fget(); font_info[param_base[f]].sc = (sw * 16) + (fbyte() / 16);
            } else {
                store_scaled(font_info[param_base[f] + k - 1].sc);
            }
        }
        // Running out of bytes while reading the parameters means the file was shorter than lf
        // promised.
        if (texio_eof(tfm_file)) abort_();
        for (k = np + 1; k <= 7; ++k) font_info[param_base[f] + k - 1].sc = 0;

        // Make final adjustments
        font_params[f] = np >= 7 ? np : 7;
        // Parameters np+1 through 7 are zeroed so every font has at least seven.
        hyphen_char[f] = default_hyphen_char();
        skew_char[f] = default_skew_char();
        // A boundary label outside the program becomes non_address. Otherwise it is turned into an
        // absolute font_info index.
        if (bch_label < nl) bchar_label[f] = bch_label + lig_kern_base[f];
        else bchar_label[f] = non_address;
        font_bchar[f] = bchar;
        font_false_bchar[f] = bchar;
        // font_false_bchar becomes non_char when the boundary char is a real character of the
        // font; otherwise it stays equal to bchar.
        if (bchar <= ec && bchar >= bc) {
            qw = char_info(f, bchar);
            if (char_exists(qw)) font_false_bchar[f] = non_char();
        }
        font_name[f] = nom;
        font_area[f] = aire;
        font_bc[f] = eight_bits(bc);
        font_ec[f] = eight_bits(ec);
        font_glue[f] = null;
        // Decremented so that param_base[f]+n addresses parameter n counting from 1.
        --param_base[f];
        fmem_ptr = fmem_ptr + lfw;
        font_ptr = f;
        g = f;
    } catch (const BadTfm&) {
        // Report that the font won't be loaded
        start_font_error_message(u, nom, aire, s);
        if (file_opened) print(S(" not loadable: Bad metric (TFM) file"));
        else print(S(" not loadable: Metric (TFM) file not found"));
        help5(S("I wasn't able to read the size data for this font,"),
              S("so I will ignore the font specification."),
              S("[Wizards can fix TFM files using TFtoPL/PLtoTF.]"),
              S("You might try inserting a different font spec;"),
              S("e.g., type `I\\font<same font id>=<substitute font name>'."));
        error();
    }
    // The file is closed on both the success path and the error path; the early return above
    // closes it itself.
    if (file_opened) b_close(tfm_file);
    return g;
}

// ---- scanning font identifiers and dimensions ----------------------------

void scan_font_ident()
{
    internal_font_number f;
    halfword m;
    // Get the next non-blank non-call token
    do {
        get_x_token();
    } while (cur_cmd == spacer);
    // Accepts the current font (the \font command itself), a font identifier token, or a family
    // member from \textfont and the like. Anything else is an error, and null_font is put in
    // cur_val.
    if (cur_cmd == def_font) {
        f = cur_font();
    } else if (cur_cmd == set_font) {
        f = cur_chr;
    } else if (cur_cmd == def_family) {
        m = cur_chr;
        scan_four_bit_int();
        // m is the base of a family table, and the four-bit number picks one of its sixteen
        // entries.
        f = equiv(m + cur_val);
    } else {
        print_err(S("Missing font identifier"));
        help2(S("I was looking for a control sequence whose"),
              S("current meaning has been defined by \\font."));
        back_error();
        f = null_font;
    }
    cur_val = f;
}

void find_font_dimen(bool writing)
{
    internal_font_number f;
    integer n;
    // Sets cur_val to the font_info index of \fontdimen n of font f. The value fmem_ptr is kept as
    // the error signal, so n <= 0 also ends in the error below.
    scan_int();
    n = cur_val;
    scan_font_ident();
    f = cur_val;
    if (n <= 0) {
        cur_val = fmem_ptr;
    } else {
        // Assigning a space parameter throws away the cached font_glue, so the interword glue is
        // rebuilt from the new values.
        if (writing && n <= space_shrink_code && n >= space_code && font_glue[f] != null) {
            delete_glue_ref(font_glue[f]);
            font_glue[f] = null;
        }
        if (n > font_params[f]) {
            // Only the most recently loaded font has its parameters at the end of font memory, so
            // only it can grow. Example: font_params 7 and n=9 appends two zero words, and
            // cur_val=fmem_ptr-1 equals param_base+9.
            if (f < font_ptr) {
                cur_val = fmem_ptr;
            } else {
                // Increase the number of parameters in the last font
                do {
                    if (fmem_ptr == font_mem_size) overflow(S("font memory"), font_mem_size);
                    font_info[fmem_ptr].sc = 0;
                    ++fmem_ptr;
                    ++font_params[f];
                } while (n != font_params[f]);
                cur_val = fmem_ptr - 1;
            }
        } else {
            cur_val = n + param_base[f];
        }
    }
    if (cur_val == fmem_ptr) {
        print_err(S("Font "));
        print_esc(font_id_text(f));
        print(S(" has only "));
        print_int(font_params[f]);
        print(S(" fontdimen parameters"));
        help2(S("To increase the number of font parameters, you must"),
              S("use \\fontdimen immediately after the \\font is loaded."));
        error();
    }
}

// ---- characters ----------------------------------------------------------

void char_warning(internal_font_number f, eight_bits c)
{
    // Missing characters are logged only when tracing_lost_chars is positive.
    if (tracing_lost_chars() > 0) {
        begin_diagnostic();
        print_nl(S("Missing character: There is no "));
        print_ASCII(c);
        print(S(" in font "));
        slow_print(font_name[f]);
        print_char('!');
        end_diagnostic(false);
    }
}

pointer new_character(internal_font_number f, eight_bits c)
{
    // A char node is made only when c lies in the font's bc..ec range and its char_info exists.
    // Otherwise a warning may be logged and null is returned.
    if (font_bc[f] <= c && font_ec[f] >= c && char_exists(char_info(f, c))) {
        pointer p = get_avail();
        font(p) = f;
        character(p) = c;
        return p;
    }
    char_warning(f, c);
    return null;
}

}  // namespace texwx
