/*
 * Collects the subcommands registered during static initialisation into one list, which is kept
 * sorted by name after each addition.
 */
#include "command_registry.h"

#include <algorithm>

namespace qmtool {
namespace {
std::vector<Command>& registry()
{
    // Built on first use, so registrations from other files' static initialisers never reach an
    // unconstructed list.
    static std::vector<Command> all;
    return all;
}
} // namespace

bool register_command(const char* name, const char* usage, CommandFunction run)
{
    auto& all = registry();
    all.push_back({name, usage, run});
    std::sort(all.begin(), all.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    return true;
}

const std::vector<Command>& commands()
{
    return registry();
}

} // namespace qmtool
