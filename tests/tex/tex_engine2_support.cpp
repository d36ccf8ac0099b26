// Engine state and in-memory file set for the engine tests (see the header).
#include "tex_engine2_support.h"

#include "tex/files/tex_file_set.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Map from plain file name to the bytes that open() serves for reading. start_engine clears it, so
// serve_file calls must come after start_engine.
std::map<std::string, std::string>& served()
{
    static std::map<std::string, std::string> files;
    return files;
}

// Text of each written stream, saved when the stream closes and keyed by plain name. A later close
// of the same name replaces the earlier text.
std::map<std::string, std::string>& closed_outputs()
{
    static std::map<std::string, std::string> files;
    return files;
}

// The name as the file set knows it: no area.
std::string plain_name(const char* name)
{
    // A null name is treated as the empty name.
    std::string s = name ? name : "";
    // Kept whole, because cutting at its colon would leave an empty name.
    if (s == "TTY:") return s;
    // Everything up to the last colon is dropped, so "TeXinputs:missing.tex" is looked up as
    // "missing.tex".
    auto colon = s.find_last_of(':');
    if (colon != std::string::npos) s = s.substr(colon + 1);
    return s;
}

// Serves the files given to serve_file and keeps everything written.
class TestFileSet final : public texwx::TexFileProvider {
public:
    // One entry per successful open. The stringstream sits on the heap behind a unique_ptr, so the
    // raw pointer returned by open stays valid while the vector grows and reallocates.
    struct Open {
        std::string name;
        bool writing;
        std::unique_ptr<std::stringstream> stream;
    };
    // Streams opened and not yet closed; written() reads writers that are still open from here.
    std::vector<Open> open_streams;

    // A read gets a fresh stream holding a copy of the served bytes, or nullptr when the name was
    // never served. A write gets an empty stream, and only for the two output names.
    std::basic_ios<char>* open(const char* name, int mode) override
    {
        std::string n = plain_name(name);
        bool writing = (mode & texwx::texio_mode_write) != 0;
        std::string contents;
        if (!writing) {
            auto it = served().find(n);
            if (it == served().end()) return nullptr;
            contents = it->second;
        } else if (n != "texput.dvi" && n != "texput.log") {
            return nullptr;  // like the program's file set: only the run's own outputs
        }
        // contents is still empty on the write path, so an output always starts with nothing in
        // it.
        auto m = std::ios_base::binary | (writing ? std::ios_base::out : std::ios_base::in);
        open_streams.push_back({n, writing, std::make_unique<std::stringstream>(contents, m)});
        // The entry keeps ownership; the engine holds only the raw pointer until it calls close.
        return open_streams.back().stream.get();
    }

    // Finds the entry by pointer, keeps a writer's text in closed_outputs, then destroys the
    // stream. A pointer that matches no entry is ignored.
    void close(std::basic_ios<char>* stream) override
    {
        for (auto it = open_streams.begin(); it != open_streams.end(); ++it) {
            if (it->stream.get() == stream) {
                if (it->writing) closed_outputs()[it->name] = it->stream->str();
                open_streams.erase(it);
                return;
            }
        }
    }
};

// One instance for the whole process; start_engine installs it as the provider at the start of
// every run.
TestFileSet& file_set()
{
    static TestFileSet set;
    return set;
}

} // namespace

// ---- the engine state ----------------------------------------------------

namespace tex2test {

// Fixed system directory; serve_cm_tfm fails when the font is not installed there.
std::string cm_tfm_dir() { return "/usr/share/texlive/texmf-dist/fonts/tfm/public/cm/"; }

// Replaces any earlier bytes for the same name. The name must be plain, with no area, because
// open() looks up plain names.
void serve_file(const std::string& name, const std::string& bytes) { served()[name] = bytes; }

// Reads the whole font file in binary and serves it as font + ".tfm". Returns false without
// serving anything when the file cannot be opened.
bool serve_cm_tfm(const std::string& font)
{
    std::ifstream in(cm_tfm_dir() + font + ".tfm", std::ios::binary);
    if (!in) return false;
    serve_file(font + ".tfm", std::string(std::istreambuf_iterator<char>(in), {}));
    return true;
}

// A stream still open is preferred, which gives the text written so far. Otherwise the text saved
// at the last close is returned, or an empty string if nothing of that name was written.
std::string written(const std::string& name)
{
    for (auto& r : file_set().open_streams)
        if (r.writing && r.name == name) return r.stream->str();
    auto it = closed_outputs().find(name);
    return it == closed_outputs().end() ? std::string() : it->second;
}

namespace {

// Length of log text already handed out by take_log; start_engine resets it each run.
std::size_t log_taken = 0;

// Builds the string pool. The first 256 strings are the printable forms of the character codes,
// and the built-in pool strings follow in order. init_str_ptr and init_pool_ptr then mark where
// strings made later begin.
void init_pool()
{
    pool_ptr = 0;
    str_ptr = 0;
    str_start[0] = 0;
    // Writes a value from 0 to 15 as a lowercase hex digit.
    auto app_lc_hex = [](int l) { append_char(l < 10 ? l + '0' : l - 10 + 'a'); };
    for (int k = 0; k <= 255; ++k) {
        // For example, code 1 becomes "^^A" (1 + 64 = 65), 127 becomes "^^?" (127 - 64 = 63), and
        // 200 becomes "^^c8" (200 / 16 = 12, 200 % 16 = 8).
        if (k < ' ' || k > '~') {
            append_char('^');
            append_char('^');
            if (k < 0100) append_char(k + 0100);
            else if (k < 0200) append_char(k - 0100);
            else {
                app_lc_hex(k / 16);
                app_lc_hex(k % 16);
            }
        } else {
            append_char(k);
        }
        make_string();
    }
    for (str_number k = 0; k < tex_pool_count; ++k) {
        // Each byte is cast to unsigned char so that codes above 127 are not appended as negative
        // values.
        for (const char* c = tex_pool_strings[k]; *c; ++c) append_char(static_cast<unsigned char>(*c));
        make_string();
    }
    init_str_ptr = str_ptr;
    init_pool_ptr = pool_ptr;
}

// Lays out the low static region as glue specs with one reference each. It sets up a single free
// block of 1000 words at rover and fills the high static region with copies of an empty word. The
// memory tests rely on that 1000-word growth step.
void init_memory()
{
    for (integer k = mem_bot + 1; k <= lo_mem_stat_max; ++k) mem[k].sc = 0;
    // Every glue_spec_size-th word from mem_bot begins a static spec. null + 1 gives each of them
    // one reference.
    for (integer k = mem_bot; k <= lo_mem_stat_max; k += glue_spec_size) {
        glue_ref_count(k) = null + 1;
        stretch_order(k) = normal;
        shrink_order(k) = normal;
    }
    stretch(fil_glue) = unity;
    stretch_order(fil_glue) = fil;
    stretch(fill_glue) = unity;
    stretch_order(fill_glue) = fill;
    stretch(ss_glue) = unity;
    stretch_order(ss_glue) = fil;
    shrink(ss_glue) = unity;
    shrink_order(ss_glue) = fil;
    stretch(fil_neg_glue) = -unity;
    stretch_order(fil_neg_glue) = fil;
    // The only free block links to itself in both directions through llink and rlink, so the
    // variable-size free list is a circle of one.
    rover = lo_mem_stat_max + 1;
    link(rover) = empty_flag;
    node_size(rover) = 1000;
    llink(rover) = rover;
    rlink(rover) = rover;
    // lo_mem_max sits just past the 1000-word block. Its cleared word becomes the template copied
    // over the whole high static region.
    lo_mem_max = rover + 1000;
    link(lo_mem_max) = null;
    info(lo_mem_max) = null;
    for (integer k = hi_mem_stat_min; k <= mem_top; ++k) mem[k] = mem[lo_mem_max];
    // the special list heads and constant nodes
    info(omit_template) = end_template_token;
    link(end_span) = max_quarterword + 1;
    info(end_span) = null;
    type(last_active) = hyphenated;
    line_number(last_active) = max_halfword;
    subtype(last_active) = 0;
    subtype(page_ins_head) = 255;
    type(page_ins_head) = split_up;
    link(page_ins_head) = page_ins_head;
    type(page_head) = glue_node;
    subtype(page_head) = normal;
    // With avail empty, get_avail takes words just below hi_mem_min. OneWordNodesComeFromTheTop
    // checks this.
    avail = null;
    mem_end = mem_top;
    hi_mem_min = hi_mem_stat_min;
    var_used = lo_mem_stat_max + 1 - mem_bot;
    dyn_used = hi_mem_stat_usage;
}

// Fills the table region by region. In each region one prototype entry is set first, then copied
// over the rest of the region, so a prototype must be complete before its copy loop runs.
void init_eqtb()
{
    eq_type(undefined_control_sequence) = undefined_cs;
    equiv(undefined_control_sequence) = null;
    eq_level(undefined_control_sequence) = level_zero;
    for (integer k = active_base; k <= undefined_control_sequence - 1; ++k)
        eqtb[k] = eqtb[undefined_control_sequence];
    equiv(glue_base) = zero_glue;
    eq_level(glue_base) = level_one;
    eq_type(glue_base) = glue_ref;
    for (integer k = glue_base + 1; k <= local_base - 1; ++k) eqtb[k] = eqtb[glue_base];
    // Every glue entry now points at zero_glue, so its count rises by the number of entries,
    // local_base - glue_base.
    glue_ref_count(zero_glue) = glue_ref_count(zero_glue) + local_base - glue_base;
    par_shape_ptr() = null;
    eq_type(par_shape_loc) = shape_ref;
    eq_level(par_shape_loc) = level_one;
    // Token-list parameters and the 256 toks registers copy the undefined entry, whose equiv is
    // null.
    for (integer k = output_routine_loc; k <= toks_base + 255; ++k) eqtb[k] = eqtb[undefined_control_sequence];
    box(0) = null;
    eq_type(box_base) = box_ref;
    eq_level(box_base) = level_one;
    for (integer k = box_base + 1; k <= box_base + 255; ++k) eqtb[k] = eqtb[box_base];
    cur_font() = null_font;
    eq_type(cur_font_loc) = data;
    eq_level(cur_font_loc) = level_one;
    for (integer k = math_font_base; k <= math_font_base + 47; ++k) eqtb[k] = eqtb[cur_font_loc];
    equiv(cat_code_base) = 0;
    eq_type(cat_code_base) = data;
    eq_level(cat_code_base) = level_one;
    // This copy covers the character code tables; the loop below then sets each code for every
    // character.
    for (integer k = cat_code_base + 1; k <= int_base - 1; ++k) eqtb[k] = eqtb[cat_code_base];
    for (integer k = 0; k <= 255; ++k) {
        cat_code(k) = other_char;
        math_code(k) = k;
        sf_code(k) = 1000;
    }
    cat_code(carriage_return) = car_ret;
    cat_code(' ') = spacer;
    cat_code('\\') = escape;
    cat_code('%') = comment;
    cat_code(invalid_code) = invalid_char;
    cat_code(null_code) = ignore;
    for (integer k = '0'; k <= '9'; ++k) math_code(k) = k + var_code;
    for (integer k = 'A'; k <= 'Z'; ++k) {
        cat_code(k) = letter;
        cat_code(k + 'a' - 'A') = letter;
        // Letters get var_code plus 0x100 plus the code, so 'A' (65) gets var_code + 321.
        math_code(k) = k + var_code + 0x100;
        math_code(k + 'a' - 'A') = k + 'a' - 'A' + var_code + 0x100;
        lc_code(k) = k + 'a' - 'A';
        lc_code(k + 'a' - 'A') = k + 'a' - 'A';
        uc_code(k) = k;
        uc_code(k + 'a' - 'A') = k;
        // Only uppercase letters get 999; lowercase letters keep the 1000 set above.
        sf_code(k) = 999;
    }
    // All integer parameters start at zero, and the lines below set the few that do not.
    for (integer k = int_base; k <= del_code_base - 1; ++k) eqtb[k].int_ = 0;
    mag() = 1000;
    tolerance() = 10000;
    hang_after() = 1;
    max_dead_cycles() = 25;
    escape_char() = '\\';
    end_line_char() = carriage_return;
    // Every delimiter code is -1 except the one for '.', which is 0.
    for (integer k = 0; k <= 255; ++k) del_code(k) = -1;
    del_code('.') = 0;
    for (integer k = dimen_base; k <= eqtb_size; ++k) eqtb[k].sc = 0;
    for (integer k = int_base; k <= eqtb_size; ++k) xeq_level[k] = level_one;
    // Fixed clock values make every banner identical. time counts minutes, so 12 * 60 gives the
    // 720 that \the\time shows in the fixed-value test.
    time() = 12 * 60;
    day() = 4;
    month() = 7;
    year() = 1776;
}

// Sets up only the null font. font_bc 1 above font_ec 0 leaves it an empty character range.
// fmem_ptr 7 matches the seven font_info words, 0 to 6, zeroed at the end.
void init_fonts()
{
    font_ptr = null_font;
    fmem_ptr = 7;
    font_name[null_font] = S("nullfont");
    font_area[null_font] = S("");
    hyphen_char[null_font] = '-';
    skew_char[null_font] = -1;
    bchar_label[null_font] = non_address;
    font_bchar[null_font] = non_char();
    font_false_bchar[null_font] = non_char();
    font_bc[null_font] = 1;
    font_ec[null_font] = 0;
    font_size[null_font] = 0;
    font_dsize[null_font] = 0;
    char_base[null_font] = 0;
    width_base[null_font] = 0;
    height_base[null_font] = 0;
    depth_base[null_font] = 0;
    italic_base[null_font] = 0;
    lig_kern_base[null_font] = 0;
    kern_base[null_font] = 0;
    exten_base[null_font] = 0;
    font_glue[null_font] = null;
    font_params[null_font] = 7;
    param_base[null_font] = -1;
    for (integer k = 0; k <= 6; ++k) font_info[k].sc = 0;
}

} // namespace

// Steps that need the string pool come after init_pool: init_fonts uses S("nullfont"), and
// magic_offset reads str_start. Files to be served must be given after this call, since it clears
// served().
void start_engine()
{
    texio_close_all();
    set_tex_file_provider(&file_set());
    served().clear();
    closed_outputs().clear();
    log_taken = 0;
    initialize();
    init_memory();
    init_eqtb();
    init_pool();
    init_fonts();
    magic_offset = str_start[math_spacing] - 9 * ord_noad;
    format_ident = S(" (INITEX)");
    // A transcript that is open, with batch mode sending everything to it.
    texio_rewrite(log_file, 1, "texput.log");
    log_opened = true;
    job_name = S("texput");
    output_file_name = 0;
    name_in_progress = false;
    interaction = batch_mode;
    selector = log_only;
    history = spotless;
    // An empty current input line.
    input_ptr = 0;
    // loc 1 past limit 0 makes the current line already used up, so the first read moves on to the
    // next line.
    state() = mid_line;
    start() = 1;
    index() = 0;
    loc() = 1;
    limit() = 0;
    name() = 0;
    line = 0;
    first = 1;
    last = 1;
    align_state = 1000000;
    mode() = vmode;
    // head and tail both at contrib_head make the current vertical list empty.
    head() = contrib_head;
    tail() = contrib_head;
    prev_depth() = ignore_depth;
    mode_line() = 0;
    prev_graf() = 0;
}

// Returns only the log text added since the last call. For example, with 120 bytes written and 100
// already taken, it returns the last 20 and records 120. std::min gives an empty string if the log
// is shorter than what was taken.
std::string take_log()
{
    std::string all = written("texput.log");
    std::string fresh = all.substr(std::min(log_taken, all.size()));
    log_taken = all.size();
    return fresh;
}

// Each call makes a new string, even for text already in the pool.
str_number make_tex_string(const std::string& text)
{
    for (char c : text) append_char(static_cast<unsigned char>(c));
    return make_string();
}

internal_font_number load_font(const std::string& name, scaled size)
{
    // The name becomes a new pool string, with an empty area.
    return read_font_info(null_cs, make_tex_string(name), S(""), size);
}

pointer char_node(internal_font_number f, int c)
{
    // A one-word node from the top region; c is cut to a quarterword.
    pointer p = get_avail();
    font(p) = f;
    character(p) = quarterword(c);
    return p;
}

pointer glue_node_of(scaled w, scaled st, int st_order, scaled sh, int sh_order)
{
    // The new spec starts as a copy of zero_glue; each field is then overwritten.
    pointer g = new_spec(zero_glue);
    width(g) = w;
    stretch(g) = st;
    stretch_order(g) = quarterword(st_order);
    shrink(g) = sh;
    shrink_order(g) = quarterword(sh_order);
    pointer p = new_glue(g);
    glue_ref_count(g) = null;  // new_glue added a reference; the spec now has one owner
    return p;
}

pointer kern_node_of(scaled w) { return new_kern(w); }

pointer rule_node_of(scaled w, scaled h, scaled d)
{
    pointer p = new_rule();
    width(p) = w;
    height(p) = h;
    depth(p) = d;
    return p;
}

// Links each node to the next and returns the first. The last node's link keeps whatever it held.
// For {a, b, c}, a links to b and b to c. An empty vector gives null.
pointer chain(const std::vector<pointer>& nodes)
{
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k) link(nodes[k]) = nodes[k + 1];
    return nodes.empty() ? null : nodes.front();
}

std::string finish_dvi()
{
    // Levels above zero are closed with pop; reaching level 0 ends the page and counts it. The
    // loop stops at -1.
    while (cur_s > -1) {
        if (cur_s > 0) {
            dvi_out(pop);
        } else {
            dvi_out(eop);
            incr(total_pages);
        }
        decr(cur_s);
    }
    // With no page there is no postamble, and the file is left as it is.
    if (total_pages == 0) return std::string();
    dvi_out(post);
    dvi_four(last_bop);
    // The post byte and its four-byte pointer were just written, so five bytes back is the offset
    // of the post byte itself.
    last_bop = dvi_offset + dvi_ptr - 5;
    dvi_four(25400000);
    dvi_four(473628672);
    prepare_mag();
    dvi_four(mag());
    dvi_four(max_v);
    dvi_four(max_h);
    dvi_out(max_push / 256);
    dvi_out(max_push % 256);
    dvi_out((total_pages / 256) % 256);
    dvi_out(total_pages % 256);
    // Fonts are defined from the highest number down, and only those marked used; the null font at
    // font_base is never defined.
    for (integer f = font_ptr; f > font_base; --f)
        if (font_used[f]) dvi_font_def(internal_font_number(f));
    dvi_out(post_post);
    dvi_four(last_bop);
    dvi_out(id_byte);
    // Writes four to seven padding bytes; if dvi_buf_size - dvi_ptr is 6, k is 4 + 2 = 6.
    integer k = 4 + ((dvi_buf_size - dvi_ptr) % 4);
    while (k > 0) {
        dvi_out(223);
        decr(k);
    }
    // When dvi_limit is half_buf, the upper half is written first, then bytes 0 to dvi_ptr - 1.
    if (dvi_limit == half_buf) write_dvi(half_buf, dvi_buf_size - 1);
    if (dvi_ptr > 0) write_dvi(0, dvi_ptr - 1);
    b_close(dvi_file);
    // The text was saved into closed_outputs by close, so it can be read after b_close.
    return written("texput.dvi");
}

}  // namespace tex2test
