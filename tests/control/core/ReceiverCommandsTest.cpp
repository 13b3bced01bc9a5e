// Protects the card commands through the processor, one table over the
// eleven: each goes to the current processor with the cabinets' identity
// texts; a refusal leaves the model and tells nobody; once taken, the six
// with a model update record the card's new state (a test pattern at 60.0
// and silently) and tell event 27 only when the model reports a change.
// The cable-error clear by every card, by port and by fibre, and a beacon
// over an empty list, are pinned on their own.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <tuple>
#include <vector>

#include "PortScene.h"
#include "TQHVNDevice/PelorinReceiverArgs.h"
#include "VelmoraTQControl/GuidText.h"
#include "base/ModelAccess.h"

namespace {

using tqtest::CPortScene;

const SOutputMask kPort1 = CPortScene::Mask(1, 134, 1, 1);

// The state the commands touch of a card, as one text.
std::string CardState(CPortScene& s, const SOutputMask& port, int32_t index)
{
    SReceiverStatus card;
    if (!s.cards->GetRcvStatus(port, index, card))
        return "none";
    std::ostringstream out;
    out << "beacon " << card.bBeaconEnable << " test " << card.eRcvTestMode << '@' << card.fTestModeFrameRate
        << " cali " << card.eRcvCaliMode << " osd " << card.bOSDEnable << " large " << card.bLargeFont
        << " errors " << card.uiErrorFrameCount << '/' << card.uiFrameSum;
    return out.str();
}

struct CommandScene : CPortScene {
    CommandScene()
    {
        for (int32_t i : {0, 1}) {
            SReceiverStatus card;
            card.sPortMask = kPort1;
            card.index = i;
            card.uiErrorFrameCount = 5;
            card.uiFrameSum = 900;
            cards->SetRcvStatus(kPort1, card);
        }
        cabinet = AddCabinet(1, 0, 0, 0, 128, 128);
        other = AddCabinet(1, 1, 128, 0, 128, 128);
    }
    std::string State() { return CardState(*this, kPort1, 0) + " | " + CardState(*this, kPort1, 1); }

    QUuid cabinet, other;
};

TEST(ReceiverCommands, EveryCommandFollowsTheCommonSequence)
{
    using Call = std::function<void(CommandScene&)>;
    struct Row {
        const char* command;
        Call call;
        // The state of card 0 once taken; empty: the model is not touched.
        std::string after;
        bool tells;
    };
    const std::string untouched = "beacon 0 test 0@0 cali 0 osd 0 large 0 errors 5/900";
    const Row rows[] = {
        {"ClearCableError", [](CommandScene& s) { s.receivers.ClearCableError(7, 1); },
         "beacon 0 test 0@0 cali 0 osd 0 large 0 errors 0/0", true},
        {"SetBeaconEnable", [](CommandScene& s) { s.receivers.SetBeaconEnable({s.cabinet}, true); },
         "beacon 1 test 0@0 cali 0 osd 0 large 0 errors 5/900", true},
        {"ResetCabinetRcv", [](CommandScene& s) { s.receivers.ResetCabinetRcv(s.cabinet); }, "", false},
        {"ReloadCabinet", [](CommandScene& s) { s.receivers.ReloadCabinet({SPortCards{1, {0, 1}}}); }, "", false},
        {"SetRcvTestPattern", [](CommandScene& s) { s.receivers.SetRcvTestPattern(s.cabinet, 1, 0, enTest_Identify); },
         "beacon 0 test 1@60 cali 0 osd 0 large 0 errors 5/900", false},
        {"SetRcvCalibration",
         [](CommandScene& s) { s.receivers.SetRcvCalibration(s.cabinet, 1, 0, enRcvBrightCali); },
         "beacon 0 test 0@0 cali 1 osd 0 large 0 errors 5/900", true},
        {"SaveCabinetParam", [](CommandScene& s) { s.receivers.SaveCabinetParam({s.cabinet, s.other}); }, "", false},
        {"SetOSDEnable", [](CommandScene& s) { s.receivers.SetOSDEnable(s.cabinet, 1, 0, true); },
         "beacon 0 test 0@0 cali 0 osd 1 large 0 errors 5/900", true},
        {"SetOSDShowType", [](CommandScene& s) { s.receivers.SetOSDShowType(s.cabinet, 2); }, "", false},
        {"SetOSDBigFontEnable", [](CommandScene& s) { s.receivers.SetOSDBigFontEnable(s.cabinet, 1, 0, true); },
         "beacon 0 test 0@0 cali 0 osd 0 large 1 errors 5/900", true},
        {"SetOSDShowFrontPage", [](CommandScene& s) { s.receivers.SetOSDShowFrontPage(s.cabinet, 3); }, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        CommandScene s;
        auto& pelorin = s.device.pelorin;
        const std::string before = s.State();
        ASSERT_EQ(CardState(s, kPort1, 0), untouched);

        // No current device: nothing sent.
        s.device.manager.SetCurrentSet(nullptr);
        row.call(s);
        EXPECT_TRUE(pelorin.Calls().empty());
        s.device.manager.SetCurrentSet(&s.device.set);

        // Refused: sent to the current processor, the model untouched.
        pelorin.QueueResults(row.command, {-2});
        row.call(s);
        ASSERT_EQ(pelorin.CallNames(), std::vector<std::string>{row.command});
        EXPECT_EQ(pelorin.Calls()[0].prc, s.processor.Id());
        EXPECT_EQ(s.State(), before);
        EXPECT_TRUE(s.observer.Codes().empty());

        // Taken: the card's new state, the other card as it was.
        row.call(s);
        const std::string expected = row.after.empty() ? untouched : row.after;
        EXPECT_EQ(CardState(s, kPort1, 0), expected);
        EXPECT_EQ(CardState(s, kPort1, 1).substr(0, 8) == "beacon 0", true);
        EXPECT_EQ(s.observer.Codes(), row.tells ? std::vector<int>{27} : std::vector<int>{});

        // Again: sent again; only the cable-error clear tells again (the
        // model reports every clear as a change).
        row.call(s);
        EXPECT_EQ(pelorin.CountOf(row.command), 3u);
        const bool tellsAgain = std::string(row.command) == "ClearCableError";
        EXPECT_EQ(s.observer.Codes().size(), size_t(row.tells) + size_t(tellsAgain));
    }
}

TEST(ReceiverCommands, CommandsCarryTheCabinetsIdentityTexts)
{
    CommandScene s;
    auto& pelorin = s.device.pelorin;
    s.receivers.SetBeaconEnable({s.other, s.cabinet}, false);
    s.receivers.SetRcvCalibration(s.cabinet, 1, 0, enRcvColorCabi);
    s.receivers.SetOSDBigFontEnable(s.other, 1, 1, true);
    s.receivers.ReloadCabinet({SPortCards{1, {1, 0}}, SPortCards{3, {}}});
    s.receivers.SaveCabinetParam({s.other});
    const auto calls = pelorin.Calls();
    ASSERT_EQ(calls.size(), 5u);
    const auto* beacon = calls[0].Args<GUID, std::vector<std::string>, bool>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(std::get<1>(*beacon), (std::vector<std::string>{tqctl::IdText(s.other), tqctl::IdText(s.cabinet)}));
    EXPECT_EQ(tqctl::IdText(s.other).size(), 35u);
    const auto* cali = calls[1].Args<GUID, SPrcCabinetInt>();
    ASSERT_NE(cali, nullptr);
    EXPECT_EQ(std::get<1>(*cali).cabinetId, tqctl::IdText(s.cabinet));
    EXPECT_EQ(std::get<1>(*cali).value, int32_t(enRcvColorCabi));
    const auto* font = calls[2].Args<GUID, SPrcCabinetFlag>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::get<1>(*font).cabinetId, tqctl::IdText(s.other));
    EXPECT_TRUE(std::get<1>(*font).value);
    const auto* reload = calls[3].Args<GUID, std::vector<SPrcPortRcvs>>();
    ASSERT_NE(reload, nullptr);
    ASSERT_EQ(std::get<1>(*reload).size(), 2u);
    EXPECT_EQ(std::get<1>(*reload)[0].portIndex, 1);
    EXPECT_EQ(std::get<1>(*reload)[0].rcvIndexes, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(std::get<1>(*reload)[1].portIndex, 3);
    const auto* save = calls[4].Args<GUID, std::vector<std::string>>();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(std::get<1>(*save), std::vector<std::string>{tqctl::IdText(s.other)});
    // The beacon was off already (no change); the calibration and the large
    // font changed.
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{27, 27}));
}

TEST(ReceiverCommands, BeaconsFindTheirCardsInTheLayout)
{
    CommandScene s;
    auto& pelorin = s.device.pelorin;
    // An empty list: the command all the same, nobody told.
    s.receivers.SetBeaconEnable({}, true);
    ASSERT_EQ(pelorin.CallNames(), std::vector<std::string>{"SetBeaconEnable"});
    EXPECT_TRUE(std::get<1>(*pelorin.Calls()[0].Args<GUID, std::vector<std::string>, bool>()).empty());
    EXPECT_TRUE(s.observer.Codes().empty());
    // A cabinet the layout does not hold finds no card; the known one does.
    s.receivers.SetBeaconEnable({QUuid::createUuid(), s.other}, true);
    EXPECT_EQ(CardState(s, kPort1, 1).substr(0, 8), "beacon 1");
    EXPECT_EQ(CardState(s, kPort1, 0).substr(0, 8), "beacon 0");
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{27});
    s.receivers.SetBeaconEnable({QUuid::createUuid()}, false);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{27});
}

TEST(ReceiverCommands, CableErrorsClearEveryCardAPortOrTheFibresPorts)
{
    CommandScene s;
    auto& pelorin = s.device.pelorin;
    const SOutputMask port0 = CPortScene::Mask(1, 134, 0, 0);
    const SOutputMask port3 = CPortScene::Mask(1, 134, 2, 3);
    // Each seeding files records that differ from the stored ones (the
    // model keeps the counters of an equal record).
    int32_t round = 0;
    auto seed = [&] {
        ++round;
        for (const SOutputMask& port : {port0, kPort1, port3}) {
            SReceiverStatus card;
            card.sPortMask = port;
            card.type = round;
            card.uiErrorFrameCount = 5;
            card.uiFrameSum = 900;
            s.cards->SetRcvStatus(port, card);
        }
    };
    auto errors = [&](const SOutputMask& port) {
        SReceiverStatus card;
        s.cards->GetRcvStatus(port, 0, card);
        return card.uiErrorFrameCount;
    };
    auto ports = [&] {
        std::vector<int32_t> sent;
        for (const auto& call : pelorin.Calls())
            sent.push_back(std::get<1>(*call.Args<GUID, int32_t>()));
        return sent;
    };

    // (-1, -1): one command for port -1, every card cleared.
    seed();
    s.receivers.ClearCableError(-1, -1);
    EXPECT_EQ(ports(), std::vector<int32_t>{-1});
    EXPECT_EQ(errors(port0) + errors(kPort1) + errors(port3), 0u);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{27});

    // (3, 5): one command for port 5, the fibre not used. The model holds
    // no port 5: nothing is cleared (its mask would name every port).
    pelorin.ClearCalls();
    s.observer.Clear();
    seed();
    s.receivers.ClearCableError(3, 5);
    EXPECT_EQ(ports(), std::vector<int32_t>{5});
    EXPECT_EQ(errors(port0), 5u);
    EXPECT_TRUE(s.observer.Codes().empty());

    // (0, -1): one command per port of fibre 0 (ports 0 and 1), a refusal
    // only skips its port, and one event after them.
    pelorin.ClearCalls();
    pelorin.QueueResults("ClearCableError", {0, -4});
    s.receivers.ClearCableError(0, -1);
    EXPECT_EQ(ports(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(errors(port0), 0u);
    EXPECT_EQ(errors(kPort1), 5u);
    EXPECT_EQ(errors(port3), 5u);
    EXPECT_EQ(s.observer.Codes(), std::vector<int>{27});

    // Every port of the fibre refusing, or a fibre without ports: still one event.
    pelorin.ClearCalls();
    s.observer.Clear();
    pelorin.SetResult("ClearCableError", -1);
    s.receivers.ClearCableError(0, -1);
    s.receivers.ClearCableError(9, -1);
    EXPECT_EQ(ports(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(errors(kPort1), 5u);
    EXPECT_EQ(s.observer.Codes(), (std::vector<int>{27, 27}));

    // A processor without card status: nothing is sent.
    pelorin.ClearCalls();
    tqtest::SelectProcessors({});
    s.receivers.ClearCableError(-1, -1);
    EXPECT_TRUE(pelorin.Calls().empty());
}

} // namespace
