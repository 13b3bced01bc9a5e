#include "core/HostCallBackGuard.h"

#include <algorithm>

#include "tqcommon/Assert.h"

// ---- lease --------------------------------------------------------------------

CHostCallBackLease::CHostCallBackLease(CHostCallBackLease&& other) noexcept
    : m_guard(other.m_guard), m_sink(other.m_sink), m_token(other.m_token)
{
    other.m_guard = nullptr;
    other.m_sink = nullptr;
    other.m_token = 0;
}

CHostCallBackLease& CHostCallBackLease::operator=(CHostCallBackLease&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_guard = other.m_guard;
        m_sink = other.m_sink;
        m_token = other.m_token;
        other.m_guard = nullptr;
        other.m_sink = nullptr;
        other.m_token = 0;
    }
    return *this;
}

void CHostCallBackLease::Reset()
{
    if (m_guard)
        m_guard->Release(m_token);
    m_guard = nullptr;
    m_sink = nullptr;
    m_token = 0;
}

// ---- guard --------------------------------------------------------------------

CHostCallBackGuard::~CHostCallBackGuard()
{
    Set(nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    TQ_ASSERT_MSG(m_holders.empty(), "A host callback lease outlives its guard");
}

void CHostCallBackGuard::Set(IHostCallBack* sink)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (sink == m_sink)
        return;
    m_sink = sink;
    const uint64_t generation = ++m_generation;
    m_setters.push_back(self);
    // A setter that waits on others may itself hold a lease they wait for.
    m_released.notify_all();
    m_released.wait(lock, [&] { return !OthersStillUseOlder(generation, self); });
    m_setters.erase(std::find(m_setters.begin(), m_setters.end(), self));
}

IHostCallBack* CHostCallBackGuard::Current() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sink;
}

CHostCallBackLease CHostCallBackGuard::Lease()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sink)
        return CHostCallBackLease();
    const uint64_t token = ++m_lastToken;
    m_holders.push_back(SHolder{token, m_generation, std::this_thread::get_id()});
    return CHostCallBackLease(this, m_sink, token);
}

void CHostCallBackGuard::Release(uint64_t token)
{
    // The wake-up happens under the lock: once a waiting Set() can see the
    // lease gone, this thread no longer touches the guard.
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_holders.begin(), m_holders.end(),
                                    [token](const SHolder& h) { return h.token == token; });
    if (found == m_holders.end()) {
        TQ_ASSERT_MSG(false, "A host callback lease ended twice");
        return;
    }
    m_holders.erase(found);
    if (!m_setters.empty())
        m_released.notify_all();
}

bool CHostCallBackGuard::OthersStillUseOlder(uint64_t generation, std::thread::id self) const
{
    for (const SHolder& h : m_holders) {
        if (h.generation >= generation || h.thread == self)
            continue;
        if (std::find(m_setters.begin(), m_setters.end(), h.thread) != m_setters.end())
            continue;
        return true;
    }
    return false;
}
