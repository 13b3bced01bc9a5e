// The processor base: the folded multi-target send, detection dispatch by
// processor type, the media-player accessors, the raw-Ethernet processor and
// the objects a device set builds per processor type.
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IProcessorSInfo.h"
#include "TQHVNDevice/IProcessorSOP.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/CmdParam.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/Transaction.h"
#include "processor/base/CmdAnalysisProtocolNic.h"
#include "processor/base/ModelNames.h"
#include "processor/base/ProcessorNicInfo.h"
#include "processor/base/ProcessorNicOP.h"
#include "processor/base/ProcessorOP.h"
#include "processor/s/CmdAnalysisProtocolS.h"
#include "processor/s/ProcessorSInfo.h"
#include "processor/s/ProcessorSOP.h"
#include "processor/z/ProcessorZOP.h"
#include "support/AssertCapture.h"
#include "support/FakeProcessorVOP.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::SPathAnswer;

namespace {

using Bytes = std::vector<uint8_t>;

// A command path that can refuse multi-target sends (no record for a non-empty list).
class RefusingPath : public CScriptedCommandPath {
public:
    bool refuse = false;
    int32_t SendCmdMulti(const std::vector<int32_t>& targets, uint32_t cmd, uint8_t option, uint16_t param1,
                         uint8_t param2, const void* data, int32_t dataLen,
                         std::vector<SCmdReply*>& replies) override
    {
        if (refuse)
            return 0;
        return CScriptedCommandPath::SendCmdMulti(targets, cmd, option, param1, param2, data, dataLen, replies);
    }
};

SDeviceLink Link(int32_t type, int32_t deviceClass = 17, int32_t subType = 0)
{
    SDeviceLink link;
    link.deviceClass = deviceClass;
    link.processorType = type;
    link.subType = subType;
    return link;
}

} // namespace

// Broadcast and listed targets, the flags bit, and how per-target results fold.
TEST(ProcessorOPSend, TargetsFlagsAndFolding)
{
    RefusingPath path;
    CProcessorOP op(nullptr, &path);
    const uint8_t payload[2] = {7, 8};

    const int32_t all = -1;
    EXPECT_EQ(op.SendCommand(0x8010, payload, 2, &all, 1, 0x03), 0);
    const int32_t three = 3;
    EXPECT_EQ(op.SendCommand(0x8010, payload, 2, &three, 1, 0x02), 0);
    EXPECT_EQ(op.SendCommand(0x8010, payload, 2, nullptr, 0, 0), 0);
    auto cmds = path.Commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].op, "SendCmdMulti");
    EXPECT_EQ(cmds[0].targets, std::vector<int32_t>{-1});
    EXPECT_EQ(cmds[0].param2, 0x02);
    EXPECT_EQ(cmds[0].data, (Bytes{7, 8}));
    EXPECT_EQ(cmds[1].targets, std::vector<int32_t>{3});
    EXPECT_EQ(cmds[1].param2, 0x03);
    EXPECT_TRUE(cmds[2].targets.empty());
    EXPECT_EQ(cmds[2].param2, 0x01);

    struct Case { std::vector<int32_t> results; int32_t expected; };
    const Case cases[] = {
        {{0, 0}, 0},
        {{0, E_FAIL}, hvn::E_MIXED_RESULTS},
        {{E_FAIL}, E_FAIL},
        {{hvn::E_REPLY_TIMEOUT, E_FAIL}, E_FAIL},
    };
    const int32_t ids[2] = {1, 2};
    for (const Case& c : cases) {
        for (int32_t r : c.results)
            path.Script({r, {}});
        EXPECT_EQ(op.SendCommand(0x8010, payload, 2, ids, int32_t(c.results.size()), 0), c.expected);
    }
    path.refuse = true;
    EXPECT_EQ(op.SendCommand(0x8010, payload, 2, ids, 2, 0), hvn::E_EMPTY_REQUEST);
}

// The sub-code variant, the two screen commands and the checksum.
TEST(ProcessorOPSend, SubCodeScreenCommandsAndChecksum)
{
    CScriptedCommandPath path;
    CProcessorOP op(nullptr, &path);
    const int32_t ids[2] = {0, 4};
    EXPECT_EQ(op.SendCommandEx(0x8020, 0x5A, nullptr, 0, ids, 2, 0), 0);
    EXPECT_EQ(op.LockScreen(1, ids, 2), 0);
    const int32_t all = -1;
    EXPECT_EQ(op.ShowScreen(0, &all, 1), 0);
    const auto cmds = path.Commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].option, 0x5A);
    EXPECT_EQ(cmds[1].cmd, 0x8006u);
    EXPECT_EQ(cmds[1].data, Bytes{1});
    EXPECT_EQ(cmds[1].param2, 1);
    EXPECT_EQ(cmds[2].cmd, 0x8007u);
    EXPECT_EQ(cmds[2].data, Bytes{0});
    EXPECT_EQ(cmds[2].param2, 0); // broadcast clears bit 0 of flags 1

    const uint8_t bytes[3] = {1, 2, 3};
    EXPECT_EQ(CProcessorOP::CalcCheckSum(bytes, 3), 3);
    EXPECT_EQ(CProcessorOP::CalcCheckSum(bytes, 1), 0);
    EXPECT_EQ(CProcessorOP::CalcCheckSum(nullptr, 3), 0);
    const uint8_t wrap[3] = {0xF0, 0x20, 0x99};
    EXPECT_EQ(CProcessorOP::CalcCheckSum(wrap, 3), 0x10);
}

namespace {

// Records the detection calls that reach a family view.
struct SDetectCalls {
    std::vector<std::string> calls;
};

class FakeSOP : public CProcessorSOP {
public:
    explicit FakeSOP(SDetectCalls& c) : CProcessorSOP(nullptr, nullptr), m_c(c) {}
    int32_t DetectAll(const SPrcDetectFlag& p) override
    {
        m_c.calls.push_back("S all " + std::to_string(p.clearFirst));
        return 11;
    }
    int32_t DetectOne(int32_t id) override
    {
        m_c.calls.push_back("S one " + std::to_string(id));
        return 12;
    }
    SDetectCalls& m_c;
};

class FakeZOP : public CProcessorZOP {
public:
    explicit FakeZOP(SDetectCalls& c) : CProcessorZOP(nullptr, nullptr), m_c(c) {}
    int32_t DetectAll(const SPrcDetectFlag& p) override
    {
        m_c.calls.push_back("Z all " + std::to_string(p.clearFirst));
        return 21;
    }
    int32_t DetectOne(int32_t id, uint16_t selector) override
    {
        m_c.calls.push_back("Z one " + std::to_string(id) + " " + std::to_string(selector));
        return 22;
    }
    SDetectCalls& m_c;
};

// An operations object that offers the S, Z and V views when asked to.
class ViewOP : public CProcessorOP {
public:
    ViewOP(CDeviceInfo* info, CDeviceSetIO* io, bool views, SDetectCalls& c)
        : CProcessorOP(info, io), m_views(views), m_s(c), m_z(c)
    {
        m_v.result = 41;
    }
    IProcessorSOP* GetProcessorSOP() override { return m_views ? &m_s : nullptr; }
    IProcessorZOP* GetProcessorZOP() override { return m_views ? &m_z : nullptr; }
    IProcessorVOP* GetProcessorVOP() override { return m_views ? &m_v : nullptr; }
    const tqtest::CFakeProcessorVOP& V() const { return m_v; }

private:
    bool m_views;
    FakeSOP m_s;
    FakeZOP m_z;
    tqtest::CFakeProcessorVOP m_v;
};

} // namespace

// DetectAll and DetectOne reach the view of the device's processor type, or report it missing.
TEST(ProcessorOPDispatch, ByProcessorType)
{
    struct Case {
        int32_t type;
        bool views;
        int32_t all;
        int32_t one;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, true, 11, 12, {"S all 1", "S one 5"}},
        {2, true, 21, 22, {"Z all 1", "Z one 5 0"}},
        {4, true, 41, 41, {}},
        {16, true, 0, hvn::E_NULL_ARG, {}},
        {7, true, hvn::E_NULL_ARG, hvn::E_NULL_ARG, {}},
        {1, false, hvn::E_NULL_ARG, hvn::E_NULL_ARG, {}},
        {2, false, hvn::E_NULL_ARG, hvn::E_NULL_ARG, {}},
        {4, false, hvn::E_NULL_ARG, hvn::E_NULL_ARG, {}},
    };
    for (const Case& c : cases) {
        tqtest::AssertCapture capture; // type 7 has no information object
        SDeviceLink link = Link(c.type);
        CDeviceInfo info(link);
        CScriptedCommandPath path;
        SDetectCalls calls;
        ViewOP op(&info, &path, c.views, calls);
        EXPECT_EQ(op.DetectAll(1), c.all) << c.type << " " << c.views;
        EXPECT_EQ(op.DetectOne(5), c.one) << c.type << " " << c.views;
        EXPECT_EQ(calls.calls, c.calls) << c.type << " " << c.views;
        EXPECT_TRUE(path.Commands().empty());
        if (c.type == 4 && c.views) {
            // V: mode 2 with the caller's flag for all, flag 1 for one.
            const auto& v = op.V().calls;
            ASSERT_EQ(v.size(), 2u);
            EXPECT_TRUE(v[0].all);
            EXPECT_EQ(v[0].param.mode, 2u);
            EXPECT_EQ(v[0].param.clearFirst, 1);
            EXPECT_FALSE(v[1].all);
            EXPECT_EQ(v[1].processor, 5u);
            EXPECT_EQ(v[1].mode, 2u);
            EXPECT_EQ(v[1].param.clearFirst, 1);
            op.DetectAll(0);
            EXPECT_EQ(op.V().calls.back().param.clearFirst, 0);
        }
        if (c.type == 7) {
            ASSERT_EQ(capture.Count(), 1u);
            EXPECT_EQ(capture.Reports()[0].expression, "m_pProcessorInfo");
        }
    }
}

// A set built from an S link: S information and analyser, no Z or V views;
// a raw-Ethernet set gets its analyser, information and operations.
TEST(ProcessorFactories, DeviceSetsGetTheirFamilyObjects)
{
    SDeviceLink s = Link(1, 17);
    s.typeCode = 7;
    CDeviceSet sSet(s);
    IProcessorInfo* info = sSet.GetDeviceInfo()->GetProcessorInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->GetProcessorSInfo(), nullptr);
    EXPECT_EQ(info->GetProcessorZInfo(), nullptr);
    EXPECT_EQ(info->GetProcessorVInfo(), nullptr);
    EXPECT_EQ(info->GetFamilyCapacity(), 8);
    EXPECT_NE(dynamic_cast<CCmdAnalysisProtocolS*>(sSet.GetSetIO()->GetAnalysis()), nullptr);
    EXPECT_EQ(dynamic_cast<CCmdAnalysisProtocolSCastPod*>(sSet.GetSetIO()->GetAnalysis()), nullptr);

    SDeviceLink player = Link(1, 17, 1);
    CDeviceSet playerSet(player);
    EXPECT_NE(dynamic_cast<CCmdAnalysisProtocolSCastPod*>(playerSet.GetSetIO()->GetAnalysis()), nullptr);

    SDeviceLink nic = Link(16, 51);
    CDeviceSet nicSet(nic);
    EXPECT_NE(dynamic_cast<CCmdAnalysisProtocolNic*>(nicSet.GetSetIO()->GetAnalysis()), nullptr);
    IProcessorInfo* nicInfo = nicSet.GetDeviceInfo()->GetProcessorInfo();
    ASSERT_NE(nicInfo, nullptr);
    EXPECT_EQ(nicInfo->GetDeviceCount(), 1);
    IProcessorOP* nicOP = nicSet.GetDeviceOP()->GetProcessorOP();
    ASSERT_NE(nicOP, nullptr);
    EXPECT_EQ(nicOP->DetectAll(0), 0);
    EXPECT_EQ(nicOP->DetectOne(0), hvn::E_NULL_ARG);
    EXPECT_EQ(nicOP->GetProcessorSOP(), nullptr);
}

namespace {

// A detect-data block of a media player.
std::unique_ptr<uint8_t[]> PlayerBlock(const char* model, const char* version, const char* serial, uint8_t usb)
{
    std::unique_ptr<uint8_t[]> block(new uint8_t[kDetectDataSize]());
    std::strcpy(reinterpret_cast<char*>(block.get()) + 0, "Hall A");
    std::strcpy(reinterpret_cast<char*>(block.get()) + 288, "192.168.1.20");
    std::strcpy(reinterpret_cast<char*>(block.get()) + 304, model);
    std::strcpy(reinterpret_cast<char*>(block.get()) + 320, serial);
    std::strcpy(reinterpret_cast<char*>(block.get()) + 352, version);
    block[369] = usb;
    return block;
}

} // namespace

// Media players answer from their detect data; other devices copy nothing.
TEST(ProcessorInfoPlayer, AccessorsReadTheDetectData)
{
    auto block = PlayerBlock("t4", "2.10.7", "SN-0042", 1);
    CProcessorSInfo player(Link(1, 17, 1), block.get());
    char text[64];
    EXPECT_EQ(player.GetSerial(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "SN-0042");
    EXPECT_EQ(player.GetIPAddr(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "192.168.1.20");
    EXPECT_EQ(player.GetType(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "t4");
    EXPECT_EQ(player.GetName(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "Hall A");
    EXPECT_EQ(player.GetVersionString(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "2.10.7");
    EXPECT_EQ(player.GetVersion(), 2107);
    EXPECT_EQ(player.GetIsUSBConnected(), 1);
    EXPECT_EQ(player.GetDetectPortCount(), 2);

    // A text that does not fit leaves an empty one.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_NE(player.GetSerial(small, sizeof(small)), 0);
    EXPECT_EQ(small[0], 0);

    struct { const char* version; int32_t value; } versions[] = {
        {"", 0}, {"1.2.3", 123}, {"2147483647", 2147483647}, {"2147483648", 0}, {"99999.99999.9", 0},
    };
    for (const auto& v : versions) {
        auto b = PlayerBlock("t4", v.version, "", 0);
        CProcessorSInfo p(Link(1, 17, 1), b.get());
        EXPECT_EQ(p.GetVersion(), v.value) << v.version;
    }
    struct { const char* model; int32_t ports; } models[] = {{"p6", 6}, {"m10", 1}, {"mx3", 4}, {"T4", 0}, {"zz", 0}};
    for (const auto& m : models) {
        auto b = PlayerBlock(m.model, "1", "", 0);
        CProcessorSInfo p(Link(1, 17, 1), b.get());
        EXPECT_EQ(p.GetDetectPortCount(), m.ports) << m.model;
    }

    // A field without its terminator copies nothing.
    auto unterminated = PlayerBlock("t4", "1", "", 0);
    std::memset(unterminated.get() + 320, 'A', 32);
    CProcessorSInfo broken(Link(1, 17, 1), unterminated.get());
    std::memset(text, 'x', sizeof(text));
    EXPECT_NE(broken.GetSerial(text, sizeof(text)), 0);
    EXPECT_EQ(text[0], 0);

    // Not a player: untouched buffer, zero results.
    CProcessorSInfo plain(Link(1, 17, 0), block.get());
    std::memset(text, 'x', sizeof(text));
    plain.GetSerial(text, sizeof(text));
    plain.GetName(text, sizeof(text));
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(plain.GetVersion(), 0);
    EXPECT_EQ(plain.GetIsUSBConnected(), 0);
    EXPECT_EQ(plain.GetDetectPortCount(), 0);
}

// The player model table: 20 models by the port split, the newer models among them, one long-header model.
TEST(ProcessorInfoPlayer, ModelTable)
{
    ASSERT_EQ(GetPlayerModelCount(), 20);
    int byPorts[7] = {};
    int longHeader = 0;
    for (int32_t i = 0; i < GetPlayerModelCount(); ++i) {
        const std::string name = GetPlayerModelName(i);
        const int32_t ports = GetPlayerPortCount(name.c_str(), 16);
        ASSERT_TRUE(ports == 1 || ports == 2 || ports == 4 || ports == 6) << name;
        ++byPorts[ports];
        if (IsLongCardHeaderPlayer(name)) {
            ++longHeader;
            EXPECT_EQ(ports, 6);
        }
    }
    EXPECT_EQ(byPorts[1], 6);
    EXPECT_EQ(byPorts[2], 7);
    EXPECT_EQ(byPorts[4], 5);
    EXPECT_EQ(byPorts[6], 2);
    EXPECT_EQ(longHeader, 1);
    for (const char* m : {"m10", "m20", "m30", "m50", "mx1", "mx3", "t2", "t4", "t6", "tx8", "q1", "q3"})
        EXPECT_GT(GetPlayerPortCount(m, 16), 0) << m;
}

namespace {

struct SNicBuilt {
    bool ok;
    Bytes request;
    bool wait;
    std::vector<uint16_t> matches;
    int32_t count = -1;
    int32_t size = -1;
};

SNicBuilt BuildNic(uint32_t cmd, const Bytes& payload, int32_t count = 1, uint16_t expected = 0)
{
    CCmdAnalysisProtocolNic a(0, "", 0);
    std::vector<int32_t> ids(size_t(count), 0);
    SCmdParam p;
    p.cmd = cmd;
    p.pID = ids.data();
    p.count = count;
    p.param3 = expected;
    p.pData = payload.empty() ? nullptr : payload.data();
    p.dataLen = int32_t(payload.size());
    STransaction t;
    SNicBuilt b;
    b.ok = a.BuildRequest(p, &t);
    b.request.assign(t.GetRequest(), t.GetRequest() + t.GetRequestLength());
    b.wait = t.IsWaitReply();
    b.matches = t.GetMatchConditionList();
    t.GetExpectedReplies(&b.count, &b.size);
    EXPECT_EQ(t.GetProtocolType(), 16);
    return b;
}

} // namespace

// Raw-Ethernet frames: the fixed header, the frame-type match and the multi-piece waits.
TEST(RawEthernetProcessor, Frames)
{
    SNicBuilt b = BuildNic(0xFF0D, {1, 2, 3});
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.request, (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x22, 0x22, 0x33, 0x44, 0x55, 0x66, 1, 2, 3}));
    EXPECT_TRUE(b.wait);
    EXPECT_EQ(b.matches, std::vector<uint16_t>{MakeMatchCondition(12, 0x0D)});

    b = BuildNic(0x8086, {9}, 1, 4);
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(b.wait);
    EXPECT_EQ(b.count, 4);
    EXPECT_EQ(b.size, 2048);
    EXPECT_EQ(b.matches, std::vector<uint16_t>{MakeMatchCondition(12, 0x08)});
    b = BuildNic(0x8085, {9}, 1, 2);
    EXPECT_EQ(b.size, 1024);

    b = BuildNic(0x8006, {1});
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.request.empty());

    b = BuildNic(0x8082, {5});
    EXPECT_TRUE(b.ok);
    EXPECT_FALSE(b.wait);
    EXPECT_EQ(b.request.size(), 13u);
    EXPECT_FALSE(BuildNic(0x8082, {5}, 2).ok);
    b = BuildNic(0x8067, {5});
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.request.size(), 13u);
    b = BuildNic(0x8083, {}, 1, 3);
    EXPECT_TRUE(b.ok);
    EXPECT_EQ(b.count, 3);
    EXPECT_EQ(b.size, 1024);
    EXPECT_FALSE(BuildNic(0x1234, {5}).ok);
}

// The adapter as one processor with one 256 x 256 port; its delay sleeps on the clock seam.
TEST(RawEthernetProcessor, InformationAndDelay)
{
    CProcessorNicInfo info(Link(16, 51), nullptr);
    EXPECT_EQ(info.GetDeviceCount(), 1);
    EXPECT_EQ(info.GetPortCount(0, 0), 1);
    EXPECT_FALSE(info.IsDeviceExist(0));
    EXPECT_EQ(info.GetIdByIndex(7), 7);
    EXPECT_EQ(info.GetIndexById(3), 3);
    const SPortArea a = info.GetPortArea(9, 9);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.width, 256);
    EXPECT_EQ(a.height, 256);
    int32_t l = -1, t = -1, r = -1, bt = -1;
    info.GetPortRect(5, 3, &l, &t, &r, &bt);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 256);
    EXPECT_EQ(bt, 256);
    char text[8] = "keep";
    int32_t length = sizeof(text);
    info.GetTypeNameAndVersion(0, text, &length);
    EXPECT_STREQ(text, "keep");
    const SRcvLayoutSenderRecord& rec = info.Record();
    EXPECT_EQ(rec.typeCode, 0);
    EXPECT_EQ(rec.portCount, 1);
    EXPECT_EQ(rec.statusFlags, 1u);
    EXPECT_EQ(rec.portAreas[1][1], 512);
    EXPECT_EQ(rec.brightness, 255);
    EXPECT_EQ(rec.level2, 255);
    EXPECT_EQ(rec.colourLevelB, 1.0f);

    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    CScriptedCommandPath path;
    CProcessorNicOP op(nullptr, &path);
    op.InsertDelay(40);
    EXPECT_EQ(clock.TotalSleptUs(), 40000);
    EXPECT_TRUE(path.Commands().empty());
}
