// qmtool SUBCOMMAND [ARGS...]: the front of the developer command line. The typesetting
// subcommand (tex) and the drawing of an SVG file (svg-render) run in this small process,
// which links only the TeX and SVG side and so starts as quickly as TeX or an SVG
// converter; every other subcommand, and the help, is handed to qmtool-all beside this
// program, which has them all.
#include "command_registry.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/program_launcher.h"
#include "platform/user_paths.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        for (const auto& c : qmtool::commands()) {
            if (c.name != args[0])
                continue;
            try {
                return c.run(args);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "qmtool %s: %s\n", c.name.c_str(), e.what());
                return 1;
            }
        }
    }
    const std::filesystem::path self = platform::executable_path();
    const std::filesystem::path all = self.parent_path() / "qmtool-all";
    std::vector<std::string> forwarded{all.string()};
    forwarded.insert(forwarded.end(), args.begin(), args.end());
    const std::string error = self.empty() ? "cannot find this program's folder" : platform::replace_process(forwarded);
    std::fprintf(stderr, "qmtool: cannot run %s: %s\n", all.string().c_str(), error.c_str());
    return 2;
}
