// Tests of the command transaction record and its completion counter.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TQHVNDevice/ResultCodes.h"
#include "core/ThreadNotifyCallback.h"
#include "core/Transaction.h"
#include "support/ScriptedChain.h"
#include "tqcommon/Clock.h"

namespace {

// A new (or reset) record carries the documented defaults.
TEST(Transaction, DefaultsAfterConstructionAndReset)
{
    STransaction t;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(E_FAIL, t.GetResult());
        EXPECT_EQ(500, t.GetTimeout());
        EXPECT_EQ(0x8000u, t.GetCommand());
        EXPECT_EQ(1, t.GetProtocolType());
        EXPECT_EQ(0, t.GetMatchMode());
        EXPECT_FALSE(t.IsMultiReply());
        EXPECT_EQ(1024, t.GetMultiReplySize());
        EXPECT_FALSE(t.IsWaitReply());
        EXPECT_EQ(0, t.GetReplyHeaderKind());
        int32_t count = -7, size = -7;
        EXPECT_FALSE(t.GetExpectedReplies(&count, &size));
        EXPECT_EQ(-7, count);
        EXPECT_EQ(-7, size);
        EXPECT_EQ(nullptr, t.GetRequest());
        EXPECT_EQ(0u, t.GetRequestLength());
        EXPECT_EQ(0, t.GetReplyCount());
        EXPECT_EQ(nullptr, t.GetNotifier());
        // Change everything, then reset for the second pass.
        const uint8_t req[3] = {1, 2, 3};
        t.SetRequest(req, 3);
        t.SetResult(0);
        t.SetTimeout(9);
        t.SetCommand(0x8083);
        t.SetProtocolType(4);
        t.SetMatchMode(2);
        t.SetMultiReply(true, 2048);
        t.SetWaitReply(true);
        t.SetReplyHeaderKind(3);
        t.SetExpectedReplies(3, 1024);
        t.AddReply(req, 3);
        const uint16_t c = MakeMatchCondition(0, 0xAA);
        t.AddMatchCondition(&c);
        t.Reset();
    }
    EXPECT_TRUE(t.GetMatchConditionList().empty());
}

// CopyReplies stops exactly at the caller's capacity; 0xFFFFFFFF is unchecked.
TEST(Transaction, CopyRepliesBoundedByCapacity)
{
    STransaction t;
    std::vector<uint8_t> a(10), b(20);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(100 + i);
    t.AddReply(a.data(), 10);
    t.AddReply(b.data(), 20);
    EXPECT_EQ(30, t.GetReplyTotalLength());
    EXPECT_EQ(2, t.GetReplyCount());

    struct Case {
        uint32_t capacity;
        uint32_t written;
    } cases[] = {{25, 25}, {0xFFFFFFFFu, 30}, {5, 5}, {10, 10}, {0, 0}, {40, 30}};
    for (const Case& c : cases) {
        std::vector<uint8_t> out(64, 0xEE);
        EXPECT_EQ(c.written, t.CopyReplies(out.data(), c.capacity)) << c.capacity;
        for (uint32_t i = 0; i < c.written; ++i)
            EXPECT_EQ(i < 10 ? a[i] : b[i - 10], out[i]);
        EXPECT_EQ(0xEE, out[c.written]) << "wrote past the capacity " << c.capacity;
    }
    EXPECT_EQ(0u, t.CopyReplies(nullptr, 100));
    STransaction empty;
    uint8_t x = 0;
    EXPECT_EQ(0u, empty.CopyReplies(&x, 100));
}

// The match key uses offsets 9..13 in match mode 2 only.
TEST(Transaction, MatchKey)
{
    STransaction t;
    const uint16_t c9 = MakeMatchCondition(9, 0x01);
    const uint16_t c13 = MakeMatchCondition(13, 0x05);
    const uint16_t c0 = MakeMatchCondition(0, 0xEE);
    t.AddMatchCondition(&c9);
    t.AddMatchCondition(&c13);
    t.AddMatchCondition(&c0);
    EXPECT_EQ(0u, t.GetMatchKey());
    t.SetMatchMode(2);
    EXPECT_EQ(0x0100000005ull, t.GetMatchKey());
    EXPECT_EQ(0xAA00, MakeMatchCondition(0, 0xAA));

    std::vector<const uint16_t*> ptrs;
    t.GetMatchConditions(ptrs);
    ASSERT_EQ(3u, ptrs.size());
    EXPECT_EQ(c9, *ptrs[0]);
    EXPECT_EQ(c0, *ptrs[2]);
}

// Header stripping touches the first reply only; a short reply becomes empty.
TEST(Transaction, StripReplyHeaders)
{
    STransaction t;
    const uint8_t nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    t.StripReplyHeader4(); // no reply: nothing happens
    t.AddReply(nine, 9);
    t.AddReply(nine, 9);
    t.StripReplyHeader4();
    std::vector<uint8_t> r;
    ASSERT_TRUE(t.GetReply(0, r));
    EXPECT_EQ((std::vector<uint8_t>{5, 6, 7, 8, 9}), r);
    t.StripReplyHeader9();
    ASSERT_TRUE(t.GetReply(0, r));
    EXPECT_TRUE(r.empty());
    ASSERT_TRUE(t.GetReply(1, r));
    EXPECT_EQ(9u, r.size());
    EXPECT_FALSE(t.GetReply(2, r));

    STransaction exact;
    exact.AddReply(nine, 9);
    exact.StripReplyHeader9();
    EXPECT_EQ(0, exact.GetReplyTotalLength());
    STransaction eight;
    eight.AddReply(nine, 9);
    eight.StripReplyHeader8();
    ASSERT_TRUE(eight.GetReply(0, r));
    EXPECT_EQ((std::vector<uint8_t>{9}), r);
}

// Complete signals the notifier once; later completions (a link that drops
// after the reply) change nothing.
TEST(Transaction, CompleteSignalsOnce)
{
    CThreadNotifyCallback n;
    STransaction t;
    t.SetNotifier(&n);
    n.SetPending(0);
    n.AddPending();
    EXPECT_TRUE(t.Complete(0));
    EXPECT_FALSE(t.Complete(hvn::E_LINK_DOWN));
    EXPECT_EQ(0, t.GetResult());
    EXPECT_EQ(0, n.GetPending());
    EXPECT_TRUE(t.IsCompleted());
    t.Reset();
    EXPECT_FALSE(t.IsCompleted());
}

// A transaction that a chain still holds is taken back from it when it is
// destroyed, reset or detached, once; one its chain completed, or one the
// chain finished inside Execute, is not.
TEST(Transaction, LetGoWhileHeldIsTakenBackFromItsChain)
{
    using tqtest::EAnswerMode;
    tqtest::CScriptedChain chain(0x0100007F, 9100);
    auto answer = [](EAnswerMode mode) {
        tqtest::SChainAnswer a;
        a.mode = mode;
        return a;
    };
    const uint8_t request[] = {1, 2, 3};
    auto hand = [&](STransaction& t, EAnswerMode mode) {
        chain.Script(answer(mode));
        t.SetRequest(request, sizeof request);
        return chain.Execute(&t);
    };

    {
        STransaction destroyed;
        ASSERT_TRUE(hand(destroyed, EAnswerMode::Never));
        EXPECT_EQ(destroyed.GetHolder(), &chain);
    }
    EXPECT_EQ(chain.CancelledCount(), 1);
    EXPECT_EQ(chain.PendingCount(), 0);

    STransaction reused;
    ASSERT_TRUE(hand(reused, EAnswerMode::Never));
    reused.Reset();
    EXPECT_EQ(chain.CancelledCount(), 2);
    EXPECT_EQ(reused.GetHolder(), nullptr);
    ASSERT_TRUE(hand(reused, EAnswerMode::Never));
    reused.Detach();
    reused.Detach();
    EXPECT_EQ(chain.CancelledCount(), 3);
    EXPECT_EQ(reused.GetResult(), E_FAIL);

    {
        STransaction completed;
        ASSERT_TRUE(hand(completed, EAnswerMode::Held));
        EXPECT_EQ(chain.CompletePending(), 1);
        EXPECT_EQ(completed.GetHolder(), nullptr);
        STransaction finishedInside;
        EXPECT_FALSE(hand(finishedInside, EAnswerMode::Sync));
        EXPECT_EQ(finishedInside.GetHolder(), nullptr);
    }
    EXPECT_EQ(chain.CancelledCount(), 3);
}

// A completion before the sender's increment takes the count to -1 and back to 0.
TEST(ThreadNotifyCallback, CompletionBeforeIncrementIsSafe)
{
    CThreadNotifyCallback n;
    n.SetPending(0);
    n.NotifyDone();
    EXPECT_EQ(-1, n.GetPending());
    n.AddPending();
    EXPECT_TRUE(n.WaitAllDone(1000));
}

// WaitAllDone returns as soon as the last transaction completes.
TEST(ThreadNotifyCallback, ReturnsEarlyWhenAllDone)
{
    CThreadNotifyCallback n;
    STransaction t[3];
    n.SetPending(0);
    for (auto& x : t) {
        x.SetNotifier(&n);
        n.AddPending();
    }
    std::thread worker([&] {
        for (auto& x : t)
            x.Complete(0);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(n.WaitAllDone(60000));
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A virtual clock that counts its readings, so a test can tell when another
// thread has taken its start time.
class CountingClock : public tq::VirtualClock {
public:
    using tq::VirtualClock::VirtualClock;
    int64_t NowUs() override
    {
        ++m_reads;
        return tq::VirtualClock::NowUs();
    }
    int Reads() const { return m_reads.load(); }

private:
    std::atomic<int> m_reads{0};
};

// A transaction nobody completes no longer hangs the sender: the wait ends
// once the quiet limit has passed on the clock seam, and replies restart it.
TEST(ThreadNotifyCallback, DeadlineWhenNobodyCompletes)
{
    CountingClock clock(1000000);
    tq::ScopedClock scoped(&clock);
    CThreadNotifyCallback n;
    STransaction t;
    t.SetNotifier(&n);
    n.SetPending(1);
    std::atomic<bool> done{false};
    std::atomic<bool> result{true};
    const int readsBefore = clock.Reads();
    std::thread waiter([&] {
        result = n.WaitAllDone(500 + CThreadNotifyCallback::kWaitMarginMs);
        done = true;
    });
    // The clock moves only once the waiter has taken its start time; a
    // waiter started late on a loaded machine would otherwise start after
    // the moves and never reach its limit.
    for (int i = 0; i < 250 && clock.Reads() == readsBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(clock.Reads(), readsBefore);
    clock.AdvanceUs(1000 * 1000); // 1000 ms: still inside 1500
    const uint8_t r[2] = {1, 2};
    t.AddReply(r, 2);             // a reply restarts the quiet period
    clock.AdvanceUs(1000 * 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_FALSE(done.load());
    clock.AdvanceUs(600 * 1000);  // 1600 ms since the reply
    for (int i = 0; i < 100 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    waiter.join();
    EXPECT_FALSE(result.load());
}

} // namespace
