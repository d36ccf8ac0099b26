#pragma once
#include <string>
#include <vector>

namespace qmtool {

// A subcommand's entry: args[0] is the subcommand's name, the rest its arguments.
// Returns the process exit status.
using CommandFunction = int (*)(const std::vector<std::string>& args);

struct Command {
    std::string name;
    std::string usage; // one line: "NAME ARGS - what it does"
    CommandFunction run;
};

// Adds a subcommand; used through QMTOOL_COMMAND at namespace scope of a cmd_*.cpp.
bool register_command(const char* name, const char* usage, CommandFunction run);
const std::vector<Command>& commands();

} // namespace qmtool

#define QMTOOL_CONCAT_(a, b) a##b
#define QMTOOL_CONCAT(a, b) QMTOOL_CONCAT_(a, b)
#define QMTOOL_COMMAND(name, usage, function)                                                                          \
    static const bool QMTOOL_CONCAT(qmtool_registered_, __COUNTER__) = ::qmtool::register_command(name, usage, function)
