// The V operations object against a scripted command path that answers like
// a chain of V processors: query blocks byte for byte, what each operation
// sends and in which order, what reaches the V information, and the results.
#include "processor/v/ProcessorVOP.h"

#include "TQHVNDevice/ResultCodes.h"
#include "funccard/FuncCardInfo.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "support/FakeVChain.h"
#include "support/ScriptedCommandPath.h"
#include "support/ScriptedVChain.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::FakeVChain;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;
namespace vb = vblocks;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kTimeout = int32_t(0xE0830034);

using ChainPath = tqtest::CScriptedVChain;

struct VFixture {
    explicit VFixture(int32_t deviceClass = 17)
    {
        SDeviceLink link;
        link.deviceClass = deviceClass;
        link.altClass = true;
        link.processorType = kProcessorV;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorVOP>(info.get(), &path);
    }
    CProcessorVInfo& V() { return *static_cast<CProcessorVInfo*>(info->GetProcessorInfo()->GetProcessorVInfo()); }
    CFuncCardInfo& Cards() { return *static_cast<CFuncCardInfo*>(info->GetFuncCardInfo()); }

    // Adds processor `index` to the chain and to the information, with its basic block parsed.
    FakeVChain::SProcessor& Chain(uint32_t index)
    {
        auto& p = path.processors[index];
        return p;
    }
    void Hold(uint32_t index)
    {
        V().AddDevice(index);
        Feed(index, 0x60);
    }
    // Lets processor `index` answer `code` into the information.
    void Feed(uint32_t index, uint8_t code, uint8_t group = 0)
    {
        Bytes q(112, 0);
        q[6] = code;
        q[22] = group;
        const Bytes block = FakeVChain::ReplyBlock(path.processors[index], q.data());
        ASSERT_EQ(V().GetDetectAnalyser().Parse(code, index, block.data(), int32_t(block.size())), 0)
            << std::hex << int(code);
    }
    // Info codes of the recorded single queries (command 0x8099).
    std::vector<uint8_t> Codes()
    {
        std::vector<uint8_t> codes;
        for (const SPathCommand& c : path.Commands())
            if (c.op == "QueryCmd" && c.cmd == 0x8099 && c.data.size() > 6)
                codes.push_back(c.data[6]);
        return codes;
    }
    std::vector<SPathCommand> Queries(uint8_t code)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : path.Commands())
            if (c.op == "QueryCmd" && c.data.size() > 6 && c.data[6] == code)
                out.push_back(c);
        return out;
    }
    void AddCard()
    {
        auto* card = new SFuncCardInfo();
        std::memset(card, 0, sizeof(*card));
        Cards().AddInfo(card);
    }

    ChainPath path;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorVOP> op;
};

vb::SBoard Board(uint8_t boardClass, uint16_t slot, uint8_t type, uint8_t present = 1)
{
    return vb::SBoard{boardClass, present, slot, type, 0};
}

SDetectParam Param(uint32_t mode, uint8_t clearFirst)
{
    SDetectParam p{};
    p.mode = mode;
    p.clearFirst = clearFirst;
    return p;
}

} // namespace

// ---- the exchange shapes --------------------------------------------------------------

// A one-byte value above 255 is refused before anything is sent; 255 goes out as its byte.
TEST(ProcessorVOPShapes, ByteValuesAreCheckedBeforeSending)
{
    VFixture f;
    std::vector<uint8_t> payload{9};
    EXPECT_EQ(CProcessorVOP::PackBytes({1, 256, 3}, payload), int32_t(0xE0830251));
    EXPECT_EQ(payload, std::vector<uint8_t>{9});
    EXPECT_TRUE(f.path.Commands().empty());
    ASSERT_EQ(CProcessorVOP::PackBytes({1, 255}, payload), 0);
    EXPECT_EQ(f.op->SendToProcessor(2, 0x1011, payload.data(), int32_t(payload.size())), 0);
    const auto cmds = f.path.Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].op, "SendCmd");
    EXPECT_EQ(cmds[0].target, 2);
    EXPECT_EQ(cmds[0].cmd, 0x1011u);
    EXPECT_EQ(cmds[0].data, (Bytes{1, 255}));
}

// The pacing delay: classes 17 and 18 ask every processor to pause, other classes sleep on the clock.
TEST(ProcessorVOPShapes, InsertDelay)
{
    for (int32_t deviceClass : {17, 18}) {
        VFixture f(deviceClass);
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        f.op->InsertDelay(40);
        const auto cmds = f.path.Commands();
        ASSERT_EQ(cmds.size(), 1u) << deviceClass;
        EXPECT_EQ(cmds[0].op, "SendCmdMulti");
        EXPECT_EQ(cmds[0].cmd, 0x80u);
        EXPECT_EQ(cmds[0].targets, std::vector<int32_t>{-1});
        EXPECT_EQ(cmds[0].data, (Bytes{0x28, 0x00}));
        EXPECT_EQ(clock.TotalSleptUs(), 0);
    }
    VFixture f(33);
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    f.op->InsertDelay(40);
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(clock.TotalSleptUs(), 40000);
}

// An input is addressed by its slot (16 bits) and the low bytes of type, variant, port type and number.
TEST(ProcessorVOPShapes, InputAddress)
{
    VFixture f;
    f.Chain(0).boards = {Board(4, 3, 0x11)};
    f.Hold(0);
    f.Feed(0, 0x62);
    f.Feed(0, 0x63);
    uint8_t address[6] = {};
    ASSERT_EQ(f.op->InputAddress(0, 3, 1, address), 0);
    EXPECT_EQ(Bytes(address, address + 6), (Bytes{0x03, 0x00, 0x11, 0x00, 0x20, 0x02}));
    EXPECT_EQ(f.op->InputAddress(0, 3, 7, address), int32_t(0xE083024E));
    EXPECT_EQ(f.op->InputAddress(4, 3, 1, address), int32_t(0xE083024E));
    EXPECT_EQ(f.op->OutputAddress(0, 3, 0, address), int32_t(0xE083024E));
}

// ---- processor queries ------------------------------------------------------------------

// Each query is one 112-byte block under 0x8099 with a 100 ms time-out and a 4096-byte reply.
TEST(ProcessorVOPQueries, QueryBlockAndReachableMark)
{
    VFixture f;
    f.Hold(1);
    ASSERT_EQ(f.op->DetectNetInfo(1), 0);
    auto cmds = f.path.Commands();
    ASSERT_EQ(cmds.size(), 1u);
    Bytes expected(112, 0);
    expected[6] = 0x61;
    EXPECT_EQ(cmds[0].data, expected);
    EXPECT_EQ(cmds[0].target, 1);
    EXPECT_EQ(cmds[0].cmd, 0x8099u);
    EXPECT_EQ(cmds[0].timeoutMs, 100);
    EXPECT_EQ(cmds[0].capacity, 4096);

    // A failing basic query clears the reachable mark; the next success sets it.
    f.path.processors[1] = FakeVChain::SProcessor();
    EXPECT_EQ(f.op->DetectBasicInfo(1), 0);
    EXPECT_EQ(f.V().IsReachable(1), 1);
    f.path.silent.insert(1);
    EXPECT_EQ(f.op->DetectBasicInfo(1), kTimeout);
    EXPECT_EQ(f.V().IsReachable(1), 0);
    f.path.silent.clear();
    EXPECT_EQ(f.op->DetectBasicInfo(1), 0);
    EXPECT_EQ(f.V().IsReachable(1), 1);
    EXPECT_EQ(f.op->DetectBasicInfo(6), int32_t(0xE0830040));

    // A reply block of another info code is refused by its parser.
    f.path.Script({0, vb::Sized(0x66, 64)});
    EXPECT_LT(f.op->DetectNetInfo(1), 0);
}

// Scene names are asked in chunks of at most 16 numbers; a group without scenes sends nothing.
TEST(ProcessorVOPQueries, PresetSceneNamesInChunks)
{
    VFixture f;
    auto& p = f.Chain(0);
    p.groups = {2, 5};
    p.scenesPerGroup = 40;
    f.Hold(0);
    f.Feed(0, 0x4A);
    f.Feed(0, 0x46, 2);
    f.path.ClearCommands();
    ASSERT_EQ(f.op->DetectScreenGroupPresetSceneName(0, 2), 0);
    const auto q = f.Queries(0x47);
    ASSERT_EQ(q.size(), 3u);
    const uint16_t sizes[3] = {16, 16, 8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q[i].data[18], 2);
        EXPECT_EQ(tq::LoadU16LE(q[i].data.data() + 20), sizes[i]);
        EXPECT_EQ(tq::LoadU16LE(q[i].data.data() + 22), uint16_t(16 * i));
    }
    EXPECT_EQ(tq::LoadU16LE(q[2].data.data() + 22 + 14), 39);
    EXPECT_STREQ(f.V().GetScreenGroupSceneNameInfo(0, 2, 39), "Scene 39");

    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectScreenGroupPresetSceneName(0, 5), 0);
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(f.op->DetectScreenGroupPresetSceneName(0, 256), int32_t(0xE0830251));
}

// The web block comes back without its CRC; a wrong CRC, a short reply and bad arguments are refused.
TEST(ProcessorVOPQueries, WebInfo)
{
    VFixture f;
    f.Hold(0);
    Bytes payload{'{', '}', 0x01, 0x02, 0x03};
    const uint32_t crc = Crc32(payload.data(), payload.size());
    Bytes reply = payload;
    for (int i = 0; i < 4; ++i)
        reply.push_back(uint8_t(crc >> (8 * i)));

    uint8_t buffer[16];
    std::memset(buffer, 0xEE, sizeof buffer);
    int32_t length = 12;
    f.path.Script({0, reply});
    ASSERT_EQ(f.op->DetectWebInfo(0, buffer, &length), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(Bytes(buffer, buffer + 12), (Bytes{'{', '}', 1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(buffer[12], 0xEE); // nothing past the caller's length
    const auto cmd = f.path.Commands().back();
    EXPECT_EQ(cmd.cmd, 0x80C4u);
    EXPECT_EQ(cmd.timeoutMs, 500);
    EXPECT_EQ(cmd.data[6], 0x73);

    // Four zero bytes: the CRC of nothing.
    length = 12;
    f.path.Script({0, Bytes(4, 0)});
    EXPECT_EQ(f.op->DetectWebInfo(0, buffer, &length), 0);
    EXPECT_EQ(length, 0);

    reply.back() ^= 1;
    length = 12;
    f.path.Script({0, reply});
    EXPECT_EQ(f.op->DetectWebInfo(0, buffer, &length), int32_t(0xE0830037));

    length = 12;
    f.path.Script({0, Bytes{1, 2, 3}});
    EXPECT_EQ(f.op->DetectWebInfo(0, buffer, &length), int32_t(0xE0830013));

    // A reply longer than the buffer is cut at the caller's length.
    std::memset(buffer, 0xEE, sizeof buffer);
    length = 4;
    f.path.Script({0, reply});
    EXPECT_NE(f.op->DetectWebInfo(0, buffer, &length), 0);
    EXPECT_EQ(buffer[4], 0xEE);

    length = 12;
    EXPECT_EQ(f.op->DetectWebInfo(0, nullptr, &length), int32_t(0xE0830001));
    EXPECT_EQ(f.op->DetectWebInfo(0, buffer, nullptr), int32_t(0xE0830001));
    length = 0;
    EXPECT_EQ(f.op->DetectWebInfo(0, buffer, &length), int32_t(0xE0830001));
}

// ---- boards, inputs and outputs --------------------------------------------------------

// An absent board is refused before sending, except by the output queries; the board form carries slot, type and variant.
TEST(ProcessorVOPBoards, BoardQueries)
{
    VFixture f;
    f.Chain(0).boards = {Board(4, 2, 0x11, 0), Board(4, 6, 0x13)};
    f.Hold(0);
    f.Feed(0, 0x62);
    f.path.ClearCommands();

    EXPECT_EQ(f.op->DetectInputVideoNameInfo(0, 2), int32_t(0xE0830043));
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(f.op->DetectOutputVideoNameInfo(0, 2), 0);
    ASSERT_EQ(f.path.Commands().size(), 1u);
    EXPECT_EQ(f.path.Commands()[0].data[6], 0x91);

    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectInputVideoSignalInfo(0, 6), 0);
    const Bytes q = f.path.Commands().at(0).data;
    EXPECT_EQ(q.size(), 112u);
    EXPECT_EQ(Bytes(q.begin() + 18, q.begin() + 26), (Bytes{1, 0, 0, 0, 6, 0, 0x13, 0}));

    // No list entry for the slot, and an unknown processor.
    EXPECT_EQ(f.op->DetectOutputVideoSignalInfo(0, 9), int32_t(0xE0810120));
    EXPECT_EQ(f.op->DetectInputVideoNameInfo(3, 6), int32_t(0xE0830040));
    EXPECT_EQ(f.op->DetectInputVideoExtraInfo1(3, 6), int32_t(0xE0830001));
}

// Input detection by mode: selected items in flag-bit order, fixed series per board, failures per board.
TEST(ProcessorVOPBoards, InputVideoByMode)
{
    VFixture f;
    f.Chain(0).boards = {Board(4, 1, 0x11), Board(4, 2, 0x11), Board(5, 3, 0x81)};
    f.Hold(0);

    ASSERT_EQ(f.op->DetectInputVideoInfo(0, 1, 0x41, 2), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x62, 0x63, 0x02, 0x04}));
    EXPECT_EQ(f.path.Commands()[2].data[22], 2);

    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectInputVideoInfo(0, 1, 0, 2), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x62, 0x63}));

    // Mode 0 over both boards; the first board's signal query fails, the second is detected whole.
    f.path.ClearCommands();
    f.path.fails = [](uint32_t, const Bytes& q) { return q[6] == 0x02 && q[22] == 1; };
    EXPECT_EQ(f.op->DetectInputVideoInfo(0, 0, 0, 0), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x62, 0x63, 0x02, 0x02, 0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));

    // Mode 2 for one board; an unknown mode only counts the boards.
    f.path.fails = nullptr;
    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectInputVideoInfo(0, 2, 0, 1), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x62, 0x63, 0x02, 0x03, 0x01}));
    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectInputVideoInfo(0, 9, 0, 0), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x62, 0x63}));

    // The input series over all input boards; none gives E_FAIL.
    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectAllInputVideoInfo(0), 0);
    VFixture none;
    none.Chain(0).boards = {Board(5, 3, 0x81)};
    none.Hold(0);
    none.Feed(0, 0x62);
    EXPECT_EQ(none.op->DetectAllInputVideoInfo(0), E_FAIL);
}

// Output ports: the net-port blocks of every output board reach the information; temperatures ask every board.
TEST(ProcessorVOPBoards, OutputPortsAndBoardSweeps)
{
    VFixture f;
    auto& p = f.Chain(0);
    p.boards = {Board(4, 1, 0x11), Board(5, 3, 0x81), Board(5, 4, 0x83)};
    p.netPortsPerBoard = 2;
    f.Hold(0);
    ASSERT_EQ(f.op->DetectAllOutputPortInfo(0), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x60, 0x62, 0x64, 0xA1, 0xA2, 0xA1, 0xA2}));
    ASSERT_NE(f.V().GetNetPortInfoByAbsPortIndex(0, 3), nullptr);
    EXPECT_EQ(f.V().GetPortArea(0, 3).x, 1920);
    EXPECT_TRUE(f.V().IsPortOnlineById(0, 2));

    // The fourth basic value asks for the output-port block first.
    p.basic.capabilities = 0;
    f.path.ClearCommands();
    f.path.fails = [](uint32_t, const Bytes& q) { return q[6] == 0xF1; };
    EXPECT_EQ(f.op->DetectAllBoardTemperatureInfo(0), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0xF1, 0xF1, 0xF1}));
    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectAllBoardVersionInfo(0), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x62, 0xF0, 0xF0, 0xF0}));
    EXPECT_EQ(f.V().GetFPGAVersionCount(0, 3) + f.V().GetARMVersionCount(0, 3), 1);

    // Output video signals stop at the first failing board.
    f.path.ClearCommands();
    f.path.fails = [](uint32_t, const Bytes& q) { return q[6] == 0x90 && q[22] == 3; };
    EXPECT_EQ(f.op->DetectAllOutputVideoInfo(0), kTimeout);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x62, 0x64, 0x90}));
}

// ---- screen groups ----------------------------------------------------------------------

// Group numbers above 255 are refused, except where the low byte is sent as it is.
TEST(ProcessorVOPGroups, GroupRange)
{
    VFixture f;
    f.Chain(0).groups = {0};
    f.Hold(0);
    f.Feed(0, 0x4A);
    EXPECT_EQ(f.op->DetectScreenGroupNameInfo(0, 256), int32_t(0xE0830251));
    EXPECT_EQ(f.op->DetectScreenGroupLayerInfo(0, 256), int32_t(0xE0830251));
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(f.op->DetectScreenStateInfo(0, 256), 0);
    const auto cmds = f.path.Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].data[6], 0x4B);
    EXPECT_EQ(Bytes(cmds[0].data.begin() + 18, cmds[0].data.begin() + 23), (Bytes{1, 0, 0, 0, 0}));
}

// Splice ports are read in batches of 20 (0x30) and 48 (0x31); a count of 0 has none, one above 80 fails.
TEST(ProcessorVOPGroups, SplicePortBatches)
{
    struct SCase {
        uint16_t ports;
        uint32_t flags;
        int32_t result;
        std::vector<std::array<uint8_t, 3>> batches; // code, first, count
    };
    const SCase cases[] = {
        {45, 3, 0, {{0x30, 0, 20}, {0x30, 20, 20}, {0x30, 40, 5}, {0x31, 0, 45}}},
        {80, 2, 0, {{0x31, 0, 48}, {0x31, 48, 32}}},
        {20, 1, 0, {{0x30, 0, 20}}},
        {20, 0, E_FAIL, {}},
        {81, 3, E_FAIL, {}},
    };
    for (const SCase& c : cases) {
        VFixture f;
        auto& p = f.Chain(0);
        p.basic.portCount = c.ports;
        p.groups = {4};
        f.Hold(0);
        f.Feed(0, 0x4A);
        f.path.ClearCommands();
        EXPECT_EQ(f.op->DetectGroupSplicePortInfo(0, 4, c.flags), c.result) << c.ports << " " << c.flags;
        std::vector<std::array<uint8_t, 3>> sent;
        for (const SPathCommand& cmd : f.path.Commands()) {
            EXPECT_EQ(cmd.data[18], 4);
            sent.push_back({cmd.data[6], cmd.data[19], cmd.data[20]});
        }
        EXPECT_EQ(sent, c.batches) << c.ports << " " << c.flags;
    }
    VFixture f;
    f.Chain(0).groups = {4};
    f.Hold(0);
    f.Feed(0, 0x4A);
    EXPECT_EQ(f.op->DetectGroupSplicePortInfo(0, 5, 3), int32_t(0xE0830001));
    EXPECT_EQ(f.op->DetectGroupSplicePortInfo(1, 4, 3), int32_t(0xE0830040));
}

// Every group is reached: a failing one is asked once more, then the walk goes on and its failure is the result.
TEST(ProcessorVOPGroups, AllGroupTotalsRetryOnceAndGoOn)
{
    VFixture f;
    auto& p = f.Chain(0);
    p.groups = {0, 1, 2};
    p.scenesPerGroup = 2;
    f.Hold(0);
    ASSERT_EQ(f.op->DetectGroupVaildCountForBuildObject(0), 0);
    f.path.ClearCommands();
    f.path.fails = [](uint32_t, const Bytes& q) { return q[6] == 0x38 && q[22] == 1; };
    EXPECT_EQ(f.op->DetectAllGroupTotalInfo(0), E_FAIL);
    std::vector<uint8_t> attempts;
    for (const SPathCommand& c : f.Queries(0x38))
        attempts.push_back(c.data[22]);
    EXPECT_EQ(attempts, (std::vector<uint8_t>{0, 1, 1, 2}));
    EXPECT_STREQ(f.V().GetScreenGroupSceneNameInfo(0, 2, 1), "Scene 1");

    // One group's series in its fixed order, scene contents asked one scene at a time.
    f.path.fails = nullptr;
    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectOneGroupTotalInfo(0, 2), 0);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x38, 0x39, 0x3D, 0x37, 0x49, 0x4B, 0x30, 0x31, 0x3A, 0x46, 0x47,
                                               0x48, 0x48, 0x3E, 0x3F}));
    const auto contents = f.Queries(0x48);
    EXPECT_EQ(tq::LoadU16LE(contents[1].data.data() + 19), 1);
    EXPECT_EQ(f.op->DetectOneGroupTotalInfo(5, 2), int32_t(0xE0830001));

    // The group list did not change: one query, the groups are kept.
    f.path.ClearCommands();
    const CHwProcessorInfo* record = f.V().FindHwProcessor(0);
    const SScreenGroupName* kept = const_cast<CHwProcessorInfo*>(record)->GetScreenGroupNameInfo(2);
    EXPECT_EQ(f.op->DetectGroupVaildCountForBuildObject(0), 0);
    EXPECT_EQ(f.Codes(), std::vector<uint8_t>{0x4A});
    EXPECT_EQ(const_cast<CHwProcessorInfo*>(record)->GetScreenGroupNameInfo(2), kept);
}

// ---- device detection ----------------------------------------------------------------------

// Sequential detection along the cascade: three processors, the third marked last.
TEST(ProcessorVOPDetect, SequentialStopsAtTheLastMark)
{
    VFixture f(17);
    for (uint32_t i = 0; i < 3; ++i)
        f.Chain(i).basic.last = i == 2;
    f.Chain(3); // never asked
    SDetectParam p = Param(0, 0);
    EXPECT_EQ(f.op->DetectAll(&p), 1);
    EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x60, 0x60, 0x60}));
    EXPECT_EQ(f.V().GetCount(), 3);
    EXPECT_EQ(f.V().IsReachable(2), 1);

    // Mode 1 also reads the board count and output ports of each.
    f.path.ClearCommands();
    p = Param(1, 0);
    EXPECT_EQ(f.op->DetectAll(&p), 1);
    EXPECT_EQ(f.Codes().size(), 3u * 5u);
}

// A silent first index fails the detection and clears the card stores; a silent later one ends it as found.
TEST(ProcessorVOPDetect, SequentialSilentIndex)
{
    {
        VFixture f(33);
        f.Chain(0);
        f.path.silent.insert(0);
        f.AddCard();
        SDetectParam p = Param(0, 0);
        EXPECT_EQ(f.op->DetectAll(&p), kTimeout);
        EXPECT_EQ(f.Cards().GetCount(), 0);
        EXPECT_EQ(f.V().GetCount(), 0);
    }
    {
        // No last mark: the index after the cascade is silent, and nothing is cleared.
        VFixture f(17);
        f.Chain(0);
        f.Chain(1);
        f.AddCard();
        SDetectParam p = Param(0, 0);
        EXPECT_EQ(f.op->DetectAll(&p), 1);
        EXPECT_EQ(f.Codes(), (std::vector<uint8_t>{0x60, 0x60, 0x60}));
        EXPECT_EQ(f.Cards().GetCount(), 1);
        EXPECT_EQ(f.V().GetCount(), 2);
        // The clear-first flag clears before the queries.
        p = Param(0, 1);
        EXPECT_EQ(f.op->DetectAll(&p), 1);
        EXPECT_EQ(f.Cards().GetCount(), 0);
    }
    {
        // A class without V detection: 1, nothing sent.
        VFixture f(51);
        SDetectParam p = Param(2, 0);
        EXPECT_EQ(f.op->DetectAll(&p), 1);
        EXPECT_TRUE(f.path.Commands().empty());
        EXPECT_TRUE(f.path.multi.empty());
        EXPECT_EQ(f.op->DetectAll(nullptr), int32_t(0xE0830001));
    }
}

// Broadcast detection: the answered list in reply order, then in mode 4 the board and output lists and four queries per output board.
TEST(ProcessorVOPDetect, BroadcastMode4)
{
    VFixture f(34);
    f.Chain(7).boards = {Board(4, 1, 0x11), Board(5, 2, 0x81), Board(5, 5, 0x83)};
    f.Chain(3).boards = {Board(5, 1, 0x81)};
    f.path.broadcastOrder = {7, 3};
    SDetectParam p = Param(4, 0);
    EXPECT_EQ(f.op->DetectAll(&p), 0);
    EXPECT_EQ(f.op->AnsweredProcessors(), (std::vector<uint32_t>{7, 3}));
    EXPECT_EQ(f.V().GetCount(), 2);
    std::vector<uint8_t> codes;
    for (const SPathCommand& c : f.path.multi) {
        codes.push_back(c.data[6]);
        EXPECT_EQ(c.cmd, 0x0001u);
        EXPECT_EQ(c.param2, 2);
    }
    // The boards of the first record (index 3): one output board, slot 1.
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x60, 0x62, 0x64, 0xA0, 0xA1, 0xA2, 0x90}));
    EXPECT_EQ(f.path.multi[0].targets, std::vector<int32_t>{-1});
    EXPECT_EQ(f.path.multi[0].timeoutMs, 500);
    EXPECT_EQ(f.path.multi[1].targets, (std::vector<int32_t>{7, 3}));
    const Bytes& board = f.path.multi[3].data;
    EXPECT_EQ(Bytes(board.begin() + 18, board.begin() + 26), (Bytes{1, 0, 0, 0, 1, 0, 0xFF, 0xFF}));
    EXPECT_EQ(f.path.multi[3].timeoutMs, 50);

    // Mode 1 sends the basic broadcast only.
    f.path.multi.clear();
    p = Param(1, 0);
    EXPECT_EQ(f.op->DetectAll(&p), 0);
    EXPECT_EQ(f.path.multi.size(), 1u);
}

// Broadcast results: no answer, partly unusable answers, an exchange that did not run.
TEST(ProcessorVOPDetect, BroadcastResults)
{
    {
        VFixture f(18);
        f.AddCard();
        SDetectParam p = Param(2, 0);
        EXPECT_EQ(f.op->DetectAll(&p), int32_t(0xE0831222));
        EXPECT_EQ(f.Cards().GetCount(), 0);
    }
    {
        VFixture f(18);
        f.Chain(1);
        f.Chain(2);
        f.path.broadcastOrder = {1, 2};
        f.path.fails = [](uint32_t target, const Bytes&) { return target == 2; };
        SDetectParam p = Param(0, 0);
        EXPECT_EQ(f.op->DetectAll(&p), int32_t(0xE0831238));
        EXPECT_EQ(f.op->AnsweredProcessors(), std::vector<uint32_t>{1});
        f.path.multiRan = 0;
        EXPECT_EQ(f.op->DetectAll(&p), E_FAIL);
        EXPECT_EQ(f.op->AnsweredProcessors(), std::vector<uint32_t>{1});
    }
}

// Mode 2 broadcasts: every list, every input and output board and every group of the first record.
TEST(ProcessorVOPDetect, BroadcastEverything)
{
    VFixture f(34);
    auto& p = f.Chain(0);
    p.boards = {Board(4, 1, 0x11), Board(5, 2, 0x81)};
    p.groups = {0, 3};
    f.path.broadcastOrder = {0};
    SDetectParam param = Param(2, 0);
    EXPECT_EQ(f.op->DetectAll(&param), 0);
    std::map<uint8_t, int> counts;
    for (const SPathCommand& c : f.path.multi)
        ++counts[c.data[6]];
    EXPECT_EQ(counts[0x61], 1);
    EXPECT_EQ(counts[0x02], 1);
    EXPECT_EQ(counts[0x0B], 1);
    EXPECT_EQ(counts[0x90], 1);
    EXPECT_EQ(counts[0x38], 2);
    EXPECT_EQ(counts[0x47], 16);
    EXPECT_EQ(counts[0x48], 256);
    EXPECT_EQ(counts[0x4C], 2);
    EXPECT_EQ(f.V().GetScreenGroupCount(0), 2);
}

// DetectOne: bounds, modes and the failures of its series.
TEST(ProcessorVOPDetect, DetectOne)
{
    VFixture f(17);
    auto& p = f.Chain(0);
    p.boards = {Board(4, 1, 0x11), Board(5, 2, 0x81)};
    p.groups = {0};
    p.basic.last = true;
    SDetectParam all = Param(0, 0);
    ASSERT_EQ(f.op->DetectAll(&all), 1);
    f.path.ClearCommands();

    uint32_t mode = 0;
    EXPECT_EQ(f.op->DetectOne(1, &mode), 0); // equal to the count: nothing sent
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(f.op->DetectOne(0, nullptr), int32_t(0xE0830001));
    EXPECT_EQ(f.op->DetectOne(0, &mode), 0);
    EXPECT_EQ(f.Codes(), std::vector<uint8_t>{0x60});

    // Mode 4: a failed board count is E_FAIL even when the output queries succeed.
    mode = 4;
    f.path.ClearCommands();
    EXPECT_EQ(f.op->DetectOne(0, &mode), 0);
    f.path.fails = [n = 0](uint32_t, const Bytes& q) mutable { return q[6] == 0x62 && n++ == 0; };
    EXPECT_EQ(f.op->DetectOne(0, &mode), E_FAIL);
    // A failed output step is a failure too.
    f.path.fails = [](uint32_t, const Bytes& q) { return q[6] == 0x64; };
    EXPECT_EQ(f.op->DetectOne(0, &mode), E_FAIL);

    // Everything: a failed group detection fails it.
    mode = 2;
    f.path.fails = nullptr;
    EXPECT_EQ(f.op->DetectOne(0, &mode), 0);
    f.path.fails = [](uint32_t, const Bytes& q) { return q[6] == 0x4A; };
    EXPECT_EQ(f.op->DetectOne(0, &mode), E_FAIL);
    f.path.silent.insert(0);
    EXPECT_EQ(f.op->DetectOne(0, &mode), kTimeout);
}
