// The calibration's main road: a screen of 1024 x 1024 chroma pixels sent
// by the chroma flash send as two new-format cards of 1024 x 512 (memory-size
// code 7, second image at 32 x 0x20000: each card's two 4 MiB word images in
// one 8 MiB area), 16,384 data packs of 1,038 bytes, to a card simulator
// served in this process over the virtual adapter, on a virtual clock (the
// send's timed waits cost nothing). Beside it, after the same erases, the
// same packs sent one by one through the device set's command path, and the
// same frames written straight to the raw-Ethernet library. Each run ends
// when a card query sent after its last frame is answered, so every frame
// has been taken; once the simulator has stopped each card must hold every
// byte of its images in the area of each way (each writes its own area).
//
// The send should reach 0.8 of the bare writes' rate; where the command
// path alone stays below that, 0.95 of the command path's. The counters give
// the rates, the ratios, and a 3840 x 2160 screen (129,600 packs) at the
// send's rate beside its 1.11 s on a one-gigabit line.
#include "CardChain.h"
#include "CardFlashAreas.h"
#include "CardSimServer.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "hvnnic/HvnNic.h"
#include "hvnnic/NicCardSimLink.h"
#include "hvnnic/NicFrame.h"
#include "link/DeviceChainIOPcap.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSet.h"
#include "manager/DeviceSetIO.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"
#include "receiver/ReceiverOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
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

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kCards = 2;
constexpr int kCardWidth = 1024;
constexpr int kCardHeight = 512;
constexpr int32_t kImageBytes = kCardWidth * kCardHeight * 8;   // 4 MiB a word image
constexpr int32_t kSecondImage = 32 * 0x20000;
constexpr int kBlocks = kImageBytes / 1024;
constexpr int kDataPacks = kCards * kBlocks * 2;                 // 16,384
constexpr int kAreaCode = 2;
// Each way writes its own area: the sub-value d names it (byte 7 = 2d + 1).
constexpr int kTransferArea = 0;
constexpr int kCommandPathArea = 1;
constexpr int kBareArea = 2;
// A 3840 x 2160 screen in data packs, and its time on a one-gigabit line:
// each frame with preamble, gap and check word, 1074 bytes.
constexpr double kScreenPacks = 3840.0 * 2160.0 * 16.0 / 1024.0;
constexpr double kScreenLineSeconds = kScreenPacks * 1074.0 * 8.0 / 1e9;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

Bytes FlashPack(int card, uint8_t command, uint32_t address, const uint8_t* data, int length, int d)
{
    int n = 0;
    uint8_t* raw = nullptr;
    if (BuildFlashPack(&n, &raw, card, command, kAreaCode, address, data, length, d, 0, 0) != 0)
        return {};
    Bytes pack(raw, raw + n);
    delete[] raw;
    return pack;
}

// The cards, the device set on them, the transfer with its coefficients,
// the images the cards must hold and the packs and frames of the baselines.
class CFlashRig {
public:
    bool Open()
    {
        char home[] = "/tmp/coefflash-bench-XXXXXX";
        if (::mkdtemp(home) == nullptr)
            return false;
        m_home = home;
        ::setenv("HOME", home, 1);
        ::setenv("XDG_CONFIG_HOME", (m_home + "/.config").c_str(), 1);
        const std::string folder = hvnnic::CardSimRootFolder() + "coefflash/";
        tq::MakeDirectories(folder);
        cardsim::SChainShape shape;
        shape.cards = kCards;
        shape.width = kCardWidth;
        shape.height = kCardHeight;
        m_chain = std::make_unique<cardsim::CCardChain>("coefflash", shape);
        for (int k = 0; k < kCards; ++k) {
            uint8_t* r = m_chain->Card(k).detect.bytes;
            r[rcvdetect::kFeatureFlags] = 0x44;              // new coefficient format, flash reads
            r[rcvdetect::kControllerBlock + 4] = 0x02;       // memory-size code 7: high half 1
            r[rcvdetect::kExtFlags] = 0x06;                  // low half 3
            r[rcvdetect::kCaliFlashRegion] = 32;             // second image at 4 MiB
            // One above the other, as the screen's halves the object holds.
            tq::StoreU16BE(r + rcvdetect::kAreaLeftBE, 0);
            tq::StoreU16BE(r + rcvdetect::kAreaTopBE, uint16_t(k * kCardHeight));
            tq::StoreU16BE(r + rcvdetect::kAreaRightBE, uint16_t(kCardWidth));
            tq::StoreU16BE(r + rcvdetect::kAreaBottomBE, uint16_t((k + 1) * kCardHeight));
        }
        m_server = std::make_unique<cardsim::CCardSimServer>(*m_chain, cardsim::SCardSimSwitches{}, nullptr);
        std::string error;
        const std::string socketName = "velmora-coefflash-bench-" + std::to_string(::getpid());
        if (!m_server->Listen(socketName, error))
            return false;
        std::ofstream(folder + hvnnic::kCardSimSocketFile) << socketName << "\n";
        m_serving = std::thread([this] { m_server->Run(-1); });
        if (Nic_SenderStart("velmora-cards-coefflash") != 0)
            return false;
        m_link = std::make_unique<CDeviceChainIOPcap>();
        SDeviceLink link;
        link.deviceClass = kClassRawProcessor;
        link.processorType = kProcessorNic;
        link.pChain = m_link.get();
        m_set = std::make_unique<CDeviceSet>(link);
        if (!m_set->GetDeviceOP())
            return false;
        m_op = std::make_unique<CReceiverOP>(m_set->GetDeviceOP()->GetProcessorOP(), m_set->GetInfoObject(),
                                             m_set->GetSetIO(), &m_table);
        io = m_op->GetCaliDataIO();
        SQuickDetectRcvsParam block;
        block.detectType = 5;
        block.count = RCV_DETECT_RESULT_ENTRIES;
        if (m_op->DetectAll(-1, -1, block) != 0 || block.count != kCards || io->SetSenderIndex(0) != 0)
            return false;
        return PrepareTransfer() && PreparePacks();
    }

    void Close()
    {
        m_op.reset();
        m_set.reset();
        m_link.reset();
        Nic_SenderStop();
        if (m_server)
            m_server->Stop();
        if (m_serving.joinable())
            m_serving.join();
        m_server.reset();
    }

    ~CFlashRig()
    {
        Close();
        std::error_code ignored;
        if (!m_home.empty())
            std::filesystem::remove_all(m_home, ignored);
    }

    // The chroma flash send of both cards.
    bool Transfer()
    {
        if (io->EstimateByteSendUnits(true, true) != 0)
            return false;
        return io->FlashChromaImages(io->Items(), m_size, kCardWidth, kCardHeight, false, kTransferArea, 0) == 0;
    }
    // The same packs, one SendCmd each.
    bool SendEach()
    {
        CDeviceSetIO* path = m_set->GetSetIO();
        for (const std::vector<Bytes>* packs : {&m_erases, &m_data, &m_saves}) {
            for (const Bytes& p : *packs)
                if (path->SendCmd(0, 0x8082, 0, 0, 0, p.data(), int32_t(p.size())) != 0)
                    return false;
        }
        return true;
    }
    // The same frames, straight to the raw-Ethernet library.
    bool WriteFrames()
    {
        for (const std::vector<Bytes>* frames : {&m_eraseFrames, &m_dataFrames, &m_saveFrames}) {
            for (const Bytes& f : *frames)
                if (Nic_Write(f.data(), int(f.size())) != 0)
                    return false;
        }
        return true;
    }
    // A card query to the last card, answered only once every frame before it was taken.
    // The query's time-out runs on the virtual clock, which a wait moves on
    // at once, while the simulator's thread may still be taking the frames
    // before it (a busy or sanitized machine): asked again, for at most
    // about 10 s of real time.
    bool LastCardAnswers()
    {
        int n = 0;
        uint8_t* raw = nullptr;
        BuildCardQueryPack(&n, &raw, kCards - 1);
        std::unique_ptr<uint8_t[]> pack(raw);
        std::vector<uint8_t> reply(CReceiverOP::kCardQueryReplySize);
        for (int attempt = 0; attempt < 500; ++attempt) {
            int32_t replyLength = int32_t(reply.size());
            if (m_set->GetSetIO()->QueryCmd(0, CReceiverOP::kCmdCardQuery, 0, 0, 0, pack.get(), n,
                                            CReceiverOP::kCardQueryTimeoutMs, reply.data(), &replyLength) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // After Close: every card holds its two images in the area of each way that ran.
    bool CardsHoldEveryByte(const std::vector<int>& ways, std::string& problem) const
    {
        for (int k = 0; k < kCards; ++k) {
            const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(m_chain->Card(k));
            for (int d : ways) {
                const auto it = areas.find(cardsim::FlashAreaKey(1, uint8_t(2 * d + 1), 0));
                if (it == areas.end() || it->second != m_expected[size_t(k)]) {
                    problem = "card " + std::to_string(k) + " does not hold the images of way " + std::to_string(d);
                    return false;
                }
            }
        }
        return true;
    }

    CaliDataIO* io = nullptr;

private:
    bool PrepareTransfer()
    {
        if (io->CaliInit(kCardWidth, kCards * kCardHeight, 0, true, false) != 0)
            return false;
        std::vector<float> m(size_t(kCardWidth) * kCards * kCardHeight * 9);
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
        if (io->SetCaliCoefRegion(m.data(), 0, 0, kCardWidth, kCards * kCardHeight) != 0)
            return false;
        // The cards take their word items; each then covers its own half of the screen.
        io->SelectCards(0, -1);
        if (io->PrepareWordCardItems(true) != 0 || io->Items().GetCount() != kCards)
            return false;
        int32_t first = 0;
        int32_t second = 0;
        io->GetCardCoefLimits(first, second);
        m_size = std::min(io->Items().GetMaxItemLength(nullptr), second);
        if (m_size != kImageBytes)
            return false;
        io->ClearAllItems();
        for (int k = 0; k < kCards; ++k)
            io->Items().SetItem(0, k, {0, k * kCardHeight, kCardWidth, (k + 1) * kCardHeight}, kImageBytes);
        return true;
    }

    bool PreparePacks()
    {
        std::vector<S9WordCoef> scratch(size_t(kCardWidth) * kCardHeight);
        SCoefBufPair images;
        if (!images.Allocate(size_t(kImageBytes)))
            return false;
        for (int k = 0; k < kCards; ++k) {
            const SRect area{0, k * kCardHeight, kCardWidth, (k + 1) * kCardHeight};
            if (io->BuildChromaWordPixels(images, scratch.data(), area, false) < 0)
                return false;
            Bytes both(images.first, images.first + kImageBytes);
            both.insert(both.end(), images.second, images.second + kImageBytes);
            m_expected.push_back(both);
            m_erases.push_back(FlashPack(k, cardpack::kFlashOpen, 0, nullptr, 2 * kImageBytes, kCommandPathArea));
            m_saves.push_back(FlashPack(k, cardpack::kFlashClose, 0, nullptr, 2 * kImageBytes, kCommandPathArea));
            m_eraseFrames.push_back(FlashPack(k, cardpack::kFlashOpen, 0, nullptr, 2 * kImageBytes, kBareArea));
            m_saveFrames.push_back(FlashPack(k, cardpack::kFlashClose, 0, nullptr, 2 * kImageBytes, kBareArea));
            for (int b = 0; b < kBlocks; ++b) {
                const uint32_t off = uint32_t(b) * 1024;
                m_data.push_back(FlashPack(k, cardpack::kFlashData, off, images.first + off, 1024, 0));
                m_data.push_back(FlashPack(k, cardpack::kFlashData, off + kSecondImage, images.second + off, 1024, 0));
            }
        }
        for (std::vector<Bytes>* packs : {&m_eraseFrames, &m_saveFrames})
            for (Bytes& p : *packs)
                p = Framed(p);
        for (const Bytes& p : m_data)
            m_dataFrames.push_back(Framed(p));
        return int(m_data.size()) == kDataPacks;
    }

    static Bytes Framed(const Bytes& pack)
    {
        Bytes frame(hvnnic::kCardAddressBytes);
        hvnnic::WriteCardAddresses(frame.data());
        frame.insert(frame.end(), pack.begin(), pack.end());
        return frame;
    }

    std::string m_home;
    std::unique_ptr<cardsim::CCardChain> m_chain;
    std::unique_ptr<cardsim::CCardSimServer> m_server;
    std::thread m_serving;
    std::unique_ptr<CDeviceChainIOPcap> m_link;
    std::unique_ptr<CDeviceSet> m_set;
    COperationTable m_table;
    std::unique_ptr<CReceiverOP> m_op;
    int32_t m_size = 0;
    std::vector<Bytes> m_expected;
    std::vector<Bytes> m_erases, m_data, m_saves;
    std::vector<Bytes> m_eraseFrames, m_dataFrames, m_saveFrames;
};

CFlashRig* g_rig = nullptr;
// The ways that ran (their areas are checked at the end).
std::vector<int> g_ran;

// The three ways in turn within each iteration, the order rotating, so a
// machine busy with other work slows all three alike: the ratios come from
// the same stretch of time. The iteration's time is the three together.
void EveryWayInTurn(benchmark::State& state)
{
    struct SWay {
        int area;
        bool (CFlashRig::*send)();
        double seconds;
    };
    SWay ways[3] = {{kTransferArea, &CFlashRig::Transfer, 0.0},
                    {kCommandPathArea, &CFlashRig::SendEach, 0.0},
                    {kBareArea, &CFlashRig::WriteFrames, 0.0}};
    int64_t round = 0;
    for (auto _ : state) {
        double total = 0.0;
        for (int i = 0; i < 3; ++i) {
            SWay& way = ways[(round + i) % 3];
            const Clock::time_point start = Clock::now();
            if (!(g_rig->*way.send)() || !g_rig->LastCardAnswers()) {
                state.SkipWithError("a send failed or the cards did not answer");
                return;
            }
            const double s = Seconds(Clock::now() - start);
            way.seconds += s;
            total += s;
        }
        ++round;
        state.SetIterationTime(total);
    }
    const double n = double(state.iterations()) * kDataPacks;
    const double send = n / ways[0].seconds;
    const double sendCmd = n / ways[1].seconds;
    const double nicWrite = n / ways[2].seconds;
    state.counters["send_packs_per_s"] = send;
    state.counters["sendcmd_packs_per_s"] = sendCmd;
    state.counters["nicwrite_packs_per_s"] = nicWrite;
    state.counters["send_vs_nicwrite"] = send / nicWrite;
    state.counters["send_vs_sendcmd"] = send / sendCmd;
    state.counters["sendcmd_vs_nicwrite"] = sendCmd / nicWrite;
    state.counters["screen_3840x2160_s"] = kScreenPacks / send;
    state.counters["screen_line_time_s"] = kScreenLineSeconds;
    g_ran = {kTransferArea, kCommandPathArea, kBareArea};
}
BENCHMARK(EveryWayInTurn)->UseManualTime()->Unit(benchmark::kMillisecond);

// The images of both cards alone: the send's own work beside its packs.
void CardImagesOnly(benchmark::State& state)
{
    std::vector<S9WordCoef> scratch(size_t(kCardWidth) * kCardHeight);
    SCoefBufPair images;
    if (!images.Allocate(size_t(kImageBytes))) {
        state.SkipWithError("no image buffers");
        return;
    }
    for (auto _ : state) {
        for (int k = 0; k < kCards; ++k) {
            const SRect area{0, k * kCardHeight, kCardWidth, (k + 1) * kCardHeight};
            if (g_rig->io->BuildChromaWordPixels(images, scratch.data(), area, false) < 0)
                state.SkipWithError("the images could not be built");
        }
        benchmark::DoNotOptimize(images.first[0]);
    }
    state.SetItemsProcessed(state.iterations() * kCards * kCardWidth * kCardHeight);
}
BENCHMARK(CardImagesOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!tqbench::Initialize(&argc, argv))
        return 1;
    // One virtual clock for the whole run, the simulator's thread included:
    // the send's timed waits cost nothing.
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    CFlashRig rig;
    if (!rig.Open()) {
        std::fprintf(stderr, "bench_coefflash: the card simulator or the transfer could not be set up\n");
        return 1;
    }
    g_rig = &rig;
    const size_t errors = tqbench::RunAndCountErrors();
    g_rig = nullptr;
    rig.Close();
    benchmark::Shutdown();
    std::string problem;
    if (!rig.CardsHoldEveryByte(g_ran, problem)) {
        std::fprintf(stderr, "bench_coefflash: %s\n", problem.c_str());
        return 1;
    }
    return tqbench::ExitStatus(errors);
}
