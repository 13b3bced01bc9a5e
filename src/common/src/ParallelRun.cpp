/*
 * Spreads numbered work items over a few threads, the calling one included, and returns when every
 * item is done.
 */
#include "tqcommon/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

unsigned ParallelThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count may be reported as 0: 0 gives 1, 2 gives 2, 16 gives 4.
    return std::max(1u, std::min(4u, cores));
}

void RunInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work)
{
    if (count == 0)
        return;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    // The caller is a worker too: 10 items on 4 threads start 3 helpers.
    const size_t wanted = std::min<size_t>(count, std::max(1u, threads)) - 1;
    try {
        helpers.reserve(wanted);
        for (size_t n = 0; n < wanted; ++n)
            helpers.emplace_back(worker);
    } catch (const std::system_error&) {
        // as many as could be started
    } catch (const std::bad_alloc&) {
    }
    worker();
    for (std::thread& t : helpers)
        t.join();
}
