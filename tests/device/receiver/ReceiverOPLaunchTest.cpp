// The launch rule of the card operations' long operations, on the detection
// (kind 3) held on a gate inside the command path: one start of a kind at a
// time, the worker thread only while nothing else runs, the worker joined by
// the next start and by the destructor, every worker ending its kind.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"
#include "support/TaskGate.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kDetect = CReceiverOP::kOpDetectAll;

// One sending card with one port of two cards; every quick query passes the
// gate and is answered with `answer` (the two cards unless it fails).
struct HeldDetection {
    tqtest::CReceiverOPFixture f{17};
    tqtest::CTaskGate gate;
    std::atomic<int32_t> answer{0};
    std::mutex mutex;
    std::vector<std::thread::id> threads;

    HeldDetection()
    {
        const std::vector<uint8_t> reply
            = f.QuickReply(13, {tqtest::QuickCardRecord(33, 0), tqtest::QuickCardRecord(33, 1)});
        f.path.SetResponder([this, reply](const tqtest::SPathCommand&) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                threads.push_back(std::this_thread::get_id());
            }
            gate.Pass();
            const int32_t result = answer;
            return tqtest::SPathAnswer{result, result == 0 ? reply : std::vector<uint8_t>{}};
        });
    }
    std::thread::id LastThread()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return threads.empty() ? std::thread::id() : threads.back();
    }
    bool WaitInside()
    {
        for (int i = 0; i < 5000 && gate.Inside() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return gate.Inside() == 1;
    }
};

SQuickDetectRcvsParam LaunchBlock(bool async)
{
    SQuickDetectRcvsParam b;
    b.detectType = 13;
    b.count = 16;
    b.async = async ? 1 : 0;
    return b;
}

} // namespace

// A second asynchronous start while the first runs is refused and changes
// nothing; once the first ended, the next start runs on a new worker.
TEST(ReceiverOPLaunch, OneStartOfAKindAtATime)
{
    HeldDetection h;
    SQuickDetectRcvsParam first = LaunchBlock(true);
    h.gate.Close();
    ASSERT_EQ(0, h.f.op->DetectAll(-1, -1, first));
    ASSERT_TRUE(h.WaitInside());
    EXPECT_FALSE(h.f.table.IsIdle(kDetect));

    SQuickDetectRcvsParam second = LaunchBlock(true);
    second.count = 7;
    EXPECT_EQ(hvn::E_OP_RUNNING, h.f.op->DetectAll(-1, -1, second));
    EXPECT_EQ(7, second.count);
    EXPECT_EQ(1u, h.f.path.Commands().size());

    h.gate.Open();
    ASSERT_TRUE(h.f.WaitIdle(kDetect));
    EXPECT_EQ(0, h.f.table.GetResult(kDetect));
    EXPECT_EQ(2, first.count);
    EXPECT_NE(std::this_thread::get_id(), h.LastThread());

    // The next start joins the ended worker and runs anew.
    h.gate.Close();
    SQuickDetectRcvsParam third = LaunchBlock(true);
    ASSERT_EQ(0, h.f.op->DetectAll(-1, -1, third));
    ASSERT_TRUE(h.WaitInside());
    EXPECT_NE(std::this_thread::get_id(), h.LastThread());
    h.gate.Open();
    ASSERT_TRUE(h.f.WaitIdle(kDetect));
    EXPECT_EQ(2, third.count);
    EXPECT_EQ(2u, h.f.path.Commands().size());
}

// While another kind runs, an asynchronous start runs on the caller's thread
// and returns the worker's own result (here the failure of its query).
TEST(ReceiverOPLaunch, AsynchronousStartRunsInlineWhileAnotherKindRuns)
{
    HeldDetection h;
    h.answer = E_FAIL;
    ASSERT_EQ(0, h.f.table.Begin(7));
    SQuickDetectRcvsParam block = LaunchBlock(true);
    EXPECT_EQ(E_FAIL, h.f.op->DetectAll(-1, -1, block));
    EXPECT_EQ(std::this_thread::get_id(), h.LastThread());
    EXPECT_TRUE(h.f.table.IsIdle(kDetect));
    EXPECT_EQ(E_FAIL, h.f.table.GetResult(kDetect));
    EXPECT_FALSE(h.f.table.IsIdle(7));
}

// A worker whose first query fails ends its kind with that failure.
TEST(ReceiverOPLaunch, FailingWorkerLeavesTheKindIdleWithItsResult)
{
    HeldDetection h;
    h.answer = hvn::E_REPLY_TIMEOUT;
    SQuickDetectRcvsParam block = LaunchBlock(true);
    ASSERT_EQ(0, h.f.op->DetectAll(-1, -1, block));
    ASSERT_TRUE(h.f.WaitIdle(kDetect));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, h.f.table.GetResult(kDetect));
    EXPECT_EQ(0, block.count);
    EXPECT_EQ(0, h.f.store.GetCount());
}

// Destroying the object waits for its running worker, which finishes its
// detection into the store before the object goes.
TEST(ReceiverOPLaunch, DestructionWaitsForTheWorker)
{
    HeldDetection h;
    SQuickDetectRcvsParam block = LaunchBlock(true);
    h.gate.Close();
    ASSERT_EQ(0, h.f.op->DetectAll(-1, -1, block));
    ASSERT_TRUE(h.WaitInside());

    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        h.f.op.reset();
        destroyed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(destroyed);
    h.gate.Open();
    destroyer.join();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(h.f.table.IsIdle(kDetect));
    EXPECT_EQ(0, h.f.table.GetResult(kDetect));
    EXPECT_EQ(2, h.f.store.GetCount());
}

// Releasing the calibration transfer object twice is harmless.
TEST(ReceiverOPLaunch, CaliReleaseTwice)
{
    tqtest::CReceiverOPFixture f;
    EXPECT_EQ(0, f.op->CaliRelease());
    EXPECT_EQ(0, f.op->CaliRelease());
    EXPECT_TRUE(f.path.Commands().empty());
}

// A pack goes out with command word 0x8082 and the operation's mode, and its
// send result comes back; a builder's failure comes back with nothing sent.
TEST(ReceiverOPLaunch, PacksGoOutThroughThePath)
{
    class CExposedOP : public CReceiverOP {
    public:
        using CReceiverOP::CReceiverOP;
        using CReceiverOP::SendPack;
    };
    tqtest::CReceiverOPFixture f;
    CExposedOP op(nullptr, &f.deviceInfo, &f.path, &f.table);
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, op.SendPack(2, 7, 0, [](int* length, uint8_t** pack) {
        *pack = new uint8_t[3]{9, 8, 7};
        *length = 3;
        return 0;
    }));
    EXPECT_EQ(hvn::E_BAD_ARG, op.SendPack(2, 7, 2, [](int*, uint8_t**) { return hvn::E_BAD_ARG; }));
    const std::vector<tqtest::SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("SendCmd", sent[0].op);
    EXPECT_EQ(2, sent[0].target);
    EXPECT_EQ(0x8082u, sent[0].cmd);
    EXPECT_EQ(0, sent[0].option);
    EXPECT_EQ(7, sent[0].param1);
    EXPECT_EQ(0, sent[0].param2);
    EXPECT_EQ((std::vector<uint8_t>{9, 8, 7}), sent[0].data);
}
