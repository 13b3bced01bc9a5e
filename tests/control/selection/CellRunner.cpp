/*
 * Carries one table cell from its skip checks, through the operation, to a comparison of the
 * cards' states before and after. RunCell picks the selection twice, first against no cards to
 * learn whether the mode can make it, then against the cards a detection lists. The operation
 * runs, or its refusal is checked, and the stopped simulators' state files then show which cards
 * changed. The ASSERT and SKIP macros return early, so later steps can rely on earlier ones.
 */
#include "CellRunner.h"

#include <algorithm>
#include <cstdlib>

#include "AwaitingMends.h"
#include "VelmoraTQModel/IRuntimeData.h"

namespace selection {
namespace {

// The text also serves to compare two detections, so order and repeats count: the same cards
// listed in another order give a different text.
std::string CardList(const std::vector<SRcvCardKey>& keys)
{
    std::string text;
    for (const SRcvCardKey& key : keys)
        text += (text.empty() ? "" : ", ") + Place(key);
    return text.empty() ? "none" : text;
}

bool RunAwaiting()
{
    // Unset, empty and exactly "0" mean no; any other text, even "no", means yes.
    const char* all = std::getenv("TQ_SELECTION_ALL");
    return all && *all && std::string(all) != "0";
}

} // namespace

void RunCell(CScene& scene, COperation& operation, ESelection selection)
{
    const ::testing::TestInfo* cell = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string awaiting = AwaitedMend(cell->test_suite_name(), cell->name());
    if (!awaiting.empty() && !RunAwaiting())
        GTEST_SKIP() << "awaits the mend of: " << awaiting;
    SCOPED_TRACE(std::string(scene.NetworkMode() ? "network-interface mode" : "processor mode") + ", " +
                 SelectionName(selection));

    // A selection the mode cannot make is known before any card starts.
    std::string why;
    Pick(selection, scene.NetworkMode(), {}, why);
    if (!why.empty())
        GTEST_SKIP() << "no such selection: " << why;
    scene.SetSilentCard(selection == ESelection::EveryCardBesideASilentCard);
    // A fatal failure inside a called function returns from that function alone; the wrapper makes
    // it end the cell too.
    ASSERT_NO_FATAL_FAILURE(scene.StartCards(operation.Seeding()));
    const std::vector<SRcvCardKey> all = scene.Detect();
    ASSERT_EQ(all.size(), scene.CardCount()) << "detected before the operation: " << CardList(all);
    const std::vector<SRcvCardKey> selected = Pick(selection, scene.NetworkMode(), all, why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_FALSE(selected.empty());
    g_pRuntimeData->SetSelectedRcvList(selected);

    const std::string refusal = operation.Refusal(scene, selection);
    // Stays empty on a refusal, which sends the selected cards through the untouched branch below
    // as well.
    std::set<SRcvCardKey> chosen;
    if (refusal.empty()) {
        ASSERT_NO_FATAL_FAILURE(operation.Run(scene, selected));
        for (const SRcvCardKey& key : selected)
            chosen.insert(PlaceOf(key));
    } else {
        SCOPED_TRACE("refused: " + refusal);
        ASSERT_NO_FATAL_FAILURE(operation.Refused(scene, selected));
    }
    // An operation that ends with a detection of its own (the panel's after
    // a long operation) is not followed by a second one straight after it;
    // a refused one sent nothing (every card's state file below shows it
    // untouched), so a detection after it would be the one before it again.
    if (refusal.empty()) {
        const std::vector<SRcvCardKey> after = operation.listedAfter ? *operation.listedAfter : scene.Detect();
        EXPECT_EQ(CardList(after), CardList(all)) << "a detection after the operation lists every card";
    }

    // The state files are read only after this stop. A bad exit is recorded without returning, so
    // the cards are still compared.
    EXPECT_TRUE(scene.StopCards()) << "a simulator did not end by itself, or ended with a failure";
    CardStates worked;
    CardStates beside;
    ASSERT_TRUE(scene.LoadAfter(worked, beside)) << "the simulators' state files";
    for (const auto& [key, was] : scene.Before()) {
        const auto now = worked.find(key);
        ASSERT_NE(now, worked.end()) << Place(key);
        if (chosen.count(key) != 0) {
            const std::vector<std::string> wrong = operation.Check(key, was, now->second);
            EXPECT_TRUE(wrong.empty()) << Place(key) << " does not hold what was sent:" << Lines(wrong);
            // Each result's key is reduced with PlaceOf first, because the state maps are looked
            // up by place. The init-capture is there because a C++17 lambda cannot capture a
            // structured binding directly.
            const auto result = std::find_if(operation.results.begin(), operation.results.end(),
                                             [&key = key](const auto& r) { return PlaceOf(r.first) == key; });
            if (result != operation.results.end()) {
                // Agreement is asked both ways: success told for a card with differences fails,
                // and so does failure told for a card that holds everything.
                EXPECT_EQ(result->second, wrong.empty())
                    << "the program tells " << (result->second ? "success" : "failure") << " for " << Place(key);
            }
        } else {
            const std::vector<std::string> changed = Differences(was, now->second);
            EXPECT_TRUE(changed.empty()) << Place(key) << " was not to be touched, yet:" << Lines(changed);
        }
    }
    for (const SRcvCardKey& key : selected) {
        if (refusal.empty() && operation.TellsEachCard()) {
            EXPECT_NE(operation.results.find(key), operation.results.end())
                << "the program tells nothing for " << Place(key);
        }
    }
    for (const auto& [key, was] : scene.BesideBefore()) {
        const auto now = beside.find(key);
        ASSERT_NE(now, beside.end()) << "the chain beside, " << Place(key);
        const std::vector<std::string> changed = Differences(was, now->second);
        EXPECT_TRUE(changed.empty()) << "the chain beside, " << Place(key) << ", changed:" << Lines(changed);
    }
}

} // namespace selection
