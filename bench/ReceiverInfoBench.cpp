// Filling the card store as a detection does (16 ports of 1024 cards, keys
// ascending) and looking every card up by its keys, beside a plain vector
// append and a binary search of the same new records. The store keeps its
// order by binary-search insertion, so it should stay within about 3x of the
// plain vector (no sort per add).
#include "receiver/ReceiverInfo.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kPorts = 16;
constexpr int32_t kCards = 1024;

SRcvCardRecord* NewCard(int32_t port, int32_t rcv)
{
    auto* r = new SRcvCardRecord;
    std::memset(r, 0, sizeof(*r));
    rcvcard::SetKeys(*r, 0, port, rcv);
    return r;
}

std::array<int32_t, 3> Keys(const SRcvCardRecord& r)
{
    return {rcvcard::ScIndex(r), rcvcard::PortIndex(r), rcvcard::RcvIndex(r)};
}

void BM_StoreAddAndFind(benchmark::State& state)
{
    for (auto _ : state) {
        CReceiverInfo info;
        for (int32_t port = 0; port < kPorts; ++port) {
            for (int32_t rcv = 0; rcv < kCards; ++rcv)
                info.AddReceiver(NewCard(port, rcv));
        }
        int64_t found = 0;
        for (int32_t port = 0; port < kPorts; ++port) {
            for (int32_t rcv = 0; rcv < kCards; ++rcv)
                found += info.FindReceiver(0, port, rcv) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kPorts * kCards);
}
BENCHMARK(BM_StoreAddAndFind)->Unit(benchmark::kMillisecond);

// The reference: the same records appended to a vector and found by binary search.
void BM_VectorAppendAndSearch(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<SRcvCardRecord>> list;
        for (int32_t port = 0; port < kPorts; ++port) {
            for (int32_t rcv = 0; rcv < kCards; ++rcv)
                list.emplace_back(NewCard(port, rcv));
        }
        int64_t found = 0;
        for (int32_t port = 0; port < kPorts; ++port) {
            for (int32_t rcv = 0; rcv < kCards; ++rcv) {
                const std::array<int32_t, 3> key = {0, port, rcv};
                const auto it = std::lower_bound(list.begin(), list.end(), key,
                                                 [](const auto& r, const auto& k) { return Keys(*r) < k; });
                found += it != list.end() && Keys(**it) == key;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kPorts * kCards);
}
BENCHMARK(BM_VectorAppendAndSearch)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
