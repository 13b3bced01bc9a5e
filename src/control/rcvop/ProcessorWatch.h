#pragma once
// Whether the processor an operation works through still answers. Frames
// relayed to a V processor's cards go out as datagrams nobody acknowledges:
// a processor that stopped answering takes them without a word. So an
// operation that sends them has the watch ask the processor a query of its
// own from a thread of the watch, at once and then about twice a second,
// and counts the asks answered: progress made up to an answer is progress
// the processor took. A processor that has answered none of its asks for
// kSilentAfterMs has stopped answering: an operation then ends, as the rest
// of it would go into nothing.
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

    // The asks answered so far.
    uint64_t Answers() const { return m_answers.load(std::memory_order_acquire); }
    // Whether the processor has answered nothing for kSilentAfterMs (since
    // its last answer, or since the watch began).
    bool Silent() const;

    static constexpr int64_t kAskEveryMs = 500;
    // Ten asks in a row: a datagram lost now and then does not end an
    // operation.
    static constexpr int64_t kSilentAfterMs = 5000;

private:
    void Run();

    std::function<bool()> m_ask;
    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_answers{0};
    std::atomic<int64_t> m_lastAnswerMs;
    std::thread m_thread;
};

} // namespace tqctl
