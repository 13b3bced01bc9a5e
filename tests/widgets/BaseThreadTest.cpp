// The polling worker base and the progress worker on its own thread: queue,
// pause and exit primitives, no lost wake-up, the last record always polled
// after bursts of events from another thread, and a join that returns.
#include "TQCustomControl/BaseThread.h"
#include "progress/MainOperationProgressThread.h"

#include "support/gui/FakeRuntimeControl.h"
#include "support/gui/GuiTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// A base-class worker whose loop counts its passes and drains the queue.
class CountingWorker : public CBaseThread {
public:
    void Update(int code) override
    {
        Enqueue(code);
        ActivateThread();
    }
    void ThreadStart() override
    {
        for (;;) {
            if (LoopShouldEnd())
                return;
            if (m_bPause) {
                WaitWhilePaused();
                continue;
            }
            ++passes;
            if (RemoveFront() == 0)
                PauseIfQueueEmpty();
        }
    }
    std::atomic<int> passes{0};
};

// Protects: RemoveFront on an empty queue and on three entries; PauseThread
// reports the previous flag.
TEST(BaseThread, QueueAndPausePrimitives)
{
    CountingWorker w;
    EXPECT_EQ(w.RemoveFront(), 0);
    w.Enqueue(1);
    w.Enqueue(2);
    w.Enqueue(3);
    EXPECT_EQ(w.RemoveFront(), 2);
    EXPECT_FALSE(w.IsPauseThread());
    EXPECT_FALSE(w.PauseThread());
    EXPECT_TRUE(w.PauseThread());
    EXPECT_TRUE(w.IsPauseThread());
    w.ActivateThread();
    EXPECT_FALSE(w.IsPauseThread());
}

// Protects: ThreadExit wakes a sleeping loop, which returns; an activation
// that comes before the loop waits is not lost.
TEST(BaseThread, ExitWakesSleepingLoopAndEarlyActivationIsKept)
{
    CountingWorker w;
    w.PauseThread();
    auto loop = std::async(std::launch::async, [&] { w.ThreadStart(); });
    EXPECT_EQ(loop.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout) << "sleeps while paused";
    w.ThreadExit();
    ASSERT_EQ(loop.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(w.passes, 0);

    CountingWorker early;
    early.PauseThread();
    early.Update(51); // activation before the loop starts waiting
    auto run = std::async(std::launch::async, [&] { early.ThreadStart(); });
    ASSERT_TRUE(tqtest::WaitFor([&] { return early.passes >= 1 && early.IsPauseThread(); }));
    early.ThreadExit();
    ASSERT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

// Protects: after every burst of progress events from another thread the
// worker's last poll reads the last record (no event is left unpolled
// between the last RemoveFront and the pause), and the worker's join
// returns once it is asked to exit.
TEST(ProgressWorker, BurstsAlwaysEndWithTheLastRecordPolled)
{
    tqtest::CFakeRuntimeControl control;
    tqtest::ScopedRuntimeControl scoped(&control);
    auto* worker = new CMainOperationProgressThread();
    EXPECT_EQ(control.ObserverCount(), 1);

    std::thread loop([worker] { worker->ThreadStart(); });

    constexpr int kRounds = 200;
    for (int round = 1; round <= kRounds; ++round) {
        const int burst = 1 + round % 7;
        std::thread producer([&control, round, burst] {
            for (int i = 0; i < burst; ++i)
                control.SetProgressInfo(SProgressInfo{2, 0, (round * 10 + i) % 100000});
        });
        producer.join();
        const int last = (round * 10 + burst - 1) % 100000;
        ASSERT_TRUE(tqtest::WaitFor([&] { return control.LastPolled().value == last; }, 3000))
            << "round " << round << ": last polled " << control.LastPolled().value << ", expected " << last;
    }

    worker->ThreadExit();
    loop.join();
    delete worker;
    EXPECT_EQ(control.ObserverCount(), 0) << "the worker detaches when destroyed";
}

// Protects: an event that arrives while the worker reads the record (here
// during the first pass, which reads with nothing queued) is not dropped by
// that pass: the record it announced is read again.
TEST(ProgressWorker, EventDuringAPollIsPolledAgain)
{
    tqtest::CFakeRuntimeControl control;
    tqtest::ScopedRuntimeControl scoped(&control);
    auto* worker = new CMainOperationProgressThread();
    control.AfterNextPoll([&control] { control.SetProgressInfo(SProgressInfo{8, 0, 18}); });

    std::thread loop([worker] { worker->ThreadStart(); });
    EXPECT_TRUE(tqtest::WaitFor([&] { return control.LastPolled().value == 18; }, 3000))
        << "last polled " << control.LastPolled().type << "/" << control.LastPolled().value;
    // Once more in the middle of a run: the mid-poll event follows a queued one.
    control.AfterNextPoll([&control] { control.SetProgressInfo(SProgressInfo{8, 0, 30}); });
    control.SetProgressInfo(SProgressInfo{8, 0, 20});
    EXPECT_TRUE(tqtest::WaitFor([&] { return control.LastPolled().value == 30; }, 3000))
        << "last polled " << control.LastPolled().value;

    worker->ThreadExit();
    loop.join();
    delete worker;
}

// Protects: the worker reports running, succeeded, failed and no operation
// by the record's state and type, and ignores codes other than 51.
TEST(ProgressWorker, SignalsByRecordState)
{
    tqtest::CFakeRuntimeControl control;
    tqtest::ScopedRuntimeControl scoped(&control);
    {
        CMainOperationProgressThread worker;
        worker.Update(50);
        EXPECT_EQ(worker.RemoveFront(), 0) << "other codes are not queued";
        worker.Update(51);
        EXPECT_EQ(worker.RemoveFront(), 0) << "51 is queued";
    }
    enum Signal { Running, Succeeded, Failed, None };
    const struct {
        SProgressInfo record;
        Signal expected;
    } cases[] = {
        {{2, 0, 40}, Running}, {{2, 1, 100}, Succeeded}, {{2, 2, 10}, Failed},
        {{2, 7, 10}, Failed},  {{0, 0, 0}, None},        {{0, 1, 0}, None},
    };
    for (const auto& c : cases) {
        control.PutRecord(c.record);
        CMainOperationProgressThread worker;
        QSignalSpy running(&worker, &CMainOperationProgressThread::ProgressChange);
        QSignalSpy succeeded(&worker, &CMainOperationProgressThread::Succeeded);
        QSignalSpy failed(&worker, &CMainOperationProgressThread::Failed);
        QSignalSpy none(&worker, &CMainOperationProgressThread::ShowProgressBar);
        // The first pass polls at once; then the worker pauses.
        std::thread loop([&worker] { worker.ThreadStart(); });
        ASSERT_TRUE(tqtest::WaitFor([&] { return worker.IsPauseThread(); }));
        worker.ThreadExit();
        loop.join();
        const int counts[] = {running.count(), succeeded.count(), failed.count(), none.count()};
        for (int s = Running; s <= None; ++s)
            EXPECT_EQ(counts[s], s == c.expected ? 1 : 0)
                << "record " << c.record.type << "/" << c.record.state << ", signal " << s;
    }
}

} // namespace
