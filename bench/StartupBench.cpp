// Process start to the main window's first expose: the program against a
// bare application showing an empty main window, same platform (offscreen),
// same wrapper, same run. Each start has a fresh HOME and TMPDIR (a first
// start on a clean machine) and runs in a network namespace of its own; the
// preloaded probe stamps the first expose and closes the window. The time is
// measured by hand from just before the fork to the probe's stamp. For
// medians: bench_startup --benchmark_repetitions=9.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Seconds from the fork to the first expose; negative on failure.
double StartOnce(const char* program, const char* mainClass)
{
    char tmpl[] = "/tmp/tq_startup_XXXXXX";
    if (!mkdtemp(tmpl))
        return -1;
    const std::string dir = tmpl;
    const std::string home = dir + "/home";
    const std::string tmp = dir + "/tmp";
    const std::string log = dir + "/probe.log";
    mkdir(home.c_str(), 0700);
    mkdir(tmp.c_str(), 0700);

    const long long start = MonotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // In a sanitizer build its run-time has to come first.
        const std::string first = TQ_PRELOAD_FIRST;
        setenv("LD_PRELOAD", (first.empty() ? std::string(TQ_PROBE) : first + ":" + TQ_PROBE).c_str(), 1);
        setenv("TQ_PROBE_LOG", log.c_str(), 1);
        setenv("TQ_PROBE_CLOSE_AFTER_EXPOSE", "1", 1);
        setenv("TQ_PROBE_MAIN_CLASS", mainClass, 1);
        // The programs' own diagnostics would only clutter the table.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr))
            (void)quiet;
        execlp("unshare", "unshare", "--net", "--", program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::system(("rm -rf '" + dir + "'").c_str());
        return -1;
    }
    long long exposed = -1;
    std::ifstream in(log);
    std::string word;
    while (in >> word) {
        if (word == "expose") {
            in >> exposed;
            break;
        }
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return exposed < 0 ? -1 : static_cast<double>(exposed - start) / 1e9;
}

void Run(benchmark::State& state, const char* program, const char* mainClass)
{
    for (auto _ : state) {
        const double seconds = StartOnce(program, mainClass);
        if (seconds < 0) {
            state.SkipWithError("the program did not start and close cleanly");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareMainWindow(benchmark::State& state) { Run(state, TQ_BARE_WINDOW, "QMainWindow"); }
void BM_VelmoraTQ(benchmark::State& state) { Run(state, TQ_PROGRAM, "CVelmoraTQ"); }

BENCHMARK(BM_BareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VelmoraTQ)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (geteuid() != 0) {
        std::fprintf(stderr, "bench_startup: needs root: the program starts only in a network namespace of its own\n");
        return tqbench::kCannotRunHere;
    }
    return tqbench::RunMain(argc, argv);
}
