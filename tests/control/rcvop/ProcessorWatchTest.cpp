// Protects when an operation's watch takes its processor for gone: after
// ten asks in a row that got no answer, and never because a long wait of
// the operation passed (on a test's clock a configuration's restart wait of
// ten seconds passes at once; the watch took the processor for gone then,
// and every fast-forwarded configuration failed after its sends). Each ask
// of the watch is answered or not by the test, one at a time; an answer
// the operation itself heard ends a silence as one of the watch's does.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "rcvop/ProcessorWatch.h"
#include "tqcommon/Clock.h"

namespace {

using tqctl::CProcessorWatch;

// The asks of a watch, each told by the test whether it is answered.
class CScriptedAsks {
public:
    // Called on the watch's thread.
    bool Ask()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait_for(lock, kBound, [this] { return m_closing || !m_replies.empty(); });
        if (m_replies.empty())
            return false;
        const bool answered = m_replies.front();
        m_replies.pop_front();
        return answered;
    }

    // One ask answered or not; true once the watch has counted it (it is
    // asking again).
    bool Reply(bool answered)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int next = m_entered + 1;
        m_replies.push_back(answered);
        m_changed.notify_all();
        return m_changed.wait_for(lock, kBound, [this, next] { return m_entered >= next; });
    }

    void Close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
        m_changed.notify_all();
    }

    bool FirstAsked()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kBound, [this] { return m_entered >= 1; });
    }

private:
    static constexpr std::chrono::seconds kBound{10};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<bool> m_replies;
    int m_entered = 0;
    bool m_closing = false;
};

TEST(ProcessorWatch, TakesTheProcessorForGoneAfterItsAsksInARowWentUnanswered)
{
    tq::VirtualClock clock(1000000);
    tq::ScopedClock scoped(&clock);
    CScriptedAsks asks;
    {
        CProcessorWatch watch([&asks] { return asks.Ask(); });
        ASSERT_TRUE(asks.FirstAsked());
        EXPECT_FALSE(watch.Silent());
        ASSERT_TRUE(asks.Reply(true));
        EXPECT_EQ(watch.Answers(), 1u);

        // A minute of the operation's waits passes at once: no ask went
        // unanswered meanwhile.
        clock.AdvanceUs(60 * 1000 * 1000);
        EXPECT_FALSE(watch.Silent());

        // One ask short of a silence, and an answer: the count starts again.
        for (uint32_t i = 0; i + 1 < CProcessorWatch::kSilentAsks; ++i)
            ASSERT_TRUE(asks.Reply(false));
        EXPECT_FALSE(watch.Silent());
        ASSERT_TRUE(asks.Reply(true));
        EXPECT_EQ(watch.Answers(), 2u);
        for (uint32_t i = 0; i + 1 < CProcessorWatch::kSilentAsks; ++i)
            ASSERT_TRUE(asks.Reply(false));
        EXPECT_FALSE(watch.Silent());

        // The last of the asks in a row.
        ASSERT_TRUE(asks.Reply(false));
        EXPECT_TRUE(watch.Silent());
        // A processor that answers again is no longer silent.
        ASSERT_TRUE(asks.Reply(true));
        EXPECT_FALSE(watch.Silent());
        EXPECT_EQ(watch.Answers(), 3u);

        // An answer the operation heard to a query of its own ends a
        // silence as well.
        for (uint32_t i = 0; i < CProcessorWatch::kSilentAsks; ++i)
            ASSERT_TRUE(asks.Reply(false));
        EXPECT_TRUE(watch.Silent());
        watch.Heard();
        EXPECT_FALSE(watch.Silent());
        EXPECT_EQ(watch.Answers(), 4u);
        asks.Close();
    }
}

} // namespace
