// Detection end to end: the card simulator program's chain behind its virtual
// adapter, the raw-Ethernet device set that discovery makes for it (class
// 51), its card operations walking the cable card by card into its card store.
#include "receiver/ReceiverOP.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSimDetectKind = CReceiverOP::kOpDetectAll;

class CardOpsOnSim : public ::testing::Test {
protected:
    // The chain `name` of four cards (with `extra` switches) and the set on it.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        extra.push_back("--cards=4");
        return sim.Start(name, extra) && set.Open(name) && set.ReceiverOP() && set.ReceiverInfo();
    }
    static SQuickDetectRcvsParam Block(int32_t entries)
    {
        SQuickDetectRcvsParam b;
        b.detectType = 5;
        b.count = entries;
        return b;
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
};

} // namespace

// Every card of the chain is found and stored with what the simulator holds
// for it: serial, type, temperature, frame counters, running and ready.
TEST_F(CardOpsOnSim, DetectAllStoresEveryCard)
{
    const std::string name = "detect";
    ASSERT_TRUE(Start(name));
    ASSERT_NE(nullptr, set.ReceiverUpgrade());
    SQuickDetectRcvsParam block = Block(1024);
    EXPECT_EQ(0, set.ReceiverOP()->DetectAll(-1, -1, block));
    ASSERT_EQ(4, block.count);
    IReceiverInfo* store = set.ReceiverInfo();
    ASSERT_EQ(4, store->GetCount());
    ASSERT_EQ(0, sim.Stop());

    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        cardsim::SSimCard card;
        ASSERT_TRUE(tqtest::LoadCardState(name, k, card));
        const SRcvCardRecord* r = store->FindReceiver(0, 0, k);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(r, block.results[k]);
        EXPECT_EQ(0, std::memcmp(r->bytes + rcvcard::kSerialNumber, card.detect.bytes + rcvdetect::kSerialNumber,
                                 rcvcard::kSerialNumberSize));
        EXPECT_EQ(cardsim::DefaultSerialNumber(name, k),
                  std::string(reinterpret_cast<const char*>(r->bytes + rcvcard::kSerialNumber), 16));
        EXPECT_EQ(card.detect.bytes[rcvdetect::kTypeCode], rcvcard::TypeCode(*r));
        EXPECT_EQ(84, rcvcard::TypeCode(*r));  // the simulator's default card type
        EXPECT_FLOAT_EQ(float(card.detect.bytes[rcvdetect::kTemperature]) + 0.5f,
                        rcvcard::GetF32(*r, rcvcard::kTemperature));
        EXPECT_EQ(card.framesReceived / 256u, rcvcard::GetU32(*r, rcvcard::kFramesReceived));
        EXPECT_EQ(card.frameErrors, rcvcard::GetU32(*r, rcvcard::kFrameErrors));
        EXPECT_EQ(3, rcvcard::GetI32(*r, rcvcard::kStatusFlags));
    }
}

// A block with two entries gets the first two cards and the count of all.
TEST_F(CardOpsOnSim, FewEntriesTakeTheFirstCards)
{
    ASSERT_TRUE(Start("entries"));
    SQuickDetectRcvsParam block = Block(2);
    EXPECT_EQ(0, set.ReceiverOP()->DetectAll(-1, -1, block));
    EXPECT_EQ(4, block.count);
    EXPECT_EQ(set.ReceiverInfo()->FindReceiver(0, 0, 0), block.results[0]);
    EXPECT_EQ(set.ReceiverInfo()->FindReceiver(0, 0, 1), block.results[1]);
    EXPECT_EQ(nullptr, block.results[2]);
}

// Progress grows with each card on the cable and reaches 1 after the port.
TEST_F(CardOpsOnSim, ProgressFollowsTheCable)
{
    ASSERT_TRUE(Start("progress"));
    COperationTable table;
    tqtest::CProgressLog log;
    CReceiverOP op(nullptr, set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table,
                   [&log](int32_t kind, float fraction) { log.Add(kind, fraction); });
    SQuickDetectRcvsParam block = Block(1024);
    EXPECT_EQ(0, op.DetectAll(-1, -1, block));
    EXPECT_EQ(4, block.count);
    const std::vector<float> got = log.Of(kSimDetectKind);
    const std::vector<float> expected = {0.06f, 0.12f, 0.18f, 0.24f, 0.24f, 1.0f};
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(expected[i], got[i], 1e-5) << i;
}

// Silent cards end the cable: two answering cards give two records; none
// answering gives none and 1.
TEST_F(CardOpsOnSim, SilentCardsEndTheCable)
{
    ASSERT_TRUE(Start("silent2", {"--silent-from=2"}));
    SQuickDetectRcvsParam two = Block(1024);
    EXPECT_EQ(0, set.ReceiverOP()->DetectAll(-1, -1, two));
    EXPECT_EQ(2, two.count);
    EXPECT_EQ(2, set.ReceiverInfo()->GetCount());
    set.Close();
    ASSERT_EQ(0, sim.Stop());

    ASSERT_TRUE(Start("silent0", {"--silent-from=0"}));
    SQuickDetectRcvsParam none = Block(1024);
    EXPECT_EQ(1, set.ReceiverOP()->DetectAll(-1, -1, none));
    EXPECT_EQ(0, none.count);
    EXPECT_EQ(0, set.ReceiverInfo()->GetCount());
}

// The link has one port: port 1 is refused with nothing detected.
TEST_F(CardOpsOnSim, PortOutsideTheLinkRefused)
{
    ASSERT_TRUE(Start("outside"));
    SQuickDetectRcvsParam block = Block(1024);
    block.count = 5;
    EXPECT_EQ(hvn::E_BAD_ARG, set.ReceiverOP()->DetectAll(0, 1, block));
    EXPECT_EQ(0, block.count);
    EXPECT_EQ(0, set.ReceiverInfo()->GetCount());
}

// Asked for a worker, the detection returns at once and ends its kind with 0.
TEST_F(CardOpsOnSim, AsynchronousDetection)
{
    ASSERT_TRUE(Start("async"));
    COperationTable& table = COperationTable::Global();
    ASSERT_TRUE(table.IsAllIdle());
    SQuickDetectRcvsParam block = Block(1024);
    block.async = 1;
    EXPECT_EQ(0, set.ReceiverOP()->DetectAll(-1, -1, block));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!table.IsIdle(kSimDetectKind) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(table.IsIdle(kSimDetectKind));
    EXPECT_EQ(0, table.GetResult(kSimDetectKind));
    EXPECT_EQ(4, block.count);
    EXPECT_EQ(4, set.ReceiverInfo()->GetCount());
}

// A card that stops answering loses its record at the next detection.
TEST_F(CardOpsOnSim, CardGoneAfterRestart)
{
    const std::string name = "restart";
    ASSERT_TRUE(Start(name));
    SQuickDetectRcvsParam block = Block(1024);
    EXPECT_EQ(0, set.ReceiverOP()->DetectAll(-1, -1, block));
    ASSERT_NE(nullptr, set.ReceiverInfo()->FindReceiver(0, 0, 3));
    ASSERT_EQ(0, sim.Stop());

    ASSERT_TRUE(sim.Start(name, {"--cards=4", "--silent-from=3"}));
    ASSERT_TRUE(set.Reconnect());
    EXPECT_EQ(0, set.ReceiverOP()->DetectAll(-1, -1, block));
    EXPECT_EQ(3, block.count);
    EXPECT_EQ(3, set.ReceiverInfo()->GetCount());
    EXPECT_EQ(nullptr, set.ReceiverInfo()->FindReceiver(0, 0, 3));
    EXPECT_NE(nullptr, set.ReceiverInfo()->FindReceiver(0, 0, 2));
}
