/*
 * Registers a version subcommand that prints a fixed version line on stdout and returns exit
 * status 0.
 */
#include "command_registry.h"

#include <cstdio>

namespace {

int run_version(const std::vector<std::string>&)
{
    std::printf("Quizmint 2.0.12 (build 10731)\n");
    return 0;
}

} // namespace

QMTOOL_COMMAND("version", "version - print the program's version", run_version);
