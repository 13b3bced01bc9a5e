// Board program erase, write and upgrade of a V processor against a scripted
// chain whose boards play the upgrade procedure: the frames, the waits on the
// virtual clock, the result of every way the procedure can end, progress and
// callbacks, the checks made before anything is erased, and the launch rule.
#include "processor/v/ProcessorVOP.h"

#include "TQHVNDevice/IProcessorVUpgrade.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/OperationTable.h"
#include "processor/base/ManagerLock.h"
#include "processor/v/ProcessorVInfo.h"
#include "support/ScriptedVChain.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using tqtest::CScriptedVChain;
using tqtest::SPathCommand;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kType = 0x81;
constexpr int32_t kUpgradeAddress = 0x00100000;
constexpr int32_t kOtherKind = 5; // a kind kept busy so the workers run inline with notification

struct UpgradeFixture {
    UpgradeFixture()
    {
        SDeviceLink link;
        link.deviceClass = 17;
        link.processorType = kProcessorV;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorVOP>(info.get(), &path, &table);
        auto& p = path.processors[0];
        p.boards = {{5, 1, 3, uint8_t(kType), 1}, {5, 1, 4, uint8_t(kType), 2}, {4, 1, 6, 0x11, 0},
                    {5, 0, 8, uint8_t(kType), 0}};
        static_cast<CProcessorVInfo*>(info->GetProcessorInfo()->GetProcessorVInfo())->AddDevice(0);
        EXPECT_EQ(op->DetectBoardCountInfo(0), 0);
        path.boards[3] = CScriptedVChain::SBoardScript();
        path.boards[4] = CScriptedVChain::SBoardScript();
        path.ClearCommands();
        param.targetCount = 1;
        param.targets[0] = {3, 1};
        param.targets[1] = {4, 2};
        param.boardType = kType;
        param.programKind = 1;
        param.programIndex = 0;
        param.flashAddress = kUpgradeAddress;
        param.checkWord = 0x12345678;
    }
    void Image(size_t n)
    {
        image.resize(n);
        for (size_t i = 0; i < n; ++i)
            image[i] = uint8_t(i % 251 + 1);
        param.pImage = image.data();
        param.imageLength = int32_t(n);
    }
    std::vector<SPathCommand> Sent(uint32_t cmd)
    {
        std::vector<SPathCommand> out;
        for (const SPathCommand& c : path.Commands())
            if (c.cmd == cmd)
                out.push_back(c);
        return out;
    }
    // Version queries (the flag polls), in order.
    size_t Polls()
    {
        size_t n = 0;
        for (const SPathCommand& c : path.Commands())
            if (c.cmd == 0x8099 && c.data[6] == 0xF0)
                ++n;
        return n;
    }
    bool WaitIdle()
    {
        for (int i = 0; i < 5000 && !table.IsIdle(kOpFirmware); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return table.IsIdle(kOpFirmware);
    }

    CScriptedVChain path;
    COperationTable table;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorVOP> op;
    SVUpgradeParam param{};
    Bytes image;
};

class RecordingCallback : public IVUpgradeCallback {
public:
    struct STarget {
        uint32_t slot, type, kind, index;
        int32_t result;
    };
    std::vector<int32_t> elapsed;
    std::vector<STarget> targets;
    void OnTargetResult(uint32_t slot, uint32_t type, uint32_t kind, uint32_t index, int32_t result,
                        int32_t) override
    {
        targets.push_back({slot, type, kind, index, result});
    }
    void OnElapsedTime(int32_t ms) override { elapsed.push_back(ms); }
};

} // namespace

// 600 bytes: one erase, then three 256-byte writes (the last 88 image bytes and 168 zeros), 6 ms after each.
TEST(VBoardUpgrade, WriteBoardProgram)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    UpgradeFixture f;
    f.Image(600);
    ASSERT_EQ(f.op->WriteBoardProgram(0, &f.param), 0);
    const auto sent = f.Sent(0x0006);
    ASSERT_EQ(sent.size(), 4u);
    Bytes erase(23, 0);
    erase[0] = 3;
    erase[2] = uint8_t(kType);
    erase[3] = 1;
    erase[6] = 3; // FPGA program
    erase[14] = 0x24;
    tq::StoreU32LE(erase.data() + 15, uint32_t(kUpgradeAddress));
    EXPECT_EQ(sent[0].data, erase);
    for (size_t k = 0; k < 3; ++k) {
        const Bytes& w = sent[k + 1].data;
        ASSERT_EQ(w.size(), 23u + 256u);
        EXPECT_EQ(w[14], 0x85);
        EXPECT_EQ(tq::LoadU32LE(w.data() + 15), uint32_t(kUpgradeAddress) + 256 * k);
        EXPECT_EQ(tq::LoadU32LE(w.data() + 19), 256u);
        const size_t n = std::min<size_t>(256, 600 - 256 * k);
        EXPECT_EQ(Bytes(w.begin() + 23, w.begin() + 23 + long(n)),
                  Bytes(f.image.begin() + long(256 * k), f.image.begin() + long(256 * k + n)));
        EXPECT_EQ(Bytes(w.begin() + 23 + long(n), w.end()), Bytes(256 - n, 0));
    }
    const auto times = f.path.Times();
    const size_t n = times.size();
    EXPECT_EQ(times[n - 1] - times[n - 2], 6000);
    EXPECT_EQ(clock.TotalSleptUs(), 18000);
    EXPECT_TRUE(f.table.IsIdle(kOpFirmware));
    EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);

    // The ARM program (kind 0) is addressed as program kind 2.
    f.path.ClearCommands();
    f.param.programKind = 0;
    ASSERT_EQ(f.op->WriteBoardProgram(0, &f.param), 0);
    EXPECT_EQ(f.Sent(0x0006)[0].data[6], 2);
}

// Erase: 0 on success (recorded too), 0xE0830601 when the erase command fails.
TEST(VBoardUpgrade, EraseBoardProgram)
{
    UpgradeFixture f;
    EXPECT_EQ(f.op->EraseBoardProgram(0, &f.param), 0);
    EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
    ASSERT_EQ(f.Sent(0x0006).size(), 1u);
    EXPECT_EQ(f.Sent(0x0006)[0].data.size(), 23u);
    f.path.refusedFlash = {0x24};
    EXPECT_EQ(f.op->EraseBoardProgram(0, &f.param), int32_t(0xE0830601));
    EXPECT_EQ(f.table.GetResult(kOpFirmware), int32_t(0xE0830601));
    EXPECT_EQ(f.op->WriteBoardProgram(0, &f.param), int32_t(0xE0830004)); // no image yet
    f.Image(600);
    EXPECT_EQ(f.op->WriteBoardProgram(0, &f.param), int32_t(0xE0830601));
    f.path.refusedFlash = {0x85};
    EXPECT_EQ(f.op->WriteBoardProgram(0, &f.param), int32_t(0xE0830602));
    EXPECT_EQ(f.table.GetResult(kOpFirmware), int32_t(0xE0830602));
}

// 3000 bytes: start, three data packets, the erase polls, four 10 ms waits after the write, flag 3 once, the check, 300 ms passes.
TEST(VBoardUpgrade, UpgradeFramesAndWaits)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    UpgradeFixture f;
    f.Image(3000);
    f.path.boards[3].erasePolls = 2;
    f.path.boards[3].checkPolls = 2;
    ASSERT_EQ(f.op->UpgradeBoardProgram(0, &f.param), 0);

    const auto packets = f.Sent(0x9F);
    ASSERT_EQ(packets.size(), 6u);
    auto header = [&](const Bytes& p, uint8_t step, uint16_t length) {
        Bytes h(15, 0);
        h[0] = 3;
        h[2] = uint8_t(kType);
        h[3] = 1;
        h[6] = 3;
        h[7] = 0;
        tq::StoreU16LE(h.data() + 12, length);
        h[14] = step;
        EXPECT_EQ(Bytes(p.begin(), p.begin() + 15), h) << int(step);
    };
    header(packets[0].data, 1, 13);
    EXPECT_EQ(tq::LoadU32LE(packets[0].data.data() + 15 + 4), uint32_t(kUpgradeAddress));
    EXPECT_EQ(tq::LoadU32LE(packets[0].data.data() + 15 + 9), 3000u);
    for (size_t k = 0; k < 3; ++k) {
        const Bytes& d = packets[1 + k].data;
        header(d, 2, 1034);
        ASSERT_EQ(d.size(), 15u + 1034u);
        EXPECT_EQ(tq::LoadU32LE(d.data() + 15), 1024u * k);
        EXPECT_EQ(tq::LoadU32LE(d.data() + 19), 1024u);
    }
    const Bytes& last = packets[3].data;
    EXPECT_EQ(Bytes(last.begin() + 25, last.begin() + 25 + 952), Bytes(f.image.begin() + 2048, f.image.end()));
    EXPECT_EQ(Bytes(last.begin() + 25 + 952, last.end()), Bytes(72, 0));
    header(packets[4].data, 3, 16);
    EXPECT_EQ(tq::LoadU32LE(packets[4].data.data() + 15 + 6), uint32_t(kUpgradeAddress));
    EXPECT_EQ(tq::LoadU32LE(packets[4].data.data() + 15 + 12), 3000u);
    header(packets[5].data, 7, 16);
    EXPECT_EQ(tq::LoadU32LE(packets[5].data.data() + 15 + 12), 0x12345678u);

    // The order of what went out and when: two erase polls 10 ms apart, the
    // write 40 ms before the one flag-3 poll, the check, 300 ms passes.
    std::vector<std::pair<char, int64_t>> seq;
    const auto cmds = f.path.Commands();
    const auto times = f.path.Times();
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].cmd == 0x9F)
            seq.push_back({char('0' + cmds[i].data[14]), times[times.size() - cmds.size() + i]});
        else if (cmds[i].cmd == 0x8099 && cmds[i].data[6] == 0xF0)
            seq.push_back({'p', times[times.size() - cmds.size() + i]});
    }
    std::string order;
    for (const auto& s : seq)
        order += s.first;
    // start, data x3, erase polls x2, write, flag 3, check, flag 1 x2, flag 2
    ASSERT_EQ(order, "1222pp3p7ppp");
    auto at = [&](size_t i) { return seq[i].second; };
    EXPECT_EQ(at(4) - at(3), 16000); // the last data packet's 6 ms, then 10 ms
    EXPECT_EQ(at(5) - at(4), 10000);
    EXPECT_EQ(at(6), at(5));         // the write right after the erase is seen
    EXPECT_EQ(at(7) - at(6), 40000); // P = 36: four 10 ms waits
    EXPECT_EQ(at(9) - at(8), 300000);
    EXPECT_EQ(at(10) - at(9), 300000);
}

// Two targets are addressed as every board of the type; both are polled and each gets its verdict.
TEST(VBoardUpgrade, TwoTargets)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    UpgradeFixture f;
    f.Image(100);
    f.param.targetCount = 2;
    f.path.boards[3].passed = false;
    f.path.boards[3].checkPolls = 1;
    f.path.boards[4].checkPolls = 1;
    SVUpgradeNotify notify{};
    RecordingCallback callback;
    notify.pCallback = &callback;
    f.param.pNotify = &notify;
    f.table.Begin(kOtherKind); // inline, with notification
    ASSERT_EQ(f.op->UpgradeBoardProgram(0, &f.param), 0);
    for (const SPathCommand& c : f.Sent(0x9F)) {
        EXPECT_EQ(tq::LoadU16LE(c.data.data()), 0xFFFF);
        EXPECT_EQ(c.data[3], 0xFF);
    }
    ASSERT_EQ(callback.targets.size(), 2u);
    EXPECT_EQ(callback.targets[0].slot, 3u);
    EXPECT_EQ(callback.targets[0].result, int32_t(0xE0830603));
    EXPECT_EQ(callback.targets[1].slot, 4u);
    EXPECT_EQ(callback.targets[1].result, 0);
    EXPECT_EQ(callback.targets[1].type, kType);
    EXPECT_EQ(callback.targets[1].kind, 1u);
    EXPECT_EQ(notify.boardType, kType);
    EXPECT_EQ(notify.programKind, 1u);
}

// Every way the procedure ends, with progress that never falls and reaches 1.0 only on success.
TEST(VBoardUpgrade, OutcomeTable)
{
    struct SCase {
        const char* what;
        std::function<void(CScriptedVChain&)> script;
        int32_t result;
    };
    const SCase cases[] = {
        {"start refused", [](CScriptedVChain& p) { p.refusedSteps = {1}; }, int32_t(0xE0830601)},
        {"data refused", [](CScriptedVChain& p) { p.refusedSteps = {2}; }, int32_t(0xE0830605)},
        {"erase never seen", [](CScriptedVChain& p) { p.boards[3].erasePolls = -1; }, int32_t(0xE0830601)},
        {"write refused", [](CScriptedVChain& p) { p.refusedSteps = {3}; }, int32_t(0xE0830600)},
        {"no write flag", [](CScriptedVChain& p) { p.boards[3].writeDone = false; }, int32_t(0xE0830600)},
        {"check refused", [](CScriptedVChain& p) { p.refusedSteps = {7}; }, int32_t(0xE0830603)},
        {"check failed", [](CScriptedVChain& p) { p.boards[3].passed = false; }, int32_t(0xE0830603)},
        {"check never finished", [](CScriptedVChain& p) { p.boards[3].checkPolls = -1; }, int32_t(0xE0830603)},
        {"processor silent",
         [](CScriptedVChain& p) {
             p.boards[3].checkPolls = -1;
             p.silentAfterCheck = true;
         },
         int32_t(0xE0830606)},
        {"success", [](CScriptedVChain&) {}, 0},
    };
    for (const SCase& c : cases) {
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        UpgradeFixture f;
        f.Image(70000);
        c.script(f.path);
        std::vector<float> progress;
        f.path.fails = [&](uint32_t, const Bytes&) {
            progress.push_back(f.table.GetProgress(kOpFirmware));
            return false;
        };
        SVUpgradeNotify notify{};
        RecordingCallback callback;
        notify.pCallback = &callback;
        f.param.pNotify = &notify;
        f.table.Begin(kOtherKind);
        const int64_t start = clock.NowUs();
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &f.param), c.result) << c.what;
        EXPECT_EQ(f.table.GetResult(kOpFirmware), c.result) << c.what;
        EXPECT_TRUE(f.table.IsIdle(kOpFirmware)) << c.what;
        progress.push_back(f.table.GetProgress(kOpFirmware));
        for (size_t i = 1; i < progress.size(); ++i)
            EXPECT_GE(progress[i], progress[i - 1]) << c.what;
        EXPECT_GE(progress.front(), 0.0f);
        EXPECT_LE(progress.back(), 1.0f);
        if (c.result == 0) {
            EXPECT_EQ(progress.back(), 1.0f);
        }
        else
            EXPECT_LT(progress.back(), 1.0f) << c.what;
        // Elapsed-time calls: at most one per second of procedure time.
        const std::vector<int32_t>& e = callback.elapsed;
        for (size_t i = 1; i < e.size(); ++i)
            if (e[i] != 0) {
                EXPECT_GE(e[i] - e[i - 1], 1000) << c.what;
            }
        EXPECT_EQ(callback.targets.size(), c.result == 0 ? 1u : 0u) << c.what;
        if (std::string(c.what) == "check never finished") {
            EXPECT_GE(clock.NowUs() - start, int64_t(39900) * 1000);
        }
        if (std::string(c.what) == "erase never seen") {
            EXPECT_EQ(f.Polls(), size_t((70000 / 65536 + 1) * 4000 - 6 * 69) / 10 + 1);
        }
    }
}

// Nothing is erased or started before the image, its size and the targets are checked.
TEST(VBoardUpgrade, ChecksBeforeAnythingIsSent)
{
    struct SCase {
        const char* what;
        std::function<void(UpgradeFixture&)> change;
        int32_t image;   // write and upgrade
        int32_t erase;   // erase
    };
    const int32_t kNoImage = int32_t(0xE0830004);
    const int32_t kBad = int32_t(0xE0830000);
    const SCase cases[] = {
        {"no image", [](UpgradeFixture& f) { f.param.pImage = nullptr; }, kNoImage, 0},
        {"length 0", [](UpgradeFixture& f) { f.param.imageLength = 0; }, kNoImage, 0},
        {"negative length", [](UpgradeFixture& f) { f.param.imageLength = -5; }, kNoImage, 0},
        {"above the cap", [](UpgradeFixture& f) { f.param.imageLength = kVUpgradeMaxImage + 1; }, kBad, 0},
        {"past 32 bits", [](UpgradeFixture& f) { f.param.flashAddress = int32_t(0xFFFFFF00u); }, kBad, 0},
        {"129 targets", [](UpgradeFixture& f) { f.param.targetCount = 129; }, kBad, kBad},
        {"unknown processor", [](UpgradeFixture& f) { f.path.processors.clear(); }, int32_t(0xE0830040),
         int32_t(0xE0830040)},
        {"absent board", [](UpgradeFixture& f) { f.param.targets[0].slot = 8; }, int32_t(0xE0830043),
         int32_t(0xE0830043)},
        {"other board type", [](UpgradeFixture& f) { f.param.targets[0].slot = 6; }, int32_t(0xE0830043),
         int32_t(0xE0830043)},
        {"second target absent",
         [](UpgradeFixture& f) {
             f.param.targetCount = 2;
             f.param.targets[1].slot = 9;
         },
         int32_t(0xE0830043), int32_t(0xE0830043)},
    };
    for (const SCase& c : cases) {
        UpgradeFixture f;
        f.Image(600);
        c.change(f);
        const bool unknown = f.path.processors.empty();
        uint32_t processor = unknown ? 7 : 0;
        EXPECT_EQ(f.op->WriteBoardProgram(processor, &f.param), c.image) << c.what;
        EXPECT_EQ(f.op->UpgradeBoardProgram(processor, &f.param), c.image) << c.what;
        if (c.erase != 0) {
            EXPECT_EQ(f.op->EraseBoardProgram(processor, &f.param), c.erase) << c.what;
        }
        EXPECT_TRUE(f.Sent(0x0006).empty()) << c.what;
        EXPECT_TRUE(f.Sent(0x9F).empty()) << c.what;
        EXPECT_TRUE(f.table.IsIdle(kOpFirmware)) << c.what;
    }
    UpgradeFixture f;
    EXPECT_EQ(f.op->UpgradeBoardProgram(0, nullptr), int32_t(0xE0830001));
}

// The launch rule of kind 18: busy, inline, on a worker, joined, and waited for on destruction.
TEST(VBoardUpgrade, Launch)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    {
        // A receiving-card upgrade holds kind 18.
        UpgradeFixture f;
        f.Image(600);
        f.table.Begin(kOpFirmware);
        EXPECT_EQ(f.op->WriteBoardProgram(0, &f.param), int32_t(0xE083123B));
        EXPECT_TRUE(f.path.Commands().empty());
    }
    {
        // Without notification: inline, the result returned, kind 18 idle after.
        UpgradeFixture f;
        f.Image(600);
        f.path.refusedFlash = {0x85};
        EXPECT_EQ(f.op->WriteBoardProgram(0, &f.param), int32_t(0xE0830602));
        EXPECT_TRUE(f.table.IsIdle(kOpFirmware));
    }
    {
        // With the notify flag: 0 at once, the result in the table; a second launch joins the first worker.
        UpgradeFixture f;
        f.Image(3000);
        f.param.notify = 1;
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &f.param), 0);
        ASSERT_TRUE(f.WaitIdle());
        EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
        EXPECT_EQ(f.table.GetProgress(kOpFirmware), 1.0f);
        f.path.refusedSteps = {1};
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &f.param), 0);
        ASSERT_TRUE(f.WaitIdle());
        EXPECT_EQ(f.table.GetResult(kOpFirmware), int32_t(0xE0830601));
    }
    {
        // Destroying the object waits for its running worker.
        UpgradeFixture f;
        f.Image(3000);
        f.param.notify = 1;
        std::atomic<bool> polling{false};
        f.path.fails = [&](uint32_t, const Bytes& q) {
            if (q[6] == 0xF0 && !polling.exchange(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return false;
        };
        EXPECT_EQ(f.op->UpgradeBoardProgram(0, &f.param), 0);
        for (int i = 0; i < 2000 && !polling.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(polling.load());
        f.op.reset();
        EXPECT_TRUE(f.table.IsIdle(kOpFirmware));
        EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
    }
}

// A caller detecting on the same object, under the manager's lock, while the worker polls the boards.
TEST(VBoardUpgrade, DetectionWhileTheWorkerPolls)
{
    UpgradeFixture f;
    f.Image(100);
    f.path.processors[0].basic.last = true;
    f.path.boards[3].erasePolls = 3;
    f.param.notify = 1;
    ASSERT_EQ(f.op->UpgradeBoardProgram(0, &f.param), 0);
    SDetectParam detect{};
    detect.mode = 1;
    for (int i = 0; i < 50 && !f.table.IsIdle(kOpFirmware); ++i) {
        CManagerLock lock;
        EXPECT_EQ(f.op->DetectAll(&detect), 1);
    }
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_EQ(f.table.GetResult(kOpFirmware), 0);
}
