// Tests of the long-operation launcher (inline and worker-thread runs).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "TQHVNDevice/ResultCodes.h"
#include "core/LongOperationLauncher.h"
#include "core/OperationTable.h"

namespace {

// A gate the test opens to let a worker body finish.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void Open()
    {
        std::lock_guard<std::mutex> l(m);
        open = true;
        cv.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, std::chrono::seconds(10), [&] { return open; });
    }
};

bool WaitIdle(COperationTable& table, int32_t kind)
{
    for (int i = 0; i < 1000; ++i) {
        if (table.IsIdle(kind))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Inline run: the body runs on the caller's thread; its result is returned and stored, and the kind ends idle.
TEST(LongOperationLauncher, InlineRunStoresResultAndEndsIdle)
{
    COperationTable table;
    CLongOperationLauncher launcher(&table);
    std::thread::id bodyThread;
    const int32_t r = launcher.Launch(7, false, [&] {
        bodyThread = std::this_thread::get_id();
        EXPECT_FALSE(table.IsIdle(7));
        EXPECT_EQ(1, table.GetResult(7));
        launcher.ReportProgress(7, 1.5f); // clamped
        return hvn::E_REPLY_TIMEOUT;
    });
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, r);
    EXPECT_EQ(std::this_thread::get_id(), bodyThread);
    EXPECT_TRUE(table.IsIdle(7));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, table.GetResult(7));
    EXPECT_EQ(1.0f, table.GetProgress(7));
    EXPECT_FALSE(launcher.HasWorker());
}

// Asynchronous run: returns 0 at once, a second launch of the kind is refused
// with 0xE083123B, another kind runs inline, and the result is visible before idle.
TEST(LongOperationLauncher, AsyncRunRefusesSecondAndRunsOtherKindInline)
{
    COperationTable table;
    CLongOperationLauncher launcher(&table);
    Gate gate;
    std::atomic<bool> started{false};
    std::thread::id workerThread;
    EXPECT_EQ(0, launcher.Launch(18, true, [&] {
        workerThread = std::this_thread::get_id();
        started = true;
        launcher.ReportProgress(18, 0.25f);
        gate.Wait();
        return 0x1234;
    }));
    EXPECT_FALSE(table.IsIdle(18));
    EXPECT_TRUE(launcher.HasWorker());

    std::atomic<int> secondRuns{0};
    EXPECT_EQ(hvn::E_OP_RUNNING, launcher.Launch(18, true, [&] { ++secondRuns; return 0; }));
    EXPECT_EQ(hvn::E_OP_RUNNING, launcher.Launch(18, false, [&] { ++secondRuns; return 0; }));
    EXPECT_EQ(0, secondRuns.load());

    // Another kind asked for asynchronous running runs inline while 18 runs.
    CLongOperationLauncher other(&table);
    std::thread::id otherThread;
    EXPECT_EQ(77, other.Launch(5, true, [&] { otherThread = std::this_thread::get_id(); return 77; }));
    EXPECT_EQ(std::this_thread::get_id(), otherThread);
    EXPECT_FALSE(other.HasWorker());

    gate.Open();
    ASSERT_TRUE(WaitIdle(table, 18));
    EXPECT_EQ(0x1234, table.GetResult(18));
    EXPECT_EQ(0.25f, table.GetProgress(18));
    EXPECT_NE(std::this_thread::get_id(), workerThread);
}

// The next asynchronous launch joins the previous worker of the same object first.
TEST(LongOperationLauncher, NextLaunchJoinsPreviousWorker)
{
    COperationTable table;
    CLongOperationLauncher launcher(&table);
    std::atomic<int> runs{0};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(0, launcher.Launch(2, true, [&] { ++runs; return 0; }));
        ASSERT_TRUE(WaitIdle(table, 2));
    }
    launcher.Join();
    EXPECT_EQ(5, runs.load());
    EXPECT_FALSE(launcher.HasWorker());
}

// Results are stored before the kind reads idle: a poller never sees idle with the running result 1.
TEST(LongOperationLauncher, PollerNeverSeesIdleWithStaleResult)
{
    COperationTable table;
    CLongOperationLauncher launcher(&table);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(0, launcher.Launch(16, true, [] { return -5; }));
        for (;;) {
            const SOperationState s = table.Get(16);
            if (s.idle) {
                EXPECT_EQ(-5, s.result);
                break;
            }
        }
    }
}

// A kind outside the table is refused before anything runs.
TEST(LongOperationLauncher, BadKindRefused)
{
    COperationTable table;
    CLongOperationLauncher launcher(&table);
    bool ran = false;
    EXPECT_EQ(hvn::E_BAD_ARG, launcher.Launch(28, true, [&] { ran = true; return 0; }));
    EXPECT_EQ(hvn::E_BAD_ARG, launcher.Launch(-1, false, [&] { ran = true; return 0; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(table.IsAllIdle());
}

// A failing worker ends with its failure code as the result and the kind idle.
TEST(LongOperationLauncher, FailingWorkerEndsIdleWithFailure)
{
    COperationTable table;
    CLongOperationLauncher launcher(&table);
    ASSERT_EQ(0, launcher.Launch(9, true, [] { return hvn::E_LINK_DOWN; }));
    ASSERT_TRUE(WaitIdle(table, 9));
    EXPECT_EQ(hvn::E_LINK_DOWN, table.GetResult(9));
}

} // namespace
