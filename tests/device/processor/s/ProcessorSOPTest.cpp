// The S operations object against the scripted command path: detection into
// the S information, target bytes, settings payloads, flash frames and the
// transfer workers on the virtual clock.
#include "processor/s/ProcessorSOP.h"

#include "TQHVNDevice/RcvLayoutSenderRecord.h"
#include "TQHVNDevice/ResultCodes.h"
#include "funccard/FuncCardInfo.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/OperationTable.h"
#include "processor/s/ProcessorSInfo.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"
#include "edid/EdidBlock.h"
#include "rcvparam/HWParamSendingCard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kType = 7;

// A 512-byte detection reply of an S processor.
Bytes DetectReply(int32_t type = kType, bool last = false)
{
    Bytes r(512, 0);
    r[0] = 0xAA;
    r[0x50] = 0x33;
    r[0x51] = uint8_t(type);
    r[0x8A] = last ? 1 : 0;
    return r;
}

// Lets tests refuse or empty the multi-target operations.
class TestPath : public CScriptedCommandPath {
public:
    enum class EMulti { Normal, Refuse, Empty };
    EMulti multi = EMulti::Normal;
    int32_t QueryCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                          uint8_t param2, const void* data, int32_t dataLen, int32_t timeoutMs,
                          std::vector<SCmdReply*>& replies) override
    {
        if (multi == EMulti::Refuse)
            return 0;
        if (multi == EMulti::Empty)
            return 1;
        return CScriptedCommandPath::QueryCmdMulti(targets, cmd, option, param1, param2, data, dataLen, timeoutMs,
                                                   replies);
    }
    int32_t SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                         uint8_t param2, const void* data, int32_t dataLen,
                         std::vector<SCmdReply*>& replies) override
    {
        if (multi == EMulti::Refuse)
            return 0;
        return CScriptedCommandPath::SendCmdMulti(targets, cmd, option, param1, param2, data, dataLen, replies);
    }
};

// One S device set's information and operations over a scripted path.
struct SFixture {
    explicit SFixture(int32_t deviceClass = 17, int32_t subType = 0)
    {
        SDeviceLink link;
        link.deviceClass = deviceClass;
        link.altClass = true;
        link.processorType = 1;
        link.subType = subType;
        link.typeCode = kType;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorSOP>(info.get(), &path, &table);
    }
    CProcessorSInfo& SInfo() { return *static_cast<CProcessorSInfo*>(info->GetProcessorInfo()->GetProcessorSInfo()); }
    CFuncCardInfo& Cards() { return *static_cast<CFuncCardInfo*>(info->GetFuncCardInfo()); }
    void AddRecord(int32_t id, int32_t ports = 2)
    {
        auto* r = new SRcvLayoutSenderRecord(DefaultRcvLayoutSenderRecord());
        r->id = id;
        r->portCount = ports;
        SInfo().AddRecord(r);
    }
    std::vector<SPathCommand> Sent(uint32_t cmd)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : path.Commands())
            if (c.cmd == cmd)
                out.push_back(c);
        return out;
    }

    TestPath path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorSOP> op;
};

std::vector<int32_t> Ids(CProcessorSInfo& s)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < s.GetDeviceCount(); ++i)
        ids.push_back(s.GetIdByIndex(i));
    return ids;
}

SPrcDetectFlag Flag(uint8_t v)
{
    SPrcDetectFlag f;
    f.clearFirst = v;
    return f;
}

} // namespace

// Serial detection: one query per index until the last processor; mismatches skipped and reported.
TEST(ProcessorSOPDetect, SerialChain)
{
    {
        SFixture f;
        f.path.Script({0, DetectReply(kType, true)});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), 0);
        const auto q = f.Sent(0x8000);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].op, "QueryCmd");
        EXPECT_EQ(q[0].target, 0);
        EXPECT_EQ(q[0].param2, 2);
        EXPECT_EQ(q[0].timeoutMs, 500);
        EXPECT_EQ(q[0].capacity, 4096);
        EXPECT_EQ(Ids(f.SInfo()), std::vector<int32_t>{0});
    }
    {
        SFixture f;
        f.path.Script({0, DetectReply()});
        f.path.Script({0, DetectReply(kType + 1, true)});
        f.path.Script({0, DetectReply()});
        f.path.SetDefaultAnswer({0, DetectReply(kType + 1)});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_MODEL_DIFFERS);
        EXPECT_EQ(f.Sent(0x8000).size(), 15u);
        EXPECT_EQ(Ids(f.SInfo()), (std::vector<int32_t>{0, 2}));
    }
    {
        // A silent processor ends detection with its code; earlier records stay.
        SFixture f;
        f.path.Script({0, DetectReply()});
        f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), hvn::E_REPLY_TIMEOUT);
        EXPECT_EQ(f.Sent(0x8000).size(), 2u);
        EXPECT_EQ(Ids(f.SInfo()), std::vector<int32_t>{0});
    }
}

// The flag clears the card data before the first query; without it, after the last.
TEST(ProcessorSOPDetect, CardDataClearedBeforeOrAfter)
{
    for (uint8_t flag : {0, 1}) {
        SFixture f;
        f.AddRecord(9);
        auto* card = new SFuncCardInfo();
        std::memset(card, 0, sizeof(*card));
        f.Cards().AddInfo(card);
        std::vector<int32_t> seen;
        std::vector<int32_t> recordsSeen;
        f.path.SetResponder([&](const SPathCommand&) {
            seen.push_back(f.Cards().GetCount());
            recordsSeen.push_back(f.SInfo().GetDeviceCount());
            return SPathAnswer{0, DetectReply(kType, true)};
        });
        EXPECT_EQ(f.op->DetectAll(Flag(flag)), 0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], flag ? 0 : 1);
        EXPECT_EQ(recordsSeen[0], 1); // the old list stays readable during the exchange
        EXPECT_EQ(f.Cards().GetCount(), 0);
        EXPECT_EQ(Ids(f.SInfo()), std::vector<int32_t>{0});
    }
}

// Broadcast detection on a one-processor link: refusal, no answer and partly unusable answers.
TEST(ProcessorSOPDetect, BroadcastClass)
{
    {
        SFixture f(18);
        f.path.Script({0, DetectReply()});
        EXPECT_EQ(f.op->DetectAll(Flag(0)), 0);
        const auto q = f.Sent(0x8000);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].op, "QueryCmdMulti");
        EXPECT_EQ(q[0].targets, std::vector<int32_t>{-1});
        EXPECT_EQ(Ids(f.SInfo()), std::vector<int32_t>{-1});
    }
    SFixture refused(18);
    refused.path.multi = TestPath::EMulti::Refuse;
    EXPECT_EQ(refused.op->DetectAll(Flag(0)), hvn::E_MULTI_REFUSED);
    SFixture empty(18);
    empty.path.multi = TestPath::EMulti::Empty;
    EXPECT_EQ(empty.op->DetectAll(Flag(0)), hvn::E_NO_PRC_ANSWER);
}

// DetectOne replaces one record; a silent processor leaves none.
TEST(ProcessorSOPDetect, DetectOne)
{
    SFixture f;
    f.AddRecord(3);
    f.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(f.op->DetectOne(3), hvn::E_REPLY_TIMEOUT);
    EXPECT_FALSE(f.SInfo().IsDeviceExist(3));
    f.path.Script({0, DetectReply(kType + 1)});
    EXPECT_EQ(f.op->DetectOne(3), hvn::E_MODEL_DIFFERS);
    EXPECT_FALSE(f.SInfo().IsDeviceExist(3));
    Bytes reply = DetectReply();
    reply[0x25] = 77;
    f.path.Script({0, reply});
    EXPECT_EQ(f.op->DetectOne(3), 0);
    ASSERT_TRUE(f.SInfo().IsDeviceExist(3));
    EXPECT_EQ(f.SInfo().GetBrightness(3), 77);
    // The base dispatch reaches the same detection.
    IProcessorOP& base = *f.op;
    f.path.Script({0, DetectReply(kType, true)});
    EXPECT_EQ(base.DetectAll(1), 0);
    EXPECT_EQ(base.GetProcessorSOP(), static_cast<IProcessorSOP*>(f.op.get()));
    EXPECT_NE(base.GetProcessorSUpgrade(), nullptr);
    EXPECT_EQ(base.GetProcessorZOP(), nullptr);
}

// The target byte by device class, and the list send's broadcast forms and folding.
TEST(ProcessorSOPSend, TargetByteAndSendToProcessors)
{
    SFixture c17(17);
    SFixture c18(18);
    EXPECT_EQ(c17.op->TargetByte(3, 0xFF), 0x30);
    EXPECT_EQ(c18.op->TargetByte(3, 0xFF), 0);
    for (int32_t all : {-1, 0xFFFF, 255}) {
        EXPECT_EQ(c17.op->TargetByte(all, 0xFF), 0xFF);
        EXPECT_EQ(c17.op->TargetByte(all, 0xF0), 0xF0);
    }

    const int32_t all = 255;
    EXPECT_EQ(c17.op->SendToProcessors(0x8065, "\x01", 1, &all, 1), 0);
    auto sent = c17.Sent(0x8065);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].targets, std::vector<int32_t>{-1});
    EXPECT_EQ(sent[0].param2, 0);
    EXPECT_EQ(c17.op->SendToProcessors(0x8065, "\x01", 1, nullptr, 0), 0);
    const int32_t two[2] = {0, 1};
    c17.path.Script({0, {}});
    c17.path.Script({E_FAIL, {}});
    EXPECT_EQ(c17.op->SendToProcessors(0x8065, "\x01", 1, two, 2), hvn::E_MIXED_RESULTS);
    c17.path.multi = TestPath::EMulti::Refuse;
    EXPECT_EQ(c17.op->SendToProcessors(0x8065, "\x01", 1, two, 2), E_FAIL);
}

namespace {

struct SPayloadCase {
    const char* name;
    std::function<int32_t(CProcessorSOP&)> call;
    uint32_t cmd;
    Bytes expected; // whole payload
};

Bytes WithSum(Bytes b)
{
    b.back() = CProcessorOP::CalcCheckSum(b.data(), int32_t(b.size()));
    return b;
}

} // namespace

// Payload goldens of the setting commands.
TEST(ProcessorSOPSettings, PayloadGoldens)
{
    const int32_t all = -1;
    const int32_t one = 1;
    SSRtcTime rtc;
    rtc.year = 2024;
    rtc.month = 3;
    rtc.day = 9;
    rtc.dayOfWeek = 6;
    rtc.hour = 17;
    rtc.minute = 5;
    rtc.second = 59;
    SSTestMode test;
    test.mode = 1;
    test.valueA = 0x1234;
    test.valueB = 0x0056;
    SSPortAreas areas;
    areas.ports[0] = {0, 512, 1280, 512};
    SSBrightness half;
    half.percent = 50;
    SSBrightness halfLinear = half;
    halfLinear.linear = 1;
    SSColorTemperature white;
    white.red = white.green = white.blue = white.fourth = 0xFF;
    white.colourTemperature = 6500;
    SSIpAddr ip;
    ip.mode = 1;
    ip.address = 0xC0A8000A;
    SSDmxParam dmx;
    dmx.switches[0] = 1;
    dmx.switches[3] = 5;
    dmx.data[0] = 0xAB;

    Bytes rtcFrame = {0x99, 0x10, 0x00, 0x0E, 0x02, 0, 0, 0x24, 0x03, 0x09, 0x17, 0x05, 0x59, 0x06, 0};
    Bytes testFrame = {0x99, 0xF0, 0x00, 0x0B, 0x03, 0x00, 0x00, 0x01, 0x56, 0x12, 0x34, 0x34};
    Bytes areaFrame(56, 0);
    areaFrame[0] = 0x99;
    areaFrame[1] = 0x10;
    areaFrame[3] = 55;
    areaFrame[4] = 0xA7;
    areaFrame[6] = 0xFF;
    const uint8_t port0[8] = {0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05};
    std::memcpy(areaFrame.data() + 7, port0, 8);
    Bytes dmxPayload(31, 0);
    dmxPayload[0] = 0x09;
    dmxPayload[1] = 0xAB;

    const SPayloadCase cases[] = {
        {"show", [](CProcessorSOP& o) { return o.SetScreenShowOnOrOff(3, 1); }, 0x8007,
         {0x81, 0x11, 0x22, 0x33, 0x44, 0x01, 0x30, 0x00}},
        {"show all", [](CProcessorSOP& o) { return o.SetScreenShowOnOrOff(0xFFFF, 1); }, 0x8007,
         {0x81, 0x11, 0x22, 0x33, 0x44, 0x01, 0xFF, 0x00}},
        {"lock", [](CProcessorSOP& o) { return o.SetScreenLocked(2, 1); }, 0x8006,
         {0x84, 0x11, 0x22, 0x33, 0x44, 0x01, 0x20, 0x00}},
        {"output", [](CProcessorSOP& o) { return o.SetBanAllPortOutput(1, 7); }, 0x8042, {0x82, 0x10, 0x00, 0x07}},
        {"rtc", [&](CProcessorSOP& o) { return o.SetRTCBeginTime(1, rtc); }, 0x8036, WithSum(rtcFrame)},
        {"test mode", [&](CProcessorSOP& o) { return o.SetTestMode(all, test); }, 0x8028, testFrame},
        {"port area", [&](CProcessorSOP& o) { return o.SetPrcPortArea(1, areas); }, 0x8005, WithSum(areaFrame)},
        {"brightness gamma", [&](CProcessorSOP& o) { return o.SetBrightness(&one, 1, half); }, 0x800A, {193}},
        {"brightness linear", [&](CProcessorSOP& o) { return o.SetBrightness(&one, 1, halfLinear); }, 0x800A, {128}},
        {"colour temperature", [&](CProcessorSOP& o) { return o.SetColorTemperature(&one, 1, white); }, 0x8011,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x19, 0x64}},
        {"ip", [&](CProcessorSOP& o) { return o.SetIPAddr(&one, 1, ip); }, 0x804F,
         {0x01, 0x8B, 0x23, 0xC0, 0xA8, 0x00, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"dmx", [&](CProcessorSOP& o) { return o.SetDMXParam(&one, 1, dmx); }, 0x8066, dmxPayload},
        {"switch 8069 off", [&](CProcessorSOP& o) { return o.SetSwitch8069(&one, 1, 0); }, 0x8069, {1}},
        {"switch 8047 on", [&](CProcessorSOP& o) { return o.SetSwitch8047(&one, 1, 9); }, 0x8047, {3}},
        {"save", [&](CProcessorSOP& o) { return o.SaveSettings(&one, 1); }, 0x8033, {}},
        {"806A", [](CProcessorSOP& o) { return o.SetParam806A(1, 0x42); }, 0x806A,
         WithSum({0x99, 0x10, 0x00, 0x08, 0xA9, 0, 0, 0x42, 0})},
    };
    for (const SPayloadCase& c : cases) {
        SFixture f;
        EXPECT_EQ(c.call(*f.op), 0) << c.name;
        const auto sent = f.Sent(c.cmd);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].data, c.expected) << c.name;
    }

    // On a one-processor link the target byte is 0.
    SFixture c18(18);
    c18.op->SetScreenShowOnOrOff(3, 1);
    EXPECT_EQ(c18.Sent(0x8007)[0].data[6], 0);
}

// Out-of-range values and table commands to all processors send nothing.
TEST(ProcessorSOPSettings, RefusedBeforeSending)
{
    SFixture f;
    const int32_t one = 1;
    SSBrightness over;
    over.percent = 101;
    EXPECT_EQ(f.op->SetBrightness(&one, 1, over), hvn::E_VALUE_TOO_WIDE);
    over.percent = -1;
    EXPECT_EQ(f.op->SetBrightness(&one, 1, over), hvn::E_VALUE_TOO_WIDE);
    SSRealtimeColor colour;
    colour.brightness = 1.5f;
    EXPECT_EQ(f.op->SetRealtimeBrightColorTemp(1, colour), hvn::E_VALUE_TOO_WIDE);
    colour.brightness = std::nanf("");
    EXPECT_EQ(f.op->SetRealtimeBrightColorTemp(1, colour), hvn::E_VALUE_TOO_WIDE);
    uint8_t table[200] = {};
    SSPeriodBrightTable t;
    t.length = 200;
    t.pTable = table;
    for (int32_t all : {-1, 0xFFFF, 255}) {
        EXPECT_EQ(f.op->SetPeriodBrightTable(all, t), hvn::E_CHIP_UNSUPPORTED);
        EXPECT_EQ(f.op->GetPeriodBrightTable(all, &t), hvn::E_CHIP_UNSUPPORTED);
        EXPECT_EQ(f.op->SetTable8067(all, 0, SSTable8067()), hvn::E_CHIP_UNSUPPORTED);
    }
    EXPECT_TRUE(f.path.Commands().empty());

    // A table of 200 bytes sends its first 96.
    for (int i = 0; i < 200; ++i)
        table[i] = uint8_t(i);
    t.value = 9;
    EXPECT_EQ(f.op->SetPeriodBrightTable(2, t), 0);
    const auto sent = f.Sent(0x800E);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].data.size(), 102u);
    EXPECT_EQ(sent[0].data[1], 2);
    EXPECT_EQ(sent[0].data[5], 9);
    EXPECT_EQ(sent[0].data[6 + 95], 95);
}

// The period table read: a full reply fills the record; a short one leaves it as it was.
TEST(ProcessorSOPSettings, PeriodTableRead)
{
    SFixture f;
    uint8_t table[96] = {};
    SSPeriodBrightTable t;
    t.length = 96;
    t.pTable = table;
    Bytes reply(102, 0);
    reply[4] = 1;
    reply[5] = 0x33;
    reply[6] = 0x44;
    reply[101] = 0x55;
    f.path.Script({0, reply});
    EXPECT_EQ(f.op->GetPeriodBrightTable(1, &t), 0);
    EXPECT_EQ(t.enabled, 1);
    EXPECT_EQ(t.value, 0x33);
    EXPECT_EQ(table[0], 0x44);
    EXPECT_EQ(table[95], 0x55);
    const auto q = f.Sent(0x800F);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].timeoutMs, 200);
    EXPECT_EQ(q[0].capacity, 102);

    f.path.Script({0, Bytes(50, 0x77)});
    EXPECT_EQ(f.op->GetPeriodBrightTable(1, &t), hvn::E_MALFORMED);
    EXPECT_EQ(t.value, 0x33);
    EXPECT_EQ(table[0], 0x44);
}

namespace {

Bytes Confirm() { return Bytes{0xAA, 0x03}; }

} // namespace

// Flash frame address forms and the confirmation rule.
TEST(ProcessorSOPFlash, FrameAddressesAndConfirmation)
{
    SFixture f;
    using E = CProcessorSOP::EAddress;
    Bytes frame = f.op->FlashFrame(2, 0x23, E::Sector, false, 0x50000, 1, nullptr, 0);
    ASSERT_EQ(frame.size(), 262u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 5), (Bytes{0xAA, 0x23, 0x26, 0x00, 0x00}));
    EXPECT_EQ(frame[261], CProcessorOP::CalcCheckSum(frame.data(), 262));
    frame = f.op->FlashFrame(2, 0x67, E::Sector, true, 0x50000, 1, nullptr, 0);
    EXPECT_EQ(Bytes(frame.begin() + 2, frame.begin() + 5), (Bytes{0x20, 0x06, 0x00}));
    frame = f.op->FlashFrame(1, 0x85, E::Page, false, 0x50000, 4, nullptr, 0);
    EXPECT_EQ(Bytes(frame.begin() + 2, frame.begin() + 5), (Bytes{0x15, 0x04, 0x00}));
    frame = f.op->FlashFrame(1, 0x77, E::Page, true, 0x50000, 4, nullptr, 0);
    EXPECT_EQ(Bytes(frame.begin() + 2, frame.begin() + 5), (Bytes{0x10, 0x05, 0x04}));

    frame = f.op->FlashFrame(1, 0x23, E::Sector, false, 0x50000, 0, nullptr, 0);
    struct { Bytes reply; int32_t result; int32_t expected; } cases[] = {
        {{0xAA, 0x03}, 0, 0},
        {{0xAA, 0x13}, 0, 0},
        {{0xAA, 0x02}, 0, hvn::E_REPLY_MISMATCH},
        {{0xAA}, 0, hvn::E_REPLY_MISMATCH},
        {{}, hvn::E_REPLY_TIMEOUT, hvn::E_REPLY_TIMEOUT},
    };
    for (const auto& c : cases) {
        f.path.Script({c.result, c.reply});
        EXPECT_EQ(f.op->SendFlashFrame(1, frame), c.expected);
    }
    // To all processors: sent without waiting.
    f.path.ClearCommands();
    EXPECT_EQ(f.op->SendFlashFrame(-1, frame), 0);
    EXPECT_EQ(f.path.Commands()[0].op, "SendCmd");
}

// The marker block: erase, 100 ms, write of a block starting 77.
TEST(ProcessorSOPFlash, MarkerBlock)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SFixture f;
    f.path.SetDefaultAnswer({0, Confirm()});
    SSFlashParam p;
    p.base = 0x0102;
    EXPECT_EQ(f.op->WriteMarkerBlock(1, p), 0);
    const auto sent = f.Sent(0x8093);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Bytes(sent[0].data.begin(), sent[0].data.begin() + 5), (Bytes{0xAA, 0x70, 0x10, 0x01, 0x02}));
    EXPECT_EQ(Bytes(sent[1].data.begin(), sent[1].data.begin() + 7),
              (Bytes{0xAA, 0x72, 0x10, 0x01, 0x02, 0x77, 0x00}));
    EXPECT_EQ(clock.TotalSleptUs(), 100000);
}

// ProgramFlash: one erase, two pages (the second zero-padded), progress in thirds, 2 s slept.
TEST(ProcessorSOPFlash, ProgramFlashWorker)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SFixture f;
    std::vector<float> progress;
    f.path.SetResponder([&](const SPathCommand&) {
        progress.push_back(f.table.GetProgress(kOpFirmware));
        return SPathAnswer{0, Confirm()};
    });
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    SSFlashParam p;
    p.base = 0x50000;
    p.pData = data.data();
    p.length = 300;
    EXPECT_EQ(f.op->ProgramFlash(1, p), 0);
    const auto sent = f.Sent(0x8093);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].data[1], 0x23);
    EXPECT_EQ(sent[1].data[1], 0x85);
    EXPECT_EQ(sent[2].data[1], 0x85);
    EXPECT_EQ(Bytes(sent[2].data.begin() + 5, sent[2].data.begin() + 5 + 44), Bytes(data.begin() + 256, data.end()));
    EXPECT_EQ(Bytes(sent[2].data.begin() + 49, sent[2].data.begin() + 261), Bytes(212, 0));
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress[1], 0.0f);
    EXPECT_FLOAT_EQ(progress[2], 1.0f / 3);
    EXPECT_FLOAT_EQ(f.table.GetProgress(kOpFirmware), 2.0f / 3);
    EXPECT_EQ(clock.TotalSleptUs(), 2000000);
    EXPECT_TRUE(f.table.IsIdle(kOpFirmware));
    EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
}

// Range and data checks come before the first erase.
TEST(ProcessorSOPFlash, ChecksBeforeErase)
{
    SFixture f;
    Bytes data(12 * 65536, 1);
    SSFlashParam p;
    p.base = 0x50000;
    p.pData = data.data();
    p.length = 11 * 65536; // processor 2's sectors 5..15
    f.path.SetDefaultAnswer({0, Confirm()});
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    EXPECT_EQ(f.op->ProgramFlash(2, p), 0);
    f.path.ClearCommands();
    p.length = 11 * 65536 + 1; // a 12th sector would reach processor 3
    EXPECT_EQ(f.op->ProgramFlash(2, p), hvn::E_BAD_ARG);
    p.pData = nullptr;
    p.length = 10;
    EXPECT_EQ(f.op->ProgramFlash(2, p), hvn::E_UNKNOWN_SUBTYPE);
    p.base = 0xFFFFFF00;
    p.pData = data.data();
    p.length = 512;
    p.extended = 1;
    EXPECT_EQ(f.op->ProgramFlash(2, p), hvn::E_BAD_ARG);
    EXPECT_TRUE(f.path.Commands().empty());
}

// A launch while kind 18 runs is refused without sending; an asynchronous one reports through the table.
TEST(ProcessorSOPFlash, LaunchRules)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SFixture f;
    f.path.SetDefaultAnswer({0, Confirm()});
    Bytes data(300, 1);
    SSFlashParam p;
    p.base = 0x50000;
    p.pData = data.data();
    p.length = 300;
    ASSERT_EQ(f.table.Begin(kOpFirmware), 0);
    EXPECT_EQ(f.op->ProgramFlash(1, p), hvn::E_OP_RUNNING);
    EXPECT_TRUE(f.path.Commands().empty());
    f.table.End(kOpFirmware, true);

    p.progress = 1;
    EXPECT_EQ(f.op->ProgramFlash(1, p), 0);
    for (int i = 0; i < 500 && !f.table.IsIdle(kOpFirmware); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(f.table.IsIdle(kOpFirmware));
    EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
    EXPECT_FLOAT_EQ(f.table.GetProgress(kOpFirmware), 2.0f / 3);
    EXPECT_EQ(f.Sent(0x8093).size(), 3u);
}

namespace {

// A responder that answers detections with stage bits set from a given detection on.
struct SStageFake {
    int detections = 0;
    int stageAFrom = 1;  // 0: never
    int stageBFrom = 1;
    SPathAnswer operator()(const SPathCommand& c)
    {
        if (c.cmd != 0x8000)
            return {0, {}};
        ++detections;
        Bytes r = DetectReply(kType, true);
        if (stageAFrom && detections >= stageAFrom)
            r[0xAA] |= 0x10;
        if (stageBFrom && detections >= stageBFrom)
            r[0xAA] |= 0x01;
        return {0, r};
    }
};

} // namespace

// The firmware stream and its two waits.
TEST(ProcessorSOPFirmware, StreamAndStages)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    Bytes image(2048);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7);
    SSImageParam p;
    p.pData = image.data();
    p.length = 2048;
    p.processorCount = 1;
    {
        SFixture f;
        SStageFake fake;
        fake.stageBFrom = 3;
        f.path.SetResponder([&](const SPathCommand& c) { return fake(c); });
        EXPECT_EQ(f.op->UpgradeFirmware(1, p), 0);
        std::vector<uint32_t> order;
        for (const SPathCommand& c : f.path.Commands())
            if (c.cmd != 0x8000)
                order.push_back(c.cmd);
        EXPECT_EQ(order, (std::vector<uint32_t>{0x808D, 0x808E, 0x808E, 0x808F, 0x8090}));
        const auto data = f.Sent(0x808E);
        EXPECT_EQ(tq::LoadU32LE(data[0].data.data() + 7), 0u);
        EXPECT_EQ(tq::LoadU32LE(data[1].data.data() + 7), 1024u);
        EXPECT_EQ(data[1].data[15], image[1024]);
        const auto start = f.Sent(0x808D)[0].data;
        EXPECT_EQ(start, (Bytes{0x9F, 0x01, 0, 0, 16, 1, 0, 4, 0, 0, 0, 0x00, 0x08, 0, 0, 0}));
        const auto verify = f.Sent(0x8090)[0].data;
        EXPECT_EQ(tq::LoadU32LE(verify.data() + 15), Crc32(image.data(), image.size()));
        // Stage A at the first detection (t = 0), stage B at the third (second pass of its wait, t = 1000).
        EXPECT_EQ(fake.detections, 3);
        EXPECT_EQ(clock.TotalSleptUs(), (3 + 100 + 2000 + 1100 + 2000) * 1000);
        EXPECT_FLOAT_EQ(f.table.GetProgress(kOpFirmware), 1.0f);
    }
    {
        // Stage A never reported: E_FAIL once t reaches A = 506 (passes 0..500).
        SFixture f;
        SStageFake fake;
        fake.stageAFrom = 0;
        f.path.SetResponder([&](const SPathCommand& c) { return fake(c); });
        const int64_t before = clock.TotalSleptUs();
        EXPECT_EQ(f.op->UpgradeFirmware(1, p), E_FAIL);
        EXPECT_EQ(fake.detections, 1);
        EXPECT_EQ(clock.TotalSleptUs() - before, (3 + 600) * 1000);
        EXPECT_TRUE(f.Sent(0x8090).empty());
        EXPECT_EQ(f.table.GetResult(kOpFirmware), E_FAIL);
    }
    {
        SFixture f;
        SSImageParam bad = p;
        bad.processorCount = 0;
        EXPECT_EQ(f.op->UpgradeFirmware(1, bad), hvn::E_BAD_ARG);
        bad = p;
        bad.length = -5;
        EXPECT_EQ(f.op->UpgradeFirmware(1, bad), hvn::E_BAD_ARG);
        bad = p;
        bad.pData = nullptr;
        EXPECT_EQ(f.op->UpgradeFirmware(1, bad), hvn::E_UNKNOWN_SUBTYPE);
        EXPECT_TRUE(f.path.Commands().empty());
    }
}

// The flash image: erase, pages, close with the CRC, and the size and confirmation checks.
TEST(ProcessorSOPFirmware, FlashImage)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SFixture f;
    auto* r = new SRcvLayoutSenderRecord(DefaultRcvLayoutSenderRecord());
    r->id = 0;
    r->flashBase = 0x100000;
    r->flashSizeA = 300;
    r->flashSizeB = 100;
    f.SInfo().AddRecord(r);
    Bytes image(400, 0x5A);
    Bytes status(2 * kSStatusEntrySize, 0);
    SSImageParam p;
    p.pData = image.data();
    p.length = 400;
    p.pStatus = status.data();
    p.processorCount = 2;

    f.path.SetResponder([](const SPathCommand&) { return SPathAnswer{0, Bytes{0xAF, 0x03}}; });
    EXPECT_EQ(f.op->UpgradeFlashImage(3, p), 0);
    std::vector<uint32_t> order;
    for (const SPathCommand& c : f.path.Commands())
        order.push_back(c.cmd);
    EXPECT_EQ(order, (std::vector<uint32_t>{0x8094, 0x8095, 0x8095, 0x8097, 0x8000}));
    const auto close = f.Sent(0x8097)[0].data;
    Bytes padded(512, 0);
    std::memcpy(padded.data(), image.data(), 400);
    EXPECT_EQ(Bytes(close.begin(), close.begin() + 9), (Bytes{0xAF, 0x87, 0x03, 0x10, 0x00, 0x00, 0x00, 0x02, 0x00}));
    EXPECT_EQ(tq::LoadU32LE(close.data() + 9), Crc32(padded.data(), padded.size()));
    EXPECT_EQ(f.Sent(0x8000)[0].target, 3); // the upgraded processor confirms
    EXPECT_FLOAT_EQ(f.table.GetProgress(kOpFirmware), 1.0f);

    // Not confirmed after the close.
    f.path.ClearCommands();
    f.path.SetResponder([](const SPathCommand& c) {
        return SPathAnswer{0, c.cmd == 0x8000 ? Bytes{0xAA, 0x00} : Bytes{0xAF, 0x03}};
    });
    EXPECT_EQ(f.op->UpgradeFlashImage(3, p), hvn::E_FLASH_NOT_CONFIRMED);

    // An image that is not the flash's size: status 10, nothing erased.
    f.path.ClearCommands();
    p.length = 401;
    image.resize(401);
    p.pData = image.data();
    EXPECT_EQ(f.op->UpgradeFlashImage(3, p), E_FAIL);
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(tq::LoadU16LE(status.data() + kSStatusOffset), 10);
    EXPECT_EQ(tq::LoadU16LE(status.data() + kSStatusEntrySize + kSStatusOffset), 10);

    // A failed erase marks status 3.
    p.length = 400;
    f.path.SetResponder([](const SPathCommand&) { return SPathAnswer{0, Bytes{0xAF, 0x00}}; });
    EXPECT_EQ(f.op->UpgradeFlashImage(3, p), hvn::E_REPLY_MISMATCH);
    EXPECT_EQ(tq::LoadU16LE(status.data() + kSStatusOffset), 3);
    EXPECT_TRUE(f.Sent(0x8095).empty());
}

// EDID length check, the sending-card page map, and the factory-default sequence.
TEST(ProcessorSOPTransfers, EdidSendingCardAndDefaults)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SFixture f;
    f.path.SetDefaultAnswer({0, Confirm()});
    SSEdidParam edid;
    edid.length = 255;
    EXPECT_EQ(f.op->SendEDIDParam(1, edid), hvn::E_BAD_ARG);
    EXPECT_TRUE(f.path.Commands().empty());

    CHWParamSendingCard card;
    card.SetPortArea(0, 0x0005020000000200ull);
    card.SetPortArea(4, 0x1111222233334444ull);
    card.SetPortArea(5, 0x5555666677778888ull);
    card.SetFrameRate(50);
    card.SetBackupPortMask(0x0C);
    SSSendingCardParam block;
    ASSERT_EQ(card.SaveToBuffer(block.block, 1024), 0);
    block.length = 105;
    EXPECT_EQ(f.op->SendSendingCardParam(1, block), 0);
    const auto frames = f.Sent(0x8093);
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[0].data[1], 0x23);
    const Bytes& page0 = frames[1].data;
    EXPECT_EQ(page0[1], 0x85);
    EXPECT_EQ(page0[5 + 0], 0x06);
    EXPECT_EQ(page0[5 + 1], 0x33);
    EXPECT_EQ(page0[5 + 7], 50);
    EXPECT_EQ(page0[5 + 39], 0x0C);
    EXPECT_EQ(Bytes(page0.begin() + 5 + 16, page0.begin() + 5 + 24), Bytes(block.block + 20, block.block + 28));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frames[2 + i].data[3], 4 + i); // pages 4-7
    const Bytes& page7 = frames[5].data;
    EXPECT_EQ(Bytes(page7.begin() + 5, page7.begin() + 13), Bytes(block.block + 52, block.block + 60));
    EXPECT_EQ(Bytes(page7.begin() + 85, page7.begin() + 93), Bytes(block.block + 60, block.block + 68));
    EXPECT_EQ(frames[6].data[1], 0x55);
    EXPECT_EQ(frames[6].data[2], 0x16); // base 0x60000, processor 1

    SSSendingCardParam tooLong;
    tooLong.length = 1025;
    EXPECT_EQ(f.op->SendSendingCardParam(1, tooLong), hvn::E_BAD_ARG);

    EXPECT_EQ(f.op->RestoreDefaultConfig(4), hvn::E_NO_DEVICE_OBJECT);
    f.AddRecord(1, 2);
    f.path.ClearCommands();
    EXPECT_EQ(f.op->RestoreDefaultConfig(1), 0);
    std::vector<uint32_t> order;
    for (const SPathCommand& c : f.path.Commands())
        if (order.empty() || order.back() != c.cmd)
            order.push_back(c.cmd);
    EXPECT_EQ(order, (std::vector<uint32_t>{0x8093, 0x8028, 0x8093, 0x8028, 0x800A, 0x8011, 0x8054, 0x8050,
                                            0x8006, 0x8007, 0x8093}));
    const auto flash = f.Sent(0x8093);
    // The EDID sector: erase, one page with header bytes and the 1280 x 1024 block from byte 128.
    const Bytes& edidPage = flash[1].data;
    SEdidBlock expected;
    expected.Create(1280, 1024, 60.0f);
    EXPECT_EQ(Bytes(edidPage.begin() + 5, edidPage.begin() + 10), (Bytes{1, 5, 0, 4, 0}));
    EXPECT_EQ(Bytes(edidPage.begin() + 5 + 128, edidPage.begin() + 5 + 256), Bytes(expected.bytes, expected.bytes + 128));
    // The sending-card page 0 carries port 0 (0, 0, 1280, 512); page 4 port 1 (0, 512, 1280, 512).
    const Bytes& senderPage0 = flash[flash.size() - 6].data;
    EXPECT_EQ(Bytes(senderPage0.begin() + 21, senderPage0.begin() + 29), (Bytes{0, 0, 0, 2, 0, 0, 0, 5}));
    const Bytes& senderPage4 = flash[flash.size() - 5].data;
    EXPECT_EQ(Bytes(senderPage4.begin() + 5, senderPage4.begin() + 13), (Bytes{0, 2, 0, 2, 0, 0, 0, 5}));

    // Every step runs; the first failure is the result.
    f.path.ClearCommands();
    f.path.SetResponder([](const SPathCommand& c) {
        return SPathAnswer{c.cmd == 0x8028 ? E_FAIL : 0, Confirm()};
    });
    f.path.SetDefaultAnswer({0, Confirm()});
    EXPECT_EQ(f.op->RestoreDefaultConfig(1), E_FAIL);
    EXPECT_FALSE(f.Sent(0x8007).empty());
}
