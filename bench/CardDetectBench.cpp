// Detection of every card of a chain of 64 simulated cards, card by card over
// the virtual adapter (the raw-Ethernet device set, class 51), beside 64 bare
// card queries over the same set. On both sides the end-of-cable wait (the
// query to the first card past the chain, which waits out its time-out) is
// timed apart and not counted: per card the detection should stay within
// about 1.25x of the bare queries.
#include "CardChain.h"
#include "CardSimServer.h"

#include "TQHVNDevice/CardPacks.h"
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "link/DeviceChainIOPcap.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/UserDirs.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kCards = 64;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A chain of 64 cards served in this process, and the device set on it.
class CDetectRig {
public:
    bool Open()
    {
        char home[] = "/tmp/carddetect-bench-XXXXXX";
        if (::mkdtemp(home) == nullptr)
            return false;
        m_home = home;
        ::setenv("HOME", home, 1);
        ::setenv("XDG_CONFIG_HOME", (m_home + "/.config").c_str(), 1);
        const std::string folder = hvnnic::CardSimRootFolder() + "detect/";
        tq::MakeDirectories(folder);
        cardsim::SChainShape shape;
        shape.cards = kCards;
        m_chain = std::make_unique<cardsim::CCardChain>("detect", shape);
        m_server = std::make_unique<cardsim::CCardSimServer>(*m_chain, cardsim::SCardSimSwitches{}, nullptr);
        std::string error;
        const std::string socketName = "velmora-carddetect-bench-" + std::to_string(::getpid());
        if (!m_server->Listen(socketName, error))
            return false;
        std::ofstream(folder + hvnnic::kCardSimSocketFile) << socketName << "\n";
        m_serving = std::thread([this] { m_server->Run(-1); });
        if (Nic_SenderStart("velmora-cards-detect") != 0)
            return false;
        m_link = std::make_unique<CDeviceChainIOPcap>();
        SDeviceLink link;
        link.deviceClass = kClassRawProcessor;
        link.processorType = kProcessorNic;
        link.pChain = m_link.get();
        m_set = std::make_unique<CDeviceSet>(link);
        return true;
    }
    void Close()
    {
        m_set.reset();
        m_link.reset();
        Nic_SenderStop();
        if (m_server)
            m_server->Stop();
        if (m_serving.joinable())
            m_serving.join();
        m_server.reset();
        std::error_code ignored;
        if (!m_home.empty())
            std::filesystem::remove_all(m_home, ignored);
    }
    CDeviceSet& Set() { return *m_set; }

private:
    std::string m_home;
    std::unique_ptr<cardsim::CCardChain> m_chain;
    std::unique_ptr<cardsim::CCardSimServer> m_server;
    std::thread m_serving;
    std::unique_ptr<CDeviceChainIOPcap> m_link;
    std::unique_ptr<CDeviceSet> m_set;
};

CDetectRig* g_rig = nullptr;

// The detection of every card; iteration time up to the last card found.
void DetectAllOf64Cards(benchmark::State& state)
{
    COperationTable table;
    int reports = 0;
    Clock::time_point lastCard;
    CReceiverOP op(nullptr, g_rig->Set().GetInfoObject(), g_rig->Set().GetSetIO(), &table,
                   [&](int32_t, float) {
                       // One report after each card query: the 64th follows the last card.
                       if (++reports == kCards)
                           lastCard = Clock::now();
                   });
    double endWait = 0.0;
    for (auto _ : state) {
        reports = 0;
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        const Clock::time_point start = Clock::now();
        const int32_t result = op.DetectAll(-1, -1, block);
        const Clock::time_point end = Clock::now();
        if (result != 0 || block.count != kCards) {
            state.SkipWithError("the detection did not find every card");
            break;
        }
        state.SetIterationTime(Seconds(lastCard - start));
        endWait += Seconds(end - lastCard);
    }
    state.SetItemsProcessed(state.iterations() * kCards);
    if (state.iterations() > 0)
        state.counters["end_of_cable_ms"] = 1000.0 * endWait / double(state.iterations());
}
BENCHMARK(DetectAllOf64Cards)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline: the same walk by bare card queries through the same command
// path, cards 0 to 63 timed, the unanswered query past the last card (the
// end of the cable) timed apart. Both sides so start each round after the
// same half-second pause, which slows the first exchanges after it.
void BareCardQueries(benchmark::State& state)
{
    CDeviceSetIO* io = g_rig->Set().GetSetIO();
    std::vector<std::vector<uint8_t>> packs;
    for (int k = 0; k <= kCards; ++k) {
        int length = 0;
        uint8_t* pack = nullptr;
        BuildCardQueryPack(&length, &pack, k);
        packs.emplace_back(pack, pack + length);
        delete[] pack;
    }
    std::vector<uint8_t> reply(CReceiverOP::kCardQueryReplySize);
    auto query = [&](const std::vector<uint8_t>& pack) {
        int32_t replyLength = int32_t(reply.size());
        return io->QueryCmd(0, CReceiverOP::kCmdCardQuery, 0, 0, 0, pack.data(), int32_t(pack.size()),
                            CReceiverOP::kCardQueryTimeoutMs, reply.data(), &replyLength);
    };
    double endWait = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < kCards; ++k) {
            if (query(packs[size_t(k)]) != 0) {
                state.SkipWithError("a card did not answer");
                return;
            }
        }
        const Clock::time_point lastCard = Clock::now();
        if (query(packs[size_t(kCards)]) >= 0) {
            state.SkipWithError("a card answered past the end of the chain");
            return;
        }
        state.SetIterationTime(Seconds(lastCard - start));
        endWait += Seconds(Clock::now() - lastCard);
    }
    state.SetItemsProcessed(state.iterations() * kCards);
    if (state.iterations() > 0)
        state.counters["end_of_cable_ms"] = 1000.0 * endWait / double(state.iterations());
}
BENCHMARK(BareCardQueries)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!tqbench::Initialize(&argc, argv))
        return 1;
    CDetectRig rig;
    const bool open = rig.Open();
    size_t errors = 0;
    if (open) {
        g_rig = &rig;
        errors = tqbench::RunAndCountErrors();
    } else {
        std::fprintf(stderr, "bench_carddetect: the simulated chain could not be set up\n");
    }
    rig.Close();
    benchmark::Shutdown();
    return open ? tqbench::ExitStatus(errors) : 1;
}
