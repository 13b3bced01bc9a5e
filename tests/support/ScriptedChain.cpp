#include "support/ScriptedChain.h"

#include <algorithm>
#include <chrono>

#include "TQHVNDevice/ResultCodes.h"
#include "core/Transaction.h"

namespace tqtest {

CScriptedChain::CScriptedChain(uint32_t address, int32_t port, uint16_t channel, bool connected)
    : m_address(address), m_port(port), m_channel(channel), m_connected(connected)
{
    m_worker = std::thread([this] { WorkerLoop(); });
}

CScriptedChain::~CScriptedChain()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cond.notify_all();
    m_worker.join();
}

void CScriptedChain::SetNotifySink(IPelorinAsyncRecallBack* sink)
{
    m_sink = sink;
    ++m_sinkCalls;
}

void CScriptedChain::Script(const SChainAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.push_back(answer);
}

void CScriptedChain::SetDefaultAnswer(const SChainAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = answer;
}

void CScriptedChain::Finish(STransaction* t, const SChainAnswer& answer, bool async)
{
    if (t->IsWaitReply())
        for (const auto& r : answer.replies)
            t->AddReply(r.data(), static_cast<uint16_t>(r.size()));
    if (async)
        t->Complete(answer.result);
    else
        t->SetResult(answer.result);
}

bool CScriptedChain::Execute(STransaction* t)
{
    SChainAnswer answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const uint8_t* req = t->GetRequest();
        m_requests.emplace_back(req, req + t->GetRequestLength());
        m_waitFlags.push_back(t->IsWaitReply());
        m_timeouts.push_back(t->GetTimeout());
        if (!m_script.empty()) {
            answer = m_script.front();
            m_script.pop_front();
        } else {
            answer = m_default;
        }
        switch (answer.mode) {
        case EAnswerMode::Sync:
            break;
        case EAnswerMode::Async:
            t->AcceptedBy(this);
            m_async.push_back({t, answer});
            m_cond.notify_all();
            return true;
        case EAnswerMode::Held:
        case EAnswerMode::Never:
            t->AcceptedBy(this);
            m_held.push_back({t, answer});
            return true;
        }
    }
    Finish(t, answer, false);
    return false;
}

void CScriptedChain::CancelTransaction(STransaction* t)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto drop = [&](auto& list) {
        auto it = std::remove_if(list.begin(), list.end(), [&](const SPending& p) { return p.t == t; });
        m_cancelled += static_cast<int32_t>(std::distance(it, list.end()));
        list.erase(it, list.end());
    };
    drop(m_held);
    drop(m_async);
}

void CScriptedChain::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cond.wait(lock, [this] { return m_stop || !m_async.empty(); });
        if (m_stop)
            return;
        const int32_t delay = m_async.front().answer.delayMs;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, delay)));
        lock.lock();
        if (m_async.empty())
            continue; // taken back meanwhile
        SPending p = m_async.front();
        m_async.pop_front();
        // Completed under the chain mutex, so CancelTransaction never races a completion.
        Finish(p.t, p.answer, true);
    }
}

int32_t CScriptedChain::CompletePending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t n = 0;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->answer.mode == EAnswerMode::Held) {
            Finish(it->t, it->answer, true);
            it = m_held.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

int32_t CScriptedChain::FailPendingLinkDown()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t n = 0;
    for (auto& p : m_held) {
        p.t->Complete(hvn::E_LINK_DOWN);
        ++n;
    }
    for (auto& p : m_async) {
        p.t->Complete(hvn::E_LINK_DOWN);
        ++n;
    }
    m_held.clear();
    m_async.clear();
    return n;
}

int32_t CScriptedChain::PendingCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int32_t>(m_held.size() + m_async.size());
}

int32_t CScriptedChain::CancelledCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cancelled;
}

std::vector<std::vector<uint8_t>> CScriptedChain::Requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<bool> CScriptedChain::WaitFlags()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waitFlags;
}

std::vector<int32_t> CScriptedChain::Timeouts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timeouts;
}

} // namespace tqtest
