#include "FaultCell.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

#include "AwaitedFaults.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IR7Lock.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQModel/IRuntimeData.h"

namespace faults {
namespace {

using selection::CardStates;
using selection::Place;
using selection::PlaceOf;

// Detections after the fault is off: the processor's port queries wait a
// short time, which a loaded machine can miss once.
constexpr int kDetections = 3;

std::string CardList(const std::vector<SRcvCardKey>& keys)
{
    std::string text;
    for (const SRcvCardKey& key : keys)
        text += (text.empty() ? "" : ", ") + Place(key);
    return text.empty() ? "none" : text;
}

bool ResultOf(const selection::COperation& operation, const SRcvCardKey& key, bool& told)
{
    const auto result = std::find_if(operation.results.begin(), operation.results.end(),
                                     [&key](const auto& r) { return PlaceOf(r.first) == key; });
    if (result == operation.results.end())
        return false;
    told = result->second;
    return true;
}

// The cards' state files now; the simulators are stopped for it.
void LoadNow(selection::CScene& scene, CardStates& worked, CardStates& beside)
{
    EXPECT_TRUE(scene.StopCards()) << "a simulator did not end by itself, or ended with a failure";
    ASSERT_TRUE(scene.LoadAfter(worked, beside)) << "the simulators' state files";
}

// Cards not selected, and the chain beside, hold what they held.
void CheckUntouched(selection::CScene& scene, const std::set<SRcvCardKey>& selected, const CardStates& worked,
                    const CardStates& beside)
{
    for (const auto& [key, was] : scene.Before()) {
        if (selected.count(key) != 0)
            continue;
        const auto now = worked.find(key);
        ASSERT_NE(now, worked.end()) << Place(key);
        const std::vector<std::string> changed = selection::Differences(was, now->second);
        EXPECT_TRUE(changed.empty()) << Place(key) << " was not to be touched, yet:" << selection::Lines(changed);
    }
    for (const auto& [key, was] : scene.BesideBefore()) {
        const auto now = beside.find(key);
        ASSERT_NE(now, beside.end()) << "the chain beside, " << Place(key);
        const std::vector<std::string> changed = selection::Differences(was, now->second);
        EXPECT_TRUE(changed.empty()) << "the chain beside, " << Place(key) << ", changed:" << selection::Lines(changed);
    }
}

bool RunAwaited()
{
    const char* runAll = std::getenv("TQ_FAULTS_ALL");
    return runAll && *runAll && std::string(runAll) != "0";
}

// The simulator's counts show that the fault struck the operation's
// frames (its log line says what struck); a fault held back until a pack
// began with it.
void CheckStruck(const std::map<std::string, uint64_t>& counts, EFault fault, bool heldBack)
{
    std::string line;
    for (const auto& [name, count] : counts) {
        if (count != 0)
            line += (line.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    std::cout << "The fault struck: " << (line.empty() ? "nothing" : line) << "\n";
    const ::testing::TestInfo* cell = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string awaited = AwaitedFault(cell->test_suite_name(), std::string(cell->name()) + ": struck");
    if (!awaited.empty() && !RunAwaited()) {
        std::cout << "Whether the fault struck is not checked: it awaits the mend of: " << awaited << "\n";
        return;
    }
    std::vector<std::string> needed = StruckCounts(fault);
    if (heldBack)
        needed.push_back("faults-from-frame");
    for (const std::string& names : needed) {
        // Names apart by "|": any of them.
        bool struck = false;
        for (size_t from = 0; from <= names.size();) {
            const size_t to = std::min(names.find('|', from), names.size());
            const auto count = counts.find(names.substr(from, to - from));
            struck = struck || (count != counts.end() && count->second > 0);
            from = to + 1;
        }
        EXPECT_TRUE(struck) << "the fault did not strike the operation: the simulator counts no " << names;
    }
}

// A card query is a pack of kind 7, a card selection (a card mask) one of kind 114.
const char* const kCardQueryKind = "7";
const char* const kCardSelectionKind = "114";

// The card a port is left selecting before a lost selection: card 0,
// which no write row chooses.
constexpr int kLeftSelected = 0;

// Each port of the selected cards left selecting card kLeftSelected alone,
// as a send inside a selection leaves it when its selection of every card
// again is lost: an operation may not rely on what an earlier one left.
// The frame goes out as the program sends a selection (a card mask is
// never answered), so it is the first the simulators count; the fault then
// loses the operation's first selection, the next.
void LeaveNarrowed(selection::CScene& scene, const std::vector<SRcvCardKey>& selected)
{
    std::set<int32_t> ports;
    for (const SRcvCardKey& key : selected)
        ports.insert(key.sPortMask.globalPortIndex);
    uint8_t bits[256] = {};
    bits[kLeftSelected / 8] = uint8_t(1u << (kLeftSelected % 8));
    SCardMaskParam mask;
    mask.mask = bits;
    IDeviceManager* manager = GetHwDeviceManager();
    R7AutoLock lock(manager);
    IReceiverOP* op = manager->GetReceiverOP();
    ASSERT_NE(op, nullptr);
    for (int32_t port : ports) {
        ASSERT_GE(op->SendCardMask(scene.Link(), port, &mask), 0) << "the selection of card " << kLeftSelected
                                                                  << " alone on port " << port;
        std::cout << "Port " << port << " is left selecting card " << kLeftSelected << " alone\n";
    }
}

bool OneCardAlone(selection::ESelection shape)
{
    return shape == selection::ESelection::CardOneAlone || shape == selection::ESelection::AMiddleCardAlone ||
           shape == selection::ESelection::TheLastCardAlone;
}

// The cards after `silent` on its port that the operation works on: the
// last alone for an operation of one card, else every one.
std::vector<SRcvCardKey> AfterTheSilentCard(const std::vector<SRcvCardKey>& all, const SRcvCardKey& silent,
                                            bool oneCard)
{
    std::vector<SRcvCardKey> after;
    for (const SRcvCardKey& key : all) {
        if (key.sPortMask.globalPortIndex == silent.sPortMask.globalPortIndex && key.index > silent.index)
            after.push_back(key);
    }
    if (oneCard && !after.empty())
        after.erase(after.begin(), after.end() - 1);
    return after;
}

} // namespace

SRcvCardKey SilentMiddleCard(bool networkMode) { return selection::PlaceKey(networkMode ? 0 : 1, 1); }

const char* FaultName(EFault fault)
{
    switch (fault) {
    case EFault::DropFifteen: return "15 % of the answers lost";
    case EFault::DropForty: return "40 % of the answers lost";
    case EFault::LateShort: return "every answer 150 ms late";
    case EFault::LateLong: return "every answer 800 ms late";
    case EFault::Corrupt: return "25 % of the answers garbled";
    case EFault::Doubled: return "every answer doubled";
    case EFault::AllLost: return "every answer lost";
    case EFault::SilentPartWay: return "the cards from the last one selected on are silent";
    case EFault::RequestsLost: return "20 % of the requests lost on their way to the cards";
    case EFault::RequestsDoubled: return "every request taken twice";
    case EFault::RequestsGarbled: return "25 % of the requests taken with a byte of their data damaged";
    case EFault::PayloadGarbled: return "25 % of the answers garbled in a byte of their data";
    case EFault::OneCardFaulty: return "the last card selected loses 40 % of its requests and answers";
    case EFault::SilentMiddle: return "the second card falls silent at its first query, the cards after it answer";
    case EFault::SelectionLost:
        return "the first card selection of the operation lost on its way, the port left selecting card 0 alone";
    }
    return "?";
}

// The rates' seeds are chosen so that the first two draws strike (after
// a hit a garbling takes two draws more): the first frames each cell sends
// or is answered once the fault is on meet it, whatever few frames it has;
// the draws after them strike at the rate. (The card simulator's restart
// may take the first draw with the program's first frame after it.)
std::vector<std::string> FaultArguments(EFault fault, const SRcvCardKey& last, bool networkMode)
{
    const int lastSelected = last.index;
    const std::string card =
        std::to_string(last.index) + (networkMode ? "" : "@" + std::to_string(last.sPortMask.globalPortIndex));
    switch (fault) {
    case EFault::DropFifteen: return {"--drop-rate=15", "--fault-seed=6"};
    case EFault::DropForty: return {"--drop-rate=40", "--fault-seed=40"};
    case EFault::LateShort: return {"--late=150"};
    case EFault::LateLong: return {"--late=800"};
    case EFault::Corrupt: return {"--corrupt-rate=25", "--fault-seed=6"};
    case EFault::Doubled: return {"--double"};
    case EFault::AllLost: return {"--drop-rate=100"};
    case EFault::SilentPartWay: return {"--silent-from=" + std::to_string(lastSelected)};
    case EFault::RequestsLost: return {"--request-drop-rate=20", "--fault-seed=62"};
    case EFault::RequestsDoubled: return {"--request-double-rate=100"};
    case EFault::RequestsGarbled: return {"--request-corrupt-rate=25", "--fault-seed=84"};
    case EFault::PayloadGarbled: return {"--corrupt-rate=25", "--corrupt-where=payload", "--fault-seed=3"};
    case EFault::OneCardFaulty:
        return {"--fault-card=" + card, "--drop-rate=40", "--request-drop-rate=40", "--fault-seed=85"};
    // The second: the first is the one that leaves the port narrowed (LeaveNarrowed).
    case EFault::SelectionLost: return {"--request-drop=" + std::string(kCardSelectionKind) + ":2"};
    case EFault::SilentMiddle: {
        const SRcvCardKey silent = SilentMiddleCard(networkMode);
        return {"--silent-after=" + std::to_string(silent.index) + ":" + kCardQueryKind +
                (networkMode ? "" : "@" + std::to_string(silent.sPortMask.globalPortIndex))};
    }
    }
    return {};
}

std::vector<std::string> StruckCounts(EFault fault)
{
    switch (fault) {
    case EFault::DropFifteen:
    case EFault::DropForty:
    case EFault::AllLost: return {"answers-lost"};
    case EFault::LateShort:
    case EFault::LateLong: return {"answers-late"};
    case EFault::Corrupt:
    case EFault::PayloadGarbled: return {"answers-garbled"};
    case EFault::Doubled: return {"answers-doubled"};
    case EFault::SilentPartWay:
    case EFault::SilentMiddle: return {"silent-frames"};
    case EFault::RequestsLost:
    case EFault::SelectionLost: return {"requests-lost"};
    case EFault::RequestsDoubled: return {"requests-doubled"};
    case EFault::RequestsGarbled: return {"requests-garbled"};
    case EFault::OneCardFaulty: return {"fault-card-requests", "requests-lost|answers-lost"};
    }
    return {};
}

void RunFaultCell(selection::CScene& scene, CFaultOperation& operation, EFault fault)
{
    const ::testing::TestInfo* cell = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string awaited = AwaitedFault(cell->test_suite_name(), cell->name());
    if (!awaited.empty() && !RunAwaited())
        GTEST_SKIP() << "awaits the mend of: " << awaited;
    SCOPED_TRACE(std::string(scene.NetworkMode() ? "network-interface mode" : "processor mode") + ", " +
                 FaultName(fault));

    ASSERT_NO_FATAL_FAILURE(scene.StartCards(operation.Seeding()));
    const std::vector<SRcvCardKey> all = scene.Detect();
    ASSERT_EQ(all.size(), scene.CardCount()) << "detected before the fault: " << CardList(all);
    // A silent card in the middle: the chain has it from the start of the
    // run under the fault; the operation works on the cards after it.
    const bool silentChain = fault == EFault::SilentMiddle;
    const bool detectedWithIt = silentChain && !operation.Detects();
    operation.silent.clear();
    if (silentChain)
        operation.silent.push_back(SilentMiddleCard(scene.NetworkMode()));
    std::string why;
    const std::vector<SRcvCardKey> selected =
        detectedWithIt ? AfterTheSilentCard(all, operation.silent.front(), OneCardAlone(operation.Selection()))
                       : selection::Pick(operation.Selection(), scene.NetworkMode(), all, why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_FALSE(selected.empty());
    std::set<SRcvCardKey> places;
    for (const SRcvCardKey& key : selected)
        places.insert(PlaceOf(key));
    g_pRuntimeData->SetSelectedRcvList(selected);

    // Under the fault, switched on before the operation or by it; held
    // back by the simulators until the operation's pack where it has one.
    std::vector<std::string> arguments = FaultArguments(fault, selected.back(), scene.NetworkMode());
    const bool heldBack = !silentChain && !operation.FaultsFrom().empty();
    if (heldBack)
        arguments.push_back("--faults-from=" + operation.FaultsFrom());
    bool switched = false;
    const auto switchOn = [&scene, &arguments, &switched, &selected, fault]() {
        ASSERT_TRUE(scene.StopCards());
        ASSERT_NO_FATAL_FAILURE(scene.ResumeCards(arguments));
        if (fault == EFault::SelectionLost)
            ASSERT_NO_FATAL_FAILURE(LeaveNarrowed(scene, selected));
        switched = true;
    };
    if (operation.SwitchesFaultItself() && !silentChain)
        operation.faultOn = switchOn;
    else
        ASSERT_NO_FATAL_FAILURE(switchOn());
    if (detectedWithIt) {
        // As the operator finds the chain now: the search looks past the
        // silent card and lists the cards after it, which the operation
        // then reaches.
        const std::vector<SRcvCardKey> listed = scene.Detect();
        for (const SRcvCardKey& key : selected)
            ASSERT_TRUE(std::any_of(listed.begin(), listed.end(),
                                    [&key](const SRcvCardKey& l) { return PlaceOf(l) == PlaceOf(key); }))
                << "a detection past the silent " << Place(operation.silent.front()) << " does not list "
                << Place(key) << ": it lists " << CardList(listed);
        g_pRuntimeData->SetSelectedRcvList(selected);
    }
    const auto start = std::chrono::steady_clock::now();
    operation.faulty = true;
    operation.fault = fault;
    ASSERT_NO_FATAL_FAILURE(operation.Run(scene, selected));
    operation.faulty = false;
    operation.faultOn = nullptr;
    ASSERT_TRUE(switched) << "the operation ended before the step that is to meet the fault";
    EXPECT_LT(std::chrono::steady_clock::now() - start, operation.Bound())
        << "the operation did not end within its time-outs";
    CardStates worked;
    CardStates beside;
    ASSERT_NO_FATAL_FAILURE(LoadNow(scene, worked, beside));
    operation.struck = scene.FaultsStruck();
    ASSERT_NO_FATAL_FAILURE(CheckStruck(operation.struck, fault, heldBack));
    for (const SRcvCardKey& key : places) {
        bool told = false;
        const bool tells = ResultOf(operation, key, told);
        const std::string reason = operation.Told(key);
        std::cout << "Under the fault, " << Place(key) << ": "
                  << (tells ? (told ? "told success" : "told failure") : "nothing told")
                  << (reason.empty() ? "" : ": " + reason) << "\n";
        const std::vector<std::string> wrong = operation.Untrue(key, scene.Before().at(key), worked.at(key), told);
        EXPECT_TRUE(wrong.empty()) << "the program tells " << (told ? "success" : "failure") << " for " << Place(key)
                                   << ", which the card does not bear out:" << selection::Lines(wrong);
    }
    if (fault == EFault::SelectionLost && operation.WritesAgainSelected()) {
        for (const SRcvCardKey& key : places) {
            bool told = false;
            EXPECT_TRUE(ResultOf(operation, key, told) && told)
                << "a write that is sent again, every card selected again, is not told done for " << Place(key)
                << " after one selection lost";
        }
    }
    const std::vector<std::string> untold = operation.UntrueOfTheRun(worked);
    EXPECT_TRUE(untold.empty()) << "the program tells what the cards do not bear out:" << selection::Lines(untold);
    ASSERT_NO_FATAL_FAILURE(CheckUntouched(scene, places, worked, beside));

    // The fault off: the same operation, without a restart of the program.
    ASSERT_NO_FATAL_FAILURE(scene.ResumeCards({}));
    // The operator detects again only when the list lacks cards (the fault
    // kept them from a detection, or the operation dropped them); a
    // detection that finds every card is the Detection cell's own.
    std::vector<SRcvCardKey> listed = scene.Listed();
    for (int round = 0; round < kDetections && CardList(listed) != CardList(all); ++round)
        listed = scene.Detect();
    ASSERT_EQ(CardList(listed), CardList(all)) << "a detection once the fault is off lists every card";
    g_pRuntimeData->SetSelectedRcvList(selected);
    operation.results.clear();
    ASSERT_NO_FATAL_FAILURE(operation.Run(scene, selected));
    ASSERT_NO_FATAL_FAILURE(LoadNow(scene, worked, beside));
    for (const SRcvCardKey& key : places) {
        const std::vector<std::string> wrong = operation.Check(key, scene.Before().at(key), worked.at(key));
        EXPECT_TRUE(wrong.empty()) << "once the fault is off " << Place(key)
                                   << " does not hold what was sent:" << selection::Lines(wrong);
        bool told = false;
        if (operation.TellsEachCard()) {
            EXPECT_TRUE(ResultOf(operation, key, told) && told)
                << "once the fault is off the program does not tell success for " << Place(key);
        }
    }
    ASSERT_NO_FATAL_FAILURE(CheckUntouched(scene, places, worked, beside));
}

} // namespace faults
