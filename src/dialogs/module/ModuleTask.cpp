#include "module/ModuleTask.h"

#include <QThreadPool>

namespace tqmodule {

bool CModuleTask::Start(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bRunning)
            return false;
        m_bRunning = true;
    }
    QThreadPool::globalInstance()->start([this, work = std::move(work)]() {
        work();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRunning = false;
        m_done.notify_all();
    });
    return true;
}

bool CModuleTask::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRunning;
}

void CModuleTask::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this]() { return !m_bRunning; });
}

} // namespace tqmodule
