// bench-libs: qm_tex qm_platform
// One typical question typeset by the program's runner (format load included, as every
// run reloads it), and the same source through Debian's tex as a whole process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>
#include <wx/init.h>

#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"

namespace {

namespace fs = std::filesystem;

// A question as the program typesets it: number anchor, text with mathematics, a
// picture and a list of parts.
const char* const question =
    "\\qnum A rectangle has sides $a=3.5$\\,cm and $b=4.2$\\,cm. Its diagonal $d$ satisfies\n"
    "$$d=\\sqrt{a^2+b^2}=\\sqrt{3.5^2+4.2^2}.$$\n"
    "\\realfigure{rect}{40}{25}\\par\n"
    "\\beginlist\\item\nWork out its perimeter.\n\\item\nWork out its area, giving your answer in "
    "square centimetres to {\\bf two} decimal places.\n\\item\nFind ${a\\over b}$ and "
    "$\\displaystyle\\sum_{k=1}^{3}k^2$.\n\\endlist\n";

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_RunTexQuestion(benchmark::State& state)
{
    const std::string format = read_all(fs::path(QM_DATA_DIR) / "quizmint.fmt");
    if (format.empty()) {
        state.SkipWithError("quizmint.fmt has not been built");
        return;
    }
    texwx::load_format_bytes(format);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TexResult r = texwx::run_tex(std::string(question), 150);
        bytes = r.dvi().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["dvi_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RunTexQuestion)->Unit(benchmark::kMillisecond);

// Debian's plain TeX has none of the program's macros: define the few the question uses.
void BM_DebianTexProcess(benchmark::State& state)
{
    if (!fs::exists("/usr/bin/tex")) {
        state.SkipWithError("Debian's tex is not installed");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("bench_tex_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "texput.tex", std::ios::binary);
        out << "\\hsize=150mm\\parindent=0pt\\def\\qnum{\\special{qnum}}"
               "\\def\\realfigure#1#2#3{\\vbox to #3mm{\\hbox to #2mm{\\special{:#1}\\hss}\\vss}}"
               "\\newcount\\partno\\def\\beginlist{\\global\\partno=0 }"
               "\\def\\item{\\par\\special{bp}\\global\\advance\\partno1 \\noindent(\\number\\partno) }"
               "\\def\\endlist{\\par}\n"
            << question << "\n\\bye\n";
    }
    const std::string command = "cd '" + dir.string() +
                                "' && dvi_buf_size=800 tex '\\batchmode\\input texput' >/dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        benchmark::DoNotOptimize(status);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DebianTexProcess)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
