// qmtool SUBCOMMAND [ARGS...]: the developer command line.
#include "command_registry.h"
#include "quizmint/figures/figure_items.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>
#include <wx/init.h>

namespace {

// Writes each registered command's usage line in the registry's name order: to stdout when help is
// asked for, to stderr otherwise.
void print_help(FILE* out)
{
    std::fprintf(out, "usage: qmtool SUBCOMMAND [ARGS...]\n\nsubcommands:\n");
    for (const auto& c : qmtool::commands())
        std::fprintf(out, "  %s\n", c.usage.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // A missing subcommand is a usage error, so the help goes to stderr with status 2.
    if (args.empty()) {
        print_help(stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        print_help(stdout);
        return 0;
    }
    // Help is handled before this point, so it runs without initialising wxWidgets; the
    // initializer must stay alive while the command runs.
    wxInitializer wx;
    if (!wx.IsOk()) {
        std::fprintf(stderr, "qmtool: cannot initialise wxWidgets\n");
        return 2;
    }
    // Numbers are read and written with a dot as the decimal separator, whatever the user's
    // locale.
    std::setlocale(LC_NUMERIC, "C");
    qm::registerFigureItems();
    for (const auto& c : qmtool::commands()) {
        if (c.name == args[0]) {
            // An exception from a command ends the process with status 1, after its message
            // prefixed with the command's name.
            try {
                return c.run(args);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "qmtool %s: %s\n", c.name.c_str(), e.what());
                return 1;
            }
        }
    }
    // An unknown name falls through the loop to status 2, the same as a missing subcommand.
    std::fprintf(stderr, "qmtool: unknown subcommand '%s'\n\n", args[0].c_str());
    print_help(stderr);
    return 2;
}
