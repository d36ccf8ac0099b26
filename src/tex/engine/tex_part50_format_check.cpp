// The check of a loaded format's contents. tex.web checks the counts of a format but
// not the pointers inside the words it copies; here every structure the engine will
// follow is walked once: the free-memory ring and the free-word list, every token
// list and box reachable from the table of equivalents, the hash chains, each font's
// metric sections and ligature/kern programs, the hyphenation exceptions, and the
// packed trie with its ops.
#include <vector>

#include "tex/engine/tex_base.h"
#include "tex/engine/tex_part50_format_check.h"

namespace texwx {

// Checks the globals of a freshly loaded format before the engine uses them, by walking each
// pointer structure once and testing every index and range it holds. format_contents_valid resets
// format_check_failure and runs a FormatChecker. run joins the checks with &&, so the first
// failing check stops the rest, and fail records its label in format_check_failure. All walks
// share one seen_ byte per memory word, so a word claimed by two lists (free list, token list,
// node list, hyphenation list) is rejected. restore_fixed_list_heads only rewrites the fixed list
// heads with constant field values.
const char* format_check_failure = "";

namespace {

// Holds the state for one pass over the format: construct it with the trie and op figures, then
// call run once, because seen_ is only ever filled and never cleared.
class FormatChecker {
public:
    // seen_ gets one zeroed byte per word of mem_array_size, so every pointer must be
    // range-checked before it is used as an index.
    FormatChecker(integer trie_top, integer op_top, const integer* ops_of)
        : trie_top_(trie_top), op_top_(op_top), ops_of_(ops_of), seen_(mem_array_size, 0)
    {
    }

    // free_memory_ok must run before the token, node and hyphenation walks: it marks every word on
    // avail, so a later list that uses a free word fails. When a caller also calls fail, its label
    // replaces the inner one, so the outer check's label is what is reported.
    bool run()
    {
        return strings_ok() && fixed_glue_ok() && free_memory_ok() && fonts_ok() && hash_ok() && eqtb_ok() &&
               hyphenation_exceptions_ok() && trie_ok() && format_ident < str_ptr &&
               format_ident >= 0;
    }

private:
    integer trie_top_;
    integer op_top_;
    // Points into the caller's 256-entry array of op counts per language; the array must outlive
    // the checker.
    const integer* ops_of_;
    // 0: not reached; 1: part of a list; 2: a token list head (may be shared).
    static bool fail(const char* where)
    {
        // Always returns false, so any check can write `return fail(label);`.
        format_check_failure = where;
        return false;
    }
    std::vector<std::uint8_t> seen_;

    static bool is_string(integer s) { return s >= 0 && s < str_ptr; }
    // Accepts a block of `words` words starting at p only if it lies wholly in lower memory: with
    // lo_mem_max = 1000, in_low(999, 2) holds but in_low(1000, 2) does not.
    static bool in_low(pointer p, integer words) { return p >= mem_bot && p + words - 1 <= lo_mem_max; }
    static bool in_high(pointer p) { return p >= hi_mem_min && p <= mem_end; }

    // The shared glue specifications at the bottom of memory: fixed values, only
    // their reference counts change.
    bool fixed_glue_ok()
    {
        // The expected contents of one shared glue specification: its pointer, stretch and stretch
        // order, and shrink and shrink order.
        struct SharedGlue {
            pointer p;
            scaled st;
            integer sto;
            scaled sh;
            integer sho;
        };
        const SharedGlue shared_glues[] = {{zero_glue, 0, normal, 0, normal},
                              {fil_glue, unity, fil, 0, normal},
                              {fill_glue, unity, fill, 0, normal},
                              {ss_glue, unity, fil, unity, fil},
                              {fil_neg_glue, -unity, fil, 0, normal}};
        // Width must be zero for every one of these specs; only the stretch and shrink values
        // differ between them.
        for (const SharedGlue& s : shared_glues)
            if (width(s.p) != 0 || stretch(s.p) != s.st || stretch_order(s.p) != s.sto ||
                shrink(s.p) != s.sh || shrink_order(s.p) != s.sho)
                return fail("fixed glue");
        return true;
    }

    bool strings_ok()
    {
        // The engine prints its fixed texts by number: the pool must hold them all.
        if (str_ptr < tex_pool_first + tex_pool_count) return fail("strings_ok:44");
        // The offsets must start at zero and never decrease. The loop includes k = str_ptr, the
        // end of the last string, and equal neighbours (zero-length strings) are allowed.
        if (str_start[0] != 0) return fail("strings_ok:45");
        for (integer k = 1; k <= str_ptr; ++k)
            if (str_start[k] < str_start[k - 1]) return fail("strings_ok:47");
        return true;
    }

    bool free_memory_ok()
    {
        // The ring of free blocks in lower memory.
        pointer q = rover;
        // Counts the blocks visited, so a ring that loops without coming back to rover still ends.
        integer steps = 0;
        do {
            // A free block must have at least 2 words and end inside lower memory: q = 990 with
            // node_size 11 ends at 1001, which is accepted when lo_mem_max = 1000.
            if (!in_low(q, 2) || node_size(q) < 2 || q + node_size(q) > lo_mem_max + 1) return fail("free_memory_ok:57");
            // A free block is marked by empty_flag in its link field, so any other value means a
            // live node has been put in the ring.
            if (link(q) != empty_flag) return fail("free_memory_ok:58");
            pointer r = rlink(q);
            // The ring is doubly linked; the successor's llink must point back, or the allocator's
            // unlinking would corrupt memory.
            if (!in_low(r, 2) || llink(r) != q) return fail("free_memory_ok:60");
            q = r;
            // At most lo_mem_max blocks can exist, so passing that count proves a cycle that
            // avoids rover.
            if (++steps > lo_mem_max) return fail("free_memory_ok:62");
        } while (q != rover);
        // The list of free one-word nodes.
        pointer p = avail;
        // The one-word list cannot be longer than upper memory. This count is a second bound next
        // to the seen_ marks, which already catch any repeated word.
        integer limit = mem_end - hi_mem_min + 1;
        while (p != null) {
            // Each word is marked 1, so a token list, node list or hyphenation list that later
            // reuses it fails.
            if (!in_high(p) || seen_[p] != 0) return fail("free_memory_ok:68");
            seen_[p] = 1;
            p = link(p);
            if (--limit < 0) return fail("free_memory_ok:71");
        }
        return true;
    }

    static bool char_ok(internal_font_number f, integer c)
    {
        // The code must lie between font_bc and font_ec before char_info is read, and the
        // character must also exist.
        if (c < font_bc[f] || c > font_ec[f]) return fail("free_memory_ok:78");
        return char_exists(char_info(f, c));
    }

    bool font_ok(internal_font_number f)
    {
        // Checks name and area strings, base ranges, the parameter span and the glue spec first.
        // For a font with characters it then derives the size of each metric section from
        // consecutive bases. It checks every char_info index against those sizes and every
        // ligature/kern instruction and extensible recipe against the program and the character
        // range.
        if (!is_string(font_name[f]) || !is_string(font_area[f])) return fail("font_ok:84");
        // Every base lies near font memory; this also keeps the sums below in range.
        for (integer b : {char_base[f], width_base[f], height_base[f], depth_base[f], italic_base[f],
                          lig_kern_base[f], kern_base[f], exten_base[f], param_base[f]})
            if (b < -65536 || b > 65536) return fail("font base range");
        // Parameters occupy param_base + 1 through param_base + font_params, which must lie in the
        // used font memory below fmem_ptr.
        if (param_base[f] < -1 || font_params[f] < 0 || param_base[f] + font_params[f] > fmem_ptr - 1)
            return fail("font_ok:86");
        if (font_glue[f] != null && !glue_spec_ok(font_glue[f])) return fail("font_ok:87");
        // When bc > ec the font has no characters; it passes only if it also has no
        // boundary-character program, and the section checks are skipped.
        if (font_bc[f] > font_ec[f]) return bchar_label[f] == non_address;  // no characters
        // Each size is the gap to the next base: width_base 100 and height_base 105 give nw = 5.
        const integer nw = height_base[f] - width_base[f];
        const integer nh = depth_base[f] - height_base[f];
        const integer nd = italic_base[f] - depth_base[f];
        const integer ni = lig_kern_base[f] - italic_base[f];
        // The kern section starts at kern_base + kern_base_offset, so the ligature program runs up
        // to that word and the kern section runs from it to exten_base.
        const integer nl = kern_base[f] + kern_base_offset - lig_kern_base[f];
        const integer nk = exten_base[f] - kern_base[f] - kern_base_offset;
        // Parameters start at param_base + 1, so the extensible section ends just before that
        // word.
        const integer ne = param_base[f] + 1 - exten_base[f];
        // The char_info words run from char_base + bc to char_base + ec, and the width section
        // must start right after them.
        if (char_base[f] + font_bc[f] < 0 || width_base[f] != char_base[f] + font_ec[f] + 1) return fail("font_ok:96");
        // Width, height, depth and italic sections must each hold at least one entry; the other
        // sections may be empty.
        if (nw < 1 || nh < 1 || nd < 1 || ni < 1 || nl < 0 || nk < 0 || ne < 0) return fail("font_ok:97");
        for (integer c = font_bc[f]; c <= font_ec[f]; ++c) {
            four_quarters ci = char_info(f, c);
            if (!char_exists(ci)) continue;
            // b0 indexes widths, b1 packs height and depth indices as its high and low nibble (b1
            // = 53 gives height 3 and depth 5), and b2 / 4 indexes italics.
            if (ci.b0 >= nw || ci.b1 / 16 >= nh || ci.b1 % 16 >= nd || ci.b2 / 4 >= ni) return fail("font_ok:101");
            switch (char_tag(ci)) {
            case lig_tag:
                if (rem_byte(ci) >= nl) return fail("font_ok:104");
                break;
            case list_tag: {
                // Successors must exist and must not come back round.
                integer d = rem_byte(ci);
                for (integer steps = 0;; ++steps) {
                    // There are at most 256 codes, so more than 256 successors must repeat one:
                    // the chain forms a cycle, which would make the engine loop.
                    if (steps > 256 || !char_ok(f, d)) return fail("font_ok:110");
                    four_quarters cd = char_info(f, d);
                    if (char_tag(cd) != list_tag) break;
                    d = rem_byte(cd);
                }
                break;
            }
            case ext_tag:
                if (rem_byte(ci) >= ne) return fail("font_ok:118");
                break;
            default:
                break;
            }
        }
        for (integer i = 0; i < nl; ++i) {
            four_quarters q = font_info[lig_kern_base[f] + i].qqqq;
            // A skip byte above stop_flag marks a redirect, whose target 256 * op + rem must lie
            // in the program: op 1 and rem 4 give 260. Redirects skip the end-of-step check below.
            if (skip_byte(q) > stop_flag()) {
                if (256 * op_byte(q) + rem_byte(q) >= nl) return fail("font_ok:127");
                continue;
            }
            if (op_byte(q) >= kern_flag()) {
                // A kern instruction's index is 256 * (op − 128) + rem, which must lie in the kern
                // section.
                if (256 * (op_byte(q) - 128) + rem_byte(q) >= nk) return fail("font_ok:131");
            } else {
                switch (op_byte(q)) {
                // Only these ligature op codes are accepted; any other value is rejected.
                case 0: case 1: case 2: case 3: case 5: case 6: case 7: case 11:
                    break;
                default:
                    return fail("font_ok:137");
                }
                if (!char_ok(f, rem_byte(q))) return fail("font_ok:139");
            }
            // A skip below stop_flag jumps to instruction i + skip + 1, which must still be inside
            // the program.
            if (skip_byte(q) < stop_flag() && i + skip_byte(q) + 1 >= nl) return fail("font_ok:141");
        }
        for (integer i = 0; i < ne; ++i) {
            four_quarters r = font_info[exten_base[f] + i].qqqq;
            // A zero top, middle or bottom means that piece is absent; the repeatable piece is
            // always required.
            if (ext_top(r) != 0 && !char_ok(f, ext_top(r))) return fail("font_ok:145");
            if (ext_mid(r) != 0 && !char_ok(f, ext_mid(r))) return fail("font_ok:146");
            if (ext_bot(r) != 0 && !char_ok(f, ext_bot(r))) return fail("font_ok:147");
            if (!char_ok(f, ext_rep(r))) return fail("font_ok:148");
        }
        // The boundary label, when present, must address a word inside this font's ligature/kern
        // program.
        if (bchar_label[f] != non_address &&
            (bchar_label[f] < lig_kern_base[f] || bchar_label[f] >= lig_kern_base[f] + nl))
            return fail("font_ok:152");
        return true;
    }

    bool fonts_ok()
    {
        // Covers null_font through font_ptr inclusive.
        for (integer f = null_font; f <= font_ptr; ++f)
            if (!font_ok(static_cast<internal_font_number>(f))) return fail("fonts_ok:159");
        return true;
    }

    bool hash_ok()
    {
        // A text of 0 marks an unused slot. A next of 0 ends the chain; any other link must stay
        // below the frozen control sequences.
        for (pointer p = hash_base; p <= undefined_control_sequence - 1; ++p) {
            if (text(p) != 0 && !is_string(text(p))) return fail("hash_ok:166");
            if (next(p) != 0 && (next(p) < hash_base || next(p) >= frozen_control_sequence)) return fail("hash_ok:167");
        }
        // Every chain ends.
        for (pointer p = hash_base; p < hash_base + hash_prime; ++p) {
            pointer q = p;
            for (integer steps = 0; next(q) != 0; ++steps) {
                // No chain can be longer than hash_size without repeating a slot, so passing that
                // count means a cycle.
                if (steps > hash_size) return fail("hash_ok:173");
                q = next(q);
            }
        }
        return true;
    }

    static bool glue_spec_ok(pointer g)
    {
        // The whole spec must lie in lower memory and both orders must be at most filll. Specs are
        // not marked in seen_, so shared specs pass any number of times.
        return in_low(g, glue_spec_size) && stretch_order(g) <= filll && shrink_order(g) <= filll;
    }

    // A token list with its reference count at p. A macro's parameters must match
    // the parameter numbers its body uses.
    bool token_list_ok(pointer p, bool is_macro)
    {
        if (!in_high(p)) return fail("token_list_ok:189");
        // A head already marked 2 was walked as the start of a list and is shared by reference
        // counts, so it is accepted without a second walk. A head marked 1 is a body word of some
        // other list and fails.
        if (seen_[p] == 2) return true;  // shared by reference
        if (seen_[p] != 0) return fail("token_list_ok:191");
        seen_[p] = 2;
        integer params = 0;
        // A list that is not a macro counts as all body, so it has no parameter count; any
        // out_param token in it fails below.
        bool in_body = !is_macro;
        for (pointer q = link(p); q != null; q = link(q)) {
            if (!in_high(q) || seen_[q] != 0) return fail("token_list_ok:196");
            seen_[q] = 1;
            halfword t = info(q);
            if (t >= cs_token_flag) {
                // A control-sequence token holds cs_token_flag plus an eqtb pointer, which must
                // not exceed undefined_control_sequence.
                if (t - cs_token_flag > undefined_control_sequence) return fail("token_list_ok:200");
                continue;
            }
            // t = 256 * cmd + chr; for example t = 3137 gives cmd 12 and chr 65.
            integer cmd = t / 0400;
            integer chr = t % 0400;
            if (cmd == match && !in_body) {
                ++params;
            } else if (cmd == end_match && !in_body) {
                in_body = true;
            } else if (cmd == out_param) {
                // A macro with two match tokens accepts out_param only with chr 1 or 2.
                if (!is_macro || !in_body || chr < 1 || chr > params) return fail("token_list_ok:210");
            } else if (cmd > other_char && cmd != match && cmd != end_match) {
                return fail("token_list_ok:212");
            }
        }
        return true;
    }

    bool char_node_ok(pointer p)
    {
        return font(p) <= font_ptr && char_ok(font(p), character(p));
    }

    // A node list in a box register, an insertion or a discretionary.
    bool node_list_ok(pointer start)
    {
        std::vector<pointer> todo{start};
        while (!todo.empty()) {
            pointer p = todo.back();
            todo.pop_back();
            while (p != null) {
                // The range test comes before seen_ is indexed, because seen_ has only
                // mem_array_size entries.
                if (p < mem_bot || p > mem_end || seen_[p] != 0) return fail("node_list_ok:231");
                seen_[p] = 1;
                // Character nodes are one word and carry no sublists; only their font and
                // character are checked.
                if (is_char_node(p)) {
                    if (!char_node_ok(p)) return fail("node_list_ok:234");
                    p = link(p);
                    continue;
                }
                // Every other node type must start in lower memory, where variable-size nodes
                // live.
                if (p > lo_mem_max) return fail("node_list_ok:238");
                switch (type(p)) {
                case hlist_node:
                case vlist_node:
                    if (!in_low(p, box_node_size) || glue_sign(p) > shrinking || glue_order(p) > filll)
                        return fail("node_list_ok:243");
                    todo.push_back(list_ptr(p));
                    break;
                case rule_node:
                    if (!in_low(p, rule_node_size)) return fail("node_list_ok:247");
                    break;
                case ins_node:
                    if (!in_low(p, ins_node_size) || !glue_spec_ok(split_top_ptr(p))) return fail("node_list_ok:250");
                    todo.push_back(ins_ptr(p));
                    break;
                case mark_node:
                    // A mark's token list is walked as a list that is not a macro and is marked in
                    // seen_ like any other list.
                    if (!in_low(p, small_node_size) || !token_list_ok(mark_ptr(p), false)) return fail("node_list_ok:254");
                    break;
                case adjust_node:
                    if (!in_low(p, small_node_size)) return fail("node_list_ok:257");
                    todo.push_back(adjust_ptr(p));
                    break;
                case ligature_node:
                    // The ligature's own character field must name a loaded font and an existing
                    // character; its original characters are pushed as a sublist.
                    if (!in_low(p, small_node_size) || font(lig_char(p)) > font_ptr ||
                        !char_ok(font(lig_char(p)), character(lig_char(p))))
                        return fail("node_list_ok:263");
                    todo.push_back(lig_ptr(p));
                    break;
                case disc_node:
                    if (!in_low(p, small_node_size)) return fail("node_list_ok:267");
                    todo.push_back(pre_break(p));
                    todo.push_back(post_break(p));
                    break;
                case whatsit_node:
                    if (!whatsit_ok(p)) return fail("node_list_ok:272");
                    break;
                case math_node:
                    if (!in_low(p, small_node_size)) return fail("node_list_ok:275");
                    break;
                case glue_node:
                    if (!in_low(p, small_node_size) || !glue_spec_ok(glue_ptr(p))) return fail("node_list_ok:278");
                    if (leader_ptr(p) != null) {
                        // A leader box or rule is accepted only on glue whose subtype is a_leaders
                        // or above.
                        if (subtype(p) < a_leaders) return fail("node_list_ok:280");
                        todo.push_back(leader_ptr(p));
                    }
                    break;
                case kern_node:
                case penalty_node:
                    if (!in_low(p, small_node_size)) return fail("node_list_ok:286");
                    break;
                default:
                    return fail("node_list_ok:289");
                }
                p = link(p);
            }
        }
        return true;
    }

    bool whatsit_ok(pointer p)
    {
        // Each whatsit kind must fit its node size, and write streams must not exceed 17.
        // Sub-checks return plain false, so the caller's fail sets the label.
        switch (subtype(p)) {
        case open_node:
            return in_low(p, open_node_size) && is_string(open_name(p)) && is_string(open_area(p)) &&
                   is_string(open_ext(p)) && write_stream(p) <= 17;
        case write_node:
        case special_node:
            return in_low(p, write_node_size) && token_list_ok(write_tokens(p), false) &&
                   write_stream(p) <= 17;
        case close_node:
            return in_low(p, write_node_size) && write_stream(p) <= 17;
        case language_node:
            return in_low(p, small_node_size);
        case wide_char_node:
            return in_low(p, small_node_size) && wide_char_font(p) <= font_ptr;
        default:
            return fail("whatsit_ok:314");
        }
    }

    // The modifier of a command, where the engine uses it as an index or a pointer.
    bool command_ok(integer t, halfword e)
    {
        // dont_expand is the largest command type accepted in the table.
        if (t > dont_expand) return fail("command_ok: type");
        switch (t) {
        case relax:
        case tab_mark:
        case car_ret:
        case endv:
        case undefined_cs:
            return true;
        case call:
        case long_call:
        case outer_call:
        case long_outer_call:
            // A macro body is walked with parameter checking; a null equiv is also accepted.
            return e == null || token_list_ok(e, true);
        case end_template:
            return e == null_list || e == null;
        case dont_expand:
            return e == null;
        case set_font:
            return e <= font_ptr;
        case char_given:
            return e <= 255;
        case math_given:
            return e <= 0100000;
        case assign_int:
            return e >= int_base && e < dimen_base;
        case assign_dimen:
            return e >= dimen_base && e <= eqtb_size;
        case assign_glue:
        case assign_mu_glue:
            return e >= glue_base && e < local_base;
        case assign_toks:
            return e >= output_routine_loc && e <= toks_base + 255;
        case register_cmd:
            return e <= mu_val;
        case def_code:
            return e == cat_code_base || e == math_code_base || e == lc_code_base ||
                   e == uc_code_base || e == sf_code_base || e == del_code_base;
        case def_family:
            return e == math_font_base || e == math_font_base + script_size ||
                   e == math_font_base + script_script_size;
        case case_shift:
            return e == lc_code_base || e == uc_code_base;
        case set_box_dimen:
            return e == width_offset || e == height_offset || e == depth_offset;
        case set_page_dimen:
            return e <= 7;
        case set_aux:
            return e == vmode || e == hmode;
        case prefix:
            return e == 1 || e == 2 || e == 4;
        case top_bot_mark:
            return e <= split_bot_mark_code;
        case last_item:
            return e <= badness_code;
        case math_style:
            return e <= script_script_style + cramped;
        case hskip:
        case vskip:
        case mskip:
            return e <= mskip_code;
        case leader_ship:
            return e >= a_leaders - 1 && e <= x_leaders;
        case make_box:
            return e <= vtop_code + hmode;
        case extension:
            return e <= set_language_code || e == wide_char_node;
        case set_interaction:
        case xray:
            return e <= 3;
        case convert:
            return e <= job_name_code;
        case if_test:
            return e <= if_case_code;
        case shorthand_def:
            return e <= toks_def_code;
        case def:
            return e <= 3;
        case above:
            return e <= delimited_code + atop_code;
        case math_comp:
            return e >= ord_noad && e <= over_noad;
        case left_right:
            return e == left_noad || e == right_noad;
        case limit_switch:
            return e <= no_limits;
        default:
            // Character commands carry a character code.
            if (t >= left_brace && t <= other_char) return e <= 255;
            return true;
        }
    }

    bool eqtb_ok()
    {
        for (pointer k = active_base; k <= undefined_control_sequence; ++k)
            if (!command_ok(eq_type(k), equiv(k))) return fail("eqtb_ok:414");
        for (pointer k = glue_base; k < local_base; ++k)
            if (eq_type(k) != glue_ref || !glue_spec_ok(equiv(k))) return fail("eqtb_ok:416");
        if (eq_type(par_shape_loc) != shape_ref) return fail("eqtb_ok:417");
        // info(p) holds the line count n, followed by 2n words: n = 3 needs words p through p + 6.
        if (pointer p = par_shape_ptr(); p != null)
            if (!in_low(p, 1) || info(p) < 1 || !in_low(p, 2 * info(p) + 1)) return fail("eqtb_ok:419");
        // Token registers are either undefined or type call with a list that is not a macro, so
        // their out_param tokens fail.
        for (pointer k = output_routine_loc; k <= toks_base + 255; ++k) {
            if (eq_type(k) == undefined_cs) continue;
            if (eq_type(k) != call || !token_list_ok(equiv(k), false)) return fail("eqtb_ok:422");
        }
        // A box register holds null or one box with no successor; node_list_ok then walks
        // everything inside it.
        for (pointer k = box_base; k <= box_base + 255; ++k) {
            if (eq_type(k) != box_ref) return fail("eqtb_ok:425");
            if (equiv(k) != null) {
                if (type(equiv(k)) != hlist_node && type(equiv(k)) != vlist_node) return fail("eqtb_ok:427");
                if (link(equiv(k)) != null || !node_list_ok(equiv(k))) return fail("eqtb_ok:428");
            }
        }
        if (cur_font() > font_ptr) return fail("eqtb_ok:431");
        for (pointer k = math_font_base; k < cat_code_base; ++k)
            if (equiv(k) > font_ptr) return fail("eqtb_ok:433");
        // Every per-character code must stay in the range its command uses.
        for (integer c = 0; c <= 255; ++c) {
            if (cat_code(c) > max_char_code || lc_code(c) > 255 || uc_code(c) > 255 ||
                sf_code(c) > 077777 || math_code(c) > 0100000)
                return fail("eqtb_ok:437");
        }
        return true;
    }

    bool hyphenation_exceptions_ok()
    {
        for (integer j = 0; j <= hyph_size; ++j) {
            // A zero word marks an empty slot, which must carry no list.
            if (hyph_word[j] == 0) {
                if (hyph_list[j] != null) return fail("hyphenation_exceptions_ok:446");
                continue;
            }
            if (!is_string(hyph_word[j]) || length(hyph_word[j]) > 63) return fail("hyphenation_exceptions_ok:449");
            integer n = 0;
            for (pointer s = hyph_list[j]; s != null; s = link(s)) {
                // Each position is at most 63, matching the word-length limit. At most 64 entries
                // are allowed, and each word is marked in seen_.
                if (!in_high(s) || seen_[s] != 0 || info(s) > 63 || ++n > 64) return fail("hyphenation_exceptions_ok:452");
                seen_[s] = 1;
            }
        }
        return true;
    }

    bool trie_ok()
    {
        // Language l's ops occupy op_start[l] + 1 through op_start[l] + ops_of[l], which must not
        // pass op_top.
        for (integer l = 0; l <= 255; ++l) {
            if (ops_of_[l] == 0) continue;
            if (op_start[l] + ops_of_[l] > op_top_) return fail("trie_ok:463");
        }
        // For each language: the chain of every op ends, and the farthest distance
        // along it, which must stay within the letters matched to reach the op.
        std::vector<integer> chain_reach(trie_op_size + 1, 0);
        for (integer l = 0; l <= 255; ++l) {
            for (integer i = 1; i <= ops_of_[l]; ++i) {
                integer v = op_start[l] + i;
                // hyf_next must point to a smaller op of the same language. Chains therefore
                // strictly decrease and end, and the ascending loop has already computed the reach
                // of the next op: op 3 with distance 2 and next op 1 of reach 4 gets reach 4.
                if (hyf_next[v] >= i) return fail("trie_ok:471");
                integer next_reach = hyf_next[v] == 0 ? 0 : chain_reach[op_start[l] + hyf_next[v]];
                chain_reach[v] = std::max<integer>(hyf_distance[v], next_reach);
            }
        }
        // Walk the trie of every language that has a root, breadth first, so the
        // first visit of an entry is at its least depth. A word's first letter is
        // matched at position 1 or later, its left edge (code 0) at position 0, so
        // an op below the edge may reach back one letter less.
        std::vector<integer> visited(trie_array_size, -1);
        // The entries y with trie_char(y) = c at y = b + c, grouped by b and in order of
        // c: the family below a node whose link is b, without trying all 256 codes.
        std::vector<integer> family_start(trie_array_size + 1, 0);
        std::vector<trie_pointer> family_members(trie_array_size);
        for (trie_pointer y = 0; y < trie_array_size; ++y)
            if (y >= trie_char(y)) ++family_start[y - trie_char(y) + 1];
        for (integer b = 0; b < trie_array_size; ++b) family_start[b + 1] += family_start[b];
        {
            std::vector<integer> fill(family_start.begin(), family_start.end() - 1);
            for (trie_pointer y = 0; y < trie_array_size; ++y)
                if (y >= trie_char(y)) family_members[fill[y - trie_char(y)]++] = y;
        }
        for (integer l = 0; l <= 255; ++l) {
            // Language l has a root only when entry l + 1 holds character l; otherwise its trie is
            // skipped.
            if (trie_char(l + 1) != l) continue;
            for (integer pass = 0; pass < 2; ++pass) {
                // A distinct stamp per language and pass makes visited reusable without clearing
                // it between walks.
                const integer stamp = 2 * l + pass;
                const integer slack = pass == 0 ? 1 : 0;  // pass 0: below the left edge
                std::vector<trie_pointer> level;
                for (integer c = 0; c <= 255; ++c) {
                    trie_pointer z = trie_link(l + 1) + c;
                    // Pass 0 starts only from the left-edge child (c = 0); pass 1 starts only from
                    // the letter children.
                    if (trie_char(z) != c || (c == 0) != (pass == 0)) continue;
                    level.push_back(z);
                }
                // The walk stops at depth 66.
                for (integer depth = 1; !level.empty() && depth <= 66; ++depth) {
                    std::vector<trie_pointer> next_level;
                    for (trie_pointer z : level) {
                        if (visited[z] == stamp) continue;
                        visited[z] = stamp;
                        integer v = trie_op(z);
                        if (v != min_quarterword) {
                            if (v > ops_of_[l]) return fail("trie_ok:499");
                            // In pass 1, an op first reached at depth 3 may reach at most 3. Below
                            // the left edge (pass 0) the same depth allows only 2.
                            if (chain_reach[op_start[l] + v] > depth - slack) return fail("trie_ok:500");
                        }
                        const integer b = trie_link(z);
                        // The children of z are the family at its link b, taken from the sorted
                        // groups rather than by trying 256 codes.
                        for (integer k = family_start[b]; k < family_start[b + 1]; ++k) {
                            const trie_pointer y = family_members[k];
                            if (visited[y] != stamp) next_level.push_back(y);
                        }
                    }
                    level.swap(next_level);
                }
            }
        }
        (void)trie_top_;
        return true;
    }
};

}  // namespace

// Writes constant fields into the fixed list heads in memory without checking anything.
// page_ins_head links to itself, an empty circular list, and the page and contribution lists are
// left empty.
void restore_fixed_list_heads()
{
    link(omit_template) = null;
    info(omit_template) = end_template_token;
    link(end_span) = max_quarterword + 1;
    info(end_span) = null;
    type(last_active) = hyphenated;
    line_number(last_active) = max_halfword;
    subtype(last_active) = 0;
    subtype(page_ins_head) = qi(255);
    type(page_ins_head) = split_up;
    link(page_ins_head) = page_ins_head;
    type(page_head) = glue_node;
    subtype(page_head) = normal;
    link(page_head) = null;
    link(contrib_head) = null;
}

bool format_contents_valid(integer trie_top, integer op_top, const integer ops_of[256])
{
    // The label is reset at each call, so it names only a failure from this check.
    format_check_failure = "";
    return FormatChecker(trie_top, op_top, ops_of).run();
}

}  // namespace texwx
