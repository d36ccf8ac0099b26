// Engine state and in-memory file set for the engine tests (see the header).
#include "tex_engine_state_support.h"

#include "tex/files/tex_file_set.h"
#include "tex_initex/tex_initex.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// The contents the engine may read, keyed by plain name; a function-local static built on first
// use, which start_engine clears.
std::map<std::string, std::string>& served()
{
    static std::map<std::string, std::string> files;
    return files;
}

// The text of each output stream at its close, keyed by name; a later close under the same name
// replaces it.
std::map<std::string, std::string>& closed_outputs()
{
    static std::map<std::string, std::string> files;
    return files;
}

// The name as the file set knows it: no area.
std::string plain_name(const char* name)
{
    // A null name counts as empty; "TTY:" keeps its colon, and any other name loses everything up
    // to its last colon, so "TeXfonts:cmr10.tfm" becomes "cmr10.tfm".
    std::string s = name ? name : "";
    if (s == "TTY:")
        return s;
    auto colon = s.find_last_of(':');
    if (colon != std::string::npos)
        s = s.substr(colon + 1);
    return s;
}

// Serves the files given to serve_file and keeps everything written.
class TestFileSet final : public texwx::TexFileProvider {
public:
    struct Open {
        std::string name;
        bool writing;
        std::unique_ptr<std::stringstream> stream;
    };
    // Streams still open, each owned here through its unique_ptr; the pointer handed to the engine
    // stays valid until close erases the entry.
    std::vector<Open> open_streams;

    std::basic_ios<char>* open(const char* name, int mode) override
    {
        std::string n = plain_name(name);
        bool writing = (mode & texwx::texio_mode_write) != 0;
        std::string contents;
        // A read needs a served file, else nullptr; a write starts from an empty string.
        if (!writing) {
            auto it = served().find(n);
            if (it == served().end())
                return nullptr;
            contents = it->second;
        } else if (n != "texput.dvi" && n != "texput.log") {
            return nullptr; // like the program's file set: only the run's own outputs
        }
        auto m = std::ios_base::binary | (writing ? std::ios_base::out : std::ios_base::in);
        open_streams.push_back({n, writing, std::make_unique<std::stringstream>(contents, m)});
        return open_streams.back().stream.get();
    }

    void close(std::basic_ios<char>* stream) override
    {
        // Streams are matched by address, and a pointer not found here is ignored; closing a
        // written stream keeps its text in closed_outputs.
        for (auto it = open_streams.begin(); it != open_streams.end(); ++it) {
            if (it->stream.get() == stream) {
                if (it->writing)
                    closed_outputs()[it->name] = it->stream->str();
                open_streams.erase(it);
                return;
            }
        }
    }
};

// The one provider that start_engine hands to the engine.
TestFileSet& file_set()
{
    static TestFileSet set;
    return set;
}

} // namespace

// ---- the engine state ----------------------------------------------------

namespace engine_state_test {

std::string cm_tfm_dir()
{
    return "/usr/share/texlive/texmf-dist/fonts/tfm/public/cm/";
}

void serve_file(const std::string& name, const std::string& bytes)
{
    served()[name] = bytes;
}

bool serve_cm_tfm(const std::string& font)
{
    // Reads the whole metric file in binary; when it cannot be opened, false is returned and
    // nothing is served.
    std::ifstream in(cm_tfm_dir() + font + ".tfm", std::ios::binary);
    if (!in)
        return false;
    serve_file(font + ".tfm", std::string(std::istreambuf_iterator<char>(in), {}));
    return true;
}

std::string written(const std::string& name)
{
    // An output still open is read from its live stream, so bytes written before the close are
    // visible; otherwise the text kept at close, or empty when the name was never written.
    for (auto& r : file_set().open_streams)
        if (r.writing && r.name == name)
            return r.stream->str();
    auto it = closed_outputs().find(name);
    return it == closed_outputs().end() ? std::string() : it->second;
}

namespace {

// How many bytes of the log take_log has already returned.
std::size_t log_taken = 0;

} // namespace

void start_engine()
{
    // Streams of an earlier run are closed before the maps are cleared, so outputs they store on
    // closing are discarded too.
    texio_close_all();
    set_tex_file_provider(&file_set());
    served().clear();
    closed_outputs().clear();
    log_taken = 0;
    // INITEX's tables and string pool, without any primitive.
    initialize();
    initex_tables();
    if (!get_strings_started())
        throw std::runtime_error("the string pool is too small");
    // Recording str_ptr and pool_ptr here marks every string so far as part of the initial pool;
    // strings a test makes come after them.
    init_str_ptr = str_ptr;
    init_pool_ptr = pool_ptr;
    fix_date_and_time();
    magic_offset = str_start[math_spacing] - 9 * ord_noad;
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
    state() = mid_line;
    start() = 1;
    index() = 0;
    // loc past limit (1 against 0) means nothing remains to be read on the current line.
    loc() = 1;
    limit() = 0;
    name() = 0;
    line = 0;
    first = 1;
    last = 1;
    align_state = 1000000;
    mode() = vmode;
    // head and tail both at contrib_head make an empty list in vertical mode.
    head() = contrib_head;
    tail() = contrib_head;
    prev_depth() = ignore_depth;
    mode_line() = 0;
    prev_graf() = 0;
}

std::string take_log()
{
    std::string all = written("texput.log");
    // std::min guards against a log shorter than what was taken; with 120 bytes written and 80
    // taken, the last 40 are returned and 120 recorded.
    std::string fresh = all.substr(std::min(log_taken, all.size()));
    log_taken = all.size();
    return fresh;
}

str_number make_tex_string(const std::string& text)
{
    // Each byte goes through unsigned char so codes above 127 keep their value; empty text makes
    // an empty string.
    for (char c : text)
        append_char(static_cast<unsigned char>(c));
    return make_string();
}

internal_font_number load_font(const std::string& name, scaled size)
{
    return read_font_info(null_cs, make_tex_string(name), S(""), size);
}

pointer char_node(internal_font_number f, int c)
{
    pointer p = get_avail();
    font(p) = f;
    character(p) = quarterword(c);
    return p;
}

pointer glue_node_of(scaled w, scaled st, int st_order, scaled sh, int sh_order)
{
    pointer g = new_spec(zero_glue);
    width(g) = w;
    stretch(g) = st;
    stretch_order(g) = quarterword(st_order);
    shrink(g) = sh;
    shrink_order(g) = quarterword(sh_order);
    pointer p = new_glue(g);
    glue_ref_count(g) = null; // new_glue added a reference; the spec now has one owner
    return p;
}

pointer kern_node_of(scaled w)
{
    return new_kern(w);
}

pointer rule_node_of(scaled w, scaled h, scaled d)
{
    pointer p = new_rule();
    width(p) = w;
    height(p) = h;
    depth(p) = d;
    return p;
}

pointer chain(const std::vector<pointer>& nodes)
{
    // Only links between neighbours are set; the last node's link is left as it was.
    for (std::size_t k = 0; k + 1 < nodes.size(); ++k)
        link(nodes[k]) = nodes[k + 1];
    return nodes.empty() ? null : nodes.front();
}

std::string finish_dvi()
{
    // cur_s counts open levels: each level above 0 is closed with pop, level 0 is a page still
    // open and gets eop and a page count, and -1 means no page is open.
    while (cur_s > -1) {
        if (cur_s > 0) {
            dvi_out(pop);
        } else {
            dvi_out(eop);
            incr(total_pages);
        }
        decr(cur_s);
    }
    // With no page, no postamble is written, dvi_file is not closed and empty text is returned.
    if (total_pages == 0)
        return std::string();
    dvi_out(post);
    dvi_four(last_bop);
    // Five bytes (post and the four of the pointer) have gone out since post, so this is post's
    // own offset, written again after post_post.
    last_bop = dvi_offset + dvi_ptr - 5;
    dvi_four(25400000);
    dvi_four(473628672);
    prepare_mag();
    dvi_four(mag());
    dvi_four(max_v);
    dvi_four(max_h);
    // max_push and total_pages go out as two bytes each, high byte first.
    dvi_out(max_push / 256);
    dvi_out(max_push % 256);
    dvi_out((total_pages / 256) % 256);
    dvi_out(total_pages % 256);
    // Each font marked used gets its definition, from the newest font down.
    for (integer f = font_ptr; f > font_base; --f)
        if (font_used[f])
            dvi_font_def(internal_font_number(f));
    dvi_out(post_post);
    dvi_four(last_bop);
    dvi_out(id_byte);
    // The file ends with four to seven padding bytes; when dvi_buf_size - dvi_ptr is 10, k is 4 +
    // 2 = 6.
    integer k = 4 + ((dvi_buf_size - dvi_ptr) % 4);
    while (k > 0) {
        dvi_out(223);
        decr(k);
    }
    // When dvi_limit is half_buf the second half of the buffer holds unwritten bytes, so it goes
    // out before the first dvi_ptr bytes.
    if (dvi_limit == half_buf)
        write_dvi(half_buf, dvi_buf_size - 1);
    if (dvi_ptr > 0)
        write_dvi(0, dvi_ptr - 1);
    b_close(dvi_file);
    return written("texput.dvi");
}

} // namespace engine_state_test
