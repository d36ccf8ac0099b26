// Loading the format: the constants, string pool, dynamic memory, table of
// equivalents, hash, fonts and hyphenation tables, each checked as it is read.
// The format is outside input, so after the reading every pointer, string number,
// font base and trie entry it brought is checked as well; anything that could make
// the engine read or write outside its tables refuses the format.
#include <cstring>

#include "tex/engine/tex_base.h"
#include "tex/engine/tex_part50_format_check.h"

namespace texwx {

namespace {

struct BadFormat {};

memory_word read_word()
{
    memory_word w;
    texio_get(fmt_file, fmt_file.window, 4);
    if (texio_eof(fmt_file)) throw BadFormat{};
    std::memcpy(&w, fmt_file.window, 4);
    return w;
}

integer read_int() { return read_word().int_; }

// A number that must lie in lo..hi.
integer read_bounded(integer lo, integer hi)
{
    integer x = read_int();
    if (x < lo || x > hi) throw BadFormat{};
    return x;
}

// A count that must fit a compiled size: too large names the size to increase.
integer read_size(integer lo, integer hi, const char* what)
{
    integer x = read_int();
    if (x < lo) throw BadFormat{};
    if (x > hi) {
        wake_up_terminal();
        wterm("---! Must increase the ");
        wterm_ln(what);
        throw BadFormat{};
    }
    return x;
}

}  // namespace

bool load_fmt_file()
{
    integer j, k;
    pointer p, q;
    integer x;
    try {
        // Constants for the consistency check. The window is filled lazily, so the
        // first word is read like every other.
        texio_fill(fmt_file, fmt_file.window, 4);
        if (texio_eof(fmt_file)) throw BadFormat{};
        std::memcpy(&x, fmt_file.window, 4);
        if (x != format_check_word) throw BadFormat{};
        if (read_int() != mem_bot) throw BadFormat{};
        if (read_int() != mem_top) throw BadFormat{};
        if (read_int() != eqtb_size) throw BadFormat{};
        if (read_int() != hash_prime) throw BadFormat{};
        if (read_int() != hyph_size) throw BadFormat{};

        // The string pool.
        pool_ptr = read_size(0, pool_size, "string pool size");
        str_ptr = read_size(0, max_strings, "max strings");
        for (k = 0; k <= str_ptr; ++k) str_start[k] = read_bounded(0, pool_ptr);
        k = 0;
        while (k + 4 < pool_ptr) {
            four_quarters w = read_word().qqqq;
            str_pool[k] = w.b0;
            str_pool[k + 1] = w.b1;
            str_pool[k + 2] = w.b2;
            str_pool[k + 3] = w.b3;
            k = k + 4;
        }
        k = pool_ptr - 4;
        {
            four_quarters w = read_word().qqqq;
            // A pool shorter than four characters has no room for the overlapping
            // last word; its bytes before position 0 are dropped.
            if (k >= 0) str_pool[k] = w.b0;
            if (k + 1 >= 0) str_pool[k + 1] = w.b1;
            if (k + 2 >= 0) str_pool[k + 2] = w.b2;
            if (k + 3 >= 0) str_pool[k + 3] = w.b3;
        }
        init_str_ptr = str_ptr;
        init_pool_ptr = pool_ptr;

        // The dynamic memory.
        lo_mem_max = read_bounded(lo_mem_stat_max + 1000, hi_mem_stat_min - 1);
        rover = read_bounded(lo_mem_stat_max + 1, lo_mem_max);
        p = mem_bot;
        q = rover;
        integer ring_steps = 0;
        do {
            for (k = p; k <= q + 1; ++k) mem[k] = read_word();
            p = q + node_size(q);
            if (p > lo_mem_max || (q >= rlink(q) && rlink(q) != rover)) throw BadFormat{};
            q = rlink(q);
            if (++ring_steps > lo_mem_max) throw BadFormat{};
        } while (q != rover);
        for (k = p; k <= lo_mem_max; ++k) mem[k] = read_word();
        hi_mem_min = read_bounded(lo_mem_max + 1, hi_mem_stat_min);
        avail = read_bounded(null, mem_top);
        mem_end = mem_top;
        for (k = hi_mem_min; k <= mem_end; ++k) mem[k] = read_word();
        restore_fixed_list_heads();
        var_used = read_int();
        dyn_used = read_int();

        // The table of equivalents, in runs.
        k = active_base;
        do {
            x = read_int();
            if (x < 1 || x > eqtb_size + 1 - k) throw BadFormat{};
            for (j = k; j <= k + x - 1; ++j) eqtb[j] = read_word();
            k = k + x;
            x = read_int();
            if (x < 0 || x > eqtb_size + 1 - k) throw BadFormat{};
            for (j = k; j <= k + x - 1; ++j) eqtb[j] = eqtb[k - 1];
            k = k + x;
        } while (k <= eqtb_size);
        par_loc = read_bounded(hash_base, frozen_control_sequence);
        par_token = cs_token_flag + par_loc;
        write_loc = read_bounded(hash_base, frozen_control_sequence);

        // The hash table.
        hash_used = read_bounded(hash_base, frozen_control_sequence);
        p = hash_base - 1;
        do {
            p = read_bounded(p + 1, hash_used);
            hash[p] = read_word().hh;
        } while (p != hash_used);
        for (p = hash_used + 1; p <= undefined_control_sequence - 1; ++p) hash[p] = read_word().hh;
        cs_count = read_int();

        // The font information.
        fmem_ptr = read_size(7, font_mem_size, "font mem size");
        for (k = 0; k <= fmem_ptr - 1; ++k) font_info[k] = read_word();
        font_ptr = static_cast<internal_font_number>(read_size(font_base, font_max, "font max"));
        for (k = null_font; k <= font_ptr; ++k) {
            font_check[k] = read_word().qqqq;
            font_size[k] = read_int();
            font_dsize[k] = read_int();
            font_params[k] = read_bounded(min_halfword, max_halfword);
            hyphen_char[k] = read_int();
            skew_char[k] = read_int();
            font_name[k] = read_bounded(0, str_ptr);
            font_area[k] = read_bounded(0, str_ptr);
            font_bc[k] = static_cast<eight_bits>(read_bounded(0, 255));
            font_ec[k] = static_cast<eight_bits>(read_bounded(0, 255));
            char_base[k] = read_int();
            width_base[k] = read_int();
            height_base[k] = read_int();
            depth_base[k] = read_int();
            italic_base[k] = read_int();
            lig_kern_base[k] = read_int();
            kern_base[k] = read_int();
            exten_base[k] = read_int();
            param_base[k] = read_int();
            font_glue[k] = read_bounded(min_halfword, lo_mem_max);
            bchar_label[k] = read_bounded(0, fmem_ptr - 1);
            font_bchar[k] = read_bounded(min_quarterword, non_char());
            font_false_bchar[k] = read_bounded(min_quarterword, non_char());
        }

        // The hyphenation tables.
        for (k = 0; k <= hyph_size; ++k) {
            hyph_word[k] = 0;
            hyph_list[k] = null;
        }
        hyph_count = read_bounded(0, hyph_size);
        for (k = 1; k <= hyph_count; ++k) {
            j = read_bounded(0, hyph_size);
            hyph_word[j] = read_bounded(0, str_ptr);
            hyph_list[j] = read_bounded(min_halfword, max_halfword);
        }
        j = read_size(0, trie_size, "trie size");
        integer trie_top = j;
        for (k = 0; k <= j; ++k) trie[k] = read_word().hh;
        for (k = j + 1; k < trie_array_size; ++k) trie[k] = two_halves{};
        j = read_size(0, trie_op_size, "trie op size");
        integer op_top = j;
        for (k = 1; k <= j; ++k) {
            hyf_distance[k] = static_cast<small_number>(read_bounded(0, 63));
            hyf_num[k] = static_cast<small_number>(read_bounded(0, 63));
            hyf_next[k] = static_cast<quarterword>(read_bounded(min_quarterword, max_quarterword));
        }
        integer ops_of[256] = {};
        for (k = 0; k <= 255; ++k) op_start[k] = 0;
        k = 256;
        while (j > 0) {
            k = read_bounded(0, k - 1);
            x = read_bounded(1, j);
            ops_of[k] = x;
            j = j - x;
            op_start[k] = qo(j);
        }

        // A couple more things and the closing check word.
        interaction = read_bounded(batch_mode, error_stop_mode);
        format_ident = read_bounded(0, str_ptr);
        x = read_int();
        if (x != 69069) throw BadFormat{};

        if (!format_contents_valid(trie_top, op_top, ops_of)) throw BadFormat{};
        return true;
    } catch (const BadFormat&) {
        wake_up_terminal();
        wterm_ln("(Fatal format file error; I'm stymied)");
        return false;
    }
}

}  // namespace texwx
