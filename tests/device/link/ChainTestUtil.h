#pragma once
// Helpers of the chain tests: one transaction with its completion counter,
// and a notification sink that records what a chain reports.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "link/DeviceChainIO.h"
#include "core/ThreadNotifyCallback.h"
#include "core/Transaction.h"
#include "link/IPelorinAsyncRecallBack.h"

namespace chaintest {

using Bytes = std::vector<uint8_t>;

// Waits in real time (bounded) until pred holds.
template <class Pred>
bool WaitUntil(Pred pred, int timeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One exchange as a device set runs it: counter at 0, Execute, one more
// pending when the chain accepted it.
struct Exchange {
    STransaction t;
    CThreadNotifyCallback notifier;
    bool accepted = false;

    void Request(const Bytes& bytes, bool waitReply, int32_t timeoutMs = 500, int32_t protocol = 4,
                 uint32_t command = 0x1234)
    {
        t.Reset();
        t.SetRequest(bytes.data(), uint32_t(bytes.size()));
        t.SetWaitReply(waitReply);
        t.SetTimeout(timeoutMs);
        t.SetProtocolType(protocol);
        t.SetCommand(command);
    }
    // Match mode 2 with a full 40-bit reply key (conditions at offsets 8..13).
    void Keyed(uint64_t key)
    {
        t.SetMatchMode(2);
        const uint16_t kind = MakeMatchCondition(8, 1);
        t.AddMatchCondition(&kind);
        for (int i = 0; i < 5; ++i) {
            const uint16_t c = MakeMatchCondition(uint8_t(9 + i), uint8_t(key >> (8 * (4 - i))));
            t.AddMatchCondition(&c);
        }
    }
    bool Start(CDeviceChainIO& chain)
    {
        notifier.SetPending(0);
        t.SetNotifier(&notifier);
        accepted = chain.Execute(&t);
        if (accepted)
            notifier.AddPending(1);
        return accepted;
    }
    // True once the chain finished the transaction (at once for one it did not accept).
    bool Wait(int timeoutMs = 3000)
    {
        return !accepted || WaitUntil([&] { return t.IsCompleted(); }, timeoutMs);
    }
    int32_t Result() { return t.GetResult(); }
    std::vector<Bytes> Replies()
    {
        std::vector<Bytes> out;
        for (int32_t i = 0; i < t.GetReplyCount(); ++i) {
            Bytes r;
            t.GetReply(i, r);
            out.push_back(r);
        }
        return out;
    }
};

class RecordingSink : public IPelorinAsyncRecallBack {
public:
    struct Notify {
        uint32_t address, port, channel;
        int32_t id;
        Bytes payload;
    };
    void OnLinkTimeout(uint32_t address, uint32_t port, uint32_t channel) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_timeouts;
        m_lastTimeout = {address, port, channel};
    }
    void OnAsyncProgress(uint32_t, uint32_t, uint32_t, int32_t) override {}
    void OnAsyncNotify(uint32_t address, uint32_t port, uint32_t channel, int32_t id, const uint8_t* payload,
                       int32_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notifies.push_back({address, port, channel, id, Bytes(payload, payload + length)});
    }
    int Timeouts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timeouts;
    }
    std::vector<Notify> Notifies()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notifies;
    }
    std::vector<uint32_t> LastTimeout()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastTimeout;
    }

private:
    std::mutex m_mutex;
    int m_timeouts = 0;
    std::vector<uint32_t> m_lastTimeout;
    std::vector<Notify> m_notifies;
};

// A Z-protocol frame: two bytes, length at 2-3 (little-endian), payload.
inline Bytes ZFrame(size_t length, uint8_t fill)
{
    Bytes f(length, fill);
    f[0] = 0x5A;
    f[1] = 0x01;
    f[2] = uint8_t(length);
    f[3] = uint8_t(length >> 8);
    return f;
}

inline void SleepReal(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace chaintest
