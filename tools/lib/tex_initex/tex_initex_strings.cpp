// The string pool of a fresh engine: the 256 character strings and the fixed strings.
#include "tex_initex/tex_initex.h"

namespace texwx {

namespace {
// Appends one hex digit as a lowercase character: 0..9 as '0'..'9' and 10..15 as 'a'..'f', so 11
// gives 'b'.
void app_lc_hex(integer l)
{
    if (l < 10)
        append_char(l + '0');
    else
        append_char(l - 10 + 'a');
}
} // namespace

bool get_strings_started()
{
    integer k;
    pool_ptr = 0;
    str_ptr = 0;
    str_start[0] = 0;
    // Each of the 256 codes becomes one string. Codes 32..126 stand for themselves; below 64
    // (octal 0100) they get '^^' plus the code + 64, so 1 gives ^^A; 127 gives ^^? (127 - 64);
    // 128..255 get two lowercase hex digits, so 200 gives ^^c8.
    for (k = 0; k <= 255; incr(k)) {
        if ((k < ' ') || (k > '~')) {
            append_char('^');
            append_char('^');
            if (k < 0100)
                append_char(k + 0100);
            else if (k < 0200)
                append_char(k - 0100);
            else {
                app_lc_hex(k / 16);
                app_lc_hex(k % 16);
            }
        } else
            append_char(k);
        make_string();
    }
    for (k = 0; k < tex_pool_count; incr(k)) {
        const char* text = tex_pool_strings[k];
        integer length = 0;
        while (text[length] != 0)
            ++length;
        // Returns false before a fixed string would overflow the pool, leaving string_vacancies
        // characters free, or fill the string table.
        if (pool_ptr + length + string_vacancies > pool_size || str_ptr + 1 >= max_strings)
            return false;
        for (integer j = 0; j < length; ++j)
            append_char(static_cast<unsigned char>(text[j]));
        make_string();
    }
    return true;
}

bool initex_start()
{
    initialize();
    initex_tables();
    if (!get_strings_started())
        return false;
    init_prim();
    // These marks are taken after init_prim, so anything it added to the pool counts as part of
    // the initial strings.
    init_str_ptr = str_ptr;
    init_pool_ptr = pool_ptr;
    fix_date_and_time();
    return true;
}

} // namespace texwx
