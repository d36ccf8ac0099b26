// \dump: sorting the free memory and writing the format, with the summary lines
// the log gets for each part.
#include "tex/engine/tex_part50_format_check.h"
#include "tex/engine/tex_part50_hooks.h"
#include "tex_initex_dump/tex_initex_dump.h"

namespace texwx {

namespace {

// Every dump writes 4 bytes of one memory word to fmt_file.
void dump_wd(memory_word w)
{
    texio_write_block(fmt_file, fmt_file.window, 4, &w);
}
void dump_int(integer x)
{
    memory_word w;
    w.int_ = x;
    dump_wd(w);
}
void dump_hh(two_halves h)
{
    memory_word w;
    w.hh = h;
    dump_wd(w);
}
void dump_qqqq(four_quarters q)
{
    memory_word w;
    w.qqqq = q;
    dump_wd(w);
}
// Packs four pool characters into one word.
void dump_four_ASCII(integer k)
{
    four_quarters w;
    w.b0 = qi(so(str_pool[k]));
    w.b1 = qi(so(str_pool[k + 1]));
    w.b2 = qi(so(str_pool[k + 2]));
    w.b3 = qi(so(str_pool[k + 3]));
    dump_qqqq(w);
}

} // namespace

// Turns the circular rover ring into a list sorted by address and ended by max_halfword, inserting
// each block in turn. It then rebuilds the llinks and closes the ring, so rover is the lowest free
// block.
void sort_avail()
{
    pointer p, q, r;
    pointer old_rover;
    p = get_node(010000000000); // merge adjacent free areas
    p = rlink(rover);
    rlink(rover) = max_halfword;
    old_rover = rover;
    // A block below the head becomes the new head. Otherwise it goes after the last block below
    // it; the max_halfword tail ensures the search stops.
    while (p != old_rover) {
        // Sort p into the list starting at rover and advance p to rlink(p).
        if (p < rover) {
            q = p;
            p = rlink(q);
            rlink(q) = rover;
            rover = q;
        } else {
            q = rover;
            while (rlink(q) < p)
                q = rlink(q);
            r = rlink(p);
            rlink(p) = rlink(q);
            rlink(q) = p;
            p = r;
        }
    }
    p = rover;
    while (rlink(p) != max_halfword) {
        llink(rlink(p)) = p;
        p = rlink(p);
    }
    rlink(p) = rover;
    llink(rover) = p;
}

void store_fmt_file()
{
    integer j, k, l;
    pointer p, q;
    integer x;
    // If dumping is not allowed, abort.
    if (save_ptr != 0) {
        print_err(S("You can't dump inside a group"));
        help1(S("`{...\\dump}' is a no-no."));
        succumb();
    }
    // Create the format_ident, open the format file, and say that dumping began.
    selector = new_string;
    print(S(" (preloaded format="));
    print(job_name);
    print_char(' ');
    print_int(year());
    print_char('.');
    print_int(month());
    print_char('.');
    print_int(day());
    print_char(')');
    if (interaction == batch_mode)
        selector = log_only;
    else
        selector = term_and_log;
    str_room(1);
    format_ident = make_string();
    pack_job_name(format_extension);
    // Prompts for another name until the format file opens.
    while (!w_open_out(fmt_file))
        prompt_file_name(S("format file name"), format_extension);
    print_nl(S("Beginning to dump on file "));
    slow_print(w_make_name_string(fmt_file));
    // Drops the name string made just above, once it has been printed.
    flush_string();
    print_nl(S(""));
    slow_print(format_ident);

    // Constants for the consistency check.
    dump_int(format_check_word);
    dump_int(mem_bot);
    dump_int(mem_top);
    dump_int(eqtb_size);
    dump_int(hash_prime);
    dump_int(hyph_size);

    // The string pool.
    dump_int(pool_ptr);
    dump_int(str_ptr);
    for (k = 0; k <= str_ptr; ++k)
        dump_int(str_start[k]);
    // Pool characters go four to a word. The last word starts at pool_ptr - 4, so it ends exactly
    // at the pool end and may repeat characters already written. E.g. pool_ptr 10 writes 0..3,
    // 4..7, then 6..9.
    k = 0;
    while (k + 4 < pool_ptr) {
        dump_four_ASCII(k);
        k = k + 4;
    }
    k = pool_ptr - 4;
    dump_four_ASCII(k);
    print_ln();
    print_int(str_ptr);
    print(S(" strings of total length "));
    print_int(pool_ptr);

    // The dynamic memory.
    sort_avail();
    var_used = 0;
    dump_int(lo_mem_max);
    dump_int(rover);
    // After sort_avail, each run goes from p through the first two words (q, q + 1) of the next
    // free block, and the rest of that block is skipped. var_used adds the words in use between
    // free blocks.
    p = mem_bot;
    q = rover;
    x = 0;
    do {
        for (k = p; k <= q + 1; ++k)
            dump_wd(mem[k]);
        x = x + q + 2 - p;
        var_used = var_used + q - p;
        p = q + node_size(q);
        q = rlink(q);
    } while (q != rover);
    var_used = var_used + lo_mem_max - p;
    // dyn_used starts as the whole high area and loses one word for each entry on the avail list.
    dyn_used = mem_end + 1 - hi_mem_min;
    for (k = p; k <= lo_mem_max; ++k)
        dump_wd(mem[k]);
    x = x + lo_mem_max + 1 - p;
    dump_int(hi_mem_min);
    dump_int(avail);
    for (k = hi_mem_min; k <= mem_end; ++k)
        dump_wd(mem[k]);
    x = x + mem_end + 1 - hi_mem_min;
    p = avail;
    while (p != null) {
        decr(dyn_used);
        p = link(p);
    }
    dump_int(var_used);
    dump_int(dyn_used);
    print_ln();
    print_int(x);
    print(S(" memory locations dumped; current usage is "));
    print_int(var_used);
    print_char('&');
    print_int(dyn_used);

    // The table of equivalents: regions 1 to 4 in runs of equal entries.
    k = active_base;
    do {
        j = k;
        while (j < int_base - 1) {
            if (equiv(j) == equiv(j + 1) && eq_type(j) == eq_type(j + 1) && eq_level(j) == eq_level(j + 1))
                goto found1;
            incr(j);
        }
        l = int_base;
        goto done1; // j = int_base - 1
    found1:
        incr(j);
        l = j;
        while (j < int_base - 1) {
            if (equiv(j) != equiv(j + 1) || eq_type(j) != eq_type(j + 1) || eq_level(j) != eq_level(j + 1))
                goto done1;
            incr(j);
        }
    done1:
        dump_int(l - k);
        while (k < l) {
            dump_wd(eqtb[k]);
            incr(k);
        }
        k = j + 1;
        dump_int(k - l);
    } while (k != int_base);
    // Regions 5 and 6.
    do {
        j = k;
        while (j < eqtb_size) {
            if (eqtb[j].int_ == eqtb[j + 1].int_)
                goto found2;
            incr(j);
        }
        l = eqtb_size + 1;
        goto done2; // j = eqtb_size
    found2:
        incr(j);
        l = j;
        while (j < eqtb_size) {
            if (eqtb[j].int_ != eqtb[j + 1].int_)
                goto done2;
            incr(j);
        }
    done2:
        dump_int(l - k);
        while (k < l) {
            dump_wd(eqtb[k]);
            incr(k);
        }
        k = j + 1;
        dump_int(k - l);
    } while (k <= eqtb_size);
    dump_int(par_loc);
    dump_int(write_loc);
    // The hash table.
    dump_int(hash_used);
    // cs_count starts at the number of slots above hash_used and gains one per non-empty slot at
    // or below it. Slots below are written with their positions, and slots above are all written
    // in order.
    cs_count = frozen_control_sequence - 1 - hash_used;
    for (p = hash_base; p <= hash_used; ++p)
        if (text(p) != 0) {
            dump_int(p);
            dump_hh(hash[p]);
            incr(cs_count);
        }
    for (p = hash_used + 1; p <= undefined_control_sequence - 1; ++p)
        dump_hh(hash[p]);
    dump_int(cs_count);
    print_ln();
    print_int(cs_count);
    print(S(" multiletter control sequences"));

    // The font information.
    dump_int(fmem_ptr);
    for (k = 0; k <= fmem_ptr - 1; ++k)
        dump_wd(font_info[k]);
    dump_int(font_ptr);
    for (k = null_font; k <= font_ptr; ++k) {
        dump_qqqq(font_check[k]);
        dump_int(font_size[k]);
        dump_int(font_dsize[k]);
        dump_int(font_params[k]);
        dump_int(hyphen_char[k]);
        dump_int(skew_char[k]);
        dump_int(font_name[k]);
        dump_int(font_area[k]);
        dump_int(font_bc[k]);
        dump_int(font_ec[k]);
        dump_int(char_base[k]);
        dump_int(width_base[k]);
        dump_int(height_base[k]);
        dump_int(depth_base[k]);
        dump_int(italic_base[k]);
        dump_int(lig_kern_base[k]);
        dump_int(kern_base[k]);
        dump_int(exten_base[k]);
        dump_int(param_base[k]);
        dump_int(font_glue[k]);
        dump_int(bchar_label[k]);
        dump_int(font_bchar[k]);
        dump_int(font_false_bchar[k]);
        print_nl(S("\\font"));
        print_esc(font_id_text(k));
        print_char('=');
        print_file_name(font_name[k], font_area[k], S(""));
        if (font_size[k] != font_dsize[k]) {
            print(S(" at "));
            print_scaled(font_size[k]);
            print(S("pt"));
        }
    }
    print_ln();
    // The log counts the words beyond the null font's seven and the fonts above font_base.
    print_int(fmem_ptr - 7);
    print(S(" words of font info for "));
    print_int(font_ptr - font_base);
    print(S(" preloaded font"));
    if (font_ptr != font_base + 1)
        print_char('s');

    // The hyphenation tables.
    dump_int(hyph_count);
    for (k = 0; k <= hyph_size; ++k)
        if (hyph_word[k] != 0) {
            dump_int(k);
            dump_int(hyph_word[k]);
            dump_int(hyph_list[k]);
        }
    print_ln();
    print_int(hyph_count);
    print(S(" hyphenation exception"));
    if (hyph_count != 1)
        print_char('s');
    // The trie must be packed before it is written, so a dump made before any paragraph packs it
    // here.
    if (trie_not_ready)
        init_trie();
    dump_int(trie_max);
    for (k = 0; k <= trie_max; ++k)
        dump_hh(trie[k]);
    dump_int(trie_op_ptr);
    for (k = 1; k <= trie_op_ptr; ++k) {
        dump_int(hyf_distance[k]);
        dump_int(hyf_num[k]);
        dump_int(hyf_next[k]);
    }
    print_nl(S("Hyphenation trie of length "));
    print_int(trie_max);
    print(S(" has "));
    print_int(trie_op_ptr);
    print(S(" op"));
    if (trie_op_ptr != 1)
        print_char('s');
    print(S(" out of "));
    print_int(trie_op_size);
    // For each language that has ops, from 255 down, the language and its op count are logged and
    // written.
    for (k = 255; k >= 0; --k)
        if (trie_used[k] > min_quarterword) {
            print_nl(S("  "));
            print_int(qo(trie_used[k]));
            print(S(" for language "));
            print_int(k);
            dump_int(k);
            dump_int(qo(trie_used[k]));
        }

    // A couple more things and the closing check word.
    dump_int(interaction);
    dump_int(format_ident);
    dump_int(69069);
    tracing_stats() = 0;
    w_close(fmt_file);
}

namespace {
// Packs the trie only if it is not packed yet.
void init_trie_when_not_ready()
{
    if (trie_not_ready)
        init_trie();
}
} // namespace

// Points the four engine hooks at the trie, pattern, dump and fresh-start procedures;
// remove_initex_hooks sets them all back to nullptr.
void install_initex_hooks()
{
    tex_init_trie_hook = &init_trie_when_not_ready;
    tex_patterns_hook = &new_patterns;
    tex_dump_hook = &store_fmt_file;
    tex_initex_start_hook = &initex_start;
}

void remove_initex_hooks()
{
    tex_init_trie_hook = nullptr;
    tex_patterns_hook = nullptr;
    tex_dump_hook = nullptr;
    tex_initex_start_hook = nullptr;
}

} // namespace texwx
