// Protects what a Configure tells of each card in network-interface mode,
// end to end against the card simulator program: on a chain of four card
// types (84, 87, 72, 94 with 4, 8, 16 and 2 modules), with a sixteenth of
// the answers lost, a row told "Succeeded" belongs to a card whose state
// file holds every part of the type (its colour record, its luminance, the
// cabinet record in sector F3 of every module of its module table); a row
// told otherwise names a card that does not, or whose state is not known.
// (A detection whose module answer was lost once left a card without
// modules to write, told configured.) A Configure of some cards of the
// chain leaves the others byte for byte as they were. With every answer
// lost the bars show nothing confirmed. The state files are read by
// offsets of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "EndToEndScene.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/control/CabinetPackFixture.h"
#include "support/control/CabinetTypeParts.h"
#include "support/control/SavedParameterPackage.h"

namespace rcvop_e2e_configmodules {

using rcvop_e2e::EndToEnd;
using rcvop_e2e::LoadCardState;

constexpr uint32_t kType = 0x000A0345;
const SOutputMask kPort{0, 0, 0, 0};

struct SShape {
    int type;
    int modules;
};
const SShape kShapes[] = {{84, 4}, {87, 8}, {72, 16}, {94, 2}};
constexpr int kCards = 4;

class ConfigModules : public EndToEnd {
protected:
    // A fresh chain of the four card shapes (each card made by a start that
    // adds it), then started with `faults`; its adapter chosen.
    bool StartMixed(const std::string& name, const std::vector<std::string>& faults)
    {
        for (int k = 0; k < kCards; ++k) {
            const std::vector<std::string> shape = {"--cards=" + std::to_string(k + 1),
                                                    "--type=" + std::to_string(kShapes[k].type),
                                                    "--modules=" + std::to_string(kShapes[k].modules)};
            SNetAdapterInfo adapter;
            if (!(k == 0 ? sim.StartFresh(name, shape) : sim.Start(name, shape)) || !FindAdapter(name, adapter) ||
                !sim.Stop())
                return false;
        }
        std::vector<std::string> arguments = {"--cards=4"};
        arguments.insert(arguments.end(), faults.begin(), faults.end());
        SNetAdapterInfo adapter;
        if (!sim.Start(name, arguments) || !FindAdapter(name, adapter))
            return false;
        control->SetCurNetAdapter(adapter);
        return true;
    }
    // The cards listed, detected again while answers are lost (bounded).
    bool ListAll()
    {
        for (int i = 0; i < 5; ++i) {
            if (Detected().size() == size_t(kCards))
                return true;
        }
        return false;
    }
    SCabinetParam InstallType()
    {
        tqtest::SFixturePackage package;
        tqtest::GiveParameterPackage(package.cabinets.front(), 128, 128);
        EXPECT_TRUE(InstallPackage(package));
        return cabinetLibrary.GetCabinetType(kType);
    }
    // Configures the rows; their results (0 told "Succeeded").
    std::vector<int32_t> Configure(const SCabinetParam& cabinet, const std::vector<SRcvCardKey>& keys)
    {
        g_pRuntimeData->SetSelectedRcvList(keys);
        control->InitRcvProgress();
        control->StartCabinetConfig(cabinet, true);
        EXPECT_TRUE(control->WaitForWorkers(300000)) << "the configuration did not end";
        control->UpdateConfigProgress();
        std::vector<int32_t> results;
        for (const SRcvCardKey& key : keys)
            results.push_back(control->GetRcvOperationResult(key));
        return results;
    }
    std::vector<cardsim::SSimCard> States(const std::string& name)
    {
        EXPECT_TRUE(sim.Stop());
        std::vector<cardsim::SSimCard> cards(kCards);
        for (int k = 0; k < kCards; ++k)
            EXPECT_TRUE(LoadCardState(name, k, cards[size_t(k)])) << k;
        return cards;
    }
};

std::vector<SRcvCardKey> Rows(std::initializer_list<int> cards)
{
    std::vector<SRcvCardKey> keys;
    for (int card : cards)
        keys.push_back(SRcvCardKey{kPort, card});
    return keys;
}

TEST_F(ConfigModules, ACardToldConfiguredUnderAnswerLossHoldsEveryPartModulesIncluded)
{
    std::vector<int> seeds = {7};
    if (std::getenv("TQ_LOSSY_ALL"))
        seeds.insert(seeds.end(), {1, 5, 6});
    for (int seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string name = "e2e-mixed-" + std::to_string(seed);
        ASSERT_TRUE(StartMixed(name, {"--drop-rate=6", "--fault-seed=" + std::to_string(seed)}));
        ASSERT_TRUE(ListAll());
        const SCabinetParam cabinet = InstallType();
        ASSERT_EQ(cabinet.paramID, kType);
        const std::vector<SRcvCardKey> keys = Rows({0, 1, 2, 3});
        const std::vector<int32_t> told = Configure(cabinet, keys);
        std::vector<int32_t> why;
        for (const SRcvCardKey& key : keys)
            why.push_back(control->GetConfigCardFault(key));
        const std::vector<cardsim::SSimCard> cards = States(name);
        int configured = 0;
        for (int k = 0; k < kCards; ++k) {
            SCOPED_TRACE("card " + std::to_string(k) + ", fault " + std::to_string(why[size_t(k)]));
            const std::vector<std::string> missing = tqtest::PartsNotHeld(cards[size_t(k)]);
            std::string text;
            for (const std::string& m : missing)
                text += " " + m + ";";
            if (told[size_t(k)] == 0) {
                ++configured;
                EXPECT_TRUE(missing.empty()) << "told configured, it does not hold" << text;
            } else if (why[size_t(k)] == IRcvOperationControl::enCardHalfWritten ||
                       why[size_t(k)] == IRcvOperationControl::enCardReadBackDifferent) {
                EXPECT_FALSE(missing.empty()) << "told it does not hold the type, it holds every part";
            }
        }
        // The loss leaves the read-back able to tell most cards.
        EXPECT_GE(configured, 2);
    }
}

TEST_F(ConfigModules, SomeCardsConfiguredLeaveTheOthersAsTheyWere)
{
    const std::string name = "e2e-mixed-some";
    ASSERT_TRUE(StartMixed(name, {}));
    ASSERT_TRUE(ListAll());
    const SCabinetParam cabinet = InstallType();
    ASSERT_EQ(cabinet.paramID, kType);
    const std::vector<cardsim::SSimCard> before = States(name);
    SNetAdapterInfo adapter;
    ASSERT_TRUE(sim.Start(name, {}) && FindAdapter(name, adapter));
    control->SetCurNetAdapter(adapter);
    ASSERT_TRUE(ListAll());

    EXPECT_EQ(Configure(cabinet, Rows({0, 1, 3})), std::vector<int32_t>(3, 0));
    const std::vector<cardsim::SSimCard> after = States(name);
    for (int k : {0, 1, 3})
        EXPECT_TRUE(tqtest::PartsNotHeld(after[size_t(k)]).empty()) << k;
    cardsim::SSimCard kept = after[2];
    cardsim::SSimCard was = before[2];
    kept.framesReceived = was.framesReceived = 0;
    EXPECT_EQ(cardsim::SaveCard(kept), cardsim::SaveCard(was)) << "the card not chosen changed";
}

// Every answer lost after the cards were listed: nothing the cards confirm,
// so the bars stay empty (no 98 % "Restarting", "Writing", "Checking") to
// the end, where every card is failed.
TEST_F(ConfigModules, BarsStayEmptyWhileNoCardAnswers)
{
    const std::string name = "e2e-silent";
    ASSERT_TRUE(sim.StartFresh(name, {"--cards=2"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter(name, adapter));
    control->SetCurNetAdapter(adapter);
    ASSERT_EQ(Detected().size(), 2u);
    const SCabinetParam cabinet = InstallType();
    ASSERT_EQ(cabinet.paramID, kType);
    ASSERT_TRUE(sim.Stop());
    ASSERT_TRUE(sim.Start(name, {"--cards=2", "--drop-rate=100"}) && FindAdapter(name, adapter));
    control->SetCurNetAdapter(adapter);

    const std::vector<SRcvCardKey> keys = Rows({0, 1});
    g_pRuntimeData->SetSelectedRcvList(keys);
    control->InitRcvProgress();
    control->StartCabinetConfig(cabinet, true);
    float highest = 0.0f;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (std::chrono::steady_clock::now() < until && !control->WaitForWorkers(0)) {
        control->UpdateConfigProgress();
        if (control->GetOperationState() == 1)
            for (const SRcvCardKey& key : keys)
                highest = std::max(highest, control->GetRcvProgressValue(key));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(control->WaitForWorkers(0)) << "the configuration did not end";
    control->UpdateConfigProgress();
    EXPECT_EQ(highest, 0.0f);
    for (const SRcvCardKey& key : keys)
        EXPECT_EQ(control->GetRcvOperationResult(key), -1) << key.index;
}

} // namespace rcvop_e2e_configmodules
