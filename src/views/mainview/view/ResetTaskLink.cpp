#include "view/ResetTaskLink.h"

#include <QThreadPool>

#include <condition_variable>
#include <deque>

namespace {

struct SPendingTask {
    std::shared_ptr<CResetTaskLink> link;
    unsigned int (*task)(void*) = nullptr;
};
// Never destroyed: a pool thread may still take the last task while the
// program's static objects are torn down at exit.
std::mutex& g_pendingMutex = *new std::mutex;
std::deque<SPendingTask>& g_pendingTasks = *new std::deque<SPendingTask>;
std::condition_variable& g_tasksEnded = *new std::condition_variable;
int g_runningTasks = 0;  // started and not yet finished

void RunPendingTask()
{
    SPendingTask pending;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        if (g_pendingTasks.empty())
            return;
        pending = std::move(g_pendingTasks.front());
        g_pendingTasks.pop_front();
    }
    pending.task(pending.link.get());
    pending.link.reset();
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    if (--g_runningTasks == 0)
        g_tasksEnded.notify_all();
}

} // namespace

void CResetTaskLink::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pHeader = nullptr;
}

bool CResetTaskLink::WithHeader(const std::function<void(CReceiverListHeader*)>& fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pHeader)
        return false;
    fn(m_pHeader);
    return true;
}

void CResetTaskLink::Start(std::shared_ptr<CResetTaskLink> link, unsigned int (*task)(void*))
{
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        g_pendingTasks.push_back(SPendingTask{std::move(link), task});
        ++g_runningTasks;
    }
    QThreadPool::globalInstance()->start(&RunPendingTask);
}

int CResetTaskLink::RunningCount()
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    return g_runningTasks;
}

void CResetTaskLink::WaitForAll()
{
    std::unique_lock<std::mutex> lock(g_pendingMutex);
    g_tasksEnded.wait(lock, [] { return g_runningTasks == 0; });
}
