// texfmt [--path DIR]... -o OUT.fmt FILE.tex
// Runs the format maker on FILE.tex (which ends with \dump), searching the given
// folders for .tex and .tfm files; writes OUT.fmt and the log beside it.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tex_initex_dump/tex_format_maker.h"

namespace {
int usage()
{
    std::cerr << "usage: texfmt [--path DIR]... -o OUT.fmt FILE.tex\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> path;
    std::filesystem::path out;
    std::filesystem::path driver;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--path" && i + 1 < argc)
            path.emplace_back(argv[++i]);
        else if (arg == "-o" && i + 1 < argc)
            out = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (driver.empty())
            driver = arg;
        else
            return usage();
    }
    if (out.empty() || driver.empty())
        return usage();
    texwx::FormatMakerResult result = texwx::make_format(driver, path, out, std::cout);
    std::cout << std::endl;
    if (!result.ok) {
        std::cerr << "texfmt: " << result.message << "\n";
        return 1;
    }
    return 0;
}
