// Z firmware upgrade against the scripted command path on the virtual
// clock: program images (partner erase, block or whole-range erase, pages,
// finish, pacing), the erase-status wait, board programs, upgrade targets,
// the board read-back and the program mark.
#include "processor/z/ProcessorZOP.h"

#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/OperationTable.h"
#include "processor/z/ProcessorZInfo.h"
#include "support/ScriptedCommandPath.h"
#include "support/ZReplyBlocks.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::SPathAnswer;
using tqtest::SPathCommand;
namespace zb = tqtest::zblocks;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kUpgradeType = 35;
constexpr uint32_t kUpgradeAddress = 0x00200000;

struct ZUpgradeFixture {
    ZUpgradeFixture()
    {
        SDeviceLink link;
        link.deviceClass = kClassNetTcp;
        link.processorType = kProcessorZ;
        link.typeCode = kUpgradeType;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorZOP>(info.get(), &path, &table);
    }
    std::vector<SPathCommand> Sent(uint32_t cmd)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : path.Commands())
            if (c.cmd == cmd)
                out.push_back(c);
        return out;
    }
    std::vector<uint32_t> Codes()
    {
        std::vector<uint32_t> out;
        for (const SPathCommand& c : path.Commands())
            out.push_back(c.cmd);
        return out;
    }
    // Detections answer with one processor per cascade position up to
    // `processors`, its list B from `boards` (the last one ends the cascade).
    void AnswerDetections(int32_t processors, std::function<std::vector<zb::SEntry>(int32_t)> boards,
                          std::function<std::vector<zb::SEntry>(int32_t)> chips = nullptr)
    {
        path.SetResponder([=](const SPathCommand& c) {
            if (c.cmd != 0x8000)
                return SPathAnswer{0, {}};
            zb::SInfo i;
            i.typeCode = kUpgradeType;
            i.endOfCascade = c.target + 1 >= processors;
            i.listB = boards(c.target);
            if (chips)
                i.listA = chips(c.target);
            return SPathAnswer{0, zb::InfoReply(i)};
        });
    }

    tq::VirtualClock clock;
    tq::ScopedClock scoped{&clock};
    CScriptedCommandPath path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorZOP> op;
};

Bytes Image(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + 1);
    return b;
}


SZUpgradeParam Param(const Bytes& image, uint8_t unit)
{
    SZUpgradeParam p;
    p.image = image.data();
    p.imageLength = uint32_t(image.size());
    p.flashAddress = kUpgradeAddress;
    p.checkWord = 0x11223344;
    p.progressTotal = 10000;
    p.unit = unit;
    return p;
}

int64_t SleptMs(const tq::VirtualClock& c) { return c.TotalSleptUs() / 1000; }

} // namespace

// Units with a partner memory get it erased at 0x08004000 first; others do not.
TEST(ProcessorZUpgradeProgram, PartnerErase)
{
    const Bytes image = Image(300);
    struct Case {
        uint8_t unit;
        int partner; // -1: none
    };
    for (const Case& c : {Case{10, 11}, Case{3, 2}, Case{1, 0}, Case{52, 53}, Case{7, -1}}) {
        ZUpgradeFixture f;
        const SZUpgradeParam p = Param(image, c.unit);
        EXPECT_EQ(f.op->UpgradeProgram(4, &p), 0);
        const auto erases = f.Sent(0x8059);
        if (c.partner < 0) {
            ASSERT_EQ(erases.size(), 1u);
            EXPECT_EQ(erases[0].data[1], 0x24);
            continue;
        }
        ASSERT_EQ(erases.size(), 2u) << int(c.unit);
        EXPECT_EQ(erases[0].target, 4);
        EXPECT_EQ(erases[0].param2, 2);
        EXPECT_EQ(erases[0].data, zb::FlashHead(uint8_t(c.partner), 0x22, 0x08004000, 0)) << int(c.unit);
    }
}

// A 300-byte image: one block erase, two pages (the second zero-padded), the finish; paced on the clock.
TEST(ProcessorZUpgradeProgram, FramesAndPacing)
{
    const Bytes image = Image(300);
    {
        ZUpgradeFixture f;
        SZUpgradeParam p = Param(image, 7);
        EXPECT_EQ(f.op->UpgradeProgram(4, &p), 0);
        const auto sent = f.path.Commands();
        ASSERT_EQ(sent.size(), 4u);
        EXPECT_EQ(sent[0].cmd, 0x8059u);
        EXPECT_EQ(sent[0].param2, 18);
        EXPECT_EQ(sent[0].data, zb::FlashHead(7, 0x24, kUpgradeAddress, 0));
        EXPECT_EQ(sent[1].cmd, 0x805Au);
        EXPECT_EQ(sent[1].param2, 18);
        EXPECT_EQ(sent[1].data, zb::Cat({zb::FlashHead(7, 0x85, kUpgradeAddress, 256), Bytes(image.begin(), image.begin() + 256)}));
        EXPECT_EQ(sent[2].data,
                  zb::Cat({zb::FlashHead(7, 0x85, kUpgradeAddress + 256, 256), Bytes(image.begin() + 256, image.end()), Bytes(212, 0)}));
        EXPECT_EQ(sent[3].cmd, 0x805Cu);
        EXPECT_EQ(sent[3].param2, 18);
        EXPECT_EQ(sent[3].data, zb::Cat({zb::FlashHead(7, 4, kUpgradeAddress, 300), zb::Le32(0x11223344)}));
        EXPECT_EQ(SleptMs(f.clock), 1000 + 40 + 6000);
        EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
        EXPECT_TRUE(f.table.IsIdle(kOpFirmware));
        EXPECT_NEAR(f.table.GetProgress(kOpFirmware), 0.704f, 1e-4); // 1000 + 40 + 6000 of 10000 ms
    }
    struct Case {
        const char* name;
        uint8_t unit;
        uint8_t fast;
        uint8_t extra;
        int64_t slept;
        size_t finishes;
    };
    const Case cases[] = {
        {"fast write: a pause after the first page only", 7, 1, 0, 1000 + 20 + 6000, 1},
        {"unit 16 fast: no settling after the finish", 16, 1, 0, 1000 + 20, 1},
        {"unit 3 slow pages", 3, 0, 0, 1500 + 50 + 1500 + 100 + 6000, 1},
        {"unit 3 with the extra finish", 3, 0, 1, 1500 + 50 + 1500 + 18 + 6000, 2},
    };
    for (const Case& c : cases) {
        ZUpgradeFixture f;
        SZUpgradeParam p = Param(image, c.unit);
        p.fastWrite = c.fast;
        p.extraFinish = c.extra;
        EXPECT_EQ(f.op->UpgradeProgram(4, &p), 0) << c.name;
        EXPECT_EQ(SleptMs(f.clock), c.slept) << c.name;
        const auto finishes = f.Sent(0x805C);
        ASSERT_EQ(finishes.size(), c.finishes) << c.name;
        if (c.finishes == 2) {
            EXPECT_EQ(finishes[1].data, zb::Cat({zb::FlashHead(c.unit, 5, kUpgradeAddress, 300), zb::Le32(0x11223344)}));
            EXPECT_EQ(finishes[1].param2, 10);
        }
    }
}

// Fast write with whole erase: one range erase, then the processors must report the erase done.
TEST(ProcessorZUpgradeProgram, WholeRangeErase)
{
    const Bytes image = Image(300);
    {
        ZUpgradeFixture f;
        f.AnswerDetections(1, [](int32_t) { return std::vector<zb::SEntry>{{0x20, 0, 0}}; });
        SZUpgradeParam p = Param(image, 0);
        p.fastWrite = 1;
        p.wholeErase = 1;
        p.pollCount = 1;
        EXPECT_EQ(f.op->UpgradeProgram(0, &p), 0);
        EXPECT_EQ(f.Codes(), (std::vector<uint32_t>{0x8059, 0x8000, 0x805A, 0x805A, 0x805C}));
        EXPECT_EQ(f.Sent(0x8059)[0].data, zb::FlashHead(0, 0x26, kUpgradeAddress, 300));
        EXPECT_EQ(f.Sent(0x8059)[0].param2, 18);
    }
    {
        // Never confirmed, not even after the second erase: E_FAIL, nothing written.
        ZUpgradeFixture f;
        f.AnswerDetections(1, [](int32_t) { return std::vector<zb::SEntry>{{0x00, 0, 0}}; });
        SZUpgradeParam p = Param(image, 0);
        p.fastWrite = 1;
        p.wholeErase = 1;
        p.pollCount = 1;
        EXPECT_EQ(f.op->UpgradeProgram(0, &p), E_FAIL);
        EXPECT_EQ(f.Codes(), (std::vector<uint32_t>{0x8059, 0x8000, 0x8000, 0x8059, 0x8000, 0x8000}));
        EXPECT_EQ(f.table.GetResult(kOpFirmware), E_FAIL);
        EXPECT_TRUE(f.table.IsIdle(kOpFirmware));
    }
}

// The erase wait ends: without watched entries after the budget, with a poll count of 0 after one detection.
TEST(ProcessorZUpgradeProgram, WaitProgramStatusEnds)
{
    {
        ZUpgradeFixture f;
        f.AnswerDetections(1, [](int32_t) { return std::vector<zb::SEntry>{{0x20, 7, 0}}; }); // not watched
        int32_t elapsed = 0;
        EXPECT_FALSE(f.op->WaitProgramStatus(0, 10000, elapsed, 2, 0, 1, false));
        EXPECT_EQ(f.Sent(0x8000).size(), 3u);
        EXPECT_EQ(SleptMs(f.clock), 4200);
    }
    {
        ZUpgradeFixture f;
        f.AnswerDetections(1, [](int32_t) { return std::vector<zb::SEntry>{}; });
        int32_t elapsed = 0;
        EXPECT_TRUE(f.op->WaitProgramStatus(0, 10000, elapsed, 1, 0, 0, true));
        EXPECT_EQ(f.Sent(0x8000).size(), 1u);
        EXPECT_EQ(elapsed, 2000);
    }
    {
        // Unit 3 watches the list A entries of kind 0xA0; all processors by position.
        ZUpgradeFixture f;
        f.AnswerDetections(
            2, [](int32_t) { return std::vector<zb::SEntry>{}; },
            [](int32_t) { return std::vector<zb::SEntry>{{0x20, 0xA0, 0}}; });
        int32_t elapsed = 0;
        EXPECT_TRUE(f.op->WaitProgramStatus(0xFFFF, 10000, elapsed, 1, 3, 2, true));
        EXPECT_EQ(f.Sent(0x8000).size(), 2u); // one detection of the cascade of two
    }
    {
        // No blocks: nothing to wait for is never confirmed.
        ZUpgradeFixture f;
        int32_t elapsed = 0;
        EXPECT_FALSE(f.op->WaitProgramStatus(0, 10000, elapsed, 0, 0, 1, false));
        EXPECT_TRUE(f.path.Commands().empty());
    }
}

// Refusals before anything is sent; a worker thread when asked for one.
TEST(ProcessorZUpgradeProgram, RefusalsAndWorker)
{
    const Bytes image = Image(300);
    {
        ZUpgradeFixture f;
        ASSERT_EQ(f.table.Begin(kOpFirmware), 0);
        SZUpgradeParam p = Param(image, 7);
        EXPECT_EQ(f.op->UpgradeProgram(0, &p), hvn::E_OP_RUNNING);
        SZBoardUpgradeParam b;
        const SZBoardTarget t{0};
        b.image = image.data();
        b.imageLength = 300;
        b.targets = &t;
        b.targetCount = 1;
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &b), hvn::E_OP_RUNNING);
        Bytes out(1024);
        SZReadProgramParam r;
        r.buffer = out.data();
        r.length = 1024;
        EXPECT_EQ(f.op->ReadBoardProgram(0, &r), hvn::E_OP_RUNNING);
        EXPECT_TRUE(f.path.Commands().empty());
    }
    {
        ZUpgradeFixture f;
        SZUpgradeParam noImage = Param(image, 7);
        noImage.image = nullptr;
        SZUpgradeParam empty = Param(image, 7);
        empty.imageLength = 0;
        SZUpgradeParam pastTop = Param(image, 7);
        pastTop.flashAddress = 0xFFFFFF00u;
        EXPECT_EQ(f.op->UpgradeProgram(0, &noImage), hvn::E_UNKNOWN_SUBTYPE);
        EXPECT_EQ(f.op->UpgradeProgram(0, &empty), hvn::E_UNKNOWN_SUBTYPE);
        EXPECT_EQ(f.op->UpgradeProgram(0, &pastTop), hvn::E_BAD_ARG);
        EXPECT_EQ(f.op->UpgradeProgram(0, nullptr), hvn::E_BAD_ARG);
        SZBoardUpgradeParam b;
        b.image = image.data();
        b.imageLength = 300;
        b.targetCount = 2; // but no list
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &b), hvn::E_BAD_ARG);
        SZReadProgramParam r;
        r.length = 1024;
        EXPECT_EQ(f.op->ReadBoardProgram(0, &r), hvn::E_BAD_ARG);
        EXPECT_TRUE(f.path.Commands().empty());
        EXPECT_TRUE(f.table.IsIdle(kOpFirmware));
    }
    {
        ZUpgradeFixture f;
        SZUpgradeParam p = Param(image, 7);
        p.notify = 1;
        EXPECT_EQ(f.op->UpgradeProgram(0, &p), 0);
        for (int i = 0; i < 2000 && !f.table.IsIdle(kOpFirmware); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(f.table.IsIdle(kOpFirmware));
        EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
        EXPECT_EQ(f.Sent(0x805C).size(), 1u);
    }
}

// A board program: start, 1024-byte pieces (the last padded with FF), end, check with the image's CRC-32.
TEST(ProcessorZUpgradeBoard, ProcedureAndResults)
{
    const Bytes image = Image(2500);
    const SZBoardTarget targets[] = {{0}, {1}};
    auto board = [](uint8_t status) { return std::vector<zb::SEntry>{{status, 0x10, 0}}; };
    {
        ZUpgradeFixture f;
        f.AnswerDetections(2, [&](int32_t) { return board(0x03); });
        SZBoardUpgradeParam p;
        p.boardKind = 0x10;
        p.image = image.data();
        p.imageLength = 2500;
        p.targets = targets;
        p.targetCount = 2;
        EXPECT_EQ(f.op->UpgradeBoardProgram(0xFFFF, &p), 0);
        const auto start = f.Sent(0x808D);
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].param2, 0);
        EXPECT_EQ(start[0].data, zb::Cat({{0x10, 0, 0, 1, 0}, zb::Le32(4), zb::Le32(2500)}));
        const auto pieces = f.Sent(0x808E);
        ASSERT_EQ(pieces.size(), 3u);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(pieces[i].param2, 2);
            ASSERT_EQ(pieces[i].data.size(), 1038u);
            EXPECT_EQ(Bytes(pieces[i].data.begin(), pieces[i].data.begin() + 13),
                      zb::Cat({{0x10, 0, 0, 2, 0}, zb::Le32(i * 1024), zb::Le32(1024)}));
        }
        const Bytes& last = pieces[2].data;
        EXPECT_EQ(Bytes(last.begin() + 13, last.begin() + 13 + 452), Bytes(image.begin() + 2048, image.end()));
        EXPECT_EQ(Bytes(last.begin() + 13 + 452, last.end() - 1), Bytes(572, 0xFF));
        EXPECT_EQ(last.back(), 0);
        const auto end = f.Sent(0x808F);
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(end[0].data, zb::Cat({{0x10, 0, 0, 3, 0}, zb::Le32(4), zb::Le32(2500)}));
        const auto check = f.Sent(0x8090);
        ASSERT_EQ(check.size(), 1u);
        EXPECT_EQ(check[0].data, zb::Cat({{0x10, 0, 0, 7, 0}, zb::Le32(4), zb::Le32(2500), zb::Le32(Crc32(image.data(), 2500))}));
        EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
    }
    struct Case {
        const char* name;
        uint8_t second;
        int32_t result;
    };
    for (const Case& c : {Case{"one of two confirms", 0x02, hvn::E_MIXED_RESULTS}}) {
        ZUpgradeFixture f;
        f.AnswerDetections(2, [&](int32_t n) { return board(n == 0 ? 0x03 : c.second); });
        SZBoardUpgradeParam p;
        p.boardKind = 0x10;
        p.image = image.data();
        p.imageLength = 2500;
        p.targets = targets;
        p.targetCount = 2;
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &p), c.result) << c.name;
    }
    {
        ZUpgradeFixture f;
        f.AnswerDetections(2, [&](int32_t) { return board(0x02); });
        SZBoardUpgradeParam p;
        p.boardKind = 0x10;
        p.image = image.data();
        p.imageLength = 2500;
        p.targets = targets;
        p.targetCount = 2;
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &p), E_FAIL);
        EXPECT_EQ(f.table.GetResult(kOpFirmware), E_FAIL);
    }
}

// Upgrade targets: modes without a list, the mode alone, the selected entries.
TEST(ProcessorZUpgradeTargets, Payloads)
{
    ZUpgradeFixture f;
    SZUpgradeTargets t;
    t.mode = 2;
    EXPECT_EQ(f.op->SelectUpgradeTargets(0x00010003, &t), 0);
    t.mode = 1;
    EXPECT_EQ(f.op->SelectUpgradeTargets(3, &t), 0);
    t.mode = 4;
    t.targets = {{1, {1, 2, 3, 4}}, {0, {9, 9, 9, 9}}, {7, {5, 6, 7, 8}}};
    EXPECT_EQ(f.op->SelectUpgradeTargets(3, &t), 0);
    const auto sent = f.path.Commands();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].cmd, 0x8088u);
    EXPECT_EQ(sent[0].target, 3);
    EXPECT_EQ(sent[0].param2, 2);
    EXPECT_TRUE(sent[0].data.empty());
    EXPECT_EQ(sent[1].cmd, 0x8087u);
    EXPECT_EQ(sent[1].data, Bytes{1});
    EXPECT_EQ(sent[2].cmd, 0x8087u);
    EXPECT_EQ(sent[2].data, (Bytes{4, 2, 1, 2, 3, 4, 5, 6, 7, 8}));

    f.path.ClearCommands();
    t.targets.assign(256, SZUpgradeTarget{1, {1, 1, 1, 1}});
    EXPECT_EQ(f.op->SelectUpgradeTargets(3, &t), hvn::E_VALUE_TOO_WIDE);
    EXPECT_EQ(f.op->SelectUpgradeTargets(3, nullptr), hvn::E_BAD_ARG);
    EXPECT_TRUE(f.path.Commands().empty());
}

// The board read-back packet and the received length.
TEST(ProcessorZUpgradeTargets, ReadBoardProgram)
{
    ZUpgradeFixture f;
    f.path.Script({0, Bytes(1500, 0x42)});
    Bytes out(2048, 0);
    SZReadProgramParam r;
    r.boardKind = 0x20;
    r.buffer = out.data();
    r.length = 2048;
    EXPECT_EQ(f.op->ReadBoardProgram(6, &r), 0);
    EXPECT_EQ(r.length, 1500u);
    EXPECT_EQ(out[1499], 0x42);
    const auto sent = f.path.Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 0x808Cu);
    EXPECT_EQ(sent[0].target, 6);
    EXPECT_EQ(sent[0].param2, 2);
    EXPECT_EQ(sent[0].timeoutMs, 500);
    EXPECT_EQ(sent[0].capacity, 2048);
    EXPECT_EQ(sent[0].data, (Bytes{0x20, 0, 0, 6, 0, 4, 0, 0xB0, 0x71, 0x0B, 0x00, 0x08, 0x00, 0x00, 0}));
}

namespace {

class RecordingCallback : public IZUpgradeCallback {
public:
    void OnReserved() override {}
    void OnProgress(uint32_t v1, uint32_t v2, float fraction, int32_t reserved) override
    {
        calls.push_back({float(v1), float(v2), fraction, float(reserved)});
    }
    std::vector<std::vector<float>> calls;
};

} // namespace

// The program mark: an erase, five progress steps of 300 ms, then 77 00 00 00.
TEST(ProcessorZUpgradeTargets, WriteProgramMark)
{
    ZUpgradeFixture f;
    RecordingCallback cb;
    SZUpgradeNotification n{7, 8, &cb};
    SZProgramMarkParam m;
    m.notification = &n;
    m.unit = 5;
    m.flashAddress = 0x1000;
    m.progressTotal = 3000;
    EXPECT_EQ(f.op->WriteProgramMark(2, &m), 0);
    EXPECT_EQ(SleptMs(f.clock), 1500);
    EXPECT_EQ(m.elapsed, 1500);
    ASSERT_EQ(cb.calls.size(), 5u);
    EXPECT_EQ(cb.calls[0], (std::vector<float>{7, 8, 0.0f, 0}));
    EXPECT_FLOAT_EQ(cb.calls[4][2], 0.4f);
    const auto sent = f.path.Commands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, 0x8059u);
    EXPECT_EQ(sent[0].data, zb::FlashHead(5, 0x22, 0x1000, 0));
    EXPECT_EQ(sent[1].cmd, 0x805Au);
    EXPECT_EQ(sent[1].param2, 2);
    EXPECT_EQ(sent[1].data, zb::Cat({zb::FlashHead(5, 0x86, 0x1000, 4), {0x77, 0, 0, 0}}));

    // Without a total no progress is reported (nothing to divide by).
    ZUpgradeFixture g;
    cb.calls.clear();
    m.progressTotal = 0;
    EXPECT_EQ(g.op->WriteProgramMark(2, &m), 0);
    EXPECT_TRUE(cb.calls.empty());
}
