// The fast firmware upgrade of a 1 MiB image to one card of the card
// simulator program through a raw-Ethernet device set on the virtual clock,
// beside its 1024 data packs of 1038 bytes (with the start and end packs
// around them, so the card does the same work) sent bare through the same
// device-set IO (a path that only notes when card queries leave). The
// upgrade ends with its readiness check, a detection whose first query the
// card answers once it has taken every pack and whose last one waits for
// the end of the cable in real time: the upgrade is timed up to the card's
// answer (the detection's second query), the bare sends up to the answer of
// the same card query after them, each after a whole detection (the same
// idle wait the upgrade's last one leaves, which lets the processor slow
// down). The pacing waits cost nothing on the virtual clock; what remains is
// building and sending the packs and the card taking them: the upgrade
// should stay within 1.3x of the bare sends. Counters: data packs and their
// bytes.
#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "manager/DeviceInfo.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/Clock.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr size_t kImageBytes = size_t(1) << 20;
constexpr int kDataPacks = int(kImageBytes / 1024);

double Seconds(Steady::time_point from, Steady::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// The device set's path with the time each card query left noted: sends
// pass straight through, so both benchmarks send the same way.
class CQueryClockPath : public CDeviceSetIO {
public:
    explicit CQueryClockPath(CDeviceSetIO* inner) : CDeviceSetIO(nullptr, 0), m_inner(inner) {}
    int32_t SendCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                    int32_t dataLen) override
    {
        return m_inner->SendCmd(target, cmd, option, param1, param2, data, dataLen);
    }
    int32_t QueryCmd(int32_t target, uint32_t cmd, uint8_t option, uint16_t param1, uint8_t param2, const void* data,
                     int32_t dataLen, int32_t timeoutMs, void* reply, int32_t* replyLength) override
    {
        if (cmd == cardpack::kCmdCardQuery)
            queries.push_back(Steady::now());
        return m_inner->QueryCmd(target, cmd, option, param1, param2, data, dataLen, timeoutMs, reply, replyLength);
    }
    std::vector<Steady::time_point> queries;   // the benchmark's own thread only

private:
    CDeviceSetIO* m_inner;
};

struct SChain {
    SChain() : image(kImageBytes)
    {
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = uint8_t(i * 31 + i / 977);
        ok = sim.Start("upgradebench", {"--cards=1"}) && set.Open("upgradebench");
        if (!ok)
            return;
        path = std::make_unique<CQueryClockPath>(set.Set()->GetSetIO());
        op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetInfoObject(), path.get(), &table);
    }
    ~SChain()
    {
        op.reset();
        set.Close();
        sim.Stop();
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    tqtest::CCardSimSet set;
    COperationTable table;
    std::unique_ptr<CQueryClockPath> path;
    std::unique_ptr<CReceiverOP> op;
    std::vector<uint8_t> image;
    bool ok = false;
};

SChain& Chain()
{
    static SChain chain;
    return chain;
}

void BM_QuickUpgrade1MiB(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SRcvUpgradeItem card;
    for (auto _ : state) {
        SQuickUpgradeRcvParam p;
        p.image = c.image.data();
        p.length = uint32_t(c.image.size());
        p.startFirst = 1;
        p.cardCount = 1;
        p.progressTotal = 3 * kDataPacks + 3 * 4096 + 500 * 16;
        p.cards = &card;
        c.path->queries.clear();
        const Steady::time_point start = Steady::now();
        if (c.op->QuickUpgradeRcv(0, 0, 0xFFFF, p) != 0)
            state.SkipWithError("the upgrade failed");
        if (c.path->queries.size() != 2) {
            state.SkipWithError("the upgrade did not check the card once");
            break;
        }
        state.SetIterationTime(Seconds(start, c.path->queries[1]));
    }
    state.counters["data_packs"] = kDataPacks;
    state.counters["bytes"] = double(kImageBytes);
}

void BM_BareFlashPacks(benchmark::State& state)
{
    SChain& c = Chain();
    if (!c.ok) {
        state.SkipWithError("the card simulator did not start");
        return;
    }
    std::vector<std::vector<uint8_t>> packs;
    const auto add = [&](uint8_t command, uint32_t offset, const uint8_t* data, int dataLength) {
        int length = 0;
        uint8_t* raw = nullptr;
        BuildFlashPack(&length, &raw, 0xFFFF, command, 5, offset, data, dataLength, 0, 0, 0);
        packs.emplace_back(raw, raw + length);
        delete[] raw;
    };
    add(cardpack::kFlashOpen, 0, nullptr, int(kImageBytes));
    for (int i = 0; i < kDataPacks; ++i)
        add(cardpack::kFlashData, uint32_t(i) * 1024, c.image.data() + size_t(i) * 1024, 1024);
    add(cardpack::kFlashClose, 0, nullptr, int(kImageBytes));
    CDeviceSetIO* io = c.path.get();
    for (auto _ : state) {
        // A whole detection first, as each upgrade ends with one: both start
        // after the same idle wait for the end of the cable.
        SQuickDetectRcvsParam block;
        block.detectType = 1;
        block.count = 4;
        c.op->DetectAll(0, 0, block);
        const Steady::time_point start = Steady::now();
        for (const std::vector<uint8_t>& pack : packs)
            io->SendCmd(0, 0x8082, 0, 0, 0, pack.data(), int32_t(pack.size()));
        SRcvCardRecord* record = nullptr;
        if (c.op->DetectOne(0, 0, 0, &record) < 0)
            state.SkipWithError("the card did not answer");
        state.SetIterationTime(Seconds(start, Steady::now()));
    }
    state.counters["data_packs"] = kDataPacks;
    state.counters["bytes"] = double(kImageBytes);
}

BENCHMARK(BM_QuickUpgrade1MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFlashPacks)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
