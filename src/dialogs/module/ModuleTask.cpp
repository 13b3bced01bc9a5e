#include "module/ModuleTask.h"

#include <QThreadPool>

#include <deque>

namespace tqmodule {

namespace {

// Tasks whose work waits for a pool thread. The pool gets a plain function
// and the task goes over under this lock, so the hand-over is one the
// thread checker sees too.
std::mutex g_queueMutex;
std::deque<CModuleTask*> g_queue;

void RunQueued()
{
    CModuleTask* task = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        if (g_queue.empty())
            return;
        task = g_queue.front();
        g_queue.pop_front();
    }
    task->Run();
}

} // namespace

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
        m_fnWork = std::move(work);
    }
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_queue.push_back(this);
    }
    QThreadPool::globalInstance()->start(&RunQueued);
}

void CModuleTask::Run()
{
    Work work;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        work = std::move(m_fnWork);
        m_fnWork = nullptr;
    }
    Done done = work ? work() : Done();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fnDone = std::move(done);
    }
    emit Finished();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bRunning = false;
    m_done.notify_all();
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
