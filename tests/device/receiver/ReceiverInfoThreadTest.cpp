// The store under concurrent use: a detection-like writer replacing one
// port's records while a reader counts, takes bounds and reads another port's
// records. ThreadSanitizer checks the lists are guarded.
#include "receiver/ReceiverInfo.h"

#include <gtest/gtest.h>

#include "StoreRecords.h"

#include <atomic>
#include <thread>

namespace {

SRcvCardRecord* ThreadCard(int32_t sc, int32_t port, int32_t rcv, int32_t x)
{
    return storetest::NewCardAt(sc, port, rcv, x, 0, 64, 32);
}

} // namespace

// Adds and removals on port 1 never disturb what a reader sees of port 0.
TEST(ReceiverInfoThreads, WriterOnOnePortReaderOnAnother)
{
    constexpr int32_t kCards = 16;
    constexpr int kRounds = 300;
    CReceiverInfo info;
    for (int32_t rcv = 0; rcv < kCards; ++rcv)
        info.AddReceiver(ThreadCard(0, 0, rcv, rcv * 64));

    std::atomic<bool> writerDone{false};
    std::thread writer([&] {
        for (int round = 0; round < kRounds; ++round) {
            for (int32_t rcv = 0; rcv < kCards; ++rcv)
                info.AddReceiver(ThreadCard(0, 1, rcv, 5000 + rcv));
            info.AddModuleState(new SRcvModuleStateRecord{0, 1, round % kCards, 0, 0, 0, 0, {}});
            if (round % 2 == 0)
                info.RemoveReceivers(0, 1, -1);
            else
                info.RemoveModuleStates(0, 1, -1);
        }
        writerDone = true;
    });

    int reads = 0;
    while (!writerDone || reads < 50) {
        const int32_t portCount = info.GetCountEx(0, 1);
        EXPECT_TRUE(portCount >= 0 && portCount <= kCards);
        EXPECT_EQ(kCards, info.GetCountEx2(0, 0));
        const SRcvBoundRect bounds = info.GetBoundRect(0, 0, -1);
        EXPECT_EQ(0, bounds.left);
        EXPECT_EQ(kCards * 64, bounds.right);
        EXPECT_EQ(32, bounds.bottom);
        const int32_t rcv = reads % kCards;
        SRcvCardRecord* r = info.FindReceiver(0, 0, rcv);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(rcv * 64, rcvcard::GetI32(*r, rcvcard::kX));
        std::vector<SRcvCardRecord*> port0;
        info.FindReceivers2(0, 0, -1, port0);
        EXPECT_EQ(size_t(kCards), port0.size());
        info.GetModuleCountEx(0, 1);
        info.GetMaxLoadCode(0, 0, -1, 0);
        ++reads;
    }
    writer.join();
    EXPECT_EQ(kCards, info.GetCountEx2(0, 0));
}
