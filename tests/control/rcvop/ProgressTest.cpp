// Protects the per-card progress of the firmware upgrade and the cabinet
// configuration against the fake device manager's operation table and the
// real progress model: InitRcvProgress gives every selected card a fresh
// record and resets the firmware, parameter and layout kinds to result 1, so
// a card whose operation never ran reads failed; the shown value of an
// upgrading card (a finished check shown as it is, not weighted) and of a
// configuring card; the copies UpdateUpgradeProgress makes; when the
// operation counts as finished; results read 0 while either runs; the
// records and results are of the cards they were made for alone.
#include <gtest/gtest.h>

#include "RcvOpScene.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace rcvprogress_test {

using tqtest::CRcvOpScene;

SRcvCardKey Key(int32_t port, int32_t card) { return SRcvCardKey{CRcvOpScene::Port(port), card}; }

const std::vector<SRcvCardKey> kThreeCards = {Key(0, 0), Key(0, 1), Key(1, 4)};

TEST(RcvProgress, InitGivesFreshRecordsAndResetsTheThreeKinds)
{
    CRcvOpScene s;
    // Left over from an earlier operation.
    s.manager.SetOperation(18, 0.7f, 0);
    s.manager.SetOperation(7, 1.0f, 0);
    s.manager.SetOperation(6, 1.0f, 0);
    s.control->SetRcvProgressList({Key(3, 3), kThreeCards[0]});
    g_pRcvProgressData->SetRcvUpgradeCheckState(&kThreeCards[0], 5);
    g_pRuntimeData->SetSelectedRcvList(kThreeCards);

    s.control->InitRcvProgress();
    std::vector<SRcvCardKey> listed;
    s.control->GetRcvProgressList(listed);
    EXPECT_EQ(listed, kThreeCards);
    EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckState(&kThreeCards[0]), -1);
    const std::vector<std::pair<int32_t, std::string>> reset = {{18, "Begin"}, {18, "End idle"}, {7, "Begin"},
                                                                {7, "End idle"}, {6, "Begin"}, {6, "End idle"}};
    EXPECT_EQ(s.manager.OperationCalls(), reset);
    for (int32_t kind : {18, 7, 6})
        EXPECT_EQ(s.manager.GetOperationResult(kind), 1) << kind;

    // Nothing ran: the kinds' result 1 makes every card read failed, after
    // an upgrade's poll and after a configuration's alike.
    EXPECT_TRUE(s.control->UpdateUpgradeProgress());
    EXPECT_TRUE(s.control->UpdateConfigProgress());
    for (const SRcvCardKey& key : kThreeCards) {
        EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeState(&key), 1);
        EXPECT_EQ(s.control->GetRcvOperationResult(key), -1);
        EXPECT_FLOAT_EQ(s.control->GetRcvProgressValue(key), 1.0f);
    }
    EXPECT_TRUE(s.control->IsOperationFinished());
    EXPECT_EQ(s.control->GetOperationState(), 2);

    // Without card operations the records are still made afresh; the
    // manager's table is left alone.
    s.manager.SetReceiver(nullptr);
    s.manager.SetOperation(18, 0.5f, 0);
    g_pRuntimeData->SetSelectedRcvList({Key(2, 9)});
    s.control->InitRcvProgress();
    s.control->GetRcvProgressList(listed);
    EXPECT_EQ(listed, std::vector<SRcvCardKey>{Key(2, 9)});
    EXPECT_EQ(s.manager.OperationCalls().size(), reset.size());
    EXPECT_EQ(s.manager.GetOperationResult(18), 0);
}

TEST(RcvProgress, UpgradeCopiesTheTransferAndTheWorkersResults)
{
    CRcvOpScene s;
    g_pRuntimeData->SetSelectedRcvList(kThreeCards);
    s.control->InitRcvProgress();
    // A card the records were made for later has no result of the worker.
    std::vector<SRcvCardKey> four = kThreeCards;
    four.push_back(Key(1, 7));
    s.control->SetRcvProgressList(four);
    s.manager.SetOperation(18, 0.4f, 0);

    EXPECT_TRUE(s.control->UpdateUpgradeProgress());
    for (const SRcvCardKey& key : four) {
        EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvUpgradeProgress(&key), 0.4f);
        EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeState(&key), 0);
        EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckProgress(&key), 0.0f);
    }
    // Prepared cards carry the worker's "nothing yet" (-1), the late one 0.
    EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckState(&kThreeCards[0]), -1);
    EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckState(&four[3]), 0);
    EXPECT_FALSE(s.control->UpdateUpgradeProgress());
    s.manager.SetOperation(18, 0.4000001f, 0);
    EXPECT_FALSE(s.control->UpdateUpgradeProgress()) << "within 1e-6 is no change";
    s.manager.SetOperation(18, 0.6f, -5);
    EXPECT_TRUE(s.control->UpdateUpgradeProgress());
    EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeState(&four[3]), -5);
}

TEST(RcvProgress, ShownValueOfAnUpgradingCard)
{
    CRcvOpScene s;
    g_pRuntimeData->SetSelectedRcvList({Key(0, 0)});
    s.control->InitRcvProgress();
    s.control->SetUpgrading(true);
    const SRcvCardKey key = Key(0, 0);
    struct Row {
        float transfer, check, shown;
    } rows[] = {
        {0.0f, 0.0f, 0.0f},
        {0.5f, 0.25f, 0.4f},
        {0.0f, 1.0f, 1.0f},
        {1.0f, 0.5f, 0.8f},
        {1.0f, 0.999f, 0.9996f},
        // A finished check is shown as it is, whatever the transfer reads.
        {0.2f, 0.9999995f, 0.9999995f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.check);
        g_pRcvProgressData->SetRcvUpgradeProgress(&key, r.transfer);
        g_pRcvProgressData->SetRcvUpgradeCheckProgress(&key, r.check);
        EXPECT_FLOAT_EQ(s.control->GetRcvProgressValue(key), r.shown);
    }
    EXPECT_EQ(s.control->GetOperationState(), 1);
    g_pRcvProgressData->SetRcvUpgradeState(&key, -3);
    EXPECT_EQ(s.control->GetRcvOperationResult(key), 0) << "no result while the upgrade runs";
    s.control->SetUpgrading(false);
    EXPECT_FLOAT_EQ(s.control->GetRcvProgressValue(key), 1.0f);
}

TEST(RcvProgress, WhenTheRunningOperationCountsAsFinished)
{
    CRcvOpScene s;
    g_pRuntimeData->SetSelectedRcvList({});
    s.control->InitRcvProgress();
    s.control->SetUpgrading(true);
    EXPECT_TRUE(s.control->IsOperationFinished()) << "an upgrade without records";

    g_pRuntimeData->SetSelectedRcvList(kThreeCards);
    s.control->SetUpgrading(false);
    s.control->InitRcvProgress();
    s.control->SetUpgrading(true);
    EXPECT_FALSE(s.control->IsOperationFinished());
    g_pRcvProgressData->SetRcvUpgradeCheckProgress(&kThreeCards[0], 1.0f);
    g_pRcvProgressData->SetRcvUpgradeCheckProgress(&kThreeCards[1], 1.0f);
    // The transfer's own progress never finishes a card.
    g_pRcvProgressData->SetRcvUpgradeProgress(&kThreeCards[2], 1.0f);
    EXPECT_FALSE(s.control->IsOperationFinished());
    g_pRcvProgressData->SetRcvUpgradeCheckProgress(&kThreeCards[2], 0.9999995f);
    EXPECT_TRUE(s.control->IsOperationFinished());
    s.control->SetUpgrading(false);

    // A configuration without the sends: each card shows 0.98 until the
    // worker has finished it, then 1 when it was configured; a card
    // finished as failed keeps its 0.98.
    s.control->InitRcvProgress();
    s.control->SetConfiguring(true);
    EXPECT_FALSE(s.control->IsOperationFinished());
    for (const SRcvCardKey& key : kThreeCards)
        EXPECT_FLOAT_EQ(s.control->GetRcvProgressValue(key), 0.98f);
    const auto finish = [](const SRcvCardKey& key, int32_t state) {
        g_pRcvProgressData->SetRcvOverallState(&key, state);
        g_pRcvProgressData->SetRcvResultCode(&key, 0);
        g_pRcvProgressData->SetRcvRetryCount(&key, state);
        g_pRcvProgressData->SetRcvFinished(&key, true);
    };
    finish(kThreeCards[0], 0);
    finish(kThreeCards[1], -1);
    EXPECT_FLOAT_EQ(s.control->GetRcvProgressValue(kThreeCards[0]), 1.0f);
    EXPECT_FLOAT_EQ(s.control->GetRcvProgressValue(kThreeCards[1]), 0.98f) << "done, not configured";
    EXPECT_FLOAT_EQ(s.control->GetRcvProgressValue(kThreeCards[2]), 0.98f);
    EXPECT_FALSE(s.control->IsOperationFinished());
    g_pRcvProgressData->SetRcvFinished(&kThreeCards[2], true);
    EXPECT_TRUE(s.control->IsOperationFinished());
    EXPECT_EQ(s.control->GetRcvOperationResult(kThreeCards[2]), 0) << "no result while the configuration runs";
    s.control->SetConfiguring(false);
}

// A result belongs to the cards it was made for: the processor selected
// when the records were made (by its id, or by its address once the list was
// rebuilt and gave it a new id), or the adapter in network-interface mode.
// Another processor's cards at the same ports and places get no record and
// no failure, whatever is selected meanwhile, and the results come back with
// their own cards.
TEST(RcvProgress, ResultsAreShownOnTheCardsTheyWereMadeForAlone)
{
    constexpr uint32_t kOtherAddress = tqtest::kSceneLink + 1;
    const auto address = [](const tqtest::CModelProcessor& processor, uint32_t at) {
        auto* status = processor.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
        ASSERT_NE(status, nullptr);
        SPrcNetworkParam network = status->GetNetworkParam();
        network.ipAddress = at;
        status->SetNetworkParam(network);
    };
    // The scene's processor has the address kSceneLink.
    CRcvOpScene s;
    tqtest::CModelProcessor other(8192, 2160, false);
    ASSERT_NO_FATAL_FAILURE(address(other, kOtherAddress));
    // The first processor again after a rebuilt list: a new id, its address.
    tqtest::CModelProcessor again(8192, 2160, false);
    ASSERT_NO_FATAL_FAILURE(address(again, tqtest::kSceneLink));
    tqtest::CModelProcessor unaddressed(8192, 2160, false);

    g_pRuntimeData->SetSelectedRcvList(kThreeCards);
    s.control->InitRcvProgress();
    // Nothing ran: every card of the first processor reads failed.
    s.control->UpdateConfigProgress();

    struct Row {
        const char* what;
        const tqtest::CModelProcessor* selected;
        bool network;
        bool shown;
    } rows[] = {
        {"another processor", &other, false, false},
        {"the first processor, its id", &s.processor, false, true},
        {"a processor without an address", &unaddressed, false, false},
        {"the first processor, its address under a new id", &again, false, true},
        {"network-interface mode", &s.processor, true, false},
        {"the first processor once more", &s.processor, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tqtest::SelectProcessors({r.selected});
        g_pConfigData->SetDefaultNetworkMode(r.network);
        std::vector<SRcvCardKey> listed;
        s.control->GetRcvProgressList(listed);
        EXPECT_EQ(listed, r.shown ? kThreeCards : std::vector<SRcvCardKey>{});
        for (const SRcvCardKey& key : kThreeCards)
            EXPECT_EQ(s.control->GetRcvOperationResult(key), r.shown ? -1 : 0);
        g_pConfigData->SetDefaultNetworkMode(false);
    }
}

} // namespace rcvprogress_test
