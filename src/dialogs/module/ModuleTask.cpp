#include "module/ModuleTask.h"

#include <QThreadPool>

namespace tqmodule {

CModuleTask::CModuleTask()
{
    connect(this, &CModuleTask::Finished, this, &CModuleTask::RunDone, Qt::QueuedConnection);
}

CModuleTask::~CModuleTask()
{
    Wait();
}

void CModuleTask::Start(Work work)
{
    {
        // A task that has handed over its results may still be finishing
        // on its thread: it ends at once.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this]() { return !m_bRunning; });
        m_bRunning = true;
    }
    QThreadPool::globalInstance()->start([this, work = std::move(work)]() {
        Done done = work();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fnDone = std::move(done);
        }
        emit Finished();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRunning = false;
        m_done.notify_all();
    });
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

void CModuleTask::RunDone()
{
    Done done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done = std::move(m_fnDone);
        m_fnDone = nullptr;
    }
    if (done)
        done();
}

} // namespace tqmodule
