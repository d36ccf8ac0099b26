// Extensions: the whatsits of \openout, \write, \closeout, \special, \immediate and
// \setlanguage, language whatsits when \language changes, and the wide-character
// primitive, which appends a character of any 16-bit code as a box measured in the
// host font and holding a wide-character whatsit.
#include "tex/engine/tex_part53_extensions.h"

#include "tex/engine/tex_base.h"

namespace texwx {

namespace {
// Every wide character uses this one measuring callback. It stays null until
// set_tex_wide_char_measure installs one, and while it is null every wide character measures as
// zero in all three dimensions.
TexWideCharMeasure wide_char_measure = nullptr;

// The wide-character primitive.
void append_wide_char()
{
    // In vertical mode the token is pushed back and an indented paragraph begun, so the same
    // primitive is read again in horizontal mode and appended there.
    if (abs(mode()) == vmode) {
        back_input();
        new_graf(true);
        return;
    }
    // Math mode rejects the primitive rather than putting a box into the math list.
    if (abs(mode()) == mmode) {
        report_illegal_case();
        return;
    }
    scan_int();
    // Only the low 16 bits are kept, so a code of 65601 (0x10041) becomes 65.
    integer code = cur_val & 0xFFFF;
    pointer b = new_null_box();
    internal_font_number f = static_cast<internal_font_number>(cur_font());
    // The font name is passed as raw pool bytes with its length, since pool strings carry no
    // terminator. The measurement writes straight into the new box's width, height and depth.
    str_number s = font_name[f];
    tex_measure_wide_char(&str_pool[str_start[s]], length(s), font_size[f], code, &width(b),
                          &height(b), &depth(b));
    // The whatsit becomes the box's only content: the box carries the measured size and the
    // whatsit records which code and font to show.
    pointer w = get_node(small_node_size);
    type(w) = whatsit_node;
    subtype(w) = wide_char_node;
    wide_char_code(w) = code;
    wide_char_font(w) = f;
    list_ptr(b) = w;
    link(tail()) = b;
    tail() = b;
}
}  // namespace

void set_tex_wide_char_measure(TexWideCharMeasure measure) { wide_char_measure = measure; }

// The results are zeroed first, so with no callback, or one that sets only some of them, the rest
// stay zero.
void tex_measure_wide_char(const unsigned char* name, int length, std::int32_t size, int code,
                           std::int32_t* width, std::int32_t* height, std::int32_t* depth)
{
    *width = 0;
    *height = 0;
    *depth = 0;
    if (wide_char_measure != nullptr) wide_char_measure(name, length, size, code, width, height, depth);
}

// The node has w words, is marked as a whatsit of subtype s and is linked at the tail of the
// current list; callers then fill its fields through tail().
void new_whatsit(small_number s, small_number w)
{
    pointer p = get_node(w);
    type(p) = whatsit_node;
    subtype(p) = s;
    link(tail()) = p;
    tail() = p;
}

void new_write_whatsit(small_number w)
{
    new_whatsit(static_cast<small_number>(cur_chr), w);
    if (w != write_node_size)
        scan_four_bit_int();
    else {
        // \write and \closeout accept any integer. A negative stream is stored as 17 and one above
        // 15 as 16, so \write-1 stores 17 and \write99 stores 16.
        scan_int();
        if (cur_val < 0)
            cur_val = 17;
        else if (cur_val > 15)
            cur_val = 16;
    }
    write_stream(tail()) = cur_val;
}

void do_extension()
{
    integer k;
    pointer p = null;
    switch (cur_chr) {
    case open_node:
        new_write_whatsit(open_node_size);
        scan_optional_equals();
        scan_file_name();
        open_name(tail()) = cur_name;
        open_area(tail()) = cur_area;
        open_ext(tail()) = cur_ext;
        break;
    case write_node:
        // Scanning the stream number reads more tokens and can change cur_cs, so the \write's own
        // control sequence is saved and put back before scan_toks.
        k = cur_cs;
        new_write_whatsit(write_node_size);
        cur_cs = k;
        // The text is kept unexpanded, and the reference left in def_ref goes into the whatsit.
        p = scan_toks(false, false);
        write_tokens(tail()) = def_ref;
        break;
    case close_node:
        new_write_whatsit(write_node_size);
        write_tokens(tail()) = null;
        break;
    case special_node:
        new_whatsit(special_node, write_node_size);
        write_stream(tail()) = null;
        // \special has no stream, and its tokens are expanded as they are scanned.
        p = scan_toks(false, true);
        write_tokens(tail()) = def_ref;
        break;
    case immediate_code:
        // The next token is expanded first, so a macro that yields \openout, \write or \closeout
        // still counts.
        get_x_token();
        if (cur_cmd == extension && cur_chr <= close_node) {
            // The whatsit is built after p, carried out at once by out_what, then freed and cut
            // off, leaving the list as it was.
            p = tail();
            do_extension();  // append a whatsit node
            out_what(tail());  // do the action immediately
            flush_node_list(tail());
            tail() = p;
            link(p) = null;
        } else
            back_input();
        break;
    case set_language_code:
        if (abs(mode()) != hmode)
            report_illegal_case();
        else {
            new_whatsit(language_node, small_node_size);
            scan_int();
            // Numbers outside 1..255 select language 0, so \setlanguage300 gives 0.
            if (cur_val <= 0)
                clang() = 0;
            else if (cur_val > 255)
                clang() = 0;
            else
                clang() = cur_val;
            // The hyphen minimums are normalised by norm_min and recorded as they stand now.
            what_lang(tail()) = clang();
            what_lhm(tail()) = norm_min(left_hyphen_min());
            what_rhm(tail()) = norm_min(right_hyphen_min());
        }
        break;
    case wide_char_node:
        append_wide_char();
        break;
    default:
        // Any extension code not handled above stops the run as an internal inconsistency.
        confusion(S("ext1"));
    }
}

void fix_language()
{
    ASCII_code l;
    if (language() <= 0)
        l = 0;
    else if (language() > 255)
        l = 0;
    else
        l = static_cast<ASCII_code>(language());
    // A whatsit is added only when the clamped \language differs from clang, so calls with an
    // unchanged \language append nothing.
    if (l != clang()) {
        new_whatsit(language_node, small_node_size);
        what_lang(tail()) = l;
        clang() = l;
        what_lhm(tail()) = norm_min(left_hyphen_min());
        what_rhm(tail()) = norm_min(right_hyphen_min());
    }
}

}  // namespace texwx
