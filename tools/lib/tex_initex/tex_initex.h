// The engine started without a format: the pool of fixed strings, the initial tables
// and every primitive. Tool-only (the format maker and the engine tests use it); the
// program itself always starts from a format.
#pragma once

#include "tex/engine/tex_base.h"

namespace texwx {

// Globals that only the format maker has: the hyphenation trie while it is built.
struct TrieOpHash {
    integer data[2 * trie_op_size + 1];
    integer& operator[](integer k) { return data[k + trie_op_size]; }
};
extern TrieOpHash trie_op_hash;
extern quarterword trie_used[256];
extern ASCII_code trie_op_lang[trie_op_size + 1];
extern quarterword trie_op_val[trie_op_size + 1];
extern integer trie_op_ptr;
extern packed_ASCII_code trie_c[trie_size + 1];
extern quarterword trie_o[trie_size + 1];
extern trie_pointer trie_l[trie_size + 1];
extern trie_pointer trie_r[trie_size + 1];
extern trie_pointer trie_ptr;
extern trie_pointer trie_hash[trie_size + 1];
extern bool trie_taken[trie_size + 1];
extern trie_pointer trie_min[256];
extern trie_pointer trie_max;
extern bool trie_not_ready;
inline trie_pointer& trie_root()
{
    return trie_l[0];
}

// Strings 0-255 (the printable forms of the character codes) and the fixed strings
// of the engine, in their numbering. False when the pool is too small.
bool get_strings_started();
// The initial contents of mem, eqtb, hash, the font tables and the trie.
void initex_tables();
// Enters one primitive: its name (a fixed string, or a character code for a
// one-character name), command code and modifier.
void primitive(str_number s, quarterword c, halfword o);
// Enters every primitive of the engine.
void init_prim();

// A complete start without a format: initialize, strings, tables, primitives, the
// fixed date; leaves init_str_ptr/init_pool_ptr set and format_ident " (INITEX)".
// Returns false when the strings do not fit.
bool initex_start();

} // namespace texwx
