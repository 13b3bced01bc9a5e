/*
 * Runs work on the global Qt thread pool by queueing it here and starting one runner per item. A
 * runner takes whatever item is at the front, which need not be the one queued for its own start.
 */
#include "VelmoraTQControl/PoolTask.h"

#include <QThreadPool>

#include <deque>
#include <mutex>

namespace tqctl {

namespace {

// Made once and never freed: tasks may still end while statics go.
std::mutex& g_handOverMutex = *new std::mutex;
std::deque<std::function<void()>>& g_handOver = *new std::deque<std::function<void()>>;

void RunHandedOverTask()
{
    std::function<void()> work;
    {
        std::lock_guard<std::mutex> lock(g_handOverMutex);
        if (g_handOver.empty())
            return;
        work = std::move(g_handOver.front());
        g_handOver.pop_front();
    }
    // The lock is released by now, so the work may itself call StartPoolTask without deadlocking.
    if (work)
        work();
}

} // namespace

void StartPoolTask(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(g_handOverMutex);
        g_handOver.push_back(std::move(work));
    }
    QThreadPool::globalInstance()->start(&RunHandedOverTask);
}

} // namespace tqctl
