#pragma once
// What the V settings tests share: one processor with known inputs and
// outputs on the scripted command path, and a table runner that checks one
// setter's command, sub-command, flags, path and payload.
#include "processor/v/ProcessorVOP.h"

#include "TQHVNDevice/ProcessorVSettings.h"
#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSetIONet.h"
#include "core/OperationTable.h"
#include "processor/v/CmdAnalysisProtocolV.h"
#include "processor/v/ProcessorVInfo.h"
#include "support/FakeTcpPeer.h"
#include "support/ScriptedVChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vsettings {

using tqtest::CScriptedVChain;
using tqtest::SPathCommand;

using Bytes = std::vector<uint8_t>;

// One processor: an input board at slot 3 (type 0x11) and an output board at
// slot 7 (type 0xA0), two inputs (port type 0x20) and two outputs (port type
// 160), numbers 1 and 2.
struct SettingsFixture {
    explicit SettingsFixture(bool withInfo = true)
    {
        SDeviceLink link;
        link.deviceClass = 17;
        link.processorType = kProcessorV;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorVOP>(withInfo ? info.get() : nullptr, &path, &table);
        path.processors[0].boards = {{4, 1, 3, 0x11, 0}, {5, 1, 7, 0xA0, 0}};
        auto* v = static_cast<CProcessorVInfo*>(info->GetProcessorInfo()->GetProcessorVInfo());
        v->AddDevice(0);
        op->DetectBoardCountInfo(0);
        op->DetectInputListInfo(0);
        op->DetectOutputListInfo(0);
        path.ClearCommands();
    }
    SPathCommand Last()
    {
        const auto cmds = path.Commands();
        return cmds.empty() ? SPathCommand() : cmds.back();
    }

    CScriptedVChain path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorVOP> op;
};

inline Bytes Zeros(size_t n) { return Bytes(n, 0); }

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Text(const char* text, size_t size)
{
    Bytes b(size, 0);
    std::memcpy(b.data(), text, std::min(size, std::strlen(text)));
    return b;
}

// What one setter should send.
struct SExpect {
    const char* name;
    std::function<int32_t(CProcessorVOP&)> call;
    const char* op; // "SendCmd" or "SendCmdMulti"
    uint32_t cmd;
    uint8_t sub;
    uint8_t flags;
    Bytes payload;
};

inline void RunTable(const std::vector<SExpect>& table)
{
    for (const SExpect& e : table) {
        SettingsFixture f;
        ASSERT_EQ(e.call(*f.op), 0) << e.name;
        const auto cmds = f.path.Commands();
        ASSERT_EQ(cmds.size(), 1u) << e.name;
        const SPathCommand& c = cmds[0];
        EXPECT_EQ(c.op, e.op) << e.name;
        EXPECT_EQ(c.cmd, e.cmd) << e.name;
        EXPECT_EQ(c.option, e.sub) << e.name;
        EXPECT_EQ(c.param1, 0) << e.name;
        EXPECT_EQ(c.param2, e.flags) << e.name;
        EXPECT_EQ(c.data, e.payload) << e.name;
        if (c.op == "SendCmd")
            EXPECT_EQ(c.target, 0) << e.name;
        else
            EXPECT_EQ(c.targets, (std::vector<int32_t>{3, 9})) << e.name;
    }
}

inline const int32_t kList[2] = {3, 9};


// Runs `send` on an operations object whose command path is the real one (V
// analyser, TCP chain) to a fake peer on 127.0.0.1, and returns the frames
// the peer received once `count` have arrived (or the wait timed out).
inline std::vector<Bytes> FramesOnTheWire(size_t count, const std::function<void(CProcessorVOP&)>& send)
{
    tqtest::FakeTcpPeer peer(8);
    SDeviceLink link;
    link.deviceClass = kClassNetTcp;
    link.processorType = kProcessorV;
    CDeviceInfo info(link);
    CDeviceSetIONet path(std::make_unique<CCmdAnalysisProtocolV>(link), peer.Address(), false);
    auto tcp = std::make_unique<CDeviceChainIOTCP>(4, peer.Address(), peer.Port(), 9099, [] { return 8; });
    if (!path.AddChain(tcp.get())) {
        ADD_FAILURE() << "the TCP chain was not taken";
        return {};
    }
    {
        COperationTable table;
        CProcessorVOP op(&info, &path, &table);
        send(op);
        EXPECT_TRUE(peer.WaitForCount(tqtest::FakeTcpPeer::Kind::Request, count));
    }
    path.ClearChains();
    return peer.Requests();
}

} // namespace vsettings
