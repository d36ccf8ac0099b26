// The loaded format kept in memory (tex_part50_loaded_format.h): the variables of
// §1299-§1327 that the undumping sets, copied out after the first load and back in
// at the start of every later run with the same key.
#include "tex/engine/tex_part50_loaded_format.h"

#include <cstring>
#include <string>
#include <vector>

#include "tex/engine/tex_base.h"

namespace texwx {

namespace {

// Everything load_fmt_file writes, in the order it reads them.
#define TEX_LOADED_FORMAT_STATE(X)                                                                    \
    X(str_pool) X(str_start) X(pool_ptr) X(str_ptr) X(init_str_ptr) X(init_pool_ptr)                   \
    X(lo_mem_max) X(rover) X(mem) X(hi_mem_min) X(avail) X(mem_end) X(var_used) X(dyn_used)             \
    X(eqtb) X(par_loc) X(par_token) X(write_loc) X(hash_used) X(hash) X(cs_count)                       \
    X(fmem_ptr) X(font_info) X(font_ptr) X(font_check) X(font_size) X(font_dsize) X(font_params)        \
    X(hyphen_char) X(skew_char) X(font_name) X(font_area) X(font_bc) X(font_ec) X(char_base)            \
    X(width_base) X(height_base) X(depth_base) X(italic_base) X(lig_kern_base) X(kern_base)             \
    X(exten_base) X(param_base) X(font_glue) X(bchar_label) X(font_bchar) X(font_false_bchar)           \
    X(hyph_word) X(hyph_list) X(hyph_count) X(trie) X(hyf_distance) X(hyf_num) X(hyf_next)              \
    X(op_start) X(interaction) X(format_ident)

std::size_t state_size()
{
    std::size_t n = 0;
#define TEX_ADD_SIZE(v) n += sizeof(v);
    TEX_LOADED_FORMAT_STATE(TEX_ADD_SIZE)
#undef TEX_ADD_SIZE
    return n;
}

struct KeptFormat {
    std::uint64_t key = 0;
    std::string name;  // the format name after "&" on the first line
    std::vector<unsigned char> bytes;
};

std::uint64_t current_key = 0;
KeptFormat kept;

// The format name open_fmt_file reads from the first line: after "&" up to a blank
// (buffer[last] is a blank then). Empty when the line names none.
std::string format_name_in_buffer(integer& end)
{
    end = loc();
    if (buffer[loc()] != '&') return {};
    buffer[last] = ' ';
    end = loc() + 1;
    while (buffer[end] != ' ') incr(end);
    return std::string(reinterpret_cast<const char*>(buffer) + loc() + 1,
                       static_cast<std::size_t>(end - loc() - 1));
}

}  // namespace

void tex_set_loaded_format_key(std::uint64_t key) { current_key = key; }

bool tex_restore_loaded_format()
{
    if (current_key == 0 || kept.key != current_key) return false;
    integer end = 0;
    if (format_name_in_buffer(end) != kept.name) return false;
    const unsigned char* from = kept.bytes.data();
#define TEX_COPY_IN(v)                       \
    std::memcpy(&(v), from, sizeof(v));      \
    from += sizeof(v);
    TEX_LOADED_FORMAT_STATE(TEX_COPY_IN)
#undef TEX_COPY_IN
    loc() = end;
    return true;
}

void tex_keep_loaded_format()
{
    if (current_key == 0) return;
    // open_fmt_file has moved loc past the name; read it back from the line's start.
    const integer saved_loc = loc();
    loc() = start();
    while (loc() < last && buffer[loc()] == ' ') incr(loc());
    integer end = 0;
    std::string name = format_name_in_buffer(end);
    loc() = saved_loc;
    if (end != saved_loc) return;  // the line named no format, or another was opened
    kept.key = current_key;
    kept.name = std::move(name);
    kept.bytes.resize(state_size());
    unsigned char* to = kept.bytes.data();
#define TEX_COPY_OUT(v)                      \
    std::memcpy(to, &(v), sizeof(v));        \
    to += sizeof(v);
    TEX_LOADED_FORMAT_STATE(TEX_COPY_OUT)
#undef TEX_COPY_OUT
}

}  // namespace texwx
