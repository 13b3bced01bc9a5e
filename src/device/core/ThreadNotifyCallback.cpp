#include "core/ThreadNotifyCallback.h"

#include <algorithm>
#include <chrono>

#include "tqcommon/Clock.h"

void CThreadNotifyCallback::NotifyDone()
{
    std::lock_guard<std::mutex> lock(m_notifyMutex);
    --m_pending;
    m_lastActivityMs = tq::NowMs();
    m_notifyCond.notify_all();
}

void CThreadNotifyCallback::NoteActivity()
{
    std::lock_guard<std::mutex> lock(m_notifyMutex);
    m_lastActivityMs = tq::NowMs();
}

void CThreadNotifyCallback::SetPending(int32_t count)
{
    std::lock_guard<std::mutex> lock(m_notifyMutex);
    m_pending = count;
}

void CThreadNotifyCallback::AddPending(int32_t count)
{
    std::lock_guard<std::mutex> lock(m_notifyMutex);
    m_pending += count;
    m_notifyCond.notify_all();
}

int32_t CThreadNotifyCallback::GetPending()
{
    std::lock_guard<std::mutex> lock(m_notifyMutex);
    return m_pending;
}

bool CThreadNotifyCallback::WaitAllDone(int32_t quietLimitMs)
{
    std::unique_lock<std::mutex> lock(m_notifyMutex);
    const int64_t startMs = tq::NowMs();
    while (m_pending > 0) {
        const int64_t since = std::max(startMs, m_lastActivityMs);
        if (tq::NowMs() - since >= quietLimitMs)
            return false;
        m_notifyCond.wait_for(lock, std::chrono::milliseconds(kWaitStepMs));
    }
    return true;
}
