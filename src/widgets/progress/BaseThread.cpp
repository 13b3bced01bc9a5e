/*
 * Gives a worker loop its pause flag, exit flag and event queue. A producer enqueues a code and
 * then activates the loop, which sleeps in WaitWhilePaused while paused; exit ends that sleep even
 * if the pause flag is still set. Flags are written under the wait mutex, and the queue has a
 * mutex of its own.
 */
#include "TQCustomControl/BaseThread.h"

CBaseThread::CBaseThread(QObject* parent)
    : QObject(parent)
{
}

void CBaseThread::LoopEnded()
{
    std::lock_guard<std::mutex> lock(m_mutexWait);
}

bool CBaseThread::LoopShouldEnd()
{
    if (!m_bExit)
        return false;
    std::lock_guard<std::mutex> lock(m_mutexWait);
    return true;
}

bool CBaseThread::PauseThread()
{
    std::lock_guard<std::mutex> lock(m_mutexWait);
    // Returns the earlier state, so the caller learns whether it was already paused.
    return m_bPause.exchange(true);
}

void CBaseThread::ActivateThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexWait);
        // Changed under the lock, so the waiting thread cannot miss it between testing its
        // condition and falling asleep.
        m_bPause = false;
    }
    m_cvWait.notify_all();
}

bool CBaseThread::IsPauseThread() const
{
    return m_bPause;
}

void CBaseThread::ThreadExit()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexWait);
        m_bExit = true;
    }
    m_cvWait.notify_all();
}

int CBaseThread::RemoveFront()
{
    std::lock_guard<std::mutex> lock(m_mutexQueue);
    if (!m_listQueue.isEmpty())
        m_listQueue.removeFirst();
    return m_listQueue.size();
}

int CBaseThread::QueuedCount()
{
    std::lock_guard<std::mutex> lock(m_mutexQueue);
    return m_listQueue.size();
}

void CBaseThread::Enqueue(int code)
{
    std::lock_guard<std::mutex> lock(m_mutexQueue);
    m_listQueue.append(code);
}

void CBaseThread::WaitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_mutexWait);
    m_cvWait.wait(lock, [this] { return !m_bPause || m_bExit; });
}

bool CBaseThread::PauseIfQueueEmpty()
{
    // Lock order: queue, then wait. Update appends under the queue lock and
    // only then activates (taking the wait lock), so it never holds both.
    std::lock_guard<std::mutex> queueLock(m_mutexQueue);
    if (!m_listQueue.isEmpty())
        return false;
    std::lock_guard<std::mutex> waitLock(m_mutexWait);
    m_bPause = true;
    return true;
}
