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

}  // namespace texwx
