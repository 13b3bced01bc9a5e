// The receiving-card operation control's firmware upgrade of a 1 MiB image
// (StartRcvUpgrade: the image test, the announcement, the transfer, the
// finish pack and the wait until every card reports the new firmware, then
// a detection) to the four cards of the card simulator program in
// network-interface mode, beside the card operations' fast upgrade alone
// (QuickUpgradeRcv) of the same image to the same cards through the same
// device manager, in the same run, on a clock that skips the long fixed
// waits while the sends keep their real pacing (the simulator is a real
// peer): what the control adds should stay within 1.1x. Runs in a network namespace of its own.
// Counters: the image's bytes and the cards.
#include "NetworkModeScene.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "rcvop/FirmwareImage.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <QList>
#include <QUuid>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr uint32_t kImageBytes = uint32_t(1) << 20;
constexpr int32_t kCards = 4;
const char* const kChainName = "rcvupgradebench";

double Seconds(Steady::time_point from, Steady::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// An image the cards take: filling the program area, the marker byte and
// the big-endian CRC-32 of the bytes before it at its end.
std::vector<uint8_t> UpgradeImage(uint32_t length)
{
    std::vector<uint8_t> image(length);
    for (uint32_t i = 0; i < length; ++i)
        image[i] = uint8_t(i * 13 + 5 + i / 4099);
    image[length - 5] = 1;
    tq::StoreU32BE(image.data() + length - 4, Crc32(image.data(), length - 4));
    return image;
}

// The controls the operation asks, a device manager on the simulated
// chain's adapter and the chain's four cards detected and selected.
struct SUpgradeScene : tqbench::SNetworkModeScene {
    SUpgradeScene()
    {
        const std::string program = "--program=4194304," + std::to_string(kImageBytes);
        if (!Start(kChainName, {"--cards=" + std::to_string(kCards), "--modules=1", program}))
            return;
        control->DetectReceiversDirect();
        QList<SReceiverStatus> cards;
        receivers.GetRcvList(cards);
        if (cards.size() != kCards) {
            error = "the chain's cards were not detected";
            return;
        }
        for (const SReceiverStatus& card : cards) {
            keys.push_back(SRcvCardKey{card.sPortMask, card.index});
            SRcvUpgradeItem item;
            item.position = int16_t(items.size());
            item.portIndex = uint8_t(card.sPortMask.globalPortIndex);
            item.rcvIndex = uint16_t(card.index);
            items.push_back(item);
        }
        g_pRuntimeData->SetSelectedRcvList(keys);
        QList<QUuid> processors;
        runtime.GetSelectedPrcList(processors);
        if (processors.isEmpty()) {
            error = "no processor selected";
            return;
        }
        link = int32_t(basic.GetDeviceLinkInfo(processors.front()).ipAddress);
        control->InitRcvProgress();
        control->SendRcvPreUpgradePack(link, 0xFFFF);
        uint32_t size = 0;
        if (control->CheckRcvUpgrade(size) != 0 || size != kImageBytes) {
            error = "the cards do not take a 1 MiB image";
            return;
        }
        image = UpgradeImage(kImageBytes);
        ok = true;
    }

    std::vector<SRcvCardKey> keys;
    std::vector<SRcvUpgradeItem> items;
    std::vector<uint8_t> image;
    int32_t link = 0;
    bool ok = false;
};

SUpgradeScene& Scene()
{
    static SUpgradeScene scene;
    return scene;
}

void BM_StartRcvUpgrade1MiB(benchmark::State& state)
{
    SUpgradeScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError(s.error);
        return;
    }
    tq::FastForwardClock clock;
    tq::ScopedClock scoped(&clock);
    for (auto _ : state) {
        s.control->InitRcvProgress();
        const Steady::time_point start = Steady::now();
        s.control->StartRcvUpgrade(s.image.data(), uint32_t(s.image.size()));
        s.control->WaitForWorkers();
        state.SetIterationTime(Seconds(start, Steady::now()));
        s.control->UpdateUpgradeProgress();
        for (const SRcvCardKey& key : s.keys) {
            if (s.control->GetRcvOperationResult(key) != 0) {
                state.SkipWithError("a card did not take the image");
                return;
            }
        }
    }
    state.counters["bytes"] = double(kImageBytes);
    state.counters["cards"] = kCards;
}

void BM_QuickUpgradeRcv1MiB(benchmark::State& state)
{
    SUpgradeScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError(s.error);
        return;
    }
    tq::FastForwardClock clock;
    tq::ScopedClock scoped(&clock);
    IDeviceManager* manager = GetHwDeviceManager();
    for (auto _ : state) {
        // As the control's worker sends it: every card by one broadcast.
        SQuickUpgradeRcvParam transfer;
        transfer.flags = 0;
        transfer.image = s.image.data();
        transfer.length = kImageBytes;
        transfer.singleSend = 1;
        transfer.startFirst = 1;
        transfer.cardCount = int32_t(s.items.size());
        transfer.progressTotal = tqctl::TransferTimeMs(kImageBytes, true, 1);
        transfer.cards = s.items.data();
        const Steady::time_point start = Steady::now();
        int32_t result = -1;
        {
            R7AutoLock lock(manager);
            if (IReceiverUpgrade* upgrade = manager->GetReceiverUpgrade())
                result = upgrade->QuickUpgradeRcv(s.link, 255, 0xFFFF, transfer);
        }
        state.SetIterationTime(Seconds(start, Steady::now()));
        if (result < 0) {
            state.SkipWithError("the transfer failed");
            return;
        }
    }
    state.counters["bytes"] = double(kImageBytes);
    state.counters["cards"] = kCards;
}

BENCHMARK(BM_StartRcvUpgrade1MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickUpgradeRcv1MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
