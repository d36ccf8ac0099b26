// The string pool.
#include "tex/engine/tex_base.h"

namespace texwx {

// Builds and compares strings in the pool, where string s is the str_pool range from str_start[s]
// up to str_start[s+1]. make_string seals the characters appended since the last string, and the
// comparisons walk that range.
str_number make_string() {
    str_number Result;

    if (str_ptr == max_strings) overflow(S("number of strings"), max_strings - init_str_ptr);
    incr(str_ptr);
    // If nothing was appended since the last string, the new string has length zero.
    str_start[str_ptr] = pool_ptr;
    Result = str_ptr - 1;
    return Result;
}

bool str_eq_buf(str_number s, integer k) {
    bool Result;
    pool_pointer j;
    bool result;

    j = str_start[s];
    // Only length(s) characters are compared, so buffer text that merely begins with s also
    // matches.
    while (j < str_start[s + 1]) {
        if (so(str_pool[j]) != buffer[k]) {
            result = false;
            goto not_found;
        }
        incr(j);
        incr(k);
    }
    result = true;
not_found:
    Result = result;
    return Result;
}

bool str_eq_str(str_number s, str_number t) {
    bool Result;
    pool_pointer j;
    pool_pointer k;
    bool result;

    result = false;
    if (length(s) != length(t)) goto not_found;
    j = str_start[s];
    k = str_start[t];
    while (j < str_start[s + 1]) {
        if (str_pool[j] != str_pool[k]) goto not_found;
        incr(j);
        incr(k);
    }
    result = true;
not_found:
    Result = result;
    return Result;
}

}  // namespace texwx
