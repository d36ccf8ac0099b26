// bench-part-of: bench_outside_input
// Question code that once ran into the engine's limits or cost much more than Lua's own
// library: a usererror of 50 million characters (830 MB and 11 s, 50 MB in the log), one
// string.rep of 200 MB (which ended in the instruction limit instead of the memory
// error), a back reference compared a hundred times against a long capture, and patterns
// that hold hundreds of choice points at once. Each case runs once in a child process with
// the engine's usual limits, checks its answer and reports its peak memory as peak_MB.
#include "child_peak.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <string>
#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

// A log that keeps only how many characters reached it.
class CountingLog : public wxLog {
public:
    std::size_t characters = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        characters += message.length();
    }
};

// Runs code in a fresh engine inside a child process; the child fails unless what the
// code printed is `expected`.
void run_chunk(benchmark::State& state, const std::string& code, const std::string& expected)
{
    static wxInitializer initializer;
    double peak = 0;
    for (auto _ : state) {
        peak = bench::run_in_child([&] {
            wxLogNull quiet;
            qm::luaEngine.init(nullptr);
            qm::Environment scope;
            const wxString output = scope.run(wxString::FromUTF8(code), "<bench>");
            if (output.ToStdString() != expected)
                ::_exit(1);
        });
    }
    bench::report_peak(state, peak);
}

void BM_UsererrorOfFiftyMillionCharacters(benchmark::State& state)
{
    static wxInitializer initializer;
    double peak = 0;
    for (auto _ : state) {
        peak = bench::run_in_child([] {
            qm::luaEngine.init(nullptr);
            qm::Environment scope;
            qm::luaEngine.clearUserError();
            {
                wxLogNull quiet;
                scope.run("usererror(string.rep('u', 5e7))", "<bench>");
            }
            // on to the log, as a generation error goes when no message box is shown
            CountingLog log;
            wxLog* const previous = wxLog::SetActiveTarget(&log);
            wxLogError("%s", "Generation Error: " + qm::luaEngine.userError());
            wxLog::SetActiveTarget(previous);
            if (log.characters == 0 || log.characters > qm::maxLuaMessageLength + 20)
                ::_exit(1);
        });
    }
    bench::report_peak(state, peak);
}
BENCHMARK(BM_UsererrorOfFiftyMillionCharacters)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

const std::string kRepOf200MB = "local ok, e = pcall(string.rep, 'x', 200 * 2^20) print(e)";
const std::string kBackReferenceHundredTimes =
    "local n = 0 for i = 1, 100 do if ('x' .. ('a'):rep(6000)):find('^(.-)%1$') == nil then n = n + 1 end end print(n)";
const std::string kHundredsOfChoicePoints =
    "local a, b = string.find(('12,'):rep(201), '^' .. ('%d+,'):rep(201) .. '$')"
    " local c, d = string.find(('a'):rep(300), ('a?'):rep(300)) print(a .. ' ' .. b .. ' ' .. c .. ' ' .. d)";

BENCHMARK_CAPTURE(run_chunk, StringRepOf200MB, kRepOf200MB, std::string("not enough memory"))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_chunk, BackReferenceToALongCapture, kBackReferenceHundredTimes, std::string("100"))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run_chunk, HundredsOfChoicePoints, kHundredsOfChoicePoints, std::string("1 603 1 300"))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
