// Shipping pages out: the DVI buffer, movements, hlist_out/vlist_out,
// ship_out, and the output of whatsits (specials, writes, wide characters).
#include "tex/engine/tex_output.h"
#include "tex/engine/tex_part51_run_budget.h"

namespace texwx {

// ---- the DVI buffer ------------------------------------------------------

void write_dvi(dvi_index a, dvi_index b)
{
    // Writes dvi_buf[a..b]. An empty range writes nothing.
    if (b < a) return;
    dvi_file.window[0] = dvi_buf[b];
    texio_write_bytes(dvi_file, &dvi_buf[a], static_cast<std::size_t>(b - a + 1));
}

void dvi_swap()
{
    // dvi_buf is two halves. When the second half fills, the first half goes out, writing wraps to
    // index 0, and dvi_offset grows by the buffer size. When the first half fills, the second half
    // goes out. One unwritten half is always kept behind dvi_ptr.
    if (dvi_limit == dvi_buf_size) {
        write_dvi(0, half_buf - 1);
        dvi_limit = half_buf;
        dvi_offset = dvi_offset + dvi_buf_size;
        dvi_ptr = 0;
    } else {
        write_dvi(half_buf, dvi_buf_size - 1);
        dvi_limit = dvi_buf_size;
    }
    // dvi_gone counts the bytes already written to the file. With half_buf 400, after the first
    // swap bytes 0..399 are gone and 400..799 can still be patched in place.
    dvi_gone = dvi_gone + half_buf;
}

void dvi_out(integer x)
{
    dvi_buf[dvi_ptr] = eight_bits(x);
    ++dvi_ptr;
    // Every byte goes through here, so the swap happens exactly when the current half is full.
    if (dvi_ptr == dvi_limit) dvi_swap();
}

void dvi_four(integer x)
{
    // The two's complement bytes, most significant first.
    uint32_t u = uint32_t(x);
    dvi_out(integer((u >> 24) & 0xff));
    dvi_out(integer((u >> 16) & 0xff));
    dvi_out(integer((u >> 8) & 0xff));
    dvi_out(integer(u & 0xff));
}

void dvi_pop(integer l)
{
    // When nothing was output since the push at position l, the push byte is still the last one in
    // the buffer and is removed instead of emitting a pop.
    if (l == dvi_offset + dvi_ptr && dvi_ptr > 0) --dvi_ptr;
    else dvi_out(pop);
}

void dvi_font_def(internal_font_number f)
{
    dvi_out(fnt_def1);
    // Fonts are numbered from 0 in DVI, hence f-font_base-1. Area and name lengths are each
    // written as one byte.
    dvi_out(f - font_base - 1);
    dvi_out(font_check[f].b0);
    dvi_out(font_check[f].b1);
    dvi_out(font_check[f].b2);
    dvi_out(font_check[f].b3);
    dvi_four(font_size[f]);
    dvi_four(font_dsize[f]);
    dvi_out(length(font_area[f]));
    dvi_out(length(font_name[f]));
    for (pool_pointer k = str_start[font_area[f]]; k < str_start[font_area[f] + 1]; ++k)
        dvi_out(str_pool[k]);
    for (pool_pointer k = str_start[font_name[f]]; k < str_start[font_name[f] + 1]; ++k)
        dvi_out(str_pool[k]);
}

// ---- movements -----------------------------------------------------------

void movement(scaled w, eight_bits o)
{
    small_number mstate;
    pointer p, q;
    integer k;
    // Each move is pushed on the down or right stack with its width and absolute DVI location, so
    // later moves of the same width can reuse a y/z (or w/x) register.
    q = get_node(movement_node_size);
    width(q) = w;
    location(q) = dvi_offset + dvi_ptr;
    if (o == down1) {
        link(q) = down_ptr;
        down_ptr = q;
    } else {
        link(q) = right_ptr;
        right_ptr = q;
    }
    // Look at the other stack entries until deciding what sort of DVI command to generate
    p = link(q);
    mstate = none_seen;
    // Looks down the stack for an earlier move of width w. mstate records whether a y_here or
    // z_here of a different width was passed, since that register would hold another value in
    // between.
    while (p != null) {
        if (width(p) == w) {
            switch (mstate + info(p)) {
            case none_seen + yz_OK:
            case none_seen + y_OK:
            case z_seen + yz_OK:
            case z_seen + y_OK:
                // Only a move whose bytes are still in the buffer (location >= dvi_gone) can be
                // rewritten. Its opcode is turned into the y form by adding y1-down1, which DVI
                // also applies between the right and w opcodes.
                if (location(p) < dvi_gone) goto not_found;
                k = location(p) - dvi_offset;
                // A negative k means the byte sits in the other half after the offset has moved
                // on. Example: location 500 with dvi_offset 800 gives -300, wrapped to 500.
                if (k < 0) k = k + dvi_buf_size;
                dvi_buf[k] = eight_bits(dvi_buf[k] + y1 - down1);
                info(p) = y_here;
                goto found;
            case none_seen + z_OK:
            case y_seen + yz_OK:
            case y_seen + z_OK:
                if (location(p) < dvi_gone) goto not_found;
                k = location(p) - dvi_offset;
                if (k < 0) k = k + dvi_buf_size;
                dvi_buf[k] = eight_bits(dvi_buf[k] + z1 - down1);
                info(p) = z_here;
                goto found;
            case none_seen + y_here:
            case none_seen + z_here:
            case y_seen + z_here:
            case z_seen + y_here:
                goto found;
            default:
                break;
            }
        } else {
            // A different width that already uses y or z makes that register unusable further
            // down. Meeting both ends the search.
            switch (mstate + info(p)) {
            case none_seen + y_here: mstate = y_seen; break;
            case none_seen + z_here: mstate = z_seen; break;
            case y_seen + z_here:
            case z_seen + y_here: goto not_found;
            default: break;
            }
        }
        p = link(p);
    }
not_found:
    // Generate a down or right command for w
    info(q) = yz_OK;
    // The shortest form is chosen: four bytes at or above 040000000, three above 0100000, two
    // above 0200, else one. Negatives are stored in two's complement. Examples: w=-5 gives byte
    // 251; w=300 gives bytes 1 and 44.
    if (wrap_abs(w) >= 040000000) {
        dvi_out(o + 3);
        dvi_four(w);
        return;
    }
    if (wrap_abs(w) >= 0100000) {
        dvi_out(o + 2);
        if (w < 0) w = w + 0100000000;
        dvi_out(w / 0200000);
        w = w % 0200000;
        dvi_out(w / 0400);
        dvi_out(w % 0400);
        return;
    }
    if (wrap_abs(w) >= 0200) {
        dvi_out(o + 1);
        if (w < 0) w = w + 0200000;
        dvi_out(w / 0400);
        dvi_out(w % 0400);
        return;
    }
    dvi_out(o);
    if (w < 0) w = w + 0400;
    dvi_out(w % 0400);
    return;
found:
    // Generate a y0 or z0 command in order to reuse a previous appearance of w
    info(q) = info(p);
    if (info(q) == y_here) {
        dvi_out(o + y0 - down1);
        while (link(q) != p) {
            q = link(q);
            switch (info(q)) {
            case yz_OK: info(q) = z_OK; break;
            case y_OK: info(q) = d_fixed; break;
            default: break;
            }
        }
    } else {
        dvi_out(o + z0 - down1);
        while (link(q) != p) {
            q = link(q);
            switch (info(q)) {
            case yz_OK: info(q) = y_OK; break;
            case z_OK: info(q) = d_fixed; break;
            default: break;
            }
        }
    }
}

// Drops moves recorded at or after location l. Both stacks are ordered by decreasing location, so
// pruning stops at the first older entry. Once the box's pop restores the registers, those moves
// cannot be reused.
void prune_movements(integer l)
{
    pointer p;
    while (down_ptr != null) {
        if (location(down_ptr) < l) break;
        p = down_ptr;
        down_ptr = link(p);
        free_node(p, movement_node_size);
    }
    while (right_ptr != null) {
        if (location(right_ptr) < l) return;
        p = right_ptr;
        right_ptr = link(p);
        free_node(p, movement_node_size);
    }
}

namespace {

void synch_h()
{
    // Emits only the difference between the wanted and the DVI position, then records that DVI is
    // now there.
    if (cur_h != dvi_h) {
        movement(wrap_sub(cur_h, dvi_h), right1);
        dvi_h = cur_h;
    }
}

void synch_v()
{
    if (cur_v != dvi_v) {
        movement(wrap_sub(cur_v, dvi_v), down1);
        dvi_v = cur_v;
    }
}

// Selects font f in the DVI file, defining it first if it has not been used.
void select_dvi_font(internal_font_number f)
{
    // A font is defined in the DVI the first time it is used. The first 64 fonts use the one-byte
    // fnt_num opcodes, and the rest use fnt1 with a number byte.
    if (!font_used[f]) {
        dvi_font_def(f);
        font_used[f] = true;
    }
    if (f <= 64 + font_base) {
        dvi_out(f - font_base - 1 + fnt_num_0);
    } else {
        dvi_out(fnt1);
        dvi_out(f - font_base - 1);
    }
    dvi_f = f;
}

// Glue products are clamped before rounding so that absurd glue cannot overflow.
void ensure_dvi_open()
{
    // The DVI file is opened on the first shipped page. With no job name yet, the log is opened
    // first, which fixes job_name. The open is retried through prompts until it succeeds.
    if (output_file_name == 0) {
        if (job_name == 0) open_log_file();
        pack_job_name(S(".dvi"));
        while (!b_open_out(dvi_file)) prompt_file_name(S("file name for output"), S(".dvi"));
        output_file_name = b_make_name_string(dvi_file);
    }
}

constexpr glue_ratio billion = 1000000000.0f;

// Limits a glue product to plus or minus one billion before it is rounded.
glue_ratio vet_glue(glue_ratio v)
{
    if (v > billion) return billion;
    if (v < -billion) return -billion;
    return v;
}

} // namespace

// ---- hlist_out and vlist_out ---------------------------------------------

void hlist_out()
{
    scaled base_line, left_edge, save_h, save_v;
    pointer this_box;
    glue_ord g_order;
    int g_sign;
    pointer p;
    integer save_loc;
    pointer leader_box;
    scaled leader_wd, lx;
    bool outer_doing_leaders;
    scaled edge;
    glue_ratio glue_temp;
    glue_ratio cur_glue;
    scaled cur_g;

    const TexExpandLevel level;  // a \write inside expands on the stack that is left
    cur_g = 0;
    cur_glue = 0.0f;
    // The box to output comes in temp_ptr, with its baseline at cur_v and its left edge at cur_h.
    // Each nesting level raises cur_s, and only levels above 0 get a push.
    this_box = temp_ptr;
    g_order = glue_order(this_box);
    g_sign = glue_sign(this_box);
    p = list_ptr(this_box);
    ++cur_s;
    if (cur_s > 0) dvi_out(push);
    if (cur_s > max_push) max_push = cur_s;
    // save_loc is the byte position just after this box's push; dvi_pop and prune_movements use it
    // to undo the push or drop moves made inside.
    save_loc = dvi_offset + dvi_ptr;
    base_line = cur_v;
    left_edge = cur_h;
    while (p != null) {
    reswitch:
        if (is_char_node(p)) {
            synch_h();
            synch_v();
            do {
                f = font(p);
                c = character(p);
                if (f != dvi_f) select_dvi_font(f);
                // The one-byte set_char opcodes cover only codes below 128, so higher codes need
                // set1 first.
                if (c >= 128) dvi_out(set1);
                dvi_out(c);
                cur_h = wrap_add(cur_h, char_width(f, char_info(f, c)));
                p = link(p);
            } while (is_char_node(p));
            // Setting characters advances the DVI h position itself, so dvi_h just follows cur_h.
            dvi_h = cur_h;
            continue;
        }
        // Output the non-char_node p for hlist_out and move to the next node
        switch (type(p)) {
        case hlist_node:
        case vlist_node:
            if (list_ptr(p) == null) {
                cur_h = wrap_add(cur_h, width(p));
            } else {
                // The inner box's push and pop bring the DVI position back, so dvi_h and dvi_v are
                // restored by hand to match.
                save_h = dvi_h;
                save_v = dvi_v;
                cur_v = wrap_add(base_line, shift_amount(p));
                temp_ptr = p;
                edge = cur_h;
                if (type(p) == vlist_node) vlist_out();
                else hlist_out();
                dvi_h = save_h;
                dvi_v = save_v;
                cur_h = wrap_add(edge, width(p));
                cur_v = base_line;
            }
            goto next_p;
        case rule_node:
            rule_ht = height(p);
            rule_dp = depth(p);
            rule_wd = width(p);
            goto fin_rule;
        case whatsit_node:
            out_what(p);
            goto next_p;
        case glue_node: {
            g = glue_ptr(p);
            // cur_g is the rounded glue stretch or shrink so far, and each glue gets the change in
            // that rounded total, so rounding errors do not pile up. Example: glue_set 0.4 and
            // stretch 1 each gives totals 0, 1, 1, so the glues get 0, 1 and 0.
            rule_wd = wrap_sub(width(g), cur_g);
            if (g_sign != normal) {
                if (g_sign == stretching) {
                    if (stretch_order(g) == g_order) {
                        cur_glue = cur_glue + glue_ratio(stretch(g));
                        glue_temp = vet_glue(glue_set(this_box) * cur_glue);
                        cur_g = texio_round(glue_temp);
                    }
                } else if (shrink_order(g) == g_order) {
                    cur_glue = cur_glue - glue_ratio(shrink(g));
                    glue_temp = vet_glue(glue_set(this_box) * cur_glue);
                    cur_g = texio_round(glue_temp);
                }
            }
            rule_wd = wrap_add(rule_wd, cur_g);
            if (subtype(p) >= a_leaders) {
                // Output leaders in an hlist
                leader_box = leader_ptr(p);
                // Rule leaders become one rule as wide as the glue. Box leaders are repeated
                // below.
                if (type(leader_box) == rule_node) {
                    rule_ht = height(leader_box);
                    rule_dp = depth(leader_box);
                    goto fin_rule;
                }
                leader_wd = width(leader_box);
                if (leader_wd > 0 && rule_wd > 0) {
                    // Ten units of slack keep a copy that would just fit from being lost to
                    // rounding; edge is moved back after the loop.
                    rule_wd = wrap_add(rule_wd, 10);
                    edge = wrap_add(cur_h, rule_wd);
                    lx = 0;
                    // Aligned leaders start at the next multiple of leader_wd from left_edge.
                    // Example: left_edge 0, cur_h 25, width 10 gives 20, which is moved up to 30.
                    if (subtype(p) == a_leaders) {
                        save_h = cur_h;
                        cur_h = wrap_add(left_edge, wrap_mul(leader_wd, wrap_sub(cur_h, left_edge) / leader_wd));
                        if (cur_h < save_h) cur_h = wrap_add(cur_h, leader_wd);
                    } else {
                        // Centered leaders put half the leftover space in front. Expanded leaders
                        // spread it into gaps of lx. Example: space 35, width 10 gives lq 3 and lr
                        // 5; centered starts at +2, expanded has lx=1 and starts at +1.
                        lq = rule_wd / leader_wd;
                        lr = rule_wd % leader_wd;
                        if (subtype(p) == c_leaders) {
                            cur_h = wrap_add(cur_h, (lr / 2));
                        } else {
                            lx = lr / (lq + 1);
                            cur_h = wrap_add(cur_h, ((lr - (lq - 1) * lx) / 2));
                        }
                    }
                    while (wrap_add(cur_h, leader_wd) <= edge) {
                        cur_v = wrap_add(base_line, shift_amount(leader_box));
                        synch_v();
                        save_v = dvi_v;
                        synch_h();
                        save_h = dvi_h;
                        temp_ptr = leader_box;
                        outer_doing_leaders = doing_leaders;
                        // doing_leaders makes out_what skip \openout, \write and \closeout in
                        // boxes repeated as leaders.
                        doing_leaders = true;
                        if (type(leader_box) == vlist_node) vlist_out();
                        else hlist_out();
                        doing_leaders = outer_doing_leaders;
                        dvi_v = save_v;
                        dvi_h = save_h;
                        cur_v = base_line;
                        cur_h = wrap_add(wrap_add(save_h, leader_wd), lx);
                    }
                    cur_h = wrap_sub(edge, 10);
                    goto next_p;
                }
            }
            goto move_past;
        }
        case kern_node:
        case math_node:
            cur_h = wrap_add(cur_h, width(p));
            goto next_p;
        case ligature_node:
            // A ligature is shown as its result char by copying that char into lig_trick with the
            // ligature's link, then handling it again as a char node.
            mem[lig_trick] = mem[lig_char(p)];
            link(lig_trick) = link(p);
            p = lig_trick;
            goto reswitch;
        default:
            goto next_p;
        }
    fin_rule:
        // Running dimensions of a rule take the enclosing box's height or depth.
        if (is_running(rule_ht)) rule_ht = height(this_box);
        if (is_running(rule_dp)) rule_dp = depth(this_box);
        rule_ht = wrap_add(rule_ht, rule_dp);
        if (rule_ht > 0 && rule_wd > 0) {
            synch_h();
            // set_rule draws upward from the reference point, so the position is moved down to the
            // rule's bottom and then back to the baseline.
            cur_v = wrap_add(base_line, rule_dp);
            synch_v();
            dvi_out(set_rule);
            dvi_four(rule_ht);
            dvi_four(rule_wd);
            cur_v = base_line;
            dvi_h = wrap_add(dvi_h, rule_wd);
        }
    move_past:
        cur_h = wrap_add(cur_h, rule_wd);
    next_p:
        p = link(p);
    }
    prune_movements(save_loc);
    if (cur_s > 0) dvi_pop(save_loc);
    --cur_s;
}

void vlist_out()
{
    scaled left_edge, top_edge, save_h, save_v;
    pointer this_box;
    glue_ord g_order;
    int g_sign;
    pointer p;
    integer save_loc;
    pointer leader_box;
    scaled leader_ht, lx;
    bool outer_doing_leaders;
    scaled edge;
    glue_ratio glue_temp;
    glue_ratio cur_glue;
    scaled cur_g;

    const TexExpandLevel level;
    cur_g = 0;
    cur_glue = 0.0f;
    this_box = temp_ptr;
    g_order = glue_order(this_box);
    g_sign = glue_sign(this_box);
    p = list_ptr(this_box);
    ++cur_s;
    if (cur_s > 0) dvi_out(push);
    if (cur_s > max_push) max_push = cur_s;
    save_loc = dvi_offset + dvi_ptr;
    left_edge = cur_h;
    // The box's top edge is cur_v less its height. Each inner box is then placed with its baseline
    // at the running cur_v plus its height.
    cur_v = wrap_sub(cur_v, height(this_box));
    top_edge = cur_v;
    while (p != null) {
        if (is_char_node(p)) confusion(S("vlistout"));
        switch (type(p)) {
        case hlist_node:
        case vlist_node:
            if (list_ptr(p) == null) {
                cur_v = wrap_add(wrap_add(cur_v, height(p)), depth(p));
            } else {
                cur_v = wrap_add(cur_v, height(p));
                synch_v();
                save_h = dvi_h;
                save_v = dvi_v;
                cur_h = wrap_add(left_edge, shift_amount(p));
                temp_ptr = p;
                if (type(p) == vlist_node) vlist_out();
                else hlist_out();
                dvi_h = save_h;
                dvi_v = save_v;
                // After an inner box, cur_v is its baseline plus its depth.
                cur_v = wrap_add(save_v, depth(p));
                cur_h = left_edge;
            }
            goto next_p;
        case rule_node:
            rule_ht = height(p);
            rule_dp = depth(p);
            rule_wd = width(p);
            goto fin_rule;
        case whatsit_node:
            out_what(p);
            goto next_p;
        case glue_node: {
            g = glue_ptr(p);
            rule_ht = wrap_sub(width(g), cur_g);
            if (g_sign != normal) {
                if (g_sign == stretching) {
                    if (stretch_order(g) == g_order) {
                        cur_glue = cur_glue + glue_ratio(stretch(g));
                        glue_temp = vet_glue(glue_set(this_box) * cur_glue);
                        cur_g = texio_round(glue_temp);
                    }
                } else if (shrink_order(g) == g_order) {
                    cur_glue = cur_glue - glue_ratio(shrink(g));
                    glue_temp = vet_glue(glue_set(this_box) * cur_glue);
                    cur_g = texio_round(glue_temp);
                }
            }
            rule_ht = wrap_add(rule_ht, cur_g);
            if (subtype(p) >= a_leaders) {
                // Output leaders in a vlist
                leader_box = leader_ptr(p);
                // Rule leaders in a vlist take their width from the leader rule, and the glue
                // length becomes their height.
                if (type(leader_box) == rule_node) {
                    rule_wd = width(leader_box);
                    rule_dp = 0;
                    goto fin_rule;
                }
                leader_ht = wrap_add(height(leader_box), depth(leader_box));
                if (leader_ht > 0 && rule_ht > 0) {
                    rule_ht = wrap_add(rule_ht, 10);
                    edge = wrap_add(cur_v, rule_ht);
                    lx = 0;
                    if (subtype(p) == a_leaders) {
                        save_v = cur_v;
                        cur_v = wrap_add(top_edge, wrap_mul(leader_ht, wrap_sub(cur_v, top_edge) / leader_ht));
                        if (cur_v < save_v) cur_v = wrap_add(cur_v, leader_ht);
                    } else {
                        lq = rule_ht / leader_ht;
                        lr = rule_ht % leader_ht;
                        if (subtype(p) == c_leaders) {
                            cur_v = wrap_add(cur_v, (lr / 2));
                        } else {
                            lx = lr / (lq + 1);
                            cur_v = wrap_add(cur_v, ((lr - (lq - 1) * lx) / 2));
                        }
                    }
                    while (wrap_add(cur_v, leader_ht) <= edge) {
                        cur_h = wrap_add(left_edge, shift_amount(leader_box));
                        synch_h();
                        save_h = dvi_h;
                        // Each copy's baseline is its top plus its height, and the next copy
                        // starts leader_ht + lx below this top.
                        cur_v = wrap_add(cur_v, height(leader_box));
                        synch_v();
                        save_v = dvi_v;
                        temp_ptr = leader_box;
                        outer_doing_leaders = doing_leaders;
                        doing_leaders = true;
                        if (type(leader_box) == vlist_node) vlist_out();
                        else hlist_out();
                        doing_leaders = outer_doing_leaders;
                        dvi_v = save_v;
                        dvi_h = save_h;
                        cur_h = left_edge;
                        cur_v = wrap_add(wrap_add(wrap_sub(save_v, height(leader_box)), leader_ht), lx);
                    }
                    cur_v = wrap_sub(edge, 10);
                    goto next_p;
                }
            }
            goto move_past;
        }
        case kern_node:
            cur_v = wrap_add(cur_v, width(p));
            goto next_p;
        default:
            goto next_p;
        }
    fin_rule:
        // A running width takes the enclosing box's width.
        if (is_running(rule_wd)) rule_wd = width(this_box);
        rule_ht = wrap_add(rule_ht, rule_dp);
        // put_rule does not move the position, so cur_v is moved to the rule's bottom first and
        // the rule is drawn upward from there.
        cur_v = wrap_add(cur_v, rule_ht);
        if (rule_ht > 0 && rule_wd > 0) {
            synch_h();
            synch_v();
            dvi_out(put_rule);
            dvi_four(rule_ht);
            dvi_four(rule_wd);
        }
        goto next_p;
    move_past:
        cur_v = wrap_add(cur_v, rule_ht);
    next_p:
        p = link(p);
    }
    prune_movements(save_loc);
    if (cur_s > 0) dvi_pop(save_loc);
    --cur_s;
}

// ---- ship_out ------------------------------------------------------------

void ship_out(pointer p)
{
    integer page_loc;
    int j, k;
    int old_setting;
    if (tracing_output() > 0) {
        print_nl(S(""));
        print_ln();
        print(S("Completed box being shipped out"));
    }
    if (term_offset > max_print_line - 9) print_ln();
    else if (term_offset > 0 || file_offset > 0) print_char(' ');
    print_char('[');
    // Prints \count0 and then every count up to the last nonzero one among 1..9. Counts 5,0,2,0..
    // print as "[5.0.2".
    j = 9;
    while (count(j) == 0 && j > 0) --j;
    for (k = 0; k <= j; ++k) {
        print_int(count(k));
        if (k < j) print_char('.');
    }
    update_terminal();
    if (tracing_output() > 0) {
        print_char(']');
        begin_diagnostic();
        show_box(p);
        end_diagnostic(true);
    }
    // Ship box p out
    // Update the values of max_h and max_v; but if the page is too large, goto done
    if (height(p) > max_dimen || depth(p) > max_dimen || wrap_add(wrap_add(height(p), depth(p)), v_offset()) > max_dimen
        || wrap_add(width(p), h_offset()) > max_dimen) {
        print_err(S("Huge page cannot be shipped out"));
        help2(S("The page just created is more than 18 feet tall or"),
              S("more than 18 feet wide, so I suspect something went wrong."));
        error();
        if (tracing_output() <= 0) {
            begin_diagnostic();
            print_nl(S("The following box has been deleted:"));
            show_box(p);
            end_diagnostic(true);
        }
        goto done;
    }
    // The largest page height and width are kept in max_v and max_h.
    if (height(p) + depth(p) + v_offset() > max_v) max_v = height(p) + depth(p) + v_offset();
    if (width(p) + h_offset() > max_h) max_h = width(p) + h_offset();
    // Initialize variables as ship_out begins
    dvi_h = 0;
    dvi_v = 0;
    cur_h = h_offset();
    dvi_f = null_font;
    ensure_dvi_open();
    // The first page writes the preamble: the DVI numerator and denominator, the magnification,
    // and a comment built in the pool as a scratch string whose length goes out as one byte. The
    // scratch string is then thrown away.
    if (total_pages == 0) {
        dvi_out(pre);
        dvi_out(id_byte);
        dvi_four(25400000);
        dvi_four(473628672);
        prepare_mag();
        dvi_four(mag());
        old_setting = selector;
        selector = new_string;
        print(S(" TeX output "));
        print_int(year());
        print_char('.');
        print_two(month());
        print_char('.');
        print_two(day());
        print_char(':');
        print_two(time() / 60);
        print_two(time() % 60);
        selector = old_setting;
        dvi_out(cur_length());
        for (pool_pointer s = str_start[str_ptr]; s < pool_ptr; ++s) dvi_out(str_pool[s]);
        pool_ptr = str_start[str_ptr];
    }
    page_loc = dvi_offset + dvi_ptr;
    dvi_out(bop);
    for (k = 0; k <= 9; ++k) dvi_four(count(k));
    // Each bop carries the location of the previous bop, so the pages form a backward chain ending
    // at last_bop.
    dvi_four(last_bop);
    last_bop = page_loc;
    cur_v = wrap_add(height(p), v_offset());
    temp_ptr = p;
    if (type(p) == vlist_node) vlist_out();
    else hlist_out();
    dvi_out(eop);
    ++total_pages;
    // Resetting cur_s to -1 means the next page's outermost box again runs at level 0 with no
    // push.
    cur_s = -1;
done:
    if (tracing_output() <= 0) print_char(']');
    dead_cycles = 0;
    update_terminal();
    // Flush the box from memory, showing statistics if requested
    if constexpr (stat_code)
        if (tracing_stats() > 1) {
            print_nl(S("Memory usage before: "));
            print_int(var_used);
            print_char('&');
            print_int(dyn_used);
            print_char(';');
        }
    flush_node_list(p);
    if constexpr (stat_code)
        if (tracing_stats() > 1) {
            print(S(" after: "));
            print_int(var_used);
            print_char('&');
            print_int(dyn_used);
            print(S("; still untouched: "));
            print_int(hi_mem_min - lo_mem_max - 1);
            print_ln();
        }
}

// ---- whatsits at shipout time -------------------------------------------

void special_out(pointer p)
{
    int old_setting;
    // The position is synced first so the special applies at the current point. The token list is
    // printed into a pool string limited to the free pool space. A length under 256 uses xxx1 with
    // a one-byte length, otherwise xxx4.
    synch_h();
    synch_v();
    old_setting = selector;
    selector = new_string;
    show_token_list(link(write_tokens(p)), null, pool_size - pool_ptr);
    selector = old_setting;
    str_room(1);
    if (cur_length() < 256) {
        dvi_out(xxx1);
        dvi_out(cur_length());
    } else {
        dvi_out(xxx4);
        dvi_four(cur_length());
    }
    for (pool_pointer k = str_start[str_ptr]; k < pool_ptr; ++k) dvi_out(str_pool[k]);
    pool_ptr = str_start[str_ptr];
}

void write_out(pointer p)
{
    int old_setting;
    integer old_mode;
    small_number j;
    pointer q, r;
    // Expand macros in the token list and make link(def_ref) point to the result
    q = get_avail();
    // The lists are pushed in reverse, so the scanner reads '{', the \write tokens, '}', then
    // end_write_token. scan_toks expands the group into def_ref.
    info(q) = right_brace_token + '}';
    r = get_avail();
    link(q) = r;
    info(r) = end_write_token;
    ins_list(q);
    begin_token_list(write_tokens(p), write_text);
    q = get_avail();
    info(q) = left_brace_token + '{';
    ins_list(q);
    old_mode = mode();
    mode() = 0;
    cur_cs = write_loc;
    q = scan_toks(false, true);
    get_token();
    // If the text has more '}' than '{', scanning stops early, and what is left up to the end
    // marker is reported and thrown away.
    if (cur_tok != end_write_token) {
        // Recover from an unbalanced write command
        print_err(S("Unbalanced write command"));
        help2(S("On this page there's a \\write with fewer real {'s than }'s."),
              S("I can't handle that very well; good luck."));
        error();
        do {
            get_token();
        } while (cur_tok != end_write_token);
    }
    mode() = old_mode;
    end_token_list();
    old_setting = selector;
    j = write_stream(p);
    if (write_open[j]) {
        // An open stream's number becomes the selector, so printing goes to that stream. Otherwise
        // output goes to the terminal and log, and for stream 17 only to the log when both were
        // selected.
        selector = j;
    } else {
        if (j == 17 && selector == term_and_log) selector = log_only;
        print_nl(S(""));
    }
    token_show(def_ref);
    print_ln();
    flush_list(def_ref);
    selector = old_setting;
}

// A wide character is set at the current position without moving; the box
// that holds it carries its width. A character in the null font has no DVI
// font to select, so it is left out of the DVI.
void out_wide_char(pointer p)
{
    internal_font_number f = wide_char_font(p);
    halfword c = wide_char_code(p);
    // A character in the null font or a font number beyond font_ptr is not output at all.
    if (f == null_font || f > font_ptr) return;
    if (!font_used[f]) {
        dvi_font_def(f);
        font_used[f] = true;
    }
    if (f <= 64 + font_base) {
        dvi_out(f - font_base - 1 + fnt_num_0);
    } else {
        dvi_out(fnt1);
        dvi_out(f - font_base - 1);
    }
    dvi_f = f;
    synch_h();
    synch_v();
    // put2 sets the two-byte code without moving h, so dvi_h needs no update.
    dvi_out(put2);
    dvi_out((c >> 8) & 0xff);
    dvi_out(c & 0xff);
}

void out_what(pointer p)
{
    small_number j;
    switch (subtype(p)) {
    case open_node:
    case write_node:
    case close_node:
        // Do some work that has been queued up for \write
        if (!doing_leaders) {
            j = write_stream(p);
            if (subtype(p) == write_node) {
                write_out(p);
            } else {
                // Opening or closing always first closes a stream that is open. Only streams below
                // 16 can be opened, with .tex as the default extension and prompts until the open
                // works.
                if (write_open[j]) a_close(write_file[j]);
                if (subtype(p) == close_node) {
                    write_open[j] = false;
                } else if (j < 16) {
                    cur_name = open_name(p);
                    cur_area = open_area(p);
                    cur_ext = open_ext(p);
                    if (cur_ext == S("")) cur_ext = S(".tex");
                    pack_cur_name();
                    while (!a_open_out(write_file[j])) prompt_file_name(S("output file name"), S(".tex"));
                    write_open[j] = true;
                }
            }
        }
        break;
    case special_node:
        special_out(p);
        break;
    case language_node:
        // Language whatsits produce no DVI output.
        break;
    case wide_char_node:
        out_wide_char(p);
        break;
    default:
        confusion(S("ext4"));
    }
}

}  // namespace texwx
