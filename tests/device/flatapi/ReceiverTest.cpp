// The receiving-card and module functions: forwarding to the card
// operations, the information object and the three managers; the byte
// conversions of the card switches and the waits and saves around them (on
// a virtual clock); the functions of two steps; names and labels; and what
// every function answers without its object.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "FlatCCallers.h"
#include "FlatFixture.h"
#include "tqcommon/Clock.h"

namespace flattest {
namespace {

constexpr int32_t kNullArg = int32_t(0xE0830001);
constexpr int32_t kWriteFailed = int32_t(0xE0831221);

class ReceiverFlat : public FlatFixture {
protected:
    void SetUp() override
    {
        FlatFixture::SetUp();
        tq::SetClock(&clock);
    }
    void TearDown() override
    {
        tq::SetClock(nullptr);
        FlatFixture::TearDown();
    }

    // Every slot the rows reach answers `result`.
    void AnswerRows(const std::vector<SOpRow>& rows, int32_t result)
    {
        for (const SOpRow& row : rows)
            rcvOp.SetResult(row.slot, result);
    }

    tq::VirtualClock clock;
};

// Protects: each receiving-card and module function reaches its card
// operation with the caller's values in order (ports of the show-mode
// functions as -1 for 255 and 65535, bytes narrowed, switch values
// converted, the records the functions build filled as the cards expect)
// and returns the operation's result unchanged; after a failed first step
// nothing more is sent.
TEST_F(ReceiverFlat, CardOperationsForward)
{
    AnswerRows(ReceiverRows(), rcvResult);
    AnswerRows(ModuleRows(), rcvResult);
    ExpectForwarded(ReceiverRows(), rcvOp.log, rcvResult);
    ExpectForwarded(ModuleRows(), rcvOp.log, rcvResult);
}

// Protects: the parameter keeper's functions reach its slots (the
// shutter-sync and swap records as the function's own copies) and return
// their results unchanged; a failed card read saves nothing.
TEST_F(ReceiverFlat, KeeperFunctionsForward)
{
    for (const SOpRow& row : KeeperRows())
        keeper.SetResult<int32_t>(row.slot, keeperResult);
    ExpectForwarded(KeeperRows(), keeper.log, keeperResult);

    SRcvUpgradeCmdRequest request{};
    upgradeCmds.SetResult<int32_t>("GetUpgradeCmdData", 17);
    EXPECT_EQ(HVNReceiverGetUpgradeCmdData(&request), 17);
    ExpectOneCall(upgradeCmds.log, "GetUpgradeCmdData", {Same(&request)}, "HVNReceiverGetUpgradeCmdData");
}

// Protects: the layout functions reach the layout manager's slots with the
// caller's values and answer its results (the card count widened from 16
// bits).
TEST_F(ReceiverFlat, LayoutFunctionsForward)
{
    SRcvLayoutInfo cards[2] = {};
    SLayoutSenderEntry senders[2] = {};
    int count = 2;
    layout.SetResult<int32_t>("InitFromRcv", kWriteFailed);
    layout.SetResult<int32_t>("InitFromFile", 1);
    layout.SetResult<uint16_t>("GetRcvCount", uint16_t(40000));
    layout.SetResult<int32_t>("GetRcvInfo", 1);
    layout.SetResult<int32_t>("SetSenderInfo", 1);
    layout.SetResult<int32_t>("SetRcvInfo", 1);
    layout.SetResult<int32_t>("SaveToDevice", 23);
    layout.SetResult<int32_t>("SaveToFile", 24);
    const char* path = "layout.rcvl";

    struct Row {
        const char* function;
        std::function<int32_t()> call;
        int32_t result;
        const char* slot;
        std::vector<SArgCheck> args;
    };
    const std::vector<Row> rows = {
        {"HVNReceiverRcvLayoutInitFromRcv", [] { return HVNReceiverRcvLayoutInitFromRcv(1, 2); }, kWriteFailed,
         "InitFromRcv", {Val<int32_t>(1), Val<int32_t>(2)}},
        {"HVNReceiverRcvLayoutInitFromFile", [&] { return HVNReceiverRcvLayoutInitFromFile(path); }, 1, "InitFromFile",
         {Same(path)}},
        {"HVNReceiverRcvLayoutGetRcvCount", [] { return HVNReceiverRcvLayoutGetRcvCount(); }, 40000, "GetRcvCount", {}},
        {"HVNReceiverRcvLayoutGetRcvInfo", [&] { return HVNReceiverRcvLayoutGetRcvInfo(cards, &count); }, 1,
         "GetRcvInfo", {Same(cards), Same(&count)}},
        {"HVNReceiverRcvLayoutInit",
         [] {
             HVNReceiverRcvLayoutInit(3);
             return 0;
         },
         0, "Init", {Val<int32_t>(3)}},
        {"HVNReceiverRcvLayoutSetSenderInfo", [&] { return HVNReceiverRcvLayoutSetSenderInfo(senders, 2); }, 1,
         "SetSenderInfo", {Same(senders), Val<int32_t>(2)}},
        {"HVNReceiverRcvLayoutSetRcvInfo", [&] { return HVNReceiverRcvLayoutSetRcvInfo(cards, 1); }, 1, "SetRcvInfo",
         {Same(cards), Val<int32_t>(1)}},
        {"HVNReceiverRcvLayoutSaveToDevice", [] { return HVNReceiverRcvLayoutSaveToDevice(4, 0x101, 0x100); }, 23,
         "SaveToDevice", {Val<int32_t>(4), Val<uint8_t>(1), Val<uint8_t>(0)}},
        {"HVNReceiverRcvLayoutSaveToFile", [&] { return HVNReceiverRcvLayoutSaveToFile(path); }, 24, "SaveToFile",
         {Same(path)}},
    };
    for (const Row& row : rows) {
        layout.log.Clear();
        EXPECT_EQ(row.call(), row.result) << row.function;
        ExpectOneCall(layout.log, row.slot, row.args, row.function);
    }

    // Nothing written (no layout, too little room): the count a C caller
    // reads entries by is 0, not its room.
    layout.SetResult<int32_t>("GetRcvInfo", 0);
    count = 5;
    EXPECT_EQ(HVNReceiverRcvLayoutGetRcvInfo(cards, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(HVNReceiverRcvLayoutGetRcvInfo(cards, nullptr), 0);
}

// Protects: the information getters pass their arguments on and hand back
// the object's answers unchanged.
TEST_F(ReceiverFlat, InformationGettersForward)
{
    SRcvCardRecord card{};
    SRcvModuleStateRecord state;
    SRcvModuleDataRecord monitor;
    char text[16] = {};
    rcvInfo.SetResult<int32_t>("GetCount", 4);
    rcvInfo.SetResult<int32_t>("GetCountEx", 3);
    rcvInfo.SetResult<SRcvCardRecord*>("GetInfo", &card);
    rcvInfo.SetResult<SRcvCardRecord*>("GetInfoEx", &card);
    rcvInfo.SetResult<int32_t>("GetTypeNameAndVersion", E_FAIL);
    rcvInfo.SetResult<int32_t>("IsAllSupportVirtualCali", 1);
    rcvInfo.SetResult<int32_t>("GetModuleCount", 12);
    rcvInfo.SetResult<int32_t>("GetModuleCountEx", 6);
    rcvInfo.SetResult<SRcvModuleStateRecord*>("GetModuleStateInfo", &state);
    rcvInfo.SetResult<SRcvModuleStateRecord*>("GetModuleStateInfoEx", &state);
    rcvInfo.SetResult<SRcvModuleDataRecord*>("GetModuleMonitorInfo", &monitor);
    rcvInfo.SetResult<SRcvModuleDataRecord*>("GetModuleMonitorInfoEx", &monitor);

    struct Row {
        const char* function;
        std::function<void()> call;
        const char* slot;
        std::vector<SArgCheck> args;
    };
    const std::vector<Row> rows = {
        {"HVNReceiverGetCount", [] { EXPECT_EQ(HVNReceiverGetCount(), 4); }, "GetCount", {}},
        {"HVNReceiverGetCountEx", [] { EXPECT_EQ(HVNReceiverGetCountEx(1, -1), 3); }, "GetCountEx",
         {Val<int32_t>(1), Val<int32_t>(-1)}},
        {"HVNReceiverGetInfo", [&] { EXPECT_EQ(HVNReceiverGetInfo(2), &card); }, "GetInfo", {Val<int32_t>(2)}},
        {"HVNReceiverGetInfoEx", [&] { EXPECT_EQ(HVNReceiverGetInfoEx(-1, 3, 4), &card); }, "GetInfoEx",
         {Val<int32_t>(-1), Val<int32_t>(3), Val<int32_t>(4)}},
        {"HVNReceiverGetTypeNameAndVersion",
         [&] { EXPECT_EQ(HVNReceiverGetTypeNameAndVersion(5, 6, 7, text, 16), E_FAIL); }, "GetTypeNameAndVersion",
         {Val<int32_t>(5), Val<int32_t>(6), Val<int32_t>(7), Same(text), Val<int32_t>(16)}},
        {"HVNReceiverIsAllSupportVirtualCali", [] { EXPECT_EQ(HVNReceiverIsAllSupportVirtualCali(8, 9), 1); },
         "IsAllSupportVirtualCali", {Val<int32_t>(8), Val<int32_t>(9)}},
        {"HVNModuleGetCount", [] { EXPECT_EQ(HVNModuleGetCount(), 12); }, "GetModuleCount", {}},
        {"HVNModuleGetCountEx", [] { EXPECT_EQ(HVNModuleGetCountEx(2, 3), 6); }, "GetModuleCountEx",
         {Val<int32_t>(2), Val<int32_t>(3)}},
        {"HVNModuleGetStateInfo", [&] { EXPECT_EQ(HVNModuleGetStateInfo(5), &state); }, "GetModuleStateInfo",
         {Val<int32_t>(5)}},
        {"HVNModuleGetStateInfoEx", [&] { EXPECT_EQ(HVNModuleGetStateInfoEx(-1, -1, -1), &state); },
         "GetModuleStateInfoEx", {Val<int32_t>(-1), Val<int32_t>(-1), Val<int32_t>(-1)}},
        {"HVNModuleGetMonitorInfo", [&] { EXPECT_EQ(HVNModuleGetMonitorInfo(6), &monitor); }, "GetModuleMonitorInfo",
         {Val<int32_t>(6)}},
        {"HVNModuleGetMonitorInfoEx", [&] { EXPECT_EQ(HVNModuleGetMonitorInfoEx(1, 2, 3), &monitor); },
         "GetModuleMonitorInfoEx", {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3)}},
    };
    for (const Row& row : rows) {
        rcvInfo.log.Clear();
        SCOPED_TRACE(row.function);
        row.call();
        ExpectOneCall(rcvInfo.log, row.slot, row.args, row.function);
    }
}

// Protects: each card switch writes the card's byte for the caller's
// value; after a good write the function waits 350 ms and then saves to
// flash with the value 1 on the same card (that save's result is the
// function's); after a failed write it neither waits nor saves.
TEST_F(ReceiverFlat, SwitchSettersConvertWaitAndSave)
{
    struct Row {
        const char* what;
        std::function<int32_t()> call;
        const char* slot;
        int32_t port;  // as the card operations see it
        uint8_t written;
    };
    const std::vector<Row> rows = {
        {"enable-correct mode 1", [] { return HVNReceiverSetEnableCorrect(1, 2, 3, 1); }, "SetEnableCorrect", 2, 0x77},
        {"enable-correct mode 2", [] { return HVNReceiverSetEnableCorrect(1, 2, 3, 2); }, "SetEnableCorrect", 2, 0x99},
        {"enable-correct mode 7", [] { return HVNReceiverSetEnableCorrect(1, 2, 3, 7); }, "SetEnableCorrect", 2, 0},
        {"coefficient source set", [] { return HVNReceiverSetCaliCoefFrom(1, 2, 3, 5); }, "SetCaliCoefFrom", 2, 1},
        {"coefficient source clear", [] { return HVNReceiverSetCaliCoefFrom(1, 2, 3, 0); }, "SetCaliCoefFrom", 2, 0},
        {"seam on", [] { return HVNReceiverSetEnableSeamCorrect(1, 2, 3, 1); }, "SetEnableSeamCorrect", 2, 2},
        {"seam off", [] { return HVNReceiverSetEnableSeamCorrect(1, 2, 3, 0); }, "SetEnableSeamCorrect", 2, 0},
        {"low-brightness compensation on", [] { return HVNReceiverSetLowBrightCompensationCaliEnable(1, 2, 3, 3); },
         "SetLowBrightCompensationCaliEnable", 2, 1},
        {"chip low brightness on", [] { return HVNReceiverSetChipLowBrightCaliEnable(1, 2, 3, 1); },
         "SetChipLowBrightCaliEnable", 2, 1},
        {"double calibration (1, 1)", [] { return HVNReceiverSetDoubleCaliEnable(1, 2, 3, 1, 1); },
         "SetDoubleCaliEnable", 2, 1},
        {"double calibration (1, 0)", [] { return HVNReceiverSetDoubleCaliEnable(1, 2, 3, 1, 0); },
         "SetDoubleCaliEnable", 2, 4},
        {"double calibration (0, 1)", [] { return HVNReceiverSetDoubleCaliEnable(1, 2, 3, 0, 1); },
         "SetDoubleCaliEnable", 2, 2},
        {"double calibration (0, 0)", [] { return HVNReceiverSetDoubleCaliEnable(1, 2, 3, 0, 0); },
         "SetDoubleCaliEnable", 2, 0},
        {"show mode, every port", [] { return HVNReceiverVirtualCaliSetShowMode(1, 65535, 3, 6); },
         "VirtualCaliSetShowMode", -1, 6},
    };
    constexpr int32_t kSaved = 0x31;
    rcvOp.SetResult("SaveToFlash", kSaved);
    int64_t writtenAt = -1;
    int64_t savedAt = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rcvOp.OnCall(row.slot, [&] { writtenAt = clock.NowUs(); });
        rcvOp.OnCall("SaveToFlash", [&] { savedAt = clock.NowUs(); });

        rcvOp.log.Clear();
        rcvOp.SetResult(row.slot, 0);
        EXPECT_EQ(row.call(), kSaved);
        const auto calls = rcvOp.log.Calls();
        ASSERT_EQ(calls.size(), 2u) << rcvOp.log.Text();
        EXPECT_EQ(calls[0].name, row.slot);
        EXPECT_EQ(calls[0].args.at(1).bytes, BytesOf(row.port));
        EXPECT_EQ(calls[0].args.at(3).bytes, BytesOf(row.written));
        EXPECT_EQ(calls[1].name, "SaveToFlash");
        Val<int32_t>(1).check(calls[1].args.at(0), "save, sending card");
        Val<int32_t>(row.port).check(calls[1].args.at(1), "save, port");
        Val<int32_t>(3).check(calls[1].args.at(2), "save, card");
        At<uint8_t>(1).check(calls[1].args.at(3), "save, value");
        EXPECT_EQ(savedAt - writtenAt, 350000);

        rcvOp.log.Clear();
        rcvOp.SetResult(row.slot, kWriteFailed);
        const int64_t slept = clock.TotalSleptUs();
        EXPECT_EQ(row.call(), kWriteFailed);
        EXPECT_EQ(rcvOp.log.Names(), std::vector<std::string>{row.slot});
        EXPECT_EQ(clock.TotalSleptUs(), slept);
        rcvOp.OnCall(row.slot, nullptr);
    }

    // The colour gamut is saved right after its write, without the pause.
    const float gamut[9] = {};
    rcvOp.log.Clear();
    const int64_t slept = clock.TotalSleptUs();
    EXPECT_EQ(HVNReceiverSetColorGamutCoef(4, 5, 6, gamut), kSaved);
    EXPECT_EQ(rcvOp.log.Names(), (std::vector<std::string>{"SetColorGamutCoef", "SaveToFlash"}));
    EXPECT_EQ(clock.TotalSleptUs(), slept);
}

// Protects: the switch getters turn the card's byte into the flat value
// (and leave both double-calibration outputs alone for a byte the card
// does not write); the enable-correct getter answers 0 for a failed read.
TEST_F(ReceiverFlat, SwitchGettersConvert)
{
    uint8_t cardByte = 0;
    auto fill = [&](const std::string& slot) {
        rcvOp.OnFill<int32_t, int32_t, int32_t, uint8_t*>(
            slot, [&](int32_t&, int32_t&, int32_t&, uint8_t*& value) { *value = cardByte; });
    };
    for (const char* slot : {"GetEnableCorrect", "GetEnableSeamCorrect", "GetLowBrightCompensationCaliEnable",
                             "GetChipLowBrightCaliEnable", "GetDoubleCaliEnable"})
        fill(slot);

    const struct {
        uint8_t card;
        int flat;
    } correct[] = {{0x99, 2}, {0x77, 1}, {0x13, 0}, {0, 0}};
    for (const auto& c : correct) {
        cardByte = c.card;
        EXPECT_EQ(HVNReceiverGetEnableCorrect(1, 2, 3), c.flat) << int(c.card);
    }
    cardByte = 0x77;
    rcvOp.SetResult("GetEnableCorrect", kWriteFailed);
    EXPECT_EQ(HVNReceiverGetEnableCorrect(1, 2, 3), 0);

    struct Row {
        const char* what;
        int32_t (*call)(int, int, int, unsigned char*);
        uint8_t card;
        uint8_t flat;
    };
    const Row rows[] = {
        {"seam 2", &HVNReceiverGetEnableSeamCorrect, 2, 1},
        {"seam 3", &HVNReceiverGetEnableSeamCorrect, 3, 1},
        {"seam 1", &HVNReceiverGetEnableSeamCorrect, 1, 0},
        {"low brightness 9", &HVNReceiverGetLowBrightCompensationCaliEnable, 9, 1},
        {"low brightness 0", &HVNReceiverGetLowBrightCompensationCaliEnable, 0, 0},
        {"chip 0x80", &HVNReceiverGetChipLowBrightCaliEnable, 0x80, 1},
        {"chip 0", &HVNReceiverGetChipLowBrightCaliEnable, 0, 0},
    };
    for (const Row& row : rows) {
        cardByte = row.card;
        unsigned char out = 0x55;
        EXPECT_EQ(row.call(1, 2, 3, &out), 0) << row.what;
        EXPECT_EQ(out, row.flat) << row.what;
    }

    rcvOp.OnFill<int32_t, int32_t, int32_t, bool*>(
        "GetCaliCoefFrom", [](int32_t&, int32_t&, int32_t&, bool*& value) { *value = true; });
    unsigned char from = 0x55;
    EXPECT_EQ(HVNReceiverGetCaliCoefFrom(1, 2, 3, &from), 0);
    EXPECT_EQ(from, 1);

    const struct {
        uint8_t card;
        uint8_t first;
        uint8_t second;
    } doubles[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}, {4, 1, 0}, {3, 0x55, 0x66}, {8, 0x55, 0x66}};
    for (const auto& d : doubles) {
        cardByte = d.card;
        unsigned char first = 0x55;
        unsigned char second = 0x66;
        EXPECT_EQ(HVNReceiverGetDoubleCaliEnable(1, 2, 3, &first, &second), 0) << int(d.card);
        EXPECT_EQ(first, d.first) << int(d.card);
        EXPECT_EQ(second, d.second) << int(d.card);
    }
}

// Protects: the show-mode read and the seam save keep the card protocol's
// pauses: 350 ms after the read (whatever it answered), 8 s after a good
// seam save and none after a failed one.
TEST_F(ReceiverFlat, ShowModeReadAndSeamSaveWait)
{
    unsigned char mode = 0;
    rcvOp.SetResult("VirtualCaliGetShowMode", kWriteFailed);
    EXPECT_EQ(HVNReceiverVirtualCaliGetShowMode(1, 2, 3, &mode), kWriteFailed);
    EXPECT_EQ(clock.TotalSleptUs(), 350000);

    EXPECT_EQ(HVNReceiverSaveSeamCoef(1, 2, 3), 0);
    EXPECT_EQ(clock.TotalSleptUs(), 350000 + 8000000);
    rcvOp.SetResult("SaveSeamCoef", kWriteFailed);
    EXPECT_EQ(HVNReceiverSaveSeamCoef(1, 2, 3), kWriteFailed);
    EXPECT_EQ(clock.TotalSleptUs(), 350000 + 8000000);
}

// Protects: the coefficient sends and the save of a card's parameters to a
// file run their second step only after a good first one, with the
// options at bytes 8, 9 and 10 of a record without a callback, and return
// the second step's result.
TEST_F(ReceiverFlat, TwoStepFunctionsRunTheSecondStepAfterSuccess)
{
    const uint8_t coef[8] = {};
    auto sendParam = [](uint8_t a, uint8_t b, uint8_t c) {
        return As<SSendOrSaveCaliCoefParam>([=](const SSendOrSaveCaliCoefParam& p) {
            EXPECT_EQ(p.progress, nullptr);
            EXPECT_EQ(p.option1, a);
            EXPECT_EQ(p.option2, b);
            EXPECT_EQ(p.option3, c);
            EXPECT_EQ(p.option4 | p.option5 | p.option6 | p.option7, 0);
        });
    };
    rcvOp.SetResult("RunCaliCoefTransfer", 41);
    rcvOp.SetResult("SendOrSaveModuleCaliCoef", 42);

    rcvOp.log.Clear();
    EXPECT_EQ(HVNReceiverSendOrSaveCaliCoef(7, 8, 1, 2, 3, 4, coef, 0x101, 2, 3), 41);
    ASSERT_EQ(rcvOp.log.Names(), (std::vector<std::string>{"SendOrSaveCaliCoef", "RunCaliCoefTransfer"}));
    auto calls = rcvOp.log.Calls();
    At<int32_t>(7).check(calls[1].args.at(0), "sending cards");
    At<int32_t>(8).check(calls[1].args.at(1), "ports");
    Val<int32_t>(1).check(calls[1].args.at(2), "count");
    sendParam(1, 2, 3).check(calls[1].args.at(3), "param");

    rcvOp.log.Clear();
    EXPECT_EQ(HVNReceiverSendOrSaveVirtualCaliCoef(9, 10, 1, 2, 3, 4, coef, 4, 5), 41);
    ASSERT_EQ(rcvOp.log.Names(), (std::vector<std::string>{"SendOrSaveVirtualCaliCoef", "RunCaliCoefTransfer"}));
    calls = rcvOp.log.Calls();
    At<int32_t>(9).check(calls[1].args.at(0), "sending cards");
    sendParam(4, 5, 0).check(calls[1].args.at(3), "param");

    rcvOp.log.Clear();
    EXPECT_EQ(HVNModuleSendOrSaveCaliCoef(11, 12, 1, 2, 3, 4, coef, 6, 7, 0x108), 42);
    ASSERT_EQ(rcvOp.log.Names(), (std::vector<std::string>{"SendOrSaveCaliCoef", "SendOrSaveModuleCaliCoef"}));
    calls = rcvOp.log.Calls();
    Val<int32_t>(11).check(calls[1].args.at(0), "sending card");
    Val<int32_t>(12).check(calls[1].args.at(1), "port");
    sendParam(6, 7, 8).check(calls[1].args.at(2), "param");

    const char* path = "card.rcvp";
    keeper.SetResult<int32_t>("SaveToFile", 43);
    EXPECT_EQ(HVNReceiverSaveBasicParamToFile(path, 1, 2, 3), 43);
    EXPECT_EQ(keeper.log.Names(), (std::vector<std::string>{"RcvParamInitFromRcv", "SaveToFile"}));
    Same(path).check(keeper.log.Calls()[1].args.at(0), "path");
}

// Protects the refusals of arguments a card cannot take: a null name, gamut
// coefficients outside 0 to 1 (NaN too) and a null coefficient list, a save
// of a card's set to no file or to a card that is not one card: each gets
// 0xE0830000 and reaches neither the card operations nor the keeper. The
// bounds themselves (0 and 1) are written.
TEST_F(ReceiverFlat, BadArgumentsAreRefusedBeforeAnything)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Gamut {
        const char* what;
        float coef[9];
    };
    const Gamut refused[] = {
        {"1.5", {0.5f, 0.5f, 0.5f, 0.5f, 1.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {"2.0", {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f}},
        {"just above 1", {0, 0, 0, 0, 0, 0, 0, 0, std::nextafter(1.0f, 2.0f)}},
        {"-0.25", {-0.25f, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"NaN", {0, 0, nan, 0, 0, 0, 0, 0, 0}},
    };
    const char* path = "card.rcvp";
    struct Call {
        const char* what;
        std::function<int32_t()> call;
    };
    std::vector<Call> calls = {
        {"null name", [] { return HVNReceiverSetName(0, 0, 1, nullptr); }},
        {"null gamut", [] { return HVNReceiverSetColorGamutCoef(0, 0, 1, nullptr); }},
        {"null path", [] { return HVNReceiverSaveBasicParamToFile(nullptr, 0, 0, 1); }},
        {"every sending card", [=] { return HVNReceiverSaveBasicParamToFile(path, -1, 0, 1); }},
        {"every port", [=] { return HVNReceiverSaveBasicParamToFile(path, 0, -1, 1); }},
        {"every card", [=] { return HVNReceiverSaveBasicParamToFile(path, 0, 0, -1); }},
    };
    for (const Gamut& g : refused)
        calls.push_back({g.what, [&g] { return HVNReceiverSetColorGamutCoef(0, 0, 1, g.coef); }});
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        rcvOp.log.Clear();
        keeper.log.Clear();
        EXPECT_EQ(c.call(), int32_t(0xE0830000));
        EXPECT_TRUE(rcvOp.log.Calls().empty()) << rcvOp.log.Text();
        EXPECT_TRUE(keeper.log.Calls().empty()) << keeper.log.Text();
    }

    const float bounds[9] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f};
    rcvOp.log.Clear();
    EXPECT_EQ(HVNReceiverSetColorGamutCoef(0, 0, 1, bounds), 0);
    EXPECT_EQ(rcvOp.log.Names(), (std::vector<std::string>{"SetColorGamutCoef", "SaveToFlash"}));

    // A card whose stored record the read refuses holds no parameter set:
    // 0xE0830010, and no file is written.
    keeper.log.Clear();
    keeper.SetResult<int32_t>("RcvParamInitFromRcv", int32_t(0xE0830000));
    EXPECT_EQ(HVNReceiverSaveBasicParamToFile(path, 0, 0, 1), int32_t(0xE0830010));
    EXPECT_EQ(keeper.log.Names(), (std::vector<std::string>{"RcvParamInitFromRcv"}));
}

// Protects: a name is written as 20 bytes holding at most the first 20 of
// the text (never read beyond them), and read back as min(length, 20)
// bytes after a good read only; a length of 0 or below copies nothing.
TEST_F(ReceiverFlat, NamesTravelAsTwentyBytes)
{
    std::vector<uint8_t> written;
    rcvOp.OnFill<int32_t, int32_t, int32_t, const char*>(
        "SetName", [&](int32_t&, int32_t&, int32_t&, const char*& name) {
            written.assign(reinterpret_cast<const uint8_t*>(name), reinterpret_cast<const uint8_t*>(name) + 20);
        });
    const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 bytes
    EXPECT_EQ(HVNReceiverSetName(1, 2, 3, longName), 0);
    EXPECT_EQ(written, std::vector<uint8_t>(longName, longName + 20));
    EXPECT_EQ(HVNReceiverSetName(1, 2, 3, "card"), 0);
    std::vector<uint8_t> expected(20, 0);
    std::memcpy(expected.data(), "card", 4);
    EXPECT_EQ(written, expected);
    // Exactly 20 bytes without a terminator: read no further.
    auto exact = std::make_unique<char[]>(20);
    std::memset(exact.get(), 'Z', 20);
    EXPECT_EQ(HVNReceiverSetName(1, 2, 3, exact.get()), 0);
    EXPECT_EQ(written, std::vector<uint8_t>(20, 'Z'));

    rcvOp.OnFill<int32_t, int32_t, int32_t, char*>(
        "GetName", [&](int32_t&, int32_t&, int32_t&, char*& name) { std::memcpy(name, longName, 20); });
    const struct {
        int length;
        size_t copied;
    } reads[] = {{8, 8}, {20, 20}, {30, 20}, {0, 0}, {-1, 0}};
    for (const auto& r : reads) {
        char text[32];
        std::memset(text, '#', sizeof text);
        EXPECT_EQ(HVNReceiverGetName(1, 2, 3, text, r.length), 0) << r.length;
        for (size_t i = 0; i < sizeof text; ++i)
            EXPECT_EQ(text[i], i < r.copied ? longName[i] : '#') << r.length << ", byte " << i;
    }
    rcvOp.SetResult("GetName", kWriteFailed);
    char text[8] = "keep";
    EXPECT_EQ(HVNReceiverGetName(1, 2, 3, text, 8), kWriteFailed);
    EXPECT_STREQ(text, "keep");
}

// Protects: a label read asks for the card's labels (request 08, card,
// module, group) and copies the 512 bytes from byte 25 of the entry of the
// module asked for; a module the card does not report, or a failed read,
// leaves the caller's label as it was.
TEST_F(ReceiverFlat, ReadLabelCopiesTheMatchingEntry)
{
    SRcvModuleStateRecord record;
    record.entries.resize(2);
    for (size_t e = 0; e < 2; ++e) {
        std::memset(record.entries[e].bytes, 0, sizeof record.entries[e].bytes);
        record.entries[e].bytes[0] = uint8_t(3 + e);
        record.entries[e].bytes[1] = 1;
        for (size_t i = 0; i < 512; ++i)
            record.entries[e].bytes[25 + i] = uint8_t(i * 3 + e);
    }
    rcvOp.OnFill<int32_t, int32_t, SDetectModuleStateParam>(
        "DetectModuleStateInfos",
        [&](int32_t&, int32_t&, SDetectModuleStateParam& request) { request.results[0] = &record; });

    SModuleLabelRead read;
    std::memset(&read, 0xEE, sizeof read);
    read.scIndex = 2;
    read.portIndex = 5;
    read.rcvIndex = 0x1207;
    read.moduleIndex = 0x104;
    read.moduleGroup = 0x201;
    EXPECT_EQ(HVNModuleReadLabel(&read), 0);
    ExpectOneCall(rcvOp.log, "DetectModuleStateInfos",
                  {Val<int32_t>(2), Val<int32_t>(5), As<SDetectModuleStateParam>([](const SDetectModuleStateParam& p) {
                       EXPECT_EQ(p.mode, 8);
                       EXPECT_EQ(p.card, 0x07);
                       EXPECT_EQ(p.moduleIndex, 0x04);
                       EXPECT_EQ(p.moduleGroup, 0x01);
                       // Packed fields are copied out before they are compared.
                       const SRcvModuleStateRecord* named = p.results[0];
                       const SProgressRange* marker = p.marker;
                       EXPECT_EQ(named, nullptr);
                       EXPECT_EQ(p.threaded, 0);
                       EXPECT_EQ(marker, nullptr);
                   })},
                  "HVNModuleReadLabel");
    EXPECT_EQ(std::memcmp(read.label, record.entries[1].bytes + 25, 512), 0);

    const std::vector<uint8_t> untouched(512, 0xEE);
    std::memset(read.label, 0xEE, sizeof read.label);
    read.moduleIndex = 9;
    EXPECT_EQ(HVNModuleReadLabel(&read), 0);
    EXPECT_EQ(std::vector<uint8_t>(read.label, read.label + 512), untouched);

    read.moduleIndex = 3;
    rcvOp.SetResult("DetectModuleStateInfos", kWriteFailed);
    EXPECT_EQ(HVNModuleReadLabel(&read), kWriteFailed);
    EXPECT_EQ(std::vector<uint8_t>(read.label, read.label + 512), untouched);
}

// Protects: the two sends from files refuse a null path or card list with
// 0xE0830001 before anything else happens, with or without a device.
TEST_F(ReceiverFlat, FromFileSendsRefuseNullPointersFirst)
{
    const int cards[1] = {0};
    for (bool device : {true, false}) {
        if (!device)
            NoDevice();
        EXPECT_EQ(HVNReceiverSaveBasicParamFromFile(nullptr, 0, 0, cards, 1), kNullArg);
        EXPECT_EQ(HVNReceiverSaveBasicParamFromFile("p.rcvp", 0, 0, nullptr, 1), kNullArg);
        EXPECT_EQ(HVNReceiverSaveRcvLayoutFromFile(nullptr, 1, 1), kNullArg);
    }
    EXPECT_TRUE(rcvOp.log.Calls().empty()) << rcvOp.log.Text();
}

// Protects: without a current device every card-operation function returns
// 0xE0830040 and sends nothing, the getters 0 or null (the enable-correct
// getter 0), the out values stay as they were, and the keeper, layout and
// upgrade functions still reach their managers.
TEST_F(ReceiverFlat, NothingReachesTheCardsWithoutADevice)
{
    NoDevice();
    const std::vector<const CCallLog*> logs = {&rcvOp.log, &rcvInfo.log};
    ExpectAbsent(ReceiverRows(), logs);
    ExpectAbsent(ModuleRows(), logs);
    const std::vector<std::function<int32_t()>> alsoAbsent = {
        [] { return HVNReceiverSetName(1, 2, 3, "name"); },
        [] {
            char text[4] = "abc";
            const int32_t result = HVNReceiverGetName(1, 2, 3, text, 4);
            EXPECT_STREQ(text, "abc");
            return result;
        },
    };
    for (const auto& call : alsoAbsent)
        EXPECT_EQ(call(), kNoObject);
    EXPECT_EQ(clock.TotalSleptUs(), 0);

    char text[8] = "keep";
    const std::vector<std::pair<const char*, int64_t>> getters = {
        {"HVNReceiverGetCount", HVNReceiverGetCount()},
        {"HVNReceiverGetCountEx", HVNReceiverGetCountEx(-1, -1)},
        {"HVNReceiverGetInfo", reinterpret_cast<intptr_t>(HVNReceiverGetInfo(0))},
        {"HVNReceiverGetInfoEx", reinterpret_cast<intptr_t>(HVNReceiverGetInfoEx(-1, -1, -1))},
        {"HVNReceiverGetTypeNameAndVersion", HVNReceiverGetTypeNameAndVersion(0, 0, 0, text, 8)},
        {"HVNReceiverIsAllSupportVirtualCali", HVNReceiverIsAllSupportVirtualCali(-1, -1)},
        {"HVNReceiverGetEnableCorrect", HVNReceiverGetEnableCorrect(0, 0, 0)},
        {"HVNModuleGetCount", HVNModuleGetCount()},
        {"HVNModuleGetCountEx", HVNModuleGetCountEx(-1, -1)},
        {"HVNModuleGetStateInfo", reinterpret_cast<intptr_t>(HVNModuleGetStateInfo(0))},
        {"HVNModuleGetStateInfoEx", reinterpret_cast<intptr_t>(HVNModuleGetStateInfoEx(-1, -1, -1))},
        {"HVNModuleGetMonitorInfo", reinterpret_cast<intptr_t>(HVNModuleGetMonitorInfo(0))},
        {"HVNModuleGetMonitorInfoEx", reinterpret_cast<intptr_t>(HVNModuleGetMonitorInfoEx(-1, -1, -1))},
    };
    for (const auto& g : getters)
        EXPECT_EQ(g.second, 0) << g.first;
    EXPECT_STREQ(text, "keep");
    for (const CCallLog* log : logs)
        EXPECT_TRUE(log->Calls().empty()) << log->Text();

    for (const SOpRow& row : KeeperRows())
        keeper.SetResult<int32_t>(row.slot, keeperResult);
    ExpectForwarded(KeeperRows(), keeper.log, keeperResult);
    layout.SetResult<uint16_t>("GetRcvCount", uint16_t(2));
    EXPECT_EQ(HVNReceiverRcvLayoutGetRcvCount(), 2);
    EXPECT_EQ(HVNReceiverGetUpgradeCmdData(nullptr), 0);
    EXPECT_EQ(upgradeCmds.log.Names(), std::vector<std::string>{"GetUpgradeCmdData"});
}

// Protects: without the keeper, layout manager or upgrade manager each
// function answers its own absent result.
TEST_F(ReceiverFlat, ManagersAbsent)
{
    manager.SetRcvManagers(nullptr, nullptr, nullptr);
    for (const SOpRow& row : KeeperRows())
        EXPECT_EQ(row.call(), kNullArg) << row.function;
    EXPECT_EQ(HVNReceiverGetUpgradeCmdData(nullptr), kNullArg);
    SRcvLayoutInfo cards[1];
    int count = 1;
    EXPECT_EQ(HVNReceiverRcvLayoutInitFromRcv(0, 0), kNoObject);
    EXPECT_EQ(HVNReceiverRcvLayoutInitFromFile("layout"), 0);
    EXPECT_EQ(HVNReceiverRcvLayoutGetRcvCount(), 0);
    EXPECT_EQ(HVNReceiverRcvLayoutGetRcvInfo(cards, &count), 0);
    EXPECT_EQ(count, 0);  // nothing written
    HVNReceiverRcvLayoutInit(2);
    EXPECT_EQ(HVNReceiverRcvLayoutSetSenderInfo(nullptr, 0), 0);
    EXPECT_EQ(HVNReceiverRcvLayoutSetRcvInfo(nullptr, 0), 0);
    EXPECT_EQ(HVNReceiverRcvLayoutSaveToDevice(1, 0, 0), kNullArg);
    EXPECT_EQ(HVNReceiverRcvLayoutSaveToFile("layout"), kNullArg);
}

// Protects: a C caller's shutter-sync and swap records passed by value
// reach the keeper with the caller's bytes.
TEST_F(ReceiverFlat, KeeperRecordsByValueFromCArriveWhole)
{
    const SShutterSyncInitParam shutterSync = Pattern<SShutterSyncInitParam>(0x21);
    const SSmartSwapSetting swap = Pattern<SSmartSwapSetting>(0x43);
    FlatCCallReceiverByValue(&shutterSync, &swap);
    const auto calls = keeper.log.Calls();
    ASSERT_EQ(calls.size(), 2u) << keeper.log.Text();
    EXPECT_EQ(calls[0].name, "InitParamFromShutterSyncFile");
    EXPECT_EQ(FieldBytes<SShutterSyncInitParam>(calls[0].args.at(0).bytes.data()),
              FieldBytes<SShutterSyncInitParam>(&shutterSync));
    EXPECT_EQ(calls[1].name, "EnableSmartSettingDataSwap");
    EXPECT_EQ(FieldBytes<SSmartSwapSetting>(calls[1].args.at(3).bytes.data()), FieldBytes<SSmartSwapSetting>(&swap));
}

} // namespace
} // namespace flattest
