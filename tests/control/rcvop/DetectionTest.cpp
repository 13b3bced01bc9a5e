// Protects card detection against a recording card operations object:
// processor mode visits only ports with the order flag, port by port with
// the processor's link, stores each port's cards with their modules and
// reads the module information of cards with a valid module; collect-only
// fills the caller's map alone; a port whose quick counts match the search
// is asked no more; the progress phases of two ports; no
// progress while an upgrade or configuration runs; the single-card
// detection's range and selection checks; network-interface mode on link 0
// with the placeholder made on demand; the gamut read into the model; the
// cable-error clear; and the manager's lock held by a processor-mode
// detection, so another control's Refresh waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "RcvOpScene.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "support/TaskGate.h"
#include "base/ModelAccess.h"
#include "tqcommon/ByteReader.h"

namespace {

using tqtest::CardRecord;
using tqtest::CRcvOpScene;
using tqtest::ModuleStates;

using tqtest::IntArg;

// A byte of a block handed over by reference (logged with its bytes).
uint8_t BlockByte(const tqtest::SLoggedCall& call, size_t arg, size_t offset)
{
    return call.args.size() > arg && call.args[arg].bytes.size() > offset ? call.args[arg].bytes[offset] : 0xEE;
}

std::vector<std::unique_ptr<SRcvCardRecord>> Cards(std::initializer_list<int32_t> indexes)
{
    std::vector<std::unique_ptr<SRcvCardRecord>> cards;
    for (int32_t i : indexes)
        cards.push_back(CardRecord(i));
    return cards;
}

std::string Text(const std::vector<SProgressInfo>& records)
{
    std::string text;
    for (const SProgressInfo& r : records)
        text += "{" + std::to_string(r.type) + "," + std::to_string(r.state) + "," + std::to_string(r.value) + "}";
    return text;
}

TEST(Detection, ProcessorModeStoresEachOrderedPortsCardsWithTheirModules)
{
    CRcvOpScene s({true, false, true});
    s.PutCards(0, Cards({0, 1}));
    s.PutCards(1, Cards({0}));
    s.PutCards(2, Cards({0}));
    std::vector<std::unique_ptr<SRcvModuleStateRecord>> modules;
    modules.push_back(ModuleStates(0, {{0, 0, true}, {1, 0, true}}));
    modules.push_back(ModuleStates(1, {{0, 0, false}}));
    s.PutModules(0, std::move(modules));
    std::atomic<bool> detectingSeen{false};
    s.cards.OnCall("DetectPortReceivers", [&] { detectingSeen = g_pRuntimeData->IsDetecting(); });
    // A card left from an earlier detection goes.
    SReceiverStatus stale;
    stale.sPortMask = CRcvOpScene::Port(1);
    s.Status()->SetRcvStatus(stale.sPortMask, stale);

    RcvStatusMap out;
    out[CRcvOpScene::Port(5)][0] = SReceiverStatus();
    s.control->DetectReceivers(s.processor.QId(), &out, false);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(detectingSeen);
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());

    RcvStatusMap stored;
    s.Status()->GetRcvStatusList(stored);
    ASSERT_EQ(stored.size(), 2u);
    const RcvStatusPortMap& port0 = stored.at(CRcvOpScene::Port(0));
    ASSERT_EQ(port0.size(), 2u);
    EXPECT_EQ(port0.at(0).sPortMask, CRcvOpScene::Port(0));
    EXPECT_EQ(port0.at(0).moduleInfos.size(), 2u);
    EXPECT_EQ(port0.at(1).moduleInfos.size(), 1u);
    EXPECT_EQ(stored.at(CRcvOpScene::Port(2)).size(), 1u);

    // Full detection, port search and module states per visited port, with
    // the processor's link; the module information of card 0 of port 0 only
    // (card 1's module is not valid).
    // The quick count twice a port.
    const auto full = s.cards.CallsOf("DetectAll");
    ASSERT_EQ(full.size(), 4u);
    EXPECT_EQ(IntArg(full[0], 0), int32_t(tqtest::kSceneLink));
    EXPECT_EQ(IntArg(full[0], 1), 0);
    EXPECT_EQ(IntArg(full[1], 1), 0);
    EXPECT_EQ(IntArg(full[2], 1), 2);
    EXPECT_EQ(IntArg(full[3], 1), 2);
    EXPECT_EQ(BlockByte(full[0], 2, 0), 13);        // detect mode
    EXPECT_EQ(BlockByte(full[0], 2, 8204), 0);      // run to completion
    const auto search = s.cards.CallsOf("DetectPortReceivers");
    ASSERT_EQ(search.size(), 2u);
    EXPECT_EQ(BlockByte(search[0], 2, 8196), 1);    // asynchronous
    // Port 0 once; port 2, whose card's module states never come, three
    // times in all (the two again at once).
    const auto states = s.cards.CallsOf("DetectModuleStateInfos");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(BlockByte(states[0], 2, 0), 1);       // build the module states
    EXPECT_EQ(BlockByte(states[0], 2, 8201), 1);
    EXPECT_EQ(IntArg(states[3], 1), 2);
    EXPECT_EQ(BlockByte(states[3], 2, 8201), 0);
    const auto info = s.cards.CallsOf("DetectModuleCabinet");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(IntArg(info[0], 1), 0);
    EXPECT_EQ(IntArg(info[0], 2), 0);
    EXPECT_EQ(Text(s.progress.Records()).substr(0, 9), "{6,0,0}{6");
    EXPECT_EQ(Text({s.progress.Records().back()}), "{6,1,100}");
    EXPECT_EQ(s.manager.LockDepth(), 0);
}

TEST(Detection, CollectOnlyFillsTheCallersMapAndLeavesTheModelEmpty)
{
    CRcvOpScene s({true, true});
    s.PutCards(0, Cards({0, 1}));
    s.PutCards(1, Cards({4}));
    RcvStatusMap out;
    s.control->DetectReceivers(s.processor.QId(), &out, true);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.at(CRcvOpScene::Port(0)).size(), 2u);
    EXPECT_EQ(out.at(CRcvOpScene::Port(1)).at(4).index, 4);
    EXPECT_EQ(s.Status()->GetRcvStatusCount(), 0);
    EXPECT_EQ(s.cards.CountOf("DetectModuleStateInfos"), 0u);
}

// The last card's quick record lost in one of the two quick counts, and
// its answer to the card search lost too: the other count names it, so it
// is asked again and listed.
TEST(Detection, ALastCardMissedByOneQuickCountAndTheSearchIsAskedAgain)
{
    CRcvOpScene s({true});
    const std::vector<std::unique_ptr<SRcvCardRecord>> cards = Cards({0, 1, 2});
    int quickCounts = 0;
    s.cards.OnFill<int32_t, int32_t, SQuickDetectRcvsParam>(
        "DetectAll", [&](int32_t&, int32_t&, SQuickDetectRcvsParam& block) {
            const int32_t named = ++quickCounts == 1 ? 2 : 3;
            block.count = 0;
            for (int32_t i = 0; i < named; ++i)
                block.results[block.count++] = cards[size_t(i)].get();
        });
    s.cards.OnFill<int32_t, int32_t, SDetectPortRcvParam>(
        "DetectPortReceivers", [&](int32_t&, int32_t&, SDetectPortRcvParam& block) {
            block.count = 0;
            for (int32_t i = 0; i < 2; ++i)
                block.results[block.count++] = cards[size_t(i)].get();
        });
    s.cards.OnFill<int32_t, int32_t, int32_t, SRcvCardRecord**>(
        "DetectOne", [&](int32_t&, int32_t&, int32_t& card, SRcvCardRecord**& record) {
            if (card >= 0 && card < 3)
                *record = cards[size_t(card)].get();
        });
    s.control->DetectReceivers(s.processor.QId(), nullptr, false);
    RcvStatusMap stored;
    s.Status()->GetRcvStatusList(stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->second.size(), 3u);
    EXPECT_EQ(stored.begin()->second.count(2), 1u);
    EXPECT_EQ(quickCounts, 2);
}

// A port whose two quick counts name exactly the cards the search found
// is settled: no card is asked again and nothing is told. A quick count
// lost once leaves the end unsettled: the search asks past the last card
// (a lost answer seen, the place after it four times in all, the next
// once), and a card that answers only there is listed, its lost query told.
TEST(Detection, AQuickCountThatMatchesTheSearchSettlesThePort)
{
    for (const bool countLost : {false, true}) {
        SCOPED_TRACE(countLost ? "one quick count lost" : "both quick counts answered");
        CRcvOpScene s({true});
        const std::vector<std::unique_ptr<SRcvCardRecord>> cards = Cards({0, 1, 2});
        s.cards.OnFill<int32_t, int32_t, SQuickDetectRcvsParam>(
            "DetectAll", [&](int32_t&, int32_t&, SQuickDetectRcvsParam& block) {
                block.count = 0;
                for (int32_t i = 0; i < 2; ++i)
                    block.results[block.count++] = cards[size_t(i)].get();
            });
        if (countLost)
            s.cards.QueueResults("DetectAll", {0, -1});
        s.cards.OnFill<int32_t, int32_t, SDetectPortRcvParam>(
            "DetectPortReceivers", [&](int32_t&, int32_t&, SDetectPortRcvParam& block) {
                block.count = 0;
                for (int32_t i = 0; i < 2; ++i)
                    block.results[block.count++] = cards[size_t(i)].get();
            });
        // The third card answers only the search's second ask of its place.
        int asksOfTheThird = 0;
        s.cards.OnFill<int32_t, int32_t, int32_t, SRcvCardRecord**>(
            "DetectOne", [&](int32_t&, int32_t&, int32_t& card, SRcvCardRecord**& record) {
                if (card == 2 && ++asksOfTheThird == 2)
                    *record = cards[2].get();
            });
        s.control->DetectReceivers(s.processor.QId(), nullptr, false);
        std::vector<int32_t> asked;
        for (const tqtest::SLoggedCall& call : s.cards.CallsOf("DetectOne"))
            asked.push_back(IntArg(call, 2));
        RcvStatusMap stored;
        s.Status()->GetRcvStatusList(stored);
        ASSERT_EQ(stored.size(), 1u);
        std::vector<SRcvCardKey> silent;
        int32_t unanswered = -1;
        s.control->GetDetectionGaps(silent, unanswered);
        EXPECT_TRUE(silent.empty());
        if (!countLost) {
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(stored.begin()->second.size(), 2u);
            EXPECT_EQ(unanswered, 0);
        } else {
            EXPECT_EQ(asked, (std::vector<int32_t>{2, 2, 3, 3, 3, 3, 4}));
            EXPECT_EQ(stored.begin()->second.size(), 3u);
            EXPECT_EQ(unanswered, 2);
        }
    }
}

TEST(Detection, WithoutOrderedPortsOnlyClearsAndReportsStartAndEnd)
{
    CRcvOpScene s({false, false});
    s.PutCards(0, Cards({0}));
    SReceiverStatus stale;
    stale.sPortMask = CRcvOpScene::Port(0);
    s.Status()->SetRcvStatus(stale.sPortMask, stale);
    s.control->DetectReceivers(s.processor.QId(), nullptr, false);
    EXPECT_EQ(s.Status()->GetRcvStatusCount(), 0);
    EXPECT_TRUE(s.cards.CallNames().empty());
    EXPECT_EQ(Text(s.progress.Records()), "{6,0,0}{6,1,100}");
}

TEST(Detection, PhasesOfTwoPortsShareTheBar)
{
    CRcvOpScene s({true, true});
    s.PutCards(0, Cards({0, 1}));
    s.PutCards(1, Cards({0, 1}));
    // Each phase is seen running once, half done.
    s.cards.OnCall("DetectPortReceivers", [&] { s.manager.ScriptOperation(2, {0.5f}); });
    s.cards.OnCall("DetectModuleStateInfos", [&] { s.manager.ScriptOperation(5, {0.5f}); });
    s.control->DetectReceivers(s.processor.QId(), nullptr, false);
    // Port 0: 0 + 40 x 0.5 / 2, 20 + 30 x 0.5 / 2, then 35 + 15 i / 2 per
    // card; port 1 the same from 50.
    EXPECT_EQ(Text(s.progress.Records()),
              "{6,0,0}{6,0,10}{6,0,27}{6,0,35}{6,0,42}{6,0,60}{6,0,77}{6,0,85}{6,0,92}{6,1,100}");
    // Every poll waited 10 ms on the clock seam.
    EXPECT_GE(s.clock.TotalSleptUs(), 4 * 10000);
}

TEST(Detection, NoProgressWhileAnUpgradeOrAConfigurationRuns)
{
    for (bool upgrading : {true, false}) {
        SCOPED_TRACE(upgrading ? "upgrade" : "configuration");
        CRcvOpScene s({true});
        s.PutCards(0, Cards({0}));
        s.cards.OnCall("DetectPortReceivers", [&] { s.manager.ScriptOperation(2, {0.5f}); });
        if (upgrading)
            s.control->SetUpgrading(true);
        else
            s.control->SetConfiguring(true);
        s.control->DetectReceivers(s.processor.QId(), nullptr, false);
        EXPECT_TRUE(s.progress.Records().empty());
        EXPECT_EQ(s.Status()->GetRcvStatusCount(), 1);
        s.control->SetUpgrading(false);
        s.control->SetConfiguring(false);
        s.control->DetectReceiversDirect();
        EXPECT_FALSE(s.progress.Records().empty());
    }
}

TEST(Detection, OneCardIsDetectedAgainWithinItsRangeOnly)
{
    CRcvOpScene s({true, true});
    s.PutCards(1, Cards({0, 3}));
    std::vector<std::unique_ptr<SRcvModuleStateRecord>> modules;
    modules.push_back(ModuleStates(3, {{2, 0, true}}));
    s.PutModules(1, std::move(modules));
    SReceiverStatus old;
    old.sPortMask = CRcvOpScene::Port(1);
    old.index = 3;
    old.type = 99;
    s.Status()->SetRcvStatus(old.sPortMask, old);

    for (auto [port, card] : {std::pair{256, 0}, std::pair{0, 1024}, std::pair{-1, 0}, std::pair{1, -1}}) {
        s.control->DetectOneReceiver(port, card);
        EXPECT_TRUE(s.cards.CallNames().empty()) << port << "/" << card;
    }
    tqtest::CModelProcessor second(8192, 2160, false);
    tqtest::SelectProcessors({&s.processor, &second});
    s.control->DetectOneReceiver(1, 3);
    EXPECT_TRUE(s.cards.CallNames().empty());
    tqtest::SelectProcessors({&s.processor});

    s.control->DetectOneReceiver(1, 3);
    SReceiverStatus card;
    ASSERT_TRUE(s.Status()->GetRcvStatus(CRcvOpScene::Port(1), 3, card));
    EXPECT_EQ(card.type, 35);
    EXPECT_EQ(card.moduleInfos.size(), 1u);
    const auto one = s.cards.CallsOf("DetectOne");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(IntArg(one[0], 0), int32_t(tqtest::kSceneLink));
    EXPECT_EQ(BlockByte(s.cards.CallsOf("DetectModuleStateInfos")[0], 2, 8201), 0);
    EXPECT_EQ(s.cards.CountOf("DetectModuleCabinet"), 1u);

    // Unanswered (a lost answer): the card keeps the record it had, so an
    // operation on it still finds it.
    s.cards.QueueResults("DetectOne", {-5});
    s.control->DetectOneReceiver(1, 3);
    SReceiverStatus kept;
    ASSERT_TRUE(s.Status()->GetRcvStatus(CRcvOpScene::Port(1), 3, kept));
    EXPECT_EQ(kept.type, 35);
    EXPECT_EQ(kept.moduleInfos.size(), 1u);

    // Answered, but the port's module states never hold the card (a record
    // doubled or lost on the way): asked three times, and the card keeps
    // the modules it had.
    s.PutModules(1, {});
    const size_t asked = s.cards.CountOf("DetectModuleStateInfos");
    s.control->DetectOneReceiver(1, 3);
    EXPECT_EQ(s.cards.CountOf("DetectModuleStateInfos"), asked + 3);
    ASSERT_TRUE(s.Status()->GetRcvStatus(CRcvOpScene::Port(1), 3, kept));
    ASSERT_EQ(kept.moduleInfos.size(), 1u);
    EXPECT_EQ(kept.moduleInfos.begin()->second.jxIndex, 2);
}

TEST(Detection, NetworkModeDetectsOnLinkZeroWithThePlaceholder)
{
    CRcvOpScene s;
    g_pRuntimeData->SetSelectedNodes({});
    s.PutCards(0, Cards({0, 1, 2}));
    std::vector<std::unique_ptr<SRcvModuleStateRecord>> modules;
    modules.push_back(ModuleStates(2, {{0, 0, false}}));
    s.PutModules(0, std::move(modules));
    s.cards.OnCall("DetectAll", [&] { s.manager.ScriptOperation(3, {0.25f}); });
    s.cards.OnCall("DetectModuleStateInfos", [&] { s.manager.ScriptOperation(5, {1.0f}); });
    const int devices = g_pDevicesData->GetDeviceCount();
    s.control->DetectReceiversDirect();

    const SUUID placeholder = g_pRuntimeData->GetCurPrcID();
    EXPECT_NE(placeholder, s.processor.Id());
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), devices + 1);
    auto* status = tqctl::DeviceFeature<IRcvStatusData>(placeholder, tqiid::IRcvStatusData);
    ASSERT_NE(status, nullptr);
    RcvStatusMap stored;
    status->GetRcvStatusList(stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->first, (SOutputMask{0, 0, 0, 0}));
    EXPECT_EQ(stored.begin()->second.size(), 3u);
    const auto all = s.cards.CallsOf("DetectAll");
    ASSERT_EQ(all.size(), 2u);
    for (const auto& call : all) {
        EXPECT_EQ(IntArg(call, 0), 0);
        EXPECT_EQ(IntArg(call, 1), 0);
    }
    EXPECT_EQ(BlockByte(all[0], 2, 0), 13);
    EXPECT_EQ(BlockByte(all[1], 2, 0), 5);
    EXPECT_EQ(BlockByte(all[1], 2, 8204), 1);
    // Card 2 has a module (not valid): its module information is read.
    const auto info = s.cards.CallsOf("DetectModuleCabinet");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(IntArg(info[0], 2), 2);
    EXPECT_EQ(Text(s.progress.Records()), "{6,0,0}{6,0,10}{6,0,70}{6,0,90}{6,1,100}");

    // Without a card operations object the placeholder's cards are cleared.
    s.manager.SetReceiver(nullptr);
    s.control->DetectReceiversDirect();
    EXPECT_EQ(status->GetRcvStatusCount(), 0);
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());
    g_pRuntimeData->SetSelectedNodes({});
    g_pDevicesData->RemoveDevice(placeholder);
    g_pRuntimeData->RemovePrcRuntime(placeholder);
    g_pPrcListData->RemoveNode(ToQUuid(placeholder));
}

// A gamut record of one module, every value `base` + its place.
std::unique_ptr<SRcvModuleDataRecord> GamutRecord(int32_t port, int32_t card, uint8_t jx, uint8_t in, float base)
{
    auto r = std::make_unique<SRcvModuleDataRecord>();
    r->portIndex = port;
    r->rcvIndex = card;
    r->count = 1;
    r->data.assign(rcvmoduledata::kGamutItemSize, 0);
    r->data[0] = 1;
    r->data[1] = jx;
    r->data[2] = in;
    for (int i = 0; i < 12; ++i) {
        const float v = base + float(i);
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        tq::StoreU32LE(r->data.data() + 3 + 4 * i, bits);
    }
    return r;
}

TEST(Detection, GamutReadStoresBothModuleGamuts)
{
    CRcvOpScene s({true, true});
    s.control->DetectColorGamut();
    EXPECT_EQ(Text(s.progress.Records()), "{8,0,0}{8,1,100}");
    EXPECT_TRUE(s.cards.CallNames().empty());

    SReceiverStatus card;
    card.sPortMask = CRcvOpScene::Port(1);
    card.index = 2;
    SPModuleInfo module;
    module.jxIndex = 5;
    module.inIndex = 1;
    card.moduleInfos[0] = module;
    s.Status()->SetRcvStatus(card.sPortMask, card);
    g_pRuntimeData->SetSelectedRcvList({SRcvCardKey{card.sPortMask, 2}});
    auto origin = GamutRecord(1, 2, 5, 1, 10.0f);
    auto after = GamutRecord(1, 2, 5, 1, 50.0f);
    s.cards.OnFill<int32_t, int32_t, int32_t, SQuickDetectModuleColorGamutParam>(
        "DetectColorGamut", [&](int32_t&, int32_t&, int32_t&, SQuickDetectModuleColorGamutParam& block) {
            block.results[0] = block.gamutKind == 0 ? origin.get() : after.get();
            block.count = 1;
        });
    s.progress.Clear();
    s.control->DetectColorGamut();
    ASSERT_TRUE(s.Status()->GetRcvStatus(card.sPortMask, 2, card));
    EXPECT_FLOAT_EQ(card.moduleInfos.at(0).origin.rb, 10.0f);
    EXPECT_FLOAT_EQ(card.moduleInfos.at(0).origin.wy, 21.0f);
    EXPECT_FLOAT_EQ(card.moduleInfos.at(0).after.rx, 51.0f);
    const auto reads = s.cards.CallsOf("DetectColorGamut");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(IntArg(reads[0], 1), 1);
    EXPECT_EQ(IntArg(reads[0], 2), 2);
    EXPECT_EQ(BlockByte(reads[1], 3, 8197), 1);   // selector of the after gamut
    EXPECT_EQ(Text(s.progress.Records()), "{8,0,0}{8,0,50}{8,0,100}{8,1,100}");
}

// A gamut read the card does not answer is asked again, three askings in
// all; once one stays unanswered the card's later reads are asked once.
// The card is told read only when every read answered; an unread card
// keeps the gamuts the model held. Both kinds of card: one whose modules
// come in its images (two reads of the card), one whose modules share
// indices (each module's two blocks read on their own).
TEST(Detection, AnUnansweredGamutReadIsAskedAgainABoundedNumberOfTimes)
{
    struct SCase {
        const char* name;
        bool ownBlocks;
        std::vector<int32_t> results;   // the answers in the order asked
        bool read;
        size_t asked;
    };
    const SCase cases[] = {
        {"card reads answered", false, {0, 0}, true, 2},
        {"card origin answered on its second asking", false, {-1, 0, 0}, true, 3},
        {"card after answered on its third asking", false, {0, -1, -1, 0}, true, 4},
        {"card after never answered", false, {0, -1, -1, -1}, false, 4},
        {"card silent: the after read asked once", false, {-1, -1, -1, -1}, false, 4},
        {"module blocks answered", true, {0, 0, 0, 0}, true, 4},
        {"a module block answered on its second asking", true, {0, -1, 0, 0, 0}, true, 5},
        {"a module block never answered", true, {0, -1, -1, -1, 0, 0}, false, 6},
        {"modules silent: later blocks asked once", true, {-1, -1, -1, -1, -1, -1}, false, 6},
    };
    const float kHeld = 33.0f;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRcvOpScene s({true, true});
        SReceiverStatus card;
        card.sPortMask = CRcvOpScene::Port(1);
        card.index = 2;
        for (int m = 0; m < 2; ++m) {
            SPModuleInfo module;
            module.jxIndex = c.ownBlocks ? 5 : 5 + m;
            module.inIndex = m;
            module.bValid = true;
            module.origin.rb = kHeld;
            card.moduleInfos[m] = module;
        }
        s.Status()->SetRcvStatus(card.sPortMask, card);
        const SRcvCardKey key{card.sPortMask, 2};
        g_pRuntimeData->SetSelectedRcvList({key});
        auto origin = GamutRecord(1, 2, 5, 0, 10.0f);
        auto after = GamutRecord(1, 2, 5, 0, 50.0f);
        s.cards.OnFill<int32_t, int32_t, int32_t, SQuickDetectModuleColorGamutParam>(
            "DetectColorGamut", [&](int32_t&, int32_t&, int32_t&, SQuickDetectModuleColorGamutParam& block) {
                block.results[0] = block.gamutKind == 0 ? origin.get() : after.get();
                block.count = 1;
            });
        const char* read = c.ownBlocks ? "ReadModuleMemory" : "DetectColorGamut";
        s.cards.QueueResults(read, c.results);
        EXPECT_EQ(s.control->DetectCabinetColorGamut(key), c.read);
        EXPECT_EQ(s.cards.CountOf(read), c.asked);
        ASSERT_TRUE(s.Status()->GetRcvStatus(card.sPortMask, 2, card));
        if (c.read && !c.ownBlocks) {
            EXPECT_FLOAT_EQ(card.moduleInfos.at(0).origin.rb, 10.0f);
        }
        if (!c.read && c.results.front() < 0) {
            EXPECT_FLOAT_EQ(card.moduleInfos.at(0).origin.rb, kHeld);
        }
    }
}

// A detection whose flag never clears: both gamut reads give up after their
// time-out (on the scene's virtual clock), read nothing, and the card-list
// read reports the failure on its progress record. Each call runs on its
// own thread under a real-time bound, so a wait with no end fails here
// instead of hanging the suite.
TEST(Detection, GamutReadsGiveUpWhenADetectionNeverEnds)
{
    CRcvOpScene s({true, true});
    const SRcvCardKey key{CRcvOpScene::Port(1), 2};
    g_pRuntimeData->SetSelectedRcvList({key});
    g_pRuntimeData->SetDetecting(true);
    const auto bounded = [&](const char* name, std::function<void()> call) {
        SCOPED_TRACE(name);
        s.progress.Clear();
        const int64_t start = s.clock.NowUs();
        auto done = std::async(std::launch::async, std::move(call));
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            g_pRuntimeData->SetDetecting(false);
            done.get();
            g_pRuntimeData->SetDetecting(true);
            ADD_FAILURE() << "the read waited for the detection without end";
            return;
        }
        const int64_t waitedMs = (s.clock.NowUs() - start) / 1000;
        EXPECT_GE(waitedMs, 60000);
        EXPECT_LT(waitedMs, 61000);
    };
    bounded("cards", [&] { s.control->DetectColorGamut(); });
    EXPECT_EQ(Text(s.progress.Records()), "{8,0,0}{8,2,0}");
    bounded("cabinet", [&] { s.control->DetectCabinetColorGamut(key); });
    EXPECT_TRUE(s.progress.Records().empty());
    EXPECT_TRUE(s.cards.CallsOf("DetectAll").empty());
    EXPECT_TRUE(s.cards.CallsOf("DetectColorGamut").empty());
    g_pRuntimeData->SetDetecting(false);
}

TEST(Detection, CableErrorsAreClearedOnEveryCardOfTheOneSelectedProcessor)
{
    CRcvOpScene s;
    s.control->ClearCableError();
    const auto calls = s.cards.CallsOf("ClearCableError");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(IntArg(calls[0], 0), int32_t(tqtest::kSceneLink));
    EXPECT_EQ(IntArg(calls[0], 1), 0xFFFF);
    tqtest::CModelProcessor second(8192, 2160, false);
    tqtest::SelectProcessors({&s.processor, &second});
    s.control->ClearCableError();
    EXPECT_EQ(s.cards.CountOf("ClearCableError"), 1u);
}

// Shows whether Refresh came back.
class OtherControl : public CInterfaceControl {};

TEST(Detection, AnotherControlsRefreshWaitsForAProcessorModeDetection)
{
    CRcvOpScene s({true});
    s.PutCards(0, Cards({0}));
    tqtest::CTaskGate gate;
    gate.Close();
    std::atomic<bool> inside{false};
    s.cards.OnCall("DetectPortReceivers", [&] {
        inside = true;
        gate.Pass();
    });
    std::thread detection([&] { s.control->DetectReceivers(s.processor.QId(), nullptr, false); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!inside && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    ASSERT_TRUE(inside);

    std::atomic<bool> refreshed{false};
    std::thread other([&] {
        OtherControl control;
        control.Refresh();
        refreshed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(refreshed);
    gate.Open();
    detection.join();
    other.join();
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(s.Status()->GetRcvStatusCount(), 1);
    EXPECT_EQ(s.manager.LockDepth(), 0);
}

} // namespace
