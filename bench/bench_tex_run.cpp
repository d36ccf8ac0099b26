// bench-libs: qm_tex_gui qm_platform_gui
// One typical question typeset by the program's runner (on a format already loaded, and
// with the format loaded anew for each run), the same source through Debian's tex as a
// whole process, and a 40-page plain TeX document through `qmtool tex` and Debian's tex
// as processes (format load included on both sides).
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
    "\\qnum A rectangle has sides $a=3.5$~cm and $b=4.2$~cm. Its diagonal $d$ satisfies\n"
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

// Runs the command once per iteration; a failing run (an error in tex's input too) ends
// the benchmark with an error rather than timing the error path.
void run_process_benchmark(benchmark::State& state, const fs::path& dir, const std::string& command)
{
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Each run starts from the format loaded by the first one.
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

// A new format before every run (as when each run came from another database).
void BM_RunTexQuestionLoadingTheFormat(benchmark::State& state)
{
    const std::string format = read_all(fs::path(QM_DATA_DIR) / "quizmint.fmt");
    if (format.empty()) {
        state.SkipWithError("quizmint.fmt has not been built");
        return;
    }
    for (auto _ : state) {
        texwx::load_format_bytes(format);
        TexResult r = texwx::run_tex(std::string(question), 150);
        benchmark::DoNotOptimize(r.dvi().size());
    }
}
BENCHMARK(BM_RunTexQuestionLoadingTheFormat)->Unit(benchmark::kMillisecond);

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
    // tex exits with 1 after any error, which ends the benchmark: the figures are only
    // worth comparing while both engines accept the source.
    run_process_benchmark(state, dir, "cd '" + dir.string() + "' && tex '\\batchmode\\input texput' >/dev/null 2>&1");
}
BENCHMARK(BM_DebianTexProcess)->Unit(benchmark::kMillisecond);

// A plain TeX document of 40 pages: sections of paragraphs with varied words, inline
// mathematics and displays, the same every time.
std::string forty_page_document()
{
    static const char* const words[] = {
        "triangle",  "the",        "of",        "angle",    "and",   "side",  "length",     "is",         "equal",
        "to",        "a",          "circle",    "radius",   "which", "we",    "find",       "that",       "area",
        "perimeter", "square",     "therefore", "given",    "point", "line",  "between",    "parallel",   "height",
        "opposite",  "hypotenuse", "in",        "function", "value", "graph", "increasing", "derivative", "so"};
    std::string doc = "\\hsize=6.5in \\vsize=8.9in \\parindent=20pt \\parskip=2pt plus 1pt\n";
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int section = 1; section <= 64; ++section) {
        doc += "\\bigskip\\noindent{\\bf " + std::to_string(section) + ". Exercises on " + words[next() % 36] +
               "s}\\par\\medskip\n";
        for (int paragraph = 0; paragraph < 5; ++paragraph) {
            for (int sentence = 0; sentence < 6; ++sentence) {
                const int n = 8 + static_cast<int>(next() % 10);
                for (int w = 0; w < n; ++w) {
                    std::string word = words[next() % 36];
                    if (w == 0)
                        word[0] = static_cast<char>(word[0] - 'a' + 'A');
                    doc += word + " ";
                }
                if (next() % 3 == 0)
                    doc += "$x_{" + std::to_string(next() % 9) + "}^2+{a\\over b}=\\sqrt{" +
                           std::to_string(next() % 99) + "}$ ";
                doc += ".\n";
            }
            if (paragraph == 2)
                doc += "$$\\int_0^1 f(x)\\,dx=\\sum_{k=1}^{n}{k^2\\over n^3}$$\n";
            doc += "\n";
        }
    }
    return doc + "\\bye\n";
}

// Writes the document into a fresh folder; empty when it cannot.
fs::path write_forty_pages(const char* tag)
{
    const fs::path dir = fs::temp_directory_path() / (std::string(tag) + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream out(dir / "forty.tex", std::ios::binary);
    out << forty_page_document();
    return out ? dir : fs::path();
}

// The same document through the runner in this process, the format loaded anew for
// every run: the engine's share of the process figures.
void BM_RunTex40PagesLoadingTheFormat(benchmark::State& state)
{
    const std::string format = read_all(fs::path(QM_DATA_DIR) / "plain.fmt");
    if (format.empty()) {
        state.SkipWithError("plain.fmt has not been built");
        return;
    }
    const std::string document = forty_page_document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        texwx::load_format_bytes(format);
        TexResult r = texwx::run_tex(document, 0);
        bytes = r.dvi().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["dvi_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RunTex40PagesLoadingTheFormat)->Unit(benchmark::kMillisecond);

void BM_QmtoolTex40Pages(benchmark::State& state)
{
    const fs::path qmtool = fs::path(QM_DATA_DIR).parent_path() / "bin" / "qmtool";
    const fs::path format = fs::path(QM_DATA_DIR) / "plain.fmt";
    if (!fs::exists(qmtool) || !fs::exists(format)) {
        state.SkipWithError("qmtool and plain.fmt must be built");
        return;
    }
    const fs::path dir = write_forty_pages("bench_qmtool_tex_");
    run_process_benchmark(state, dir,
                          "cd '" + dir.string() + "' && '" + qmtool.string() + "' tex --fmt '" + format.string() +
                              "' forty.tex forty.dvi >/dev/null 2>&1");
}
BENCHMARK(BM_QmtoolTex40Pages)->Unit(benchmark::kMillisecond);

void BM_DebianTex40Pages(benchmark::State& state)
{
    if (!fs::exists("/usr/bin/tex")) {
        state.SkipWithError("Debian's tex is not installed");
        return;
    }
    const fs::path dir = write_forty_pages("bench_debian_tex_");
    run_process_benchmark(state, dir, "cd '" + dir.string() + "' && tex '\\batchmode\\input forty' >/dev/null 2>&1");
}
BENCHMARK(BM_DebianTex40Pages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
