// Hooks through which the format maker adds its own branches to the engine: loading
// hyphenation patterns, dumping the format, and starting without a format. The
// program leaves them null; the engine then takes its ordinary branches.
#pragma once

namespace texwx {

using TexInitexAction = void (*)();
using TexInitexStart = bool (*)();

// \patterns: null gives the error that patterns need the format maker.
extern TexInitexAction tex_patterns_hook;
// The first hyphenating pass of a paragraph: the format maker packs its trie here.
extern TexInitexAction tex_init_trie_hook;
// \dump at the end of the job: null prints only that dumping needs the format maker.
extern TexInitexAction tex_dump_hook;
// Replaces initialize in the main body with the format maker's start (strings, tables,
// primitives); false ends the run early.
extern TexInitexStart tex_initex_start_hook;

}  // namespace texwx
