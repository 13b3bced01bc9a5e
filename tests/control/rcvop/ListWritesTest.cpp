// Protects the writes to listed cards against a recording card operations
// object whose cards take packs as receiving cards do (SettingCards.h) and
// the real model: a port whose every card is listed gets one command for
// card -1 inside a selection of the listed cards (bit n for card n, then
// every card again), a subset (or a list naming a card the port does not
// hold) one command per card after every card of the port is selected
// again; each card is read back and told set only when it shows what was
// sent, a card that shows something else is sent it again by its index
// (after every card is selected again), and the model records what the
// cards read back; the views' test-pattern numbers shift to the patterns
// they stand for; the calibration mode's commands by mode and its save;
// brightness to the listed cards alone, on the cards' own steps, and a card
// beside them that a lost selection let it reach put back; without a
// processor or status model nothing is sent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "RcvOpScene.h"
#include "SettingCards.h"
#include "rcvop/CardSelection.h"
#include "tqcommon/ByteReader.h"

namespace {

using tqtest::CardBitmap;
using tqtest::CRcvOpScene;
using tqtest::kEveryCardBitmap;
using tqtest::SLoggedCall;
using Bytes = std::vector<uint8_t>;
using Places = std::vector<std::pair<int32_t, int32_t>>;

using tqtest::ArgBytes;
using tqtest::IntArg;

constexpr int32_t kLost = int32_t(0xE0830040u);
constexpr int32_t kRefused = int32_t(0xE0830030u);

// (port, card) of each logged call.
Places Targets(const std::vector<SLoggedCall>& calls)
{
    Places out;
    for (const SLoggedCall& c : calls)
        out.emplace_back(IntArg(c, 1), IntArg(c, 2));
    return out;
}

SRcvCardKey Key(int32_t port, int32_t card) { return SRcvCardKey{CRcvOpScene::Port(port), card}; }

// A selection: the port it was sent to and its bitmap.
using Masks = std::vector<std::pair<int32_t, Bytes>>;

const Places kPlaces = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};

// Port 0 holds cards 0, 1 and 2; port 1 cards 0 and 1, each in the model
// at the full brightness.
struct Scene : CRcvOpScene {
    Scene()
    {
        for (auto [port, card] : kPlaces) {
            SReceiverStatus s;
            s.sPortMask = Port(port);
            s.index = card;
            Status()->SetRcvStatus(s.sPortMask, s);
        }
    }
    tqtest::CSettingCards held{cards, kPlaces};
    // The brightness faults the control tells of its last brightness set.
    std::vector<int32_t> Faults()
    {
        std::vector<int32_t> faults(3, -1);
        control->GetBrightnessFaults(faults[0], faults[1], faults[2]);
        return faults;
    }
    // What became of the cards of the last write: refused, unanswered,
    // different, put back, not put back, not checked.
    std::vector<int32_t> WriteFaults()
    {
        SCardWriteFaults f;
        control->GetCardWriteFaults(f);
        return {f.refused, f.unanswered, f.different, f.putBack, f.notPutBack, f.notChecked};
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
    Masks& masks = held.masks;
    void Clear()
    {
        cards.log.Clear();
        masks.clear();
    }
    SReceiverStatus Card(int32_t port, int32_t card)
    {
        SReceiverStatus s;
        EXPECT_TRUE(Status()->GetRcvStatus(Port(port), card, s)) << port << "/" << card;
        return s;
    }
};

using Names = std::vector<std::string>;

TEST(ListWrites, AWholePortGetsOneCommandASubsetOnePerCard)
{
    Scene s;
    EXPECT_EQ(s.control->SetBeaconEnable({Key(0, 2), Key(1, 1), Key(0, 0), Key(0, 1), Key(0, 1)}, true), 0);
    EXPECT_EQ(Targets(s.cards.CallsOf("MarkPositionEnable")), (Places{{0, -1}, {1, 1}}));
    // The whole port's command reaches the listed cards alone (a card that
    // never answers is on the chain without being listed); the other
    // port's card is named, every card of its port selected first. The
    // selection a send goes inside is sent four times. Each card is read
    // back.
    EXPECT_EQ(s.cards.CallNames(),
              (Names{"SendCardMask", "SendCardMask", "SendCardMask", "SendCardMask", "MarkPositionEnable",
                     "SendCardMask", "DetectOne", "DetectOne", "DetectOne", "SendCardMask", "MarkPositionEnable",
                     "DetectOne"}));
    EXPECT_EQ(s.masks, (Masks{{0, CardBitmap({0, 1, 2})}, {0, CardBitmap({0, 1, 2})}, {0, CardBitmap({0, 1, 2})},
                              {0, CardBitmap({0, 1, 2})}, {0, kEveryCardBitmap}, {1, kEveryCardBitmap}}));
    EXPECT_EQ(Targets(s.cards.CallsOf("DetectOne")), (Places{{0, 0}, {0, 1}, {0, 2}, {1, 1}}));
    for (const SLoggedCall& c : s.cards.CallsOf("MarkPositionEnable")) {
        EXPECT_EQ(IntArg(c, 0), int32_t(tqtest::kSceneLink));
        EXPECT_EQ(ArgBytes(c, 3), Bytes{1});
    }
    for (auto [port, card] : Places{{0, 0}, {0, 1}, {0, 2}, {1, 1}}) {
        EXPECT_TRUE(s.Card(port, card).bBeaconEnable) << port << "/" << card;
        EXPECT_EQ(s.Card(port, card).eRcvTestMode, enTest_Identify) << "the beacon shows as Identify";
    }
    EXPECT_FALSE(s.Card(1, 0).bBeaconEnable);
    EXPECT_EQ(s.WriteFaults(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));

    // A card the port does not hold does not stand in for one it holds; it
    // answers no read-back, and the write is not told done.
    s.Clear();
    EXPECT_EQ(s.control->SetBeaconEnable({Key(1, 0), Key(1, 7)}, false), -1);
    EXPECT_EQ(Targets(s.cards.CallsOf("MarkPositionEnable")), (Places{{1, 0}, {1, 7}}));
    EXPECT_EQ(s.masks, (Masks{{1, kEveryCardBitmap}}));
    EXPECT_EQ(s.WriteFaults(), (std::vector<int32_t>{0, 1, 0, 0, 0, 0}));
    SReceiverStatus none;
    EXPECT_FALSE(s.Status()->GetRcvStatus(CRcvOpScene::Port(1), 7, none));

    // The colour correction: the kind and the source to each target, read
    // back as the card's own colour correction.
    s.Clear();
    EXPECT_EQ(s.control->SetColorCorrect({Key(1, 0), Key(1, 1)}, true), 0);
    EXPECT_EQ(s.cards.CallNames(), (Names{"SendCardMask", "SendCardMask", "SendCardMask", "SendCardMask",
                                          "SetEnableCorrect", "SetCaliCoefFrom", "SendCardMask", "DetectOne",
                                          "DetectOne"}));
    EXPECT_EQ(Targets(s.Commands()), (Places{{1, -1}, {1, -1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(s.masks, (Masks{{1, CardBitmap({0, 1})}, {1, CardBitmap({0, 1})}, {1, CardBitmap({0, 1})},
                              {1, CardBitmap({0, 1})}, {1, kEveryCardBitmap}}));
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{0x99});
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetCaliCoefFrom")[0], 3), Bytes{0});
    EXPECT_EQ(s.Card(1, 0).eRcvCaliMode, enRcvColorCabi);
    s.Clear();
    EXPECT_EQ(s.control->SetColorCorrect({Key(1, 1)}, false), 0);
    EXPECT_EQ(s.cards.CallNames(), (Names{"SendCardMask", "SetEnableCorrect", "DetectOne"}));
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{0});
    EXPECT_EQ(s.Card(1, 1).eRcvCaliMode, enCaliOff);
    EXPECT_EQ(s.Card(1, 0).eRcvCaliMode, enRcvColorCabi);
    s.held.Refuse("SetCaliCoefFrom", {-2});
    EXPECT_EQ(s.control->SetColorCorrect({Key(0, 1)}, true), -1);
    EXPECT_EQ(s.WriteFaults(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
}

TEST(ListWrites, TestPatternNumbersOfTheViewsShiftToTheirPatterns)
{
    struct Row {
        int32_t number;
        uint8_t enable;
        uint8_t code;
        ERcvTestMode recorded;   // as the card reads back
    } rows[] = {
        {22, 1, 19, enTest_Cycle_patterns}, {14, 1, 12, enTest_Red_Ramp},
        {13, 1, 19, enTest_Cycle_patterns}, {21, 1, 9, enTest_Scrolling_Checkboard},
        {2, 1, 0, enTest_Black},            {0, 0, 21, enTest_None},
        // "Identify" switches the pattern off; the beacon shows it.
        {1, 0, 21, enTest_None},            {23, 0, 21, enTest_None},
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

// No card answers a setting: a card is told set only when its record, read
// back, shows it; a card showing something else is sent it again by its
// index, every card of its port selected first (a lost selection, or one
// an earlier write left, keeps it from its pack), four times at most.
TEST(ListWrites, ASettingACardDoesNotShowIsSentAgainByIndex)
{
    struct Row {
        const char* name;
        std::vector<SRcvCardKey> cards;
        std::map<std::pair<int32_t, int32_t>, int> deafFor;
        std::set<std::pair<int32_t, int32_t>> deaf;
        std::set<size_t> lost;      // selections lost on the way
        Bytes heldBefore;            // port 0's selection as an earlier write left it
        int32_t told;
        std::vector<int32_t> faults;
        Names calls;
    };
    const Row rows[] = {
        {"the whole port, one card missed the command", {Key(0, 0), Key(0, 1), Key(0, 2)}, {{{0, 1}, 1}}, {}, {},
         kEveryCardBitmap, 0, {0, 0, 0, 0, 0, 0},
         {"SendCardMask", "SendCardMask", "SendCardMask", "SendCardMask", "MarkPositionEnable", "SendCardMask",
          "DetectOne", "DetectOne", "DetectOne", "SendCardMask", "MarkPositionEnable", "DetectOne"}},
        // An earlier write's selection of every card again was lost: the
        // write selects every card itself first.
        {"the port left narrowed", {Key(0, 1)}, {}, {}, {}, CardBitmap({0}), 0, {0, 0, 0, 0, 0, 0},
         {"SendCardMask", "MarkPositionEnable", "DetectOne"}},
        {"the port left narrowed and the first selection lost", {Key(0, 1)}, {}, {}, {0}, CardBitmap({0}), 0,
         {0, 0, 0, 0, 0, 0},
         {"SendCardMask", "MarkPositionEnable", "DetectOne", "SendCardMask", "MarkPositionEnable", "DetectOne"}},
        {"a card that never takes it", {Key(0, 1)}, {}, {{0, 1}}, {}, kEveryCardBitmap, -1, {0, 0, 1, 0, 0, 0},
         {"SendCardMask", "MarkPositionEnable", "DetectOne", "SendCardMask", "MarkPositionEnable", "DetectOne",
          "SendCardMask", "MarkPositionEnable", "DetectOne", "SendCardMask", "MarkPositionEnable", "DetectOne",
          "SendCardMask", "MarkPositionEnable", "DetectOne"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        s.held.deafFor = r.deafFor;
        s.held.deaf = r.deaf;
        s.held.lostSelections = r.lost;
        s.held.Hold(0, r.heldBefore);
        EXPECT_EQ(s.control->SetBeaconEnable(r.cards, true), r.told);
        EXPECT_EQ(s.WriteFaults(), r.faults);
        EXPECT_EQ(s.cards.CallNames(), r.calls);
        // A command sent again names its card.
        const auto commands = s.cards.CallsOf("MarkPositionEnable");
        for (size_t i = 1; i < commands.size(); ++i)
            EXPECT_EQ(IntArg(commands[i], 2), 1);
        for (const SRcvCardKey& key : r.cards) {
            const bool shown = s.held.deaf.count({0, key.index}) == 0;
            EXPECT_EQ(s.Card(0, key.index).bBeaconEnable, shown) << "the model records what the card reads back";
        }
        EXPECT_FALSE(s.Card(1, 0).bBeaconEnable);
    }

    // A card that answers no read-back: not told set, not sent again; after
    // a card answered none of its four queries, the later ones are asked
    // once.
    Scene s;
    s.held.Refuse("DetectOne", {kLost, kLost, kLost, kLost, kLost});
    EXPECT_EQ(s.control->SetRcvTestMode({Key(1, 0), Key(1, 1)}, 4, 60.0f), -1);
    EXPECT_EQ(s.WriteFaults(), (std::vector<int32_t>{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(s.cards.CountOf("DetectOne"), 5u);
    EXPECT_EQ(s.cards.CountOf("SetRcvTestMode"), 1u);
    EXPECT_EQ(s.Card(1, 0).eRcvTestMode, enTest_None) << "a card that did not answer keeps its record";
}

TEST(ListWrites, ARefusedPortReportsFailureAndTheLaterPortsAreStillSent)
{
    Scene s;
    s.held.Refuse("SetModuleBrightRatio", {kRefused});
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
    EXPECT_EQ(s.Faults(), (std::vector<int32_t>{3, 0, 0}));
    // An empty list sends nothing and fails nothing.
    s.cards.log.Clear();
    EXPECT_EQ(s.control->SetCurBrightness({}, 0.5f), 0);
    EXPECT_TRUE(s.cards.CallNames().empty());
}

// The brightness pack names no card: the listed cards of a port take it
// between a selection of them (bit n for card n, sent four times) and the
// selection of every card, also where they are the whole port; then every card of the
// port is read back. The ratio goes out and is recorded on the cards'
// steps of 1/4096, the nearest one: 600 of 1500 nits is 1638.4 steps, held
// as 1638; 900 of 1500 is 2457.6, held as 2458.
TEST(ListWrites, BrightnessReachesTheListedCardsAloneOnTheNearestStep)
{
    Scene s;
    auto ratioOf = [](const SLoggedCall& c) {
        float ratio = -1.0f;
        const Bytes bytes = ArgBytes(c, 3);
        if (bytes.size() == sizeof ratio)
            std::memcpy(&ratio, bytes.data(), sizeof ratio);
        return ratio;
    };

    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 0), Key(0, 2), Key(1, 0), Key(1, 1)}, 900.0f / 1500.0f), 0);
    EXPECT_EQ(s.cards.CallNames(),
              (Names{"SendCardMask", "SendCardMask", "SendCardMask", "SendCardMask", "SetModuleBrightRatio",
                     "SendCardMask", "DetectOne", "DetectOne", "DetectOne", "SendCardMask", "SendCardMask",
                     "SendCardMask", "SendCardMask", "SetModuleBrightRatio", "SendCardMask", "DetectOne",
                     "DetectOne"}));
    EXPECT_EQ(Targets(s.cards.CallsOf("DetectOne")), (Places{{0, 0}, {0, 2}, {0, 1}, {1, 0}, {1, 1}}));
    const auto ratios = s.cards.CallsOf("SetModuleBrightRatio");
    ASSERT_EQ(ratios.size(), 2u);
    EXPECT_EQ(Targets(ratios), (Places{{0, -1}, {1, -1}}));   // port, every module
    for (const SLoggedCall& c : ratios)
        EXPECT_EQ(ratioOf(c), 2458.0f / 4096.0f);
    EXPECT_EQ(s.masks, (Masks{{0, CardBitmap({0, 2})}, {0, CardBitmap({0, 2})}, {0, CardBitmap({0, 2})},
                              {0, CardBitmap({0, 2})}, {0, kEveryCardBitmap}, {1, CardBitmap({0, 1})},
                              {1, CardBitmap({0, 1})}, {1, CardBitmap({0, 1})}, {1, CardBitmap({0, 1})},
                              {1, kEveryCardBitmap}}));
    for (auto [port, card] : Places{{0, 0}, {0, 2}, {1, 0}, {1, 1}}) {
        EXPECT_EQ(s.Card(port, card).curBrightness, 2458.0f / 4096.0f) << port << "/" << card;
        EXPECT_EQ(s.held.Brightness(port, card), 2458) << port << "/" << card;
    }
    EXPECT_EQ(s.Card(0, 1).curBrightness, 1.0f);
    EXPECT_EQ(s.held.Brightness(0, 1), 4096);

    // One card, also through the single-card form.
    s.Clear();
    EXPECT_EQ(s.control->SetOneCurBrightness(1, 1, 600.0f / 1500.0f), 0);
    EXPECT_EQ(s.masks, (Masks{{1, CardBitmap({1})}, {1, CardBitmap({1})}, {1, CardBitmap({1})}, {1, CardBitmap({1})},
                              {1, kEveryCardBitmap}}));
    ASSERT_EQ(s.cards.CountOf("SetModuleBrightRatio"), 1u);
    EXPECT_EQ(ratioOf(s.cards.CallsOf("SetModuleBrightRatio")[0]), 1638.0f / 4096.0f);
    EXPECT_EQ(s.Card(1, 1).curBrightness, 1638.0f / 4096.0f);
    EXPECT_EQ(s.Card(1, 0).curBrightness, 2458.0f / 4096.0f);

    // A refused selection sends no ratio, which would reach the whole port,
    // and reads nothing back.
    s.Clear();
    s.held.Refuse("SendCardMask", {kRefused});
    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 1)}, 0.25f), -1);
    EXPECT_EQ(s.cards.CallNames(), Names{"SendCardMask"});
    EXPECT_EQ(s.Card(0, 1).curBrightness, 1.0f);
    // A refused ratio still selects every card again.
    s.Clear();
    s.held.Refuse("SetModuleBrightRatio", {kRefused});
    EXPECT_EQ(s.control->SetOneCurBrightness(0, 1, 0.25f), kRefused);
    EXPECT_EQ(s.masks.size(), 5u);
    EXPECT_EQ(s.Card(0, 1).curBrightness, 1.0f);
}

// No card answers the ratio pack: a card is told set only when its record,
// read back, holds the step sent (600 of 1500 nits: 1638 steps). A lost
// query is not a card that does not answer: a read-back asks four times;
// once four queries in a row went unanswered the later cards are asked
// once, until one answers, which gives the cards after it four tries
// again. A card that answers no query is told unanswered, its brightness
// not known (NaN) since; one that reads back another brightness is sent it
// again (at most five sends in all) and recorded with what it holds.
TEST(ListWrites, ABrightnessIsToldSetOnlyWhereEveryCardReadsItBack)
{
    constexpr float kStep = 1638.0f / 4096.0f;
    constexpr int32_t L = kLost;
    struct Row {
        const char* name;
        std::vector<int32_t> readBacks;   // DetectOne's results in turn, then 0
        std::set<std::pair<int32_t, int32_t>> deaf;
        int32_t told;
        std::vector<int32_t> faults;      // refused, unanswered, different
        size_t queries;
        size_t sends;
        std::vector<float> held;          // cards 0, 1, 2 of port 0 as the model records them (NaN: not known)
    };
    const float unknown = std::nanf("");
    const Row rows[] = {
        {"every card takes it", {}, {}, 0, {0, 0, 0}, 3, 1, {kStep, kStep, kStep}},
        {"three lost answers, asked again", {0, L, L, L}, {}, 0, {0, 0, 0}, 6, 1, {kStep, kStep, kStep}},
        {"card 1 answers no read-back", {0, L, L, L, L}, {}, -1, {0, 1, 0}, 6, 1, {kStep, unknown, kStep}},
        // After a card that answered none of its four the later ones are asked once.
        {"cards 0 and 1 answer no read-back", {L, L, L, L, L}, {}, -1, {0, 2, 0}, 6, 1, {unknown, unknown, kStep}},
        // An answer gives the later cards their four tries again.
        {"card 0 answers none, card 2 the fourth", {L, L, L, L, 0, L, L, L}, {}, -1, {0, 1, 0}, 9, 1,
         {unknown, kStep, kStep}},
        {"card 1 keeps its brightness", {}, {{0, 1}}, -1, {0, 0, 1}, 15, 5, {kStep, 1.0f, kStep}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        s.held.deaf = r.deaf;
        s.held.Refuse("DetectOne", r.readBacks);
        EXPECT_EQ(s.control->SetCurBrightness({Key(0, 0), Key(0, 1), Key(0, 2)}, 600.0f / 1500.0f), r.told);
        EXPECT_EQ(s.Faults(), r.faults);
        EXPECT_EQ(s.cards.CountOf("DetectOne"), r.queries);
        EXPECT_EQ(s.cards.CountOf("SetModuleBrightRatio"), r.sends);
        for (int32_t card : {0, 1, 2}) {
            const float held = r.held[size_t(card)];
            if (std::isnan(held)) {
                EXPECT_TRUE(std::isnan(s.Card(0, card).curBrightness)) << card;
            } else {
                EXPECT_EQ(s.Card(0, card).curBrightness, held) << card;
            }
        }
    }

    // A refused port counts its cards as refused, reads none back, and the
    // next port is still sent and read; the single-card form tells the same.
    Scene s;
    s.held.Refuse("SetModuleBrightRatio", {kRefused});
    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 0), Key(0, 2), Key(1, 1)}, 0.5f), -1);
    EXPECT_EQ(s.Faults(), (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(Targets(s.cards.CallsOf("DetectOne")), (Places{{1, 1}, {1, 0}}));
    EXPECT_EQ(s.Card(1, 1).curBrightness, 0.5f);
    s.held.Refuse("DetectOne", {kLost, kLost, kLost, kLost});
    EXPECT_EQ(s.control->SetOneCurBrightness(1, 0, 0.25f), -1);
    EXPECT_EQ(s.Faults(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_TRUE(std::isnan(s.Card(1, 0).curBrightness));
    // Read back once it answers again.
    EXPECT_EQ(s.control->ReadBackBrightness({Key(1, 0), Key(1, 1)}), 0);
    EXPECT_EQ(s.Card(1, 0).curBrightness, 0.25f);
    EXPECT_EQ(s.control->SetOneCurBrightness(1, 0, 0.25f), 0);
    EXPECT_EQ(s.Faults(), (std::vector<int32_t>{0, 0, 0}));
}

// A selection is sent four times: any one of its frames that arrives keeps
// the brightness to the chosen card. All lost make it a send to every card
// of the port (or to those an earlier selection left): the cards beside the
// chosen one are read back, each that holds a step this write sent in place
// of its own is put back inside a selection of its own, and the chosen card
// read again (a lost selection of a put-back reaches it too); five rounds
// of sends at most. A card beside whose read-back goes unanswered after a send that
// may have reached it is told not checked, its brightness not known. The
// state of each card is the oracle. The selections of a round: four frames
// choosing its cards, one choosing every card again.
TEST(ListWrites, ACardBesideThatALostSelectionLetTheBrightnessReachIsPutBack)
{
    constexpr uint16_t kSent = 2048;   // 0.5 of 4096 steps
    constexpr int32_t L = kLost;
    constexpr uint16_t kNotKnown = 0;
    struct Row {
        const char* name;
        std::set<size_t> lost;
        std::vector<int32_t> readBacks;   // DetectOne's results in turn, then 0
        int32_t told;
        std::vector<int32_t> faults;   // refused, unanswered, different, put back, not put back, not checked
        std::vector<uint16_t> held;    // cards 0, 1, 2 of port 0 afterwards
        std::vector<uint16_t> model;   // as the model records them (kNotKnown: not known)
        size_t sends;
    };
    const Row rows[] = {
        {"clean", {}, {}, 0, {0, 0, 0, 0, 0, 0}, {4096, kSent, 4096}, {4096, kSent, 4096}, 1},
        {"one frame of the selection lost", {0}, {}, 0, {0, 0, 0, 0, 0, 0}, {4096, kSent, 4096},
         {4096, kSent, 4096}, 1},
        {"three frames of the selection lost", {0, 1, 2}, {}, 0, {0, 0, 0, 0, 0, 0}, {4096, kSent, 4096},
         {4096, kSent, 4096}, 1},
        {"the selection lost", {0, 1, 2, 3}, {}, 0, {0, 0, 0, 2, 0, 0}, {4096, kSent, 4096}, {4096, kSent, 4096},
         2},
        // The put-back's selection lost too: it reaches the chosen card,
        // which is sent its step again.
        {"the selection and the put-back's lost", {0, 1, 2, 3, 5, 6, 7, 8}, {}, 0, {0, 0, 0, 2, 0, 0},
         {4096, kSent, 4096}, {4096, kSent, 4096}, 3},
        {"every selection lost", {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23}, {}, -1,
         {0, 0, 0, 0, 2, 0}, {kSent, kSent, kSent}, {kSent, kSent, kSent}, 5},
        // Card 0's first read-back goes unanswered: it is read again after
        // the put-back of card 2, and put back in its turn.
        {"the selection lost, card 0's first read-back unanswered", {0, 1, 2, 3}, {0, L, L, L, L}, 0,
         {0, 0, 0, 2, 0, 0}, {4096, kSent, 4096}, {4096, kSent, 4096}, 3},
        {"the selection lost, card 0 answering no read-back", {0, 1, 2, 3}, {0, L, L, L, L, 0, 0, L, L, L, L}, 0,
         {0, 0, 0, 1, 0, 1}, {kSent, kSent, 4096}, {kNotKnown, kSent, 4096}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        s.held.lostSelections = r.lost;
        s.held.Refuse("DetectOne", r.readBacks);
        EXPECT_EQ(s.control->SetCurBrightness({Key(0, 1)}, 0.5f), r.told);
        EXPECT_EQ(s.WriteFaults(), r.faults);
        EXPECT_EQ(s.cards.CountOf("SetModuleBrightRatio"), r.sends);
        for (int32_t card : {0, 1, 2}) {
            EXPECT_EQ(s.held.Brightness(0, card), r.held[size_t(card)]) << card;
            const float recorded = s.Card(0, card).curBrightness;
            if (r.model[size_t(card)] == kNotKnown) {
                EXPECT_TRUE(std::isnan(recorded)) << "card " << card << " is not known";
            } else {
                EXPECT_EQ(recorded, float(r.model[size_t(card)]) / 4096.0f)
                    << "the model records what card " << card << " reads back";
            }
        }
        EXPECT_EQ(s.held.Brightness(1, 0), 4096) << "another port's cards are not touched";
    }

    // A card beside whose record the model holds behind it (0.5, while it
    // holds 1.0, a step this write did not send) is not changed: the model
    // takes what it holds.
    Scene s;
    s.Status()->SetCurBrightness(CRcvOpScene::Port(0), 2, 0.5f);
    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 1)}, 0.25f), 0);
    EXPECT_EQ(s.cards.CountOf("SetModuleBrightRatio"), 1u);
    EXPECT_EQ(s.held.Brightness(0, 2), 4096);
    EXPECT_EQ(s.Card(0, 2).curBrightness, 1.0f);

    // A card beside whose brightness the model does not know is read before
    // the send, for the brightness to put it back to.
    s.Status()->SetCurBrightness(CRcvOpScene::Port(0), 0, std::nanf(""));
    s.Clear();
    s.held.lostSelections = {0, 1, 2, 3};
    EXPECT_EQ(s.control->SetCurBrightness({Key(0, 1)}, 0.5f), 0);
    EXPECT_EQ(Targets(s.cards.CallsOf("DetectOne")).front(), (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_EQ(s.WriteFaults(), (std::vector<int32_t>{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(s.held.Brightness(0, 0), 4096);
    EXPECT_EQ(s.Card(0, 0).curBrightness, 1.0f);
}

TEST(ListWrites, CalibrationModeSendsTheKindTheSourceThenTheSave)
{
    struct Row {
        ERcvCaliMode mode;
        uint8_t source;
        Names calls;
        int kind;  // the correction kind sent, -1 none
    } rows[] = {
        {enCaliOff, 0, {"SetEnableCorrect", "SaveToFlash"}, 0},
        {enRcvBrightCali, 0, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x77},
        {enModuleBrightCali, 1, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x77},
        {enRcvColorCabi, 0, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x99},
        {enModuleColorCali, 1, {"SetEnableCorrect", "SetCaliCoefFrom", "SaveToFlash"}, 0x99},
        // The cards differ: only the save, and each keeps what it holds.
        {enDiffCali, 1, {"SaveToFlash"}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mode));
        Scene s;
        EXPECT_TRUE(s.control->SetRcvCaliMode({Key(1, 0), Key(1, 1)}, r.mode, r.source));
        // The whole port's commands, inside one selection of its listed
        // cards (four frames); then each card read back.
        Names calls = r.calls;
        calls.insert(calls.begin(), {"SendCardMask", "SendCardMask", "SendCardMask", "SendCardMask"});
        calls.insert(calls.end(), {"SendCardMask", "DetectOne", "DetectOne"});
        EXPECT_EQ(s.cards.CallNames(), calls);
        EXPECT_EQ(s.masks, (Masks{{1, CardBitmap({0, 1})}, {1, CardBitmap({0, 1})}, {1, CardBitmap({0, 1})},
                                  {1, CardBitmap({0, 1})}, {1, kEveryCardBitmap}}));
        for (const SLoggedCall& c : s.Commands()) {
            EXPECT_EQ(IntArg(c, 0), int32_t(tqtest::kSceneLink));
            EXPECT_EQ(IntArg(c, 1), 1);
            if (c.name != "DetectOne") {
                EXPECT_EQ(IntArg(c, 2), -1);
            }
        }
        if (r.kind >= 0) {
            EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{uint8_t(r.kind)});
        }
        if (r.calls.size() == 3) {
            EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetCaliCoefFrom")[0], 3), Bytes{r.source});
        }
        EXPECT_EQ(ArgBytes(s.cards.CallsOf("SaveToFlash")[0], 3), Bytes{1});
        const ERcvCaliMode held = r.mode == enDiffCali ? enCaliOff : r.mode;
        EXPECT_EQ(s.Card(1, 0).eRcvCaliMode, held);
        EXPECT_EQ(s.Card(1, 1).eRcvCaliMode, held);
    }
}

// Card 1 of port 0 refuses its save: every port is still sent; the call is
// told failed; each card that answers is recorded with what it reads back,
// the refused card as it was.
TEST(ListWrites, ACalibrationModeACardRefusedIsToldAndTheOthersRecordWhatTheyHold)
{
    Scene s;
    s.held.Refuse("SaveToFlash", {0, -3});
    EXPECT_FALSE(s.control->SetRcvCaliMode({Key(0, 0), Key(0, 1), Key(1, 0), Key(1, 1)}, enModuleBrightCali, 1));
    EXPECT_EQ(Targets(s.cards.CallsOf("SaveToFlash")), (Places{{0, 0}, {0, 1}, {1, -1}}));
    EXPECT_EQ(Targets(s.cards.CallsOf("SetEnableCorrect")), (Places{{0, 0}, {0, 1}, {1, -1}}));
    EXPECT_EQ(s.WriteFaults(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
    for (auto [port, card] : Places{{0, 0}, {1, 0}, {1, 1}})
        EXPECT_EQ(s.Card(port, card).eRcvCaliMode, enModuleBrightCali) << port << "/" << card;
    EXPECT_EQ(s.Card(0, 1).eRcvCaliMode, enCaliOff);
}

// The selection helpers the long operations share: every card again on
// each port a list names, once a port, the first refusal told; the cards a
// port holds beside a list.
TEST(ListWrites, EveryCardSelectedAgainOnTheListsPortsAndTheCardsBesideIt)
{
    Scene s;
    IReceiverOP* op = &s.cards;
    EXPECT_EQ(tqctl::SelectEveryCardOn(op, 7, {Key(1, 0), Key(0, 2), Key(1, 1)}), 0);
    EXPECT_EQ(s.masks, (Masks{{0, kEveryCardBitmap}, {1, kEveryCardBitmap}}));
    for (const SLoggedCall& c : s.cards.CallsOf("SendCardMask"))
        EXPECT_EQ(IntArg(c, 0), 7);
    s.Clear();
    s.held.Refuse("SendCardMask", {kRefused});
    EXPECT_EQ(tqctl::SelectEveryCardOn(op, 7, {Key(0, 0), Key(1, 0)}), kRefused);
    EXPECT_EQ(s.masks.size(), 2u) << "the other port is still selected";
    EXPECT_EQ(tqctl::CardsBeside(CRcvOpScene::Port(0), {1}), (std::set<int32_t>{0, 2}));
    EXPECT_EQ(tqctl::CardsBeside(CRcvOpScene::Port(1), {0, 1}), std::set<int32_t>{});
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
    EXPECT_EQ(s.control->ReadBackBrightness(cards), 1);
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
