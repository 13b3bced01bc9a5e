#include "TQCustomControl/PoolTask.h"

#include <QThreadPool>

#include <deque>
#include <mutex>
#include <utility>

namespace tqpool {

namespace {

std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;

// One pool run: the oldest task queued.
void RunOne()
{
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_tasks.empty())
            return;
        task = std::move(g_tasks.front());
        g_tasks.pop_front();
    }
    task();
}

} // namespace

void Start(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_tasks.push_back(std::move(task));
    }
    QThreadPool::globalInstance()->start(&RunOne);
}

} // namespace tqpool
