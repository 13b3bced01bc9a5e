// The card side of a layout write for one port of 256 cards (the area-table
// frames, 512 per-card packs and their save, the erase and the blocks of
// flash area 29) through a raw-Ethernet device set on the card simulator
// program, on a virtual clock, beside the same packs built once and sent
// bare through the same device-set IO. The writer's card-side steps build
// each pack as they send it and should stay within about 1.5x of the bare
// sends. The whole write (the layout walked, records counted and built, the
// layout image compressed, then the same traffic) is timed beside them.
#include "rcvpacket/ControlPacks.h"
#include "rcvpacket/RcvLayoutSendAndWriter.h"

#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayout.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCards = 256;
using Bytes = std::vector<uint8_t>;

// 256 cards of 32 x 32 on sender 0, port 0, 16 to a row.
void Layout(CRcvLayout& layout)
{
    layout.SetSimpleStyle(false);
    layout.ChangeSenderInfoV2(1);
    layout.ChangeSenderPort(1);
    layout.ChangeTotalCount(kCards);
    for (int k = 0; k < kCards; ++k) {
        SRcvRegionData r;
        r.index = int16_t(k);
        r.flags = RCV_REGION_INITED;
        r.x = uint16_t(32 * (k % 16));
        r.y = uint16_t(32 * (k / 16));
        r.width = 32;
        r.height = 32;
        for (int i = 0; i < 64; ++i)
            r.outputOffset[i] = uint8_t(k + i);
        layout.SetRcvRegion(uint16_t(k), r);
    }
}

struct SChain {
    SChain()
    {
        ok = sim.Start("layoutbench", {"--cards=256"}) && set.Open("layoutbench");
        if (!ok)
            return;
        writer = std::make_unique<CRcvLayoutSendAndWriter>(set.Set()->GetDeviceOP()->GetProcessorOP(),
                                                           set.ReceiverOP(), set.Set()->GetInfoObject(),
                                                           set.Set()->GetSetIO(), &table);
        Layout(layout);
        ok = BuildBarePacks();
    }
    ~SChain()
    {
        writer.reset();
        set.Close();
        sim.Stop();
    }

    // The packs of one write, as the writer sends them: area tables, the
    // 42-byte and the 32-byte payload of every card (card 0 to every card),
    // the save, the erase of area 29 and its blocks.
    bool BuildBarePacks()
    {
        writer->PrepareLayout(&layout, false, true);
        writer->BuildFlashImage();
        if (writer->CountCardRecords() != 0 || writer->BuildCardRecords() != 0
            || writer->ForwardRecords().size() != size_t(kCards))
            return false;
        Bytes tables(8 * CRcvLayoutSendAndWriter::kAreaPackBytes);
        int32_t count = 8;
        if (writer->BuildAreaTablePacks(&layout, tables.data(), &count, 0, 0) != 0 || count != 2)
            return false;
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* p = tables.data() + size_t(k) * CRcvLayoutSendAndWriter::kAreaPackBytes;
            packs.emplace_back(p, p + CRcvLayoutSendAndWriter::kAreaPackBytes);
        }
        for (int phase = 0; phase < 2; ++phase) {
            for (const SRcvAreaRecord& r : writer->ForwardRecords()) {
                uint8_t payload[42] = {};
                int n = 32;
                uint32_t address = 146;
                if (phase == 0) {
                    const uint16_t values[5] = {r.x0, r.y0, r.x1, r.y1, 0};
                    for (int v = 0; v < 5; ++v)
                        tq::StoreU16BE(payload + 2 * v, values[v]);
                    std::memcpy(payload + 10, r.region, 32);
                    n = 42;
                    address = 2;
                } else {
                    std::memcpy(payload, r.region + 32, 32);
                }
                int length = 0;
                uint8_t* raw = nullptr;
                if (BuildMemoryAccessPack(&length, &raw, r.card == 0 ? 0xFFFF : r.card, 133, address, payload, n)
                    != 0)
                    return false;
                packs.emplace_back(raw, raw + length);
                delete[] raw;
            }
        }
        const uint8_t select[5] = {1, 1, 0, 0, 0};
        auto param = [this](uint8_t command, uint8_t block, uint8_t page, const void* body, int bodyLength) {
            int length = 0;
            uint8_t* raw = nullptr;
            if (BuildParamPack(&length, &raw, 0xFFFF, command, block, page, 0, body, bodyLength) != 0)
                return false;
            packs.emplace_back(raw, raw + length);
            delete[] raw;
            return true;
        };
        if (!param(cardpack::kParamSave, 0, 0, select, 5) || !param(cardpack::kParamEraseBlock, 29, 0, nullptr, 0))
            return false;
        const std::vector<uint8_t>& image = writer->FlashImage();
        for (size_t b = 0; b * 256 < image.size(); ++b)
            if (!param(cardpack::kParamWrite, 29, uint8_t(b), image.data() + 256 * b, 256))
                return false;
        return true;
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    CRcvLayout layout;
    std::unique_ptr<CRcvLayoutSendAndWriter> writer;
    std::vector<Bytes> packs;
    bool ok = false;
};

SChain& Chain()
{
    static SChain chain;
    return chain;
}

void BM_LayoutWrite(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SProgressRange range;
    for (auto _ : state) {
        if (c.writer->SendAndWriteLayout(&c.layout, &range, 1, false, false, true) != 0)
            state.SkipWithError("the write failed");
    }
    state.counters["packs"] = double(c.packs.size());
}

void BM_LayoutWriteCardSide(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    // What the write prepares before its traffic, once.
    CRcvLayoutSendAndWriter& w = *c.writer;
    w.PrepareLayout(&c.layout, false, true);
    w.BuildFlashImage();
    if (w.CountCardRecords() != 0 || w.BuildAreaFrames() != 0 || w.BuildCardRecords() != 0) {
        state.SkipWithError("the write could not be prepared");
        return;
    }
    for (auto _ : state) {
        if (w.SendAreaFrames() != 0 || w.SendCardAreaPacks() != 0 || w.WriteLayoutToFlash() != 0)
            state.SkipWithError("a step failed");
    }
    state.counters["packs"] = double(c.packs.size());
}

void BM_BarePacks(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    CDeviceSetIO* io = c.set.Set()->GetSetIO();
    for (auto _ : state) {
        for (const Bytes& p : c.packs)
            if (io->SendCmd(0, 0x8082, 0, 0, 2, p.data(), int32_t(p.size())) < 0)
                state.SkipWithError("a send failed");
    }
    state.counters["packs"] = double(c.packs.size());
}

BENCHMARK(BM_LayoutWriteCardSide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePacks)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
