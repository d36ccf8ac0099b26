// The budget of a run: a bound on the tokens the engine reads (calls of get_next),
// far above what any real document needs, so that a looping source ends with a
// TeX error instead of hanging the program.
#pragma once

namespace texwx {

constexpr long tex_default_token_budget = 20000000;

// The get_next hook that counts against the budget; install it with
// set_get_next_hook. When the budget is spent the run stops with a fatal error.
void tex_token_budget_hook();
// Sets the budget of every following run.
void tex_set_token_budget(long budget);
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

}  // namespace texwx
