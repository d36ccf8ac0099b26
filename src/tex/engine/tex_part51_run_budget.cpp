#include "tex/engine/tex_part51_run_budget.h"

#include "tex/engine/tex_base.h"

namespace texwx {

namespace {
long budget = tex_default_token_budget;
long tokens_read = 0;
int expand_depth = 0;
}  // namespace

void tex_set_token_budget(long b) { budget = b; }

long tex_token_budget() { return budget; }

void tex_restart_token_count()
{
    tokens_read = 0;
    expand_depth = 0;  // a run that stopped inside the recursion left its count behind
}

long tex_tokens_read() { return tokens_read; }

namespace {

// overflow() of tex.web §94 with a name that is not in the string pool.
[[noreturn]] void capacity_exceeded(const char* what, integer n)
{
    normalize_selector();
    print_err(S("TeX capacity exceeded, sorry ["));
    for (const char* c = what; *c != 0; ++c) print_char(static_cast<unsigned char>(*c));
    print_char('=');
    print_int(n);
    print_char(']');
    help2(S("If you really absolutely need more capacity,"), S("you can ask a wizard to enlarge me."));
    succumb();
}

}  // namespace

void tex_token_budget_hook()
{
    if (++tokens_read <= budget) return;
    tokens_read = 0;  // the error below reads no more input, but keep it from recurring
    capacity_exceeded("token budget", static_cast<integer>(budget > 2147483647 ? 2147483647 : budget));
}

TexExpandLevel::TexExpandLevel()
{
    if (++expand_depth > tex_max_expand_depth) {
        expand_depth = 0;  // the error below expands nothing more
        capacity_exceeded("expansion depth", tex_max_expand_depth);
    }
}

TexExpandLevel::~TexExpandLevel()
{
    if (expand_depth > 0) --expand_depth;
}

int tex_expand_depth() { return expand_depth; }

void tex_line_break_passes_exceeded(int passes)
{
    capacity_exceeded("line breaking passes", passes);
}

}  // namespace texwx
