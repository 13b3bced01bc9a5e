#include "fiber/FiberSROP.h"

#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "fiber/FiberReply.h"
#include "core/FamilyFactories.h"
#include "core/OperationTable.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;

namespace {

struct Fixture {
    CScriptedCommandPath path;
    COperationTable table;
    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
    CFiberSROP op{&path, &table};
};

std::vector<uint8_t> Image(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(i * 31 + 5);
    return v;
}

SUpgradeFiber Upgrade(const std::vector<uint8_t>& image, const std::vector<int32_t>& ports, uint32_t base = 0x00020000)
{
    SUpgradeFiber p;
    p.selectorA = 0xA1;
    p.selectorB = 0xB2;
    p.selectorC = 0xC3;
    p.pData = image.data();
    p.length = uint32_t(image.size());
    p.pPorts = ports.data();
    p.portCount = int32_t(ports.size());
    p.flashBase = base;
    return p;
}

void ExpectFlashPack(const SPathCommand& c, uint8_t command, int address, int byte20)
{
    EXPECT_EQ("SendCmd", c.op);
    EXPECT_EQ(0x8082u, c.cmd);
    EXPECT_EQ(0, c.option);
    EXPECT_EQ(2, c.param2);
    ASSERT_EQ(278u, c.data.size());
    EXPECT_EQ(0xD4, c.data[0]);
    EXPECT_EQ(0xB2, c.data[1]);
    EXPECT_EQ(0x01, c.data[9]);
    EXPECT_EQ(0x16, c.data[10]);
    EXPECT_EQ(0xA1, c.data[11]);
    EXPECT_EQ(0xC3, c.data[12]);
    EXPECT_EQ(6, c.data[16]);
    EXPECT_EQ(command, c.data[17]);
    EXPECT_EQ(address, (c.data[18] << 8) | c.data[19]);
    EXPECT_EQ(byte20, c.data[20]);
}

} // namespace

// The information query sends the 44-byte kind-7 pack and decodes an answer whose byte 28 is 8.
TEST(FiberSROP, ConverterInfo)
{
    Fixture fx;
    std::vector<uint8_t> answer(400, 0);
    for (size_t i = 0; i < answer.size(); ++i)
        answer[i] = uint8_t(i);
    answer[28] = 8;
    fx.path.Script({0, answer});
    SFiberSRInfo info{};
    SFiberQuery query;
    query.selectorA = 1;
    query.selectorB = 2;
    query.selectorC = 3;
    query.pInfo = &info;
    EXPECT_EQ(0, fx.op.GetConverterInfo(4, 0x0105, &query));
    auto sent = fx.path.Commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("QueryCmd", sent[0].op);
    EXPECT_EQ(4, sent[0].target);
    EXPECT_EQ(0xFFD4u, sent[0].cmd);
    EXPECT_EQ(0x0105, sent[0].param1);
    EXPECT_EQ(0, sent[0].param2);
    EXPECT_EQ(500, sent[0].timeoutMs);
    EXPECT_EQ(2048, sent[0].capacity);
    ASSERT_EQ(44u, sent[0].data.size());
    EXPECT_EQ(7, sent[0].data[16]);
    EXPECT_EQ(1, sent[0].data[11]);
    EXPECT_EQ(2, sent[0].data[1]);
    EXPECT_EQ(3, sent[0].data[12]);
    EXPECT_EQ(23, info.head[0]);
    EXPECT_EQ(8, info.kind);
    EXPECT_EQ((uint8_t(308) << 8) | uint8_t(309), uint16_t(info.tail));

    // Byte 28 = 7: E_FAIL and the caller's record untouched; a failed query is returned unchanged.
    answer[28] = 7;
    fx.path.Script({0, answer});
    SFiberSRInfo untouched;
    std::memset(&untouched, 0xEE, sizeof(untouched));
    query.pInfo = &untouched;
    EXPECT_EQ(E_FAIL, fx.op.GetConverterInfo(4, 1, &query));
    EXPECT_EQ(0xEE, untouched.kind);
    fx.path.Script({hvn::E_REPLY_TIMEOUT, {}});
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, fx.op.GetConverterInfo(4, 1, &query));
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.GetConverterInfo(4, 1, nullptr));
}

// Answers that end before byte 28 (empty, or cut just before it) are refused with E_FAIL and leave the record alone.
TEST(FiberSROP, ConverterInfoShortAnswerRefused)
{
    const std::vector<std::vector<uint8_t>> answers = {{}, std::vector<uint8_t>(1, 8), std::vector<uint8_t>(28, 8)};
    for (const auto& answer : answers) {
        Fixture fx;
        fx.path.Script({0, answer});
        SFiberSRInfo untouched;
        std::memset(&untouched, 0xEE, sizeof(untouched));
        SFiberQuery query;
        query.pInfo = &untouched;
        EXPECT_EQ(E_FAIL, fx.op.GetConverterInfo(4, 1, &query)) << answer.size();
        EXPECT_EQ(0xEE, untouched.kind) << answer.size();
        EXPECT_EQ(0xEE, untouched.head[0]) << answer.size();
    }
}

// Command 9 and the preparation patterns go out as sends of the kind-9 and pattern packs.
TEST(FiberSROP, CommandAndPatterns)
{
    Fixture fx;
    SFiberQuery query;
    query.selectorA = 9;
    EXPECT_EQ(0, fx.op.SendCommand9(1, 3, &query));
    auto sent = fx.path.Commands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("SendCmd", sent[0].op);
    EXPECT_EQ(3, sent[0].param1);
    EXPECT_EQ(2, sent[0].param2);
    ASSERT_EQ(44u, sent[0].data.size());
    EXPECT_EQ(9, sent[0].data[16]);
    EXPECT_EQ(9, sent[0].data[11]);

    fx.path.ClearCommands();
    const int32_t ports[3] = {0x101, 2, 3};
    SFiberPatternParam pattern;
    pattern.kind = 11;
    pattern.selectorB = 5;
    pattern.pPorts = ports;
    pattern.portCount = 3;
    EXPECT_EQ(0, fx.op.PrepareUpgrade(1, &pattern));
    sent = fx.path.Commands();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(1, sent[0].param1); // low byte of the entry
    EXPECT_EQ(3, sent[2].param1);
    ASSERT_EQ(273u, sent[0].data.size());
    EXPECT_EQ(0, sent[0].data[11]); // selector A is 0 for patterns
    EXPECT_EQ(5, sent[0].data[1]);
    EXPECT_EQ(0, std::memcmp(sent[0].data.data() + 17, FiberPreparationPattern(11), 256));

    fx.path.ClearCommands();
    fx.path.Script({0, {}});
    fx.path.Script({hvn::E_LINK_DOWN, {}});
    EXPECT_EQ(E_FAIL, fx.op.PrepareUpgrade(1, &pattern)); // one failed port fails the whole
    EXPECT_EQ(3u, fx.path.Commands().size());
    pattern.portCount = 0;
    fx.path.ClearCommands();
    EXPECT_EQ(0, fx.op.PrepareUpgrade(1, &pattern));
    EXPECT_TRUE(fx.path.Commands().empty());
}

// A 65536-byte image: one erase, 256 pages, a closing pack with length 01 00 00 and the CRC; the documented pauses.
TEST(FiberSROP, UpgradeOneSector)
{
    Fixture fx;
    const auto image = Image(65536);
    const std::vector<int32_t> ports{7, 8};
    SUpgradeFiber p = Upgrade(image, ports);
    EXPECT_EQ(0, fx.op.UpgradeFirmware(2, p));

    const auto sent = fx.path.Commands();
    ASSERT_EQ(1u + 256u + 1u, sent.size());
    for (const auto& c : sent) {
        EXPECT_EQ(2, c.target);
        EXPECT_EQ(7, c.param1); // the single form uses the first port only
    }
    ExpectFlashPack(sent[0], 0x32, 0x0002, 0);
    EXPECT_EQ(0, sent[0].data[22]);
    for (int k = 0; k < 256; ++k) {
        const uint32_t address = 0x00020000u + 256u * uint32_t(k);
        ExpectFlashPack(sent[size_t(1 + k)], 0x86, int(address >> 16), int((address >> 8) & 0xFF));
    }
    EXPECT_TRUE(std::equal(image.begin() + 256 * 9, image.begin() + 256 * 10, sent[10].data.begin() + 22));
    const auto& close = sent.back();
    ExpectFlashPack(close, 0x87, 0x0002, 0);
    const uint32_t crc = Crc32(image.data(), image.size());
    const uint8_t tail[8] = {0x01, 0x00, 0x00, uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16),
                             uint8_t(crc >> 24), 0};
    EXPECT_EQ(0, std::memcmp(close.data.data() + 22, tail, 8));

    // 17 x 300 ms erase, 256 x 15 ms page gaps, 80 x 200 ms closing wait.
    EXPECT_EQ((5100 + 256 * 15 + 16000) * 1000LL, fx.clock.TotalSleptUs());
    EXPECT_TRUE(fx.table.IsIdle(kOpFirmware));
    EXPECT_EQ(0, fx.table.GetResult(kOpFirmware));
    EXPECT_NEAR(15800 * 0.2 / 16000 + 0.8, fx.table.GetProgress(kOpFirmware), 1e-6);
}

// A 65537-byte image: two erases, 257 pages (the last one data byte and 255 zeros); erase pauses per form.
TEST(FiberSROP, UpgradeTwoSectorsBothForms)
{
    const auto image = Image(65537);
    const std::vector<int32_t> ports{1, 2};
    {
        Fixture fx;
        SUpgradeFiber p = Upgrade(image, ports, 0x00050000);
        EXPECT_EQ(0, fx.op.UpgradeFirmware(0, p));
        const auto sent = fx.path.Commands();
        ASSERT_EQ(2u + 257u + 1u, sent.size());
        ExpectFlashPack(sent[0], 0x32, 5, 0);
        ExpectFlashPack(sent[1], 0x32, 6, 0);
        const auto& last = sent[258].data;
        ExpectFlashPack(sent[258], 0x86, 6, 0);
        EXPECT_EQ(image[65536], last[22]);
        for (size_t i = 23; i < 278; ++i)
            ASSERT_EQ(0, last[i]);
        const auto& close = sent.back().data;
        EXPECT_EQ(0x01, close[22]);
        EXPECT_EQ(0x00, close[23]);
        EXPECT_EQ(0x01, close[24]);
        EXPECT_EQ((5100 + 3000 + 257 * 15 + 16000) * 1000LL, fx.clock.TotalSleptUs());
    }
    {
        Fixture fx;
        SUpgradeFiber p = Upgrade(image, ports, 0x00050000);
        EXPECT_EQ(0, fx.op.UpgradeFirmwareMulti(0, p));
        const auto sent = fx.path.Commands();
        ASSERT_EQ(2u * (2u + 257u + 1u), sent.size()); // every pack to both ports before the next
        EXPECT_EQ(1, sent[0].param1);
        EXPECT_EQ(2, sent[1].param1);
        EXPECT_EQ(sent[0].data, sent[1].data);
        EXPECT_EQ((3000 + 1200 + 257 * 15 + 16000) * 1000LL, fx.clock.TotalSleptUs());
    }
    {
        // An empty port list sends nothing in the multi form but keeps every pause.
        Fixture fx;
        const std::vector<int32_t> none;
        SUpgradeFiber p = Upgrade(image, none, 0x00050000);
        EXPECT_EQ(0, fx.op.UpgradeFirmwareMulti(0, p));
        EXPECT_TRUE(fx.path.Commands().empty());
        EXPECT_EQ((3000 + 1200 + 257 * 15 + 16000) * 1000LL, fx.clock.TotalSleptUs());
    }
}

// A failed send ends the run at once; the multi form fails with E_FAIL when any port failed.
TEST(FiberSROP, UpgradeFailures)
{
    const auto image = Image(1000);
    const std::vector<int32_t> ports{1, 2};
    {
        Fixture fx;
        SUpgradeFiber p = Upgrade(image, ports);
        fx.path.Script({0, {}});
        fx.path.Script({0, {}});
        fx.path.Script({hvn::E_LINK_DOWN, {}});
        EXPECT_EQ(hvn::E_LINK_DOWN, fx.op.UpgradeFirmware(0, p));
        EXPECT_EQ(3u, fx.path.Commands().size()); // erase, page 0, failed page 1; no close
        EXPECT_TRUE(fx.table.IsIdle(kOpFirmware));
        EXPECT_EQ(hvn::E_LINK_DOWN, fx.table.GetResult(kOpFirmware));
    }
    {
        Fixture fx;
        SUpgradeFiber p = Upgrade(image, ports);
        fx.path.Script({0, {}});
        fx.path.Script({hvn::E_LINK_DOWN, {}});
        EXPECT_EQ(E_FAIL, fx.op.UpgradeFirmwareMulti(0, p));
        EXPECT_EQ(2u, fx.path.Commands().size()); // the erase to both ports, then the run ends
        EXPECT_EQ(E_FAIL, fx.table.GetResult(kOpFirmware));
    }
}

// Images that do not fit the length or address fields are refused before anything is sent or begun.
TEST(FiberSROP, UpgradeRefusals)
{
    Fixture fx;
    const auto image = Image(70000);
    const std::vector<int32_t> ports{1};
    const std::vector<int32_t> none;
    SUpgradeFiber tooLong = Upgrade(image, ports);
    tooLong.length = 0x1000000; // over the 24-bit length of the closing pack
    SUpgradeFiber pastSectors = Upgrade(image, ports, 0xFFFF0000); // second sector would be 0x10000
    SUpgradeFiber noData = Upgrade(image, ports);
    noData.pData = nullptr;
    SUpgradeFiber noPort = Upgrade(image, none);
    for (SUpgradeFiber* p : {&tooLong, &pastSectors, &noData, &noPort})
        EXPECT_EQ(hvn::E_BAD_ARG, fx.op.UpgradeFirmware(0, *p));
    EXPECT_EQ(hvn::E_BAD_ARG, fx.op.UpgradeFirmwareMulti(0, tooLong));
    EXPECT_TRUE(fx.path.Commands().empty());
    EXPECT_TRUE(fx.table.IsIdle(kOpFirmware));
    EXPECT_EQ(1, fx.table.GetResult(kOpFirmware));
}

// With a progress window the upgrade runs on a worker: it returns at once, a second is refused,
// and a poller never sees the kind idle before the final result is stored.
TEST(FiberSROP, ThreadedUpgrade)
{
    Fixture fx;
    const auto image = Image(600);
    const std::vector<int32_t> ports{3};
    SProgressRange range;
    SUpgradeFiber p = Upgrade(image, ports);
    p.pProgress = &range;

    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> started;
    std::atomic<int> calls{0};
    fx.path.SetResponder([&](const SPathCommand& c) {
        if (calls++ == 0) {
            started.set_value();
            gate.wait();
        }
        return SPathAnswer{c.data.at(17) == 0x87 ? hvn::E_REPLY_TIMEOUT : 0, {}};
    });

    EXPECT_EQ(0, fx.op.UpgradeFirmware(1, p));
    started.get_future().wait();
    EXPECT_EQ(hvn::E_OP_RUNNING, fx.op.UpgradeFirmware(1, p));
    EXPECT_EQ(hvn::E_OP_RUNNING, fx.op.UpgradeFirmwareMulti(1, p));

    std::atomic<bool> staleSeen{false};
    std::thread poller([&] {
        for (;;) {
            const SOperationState s = fx.table.Get(kOpFirmware);
            if (s.idle) {
                if (s.result == 1)
                    staleSeen = true;
                return;
            }
            std::this_thread::yield();
        }
    });
    release.set_value();
    poller.join();
    fx.op.JoinWorker();
    EXPECT_FALSE(staleSeen);
    EXPECT_TRUE(fx.table.IsIdle(kOpFirmware));
    EXPECT_EQ(hvn::E_REPLY_TIMEOUT, fx.table.GetResult(kOpFirmware));
    EXPECT_EQ(1u + 3u + 1u, fx.path.Commands().size());
}

// The device set's factory builds one fibre object that serves both interfaces.
TEST(FiberSROP, FactoryBuildsBothInterfaces)
{
    CScriptedCommandPath path;
    auto info = CreateFiberSRInfo();
    EXPECT_NE(nullptr, info.iface);
    auto ops = CreateFiberSROP(nullptr, nullptr, &path);
    ASSERT_NE(nullptr, ops.op);
    ASSERT_NE(nullptr, ops.upgrade);
    EXPECT_EQ(static_cast<CFiberSROP*>(ops.op), static_cast<CFiberSROP*>(ops.upgrade));
    SFiberQuery query;
    EXPECT_EQ(0, ops.op->SendCommand9(0, 1, &query));
    EXPECT_EQ(1u, path.Commands().size());
}
