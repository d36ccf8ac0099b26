// What a format must be for this engine: its first word, and the check of the
// contents it brought, run after every word of it has been read.
#pragma once

#include "tex/engine/tex_types.h"

namespace texwx {

// The first word of every format: the check value of the engine's fixed strings.
constexpr integer format_check_word = 528022900;

// Checks every pointer, string number, font base, trie entry and hyphenation op that
// a loaded format brought, so that nothing in it can lead the engine outside its
// tables or into an endless walk. trie_top and op_top are the sizes read; ops_of the
// number of ops of each language.
bool format_contents_valid(integer trie_top, integer op_top, const integer ops_of[256]);

// Puts the list heads at fixed places in upper memory back into the state every
// format leaves them in (empty page, contributions and insertions; the constant
// fields the line breaker and alignments rely on), whatever the format brought.
void restore_fixed_list_heads();

// Which check refused the last format (for diagnostics), empty when it passed.
extern const char* format_check_failure;

}  // namespace texwx
