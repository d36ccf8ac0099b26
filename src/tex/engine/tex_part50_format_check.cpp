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

namespace {

class FormatChecker {
public:
    FormatChecker(integer trie_top, integer op_top, const integer* ops_of)
        : trie_top_(trie_top), op_top_(op_top), ops_of_(ops_of), seen_(mem_array_size, 0)
    {
    }

    bool run()
    {
        return strings_ok() && free_memory_ok() && fonts_ok() && hash_ok() && eqtb_ok() &&
               hyphenation_exceptions_ok() && trie_ok() && format_ident < str_ptr &&
               format_ident >= 0;
    }

private:
    integer trie_top_;
    integer op_top_;
    const integer* ops_of_;
    // 0: not reached; 1: part of a list; 2: a token list head (may be shared).
    std::vector<std::uint8_t> seen_;

    static bool is_string(integer s) { return s >= 0 && s < str_ptr; }
    static bool in_low(pointer p, integer words) { return p >= mem_bot && p + words - 1 <= lo_mem_max; }
    static bool in_high(pointer p) { return p >= hi_mem_min && p <= mem_end; }

    bool strings_ok()
    {
        // The engine prints its fixed texts by number: the pool must hold them all.
        if (str_ptr < tex_pool_first + tex_pool_count) return false;
        if (str_start[0] != 0) return false;
        for (integer k = 1; k <= str_ptr; ++k)
            if (str_start[k] < str_start[k - 1]) return false;
        return true;
    }

    bool free_memory_ok()
    {
        // The ring of free blocks in lower memory.
        pointer q = rover;
        integer steps = 0;
        do {
            if (!in_low(q, 2) || node_size(q) < 2 || q + node_size(q) > lo_mem_max + 1) return false;
            if (link(q) != empty_flag) return false;
            pointer r = rlink(q);
            if (!in_low(r, 2) || llink(r) != q) return false;
            q = r;
            if (++steps > lo_mem_max) return false;
        } while (q != rover);
        // The list of free one-word nodes.
        pointer p = avail;
        integer limit = mem_end - hi_mem_min + 1;
        while (p != null) {
            if (!in_high(p) || seen_[p] != 0) return false;
            seen_[p] = 1;
            p = link(p);
            if (--limit < 0) return false;
        }
        return true;
    }

    static bool char_ok(internal_font_number f, integer c)
    {
        if (c < font_bc[f] || c > font_ec[f]) return false;
        return char_exists(char_info(f, c));
    }

    bool font_ok(internal_font_number f)
    {
        if (!is_string(font_name[f]) || !is_string(font_area[f])) return false;
        if (param_base[f] < -1 || font_params[f] < 0 || param_base[f] + font_params[f] > fmem_ptr - 1)
            return false;
        if (font_glue[f] != null && !glue_spec_ok(font_glue[f])) return false;
        if (font_bc[f] > font_ec[f]) return bchar_label[f] == non_address;  // no characters
        const integer nw = height_base[f] - width_base[f];
        const integer nh = depth_base[f] - height_base[f];
        const integer nd = italic_base[f] - depth_base[f];
        const integer ni = lig_kern_base[f] - italic_base[f];
        const integer nl = kern_base[f] + kern_base_offset - lig_kern_base[f];
        const integer nk = exten_base[f] - kern_base[f] - kern_base_offset;
        const integer ne = param_base[f] + 1 - exten_base[f];
        if (char_base[f] + font_bc[f] < 0 || width_base[f] != char_base[f] + font_ec[f] + 1) return false;
        if (nw < 1 || nh < 1 || nd < 1 || ni < 1 || nl < 0 || nk < 0 || ne < 0) return false;
        for (integer c = font_bc[f]; c <= font_ec[f]; ++c) {
            four_quarters ci = char_info(f, c);
            if (!char_exists(ci)) continue;
            if (ci.b0 >= nw || ci.b1 / 16 >= nh || ci.b1 % 16 >= nd || ci.b2 / 4 >= ni) return false;
            switch (char_tag(ci)) {
            case lig_tag:
                if (rem_byte(ci) >= nl) return false;
                break;
            case list_tag: {
                // Successors must exist and must not come back round.
                integer d = rem_byte(ci);
                for (integer steps = 0;; ++steps) {
                    if (steps > 256 || !char_ok(f, d)) return false;
                    four_quarters cd = char_info(f, d);
                    if (char_tag(cd) != list_tag) break;
                    d = rem_byte(cd);
                }
                break;
            }
            case ext_tag:
                if (rem_byte(ci) >= ne) return false;
                break;
            default:
                break;
            }
        }
        for (integer i = 0; i < nl; ++i) {
            four_quarters q = font_info[lig_kern_base[f] + i].qqqq;
            if (skip_byte(q) > stop_flag()) {
                if (256 * op_byte(q) + rem_byte(q) >= nl) return false;
                continue;
            }
            if (op_byte(q) >= kern_flag()) {
                if (256 * (op_byte(q) - 128) + rem_byte(q) >= nk) return false;
            } else {
                switch (op_byte(q)) {
                case 0: case 1: case 2: case 3: case 5: case 6: case 7: case 11:
                    break;
                default:
                    return false;
                }
                if (!char_ok(f, rem_byte(q))) return false;
            }
            if (skip_byte(q) < stop_flag() && i + skip_byte(q) + 1 >= nl) return false;
        }
        for (integer i = 0; i < ne; ++i) {
            four_quarters r = font_info[exten_base[f] + i].qqqq;
            if (ext_top(r) != 0 && !char_ok(f, ext_top(r))) return false;
            if (ext_mid(r) != 0 && !char_ok(f, ext_mid(r))) return false;
            if (ext_bot(r) != 0 && !char_ok(f, ext_bot(r))) return false;
            if (!char_ok(f, ext_rep(r))) return false;
        }
        if (bchar_label[f] != non_address &&
            (bchar_label[f] < lig_kern_base[f] || bchar_label[f] >= lig_kern_base[f] + nl))
            return false;
        return true;
    }

    bool fonts_ok()
    {
        for (integer f = null_font; f <= font_ptr; ++f)
            if (!font_ok(static_cast<internal_font_number>(f))) return false;
        return true;
    }

    bool hash_ok()
    {
        for (pointer p = hash_base; p <= undefined_control_sequence - 1; ++p) {
            if (text(p) != 0 && !is_string(text(p))) return false;
            if (next(p) != 0 && (next(p) < hash_base || next(p) >= frozen_control_sequence)) return false;
        }
        // Every chain ends.
        for (pointer p = hash_base; p < hash_base + hash_prime; ++p) {
            pointer q = p;
            for (integer steps = 0; next(q) != 0; ++steps) {
                if (steps > hash_size) return false;
                q = next(q);
            }
        }
        return true;
    }

    static bool glue_spec_ok(pointer g)
    {
        return in_low(g, glue_spec_size) && stretch_order(g) <= filll && shrink_order(g) <= filll;
    }

    // A token list with its reference count at p. A macro's parameters must match
    // the parameter numbers its body uses.
    bool token_list_ok(pointer p, bool is_macro)
    {
        if (!in_high(p)) return false;
        if (seen_[p] == 2) return true;  // shared by reference
        if (seen_[p] != 0) return false;
        seen_[p] = 2;
        integer params = 0;
        bool in_body = !is_macro;
        for (pointer q = link(p); q != null; q = link(q)) {
            if (!in_high(q) || seen_[q] != 0) return false;
            seen_[q] = 1;
            halfword t = info(q);
            if (t >= cs_token_flag) {
                if (t - cs_token_flag > undefined_control_sequence) return false;
                continue;
            }
            integer cmd = t / 0400;
            integer chr = t % 0400;
            if (cmd == match && !in_body) {
                ++params;
            } else if (cmd == end_match && !in_body) {
                in_body = true;
            } else if (cmd == out_param) {
                if (!is_macro || !in_body || chr < 1 || chr > params) return false;
            } else if (cmd > other_char && cmd != match && cmd != end_match) {
                return false;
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
                if (p < mem_bot || p > mem_end || seen_[p] != 0) return false;
                seen_[p] = 1;
                if (is_char_node(p)) {
                    if (!char_node_ok(p)) return false;
                    p = link(p);
                    continue;
                }
                if (p > lo_mem_max) return false;
                switch (type(p)) {
                case hlist_node:
                case vlist_node:
                    if (!in_low(p, box_node_size) || glue_sign(p) > shrinking || glue_order(p) > filll)
                        return false;
                    todo.push_back(list_ptr(p));
                    break;
                case rule_node:
                    if (!in_low(p, rule_node_size)) return false;
                    break;
                case ins_node:
                    if (!in_low(p, ins_node_size) || !glue_spec_ok(split_top_ptr(p))) return false;
                    todo.push_back(ins_ptr(p));
                    break;
                case mark_node:
                    if (!in_low(p, small_node_size) || !token_list_ok(mark_ptr(p), false)) return false;
                    break;
                case adjust_node:
                    if (!in_low(p, small_node_size)) return false;
                    todo.push_back(adjust_ptr(p));
                    break;
                case ligature_node:
                    if (!in_low(p, small_node_size) || font(lig_char(p)) > font_ptr ||
                        !char_ok(font(lig_char(p)), character(lig_char(p))))
                        return false;
                    todo.push_back(lig_ptr(p));
                    break;
                case disc_node:
                    if (!in_low(p, small_node_size)) return false;
                    todo.push_back(pre_break(p));
                    todo.push_back(post_break(p));
                    break;
                case whatsit_node:
                    if (!whatsit_ok(p)) return false;
                    break;
                case math_node:
                    if (!in_low(p, small_node_size)) return false;
                    break;
                case glue_node:
                    if (!in_low(p, small_node_size) || !glue_spec_ok(glue_ptr(p))) return false;
                    if (leader_ptr(p) != null) {
                        if (subtype(p) < a_leaders) return false;
                        todo.push_back(leader_ptr(p));
                    }
                    break;
                case kern_node:
                case penalty_node:
                    if (!in_low(p, small_node_size)) return false;
                    break;
                default:
                    return false;
                }
                p = link(p);
            }
        }
        return true;
    }

    bool whatsit_ok(pointer p)
    {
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
            return false;
        }
    }

    // The modifier of a command, where the engine uses it as an index or a pointer.
    bool command_ok(integer t, halfword e)
    {
        if (t > end_template || t == dont_expand) return false;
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
            return e == null || token_list_ok(e, true);
        case end_template:
            return e == null_list || e == null;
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
            if (!command_ok(eq_type(k), equiv(k))) return false;
        for (pointer k = glue_base; k < local_base; ++k)
            if (eq_type(k) != glue_ref || !glue_spec_ok(equiv(k))) return false;
        if (eq_type(par_shape_loc) != shape_ref) return false;
        if (pointer p = par_shape_ptr(); p != null)
            if (!in_low(p, 1) || info(p) < 1 || !in_low(p, 2 * info(p) + 1)) return false;
        for (pointer k = output_routine_loc; k <= toks_base + 255; ++k) {
            if (eq_type(k) == undefined_cs) continue;
            if (eq_type(k) != call || !token_list_ok(equiv(k), false)) return false;
        }
        for (pointer k = box_base; k <= box_base + 255; ++k) {
            if (eq_type(k) != box_ref) return false;
            if (equiv(k) != null) {
                if (type(equiv(k)) != hlist_node && type(equiv(k)) != vlist_node) return false;
                if (link(equiv(k)) != null || !node_list_ok(equiv(k))) return false;
            }
        }
        if (cur_font() > font_ptr) return false;
        for (pointer k = math_font_base; k < cat_code_base; ++k)
            if (equiv(k) > font_ptr) return false;
        for (integer c = 0; c <= 255; ++c) {
            if (cat_code(c) > max_char_code || lc_code(c) > 255 || uc_code(c) > 255 ||
                sf_code(c) > 077777 || math_code(c) > 0100000)
                return false;
        }
        return true;
    }

    bool hyphenation_exceptions_ok()
    {
        for (integer j = 0; j <= hyph_size; ++j) {
            if (hyph_word[j] == 0) {
                if (hyph_list[j] != null) return false;
                continue;
            }
            if (!is_string(hyph_word[j]) || length(hyph_word[j]) > 63) return false;
            integer n = 0;
            for (pointer s = hyph_list[j]; s != null; s = link(s)) {
                if (!in_high(s) || seen_[s] != 0 || info(s) > 63 || ++n > 64) return false;
                seen_[s] = 1;
            }
        }
        return true;
    }

    bool trie_ok()
    {
        for (integer l = 0; l <= 255; ++l) {
            if (ops_of_[l] == 0) continue;
            if (op_start[l] + ops_of_[l] > op_top_) return false;
        }
        // For each language: the chain of every op ends, and the farthest distance
        // along it, which must stay within the letters matched to reach the op.
        std::vector<integer> chain_reach(trie_op_size + 1, 0);
        for (integer l = 0; l <= 255; ++l) {
            for (integer i = 1; i <= ops_of_[l]; ++i) {
                integer v = op_start[l] + i;
                if (hyf_next[v] >= i) return false;
                integer next_reach = hyf_next[v] == 0 ? 0 : chain_reach[op_start[l] + hyf_next[v]];
                chain_reach[v] = std::max<integer>(hyf_distance[v], next_reach);
            }
        }
        // Walk the trie of every language that has a root, breadth first, so the
        // first visit of an entry is at its least depth. A word's first letter is
        // matched at position 1 or later, its left edge (code 0) at position 0, so
        // an op below the edge may reach back one letter less.
        std::vector<integer> visited(trie_array_size, -1);
        for (integer l = 0; l <= 255; ++l) {
            if (trie_char(l + 1) != l) continue;
            for (integer pass = 0; pass < 2; ++pass) {
                const integer stamp = 2 * l + pass;
                const integer slack = pass == 0 ? 1 : 0;  // pass 0: below the left edge
                std::vector<trie_pointer> level;
                for (integer c = 0; c <= 255; ++c) {
                    trie_pointer z = trie_link(l + 1) + c;
                    if (trie_char(z) != c || (c == 0) != (pass == 0)) continue;
                    level.push_back(z);
                }
                for (integer depth = 1; !level.empty() && depth <= 66; ++depth) {
                    std::vector<trie_pointer> next_level;
                    for (trie_pointer z : level) {
                        if (visited[z] == stamp) continue;
                        visited[z] = stamp;
                        integer v = trie_op(z);
                        if (v != min_quarterword) {
                            if (v > ops_of_[l]) return false;
                            if (chain_reach[op_start[l] + v] > depth - slack) return false;
                        }
                        for (integer c = 0; c <= 255; ++c) {
                            trie_pointer y = trie_link(z) + c;
                            if (trie_char(y) == c && visited[y] != stamp) next_level.push_back(y);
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

bool format_contents_valid(integer trie_top, integer op_top, const integer ops_of[256])
{
    return FormatChecker(trie_top, op_top, ops_of).run();
}

}  // namespace texwx
