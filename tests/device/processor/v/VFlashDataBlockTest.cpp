// The flash data block of a V processor: the frames that store it (flash
// access headers, the stored image, the pacing), the reads that bring it
// back with their checks, against a scripted flash; one round trip through
// the real command path to the fake V chain on 127.0.0.1.
#include "processor/v/ProcessorVOP.h"

#include "TQHVNDevice/FlashDataBlock.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSetIONet.h"
#include "core/OperationTable.h"
#include "processor/v/CmdAnalysisProtocolV.h"
#include "processor/v/ProcessorVInfo.h"
#include "support/FakeVChain.h"
#include "support/ScriptedVChain.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using tqtest::CScriptedVChain;
using tqtest::FakeVChain;
using tqtest::SPathCommand;
namespace vb = vblocks;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kAddress = 0x00300000;
constexpr uint16_t kMainSlot = 0x20;

struct FlashFixture {
    explicit FlashFixture(bool mainBoard = true)
    {
        SDeviceLink link;
        link.deviceClass = 17;
        link.processorType = kProcessorV;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorVOP>(info.get(), &path, &table);
        auto& p = path.processors[0];
        p.boards = {{4, 1, 3, 0x11, 0}};
        if (mainBoard)
            p.boards.push_back({1, 1, kMainSlot, 0xF0, 2});
        V().AddDevice(0);
        EXPECT_EQ(op->DetectBoardCountInfo(0), 0);
        path.ClearCommands();
    }
    CProcessorVInfo& V() { return *static_cast<CProcessorVInfo*>(info->GetProcessorInfo()->GetProcessorVInfo()); }
    std::vector<SPathCommand> Sent(uint32_t cmd)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : path.Commands())
            if (c.cmd == cmd)
                out.push_back(c);
        return out;
    }
    int32_t Write(const Bytes& data)
    {
        SFlashDataBlock b;
        b.pData = const_cast<uint8_t*>(data.data());
        b.length = uint32_t(data.size());
        b.address = kAddress;
        return op->WriteFlashDataBlock(0, &b);
    }

    CScriptedVChain path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorVOP> op;
};

// The 23-byte header of the data block's board (slot 0x20, type 0xF0, variant 2, program kind 2).
Bytes Header(uint8_t sub, uint32_t address, uint32_t length)
{
    Bytes h(23, 0);
    h[0] = kMainSlot;
    h[2] = 0xF0;
    h[3] = 2;
    h[6] = 2;
    h[14] = sub;
    tq::StoreU32LE(h.data() + 15, address);
    tq::StoreU32LE(h.data() + 19, length);
    return h;
}

Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + 1);
    return b;
}

} // namespace

// 100 bytes: one erase, one 256-byte write of the framed block, the CRC word at A + 12; 200 ms after the erase, 20 ms after the write.
TEST(VFlashDataBlock, WriteFramesAndPacing)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FlashFixture f;
    const Bytes data = Pattern(100);
    ASSERT_EQ(f.Write(data), 0);
    const auto cmds = f.path.Commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].cmd, 0x8059u);
    EXPECT_EQ(cmds[0].op, "SendCmd");
    EXPECT_EQ(cmds[0].target, 0);
    EXPECT_EQ(cmds[0].data, Header(0x24, kAddress, 65536));

    const uint32_t crc = Crc32(data.data(), data.size());
    Bytes block{0xDD, 0xCC, 0xBB, 0xAA, 0x64, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        block.push_back(uint8_t(crc >> (8 * i)));
    block.insert(block.end(), data.begin(), data.end());
    block.resize(256, 0);
    Bytes write = Header(0x85, kAddress, 256);
    write.insert(write.end(), block.begin(), block.end());
    EXPECT_EQ(cmds[1].cmd, 0x805Au);
    EXPECT_EQ(cmds[1].data, write);

    Bytes word = Header(0x04, kAddress + 12, 4);
    for (int i = 0; i < 4; ++i)
        word.push_back(uint8_t(crc >> (8 * i)));
    EXPECT_EQ(cmds[2].cmd, 0x805Au);
    EXPECT_EQ(cmds[2].data, word);

    const auto times = f.path.Times();
    ASSERT_GE(times.size(), 3u);
    const size_t n = times.size();
    EXPECT_EQ(times[n - 2] - times[n - 3], 200000);
    EXPECT_EQ(times[n - 1] - times[n - 2], 20000);
}

// Erases cover the framed block in 64 KiB steps; reads fetch it in 1024-byte steps.
TEST(VFlashDataBlock, EraseAndReadCounts)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    struct SCase {
        size_t length;
        size_t erases;
        size_t writes;
        size_t reads; // after the header read
    };
    const SCase cases[] = {{65524, 1, 256, 64}, {65525, 2, 257, 65}, {1012, 1, 4, 1}, {1013, 1, 5, 2}, {0, 1, 1, 1}};
    for (const SCase& c : cases) {
        FlashFixture f;
        const Bytes data = Pattern(c.length);
        ASSERT_EQ(f.Write(data), 0) << c.length;
        const auto erases = f.Sent(0x8059);
        ASSERT_EQ(erases.size(), c.erases) << c.length;
        for (size_t k = 0; k < erases.size(); ++k)
            EXPECT_EQ(tq::LoadU32LE(erases[k].data.data() + 15), kAddress + 65536 * k);
        EXPECT_EQ(f.Sent(0x805A).size(), c.writes + 1) << c.length;

        f.path.ClearCommands();
        Bytes buffer(c.length + 8, 0x5A);
        SFlashDataBlock b;
        b.pData = buffer.data();
        b.length = uint32_t(buffer.size());
        b.address = kAddress;
        ASSERT_EQ(f.op->ReadFlashDataBlock(0, &b), 0) << c.length;
        EXPECT_EQ(b.length, c.length);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + long(c.length)), data);
        EXPECT_EQ(buffer[c.length], 0x5A); // nothing past the stored length
        const auto reads = f.Sent(0x805B);
        ASSERT_EQ(reads.size(), 1 + c.reads) << c.length;
        EXPECT_EQ(reads[0].data, Header(0x43, kAddress, 0));
        EXPECT_EQ(reads[0].timeoutMs, 300);
        EXPECT_EQ(reads.back().data, Header(0x44, kAddress + uint32_t(1024 * (c.reads - 1)), 0));
    }
}

// A zero-length block stores CRC 0 and reads back as length 0.
TEST(VFlashDataBlock, EmptyBlock)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    FlashFixture f;
    SFlashDataBlock b;
    b.address = kAddress;
    ASSERT_EQ(f.op->WriteFlashDataBlock(0, &b), 0);
    EXPECT_EQ(tq::LoadU32LE(f.Sent(0x805A)[0].data.data() + 23 + 8), 0u);
    uint8_t buffer[4] = {9, 9, 9, 9};
    b.pData = buffer;
    b.length = sizeof buffer;
    ASSERT_EQ(f.op->ReadFlashDataBlock(0, &b), 0);
    EXPECT_EQ(b.length, 0u);
    EXPECT_EQ(buffer[0], 9);
}

// Reading refuses what it cannot trust, leaving the caller's buffer and record as they were.
TEST(VFlashDataBlock, ReadRefusals)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    const Bytes data = Pattern(300);
    Bytes buffer(400, 0x5A);
    auto read = [&](FlashFixture& f, uint32_t capacity) {
        f.path.ClearCommands();
        std::fill(buffer.begin(), buffer.end(), 0x5A);
        SFlashDataBlock b;
        b.pData = buffer.data();
        b.length = capacity;
        b.address = kAddress;
        const int32_t rc = f.op->ReadFlashDataBlock(0, &b);
        if (rc != 0) {
            EXPECT_EQ(b.length, capacity);
        }
        return rc;
    };
    {
        // Erased flash: no magic, one exchange.
        FlashFixture f;
        EXPECT_EQ(read(f, 400), E_FAIL);
        EXPECT_EQ(f.path.Commands().size(), 1u);
    }
    {
        // A byte changed in flash: the CRC does not match.
        FlashFixture f;
        ASSERT_EQ(f.Write(data), 0);
        f.path.flash[kAddress + 12 + 150] ^= 0x01;
        EXPECT_EQ(read(f, 400), E_FAIL);
        EXPECT_EQ(buffer, Bytes(400, 0x5A));
    }
    {
        // A stored length beyond the caller's capacity is never copied or allocated.
        FlashFixture f;
        ASSERT_EQ(f.Write(data), 0);
        EXPECT_EQ(read(f, 299), E_FAIL);
        EXPECT_EQ(f.path.Commands().size(), 1u);
        for (int i = 0; i < 4; ++i)
            f.path.flash[kAddress + 4 + uint32_t(i)] = uint8_t(0xFFFFFFF8u >> (8 * i));
        EXPECT_EQ(read(f, 0xFFFFFFFFu), E_FAIL);
        EXPECT_EQ(f.path.Commands().size(), 1u);
    }
    {
        // A failed block read is reported.
        FlashFixture f;
        ASSERT_EQ(f.Write(data), 0);
        f.path.refusedFlash = {0x44};
        EXPECT_EQ(read(f, 400), int32_t(0xE0830034));
        EXPECT_EQ(buffer, Bytes(400, 0x5A));
        f.path.refusedFlash = {0x43};
        EXPECT_EQ(read(f, 400), int32_t(0xE0830034));
    }
}

// No board of class 1: 1 and nothing sent; unknown processor and null records refused.
TEST(VFlashDataBlock, TargetBoardAndArguments)
{
    FlashFixture f(false);
    uint8_t buffer[16] = {};
    SFlashDataBlock b;
    b.pData = buffer;
    b.length = sizeof buffer;
    EXPECT_EQ(f.op->WriteFlashDataBlock(0, &b), 1);
    EXPECT_EQ(f.op->ReadFlashDataBlock(0, &b), 1);
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_EQ(f.op->WriteFlashDataBlock(4, &b), int32_t(0xE0830001));
    EXPECT_EQ(f.op->ReadFlashDataBlock(4, &b), int32_t(0xE0830001));
    EXPECT_EQ(f.op->WriteFlashDataBlock(0, nullptr), int32_t(0xE0830001));
    EXPECT_EQ(f.op->ReadFlashDataBlock(0, nullptr), int32_t(0xE0830001));
    b.pData = nullptr;
    EXPECT_EQ(f.op->WriteFlashDataBlock(0, &b), int32_t(0xE0830001));
    // A block that would run past the 32-bit flash space is refused before erasing.
    FlashFixture g;
    b.pData = buffer;
    b.address = 0xFFFFFF00u;
    EXPECT_EQ(g.op->WriteFlashDataBlock(0, &b), int32_t(0xE0830000));
    EXPECT_TRUE(g.path.Commands().empty());
}

// Written and read back through the V analyser and a TCP chain to the fake V chain on 127.0.0.1.
TEST(VFlashDataBlock, RoundTripOverLoopback)
{
    FakeVChain chain(FakeVChain::Transport::Tcp);
    FakeVChain::SProcessor p;
    p.basic.last = true;
    p.boards = {{1, 1, kMainSlot, 0xF0, 2}};
    chain.SetProcessor(0, p);

    SDeviceLink link;
    link.deviceClass = kClassNetTcp;
    link.processorType = kProcessorV;
    CDeviceInfo info(link);
    CDeviceSetIONet path(std::make_unique<CCmdAnalysisProtocolV>(link), chain.AddressNetworkOrder(), false);
    auto tcp = std::make_unique<CDeviceChainIOTCP>(4, chain.AddressNetworkOrder(), chain.Port(), 9099,
                                                   [] { return 8; });
    ASSERT_TRUE(path.AddChain(tcp.get()));
    COperationTable table;
    {
        CProcessorVOP op(&info, &path, &table);
        SDetectParam param{};
        param.mode = 1;
        ASSERT_EQ(op.DetectAll(&param), 1);

        const Bytes data = Pattern(1500);
        SFlashDataBlock b;
        b.pData = const_cast<uint8_t*>(data.data());
        b.length = uint32_t(data.size());
        b.address = kAddress;
        ASSERT_EQ(op.WriteFlashDataBlock(0, &b), 0);
        Bytes back(2048, 0);
        b.pData = back.data();
        b.length = uint32_t(back.size());
        ASSERT_EQ(op.ReadFlashDataBlock(0, &b), 0);
        ASSERT_EQ(b.length, 1500u);
        EXPECT_EQ(Bytes(back.begin(), back.begin() + 1500), data);
    }
    path.ClearChains();
}
