// A send-and-save parameter write of a large card (12-bit gamma with HDR and
// HLG, gamma calibration with its delta tables, 128 x 128 modules, both
// parameter backups and the remapping sheet announced by the card) to the
// card simulator program through a raw-Ethernet device set on the virtual
// clock, beside the same frames sent bare through the same device-set IO.
// The writer builds every pack and image once and sends each frame as it
// is: it should stay within 2x of the bare sends. Counters: frames and bytes
// of one write, and the share of its time spent building packs and images.
#include "rcvpacket/BasicParamSendAndWriter.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "link/SendControl.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/OwnedPtrs.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using W = CBasicParamSendAndWriter;
using Steady = std::chrono::steady_clock;

void MakeLarge(CHWParamRcvGeneral& p)
{
    p.videoSourceBit = 4;
    p.gammaSwitchA = 1;
    p.gammaSwitchB = 1;
    p.gammaCaliFlags = 2;
    p.gammaCaliEnable = 1;
    p.moduleWidth = 128;
    p.moduleHeight = 128;
}

SProgressRange SendAndSave()
{
    SProgressRange w;
    w.id1 = W::kModeSendAndSave;
    return w;
}

// One card that announces both backups and a remapping sheet of 64 entries.
const std::vector<std::string> kCardRecord = {"--cards=1", "--record=0x40:1", "--record=0x41:8", "--record=0x50:0x83"};

struct SChain {
    SChain()
    {
        MakeLarge(param);
        ok = sim.Start("paramwriterbench", kCardRecord) && set.Open("paramwriterbench");
        if (!ok)
            return;
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetInfoObject(), set.Set()->GetSetIO(), &table);
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = 4;
        ok = op->DetectAll(-1, -1, block) == 0 && block.count == 1;
        if (ok)
            RecordFrames();
    }
    ~SChain()
    {
        op.reset();
        set.Close();
        sim.Stop();
    }

    // The frames of one write as a scripted path takes them (the same card
    // capabilities in its store).
    void RecordFrames()
    {
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        tqtest::CReceiverOPFixture fixture;
        auto* r = new SRcvCardRecord();
        std::memset(r, 0, sizeof *r);
        r->bytes[rcvcard::kParamBackupEx] = 1;
        r->bytes[rcvcard::kParamBackupExTwo] = 1;
        r->bytes[rcvcard::kRemapping] = 0x83;
        fixture.store.AddReceiver(r);
        CHWParamRcvGeneral copy;
        MakeLarge(copy);
        W writer(fixture.op.get());
        SProgressRange watcher = SendAndSave();
        ok = writer.WriteBasicParam(&copy, &watcher, -1, 0, nullptr, 0, 0) == 0;
        for (const tqtest::SPathCommand& c : fixture.path.Commands()) {
            if (c.op != "SendCmd")
                continue;
            frames.push_back(c);
            bytes += c.data.size();
        }
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    std::unique_ptr<CReceiverOP> op;
    CHWParamRcvGeneral param;
    std::vector<tqtest::SPathCommand> frames;
    size_t bytes = 0;
    bool ok = false;
};

SChain& Chain()
{
    static SChain chain;
    return chain;
}

void BM_ParamWriteSendAndSave(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    double buildSeconds = 0.0;
    double writeSeconds = 0.0;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        W writer(c.op.get());
        SProgressRange watcher = SendAndSave();
        if (writer.WriteBasicParam(&c.param, &watcher, -1, 0, nullptr, 0, 0) != 0)
            state.SkipWithError("the write failed");
        writeSeconds += std::chrono::duration<double>(Steady::now() - start).count();

        // What the write built, timed apart: the pack set and the images.
        state.PauseTiming();
        const Steady::time_point buildStart = Steady::now();
        W builder(c.op.get());
        builder.SetWatcher(&watcher);
        builder.SetParamSet(&c.param);
        builder.SetTarget(-1, 0xFF, {0xFFFF});
        std::vector<CSendControl*> packs;
        builder.SendAllParam(&c.param, packs, -1, 0xFF, false);
        builder.PrepareFlashImages();
        buildSeconds += std::chrono::duration<double>(Steady::now() - buildStart).count();
        ClearOwnedPtrs(packs);
        state.ResumeTiming();
    }
    state.counters["frames"] = double(c.frames.size());
    state.counters["bytes"] = double(c.bytes);
    state.counters["build_share"] = writeSeconds > 0.0 ? buildSeconds / writeSeconds : 0.0;
}

void BM_BareFramesSameWrite(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    CDeviceSetIO* io = c.set.Set()->GetSetIO();
    for (auto _ : state) {
        for (const tqtest::SPathCommand& f : c.frames)
            io->SendCmd(f.target, f.cmd, f.option, uint16_t(f.param1), uint8_t(f.param2), f.data.data(),
                        int32_t(f.data.size()));
    }
    state.counters["frames"] = double(c.frames.size());
    state.counters["bytes"] = double(c.bytes);
}

BENCHMARK(BM_ParamWriteSendAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFramesSameWrite)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
