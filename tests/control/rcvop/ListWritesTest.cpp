// Protects the writes to listed cards against a recording card operations
// object and the real model: a port whose every card is listed gets one
// command for card -1 inside a selection of the listed cards (bit n for
// card n, then every card again), a subset (or a list naming a card the
// port does not hold) one command per card; the views' test-pattern
// numbers shift to the patterns they stand for; a refused port reports -1 at the end while the
// later ports are still sent and recorded; the calibration mode's commands
// by mode, its save, and no records once a command of the call was refused;
// brightness to the listed cards alone, on the cards' own steps; without a
// processor or status model nothing is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "RcvOpScene.h"
#include "tqcommon/ByteReader.h"

namespace {

using tqtest::CRcvOpScene;
using tqtest::SLoggedCall;
using Bytes = std::vector<uint8_t>;

using tqtest::IntArg;

using tqtest::ArgBytes;

// (port, card) of each logged call.
std::vector<std::pair<int32_t, int32_t>> Targets(const std::vector<SLoggedCall>& calls)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const SLoggedCall& c : calls)
        out.emplace_back(IntArg(c, 1), IntArg(c, 2));
    return out;
}

SRcvCardKey Key(int32_t port, int32_t card) { return SRcvCardKey{CRcvOpScene::Port(port), card}; }

// A selection: the port it was sent to and its bitmap.
using Masks = std::vector<std::pair<int32_t, Bytes>>;

// The bitmap of the cards given.
Bytes Bitmap(std::initializer_list<int32_t> cards)
{
    Bytes bits(256, 0);
    for (int32_t card : cards)
        bits[size_t(card / 8)] |= uint8_t(1u << (card % 8));
    return bits;
}
const Bytes kEveryCard(256, 0xFF);

// Port 0 holds cards 0, 1 and 2; port 1 cards 0 and 1.
struct Scene : CRcvOpScene {
    Scene()
    {
        for (auto [port, card] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}) {
            SReceiverStatus s;
            s.sPortMask = Port(port);
            s.index = card;
            Status()->SetRcvStatus(s.sPortMask, s);
        }
        cards.OnFill<int32_t, int32_t, const SCardMaskParam*>(
            "SendCardMask", [this](int32_t&, int32_t& port, const SCardMaskParam*& m) {
                masks.emplace_back(port, Bytes(m->mask, m->mask + 256));
            });
        // Each card's information record, which a card query reads back: a
        // ratio pack sets the brightness of the cards its port's selection
        // names, but of a card in `deaf`.
        for (auto [port, card] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}) {
            auto record = tqtest::CardRecord(card);
            rcvcard::SetKeys(*record, 0, port, card);
            rcvcard::SetU16(*record, rcvcard::kBrightness, 4096);
            records[{port, card}] = std::move(record);
        }
        cards.OnFill<int32_t, int32_t, int32_t, float>(
            "SetModuleBrightRatio", [this](int32_t&, int32_t& port, int32_t&, float& ratio) {
                const Bytes& selected = masks.back().second;
                for (auto& [place, record] : records) {
                    const int32_t card = place.second;
                    if (place.first == port && (selected[size_t(card / 8)] >> (card % 8) & 1) && !deaf.count(place))
                        rcvcard::SetU16(*record, rcvcard::kBrightness, uint16_t(ratio * 4096.0f));
                }
            });
        cards.OnFill<int32_t, int32_t, int32_t, SRcvCardRecord**>(
            "DetectOne", [this](int32_t&, int32_t& port, int32_t& card, SRcvCardRecord**& record) {
                const auto held = records.find({port, card});
                if (held != records.end())
                    *record = held->second.get();
            });
    }
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<SRcvCardRecord>> records;
    std::set<std::pair<int32_t, int32_t>> deaf;
    // The brightness faults the control tells of its last brightness set.
    std::vector<int32_t> Faults()
    {
        std::vector<int32_t> faults(3, -1);
        control->GetBrightnessFaults(faults[0], faults[1], faults[2]);
        return faults;
    }
    // The calls of the card operations but the selections.
    std::vector<SLoggedCall> Commands()
    {
        std::vector<SLoggedCall> out;
        for (const SLoggedCall& c : cards.log.Calls()) {
            if (c.name != "SendCardMask")
                out.push_back(c);
        }
        return out;
    }
    Masks masks;
    SReceiverStatus Card(int32_t port, int32_t card)
    {
        SReceiverStatus s;
        EXPECT_TRUE(Status()->GetRcvStatus(Port(port), card, s)) << port << "/" << card;
        return s;
    }
};

TEST(ListWrites, AWholePortGetsOneCommandASubsetOnePerCard)
{
    Scene s;
    EXPECT_EQ(s.control->SetBeaconEnable({Key(0, 2), Key(1, 1), Key(0, 0), Key(0, 1), Key(0, 1)}, true), 0);
    const auto calls = s.cards.CallsOf("MarkPositionEnable");
    using T = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Targets(calls), (T{{0, -1}, {1, 1}}));
    // The whole port's command reaches the listed cards alone: a card that
    // never answers is on the chain without being listed.
    EXPECT_EQ(s.cards.CallNames(),
              (std::vector<std::string>{"SendCardMask", "MarkPositionEnable", "SendCardMask", "MarkPositionEnable"}));
    EXPECT_EQ(s.masks, (Masks{{0, Bitmap({0, 1, 2})}, {0, kEveryCard}}));
    for (const SLoggedCall& c : calls) {
        EXPECT_EQ(IntArg(c, 0), int32_t(tqtest::kSceneLink));
        EXPECT_EQ(ArgBytes(c, 3), Bytes{1});
    }
    for (auto [port, card] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {0, 2}, {1, 1}})
        EXPECT_TRUE(s.Card(port, card).bBeaconEnable) << port << "/" << card;
    EXPECT_FALSE(s.Card(1, 0).bBeaconEnable);

    // A card the port does not hold does not stand in for one it holds.
    s.cards.log.Clear();
    s.masks.clear();
    EXPECT_EQ(s.control->SetBeaconEnable({Key(1, 0), Key(1, 7)}, false), 0);
    EXPECT_EQ(Targets(s.cards.CallsOf("MarkPositionEnable")), (T{{1, 0}, {1, 7}}));
    EXPECT_TRUE(s.masks.empty()) << "commands to single cards need no selection";
    SReceiverStatus none;
    EXPECT_FALSE(s.Status()->GetRcvStatus(CRcvOpScene::Port(1), 7, none));

    // The colour correction: the kind and the source to each target.
    s.cards.log.Clear();
    EXPECT_EQ(s.control->SetColorCorrect({Key(1, 0), Key(1, 1)}, true), 0);
    EXPECT_EQ(s.cards.CallNames(),
              (std::vector<std::string>{"SendCardMask", "SetEnableCorrect", "SetCaliCoefFrom", "SendCardMask"}));
    EXPECT_EQ(Targets(s.Commands()), (T{{1, -1}, {1, -1}}));
    EXPECT_EQ(s.masks, (Masks{{1, Bitmap({0, 1})}, {1, kEveryCard}}));
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{0x99});
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetCaliCoefFrom")[0], 3), Bytes{0});
    s.cards.log.Clear();
    EXPECT_EQ(s.control->SetColorCorrect({Key(0, 1)}, false), 0);
    EXPECT_EQ(s.cards.CallNames(), std::vector<std::string>{"SetEnableCorrect"});
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{0});
    s.cards.SetResult("SetCaliCoefFrom", -2);
    EXPECT_EQ(s.control->SetColorCorrect({Key(0, 1)}, true), -1);
}

TEST(ListWrites, TestPatternNumbersOfTheViewsShiftToTheirPatterns)
{
    struct Row {
        int32_t number;
        uint8_t enable;
        uint8_t code;
        ERcvTestMode recorded;
    } rows[] = {
        {22, 1, 19, enTest_Cycle_patterns},  {14, 1, 12, enTest_Red_Ramp},
        {13, 1, 19, enTest_Cycle_patterns},  {21, 1, 9, enTest_Scrolling_Checkboard},
        {2, 1, 0, enTest_Black},             {0, 0, 21, enTest_None},
        {1, 0, 21, enTest_Identify},         {23, 0, 21, enTest_None},
        {-1, 0, 21, enTest_None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        Scene s;
        EXPECT_EQ(s.control->SetRcvTestMode({Key(1, 1)}, r.number, 30.0f), 0);
        const auto calls = s.cards.CallsOf("SetRcvTestMode");
        ASSERT_EQ(calls.size(), 1u);
        SRcvTestModeParam sent;
        const Bytes record = ArgBytes(calls[0], 3);
        ASSERT_EQ(record.size(), sizeof sent);
        std::memcpy(&sent, record.data(), sizeof sent);
        EXPECT_EQ(sent.mode, r.enable);
        EXPECT_EQ(sent.extra, r.code);
        EXPECT_FLOAT_EQ(sent.rate, 30.0f);
        EXPECT_EQ(s.Card(1, 1).eRcvTestMode, r.recorded);
        EXPECT_FLOAT_EQ(s.Card(1, 1).fTestModeFrameRate, 30.0f);
    }
}

TEST(ListWrites, ARefusedPortReportsFailureAndTheLaterPortsAreStillSent)
{
    Scene s;
    s.cards.QueueResults("SetModuleBrightRatio", {int32_t(0xE0830001u)});
    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 0), Key(0, 1), Key(0, 2), Key(1, 0)}, 0.5f), -1);
    const auto calls = s.cards.CallsOf("SetModuleBrightRatio");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(IntArg(calls[0], 1), 0);
    EXPECT_EQ(IntArg(calls[1], 1), 1);
    // Every module: the pack names no card.
    EXPECT_EQ(IntArg(calls[0], 2), -1);
    EXPECT_EQ(IntArg(calls[1], 2), -1);
    for (int32_t card : {0, 1, 2})
        EXPECT_FLOAT_EQ(s.Card(0, card).curBrightness, 1.0f) << card;
    EXPECT_FLOAT_EQ(s.Card(1, 0).curBrightness, 0.5f);
    EXPECT_FLOAT_EQ(s.Card(1, 1).curBrightness, 1.0f);
    // An empty list sends nothing and fails nothing.
    s.cards.log.Clear();
    EXPECT_EQ(s.control->SetCurBrightness({}, 0.5f), 0);
    EXPECT_TRUE(s.cards.CallNames().empty());
}

// The brightness pack names no card: the listed cards of a port take it
// between a selection of them (bit n for card n) and the selection of
// every card, also where they are the whole port. The ratio goes out and is recorded
// on the cards' steps of 1/4096, the nearest one: 600 of 1500 nits is
// 1638.4 steps, held as 1638; 900 of 1500 is 2457.6, held as 2458.
TEST(ListWrites, BrightnessReachesTheListedCardsAloneOnTheNearestStep)
{
    Scene s;
    Masks& masks = s.masks;
    auto ratioOf = [](const SLoggedCall& c) {
        float ratio = -1.0f;
        const Bytes bytes = ArgBytes(c, 3);
        if (bytes.size() == sizeof ratio)
            std::memcpy(&ratio, bytes.data(), sizeof ratio);
        return ratio;
    };
    Bytes only0and2(256, 0);
    only0and2[0] = 0x05;
    Bytes only1(256, 0);
    only1[0] = 0x02;
    const Bytes every(256, 0xFF);

    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 0), Key(0, 2), Key(1, 0), Key(1, 1)}, 900.0f / 1500.0f), 0);
    // Each port's cards are read back after its selection of every card.
    EXPECT_EQ(s.cards.CallNames(),
              (std::vector<std::string>{"SendCardMask", "SetModuleBrightRatio", "SendCardMask", "DetectOne", "DetectOne",
                                        "SendCardMask", "SetModuleBrightRatio", "SendCardMask", "DetectOne",
                                        "DetectOne"}));
    EXPECT_EQ(Targets(s.cards.CallsOf("DetectOne")), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 2}, {1, 0}, {1, 1}}));
    const auto ratios = s.cards.CallsOf("SetModuleBrightRatio");
    ASSERT_EQ(ratios.size(), 2u);
    using T = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Targets(ratios), (T{{0, -1}, {1, -1}}));   // port, every module
    for (const SLoggedCall& c : ratios)
        EXPECT_EQ(ratioOf(c), 2458.0f / 4096.0f);
    EXPECT_EQ(masks, (Masks{{0, only0and2}, {0, every}, {1, Bitmap({0, 1})}, {1, every}}));
    for (auto [port, card] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 2}, {1, 0}, {1, 1}})
        EXPECT_EQ(s.Card(port, card).curBrightness, 2458.0f / 4096.0f) << port << "/" << card;
    EXPECT_EQ(s.Card(0, 1).curBrightness, 1.0f);

    // One card, also through the single-card form.
    s.cards.log.Clear();
    masks.clear();
    EXPECT_EQ(s.control->SetOneCurBrightness(1, 1, 600.0f / 1500.0f), 0);
    EXPECT_EQ(masks, (std::vector<std::pair<int32_t, Bytes>>{{1, only1}, {1, every}}));
    ASSERT_EQ(s.cards.CountOf("SetModuleBrightRatio"), 1u);
    EXPECT_EQ(ratioOf(s.cards.CallsOf("SetModuleBrightRatio")[0]), 1638.0f / 4096.0f);
    EXPECT_EQ(s.Card(1, 1).curBrightness, 1638.0f / 4096.0f);
    EXPECT_EQ(s.Card(1, 0).curBrightness, 2458.0f / 4096.0f);

    // A refused selection sends no ratio, which would reach the whole port.
    s.cards.log.Clear();
    s.cards.QueueResults("SendCardMask", {int32_t(0xE0830030u)});
    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 1)}, 0.25f), -1);
    EXPECT_EQ(s.cards.CallNames(), std::vector<std::string>{"SendCardMask"});
    EXPECT_EQ(s.Card(0, 1).curBrightness, 1.0f);
    // A refused ratio still selects every card again.
    s.cards.log.Clear();
    masks.clear();
    s.cards.QueueResults("SetModuleBrightRatio", {int32_t(0xE0830030u)});
    EXPECT_EQ(s.control->SetOneCurBrightness(0, 1, 0.25f), int32_t(0xE0830030u));
    EXPECT_EQ(masks.size(), 2u);
    EXPECT_EQ(s.Card(0, 1).curBrightness, 1.0f);
}

// No card answers the ratio pack: a card is told set only when its record,
// read back, holds the step sent (600 of 1500 nits: 1638 steps). An
// unanswered read-back is asked once more (until a card answers neither);
// a card that answers no query is told unanswered and keeps its recorded
// brightness (1.0 here), one that reads back another brightness is
// recorded with what it holds.
TEST(ListWrites, ABrightnessIsToldSetOnlyWhereEveryCardReadsItBack)
{
    constexpr int32_t kLost = int32_t(0xE0830040u);
    constexpr float kStep = 1638.0f / 4096.0f;
    struct Row {
        const char* name;
        std::vector<int32_t> readBacks;   // DetectOne's results in turn, then 0
        std::set<std::pair<int32_t, int32_t>> deaf;
        int32_t told;
        std::vector<int32_t> faults;      // refused, unanswered, different
        size_t queries;
        float card01;                      // card 1 of port 0 as the model records it
    };
    const Row rows[] = {
        {"every card takes it", {}, {}, 0, {0, 0, 0}, 3, kStep},
        {"one lost answer, asked again", {0, kLost}, {}, 0, {0, 0, 0}, 4, kStep},
        {"card 1 answers no read-back", {0, kLost, kLost}, {}, -1, {0, 1, 0}, 4, 1.0f},
        // After a card that answered neither query the later ones are asked once.
        {"cards 0 and 1 answer no read-back", {kLost, kLost, kLost}, {}, -1, {0, 2, 0}, 4, 1.0f},
        {"card 1 keeps its brightness", {}, {{0, 1}}, -1, {0, 0, 1}, 3, 1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        s.deaf = r.deaf;
        s.cards.QueueResults("DetectOne", r.readBacks);
        EXPECT_EQ(s.control->SetCurBrightness({Key(0, 0), Key(0, 1), Key(0, 2)}, 600.0f / 1500.0f), r.told);
        EXPECT_EQ(s.Faults(), r.faults);
        EXPECT_EQ(s.cards.CountOf("DetectOne"), r.queries);
        EXPECT_EQ(s.Card(0, 0).curBrightness, r.faults[1] == 2 ? 1.0f : kStep);
        EXPECT_EQ(s.Card(0, 1).curBrightness, r.card01);
        EXPECT_EQ(s.Card(0, 2).curBrightness, kStep);
    }

    // A refused port counts its cards as refused, reads none back, and the
    // next port is still sent and read; the single-card form tells the same.
    Scene s;
    s.cards.QueueResults("SetModuleBrightRatio", {kLost});
    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 0), Key(0, 2), Key(1, 1)}, 0.5f), -1);
    EXPECT_EQ(s.Faults(), (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(Targets(s.cards.CallsOf("DetectOne")), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_EQ(s.Card(1, 1).curBrightness, 0.5f);
    s.cards.QueueResults("DetectOne", {kLost, kLost});
    EXPECT_EQ(s.control->SetOneCurBrightness(1, 0, 0.25f), -1);
    EXPECT_EQ(s.Faults(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(s.Card(1, 0).curBrightness, 1.0f);
    EXPECT_EQ(s.control->SetOneCurBrightness(1, 0, 0.25f), 0);
    EXPECT_EQ(s.Faults(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(s.Card(1, 0).curBrightness, 0.25f);
}

TEST(ListWrites, CalibrationModeSendsTheKindTheSourceThenTheSave)
{
    struct Row {
        ERcvCaliMode mode;
        std::vector<std::string> calls;
        int kind;  // the correction kind sent, -1 none
    } rows[] = {
        {enCaliOff, {"SetEnableCorrect", "SaveToFlash"}, 0},
        {enRcvBrightCali, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x77},
        {enModuleBrightCali, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x77},
        {enRcvColorCabi, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x99},
        {enModuleColorCali, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x99},
        {enDiffCali, {"SaveToFlash"}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mode));
        Scene s;
        EXPECT_TRUE(s.control->SetRcvCaliMode({Key(1, 0), Key(1, 1)}, r.mode, 3));
        // The whole port's commands, inside one selection of its listed cards.
        std::vector<std::string> calls = r.calls;
        calls.insert(calls.begin(), "SendCardMask");
        calls.push_back("SendCardMask");
        EXPECT_EQ(s.cards.CallNames(), calls);
        EXPECT_EQ(s.masks, (Masks{{1, Bitmap({0, 1})}, {1, kEveryCard}}));
        for (const SLoggedCall& c : s.Commands()) {
            EXPECT_EQ(IntArg(c, 0), int32_t(tqtest::kSceneLink));
            EXPECT_EQ(IntArg(c, 1), 1);
            EXPECT_EQ(IntArg(c, 2), -1);
        }
        if (r.kind >= 0) {
            EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{uint8_t(r.kind)});
        }
        if (r.calls.size() == 3) {
            EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetCaliCoefFrom")[0], 3), Bytes{3});
        }
        EXPECT_EQ(ArgBytes(s.cards.CallsOf("SaveToFlash")[0], 3), Bytes{1});
        EXPECT_EQ(s.Card(1, 0).eRcvCaliMode, r.mode);
        EXPECT_EQ(s.Card(1, 1).eRcvCaliMode, r.mode);
    }
}

TEST(ListWrites, CalibrationModeIsNotRecordedOnceACommandWasRefused)
{
    // Card 1 of port 0 refuses its save: port 0 (per card) and port 1 (whole)
    // are all sent, neither is recorded.
    Scene s;
    s.cards.QueueResults("SaveToFlash", {0, -3});
    EXPECT_FALSE(s.control->SetRcvCaliMode({Key(0, 0), Key(0, 1), Key(1, 0), Key(1, 1)}, enRcvBrightCali, 1));
    using T = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Targets(s.cards.CallsOf("SaveToFlash")), (T{{0, 0}, {0, 1}, {1, -1}}));
    EXPECT_EQ(Targets(s.cards.CallsOf("SetEnableCorrect")), (T{{0, 0}, {0, 1}, {1, -1}}));
    for (auto [port, card] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        EXPECT_EQ(s.Card(port, card).eRcvCaliMode, enCaliOff) << port << "/" << card;
}

// Refused on the later port: the earlier one keeps its record.
TEST(ListWrites, CalibrationModeRefusedOnALaterPortKeepsTheEarlierRecord)
{
    Scene t;
    t.cards.QueueResults("SetCaliCoefFrom", {0, -3});
    EXPECT_FALSE(t.control->SetRcvCaliMode({Key(0, 2), Key(1, 0)}, enRcvColorCabi, 0));
    EXPECT_EQ(t.Card(0, 2).eRcvCaliMode, enRcvColorCabi);
    EXPECT_EQ(t.Card(1, 0).eRcvCaliMode, enCaliOff);
    EXPECT_EQ(t.cards.CountOf("SaveToFlash"), 2u);
}

TEST(ListWrites, WithoutAProcessorOrStatusModelNothingIsSent)
{
    Scene s;
    const std::vector<SRcvCardKey> cards = {Key(0, 0)};
    auto writeAll = [&] {
        return std::vector<int32_t>{s.control->SetRcvTestMode(cards, 2, 60.0f), s.control->SetBeaconEnable(cards, true),
                                    s.control->SetColorCorrect(cards, true), s.control->SetCurBrightness(cards, 0.5f),
                                    s.control->SetRcvCaliMode(cards, enRcvBrightCali, 0) ? 0 : -1};
    };
    const std::vector<int32_t> refused(5, -1);
    tqtest::SelectProcessors({});
    EXPECT_EQ(writeAll(), refused);
    // Two selected: no current processor, so no status model either.
    tqtest::CModelProcessor second(8192, 2160, false);
    tqtest::SelectProcessors({&s.processor, &second});
    EXPECT_EQ(writeAll(), refused);
    tqtest::SelectProcessors({&s.processor});
    s.manager.SetReceiver(nullptr);
    EXPECT_EQ(writeAll(), refused);
    EXPECT_TRUE(s.cards.CallNames().empty()) << s.cards.log.Text();
}

} // namespace
