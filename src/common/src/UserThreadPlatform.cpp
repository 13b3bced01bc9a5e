/*
 * Starts and ends one worker thread that executes Run, using a stop flag and a condition variable
 * to ask it to finish.
 */
#include "tqcommon/UserThreadPlatform.h"

CUserThreadPlatform::~CUserThreadPlatform()
{
    if (m_thread.joinable()) {
        m_stop.store(true);
        m_cond.notify_all();
        m_thread.join();
    }
}

bool CUserThreadPlatform::Start()
{
    if (m_thread.joinable())
        return false;
    m_stop.store(false, std::memory_order_seq_cst);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CUserThreadPlatform::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop.store(true, std::memory_order_seq_cst);
    }
    m_cond.notify_all();
    // A thread cannot join itself; after such a call Start returns false until a later join.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}
