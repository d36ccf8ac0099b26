#pragma once
// The main of a benchmark that shows windows: a bare wxWidgets application is started, the
// benchmarks the command line selects run in it, and the application ends.
#include <benchmark/benchmark.h>
#include <functional>
#include <wx/app.h>
#include <wx/init.h>

namespace qmbench {

// `prepare` runs once the application has started (logging, image handlers), `finish` after
// the last benchmark, before the application ends (the windows the benchmarks kept).
inline int run_benchmarks_in_wx_app(int argc, char** argv, const std::function<void()>& prepare,
                                    const std::function<void()>& finish = {})
{
    // The benchmark's own options first: the application is left the rest.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    wxEntryCleanup();
    return 0;
}

} // namespace qmbench
