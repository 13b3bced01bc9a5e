#pragma once
// Whether the processor an operation works through still answers. Frames
// relayed to a V processor's cards go out as datagrams nobody acknowledges:
// a processor that stopped answering takes them without a word. So an
// operation that sends them has the watch ask the processor a query of its
// own from a thread of the watch, at once and then about twice a second,
// and counts the asks answered: progress made up to an answer is progress
// the processor took. A processor that has answered none of its last
// kSilentAsks asks has stopped answering: an operation then ends, as the
// rest of it would go into nothing. The asks are counted, not the time
// since the last answer: a long wait of the operation that a test's clock
// passes at once is no silence of the processor. While the operation hears
// the processor answer queries of its own (Heard), the watch asks nothing:
// its asks would only hold the link the operation's queries wait for.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace tqctl {

class CProcessorWatch {
public:
    // `ask` asks the processor once and tells whether it answered.
    explicit CProcessorWatch(std::function<bool()> ask);
    ~CProcessorWatch();
    CProcessorWatch(const CProcessorWatch&) = delete;
    CProcessorWatch& operator=(const CProcessorWatch&) = delete;

    // The asks answered so far, and the answers the operation heard.
    uint64_t Answers() const { return m_answers.load(std::memory_order_acquire); }
    // The operation heard the processor answer: an answer, and no ask for
    // the next kAskEveryMs.
    void Heard();
    // Whether the processor has answered none of its last kSilentAsks asks
    // (since its last answer, or since the watch began).
    bool Silent() const { return m_unanswered.load(std::memory_order_acquire) >= kSilentAsks; }

    static constexpr int64_t kAskEveryMs = 500;
    // Ten asks in a row: a datagram lost now and then does not end an
    // operation.
    static constexpr uint32_t kSilentAsks = 10;
    // The least time the asks of a silence take.
    static constexpr int64_t kSilentAfterMs = kSilentAsks * kAskEveryMs;

private:
    void Run();

    std::function<bool()> m_ask;
    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_answers{0};
    // The asks unanswered since the last answer.
    std::atomic<uint32_t> m_unanswered{0};
    // When the operation last heard the processor (clock milliseconds).
    std::atomic<int64_t> m_heardMs{INT64_MIN / 2};
    std::thread m_thread;
};

} // namespace tqctl
