/*
 * Runs the selected benchmarks through a reporter that forwards to the library's default display
 * and notes failed runs on the way. The notes are printed to standard error once all benchmarks
 * have finished, and their count becomes the exit status. Options must be parsed before the run.
 */
#include "BenchRun.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace tqbench {
namespace {

// Hands everything to the usual display and keeps the runs that reported an error.
class CErrorKeepingReporter : public benchmark::BenchmarkReporter {
public:
    // Takes ownership of `display`, which is deleted with this reporter.
    explicit CErrorKeepingReporter(benchmark::BenchmarkReporter* display) : m_display(display) {}

    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Copied as text, "name: message", because the list is read only after the run; errors
        // accumulate over successive calls.
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_errors.push_back(run.benchmark_name() + ": " + run.error_message);
        }
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }

    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
    std::vector<std::string> m_errors;
};

} // namespace

bool Initialize(int* argc, char** argv)
{
    // Removes the options it understands and lowers *argc, so whatever remains after the program
    // name is unrecognised.
    benchmark::Initialize(argc, argv);
    return !benchmark::ReportUnrecognizedArguments(*argc, argv);
}

size_t RunAndCountErrors()
{
    CErrorKeepingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::vector<std::string>& errors = reporter.Errors();
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu benchmark run(s) reported an error:\n", errors.size());
        for (const std::string& error : errors)
            std::fprintf(stderr, "  %s\n", error.c_str());
    }
    return errors.size();
}

int RunMain(int argc, char** argv)
{
    if (!Initialize(&argc, argv))
        return 1;
    const size_t errors = RunAndCountErrors();
    benchmark::Shutdown();
    // Three errors give 1, not 3: a raw count of 256 would wrap to 0 where exit statuses keep
    // eight bits.
    return ExitStatus(errors);
}

} // namespace tqbench
