// Protects the writes to one card and to its modules against a recording
// card operations object and the real model: serial texts cut to 16 bytes
// at a character boundary; the parameter-id record and the redora-ZAZ-zero
// flag; the step of a parameter-id, luminance or module parameter-id write
// picks its card call; the test-mode record (every pattern code one the
// detection reads back as the same pattern); colour correction; the model
// changes only after the card took the write, and the test pattern, beacon
// and colour correction are read back from the card; the writes a view
// starts select every card of the port first; without exactly one selected
// processor (brightness: without any) nothing is sent; module gains, gamuts
// and the link command.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "FakeModuleMemory.h"
#include "RcvOpScene.h"
#include "SettingCards.h"
#include "rcvop/CardWriteRecords.h"
#include "rcvop/RcvStatusBuilder.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

namespace {

using tqtest::CRcvOpScene;
using tqtest::SLoggedCall;
using Bytes = std::vector<uint8_t>;

using tqtest::IntArg;

using tqtest::ArgBytes;

Bytes Padded(const char* text, size_t length)
{
    Bytes b(16, 0);
    std::memcpy(b.data(), text, length);
    return b;
}

// A card whose record, read back by a card query, holds that brightness
// (steps of 1/4096): a brightness write is confirmed by it.
void PutCardHolding(CRcvOpScene& s, int32_t port, int32_t card, uint16_t steps)
{
    std::vector<std::unique_ptr<SRcvCardRecord>> cards;
    cards.push_back(tqtest::CardRecord(card));
    rcvcard::SetU16(*cards.back(), rcvcard::kBrightness, steps);
    s.PutCards(port, std::move(cards));
}

// The type key of maker 0x5643, family 0x21, redora-ZAZ id 0x47.
SCabinetParam Cabinet()
{
    SCabinetParam cabinet;
    cabinet.paramID = 0x56432147;
    return cabinet;
}

TEST(CardWrites, SerialTextsAreCutToSixteenBytesAtACharacterBoundary)
{
    CRcvOpScene s;
    tqtest::CFakeModuleMemory modules(s.cards);
    struct Row {
        QString text;
        Bytes sent;
    } rows[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), Padded("ABCDEFGHIJKLMNOP", 16)},
        {QStringLiteral("ABCDE"), Padded("ABCDE", 5)},
        // "é" is two bytes: at bytes 15-16 it is cut and goes; at 14-15 it stays.
        {QString::fromUtf8("ABCDEFGHIJKLMNO\xC3\xA9"), Padded("ABCDEFGHIJKLMNO", 15)},
        {QString::fromUtf8("ABCDEFGHIJKLMN\xC3\xA9XY"), Padded("ABCDEFGHIJKLMN\xC3\xA9", 16)},
        // A three-byte character cut after its first byte.
        {QString::fromUtf8("ABCDEFGHIJKLMNO\xE8\x89\xB2"), Padded("ABCDEFGHIJKLMNO", 15)},
        {QString(), Bytes(16, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        s.cards.log.Clear();
        modules.pages.clear();
        EXPECT_EQ(s.control->WriteCabinetSN(1, 3, r.text), 0);
        EXPECT_TRUE(s.control->WriteModuleUID(1, 3, 2, 1, r.text));
        const auto cabinet = s.cards.CallsOf("SendCabinetSN");
        ASSERT_EQ(cabinet.size(), 1u);
        EXPECT_EQ(IntArg(cabinet[0], 0), int32_t(tqtest::kSceneLink));
        EXPECT_EQ(IntArg(cabinet[0], 1), 1);
        EXPECT_EQ(IntArg(cabinet[0], 2), 3);
        EXPECT_EQ(ArgBytes(cabinet[0], 3), r.sent);
        const auto held = modules.pages.find({3, 2, 1, tqtest::CFakeModuleMemory::kUidSector});
        ASSERT_NE(held, modules.pages.end());
        EXPECT_EQ(Bytes(held->second.begin(), held->second.begin() + 16), r.sent);
        const auto module = s.cards.CallsOf("SendModuleUID");
        ASSERT_EQ(module.size(), 1u);
        EXPECT_EQ(ArgBytes(module[0], 3), Bytes{2});
        EXPECT_EQ(ArgBytes(module[0], 4), Bytes{1});
    }
    // The module serial is given 100 ms each time; each write selects every
    // card of its port first (20 ms), and each selection is of port 1.
    EXPECT_EQ(s.clock.TotalSleptUs(), int64_t(std::size(rows)) * (100000 + 2 * 20000));
    for (const SLoggedCall& c : s.cards.CallsOf("SendCardMask"))
        EXPECT_EQ(IntArg(c, 1), 1);
}

TEST(CardWrites, StepsPickTheCardCallAndTheParameterIdRecordKeepsMakerAndFamily)
{
    CRcvOpScene s;
    const Bytes withZaz = {0x43, 0x56, 0x21, 0x00, 0x47, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes zazZero = {0x43, 0x56, 0x21, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Row {
        int32_t step;
        const char* paramId;
        const char* luminance;
    } rows[] = {
        {1, "EraseColorBlock", "EraseColorBlock2"},
        {2, "WaitAfterErase", "WaitAfterErase2"},
        {3, "WriteColorBlockNoErase", "WriteBlock241ValueNoErase"},
        {0, "WriteColorBlock", "WriteBlock241Value"},
        {4, "WriteColorBlock", "WriteBlock241Value"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        for (bool zero : {false, true}) {
            s.cards.log.Clear();
            s.cards.SetResult(r.paramId, -7 - r.step);
            EXPECT_EQ(s.control->WriteCabinetParamId(0, 2, Cabinet(), zero, r.step), -7 - r.step);
            const auto calls = s.cards.log.Calls();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].name, r.paramId);
            if (r.step == 3 || r.step == 0 || r.step == 4) {
                EXPECT_EQ(IntArg(calls[0], 0), int32_t(tqtest::kSceneLink));
                EXPECT_EQ(IntArg(calls[0], 2), 2);
                EXPECT_EQ(ArgBytes(calls[0], 3), zero ? zazZero : withZaz);
            }
        }
        s.cards.log.Clear();
        EXPECT_EQ(s.control->WriteCabinetLuminance(0, 2, 0x0BB8, r.step), 0);
        const auto calls = s.cards.log.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, r.luminance);
        if (r.step == 3 || r.step == 0 || r.step == 4) {
            EXPECT_EQ(ArgBytes(calls[0], 3), (Bytes{0xB8, 0x0B}));
        }
    }

    // The module parameter id: nine steps and the whole write.
    const char* moduleSteps[] = {"SendModuleCabinet", "Delay20",          "ModuleSwitchOn",
                                 "Delay50",           "EraseModuleSector243", "Wait200",
                                 "SendModuleCabinetNoErase", "Delay20",   "ModuleSwitchOff",
                                 "Delay20",           "SendModuleCabinet"};
    for (int32_t step = 0; step <= 10; ++step) {
        SCOPED_TRACE(step);
        s.cards.log.Clear();
        EXPECT_EQ(s.control->WriteModuleParamId(0, 2, 5, 1, Cabinet(), step), 0);
        const auto calls = s.cards.log.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, moduleSteps[step]);
        if (calls[0].args.size() >= 5) {
            EXPECT_EQ(ArgBytes(calls[0], 3), Bytes{5});
            EXPECT_EQ(ArgBytes(calls[0], 4), Bytes{1});
        }
        if (calls[0].args.size() == 6) {
            EXPECT_EQ(ArgBytes(calls[0], 5), withZaz);
        }
    }
}

TEST(CardWrites, EveryPatternCodeReadsBackAsItsPattern)
{
    for (int32_t m = enTest_None; m <= enTest_Scrolling_Checkboard; ++m) {
        const ERcvTestMode mode = ERcvTestMode(m);
        SCOPED_TRACE(m);
        const SRcvTestModeParam record = tqctl::TestModeRecord(mode, 50.0f);
        EXPECT_FLOAT_EQ(record.rate, 50.0f);
        if (mode == enTest_None || mode == enTest_Identify) {
            EXPECT_EQ(record.mode, 0);
            EXPECT_EQ(record.extra, 21);
        } else {
            EXPECT_EQ(record.mode, 1);
            EXPECT_EQ(tqctl::TestModeOfCode(record.extra), mode);
        }
    }
    const SRcvTestModeParam other = tqctl::TestModeRecord(ERcvTestMode(40), 60.0f);
    EXPECT_EQ(other.mode, 0);
    EXPECT_EQ(other.extra, 21);
}

// What the test-mode, beacon, gamut and brightness writes record, and that
// a refused write records nothing.
TEST(CardWrites, TheModelChangesOnlyAfterTheCardTookTheWrite)
{
    CRcvOpScene s;
    const SOutputMask port = CRcvOpScene::Port(1);
    SReceiverStatus card;
    card.sPortMask = port;
    card.index = 3;
    card.eRcvTestMode = enTest_Red;
    s.Status()->SetRcvStatus(port, card);
    tqtest::CSettingCards held(s.cards, {{1, 3}});
    SPColorGamutInfo origin;
    origin.rb = 111.0f;
    SPColorGamutInfo after;
    after.wy = 0.25f;

    struct Row {
        const char* call;
        std::function<bool()> write;
        std::function<bool(const SReceiverStatus&)> recorded;
    } rows[] = {
        {"SetRcvTestMode", [&] { return s.control->SetOneRcvTestMode(1, 3, enTest_None, 60.0f) >= 0; },
         [](const SReceiverStatus& c) { return c.eRcvTestMode == enTest_None && c.fTestModeFrameRate == 60.0f; }},
        {"MarkPositionEnable", [&] { return s.control->SetOneBeaconEnable(1, 3, true) >= 0; },
         [](const SReceiverStatus& c) { return c.bBeaconEnable; }},
        {"WriteCabinetColorGamut", [&] { return s.control->WriteCabinetColorGamut(1, 3, origin, after); },
         [](const SReceiverStatus& c) { return c.origin.rb == 111.0f && c.after.wy == 0.25f; }},
        {"SetModuleBrightRatio", [&] { return s.control->SetOneCurBrightness(1, 3, 0.5f) >= 0; },
         [](const SReceiverStatus& c) { return c.curBrightness == 0.5f; }},
        // The luminance is the maximum the nits are shown from, as the next
        // detection reads it back; 0 reads as 1000.
        {"WriteBlock241Value", [&] { return s.control->WriteCabinetLuminance(1, 3, 1500, 0) >= 0; },
         [](const SReceiverStatus& c) { return c.maxBrightness == 1500; }},
        {"WriteBlock241ValueNoErase", [&] { return s.control->WriteCabinetLuminance(1, 3, 0, 3) >= 0; },
         [](const SReceiverStatus& c) { return c.maxBrightness == 1000; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.call);
        s.cards.SetResult(r.call, int32_t(0xE0830251u));
        EXPECT_FALSE(r.write());
        EXPECT_EQ(s.cards.CountOf(r.call), 1u);
        SReceiverStatus now;
        ASSERT_TRUE(s.Status()->GetRcvStatus(port, 3, now));
        EXPECT_FALSE(r.recorded(now));
        s.cards.SetResult(r.call, 0);
        EXPECT_TRUE(r.write());
        ASSERT_TRUE(s.Status()->GetRcvStatus(port, 3, now));
        EXPECT_TRUE(r.recorded(now));
    }

    // The records as sent: the test mode off is enable 0 with code 21; the
    // beacon's flag; the brightness for every module of the card.
    const auto test = s.cards.CallsOf("SetRcvTestMode");
    ASSERT_EQ(test.size(), 2u);
    const Bytes record = ArgBytes(test[1], 3);
    ASSERT_EQ(record.size(), sizeof(SRcvTestModeParam));
    SRcvTestModeParam sent;
    std::memcpy(&sent, record.data(), sizeof sent);
    EXPECT_EQ(sent.mode, 0);
    EXPECT_EQ(sent.extra, 21);
    EXPECT_FLOAT_EQ(sent.rate, 60.0f);
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("MarkPositionEnable")[1], 3), Bytes{1});
    const auto bright = s.cards.CallsOf("SetModuleBrightRatio")[1];
    EXPECT_EQ(IntArg(bright, 1), 1);
    EXPECT_EQ(IntArg(bright, 2), -1);

    // A card the model does not hold (nor the chain): the write still goes,
    // it is not told done (no card answers its read-back), and nothing is
    // made up.
    EXPECT_EQ(s.control->SetOneBeaconEnable(1, 9, true), -1);
    EXPECT_EQ(s.cards.CallsOf("MarkPositionEnable").size(), 3u);
    SReceiverStatus none;
    EXPECT_FALSE(s.Status()->GetRcvStatus(port, 9, none));
}

// Each selects every card of the port first (20 ms), and gives the card
// 10 ms after its command.
TEST(CardWrites, TestModeAndBeaconGiveTheCardTenMilliseconds)
{
    CRcvOpScene s;
    tqtest::CSettingCards held(s.cards, {{0, 0}});
    s.cards.SetResult("SetRcvTestMode", -3);
    EXPECT_EQ(s.control->SetOneRcvTestMode(0, 0, enTest_Red_Ramp, 60.0f), -3);
    EXPECT_EQ(s.clock.TotalSleptUs(), 30000);
    EXPECT_EQ(s.control->SetOneBeaconEnable(0, 0, false), 0);
    EXPECT_EQ(s.clock.TotalSleptUs(), 60000);
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("MarkPositionEnable")[0], 3), Bytes{0});
    SRcvTestModeParam sent;
    std::memcpy(&sent, ArgBytes(s.cards.CallsOf("SetRcvTestMode")[0], 3).data(), sizeof sent);
    EXPECT_EQ(sent.mode, 1);
    EXPECT_EQ(sent.extra, 12);
}

// Each read back from the card, and sent again (by its index) while the
// card shows another.
TEST(CardWrites, ColorCorrectionSendsTheKindThenTheSource)
{
    using Names = std::vector<std::string>;
    CRcvOpScene s;
    tqtest::CSettingCards held(s.cards, {{1, 2}});
    EXPECT_EQ(s.control->SetOneColorCorrect(1, 2, true), 0);
    EXPECT_EQ(s.cards.CallNames(), (Names{"SendCardMask", "SetEnableCorrect", "SetCaliCoefFrom", "DetectOne"}));
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{0x99});
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetCaliCoefFrom")[0], 3), Bytes{0});
    s.cards.log.Clear();
    EXPECT_EQ(s.control->SetOneColorCorrect(1, 2, false), 0);
    EXPECT_EQ(s.cards.CallNames(), (Names{"SendCardMask", "SetEnableCorrect", "DetectOne"}));
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SetEnableCorrect")[0], 3), Bytes{0});
    s.cards.log.Clear();
    held.deafFor[{1, 2}] = 1;
    EXPECT_EQ(s.control->SetOneColorCorrect(1, 2, true), 0);
    EXPECT_EQ(s.cards.CallNames(), (Names{"SendCardMask", "SetEnableCorrect", "SetCaliCoefFrom", "DetectOne",
                                          "SendCardMask", "SetEnableCorrect", "SetCaliCoefFrom", "DetectOne"}));

    // A refused correction kind is what is reported, though the source goes too.
    s.cards.log.Clear();
    s.cards.SetResult("SetEnableCorrect", -4);
    EXPECT_EQ(s.control->SetOneColorCorrect(1, 2, true), -4);
    EXPECT_EQ(s.cards.CallNames(), (Names{"SendCardMask", "SetEnableCorrect", "SetCaliCoefFrom"}));
    s.cards.SetResult("SetEnableCorrect", 0);
    s.cards.SetResult("SetCaliCoefFrom", -6);
    EXPECT_EQ(s.control->SetOneColorCorrect(1, 2, true), -6);
}

// Every single-card and module write, without its target.
TEST(CardWrites, WithoutOneSelectedProcessorOrCardOperationsNothingIsSent)
{
    CRcvOpScene s;
    SPColorGamutInfo gamut;
    SPModuleInfo module;
    SPModuleGain gain;
    auto writeAll = [&] {
        std::vector<int64_t> r;
        r.push_back(s.control->WriteCabinetSN(0, 0, QStringLiteral("SN")));
        r.push_back(s.control->WriteCabinetColorGamut(0, 0, gamut, gamut) ? 0 : -1);
        r.push_back(s.control->WriteCabinetParamId(0, 0, Cabinet(), false, 0));
        r.push_back(s.control->WriteCabinetLuminance(0, 0, 1000, 0));
        r.push_back(s.control->SetOneRcvTestMode(0, 0, enTest_Red, 60.0f));
        r.push_back(s.control->SetOneBeaconEnable(0, 0, true));
        r.push_back(s.control->SetOneColorCorrect(0, 0, true));
        r.push_back(s.control->WriteModuleUID(0, 0, 0, 0, QStringLiteral("SN")) ? 0 : -1);
        r.push_back(s.control->WriteModuleColorGamut(0, 0, 0, 0, module) ? 0 : -1);
        r.push_back(s.control->WriteModuleParamId(0, 0, 0, 0, Cabinet(), 0));
        r.push_back(s.control->WriteModuleCurrentGain(0, 0, 0, 0, gain) ? 0 : -1);
        r.push_back(s.control->WriteAllModuleCurrentGain(0, 0, gain) ? 0 : -1);
        return r;
    };
    const std::vector<int64_t> refused(12, -1);

    tqtest::CModelProcessor second(8192, 2160, false);
    tqtest::SelectProcessors({&s.processor, &second});
    EXPECT_EQ(writeAll(), refused);
    EXPECT_TRUE(s.cards.CallNames().empty()) << s.cards.log.Text();
    // The brightness takes the first of several, with its link.
    PutCardHolding(s, 0, 0, 1024);
    EXPECT_EQ(s.control->SetOneCurBrightness(0, 0, 0.25f), 0);
    ASSERT_EQ(s.cards.CountOf("SetModuleBrightRatio"), 1u);
    EXPECT_EQ(IntArg(s.cards.CallsOf("SetModuleBrightRatio")[0], 0), int32_t(tqtest::kSceneLink));

    s.cards.log.Clear();
    tqtest::SelectProcessors({});
    EXPECT_EQ(writeAll(), refused);
    EXPECT_EQ(s.control->SetOneCurBrightness(0, 0, 0.25f), -1);
    EXPECT_TRUE(s.cards.CallNames().empty()) << s.cards.log.Text();

    tqtest::SelectProcessors({&s.processor});
    s.manager.SetReceiver(nullptr);
    EXPECT_EQ(writeAll(), refused);
    EXPECT_EQ(s.control->SetOneCurBrightness(0, 0, 0.25f), -1);
    EXPECT_EQ(s.control->SendLinkCommand(5, nullptr), -1);
    EXPECT_TRUE(s.cards.CallNames().empty()) << s.cards.log.Text();
}

// The configuration worker writes parameter ids and luminance from a pool
// thread while the GUI thread writes too: each call finds its own target.
TEST(CardWrites, WritesFromAWorkerThreadAndTheGuiThreadAtOnce)
{
    CRcvOpScene s;
    constexpr int kRounds = 200;
    std::atomic<int> refused{0};
    tqtest::CSettingCards held(s.cards, {{1, 2}});
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            if (s.control->WriteCabinetParamId(0, 1, Cabinet(), false, 1 + i % 4) != 0 ||
                s.control->WriteCabinetLuminance(0, 1, uint16_t(i), 1 + i % 4) != 0)
                ++refused;
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        if (s.control->SetOneBeaconEnable(1, 2, i % 2 == 0) != 0 || s.control->SetOneCurBrightness(1, 2, 0.5f) != 0)
            ++refused;
        s.control->Refresh();
    }
    worker.join();
    EXPECT_EQ(refused.load(), 0);
    // The beacon goes after a selection of every card and is read back;
    // card 2 is not alone on its port: its brightness goes between a card
    // selection (four frames) and the selection of every card, and is read
    // back.
    EXPECT_EQ(s.cards.log.Calls().size(), size_t(12 * kRounds));
}

TEST(ModuleWrites, GainsGoToEveryModuleInModuleOrder)
{
    CRcvOpScene s;
    SReceiverStatus card;
    card.sPortMask = CRcvOpScene::Port(0);
    card.index = 4;
    auto put = [&](int32_t number, int32_t jx, int32_t in) {
        SPModuleInfo m;
        m.jxIndex = jx;
        m.inIndex = in;
        card.moduleInfos[number] = m;
    };
    put(2, 7, 1);
    put(0, 3, 0);
    put(1, 5, 0);
    s.Status()->SetRcvStatus(card.sPortMask, card);
    tqtest::CFakeModuleMemory modules(s.cards);
    s.cards.QueueResults("SendModuleCurrentGain", {0, -2, 0});

    const SPModuleGain gain{310, 70000, -3, 340};
    EXPECT_FALSE(s.control->WriteAllModuleCurrentGain(0, 4, gain));
    const auto calls = s.cards.CallsOf("SendModuleCurrentGain");
    ASSERT_EQ(calls.size(), 3u);
    const uint8_t order[3][2] = {{3, 0}, {5, 0}, {7, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(IntArg(calls[i], 2), 4);
        EXPECT_EQ(ArgBytes(calls[i], 3), Bytes{order[i][0]});
        EXPECT_EQ(ArgBytes(calls[i], 4), Bytes{order[i][1]});
    }
    // Each present, 16 bits at most, none below 0.
    const Bytes record = {1, 0x36, 0x01, 1, 0xFF, 0xFF, 1, 0x00, 0x00, 1, 0x54, 0x01};
    EXPECT_EQ(ArgBytes(calls[0], 5), record);
    // Every card of the port selected first (20 ms), 300 ms after each module.
    EXPECT_EQ(s.clock.TotalSleptUs(), 920000);

    EXPECT_TRUE(s.control->WriteAllModuleCurrentGain(0, 4, gain));
    // A card the model holds without modules: nothing sent, true.
    s.cards.log.Clear();
    SReceiverStatus bare;
    bare.sPortMask = CRcvOpScene::Port(0);
    bare.index = 5;
    s.Status()->SetRcvStatus(bare.sPortMask, bare);
    EXPECT_TRUE(s.control->WriteAllModuleCurrentGain(0, 5, gain));
    EXPECT_TRUE(s.cards.CallNames().empty());
    // A card the model does not hold: nothing sent, and no success.
    EXPECT_FALSE(s.control->WriteAllModuleCurrentGain(0, 6, gain));
    EXPECT_FALSE(s.control->WriteAllModuleCurrentGain(1, 4, gain));
    EXPECT_TRUE(s.cards.CallNames().empty());

    s.cards.SetResult("SendModuleCurrentGain", -1);
    EXPECT_FALSE(s.control->WriteModuleCurrentGain(0, 4, 3, 0, gain));
    s.cards.SetResult("SendModuleCurrentGain", 1);
    EXPECT_TRUE(s.control->WriteModuleCurrentGain(0, 4, 3, 0, gain));
    EXPECT_EQ(ArgBytes(s.cards.CallsOf("SendModuleCurrentGain").back(), 5), record);
}

TEST(ModuleWrites, GamutsGoOriginFirstAndTheModelFollowsBoth)
{
    CRcvOpScene s;
    const SOutputMask port = CRcvOpScene::Port(1);
    SReceiverStatus card;
    card.sPortMask = port;
    card.index = 2;
    SPModuleInfo stored;
    stored.jxIndex = 4;
    stored.inIndex = 1;
    card.moduleInfos[0] = stored;
    s.Status()->SetRcvStatus(port, card);
    tqtest::CFakeModuleMemory modules(s.cards);

    SPModuleInfo module = stored;
    float SPColorGamutInfo::*const fields[12] = {
        &SPColorGamutInfo::rb, &SPColorGamutInfo::rx, &SPColorGamutInfo::ry, &SPColorGamutInfo::gb,
        &SPColorGamutInfo::gx, &SPColorGamutInfo::gy, &SPColorGamutInfo::bb, &SPColorGamutInfo::bx,
        &SPColorGamutInfo::by, &SPColorGamutInfo::wb, &SPColorGamutInfo::wx, &SPColorGamutInfo::wy};
    for (int i = 0; i < 12; ++i) {
        module.origin.*fields[i] = 0.25f + float(i);
        module.after.*fields[i] = 100.0f + float(i);
    }
    std::vector<int64_t> sleptAt;
    s.cards.OnCall("SendOriginColorGamut", [&] { sleptAt.push_back(s.clock.TotalSleptUs()); });
    s.cards.OnCall("SendAfterColorGamut", [&] { sleptAt.push_back(s.clock.TotalSleptUs()); });

    // A refused second write: false, nothing recorded.
    s.cards.SetResult("SendAfterColorGamut", -9);
    EXPECT_FALSE(s.control->WriteModuleColorGamut(1, 2, 4, 1, module));
    SReceiverStatus now;
    ASSERT_TRUE(s.Status()->GetRcvStatus(port, 2, now));
    EXPECT_EQ(now.moduleInfos.at(0).origin, stored.origin);

    s.cards.SetResult("SendAfterColorGamut", 0);
    EXPECT_TRUE(s.control->WriteModuleColorGamut(1, 2, 4, 1, module));
    EXPECT_EQ(s.cards.CallNames(),
              (std::vector<std::string>{"SendCardMask", "SendOriginColorGamut", "ReadModuleMemory",
                                        "SendAfterColorGamut", "SendCardMask", "SendOriginColorGamut",
                                        "ReadModuleMemory", "SendAfterColorGamut", "ReadModuleMemory"}));
    // 20 ms after each selection of every card, 50 ms between the gamuts.
    EXPECT_EQ(sleptAt, (std::vector<int64_t>{20000, 70000, 90000, 140000}));
    const auto origin = s.cards.CallsOf("SendOriginColorGamut")[1];
    const auto after = s.cards.CallsOf("SendAfterColorGamut")[1];
    SModuleGamutRecord sent;
    std::memcpy(&sent, ArgBytes(origin, 5).data(), sizeof sent);
    EXPECT_FLOAT_EQ(sent.values[0], 0.25f);
    EXPECT_FLOAT_EQ(sent.values[11], 11.25f);
    std::memcpy(&sent, ArgBytes(after, 5).data(), sizeof sent);
    EXPECT_FLOAT_EQ(sent.values[4], 104.0f);
    ASSERT_TRUE(s.Status()->GetRcvStatus(port, 2, now));
    EXPECT_EQ(now.moduleInfos.at(0).origin, module.origin);
    EXPECT_EQ(now.moduleInfos.at(0).after, module.after);
}

// A module takes its record without a word: each serial number, gamut and
// current-gain write is read back from the module itself and told done only
// when the module holds what was sent with its check; a write lost on the
// way (the page left erased) or taken damaged is sent again, three writes
// in all; a module that answers no read-back is not written again. The
// model takes a module's gamuts only once it read them back.
TEST(ModuleWrites, AWriteTheModuleDoesNotReadBackIsSentAgainOrFails)
{
    struct SCase {
        const char* name;
        int lose;
        int damage;
        int unanswered;     // read-backs left unanswered
        bool held;
        size_t writes;      // sends of each record
    };
    const SCase cases[] = {
        {"taken at once", 0, 0, 0, true, 1},
        {"lost once", 1, 0, 0, true, 2},
        {"damaged once", 0, 1, 0, true, 2},
        {"lost, then damaged", 1, 1, 0, true, 3},
        {"lost three times", 3, 0, 0, false, 3},
        {"its first read-back unanswered twice", 0, 0, 2, true, 1},
        {"no read-back answered", 0, 0, 3, false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kind : {"serial", "gamut", "gain"}) {
            SCOPED_TRACE(kind);
            CRcvOpScene s;
            const SOutputMask port = CRcvOpScene::Port(1);
            SReceiverStatus card;
            card.sPortMask = port;
            card.index = 2;
            SPModuleInfo stored;
            stored.jxIndex = 4;
            stored.inIndex = 1;
            card.moduleInfos[0] = stored;
            s.Status()->SetRcvStatus(port, card);
            tqtest::CFakeModuleMemory modules(s.cards);
            modules.lose = c.lose;
            modules.damage = c.damage;
            const std::string read = std::string(kind) == "gain" ? "ReadbackModuleCurrentGain" : "ReadModuleMemory";
            s.cards.QueueResults(read, std::vector<int32_t>(size_t(c.unanswered), int32_t(hvn::E_REPLY_TIMEOUT)));

            SPModuleInfo module = stored;
            module.origin.rb = 12.5f;
            module.after.rb = 25.0f;
            bool told = false;
            std::string sent;
            if (std::string(kind) == "serial") {
                told = s.control->WriteModuleUID(1, 2, 4, 1, QStringLiteral("MOD-7"));
                sent = "SendModuleUID";
                const Bytes text = Padded("MOD-7", 5);
                const auto page = modules.pages.find({2, 4, 1, tqtest::CFakeModuleMemory::kUidSector});
                ASSERT_NE(page, modules.pages.end());
                const bool holds = page->second == tqtest::CFakeModuleMemory::RecordPage(text.data(), text.size());
                EXPECT_TRUE(holds || !told) << "told written, yet the module does not hold it";
            } else if (std::string(kind) == "gamut") {
                told = s.control->WriteModuleColorGamut(1, 2, 4, 1, module);
                sent = "SendOriginColorGamut";
                SReceiverStatus now;
                ASSERT_TRUE(s.Status()->GetRcvStatus(port, 2, now));
                EXPECT_EQ(now.moduleInfos.at(0).origin == module.origin, c.held)
                    << "the model takes the gamuts the module read back, and only those";
                // The origin's faults used up, the after gamut goes once,
                // and not at all after an origin not held.
                EXPECT_EQ(s.cards.CountOf("SendAfterColorGamut"), c.held ? 1u : 0u);
            } else {
                told = s.control->WriteModuleCurrentGain(1, 2, 4, 1, SPModuleGain{310, 320, 330, 340});
                sent = "SendModuleCurrentGain";
            }
            EXPECT_EQ(told, c.held);
            EXPECT_EQ(s.cards.CountOf(sent), c.writes);
        }
    }
}

// Gains to every module of a card that answers neither a module's
// read-back nor then its detection: the card has gone, and its later modules
// are not written; a card that still answers gets every module written.
TEST(ModuleWrites, GainsToACardThatHasGoneStopAtItsFirstUnansweredModule)
{
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "the card answers its detection" : "the card has gone");
        CRcvOpScene s;
        SReceiverStatus card;
        card.sPortMask = CRcvOpScene::Port(0);
        card.index = 4;
        for (int32_t m = 0; m < 4; ++m) {
            SPModuleInfo module;
            module.jxIndex = m;
            module.inIndex = 0;
            card.moduleInfos[m] = module;
        }
        s.Status()->SetRcvStatus(card.sPortMask, card);
        tqtest::CFakeModuleMemory modules(s.cards);
        s.cards.SetResult("ReadbackModuleCurrentGain", int32_t(hvn::E_REPLY_TIMEOUT));
        s.cards.SetResult("DetectOne", answers ? 0 : int32_t(hvn::E_REPLY_TIMEOUT));
        EXPECT_FALSE(s.control->WriteAllModuleCurrentGain(0, 4, SPModuleGain{310, 320, 330, 340}));
        EXPECT_EQ(s.cards.CountOf("SendModuleCurrentGain"), answers ? 4u : 1u);
        EXPECT_EQ(s.cards.CountOf("ReadbackModuleCurrentGain"), answers ? 12u : 3u);
    }
}

TEST(ModuleWrites, LinkCommandTakesTheCallersLinkWithoutASelection)
{
    CRcvOpScene s;
    tqtest::SelectProcessors({});
    s.cards.SetResult("SendLinkCommand", int32_t(0xE0830001u));
    int32_t argument = 26;
    EXPECT_EQ(s.control->SendLinkCommand(0x0A000107, &argument), int32_t(0xE0830001u));
    const auto calls = s.cards.CallsOf("SendLinkCommand");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(IntArg(calls[0], 0), 0x0A000107);
}

} // namespace
