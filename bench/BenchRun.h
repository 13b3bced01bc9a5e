#pragma once
// How every benchmark program runs its benchmarks: a run that reported an
// error (state.SkipWithError: a load failed, a card did not answer, a check
// of the result did not hold) makes the program exit non-zero, so its smoke
// run among the tests fails. The figures themselves never decide the exit
// status: they belong to the benchmark report.
#include <cstddef>

namespace tqbench {

// The exit status of a program that cannot run here at all (the smoke test
// takes it as skipped: SKIP_RETURN_CODE).
constexpr int kCannotRunHere = 77;

// Reads the benchmark options from the command line; false when one was
// not understood (reported on standard error).
bool Initialize(int* argc, char** argv);

// Runs the benchmarks the options select with the usual output, then lists
// on standard error every run that reported an error. The number of those.
size_t RunAndCountErrors();

// The exit status after a run with `errors` runs that reported an error.
inline int ExitStatus(size_t errors) { return errors == 0 ? 0 : 1; }

// Initialize, run, shut down: the program's exit status.
int RunMain(int argc, char** argv);

} // namespace tqbench

// The main of a benchmark program without set-up of its own.
#define TQ_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return ::tqbench::RunMain(argc, argv); }
