#pragma once
// The one background task a module dialog runs at a time: the card reads
// and writes, whose waits would otherwise stop the window painting, go to
// the application's thread pool; the dialog hands their results back to
// its own thread. Wait() blocks until the task has ended, so a dialog
// never goes away under its task.
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tqmodule {

class CModuleTask {
public:
    CModuleTask() = default;
    ~CModuleTask() { Wait(); }
    CModuleTask(const CModuleTask&) = delete;
    CModuleTask& operator=(const CModuleTask&) = delete;

    // False (and nothing started) while a task runs.
    bool Start(std::function<void()> work);
    bool IsRunning() const;
    void Wait();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bRunning = false;
};

} // namespace tqmodule
