// Globals of the format maker (the hyphenation trie while it is built).
#include "tex_initex/tex_initex.h"

namespace texwx {

TrieOpHash trie_op_hash;
quarterword trie_used[256];
ASCII_code trie_op_lang[trie_op_size + 1];
quarterword trie_op_val[trie_op_size + 1];
integer trie_op_ptr;
packed_ASCII_code trie_c[trie_size + 1];
quarterword trie_o[trie_size + 1];
trie_pointer trie_l[trie_size + 1];
trie_pointer trie_r[trie_size + 1];
trie_pointer trie_ptr;
trie_pointer trie_hash[trie_size + 1];
bool trie_taken[trie_size + 1];
trie_pointer trie_min[256];
trie_pointer trie_max;
bool trie_not_ready;

} // namespace texwx
