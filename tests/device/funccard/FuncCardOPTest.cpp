#include "funccard/FuncCardOP.h"

#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "processor/base/ProcessorInfo.h"
#include "processor/base/ProcessorOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "funccard/FuncCardFrame.h"
#include "funccard/FuncCardInfo.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/FamilyFactories.h"
#include "core/OperationTable.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

namespace {

// Processors with a number of ports each; ids 100 + index; odd ports unusable when asked.
class FakeProcessorInfo : public CProcessorInfo {
public:
    FakeProcessorInfo() : CProcessorInfo(SDeviceLink{}, nullptr) {}
    std::vector<int32_t> ports{4};
    bool oddPortsUnusable = false;
    bool IsValidIndex(int32_t) override { return true; }
    bool IsDeviceExist(int32_t) override { return true; }
    uint8_t GetDeviceFlag(int32_t) override { return 0; }
    int32_t GetDeviceCount() override { return int32_t(ports.size()); }
    int32_t GetFamilyCapacity() override { return 8; }
    int32_t GetPortCount(int32_t processor, int32_t) override { return ports.at(size_t(processor)); }
    bool IsPortOnline(int32_t, int32_t port) override { return !(oddPortsUnusable && (port & 1)); }
    double GetPortUsePercent(int32_t, int32_t, int32_t) override { return 0.0; }
    void GetTypeName(int32_t, char*, int32_t*) override {}
    void GetTypeNameAndVersion(int32_t, char*, int32_t*) override {}
    SPortArea GetPortArea(int32_t, int32_t) override { return {}; }
    int32_t GetIdByIndex(int32_t index) override { return 100 + index; }
};

class FakeProcessorOP : public CProcessorOP {
public:
    FakeProcessorOP() : CProcessorOP(nullptr, nullptr) {}
    int delays = 0;
    void InsertDelay(int32_t ms) override
    {
        if (ms == 15)
            ++delays;
    }
};

// A V-family (type 4) reply: length field at bytes 3..4, the card's frame from byte 9.
std::vector<uint8_t> VReply(const std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> r(9 + frame.size(), 0);
    std::copy(frame.begin(), frame.end(), r.begin() + 9);
    r[3] = uint8_t(r.size());
    r[4] = uint8_t(r.size() >> 8);
    return r;
}

// A card frame with the marker and frame byte 13 = format; byte 100 carries `tag`.
std::vector<uint8_t> CardFrame(uint8_t format, uint8_t tag = 0)
{
    std::vector<uint8_t> f(800, 0);
    f[6] = 0x11;
    f[7] = 0x22;
    f[8] = 0x33;
    f[13] = format;
    f[17] = tag;
    return f;
}

constexpr uint8_t kFormatA = 0x04, kFormatB = 0x01, kFormatC = 0x00;

struct Fixture {
    FakeProcessorInfo procInfo;
    FakeProcessorOP procOP;
    CFuncCardInfo cards;
    CScriptedCommandPath path;
    COperationTable table;
    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
    CFuncCardOP op;

    explicit Fixture(int32_t type = 4, int32_t subType = 0)
        : op(&procOP, type, subType, &procInfo, &cards, &path, &table)
    {
    }
    std::vector<SPathCommand> Sent() { return path.Commands(); }
};

std::vector<int> CardIndexes(CFuncCardInfo& cards)
{
    std::vector<int> out;
    for (int i = 0; i < cards.GetCount(); ++i)
        out.push_back(cards.GetInfo(i)->cardIndex);
    return out;
}

} // namespace

// With no processor, detection empties the record list, sends nothing and succeeds.
TEST(FuncCardOP, DetectWithoutProcessorsClears)
{
    Fixture fx;
    fx.procInfo.ports.clear();
    fx.cards.AddInfo(new SFuncCardInfo{});
    EXPECT_EQ(0, fx.op.DetectAll(-1, 0xFF));
    EXPECT_EQ(0, fx.cards.GetCount());
    EXPECT_TRUE(fx.Sent().empty());
}

// A chain of three format-A cards: indexes 0, 1, 2, stopping at the first card that does not answer.
TEST(FuncCardOP, DetectChainOfThree)
{
    Fixture fx;
    fx.path.SetResponder([](const SPathCommand& c) {
        const int card = c.data.at(4);
        if (c.param1 == 2 && card < 3)
            return SPathAnswer{0, VReply(CardFrame(kFormatA, uint8_t(0x40 + card)))};
        return SPathAnswer{hvn::E_REPLY_TIMEOUT, {}};
    });
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, fx.op.DetectAll(-1, 2));

    const auto sent = fx.Sent();
    ASSERT_EQ(4u, sent.size()); // cards 0..3 on port 2 only
    for (size_t i = 0; i < sent.size(); ++i) {
        const SPathCommand& c = sent[i];
        EXPECT_EQ("QueryCmd", c.op);
        EXPECT_EQ(0, c.target);
        EXPECT_EQ(0xFFF2u, c.cmd);
        EXPECT_EQ(0, c.option);
        EXPECT_EQ(2, c.param1);
        EXPECT_EQ(0, c.param2);
        EXPECT_EQ(500, c.timeoutMs);
        EXPECT_EQ(4096, c.capacity);
        ASSERT_EQ(512u, c.data.size());
        EXPECT_EQ(0xF1, c.data[0]);
        EXPECT_EQ(i, c.data[4]);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2}), CardIndexes(fx.cards));
    const SFuncCardInfo* second = fx.cards.GetInfo(1);
    EXPECT_EQ(0u, second->processorIndex);
    EXPECT_EQ(2, second->port);
    EXPECT_EQ(0x41, second->statusWord1 & 0xFF);
    EXPECT_EQ(1, second->cascade);
}

// Format B and C cards end their port after index 0; rejected replies move on to the next index.
TEST(FuncCardOP, DetectFormatsEndThePort)
{
    struct Case { uint8_t format; int32_t type; int32_t subType; };
    const Case cases[] = {{kFormatB, 4, 0}, {kFormatC, 4, 0}, {kFormatB, 1, 0}, {kFormatC, 2, 1}};
    for (const Case& k : cases) {
        Fixture fx(k.type, k.subType);
        fx.procInfo.ports = {1};
        fx.path.SetResponder([&](const SPathCommand&) {
            std::vector<uint8_t> frame = CardFrame(k.format);
            std::vector<uint8_t> reply(4, 0);
            if (k.type == 4)
                return SPathAnswer{0, VReply(frame)};
            reply.insert(reply.end(), frame.begin(), frame.end()); // S family (or sub-type 1): frame at 4
            return SPathAnswer{0, reply};
        });
        EXPECT_EQ(0, fx.op.DetectAll(-1, 0xFF));
        EXPECT_EQ(1u, fx.Sent().size()) << int(k.format) << "/" << k.type;
        ASSERT_EQ(1, fx.cards.GetCount());
        EXPECT_EQ(k.format == kFormatC ? 1 : 0, fx.cards.GetInfo(0)->rawFrameFormat);
    }

    // A V-family reply whose length field does not match is skipped: all 64 indexes are asked.
    Fixture fx;
    fx.procInfo.ports = {1};
    fx.path.SetDefaultAnswer({0, std::vector<uint8_t>(40, 0)});
    EXPECT_EQ(0, fx.op.DetectAll(-1, 0xFF));
    EXPECT_EQ(64u, fx.Sent().size());
    EXPECT_EQ(0, fx.cards.GetCount());
}

// Processor filter, port filter, usable ports and single-card detection that replaces one record.
TEST(FuncCardOP, DetectOneAndFilters)
{
    Fixture fx;
    fx.procInfo.ports = {2, 3};
    fx.procInfo.oddPortsUnusable = true;
    fx.path.SetResponder([](const SPathCommand& c) {
        return SPathAnswer{0, VReply(CardFrame(c.data.at(4) < 2 ? kFormatA : kFormatB))};
    });
    // Processor 101 only (index 1), all ports, all cards: ports 0..2, each a chain 0, 1, 2 (B ends it).
    EXPECT_EQ(0, fx.op.DetectAll(101, 0xFF));
    auto sent = fx.Sent();
    ASSERT_EQ(9u, sent.size());
    for (const auto& c : sent)
        EXPECT_EQ(1, c.target);
    EXPECT_EQ(9, fx.cards.GetCount());

    // DetectOne skips the unusable odd port and asks only card 1 of ports 0 and 2.
    fx.path.ClearCommands();
    SFuncCardInfo* keep = fx.cards.GetInfoEx(1, 0, 0);
    EXPECT_EQ(0, fx.op.DetectOne(101, 0xFF, 1));
    sent = fx.Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(0, sent[0].param1);
    EXPECT_EQ(2, sent[1].param1);
    EXPECT_EQ(1, sent[0].data[4]);
    EXPECT_EQ(9, fx.cards.GetCount());
    EXPECT_EQ(keep, fx.cards.GetInfoEx(1, 0, 0)); // others keep their records and positions
    EXPECT_EQ(keep, fx.cards.GetInfo(0));
    EXPECT_EQ(1, fx.cards.GetInfo(8)->cardIndex); // the replaced ones moved to the end
    EXPECT_EQ(2, fx.cards.GetInfo(8)->port);

    // An unknown processor id matches nothing.
    fx.path.ClearCommands();
    EXPECT_EQ(0, fx.op.DetectAll(7, 0xFF));
    EXPECT_TRUE(fx.Sent().empty());
}

// The timing read-back sends the 128-byte setting pack and fills the group chosen by reply byte 0.
TEST(FuncCardOP, ReadbackRelayTiming)
{
    Fixture fx;
    auto* rec = new SFuncCardInfo{};
    rec->processorIndex = 0;
    rec->port = 3;
    rec->cardIndex = 5;
    std::memset(rec->timingGroups, 0x77, sizeof(rec->timingGroups));
    fx.cards.AddInfo(rec);

    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.ReadbackRelayTimingCtrlCmd(0, 3, 0x10000, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.ReadbackRelayTimingCtrlCmd(0, 3, 5, 5));
    EXPECT_EQ(hvn::E_NULL_ARG, fx.op.ReadbackRelayTimingCtrlCmd(0, 3, 6, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.ReadbackRelayTimingCtrlCmd(0, 3, 5, 4)); // the builder refuses width 4
    EXPECT_TRUE(fx.Sent().empty());

    SRelayTimingGroup g{};
    g.groupMask = 0x10;
    g.settings[0] = 9;
    g.entries[9][11] = 0xAB;
    std::vector<uint8_t> frame(27 + kRelayTimingPayloadSize, 0);
    frame[6] = 0x11;
    frame[7] = 0x22;
    frame[8] = 0x33;
    EncodeRelayTiming(g, frame.data() + 27);
    fx.path.Script({0, VReply(frame)});
    EXPECT_EQ(0, fx.op.ReadbackRelayTimingCtrlCmd(0, 3, 5, 2));
    const auto sent = fx.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0xFFF4u, sent[0].cmd);
    EXPECT_EQ(3, sent[0].param1);
    EXPECT_EQ(60, sent[0].timeoutMs);
    EXPECT_EQ(2048, sent[0].capacity);
    ASSERT_EQ(128u, sent[0].data.size());
    EXPECT_EQ(0xF3, sent[0].data[0]);
    EXPECT_EQ(5, sent[0].data[4]);
    EXPECT_EQ(32, sent[0].data[6]);
    EXPECT_EQ(0, std::memcmp(&g, &rec->timingGroups[1], sizeof(g)));
    EXPECT_EQ(0, rec->timingGroups[0].groupMask); // the other groups were zeroed
    EXPECT_EQ(0, rec->timingGroups[3].entries[0][0]);
}

// Read-backs through a processor of another type: timing gives 0xE0830034, names copy nothing.
TEST(FuncCardOP, ReadbackOtherProcessorType)
{
    Fixture fx(7);
    auto* rec = new SFuncCardInfo{};
    fx.cards.AddInfo(rec);
    fx.path.SetDefaultAnswer({0, std::vector<uint8_t>(600, 0x5A)});
    EXPECT_EQ(hvn::E_REPLY_MISMATCH, fx.op.ReadbackRelayTimingCtrlCmd(0, 0, 0, 0));
    EXPECT_EQ(0, fx.op.ReadbackRelayNameInfo(0, 0, 0));
    EXPECT_EQ(0, rec->relayNames[0]);
    // A failed query returns its own code.
    fx.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, fx.op.ReadbackRelayTimingCtrlCmd(0, 0, 0, 0));
}

// The name read-back sends the 21-byte short pack and copies the 448 bytes after the first 4 at frame offset 27.
TEST(FuncCardOP, ReadbackRelayNames)
{
    Fixture fx(16);
    auto* rec = new SFuncCardInfo{};
    rec->port = 1;
    fx.cards.AddInfo(rec);
    std::vector<uint8_t> frame(27 + 452, 0);
    frame[6] = 0x11;
    frame[7] = 0x22;
    frame[8] = 0x33;
    for (int i = 0; i < 448; ++i)
        frame[27 + 4 + size_t(i)] = uint8_t(i + 1);
    fx.path.Script({0, frame});
    EXPECT_EQ(0, fx.op.ReadbackRelayNameInfo(0, 1, 0));
    const auto sent = fx.Sent();
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(21u, sent[0].data.size());
    EXPECT_EQ(0xF3, sent[0].data[0]);
    EXPECT_EQ(1, sent[0].data[5]);
    EXPECT_EQ(1, rec->relayNames[0]);
    EXPECT_EQ(uint8_t(448), rec->relayNames[447]);
    EXPECT_EQ(hvn::E_NULL_ARG, fx.op.ReadbackRelayNameInfo(0, 2, 0));
}

// Every setter sends one kind-250 pack with its sub-kind as option, the port as param1 and param2 = 2.
TEST(FuncCardOP, SettersSendParameterPacks)
{
    Fixture fx;
    std::vector<uint8_t> blob(2048);
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = uint8_t(i * 3 + 1);
    SRelayAutoCtrlCondition autoCtrl{};
    autoCtrl.header[1] = 1;
    autoCtrl.conditions[0] = {4, 5, 0x0607};
    SRelayTimingGroup timing{};
    timing.groupMask = 0x0F;
    SFuncCardTime time{0, 26, 12, 17, 8, 30, 0, 4};
    const uint8_t selector = 2;

    struct Case { const char* name; uint8_t sub; size_t payload; int32_t result; };
    const Case cases[] = {
        {"save", 4, 1, fx.op.SaveFuncCardParam(1, 6, 0x0102, &selector)},
        {"curve", 2, 1040, fx.op.SetBrightCurveParam(1, 6, 0x0102, blob.data())},
        {"lux", 8, 544, fx.op.SetLuxmeterTable(1, 6, 0x0102, blob.data())},
        {"auto", 3, 64, fx.op.SetRelayAutoCtrlCondition(1, 6, 0x0102, &autoCtrl)},
        {"manual", 1, 3, fx.op.SetRelayManually(1, 6, 0x0102, blob.data())},
        {"timing", 6, 176, fx.op.SetRelayTimingCtrlCmd(1, 6, 0x0102, &timing)},
        {"names", 7, 452, fx.op.SetRelayNameInfo(1, 6, 0x0102, blob.data())},
        {"time", 5, 8, fx.op.SetFuncCardTime(1, 6, 0x0102, &time)},
    };
    const auto sent = fx.Sent();
    ASSERT_EQ(8u, sent.size());
    for (size_t i = 0; i < 8; ++i) {
        const Case& k = cases[i];
        const SPathCommand& c = sent[i];
        EXPECT_EQ(0, k.result) << k.name;
        EXPECT_EQ("SendCmd", c.op) << k.name;
        EXPECT_EQ(1, c.target);
        EXPECT_EQ(0x8082u, c.cmd);
        EXPECT_EQ(k.sub, c.option) << k.name;
        EXPECT_EQ(6, c.param1);
        EXPECT_EQ(2, c.param2);
        ASSERT_EQ(std::max<size_t>(128, k.payload + 9), c.data.size()) << k.name;
        EXPECT_EQ(0xFA, c.data[0]);
        EXPECT_EQ(0x01, c.data[3]);
        EXPECT_EQ(0x02, c.data[4]);
        EXPECT_EQ(k.sub, c.data[5]);
    }
    EXPECT_EQ(2, sent[0].data[9]);
    EXPECT_EQ(0, std::memcmp(sent[1].data.data() + 9, blob.data(), 1040));
    const uint8_t autoHead[9] = {0, 1, 0, 0, 4, 0, 5, 0x07, 0x06};
    EXPECT_EQ(0, std::memcmp(sent[3].data.data() + 9, autoHead, 9));
    EXPECT_EQ(0x0F, sent[5].data[9]);
    EXPECT_EQ(0, sent[6].data[9 + 3]);                 // four zero bytes, then the names
    EXPECT_EQ(blob[0], sent[6].data[9 + 4]);
    EXPECT_EQ(0, std::memcmp(sent[7].data.data() + 9, &time, 8));

    // A null record is refused before anything is sent; a failing send is returned.
    fx.path.ClearCommands();
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.SetRelayTimingCtrlCmd(1, 6, 0, nullptr));
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.SetFuncCardTime(1, 6, 0, nullptr));
    EXPECT_TRUE(fx.Sent().empty());
    fx.path.Script({hvn::E_LINK_DOWN, {}});
    EXPECT_EQ(hvn::E_LINK_DOWN, fx.op.SaveFuncCardParam(1, 6, 0, &selector));
}

// The card clock is set from local time with weekdays Monday 1 .. Sunday 7 (not a fixed +8 h offset).
TEST(FuncCardOP, CardTimeFromLocalTime)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    // 2026-12-20 23:30:05 UTC, a Sunday.
    const std::time_t sunday = 1797809405;
    const SFuncCardTime t = CFuncCardOP::MakeCardTime(sunday);
    EXPECT_EQ(26, t.year);
    EXPECT_EQ(12, t.month);
    EXPECT_EQ(20, t.day);
    EXPECT_EQ(23, t.hour);
    EXPECT_EQ(30, t.minute);
    EXPECT_EQ(5, t.second);
    EXPECT_EQ(7, t.weekday);
    EXPECT_EQ(1, CFuncCardOP::MakeCardTime(sunday + 86400).weekday);     // Monday
    EXPECT_EQ(6, CFuncCardOP::MakeCardTime(sunday - 86400).weekday);     // Saturday
    setenv("TZ", "XST-3", 1); // three hours east of UTC
    tzset();
    const SFuncCardTime east = CFuncCardOP::MakeCardTime(sunday);
    EXPECT_EQ(21, east.day);
    EXPECT_EQ(2, east.hour);
    EXPECT_EQ(1, east.weekday);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The inline factory reset sends the documented sequence and marks kind 15 idle with its result.
TEST(FuncCardOP, FactoryResetInline)
{
    Fixture fx;
    fx.op.SetWallClock([] { return std::time_t(1797809405); });
    SResetFactoryParam param;
    EXPECT_EQ(0, fx.op.ResetFactory(2, 4, 9, param));
    const auto sent = fx.Sent();
    const uint8_t expectedSubs[] = {5, 3, 4, 6, 4, 2, 8, 4, 7};
    ASSERT_EQ(9u, sent.size());
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(expectedSubs[i], sent[i].option) << i;
        EXPECT_EQ(2, sent[i].target);
        EXPECT_EQ(4, sent[i].param1);
        EXPECT_EQ(9, sent[i].data[4]);
    }
    const SFuncCardTime t = CFuncCardOP::MakeCardTime(1797809405);
    EXPECT_EQ(0, std::memcmp(sent[0].data.data() + 9, &t, 8));
    EXPECT_EQ(2, sent[2].data[9]);
    EXPECT_EQ(8, sent[4].data[9]);
    EXPECT_EQ(1, sent[7].data[9]);
    EXPECT_EQ(0x0F, sent[3].data[9]);
    uint8_t curve[kFuncCardBrightCurveSize];
    BuildDefaultBrightCurve(curve);
    EXPECT_EQ(0, std::memcmp(sent[5].data.data() + 9, curve, sizeof(curve)));
    // conditions (0, 60, 600) from byte 4 of the automatic payload
    const uint8_t cond[5] = {0, 0, 60, 0x58, 0x02};
    EXPECT_EQ(0, std::memcmp(sent[1].data.data() + 9 + 4, cond, 5));
    EXPECT_EQ(0, fx.clock.TotalSleptUs()); // no window, no pauses
    EXPECT_TRUE(fx.table.IsIdle(kOpFuncCardReset));
    EXPECT_EQ(0, fx.table.GetResult(kOpFuncCardReset));

    // A failing first step skips the rest of its group; the names step decides the result.
    fx.path.ClearCommands();
    fx.path.Script({hvn::E_LINK_DOWN, {}});
    EXPECT_EQ(0, fx.op.ResetFactory(2, 4, 9, param));
    EXPECT_EQ(7u, fx.Sent().size());
}

// With a progress window the reset runs on a worker: it returns at once, a second one is refused, progress and result reach the table.
TEST(FuncCardOP, FactoryResetThreaded)
{
    Fixture fx;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> started;
    bool first = true;
    fx.path.SetResponder([&](const SPathCommand& c) {
        if (first) {
            first = false;
            started.set_value();
            gate.wait();
        }
        return SPathAnswer{c.option == 7 ? hvn::E_LINK_DOWN : 0, {}};
    });
    SProgressRange range;
    range.startPercent = 20;
    range.endPercent = 60;
    SResetFactoryParam param;
    param.pProgress = &range;

    EXPECT_EQ(0, fx.op.ResetFactory(0, 1, 0, param));
    started.get_future().wait();
    EXPECT_FALSE(fx.table.IsIdle(kOpFuncCardReset));
    EXPECT_EQ(hvn::E_OP_RUNNING, fx.op.ResetFactory(0, 1, 0, param));
    release.set_value();
    fx.op.JoinWorker();

    EXPECT_TRUE(fx.table.IsIdle(kOpFuncCardReset));
    EXPECT_EQ(hvn::E_LINK_DOWN, fx.table.GetResult(kOpFuncCardReset));
    // 100 steps of 100 ms; the last report is at t = 9900: 20 + 40 x 0.99 = 59.6 %.
    EXPECT_EQ(10000000, fx.clock.TotalSleptUs());
    EXPECT_NEAR(0.596f, fx.table.GetProgress(kOpFuncCardReset), 1e-5);
    EXPECT_EQ(9u, fx.Sent().size());
}

// A 65537-byte image: two erase packs, 257 page packs, the last page one data byte and 255 zeros.
TEST(FuncCardOP, UpgradeFirmwarePacks)
{
    Fixture fx;
    std::vector<uint8_t> image(65537);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 13 + 7);
    SFuncCardUpgradeData data;
    data.pData = image.data();
    data.length = int32_t(image.size());
    data.startBlock = 0x0100;
    data.tag = 0x1234;
    EXPECT_EQ(0, fx.op.UpgradeFirmware(3, 2, 1, &data));

    const auto sent = fx.Sent();
    ASSERT_EQ(2u + 257u, sent.size());
    const int eraseBase = ((0x0100 * 256 + 0x1234) >> 8);
    for (int i = 0; i < 2; ++i) {
        const auto& c = sent[size_t(i)];
        EXPECT_EQ("SendCmd", c.op);
        EXPECT_EQ(0x8082u, c.cmd);
        EXPECT_EQ(0, c.option);
        EXPECT_EQ(2, c.param1);
        EXPECT_EQ(2, c.param2);
        ASSERT_EQ(256u, c.data.size());
        EXPECT_EQ(0xF7, c.data[0]);
        EXPECT_EQ(1, c.data[4]);
        EXPECT_EQ(35, c.data[5]);
        EXPECT_EQ((eraseBase + 256 * i) & 0xFFFF, (c.data[7] << 8) | c.data[8]);
        EXPECT_EQ(0, c.data[10]);
    }
    for (int k = 0; k < 257; ++k) {
        const auto& c = sent[size_t(2 + k)];
        ASSERT_EQ(266u, c.data.size());
        EXPECT_EQ(133, c.data[5]);
        EXPECT_EQ(0x0100 + k, (c.data[7] << 8) | c.data[8]);
        EXPECT_EQ(0x34, c.data[9]);
    }
    const auto& lastPage = sent.back().data;
    EXPECT_EQ(image[65536], lastPage[10]);
    for (size_t i = 11; i < lastPage.size(); ++i)
        ASSERT_EQ(0, lastPage[i]);
    EXPECT_TRUE(std::equal(image.begin() + 256, image.begin() + 512, sent[3].data.begin() + 10));
    EXPECT_EQ(257, fx.procOP.delays);
    EXPECT_EQ(6000000, fx.clock.TotalSleptUs()); // 2 sectors x 30 x 100 ms
    EXPECT_NEAR(256 * 0.7 / 257 + 0.3, fx.table.GetProgress(kOpBlockTransfer), 1e-6);
    EXPECT_TRUE(fx.table.IsIdle(kOpBlockTransfer)); // the write does not begin an operation
}

// Unusable images are refused before anything is sent; a failing send ends the write at once.
TEST(FuncCardOP, UpgradeFirmwareRefusals)
{
    Fixture fx;
    std::vector<uint8_t> image(65537, 1);
    SFuncCardUpgradeData data;
    data.pData = image.data();
    data.length = int32_t(image.size());

    EXPECT_EQ(hvn::E_NULL_ARG, fx.op.UpgradeFirmware(0, 0, 0, nullptr));
    SFuncCardUpgradeData noData = data;
    noData.pData = nullptr;
    EXPECT_EQ(hvn::E_NULL_ARG, fx.op.UpgradeFirmware(0, 0, 0, &noData));
    SFuncCardUpgradeData bothNegative = data;
    bothNegative.startBlock = -1;
    bothNegative.tag = -1;
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.UpgradeFirmware(0, 0, 0, &bothNegative));
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.UpgradeFirmware(0, 0, -2, &data));
    SFuncCardUpgradeData pastPages = data;
    pastPages.startBlock = 0xFF00; // 257 pages would run past page number 0xFFFF
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.UpgradeFirmware(0, 0, 0, &pastPages));
    SFuncCardUpgradeData negative = data;
    negative.length = -5;
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.UpgradeFirmware(0, 0, 0, &negative));
    EXPECT_TRUE(fx.Sent().empty());

    SFuncCardUpgradeData empty = data;
    empty.length = 0;
    EXPECT_EQ(0, fx.op.UpgradeFirmware(0, 0, 0, &empty));
    EXPECT_TRUE(fx.Sent().empty());

    fx.path.Script({0, {}});
    fx.path.Script({0, {}});
    fx.path.Script({0, {}});
    fx.path.Script({hvn::E_LINK_DOWN, {}});
    EXPECT_EQ(hvn::E_LINK_DOWN, fx.op.UpgradeFirmware(0, 0, 0, &data));
    EXPECT_EQ(4u, fx.Sent().size()); // two erases, page 0, the failed page 1
}

// Verification leaves the caller's record as it was and returns the read-back's failure code.
TEST(FuncCardOP, VerifyKeepsCallerRecord)
{
    Fixture fx;
    std::vector<uint8_t> image(300, 0);
    SFuncCardUpgradeData data;
    data.pData = image.data();
    data.length = 300;
    data.dataType = 11;
    data.startBlock = 5;
    data.tag = 9;
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.VerifyFirmware(0, 0, 0, &data));
    EXPECT_EQ(11, data.dataType);
    EXPECT_EQ(5, data.startBlock);
    EXPECT_EQ(9, data.tag);
    EXPECT_EQ(image.data(), data.pData);
    EXPECT_EQ(hvn::E_NULL_ARG, fx.op.VerifyFirmware(0, 0, 0, nullptr));
    EXPECT_TRUE(fx.Sent().empty());

    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.ReadbackUpgradeData(0, 0, 0, &data));
    EXPECT_EQ(hvn::E_NULL_ARG, fx.op.PrepareUpgrade(0, 0, 0, nullptr));
    SFuncCardUpgradeData none;
    EXPECT_EQ(hvn::E_NULL_ARG, fx.op.PrepareUpgrade(0, 0, 0, &none));
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.PrepareUpgrade(0, 0, 0, &data));
}

// The device set's factory builds the operations over the information object's family and record list.
TEST(FuncCardOP, FactoryOverDeviceInfo)
{
    SDeviceLink link;
    link.deviceClass = 17;
    link.processorType = 16;
    CDeviceInfo info(link);
    ASSERT_NE(nullptr, info.GetFuncCardInfo());
    CScriptedCommandPath path;
    auto ops = CreateFuncCardOP(nullptr, &info, &path);
    ASSERT_NE(nullptr, ops.op);
    ASSERT_NE(nullptr, ops.upgrade);
    EXPECT_EQ(static_cast<CFuncCardOP*>(ops.op), static_cast<CFuncCardOP*>(ops.upgrade));

    auto* cards = static_cast<CFuncCardInfo*>(info.GetFuncCardInfo());
    auto* rec = new SFuncCardInfo{};
    cards->AddInfo(rec);
    std::vector<uint8_t> frame(27 + 452, 0x66);
    frame[6] = 0x11;
    frame[7] = 0x22;
    frame[8] = 0x33;
    path.Script({0, frame});
    EXPECT_EQ(0, ops.op->ReadbackRelayNameInfo(0, 0, 0)); // type 16 taken from the information object
    EXPECT_EQ(0x66, rec->relayNames[0]);

    // Without processor information (no processor family object) detection empties the list.
    if (!info.GetProcessorInfo()) {
        EXPECT_EQ(0, ops.op->DetectAll(-1, 0xFF));
        EXPECT_EQ(0, info.GetFuncCardInfo()->GetCount());
    }
}

// A list already holding more than 64 records stops every port before any query.
TEST(FuncCardOP, DetectStopsAtRecordLimit)
{
    Fixture fx;
    for (int i = 0; i < 65; ++i) {
        auto* r = new SFuncCardInfo{};
        r->processorIndex = 9;
        r->cardIndex = i;
        fx.cards.AddInfo(r);
    }
    EXPECT_EQ(0, fx.op.DetectAll(-1, 0xFF));
    EXPECT_TRUE(fx.Sent().empty());
    EXPECT_EQ(65, fx.cards.GetCount());
}

// While another kind runs, a reset with a progress window runs inline on the caller's thread.
TEST(FuncCardOP, FactoryResetInlineWhileOtherKindRuns)
{
    Fixture fx;
    fx.table.Begin(5);
    SProgressRange range;
    SResetFactoryParam param;
    param.pProgress = &range;
    fx.path.SetDefaultAnswer({hvn::E_LINK_DOWN, {}});
    EXPECT_EQ(hvn::E_LINK_DOWN, fx.op.ResetFactory(0, 0, 0, param)); // the sequence's own result
    EXPECT_EQ(4u, fx.Sent().size()); // time, timing, curve and names; each failure skips the rest of its group
    EXPECT_EQ(10000000, fx.clock.TotalSleptUs());                    // the window still paces the steps
    EXPECT_TRUE(fx.table.IsIdle(kOpFuncCardReset));
    EXPECT_EQ(hvn::E_LINK_DOWN, fx.table.GetResult(kOpFuncCardReset));
}
