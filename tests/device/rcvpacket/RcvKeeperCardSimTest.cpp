// The parameter keeper and the layout manager end to end: the card
// simulator program's chain of four cards behind its virtual adapter, found
// by a device manager searching raw Ethernet on that adapter, the keeper and
// the layout manager the manager hands out (and fresh ones made beside
// them) doing their card work through the set's card operations, on a
// virtual clock once the cards are detected.
#include "rcvpacket/RcvLayoutManager.h"
#include "rcvpacket/RcvParamKeeper.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "hvnnic/NicCardSimLink.h"
#include "assembly/DeviceManager.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Helpers and tests named apart from the program's other files (one
// translation unit holds several).
namespace keeper_cards {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kCards = 4;
constexpr int32_t kSearchRawEthernet = 3;
constexpr int32_t kLayoutKind = 6;

Bytes FileImage(CHWParamRcvGeneral& p)
{
    Bytes out(size_t(p.GetFileLength(true)), 0);
    int length = int(out.size());
    if (p.SaveToBuffer(out.data(), length, true) != 0)
        return {};
    out.resize(size_t(length));
    return out;
}

// A parameter file longer than a card's record and first backup take
// (above 94,200 bytes): calibration and edited gamma tables of noise, for a
// 12-bit video source. Written to `path`.
void WriteLargeParameterFile(const std::string& path)
{
    CHWParamRcvGeneral p;
    uint32_t noise = 2024;
    const auto fill = [&](std::vector<uint8_t>& table) {
        for (uint8_t& b : table) {
            noise = noise * 1103515245u + 12345u;
            b = uint8_t(noise >> 16);
        }
    };
    for (std::vector<uint8_t>* t : {&p.grayCaliTableA, &p.grayCaliTableB, &p.grayCaliTableC, &p.grayCaliTableD,
                                    &p.gammaTable8Edited, &p.gammaTable10Edited, &p.gammaTable12Edited})
        fill(*t);
    p.videoSourceBit = 4;
    p.useEditedGamma8 = p.useEditedGamma10 = p.useEditedGamma12 = 1;
    p.SetMaxWidth(480);
    ASSERT_EQ(0, p.SaveToFile(path.c_str()));
}

class KeeperOnCards : public ::testing::Test {
protected:
    void TearDown() override
    {
        clock.reset();
        manager.reset();
    }

    // The chain `name` of four cards (with `extra` switches), a device
    // manager that found its set on the adapter, every card detected; the
    // virtual clock from then on.
    bool Start(const std::string& name, std::vector<std::string> extra = {})
    {
        chain = name;
        extra.push_back("--cards=4");
        args = extra;
        if (!sim.Start(chain, args))
            return false;
        manager = std::make_unique<CDeviceManager>();
        manager->SetSearchMode(kSearchRawEthernet);
        manager->StartSender(Adapter());
        if (manager->GetCurSenderName() != Adapter() || manager->SearchAllDevice(false, nullptr) != 0)
            return false;
        return Detect() && (clock = std::make_unique<Clock>(), true);
    }
    std::string Adapter() const { return std::string("\\Device\\NPF_") + hvnnic::kCardSimAdapterPrefix + chain; }
    bool Detect()
    {
        IReceiverOP* op = manager->GetReceiverOP();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 16;
        return op && op->DetectAll(-1, -1, block) == 0 && block.count == kCards;
    }
    // The simulator started anew on the cards it kept, the sender again on
    // its adapter.
    bool Restart()
    {
        clock.reset();
        manager->StopSender();
        if (sim.Stop() != 0 || !sim.Start(chain, args))
            return false;
        manager->StartSender(Adapter());
        if (!Detect())
            return false;
        clock = std::make_unique<Clock>();
        return true;
    }

    struct Clock {
        Clock() : scoped(&virt) {}
        tq::VirtualClock virt;
        tq::ScopedClock scoped;
    };

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    std::string chain;
    std::vector<std::string> args;
    std::unique_ptr<CDeviceManager> manager;
    std::unique_ptr<Clock> clock;
};

std::vector<SRcvLayoutInfo> Cards(IRcvLayoutManager& m)
{
    std::vector<SRcvLayoutInfo> out(m.GetRcvCount());
    int32_t count = int32_t(out.size());
    if (out.empty() || m.GetRcvInfo(out.data(), &count) != 1)
        return {};
    out.resize(size_t(count));
    return out;
}

bool SameCards(const std::vector<SRcvLayoutInfo>& a, const std::vector<SRcvLayoutInfo>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0)
            return false;
    return true;
}

} // namespace

// Protects the way of a long parameter file through cards that announce
// both backups: saved (mode 3) by the keeper the manager hands out, it is
// read back by a fresh keeper from each card into an equal set.
TEST_F(KeeperOnCards, LongSetThroughBothBackups)
{
    ASSERT_TRUE(Start("keeper-backups", {"--record=0x40:1", "--record=0x41:8"}));
    const std::string path = home.Path() + "/large.rcvp";
    WriteLargeParameterFile(path);
    IRcvParamKeeper* keeper = manager->GetRcvParamKeeper();
    ASSERT_NE(nullptr, keeper);
    ASSERT_EQ(0, keeper->RcvParamInitFromFile(path.c_str()));
    CHWParamRcvGeneral& kept = static_cast<CRcvParamKeeper*>(keeper)->Param();
    ASSERT_GT(FileImage(kept).size(), 94200u);
    ASSERT_LT(FileImage(kept).size(), 159732u);

    ASSERT_EQ(0, keeper->RcvParamSaveToDevice(-1, 0, nullptr, 0, 0));
    EXPECT_FLOAT_EQ(1.0f, manager->GetOperationProgress(7));
    EXPECT_TRUE(manager->IsOperationIdle(7));
    for (int32_t k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        CRcvParamKeeper fresh(manager.get());
        ASSERT_EQ(0, fresh.RcvParamInitFromRcv(0, 0, k));
        EXPECT_EQ(480, fresh.GetMaxWidth());
        EXPECT_EQ(FileImage(kept), FileImage(fresh.Param()));
    }
}

// Protects the cut file of cards without the backups: what their record
// keeps does not load, and the fresh keeper's set stays as it was.
TEST_F(KeeperOnCards, LongSetWithoutBackupsDoesNotLoad)
{
    ASSERT_TRUE(Start("keeper-nobackups"));
    const std::string path = home.Path() + "/large.rcvp";
    WriteLargeParameterFile(path);
    IRcvParamKeeper* keeper = manager->GetRcvParamKeeper();
    ASSERT_EQ(0, keeper->RcvParamInitFromFile(path.c_str()));
    ASSERT_EQ(0, keeper->RcvParamSaveToDevice(-1, 0, nullptr, 0, 0));

    CRcvParamKeeper fresh(manager.get());
    fresh.Param().SetMaxWidth(77);
    const Bytes before = FileImage(fresh.Param());
    EXPECT_NE(0, fresh.RcvParamInitFromRcv(0, 0, 1));
    EXPECT_EQ(before, FileImage(fresh.Param()));
}

// Protects the sender's ruling on a send-only to listed cards of one
// port: 0xE0830000, and the cards take nothing but the detection's queries.
TEST_F(KeeperOnCards, SendOnlyToListedCardsSendsNothing)
{
    ASSERT_TRUE(Start("keeper-listed", {"--journal"}));
    IRcvParamKeeper* keeper = manager->GetRcvParamKeeper();
    const int32_t cards[] = {1, 3};
    EXPECT_EQ(hvn::E_BAD_ARG, keeper->RcvParamSaveToDevice(0, 0, cards, 2, 1));
    clock.reset();
    manager.reset();
    ASSERT_EQ(0, sim.Stop());
    std::vector<Bytes> frames;
    ASSERT_TRUE(tqtest::ReadCardJournal(chain, frames));
    ASSERT_FALSE(frames.empty());
    for (const Bytes& f : frames) {
        ASSERT_GT(f.size(), 12u);
        EXPECT_EQ(cardpack::kKindQuery, f[12]);
    }
}

// Protects the layout through the cards: a send-only write (kind 6 ends at
// 1) gives the cards their areas and leaves nothing stored; a saved one is read back by a fresh manager
// into the same cards, also after the simulator started anew.
TEST_F(KeeperOnCards, LayoutThroughTheCards)
{
    ASSERT_TRUE(Start("keeper-layout"));
    IRcvLayoutManager* layouts = manager->GetRcvLayoutManager();
    ASSERT_NE(nullptr, layouts);
    std::vector<SRcvLayoutInfo> placed;
    for (int32_t k = 0; k < kCards; ++k)
        placed.push_back({0, 0, k, 100 + 64 * (k % 2), 50 + 32 * (k / 2), 64, 32});
    ASSERT_EQ(1, layouts->SetRcvInfo(placed.data(), kCards));

    ASSERT_EQ(0, layouts->SaveToDevice(4, 1, 0));
    EXPECT_FLOAT_EQ(1.0f, manager->GetOperationProgress(kLayoutKind));
    EXPECT_TRUE(manager->IsOperationIdle(kLayoutKind));
    // The cards took their areas (the port's area starts at 0, 0: no
    // automatic port areas).
    ASSERT_TRUE(Detect());
    for (int32_t k = 0; k < kCards; ++k) {
        const SRcvCardRecord* r = manager->GetReceiverInfo()->FindReceiver(0, 0, k);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(uint32_t(placed[size_t(k)].x), rcvcard::GetU32(*r, rcvcard::kX)) << k;
        EXPECT_EQ(uint32_t(placed[size_t(k)].y), rcvcard::GetU32(*r, rcvcard::kY)) << k;
        EXPECT_EQ(64u, rcvcard::GetU32(*r, rcvcard::kWidth)) << k;
    }
    {
        CRcvLayoutManager fresh(manager.get());
        ASSERT_EQ(0, fresh.InitFromRcv(0, 0));
        EXPECT_EQ(0, fresh.GetRcvCount());
    }

    ASSERT_EQ(0, layouts->SaveToDevice(1, 0, 0));
    EXPECT_FLOAT_EQ(1.0f, manager->GetOperationProgress(kLayoutKind));
    {
        CRcvLayoutManager fresh(manager.get());
        ASSERT_EQ(0, fresh.InitFromRcv(0, 0));
        EXPECT_TRUE(SameCards(placed, Cards(fresh)));
    }
    ASSERT_TRUE(Restart());
    CRcvLayoutManager again(manager.get());
    ASSERT_EQ(0, again.InitFromRcv(0, 0));
    EXPECT_TRUE(SameCards(placed, Cards(again)));
}

} // namespace keeper_cards
