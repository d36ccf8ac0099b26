#include "quizmint/quizmintcore/budgeted_tex.h"

#include "quizmint/quizmintcore/lua_engine.h"
#include "tex/engine/tex_part51_run_budget.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"

#include <algorithm>
#include <cstdint>

namespace qm {

namespace {

// Gives TeX's token budget back as it was on every way out.
class TokenBudget {
public:
    explicit TokenBudget(long tokens) : previous(texwx::tex_token_budget()) { texwx::tex_set_token_budget(tokens); }
    ~TokenBudget() { texwx::tex_set_token_budget(previous); }
    TokenBudget(const TokenBudget&) = delete;
    TokenBudget& operator=(const TokenBudget&) = delete;

private:
    long previous;
};

} // namespace

std::optional<TexResult> runBudgetedTex(const wxString& source, double hsizeMm)
{
    if (!luaEngine.mayWorkOutsideLua())
        return std::nullopt;
    const std::size_t left = luaEngine.outsideWorkLeft();
    const long own = texwx::tex_token_budget();
    // At least one token, so that a spent budget's run still ends as TeX's own error.
    const long tokens = static_cast<long>(
        std::clamp<std::size_t>(left / instructionsPerTexToken, 1, static_cast<std::size_t>(own)));
    const bool bounded = tokens < own;
    const TokenBudget budget(tokens);
    const std::int64_t start = luaClockNs();
    auto charge = [&](std::size_t units) { luaEngine.chargeOutsideLua(units, luaClockNs() - start); };
    try {
        TexResult result = texwx::run_tex(source, hsizeMm);
        charge(static_cast<std::size_t>(texwx::tex_tokens_read()) * instructionsPerTexToken);
        return result;
    } catch (const texwx::TexError& e) {
        // A run that its token budget stopped read all of it; when that was the
        // remainder of the question's budget, the question's budget is spent.
        const bool ranOut = e.log_bytes().find("[token budget=") != std::string::npos;
        const long read = ranOut ? tokens : texwx::tex_tokens_read();
        charge(ranOut && bounded ? left + 1 : static_cast<std::size_t>(read) * instructionsPerTexToken);
        throw;
    }
}

std::string texStopText(const texwx::TexException& stop)
{
    const auto* error = dynamic_cast<const texwx::TexError*>(&stop);
    const std::string first = error != nullptr ? texwx::tex_first_error(error->log_bytes()) : std::string();
    return first.empty() ? std::string(stop.what()) : std::string(stop.what()) + ": " + first;
}

} // namespace qm
