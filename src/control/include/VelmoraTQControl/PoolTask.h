#pragma once
// Runs work on Qt's global thread pool. The work is handed to the pool
// thread through one queue under a lock of ours, so what the starting
// thread wrote before the start is seen by the work (the pool's own
// hand-over is invisible to the thread checker, Qt not being built with it).
// The queue is made once and never freed: a pool thread may still take the
// last task while the program's static objects are torn down at exit.
#include "VelmoraTQControl/VelmoraTQControlExport.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace tqctl {

VELMORATQCONTROL_EXPORT void StartPoolTask(std::function<void()> work);

// Pool tasks of one kind that a caller counts and waits for. Each task
// holds the count it belongs to, so a group that goes before its tasks
// leaves them safe. A task's work (and whatever it captured) is released
// before the task is counted as ended: once RunningCount() reads 0,
// everything those tasks did happened before the reading.
class CPoolTaskGroup {
public:
    void Start(std::function<void()> work)
    {
        std::shared_ptr<SCount> count = m_pCount;
        {
            std::lock_guard<std::mutex> lock(count->mutex);
            ++count->running;
        }
        StartPoolTask([count, work = std::move(work)]() mutable {
            work();
            work = nullptr;
            std::lock_guard<std::mutex> lock(count->mutex);
            if (--count->running == 0)
                count->ended.notify_all();
        });
    }

    // Tasks started and not yet finished.
    int RunningCount() const
    {
        std::lock_guard<std::mutex> lock(m_pCount->mutex);
        return m_pCount->running;
    }

    // Waits until no task of the group runs.
    void WaitForAll()
    {
        std::unique_lock<std::mutex> lock(m_pCount->mutex);
        m_pCount->ended.wait(lock, [this] { return m_pCount->running == 0; });
    }

private:
    struct SCount {
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
    };
    std::shared_ptr<SCount> m_pCount = std::make_shared<SCount>();
};

} // namespace tqctl
