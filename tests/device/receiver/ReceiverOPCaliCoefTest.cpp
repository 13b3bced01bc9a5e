// The calibration coefficient operations of the card operations: which call
// of the calibration transfer each forwarder and launcher makes with which
// option bytes (a recording transfer in CaliDataIO's place), how the
// launchers of kinds 11 and 13 run and refuse, the transfer made anew after
// its release, and the three parameter packs sent at once.
#include "receiver/ReceiverOP.h"

#include "calibration/transfer/CaliDataIO.h"
#include "support/ReceiverOPFixture.h"
#include "support/RecordingCaliTransfer.h"
#include "support/TaskGate.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using tqtest::Arg;
using tqtest::SCaliCall;

namespace {

constexpr int32_t kAnswer = 0x1234;

// Option bytes 0x11 .. 0x17 (0x21 .. 0x26 for the read-backs), so each byte
// is known by its value wherever it lands.
SSendOrSaveCaliCoefParam SendRecord(uint8_t option1)
{
    SSendOrSaveCaliCoefParam p;
    p.option1 = option1;
    p.option2 = 0x12;
    p.option3 = 0x13;
    p.option4 = 0x14;
    p.option5 = 0x15;
    p.option6 = 0x16;
    p.option7 = 0x17;
    return p;
}

template <typename T>
T ReadRecord(void* target)
{
    T p;
    p.option1 = 0x21;
    p.option2 = 0x22;
    p.option3 = 0x23;
    p.option4 = 0x24;
    p.option5 = 0x25;
    p.option6 = 0x26;
    p.target = target;
    return p;
}

struct SCaliRow {
    const char* what;
    int32_t kind;   // long-operation kind, -1 for the forwarders
    std::function<int32_t(IReceiverOP&)> call;
    SCaliCall expected;
};

} // namespace

// Protects the whole mapping: every forwarder and launcher makes exactly one
// call of the transfer, with the arguments in the transfer's order and the
// option bytes its row names, and hands back the transfer's result (the
// launchers also store it for their kind).
TEST(ReceiverOPCaliCoef, EachOperationMakesItsCallWithItsOptionBytes)
{
    tqtest::CScopedRecordingCali cali;
    tqtest::CReceiverOPFixture f;
    cali.Log().SetResult(kAnswer);

    auto* coef = reinterpret_cast<CColorCorrectCoef*>(0x1000);
    const char* path = "/tmp/coef.bin";
    float buffer[4] = {};
    int32_t w = 0, h = 0;
    const int32_t ports[2] = {3, 4};
    const int32_t cards[2] = {7, 8};
    const uint16_t values[2] = {0x0102, 0x0304};
    int target = 0;
    SSendOrSaveCaliCoefParam send = SendRecord(0x11);
    SSendOrSaveCaliCoefParam sendByPort = SendRecord(0);
    SReadCaliCoefParamEx readEx = ReadRecord<SReadCaliCoefParamEx>(&target);
    SReadCaliCoefParam read = ReadRecord<SReadCaliCoefParam>(&target);
    const int64_t none = 0;   // no progress window: every launcher runs here

    const std::vector<SCaliRow> rows = {
        {"CaliAttachCoef", -1, [&](IReceiverOP& op) { return op.CaliAttachCoef(7, coef); },
         {"AttachBrightCoef", {7, Arg(coef)}}},
        {"CaliSetCoefOrigin", -1, [&](IReceiverOP& op) { return op.CaliSetCoefOrigin(3, 4); },
         {"SetCoefOrigin", {3, 4}}},
        {"CaliSelectDevice", -1, [&](IReceiverOP& op) { return op.CaliSelectDevice(2); }, {"SetSenderIndex", {2}}},
        {"CaliInit", -1, [&](IReceiverOP& op) { return op.CaliInit(2, 640, 480, true, false); },
         {"CaliInit", {640, 480, 2, 1, 0}}},
        {"SendOrSaveCaliCoef", -1, [&](IReceiverOP& op) { return op.SendOrSaveCaliCoef(1, 2, 3, 4, buffer); },
         {"SetCaliCoefRegion", {Arg(buffer), 1, 2, 3, 4}}},
        {"CaliGetSizeFromCoefFile", -1, [&](IReceiverOP& op) { return op.CaliGetSizeFromCoefFile(path, 1, &w, &h); },
         {"CaliGetSizeFromCoefFile", {Arg(path), Arg(&w), Arg(&h), 1}}},
        {"CaliLoadCoefFromFile", -1, [&](IReceiverOP& op) { return op.CaliLoadCoefFromFile(path, 8, 6, 1, buffer); },
         {"CaliLoadCoefFromFile", {Arg(buffer), 8, 6, 1, Arg(path)}}},
        {"CaliSaveCoefToFile", -1,
         [&](IReceiverOP& op) { return op.CaliSaveCoefToFile(path, 10, 9, 1, 2, 3, 4, 1, buffer); },
         {"CaliSaveCoefToFile", {Arg(buffer), 10, 9, 1, 2, 3, 4, 1, Arg(path)}}},
        {"SendOrSaveModuleCaliCoef", -1, [&](IReceiverOP& op) { return op.SendOrSaveModuleCaliCoef(5, 6, send); },
         {"SendOrSaveModuleCaliCoef", {none, 5, 6, 0x12, 0x13, 0x16}}},
        {"ReadbackModuleCaliCoef", -1, [&](IReceiverOP& op) { return op.ReadbackModuleCaliCoef(5, 6, read); },
         {"ReadbackModuleCaliCoef", {none, 0x21, 5, 6, Arg(&target), 0x22, 0x25}}},
        {"SendOrSaveVirtualCaliCoef", -1,
         [&](IReceiverOP& op) { return op.SendOrSaveVirtualCaliCoef(1, 2, 3, 4, buffer); },
         {"SetVirtualCaliCoefRegion", {Arg(buffer), 1, 2, 3, 4}}},
        {"CaliGetSizeFromVirtualCoefFile", -1,
         [&](IReceiverOP& op) { return op.CaliGetSizeFromVirtualCoefFile(path, 0, &w, &h); },
         {"CaliGetSizeFromVirtualCoefFile", {Arg(path), Arg(&w), Arg(&h), 0}}},
        {"CaliLoadVirtualChromaCoefFromFile", -1,
         [&](IReceiverOP& op) { return op.CaliLoadVirtualChromaCoefFromFile(path, 8, 6, buffer); },
         {"CaliLoadVirtualChromaCoefFromFile", {Arg(buffer), 8, 6, Arg(path)}}},
        {"CaliLoadVirtualBrightCoefFromFile", -1,
         [&](IReceiverOP& op) { return op.CaliLoadVirtualBrightCoefFromFile(path, 8, 6, buffer); },
         {"CaliLoadVirtualBrightCoefFromFile", {Arg(buffer), 8, 6, Arg(path)}}},
        {"CaliSaveVirtualChromaCoefToFile", -1,
         [&](IReceiverOP& op) { return op.CaliSaveVirtualChromaCoefToFile(path, 10, 9, 1, 2, 3, 4, buffer); },
         {"CaliSaveVirtualChromaCoefToFile", {Arg(buffer), 10, 9, 1, 2, 3, 4, Arg(path)}}},
        {"CaliSaveVirtualBrightCoefToFile", -1,
         [&](IReceiverOP& op) { return op.CaliSaveVirtualBrightCoefToFile(path, 10, 9, 1, 2, 3, 4, buffer); },
         {"CaliSaveVirtualBrightCoefToFile", {Arg(buffer), 10, 9, 1, 2, 3, 4, Arg(path)}}},
        {"RunCaliCoefTransfer", 11, [&](IReceiverOP& op) { return op.RunCaliCoefTransfer(ports, cards, 2, send); },
         {"RunCaliCoefTransfer", {none, 2, Arg(ports), Arg(cards), 0x12, 0x13, 0x16, 0x17}}},
        {"RunCaliCoefTransferByRcv per card", 11,
         [&](IReceiverOP& op) { return op.RunCaliCoefTransferByRcv(ports, cards, 9, send); },
         {"SendOrSaveCaliCoefByRcvEx", {none, 0x12, 3, 7, 0x14, 0x15}}},
        {"RunCaliCoefTransferByRcv by port", 11,
         [&](IReceiverOP& op) { return op.RunCaliCoefTransferByRcv(ports, cards, 9, sendByPort); },
         {"SendOrSaveCaliCoefByRcv", {none, 3, 7, 0x12, 0x14, 0x15}}},
        {"RunCaliCoefTransferByList", 11,
         [&](IReceiverOP& op) { return op.RunCaliCoefTransferByList(ports, cards, values, 2, send); },
         {"SendOrSaveCaliCoefByList", {none, 2, Arg(ports), Arg(cards), Arg(values), 0x12, 0x13, 0x16}}},
        {"RunCaliCoefTransferByListEx", 11,
         [&](IReceiverOP& op) { return op.RunCaliCoefTransferByListEx(ports, cards, values, 2, send); },
         {"SendOrSaveCaliCoefByList2", {none, 2, Arg(ports), Arg(cards), Arg(values), 0x12, 0x14, 0x15}}},
        {"ReadbackCaliCoef", 13, [&](IReceiverOP& op) { return op.ReadbackCaliCoef(ports, cards, 9, readEx); },
         {"ReadbackCaliCoef", {none, 0x21, 3, 7, Arg(&target), 0x22, 0x25, 0x26}}},
        {"ReadbackCaliCoefOfCard", 13,
         [&](IReceiverOP& op) { return op.ReadbackCaliCoefOfCard(ports, cards, 9, read); },
         {"ReadbackCaliCoefEx", {none, 3, 7, Arg(&target), 0x23, 0x24}}},
        {"ReadbackCaliCoefByList one card", 13,
         [&](IReceiverOP& op) { return op.ReadbackCaliCoefByList(ports, cards, values, 1, read); },
         {"ReadbackCaliCoefByList", {none, 0x21, 3, 7, 0x0102, Arg(&target)}}},
        {"ReadbackCaliCoefByList modules", 13,
         [&](IReceiverOP& op) { return op.ReadbackCaliCoefByList(ports, cards, values, -1, read); },
         {"ReadbackModuleCaliCoef", {none, 0x21, 3, 7, Arg(&target), 0x22, 0x25}}},
        {"ReadbackCaliCoefByListEx", 13,
         [&](IReceiverOP& op) { return op.ReadbackCaliCoefByListEx(ports, cards, values, 1, read); },
         {"ReadbackCaliCoefByList2", {none, 3, 7, 0x0102, Arg(&target), 0x23, 0x24}}},
    };
    IReceiverOP& op = *f.op;
    for (const SCaliRow& row : rows) {
        SCOPED_TRACE(row.what);
        cali.Log().Clear();
        EXPECT_EQ(kAnswer, row.call(op));
        EXPECT_EQ(std::vector<SCaliCall>{row.expected}, cali.Calls());
        if (row.kind >= 0) {
            EXPECT_TRUE(f.table.IsIdle(row.kind));
            EXPECT_EQ(kAnswer, f.table.GetResult(row.kind));
        }
    }
    // The transfer option goes through; the operation answers 0 whatever.
    cali.Log().Clear();
    EXPECT_EQ(0, op.CaliSetTransferOption(9));
    const std::vector<SCaliCall> option = {{"SetTransferOption", {9}}};
    EXPECT_EQ(option, cali.Calls());
}

// Protects the launch rules of kinds 11 and 13: a progress window starts the
// worker (0 at once, the result stored), a running kind refuses a second
// start and leaves the running one alone, and the read-backs by list answer
// 1 without any call for a mode count they do not know.
TEST(ReceiverOPCaliCoef, LaunchesByTheProgressWindow)
{
    tqtest::CScopedRecordingCali cali;
    tqtest::CReceiverOPFixture f;
    cali.Log().SetResult(kAnswer);
    tqtest::CTaskGate gate;
    gate.Close();
    cali.Log().onCall = [&](const std::string&) { gate.Pass(); };

    const int32_t ports[1] = {0};
    const int32_t cards[1] = {1};
    SProgressRange range;
    SSendOrSaveCaliCoefParam send = SendRecord(0);
    send.progress = &range;
    ASSERT_EQ(0, f.op->RunCaliCoefTransfer(ports, cards, 1, send));
    for (int i = 0; i < 5000 && gate.Inside() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(1, gate.Inside());
    SSendOrSaveCaliCoefParam again = SendRecord(0);
    EXPECT_EQ(hvn::E_OP_RUNNING, f.op->RunCaliCoefTransfer(ports, cards, 1, again));
    EXPECT_EQ(hvn::E_OP_RUNNING, f.op->RunCaliCoefTransferByList(ports, cards, nullptr, 1, again));
    gate.Open();
    ASSERT_TRUE(f.WaitIdle(CReceiverOP::kOpCaliSend));
    EXPECT_EQ(kAnswer, f.table.GetResult(CReceiverOP::kOpCaliSend));
    ASSERT_EQ(1u, cali.Calls().size());
    EXPECT_EQ(Arg(&range), cali.Calls()[0].args[0]);
    cali.Log().onCall = nullptr;

    cali.Log().Clear();
    const uint16_t values[1] = {5};
    SReadCaliCoefParam read = ReadRecord<SReadCaliCoefParam>(nullptr);
    EXPECT_EQ(1, f.op->ReadbackCaliCoefByList(ports, cards, values, 2, read));
    EXPECT_EQ(1, f.op->ReadbackCaliCoefByListEx(ports, cards, values, -1, read));
    EXPECT_EQ(1, f.table.GetResult(CReceiverOP::kOpCaliRead));
    EXPECT_TRUE(cali.Calls().empty());
}

// Protects the life of the transfer: after its release the launchers make
// none (their kinds end with 0xE0830001, nothing called), the forwarders
// make a new one and the launchers use it from then on.
TEST(ReceiverOPCaliCoef, ReleasedTransferIsMadeAgainByForwardersOnly)
{
    tqtest::CScopedRecordingCali cali;
    tqtest::CReceiverOPFixture f;
    EXPECT_EQ(1, cali.Log().Made());
    EXPECT_EQ(0, f.op->CaliRelease());
    EXPECT_EQ(0, f.op->CaliRelease());
    EXPECT_EQ(1, cali.Log().Resets());
    EXPECT_EQ(nullptr, f.op->GetCaliTransfer());

    const int32_t ports[1] = {0};
    const int32_t cards[1] = {0};
    const uint16_t values[1] = {0};
    SSendOrSaveCaliCoefParam send = SendRecord(1);
    SReadCaliCoefParamEx readEx = ReadRecord<SReadCaliCoefParamEx>(nullptr);
    SReadCaliCoefParam read = ReadRecord<SReadCaliCoefParam>(nullptr);
    const std::vector<std::pair<int32_t, std::function<int32_t()>>> launchers = {
        {11, [&] { return f.op->RunCaliCoefTransfer(ports, cards, 1, send); }},
        {11, [&] { return f.op->RunCaliCoefTransferByRcv(ports, cards, 1, send); }},
        {11, [&] { return f.op->RunCaliCoefTransferByList(ports, cards, values, 1, send); }},
        {11, [&] { return f.op->RunCaliCoefTransferByListEx(ports, cards, values, 1, send); }},
        {13, [&] { return f.op->ReadbackCaliCoef(ports, cards, 1, readEx); }},
        {13, [&] { return f.op->ReadbackCaliCoefOfCard(ports, cards, 1, read); }},
        {13, [&] { return f.op->ReadbackCaliCoefByList(ports, cards, values, 1, read); }},
        {13, [&] { return f.op->ReadbackCaliCoefByListEx(ports, cards, values, 1, read); }},
    };
    for (size_t i = 0; i < launchers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hvn::E_NULL_ARG, launchers[i].second());
        EXPECT_EQ(hvn::E_NULL_ARG, f.table.GetResult(launchers[i].first));
        EXPECT_TRUE(f.table.IsIdle(launchers[i].first));
    }
    EXPECT_TRUE(cali.Calls().empty());
    EXPECT_EQ(1, cali.Log().Made());

    EXPECT_EQ(0, f.op->CaliSetCoefOrigin(1, 1));
    EXPECT_EQ(2, cali.Log().Made());
    EXPECT_EQ(0, launchers[0].second());
    ASSERT_EQ(2u, cali.Calls().size());
    EXPECT_EQ("RunCaliCoefTransfer", cali.Calls()[1].name);
}

// Protects the product wiring: without a test's factory the transfer is
// CaliDataIO, which checks what it offers: the card-list send is refused
// for want of a card (0xE0830041) before anything is sent.
TEST(ReceiverOPCaliCoef, ProductTransferIsCaliDataIO)
{
    tqtest::CReceiverOPFixture f;
    ASSERT_NE(nullptr, f.op->GetCaliDataIO());
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->CaliSetCoefOrigin(-1, 0));
    EXPECT_EQ(0, f.op->CaliSetCoefOrigin(5, 6));
    EXPECT_EQ(5, f.op->GetCaliDataIO()->OriginX());
    const int32_t ports[1] = {0};
    const int32_t cards[1] = {0};
    SSendOrSaveCaliCoefParam send;
    EXPECT_EQ(hvn::E_NO_RECEIVER, f.op->RunCaliCoefTransfer(ports, cards, 1, send));
    EXPECT_EQ(hvn::E_NO_RECEIVER, f.table.GetResult(CReceiverOP::kOpCaliSend));
    // The card-level read-back is offered: without a card record it is refused as such.
    std::vector<float> cells(9);
    SReadCaliCoefParamEx read;
    read.target = cells.data();
    EXPECT_EQ(hvn::E_NO_RECEIVER, f.op->ReadbackCaliCoef(ports, cards, 1, read));
    // So are the whole-card read-back (no record: 0xE0830000) and the
    // coefficient files (a rectangle one pixel past the buffer).
    SReadCaliCoefParam readCard;
    readCard.target = cells.data();
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->ReadbackCaliCoefOfCard(ports, cards, 1, readCard));
    EXPECT_EQ(hvn::E_BAD_ARG, f.op->CaliSaveCoefToFile("unused.9f", 1, 1, 0, 0, 2, 1, 1, cells.data()));
    EXPECT_TRUE(f.path.Commands().empty());
    f.op->CaliRelease();
    EXPECT_EQ(nullptr, f.op->GetCaliDataIO());
    EXPECT_EQ(0, f.op->CaliSetCoefOrigin(2, 2));
    ASSERT_NE(nullptr, f.op->GetCaliDataIO());
    EXPECT_EQ(2, f.op->GetCaliDataIO()->OriginX());
}

namespace {

// Card operations whose parameter packs can be made to fail.
class CFailingBasicBuilder : public CSendAndSaveRcvParam {
public:
    using CSendAndSaveRcvParam::CSendAndSaveRcvParam;
    int GetBasicParamPack(unsigned char*) override { return hvn::E_NULL_ARG; }
};

class CPackFailingOP : public CReceiverOP {
public:
    using CReceiverOP::CReceiverOP;
    bool failBasic = false;

protected:
    std::unique_ptr<CSendAndSaveRcvParam> MakePackBuilder(CHWParamRcvGeneral* param) override
    {
        if (failBasic)
            return std::make_unique<CFailingBasicBuilder>(param);
        return CReceiverOP::MakePackBuilder(param);
    }
};

} // namespace

// Protects the packs sent at once: the basic pack alone, or with the chip
// custom-plus and data-swap packs in that order, each 260 bytes in the bulk
// mode; a basic pack that cannot be built sends nothing.
TEST(ReceiverOPCaliCoef, BasicParamPacksByFlags)
{
    tqtest::CReceiverOPFixture f;
    CPackFailingOP op(nullptr, &f.deviceInfo, &f.path, &f.table);
    CHWParamRcvGeneral general(nullptr, nullptr);
    SRcvParamPackSelect select;
    select.param = &general;

    ASSERT_EQ(0, op.SendBasicParamPacks(1, 3, 0, &select));
    std::vector<tqtest::SPathCommand> sent = f.path.Commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0x8082u, sent[0].cmd);
    EXPECT_EQ(1, sent[0].target);
    EXPECT_EQ(2, sent[0].option);
    EXPECT_EQ(3, sent[0].param1);
    EXPECT_EQ(0, sent[0].param2);
    ASSERT_EQ(260u, sent[0].data.size());
    EXPECT_EQ(5, sent[0].data[0]);
    EXPECT_EQ(0, sent[0].data[3]);

    f.path.ClearCommands();
    select.flags = 3;
    ASSERT_EQ(0, op.SendBasicParamPacks(1, 3, 0, &select));
    sent = f.path.Commands();
    ASSERT_EQ(3u, sent.size());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(260u, sent[i].data.size());
        EXPECT_EQ(5, sent[i].data[0]);
        EXPECT_EQ(i, sent[i].data[3]);
    }

    // A failed send does not stop the others; the last one tells.
    f.path.ClearCommands();
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(0, op.SendBasicParamPacks(1, 3, 0, &select));
    EXPECT_EQ(3u, f.path.Commands().size());

    f.path.ClearCommands();
    op.failBasic = true;
    EXPECT_EQ(hvn::E_NULL_ARG, op.SendBasicParamPacks(1, 3, 0, &select));
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(hvn::E_BAD_ARG, op.SendBasicParamPacks(1, 3, 0, nullptr));
}
