#pragma once
// Independent pieces of one job spread over a few threads.
#include <cstddef>
#include <functional>

// Threads such a job uses side by side: at most four, fewer on a smaller
// machine, at least one.
unsigned ParallelThreads();

// Runs work(i) for every i below count on up to `threads` threads, the
// calling one among them, and returns once all of them are done. Where no
// further thread can be started the calling thread does the rest. `work`
// must not throw.
void RunInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work);
