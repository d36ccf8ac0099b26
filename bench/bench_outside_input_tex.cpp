// bench-part-of: bench_outside_input
// TeX sources that recurse without end (expansion that once ran off the stack and killed
// the program, and nestings of boxes, math, alignments and copies that TeX's own
// capacities stop): `qmtool tex` typesets each once as a process of its own, which must
// end with TeX's capacity message and a failure status. The time is the whole process's,
// start-up and format load included; peak_MB is its peak resident memory as /usr/bin/time
// measures it (a child started from this process itself would count this process's
// memory too).
// In the program's build each ends in 0.2 to 0.5 s at 11 to 16 MB (in the sanitizer
// build in 0.8 to 1.5 s at 42 to 49 MB); the expansion forms used to end with a
// segmentation fault.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string lines_of(const std::string& word, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += word + "\n";
    return text;
}

struct TexRecursionCase {
    const char* name;
    std::string source;
};

std::vector<TexRecursionCase> recursion_cases()
{
    return {
        {"NumberOfItself", "\\def\\a{\\number\\a}\\a"},
        {"RomannumeralOfItself", "\\def\\a{\\romannumeral\\a}\\a"},
        {"IfnumOfItself", "\\def\\a{\\ifnum\\a}\\a"},
        {"CsnameOfItself", "\\def\\a{\\csname\\a}\\a"},
        {"ChainedExpandafter", lines_of("\\expandafter", 300000) + "\\relax"},
        {"NestedNumber", lines_of("\\number", 300000) + "1"},
        {"RegisterNumberedByRegisters", lines_of("\\count", 300000) + "0=1"},
        {"NestedBoxes", "\\def\\a{\\hbox\\bgroup\\a}\\a"},
        {"NestedMathGroups", "\\def\\a{{\\a}}$\\a$"},
        {"NestedAlignments", "\\def\\a{\\halign\\bgroup##\\cr\\vbox\\bgroup\\a}\\a"},
        {"BoxesInsideBoxesCopiedUntilMemoryEnds", "\\setbox1\\hbox{}\\loop\\setbox1\\hbox{\\vbox{\\box1}}"
                                                  "\\setbox2\\copy1 \\iftrue\\repeat"},
    };
}

// Runs the program with its output going to a file, under /usr/bin/time where there is
// one; its exit status (-1 when it did not exit) and its peak resident memory in megabytes
// (0 when not measured).
struct ProcessEnd {
    int status = -1;
    double peak_mb = 0;
};

ProcessEnd run_measured(std::vector<std::string> argv, const fs::path& output)
{
    const fs::path peak = output.string() + ".peak";
    const bool timed = fs::exists("/usr/bin/time");
    if (timed)
        argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", peak.string()});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    ProcessEnd end;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        pid_t waited = 0;
        do
            waited = ::waitpid(pid, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited == pid && WIFEXITED(status))
            end.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // time's last word is the figure (a line on the command's failure comes before it).
    std::ifstream figures(peak);
    std::string word, last;
    while (figures >> word)
        last = word;
    if (timed && !last.empty())
        end.peak_mb = std::strtod(last.c_str(), nullptr) / 1024.0;
    return end;
}

void BM_TexRecursion(benchmark::State& state, const TexRecursionCase& c)
{
    const fs::path qmtool = fs::path(QM_DATA_DIR).parent_path() / "bin" / "qmtool";
    const fs::path format = fs::path(QM_DATA_DIR) / "quizmint.fmt";
    if (!fs::exists(qmtool) || !fs::exists(format)) {
        state.SkipWithError("qmtool and quizmint.fmt must be built");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("bench_tex_recursion_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "deep.tex", std::ios::binary) << c.source;
    ProcessEnd end;
    for (auto _ : state)
        end = run_measured({qmtool.string(), "tex", "--fmt", format.string(), (dir / "deep.tex").string(),
                            (dir / "deep.dvi").string()},
                           dir / "out.txt");
    std::ifstream in(dir / "out.txt", std::ios::binary);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (end.status <= 0 || output.find("! TeX capacity exceeded, sorry [") == std::string::npos)
        state.SkipWithError("the run did not end with TeX's capacity message");
    state.counters["peak_MB"] = end.peak_mb;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

const bool registered = [] {
    for (const TexRecursionCase& c : recursion_cases())
        benchmark::RegisterBenchmark((std::string("BM_TexRecursion/") + c.name).c_str(), BM_TexRecursion, c)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
