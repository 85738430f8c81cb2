/*
 * Runs the registered benchmarks inside a started toolkit app. The benchmark library takes its own
 * flags first, then the toolkit starts and runs OnInit, and after the runs the app's exit handler
 * and toolkit cleanup follow.
 */
#include "support/wideNarrow.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <wx/app.h>
#include <wx/init.h>

namespace
{
// The page benchmarks need a running toolkit; nothing else happens at start.
class BenchmarkApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchmarkApp);

int main(int argc, char** argv)
{
    adoptEnvironmentCharacterSet();
    benchmark::Initialize(&argc, argv);
    // Any flag the library did not consume ends the run before the toolkit starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set? run under xvfb-run)\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
