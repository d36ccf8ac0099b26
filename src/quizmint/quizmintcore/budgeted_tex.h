#pragma once
// The TeX runs that a question's inputs make (a drop-down's typeset items, an
// expression's preview) under the LuaBudget in force, as the question's code runs: none
// once the budget is spent, each stopped where what is left of it runs out, and what a
// run reads and takes charged to it. Without a budget in force a run is TeX's own.
#include "tex/dvi/tex_result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <wx/string.h>

namespace texwx {
class TexException;
}

namespace qm {

// Instructions of the budget that one token TeX reads costs: about the time a token
// takes, counted in the time of Lua instructions.
constexpr std::size_t instructionsPerTexToken = 8;

// run_tex under the budget in force: std::nullopt when the budget is spent (the question
// has failed with its limit); throws what run_tex throws, also when the budget ran out
// during the run (which fails the question with the instruction limit).
std::optional<TexResult> runBudgetedTex(const wxString& source, double hsizeMm);

// Why a run of TeX stopped, in one line: the exception's text and TeX's first error
// ("TeX returned an error code: TeX capacity exceeded, sorry [main memory size=...]");
// the whole log would bury it.
std::string texStopText(const texwx::TexException& stop);

} // namespace qm
