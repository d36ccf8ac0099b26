// The format maker's half of the engine: \patterns builds the hyphenation trie,
// \dump writes the format. Tool-only.
#pragma once

#include "tex_initex/tex_initex.h"

namespace texwx {

// Hyphenation patterns.
quarterword new_trie_op(small_number d, small_number n, quarterword v);
trie_pointer trie_node(trie_pointer p);
trie_pointer compress_trie(trie_pointer p);
void first_fit(trie_pointer p);
void trie_pack(trie_pointer p);
void trie_fix(trie_pointer p);
void new_patterns();
void init_trie();

// Dumping.
void sort_avail();
void store_fmt_file();

// Points the engine's hooks at the procedures above and at the start without a
// format; remove_initex_hooks puts the engine back as the program uses it.
void install_initex_hooks();
void remove_initex_hooks();

} // namespace texwx
