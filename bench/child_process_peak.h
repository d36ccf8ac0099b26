#pragma once
// Runs a bench case once in a child process and reports the child's peak resident memory
// (its own start-up included) as the counter peak_MB.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace benchchild {

// Runs work in a child process; the child's peak resident memory in megabytes, or -1 when
// it did not end normally (work may end it with ::_exit(1) to say it failed).
inline double run_in_child(const std::function<void()>& work)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

inline void report_peak(benchmark::State& state, double peak)
{
    if (peak < 0)
        state.SkipWithError("the case did not end normally");
    state.counters["peak_MB"] = peak;
}

} // namespace benchchild
