// The budget of a run: a bound on the tokens the engine reads (calls of get_next),
// far above what any real document needs, so that a looping source ends with a
// TeX error instead of hanging the program.
#pragma once

namespace texwx {

constexpr long tex_default_token_budget = 20000000;

// The get_next hook that counts against the budget; install it with
// set_get_next_hook. When the budget is spent the run stops with a fatal error.
void tex_token_budget_hook();
// Sets the budget of every following run, and answers it.
void tex_set_token_budget(long budget);
long tex_token_budget();
// Starts counting from zero; the main body does this at the start of each run.
void tex_restart_token_count();
long tex_tokens_read();

// Loops that read no input are bounded by what they do instead. A final pass of line
// breaking always finds breakpoints unless demerits overflow (\adjdemerits=-2^31, say);
// tex.web then repeats the final pass, for ever if nothing changes between passes.
// Identical passes may be repeated this often, and all the passes of one paragraph make
// at most this many calls of try_break, before the run stops as "TeX capacity exceeded".
constexpr int tex_identical_final_passes = 3;
constexpr long tex_max_line_break_steps = 4000000;
// Stops the run as "TeX capacity exceeded, sorry [line breaking passes=...]".
[[noreturn]] void tex_line_break_passes_exceeded(int passes);

// Expansion recurses on the C stack: expand calls the scanners (\number, \ifnum,
// \csname, \the) that call expand again for the next token, \expandafter calls expand
// directly, and a register's number may be another register (\count\count...), which
// scan_int reads by recursion without expanding. Each call of expand and of the scanning
// of an internal quantity is one level; so is each box that hlist_out or vlist_out enter
// while shipping out, since a \write at the bottom of nested boxes expands on the stack
// they leave. Past this depth the run stops as "TeX capacity exceeded, sorry [expansion
// depth=10000]". The engine runs on the program's main thread (8 MB of stack): the
// deepest form, \ifdim with signs, takes some 5.5 MB there in the sanitizer build and
// under 3 MB in the program's. Every other recursion of the engine is bounded by its own
// capacities: groups, math and alignments by the semantic nest and the save stack,
// nested boxes by main memory (some 7,700 levels), the display of a box by \showboxdepth
// and the string pool.
constexpr int tex_max_expand_depth = 10000;

// One level of that recursion, for the length of a call of expand or of the scanner.
class TexExpandLevel {
public:
    TexExpandLevel();
    ~TexExpandLevel();
    TexExpandLevel(const TexExpandLevel&) = delete;
    TexExpandLevel& operator=(const TexExpandLevel&) = delete;
};
// The depth now; zero between runs.
int tex_expand_depth();

}  // namespace texwx
