// Protects network-interface mode end to end: the real device library and
// the card simulator program (four cards of two modules) on its virtual
// adapter, inside the test's own network namespace. The adapter is listed
// with its speed and the sender goes onto it; the direct detection stores
// the simulator's serials, types, temperatures, counters and modules; module
// serials, gains and ZAZ ids written with the card operations' own writers
// come back through the module reads, and module gamuts through the gamut
// read; cleared cable errors show in the next detection; a simulator killed
// mid-detection ends it cleanly; a restarted chain of six cards gives six;
// with a processor simulator current first, the switch to network-interface
// mode and the adapter chosen still reach the cards; a direct detection
// finds the adapter's card set without searching the devices again. The control's writes
// (serial, parameter id, luminance, cabinet gamut, beacon, test pattern,
// colour correction, brightness, calibration mode; module serials, gamuts,
// gains and parameter ids) show in the next detection of the card and in
// the cards' state files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ManagerEntry.h"
#include "base/ModelAccess.h"
#include "outputport/OutputPortControl.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "preference/PreferenceControl.h"
#include "rcvop/RcvOperationControl.h"
#include "receiver/ReceiverControl.h"
#include "runtime/RuntimeControl.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/UserDirs.h"

#include "SearchCountingManager.h"

#include "CardReadback.h"
#include "SimCard.h"
#include "SimulatorProcess.h"
#include <arpa/inet.h>
#include <fstream>
#include <iterator>

#include "EndToEndScene.h"

namespace {

using rcvop_e2e::CardFolder;
using rcvop_e2e::EndToEnd;
using rcvop_e2e::CSearchCountingManager;
using rcvop_e2e::LoadCardState;
using Clock = std::chrono::steady_clock;

// The manager the controls take while a test counts searches (set once
// with a non-null argument).
IDeviceManager* CountingEntry(IDeviceManager* set = nullptr)
{
    static IDeviceManager* held = nullptr;
    if (set)
        held = set;
    return held;
}

TEST_F(EndToEnd, NetworkInterfaceModeReachesTheSimulatedCards)
{
    ASSERT_TRUE(sim.StartFresh("e2e", {"--cards=4", "--modules=2"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter("e2e", adapter));
    EXPECT_NE(adapter.description.find("(1000M)"), std::string::npos) << adapter.description;
    control->SetCurNetAdapter(adapter);
    EXPECT_EQ(GetHwDeviceManager()->GetCurSenderName(), adapter.name);

    RcvStatusPortMap cards = Detected();
    ASSERT_EQ(cards.size(), 4u);
    for (const auto& [index, card] : cards) {
        SCOPED_TRACE(index);
        EXPECT_EQ(card.sSerialNum.size(), 16u);
        EXPECT_EQ(card.sSerialNum.substr(0, 2), "VC");
        EXPECT_EQ(card.sSerialNum.substr(10), "00000" + std::to_string(index));
        EXPECT_EQ(card.type, 84);  // the simulator's default card type
        EXPECT_TRUE(card.bTemperatureValid);
        EXPECT_DOUBLE_EQ(card.dTemperature, 38.5 + index);
        EXPECT_EQ(card.uiErrorFrameCount, uint32_t(index));
        EXPECT_EQ(card.uiFrameSum, (0x10000u + 0x100u * uint32_t(index)) * 256u);
        EXPECT_EQ(card.moduleInfos.size(), 2u);
    }
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());

    // Module serials, gains and ids written by the card operations come
    // back through the module reads.
    IReceiverOP* op = Writer();
    ASSERT_NE(op, nullptr);
    const SPModuleInfo module = cards.at(1).moduleInfos.begin()->second;
    const uint8_t jx = uint8_t(module.jxIndex), in = uint8_t(module.inIndex);
    const uint8_t serial[16] = {'M', 'O', 'D', '-', '0', '0', '1', 0};
    ASSERT_EQ(op->SendModuleUID(0, 0, 1, jx, in, serial), 0);
    SModuleCurrentGain gain;
    gain.red = {1, 310};
    gain.green = {1, 320};
    gain.blue = {1, 330};
    gain.global = {1, 340};
    ASSERT_EQ(op->SendModuleCurrentGain(0, 0, 1, jx, in, &gain), 0);
    SModuleCabinetRecord id;
    tq::StoreU16LE(id.field1 + 0, 0x5643);
    tq::StoreU16LE(id.field1 + 2, 0x21);
    tq::StoreU16LE(id.field1 + 4, 0x47);
    ASSERT_EQ(op->SendModuleCabinet(0, 0, 1, jx, in, &id), 0);
    SModuleGamutRecord origin, after;
    for (int i = 0; i < 12; ++i) {
        origin.values[i] = 0.25f + float(i);
        after.values[i] = 100.0f + float(i);
    }
    ASSERT_EQ(op->SendOriginColorGamut(0, 0, 1, jx, in, &origin), 0);
    ASSERT_EQ(op->SendAfterColorGamut(0, 0, 1, jx, in, &after), 0);

    receivers.ReadModuleUIDs(0, 1);
    receivers.ReadModuleCurrentGains(0, 1);
    receivers.ReadModuleInfo(0, 1);
    g_pRuntimeData->SetSelectedRcvList({SRcvCardKey{SOutputMask{0, 0, 0, 0}, 1}});
    control->DetectColorGamut();
    SReceiverStatus card;
    ASSERT_TRUE(Cards()->GetRcvStatus(SOutputMask{0, 0, 0, 0}, 1, card));
    const SPModuleInfo& read = card.moduleInfos.begin()->second;
    EXPECT_EQ(read.id, "MOD-001");
    EXPECT_EQ(read.gain, (SPModuleGain{310, 320, 330, 340}));
    EXPECT_EQ(card.vardenKQSID, 0x47);
    EXPECT_FLOAT_EQ(read.origin.rb, 0.25f);
    EXPECT_FLOAT_EQ(read.origin.wy, 11.25f);
    EXPECT_FLOAT_EQ(read.after.gx, 104.0f);

    // Cleared cable errors show in the next detection.
    control->ClearCableError();
    cards = Detected();
    ASSERT_EQ(cards.size(), 4u);
    for (const auto& entry : cards)
        EXPECT_EQ(entry.second.uiErrorFrameCount, 0u) << entry.first;

    // Killed while a detection runs: it ends, and the flag with it.
    std::atomic<bool> done{false};
    std::thread detection([&] {
        control->DetectReceiversDirect();
        done = true;
    });
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!g_pRuntimeData->IsDetecting() && !done && Clock::now() < until)
        std::this_thread::yield();
    sim.Kill();
    detection.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());

    // Restarted with six cards: six.
    ASSERT_TRUE(sim.Start("e2e", {"--cards=6", "--modules=2"}));
    ASSERT_TRUE(FindAdapter("e2e", adapter));
    control->SetCurNetAdapter(adapter);
    size_t found = 0;
    for (int attempt = 0; attempt < 20 && found != 6; ++attempt)
        found = Detected().size();
    EXPECT_EQ(found, 6u);
}

SPColorGamutInfo Gamut(float base)
{
    SPColorGamutInfo g;
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = base + 0.125f * float(i);
    return g;
}

SPColorGamutInfo GamutAt(const uint8_t* bytes)
{
    float v[12];
    for (int i = 0; i < 12; ++i) {
        const uint32_t bits = tq::LoadU32LE(bytes + 4 * i);
        std::memcpy(&v[i], &bits, 4);
    }
    SPColorGamutInfo g;
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (int i = 0; i < 12; ++i)
        *fields[i] = v[i];
    return g;
}

TEST_F(EndToEnd, WritesShowInTheNextDetectionOfTheCardAndInItsStateFile)
{
    const std::string chain = "e2e-writes";
    ASSERT_TRUE(sim.StartFresh(chain, {"--cards=4", "--modules=2"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter(chain, adapter));
    control->SetCurNetAdapter(adapter);
    const RcvStatusPortMap found = Detected();
    ASSERT_EQ(found.size(), 4u);
    const SOutputMask port{0, 0, 0, 0};
    auto detectOne = [&](int32_t card) {
        control->DetectOneReceiver(0, card);
        SReceiverStatus status;
        EXPECT_TRUE(Cards()->GetRcvStatus(port, card, status)) << card;
        return status;
    };

    // Card 1: serial, parameter id in one write, luminance step by step,
    // cabinet gamut, and the brightness (card 1 alone takes it).
    SCabinetParam cabinet;
    cabinet.paramID = 0x56432147;
    const SPColorGamutInfo origin = Gamut(200.0f), after = Gamut(0.25f);
    EXPECT_EQ(control->WriteCabinetSN(0, 1, QStringLiteral("CAB-2026-000417X-more")), 0);
    EXPECT_EQ(control->WriteCabinetParamId(0, 1, cabinet, false, 0), 0);
    for (int32_t step : {1, 2, 3})
        EXPECT_EQ(control->WriteCabinetLuminance(0, 1, 3000, step), 0) << step;
    EXPECT_TRUE(control->WriteCabinetColorGamut(0, 1, origin, after));
    EXPECT_EQ(control->SetOneCurBrightness(0, 1, 0.5f), 0);
    // Card 2: the parameter id step by step with the redora-ZAZ field 0, the beacon.
    for (int32_t step : {1, 2, 3})
        EXPECT_EQ(control->WriteCabinetParamId(0, 2, cabinet, true, step), 0) << step;
    EXPECT_EQ(control->SetOneBeaconEnable(0, 2, true), 0);
    // Card 3: the pattern cycle at 60 Hz and colour correction; card 0 the
    // module brightness calibration from the modules.
    EXPECT_EQ(control->SetOneRcvTestMode(0, 3, enTest_Cycle_patterns, 60.0f), 0);
    EXPECT_EQ(control->SetOneColorCorrect(0, 3, true), 0);
    EXPECT_TRUE(control->SetRcvCaliMode({SRcvCardKey{port, 0}}, enModuleBrightCali, 1));

    const SReceiverStatus card1 = detectOne(1);
    EXPECT_EQ(card1.sSerialNum, "CAB-2026-000417X");
    EXPECT_EQ(card1.manufacturerID, 0x5643);
    EXPECT_EQ(card1.productFamily, 0x21);
    EXPECT_EQ(card1.vardenKQSID, 0x47);
    EXPECT_EQ(card1.maxBrightness, 3000);
    EXPECT_EQ(card1.origin, origin);
    EXPECT_EQ(card1.after, after);
    EXPECT_FLOAT_EQ(card1.curBrightness, 0.5f);
    const SReceiverStatus card2 = detectOne(2);
    EXPECT_EQ(card2.manufacturerID, 0x5643);
    EXPECT_EQ(card2.productFamily, 0x21);
    EXPECT_EQ(card2.vardenKQSID, 0);
    EXPECT_EQ(card2.maxBrightness, 1000);
    EXPECT_TRUE(card2.bBeaconEnable);
    EXPECT_EQ(card2.eRcvTestMode, enTest_Identify);
    const SReceiverStatus card3 = detectOne(3);
    EXPECT_EQ(card3.eRcvTestMode, enTest_Cycle_patterns);
    EXPECT_NEAR(card3.fTestModeFrameRate, 60.0f, 1e-3f);
    EXPECT_EQ(card3.eRcvCaliMode, enRcvColorCabi);
    EXPECT_FALSE(card3.bBeaconEnable);
    EXPECT_EQ(detectOne(0).eRcvCaliMode, enModuleBrightCali);

    // Listed cards: the beacon off for the whole port (one command), a ramp
    // for two cards (one each).
    EXPECT_EQ(control->SetBeaconEnable({{port, 0}, {port, 1}, {port, 2}, {port, 3}}, false), 0);
    EXPECT_EQ(control->SetRcvTestMode({{port, 0}, {port, 3}}, 14, 30.0f), 0);
    EXPECT_FALSE(detectOne(2).bBeaconEnable);
    for (int32_t card : {0, 3}) {
        const SReceiverStatus s = detectOne(card);
        EXPECT_EQ(s.eRcvTestMode, enTest_Red_Ramp) << card;
        EXPECT_NEAR(s.fTestModeFrameRate, 30.0f, 1e-3f) << card;
    }
    EXPECT_EQ(detectOne(1).eRcvTestMode, enTest_None);

    // Modules of card 1: serial, gamuts, gains of every module and the
    // parameter id in its nine steps come back through the module reads.
    const SPModuleInfo first = found.at(1).moduleInfos.begin()->second;
    SPModuleInfo module = first;
    module.origin = Gamut(10.0f);
    module.after = Gamut(90.0f);
    EXPECT_TRUE(control->WriteModuleUID(0, 1, first.jxIndex, first.inIndex, QStringLiteral("MOD-001")));
    EXPECT_TRUE(control->WriteModuleColorGamut(0, 1, first.jxIndex, first.inIndex, module));
    EXPECT_TRUE(control->WriteAllModuleCurrentGain(0, 1, SPModuleGain{310, 320, 330, 340}));
    SCabinetParam moduleCabinet;
    moduleCabinet.paramID = 0x56432133;
    for (int32_t step = 1; step <= 9; ++step)
        EXPECT_EQ(control->WriteModuleParamId(0, 1, first.jxIndex, first.inIndex, moduleCabinet, step), 0) << step;
    receivers.ReadModuleUIDs(0, 1);
    receivers.ReadModuleCurrentGains(0, 1);
    receivers.ReadModuleInfo(0, 1);
    g_pRuntimeData->SetSelectedRcvList({SRcvCardKey{port, 1}});
    control->DetectColorGamut();
    SReceiverStatus card;
    ASSERT_TRUE(Cards()->GetRcvStatus(port, 1, card));
    ASSERT_EQ(card.moduleInfos.size(), 2u);
    const SPModuleInfo& read = card.moduleInfos.begin()->second;
    EXPECT_EQ(read.id, "MOD-001");
    EXPECT_EQ(read.origin, module.origin);
    EXPECT_EQ(read.after, module.after);
    for (const auto& entry : card.moduleInfos)
        EXPECT_EQ(entry.second.gain, (SPModuleGain{310, 320, 330, 340})) << entry.first;
    EXPECT_EQ(card.vardenKQSID, 0x33);

    // The state files, once the simulator saved and ended, hold the same.
    ASSERT_TRUE(sim.Stop());
    cardsim::SSimCard state[4];
    SRcvDetectData shown[4];
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(LoadCardState(chain, k, state[k])) << k;
        shown[k] = state[k].detect;
        cardsim::ApplyReadback(state[k], shown[k]);
        EXPECT_EQ(tq::LoadU16LE(shown[k].bytes + rcvdetect::kCurrentBrightness), k == 1 ? 2048 : 4096) << k;
        EXPECT_EQ(state[k].markPosition, 0) << k;
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown[1].bytes + rcvdetect::kSerialNumber), 16),
              "CAB-2026-000417X");
    const uint8_t ids1[6] = {0x43, 0x56, 0x21, 0x00, 0x47, 0x00};
    const uint8_t ids2[6] = {0x43, 0x56, 0x21, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(shown[1].bytes + rcvdetect::kIdentifiers, ids1, 6), 0);
    EXPECT_EQ(std::memcmp(shown[2].bytes + rcvdetect::kIdentifiers, ids2, 6), 0);
    EXPECT_EQ(tq::LoadU16LE(shown[1].bytes + rcvdetect::kMaxBrightness), 3000);
    EXPECT_EQ(GamutAt(shown[1].bytes + rcvdetect::kOriginGamut), origin);
    EXPECT_EQ(GamutAt(shown[1].bytes + rcvdetect::kAfterGamut), after);
    // The ramp (code 12) on cards 0 and 3, nothing on card 1.
    EXPECT_EQ(shown[0].bytes[rcvdetect::kTestMode], 1 | 0x04 | (12 << 3));
    EXPECT_EQ(shown[3].bytes[rcvdetect::kTestMode], 1 | 0x04 | (12 << 3));
    EXPECT_EQ(shown[1].bytes[rcvdetect::kTestMode], 0);
    EXPECT_EQ(state[0].registers[64], 0x77);
    EXPECT_EQ(state[0].registers[75], 1);
    EXPECT_EQ(state[3].registers[64], 0x99);
    EXPECT_EQ(state[3].registers[75], 0);
    EXPECT_EQ(state[2].registers[64], 0);
}

TEST_F(EndToEnd, ProcessorCurrentFirstThenTheAdapterReachesTheCards)
{
    control->ApplyNetworkMode(false);
    EXPECT_EQ(g_pDevicesData->GetDeviceCount(), 0);
    IDeviceManager* manager = GetHwDeviceManager();
    const std::string folder = tq::DocumentsDirectory() + "/rcvop-e2e-sims/";
    std::filesystem::create_directories(folder);
    tqtest::CSimulatorProcess processor;
    const uint16_t port = tqtest::FreeUdpPort();
    ASSERT_TRUE(processor.Start(port, folder));
    const int32_t ports[1] = {port};
    const uint32_t addresses[1] = {htonl(INADDR_LOOPBACK)};
    ASSERT_EQ(manager->AddLocalPorts(ports, 1), 0);
    for (int attempt = 0; attempt < 3 && manager->GetTcpPortByUdpPort(port) != processor.TcpPort(); ++attempt)
        manager->SearchDevicesByAddress(addresses, ports, 1);
    {
        R7AutoLock lock(manager);
        ASSERT_NE(manager->GetPelorinOP(), nullptr);
        EXPECT_EQ(manager->GetReceiverOP(), nullptr);
    }

    ASSERT_TRUE(sim.StartFresh("e2e-prc", {"--cards=4", "--modules=2"}));
    control->ApplyNetworkMode(true);
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter("e2e-prc", adapter));
    control->SetCurNetAdapter(adapter);
    EXPECT_EQ(Detected().size(), 4u);
    manager->RemoveLocalPort(port);
}

// The serials of a detection's cards, by string position.
std::vector<std::string> Serials(const RcvStatusPortMap& cards)
{
    std::vector<std::string> serials;
    for (const auto& entry : cards)
        serials.push_back(entry.second.sSerialNum);
    return serials;
}

// The serials the simulator gives the first `count` cards of a chain.
std::vector<std::string> ChainSerials(const std::string& chain, int count)
{
    std::vector<std::string> serials;
    for (int i = 0; i < count; ++i)
        serials.push_back(cardsim::DefaultSerialNumber(chain, i));
    return serials;
}

// Two chains: the cards held are always those of the adapter the sender is
// on. A move to the other adapter lets the cards of the first go at once;
// a move while the cards of the first are detected (in its module phase,
// which the first chain answers late) leaves none of them behind: the
// detection ends with the second chain's cards.
TEST_F(EndToEnd, CardsHeldAreThoseOfTheAdapterInUse)
{
    rcvop_e2e::CardSim second;
    SNetAdapterInfo first;
    SNetAdapterInfo other;
    ASSERT_TRUE(StartTwoChains("e2e-first", "e2e-second", second, first, other));
    control->SetCurNetAdapter(first);
    ASSERT_EQ(Serials(Detected()), ChainSerials("e2e-first", 4));

    control->SetCurNetAdapter(other);
    RcvStatusPortMap held;
    Cards()->GetPortRcvStatusMap(SOutputMask{0, 0, 0, 0}, held);
    EXPECT_TRUE(held.empty()) << "cards of the adapter left are still held";
    // The same adapter again changes nothing.
    EXPECT_EQ(Serials(Detected()), ChainSerials("e2e-second", 6));
    control->SetCurNetAdapter(other);
    held.clear();
    Cards()->GetPortRcvStatusMap(SOutputMask{0, 0, 0, 0}, held);
    EXPECT_EQ(held.size(), 6u);

    control->SetCurNetAdapter(first);
    std::atomic<bool> done{false};
    ASSERT_TRUE(MoveDuringModulePhase(other, done)) << "the first chain's module phase was not seen";
    held.clear();
    Cards()->GetPortRcvStatusMap(SOutputMask{0, 0, 0, 0}, held);
    EXPECT_EQ(Serials(held), ChainSerials("e2e-second", 6));
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());
}

// The cards' replies stop as the sender stops, so a detection can reach its
// end while the move is still under way (here: its start on the other
// adapter held back until the detection ended or 1 s passed). It must not
// keep the cards of the adapter left, which the move then takes away: it
// detects again, on the adapter now in use.
TEST_F(EndToEnd, ADetectionEndingWhileTheSenderMovesEndsWithTheNewAdaptersCards)
{
    rcvop_e2e::CardSim second;
    SNetAdapterInfo first;
    SNetAdapterInfo other;
    ASSERT_TRUE(StartTwoChains("e2e-first-held", "e2e-second-held", second, first, other));
    control->SetCurNetAdapter(first);
    ASSERT_EQ(Serials(Detected()), ChainSerials("e2e-first-held", 4));

    CSearchCountingManager holding(GetHwDeviceManager());
    std::atomic<bool> done{false};
    holding.SetBeforeSenderStart([&done] {
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (!done && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    CountingEntry(&holding);
    const tqctl::ManagerEntry previous = tqctl::SetManagerEntry([] { return CountingEntry(); });
    struct SRestore {
        tqctl::ManagerEntry entry;
        ~SRestore() { tqctl::SetManagerEntry(entry); }
    } restore{previous};

    ASSERT_TRUE(MoveDuringModulePhase(other, done)) << "the first chain's module phase was not seen";
    EXPECT_EQ(GetHwDeviceManager()->GetCurSenderName(), other.name);
    RcvStatusPortMap held;
    Cards()->GetPortRcvStatusMap(SOutputMask{0, 0, 0, 0}, held);
    EXPECT_EQ(Serials(held), ChainSerials("e2e-second-held", 6));
    EXPECT_FALSE(g_pRuntimeData->IsDetecting());
}

// The adapter's card set as the device library makes it over the card
// simulator: the raw-Ethernet device class (51) with the adapter's own
// processor type (16). A direct detection finds that set and makes it
// current without searching the devices again; only the first detection,
// before the set exists, may search.
TEST_F(EndToEnd, DirectDetectionFindsTheAdapterSetWithoutSearchingAgain)
{
    ASSERT_TRUE(sim.StartFresh("e2e-set", {"--cards=2"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter("e2e-set", adapter));
    control->SetCurNetAdapter(adapter);
    CSearchCountingManager counting(GetHwDeviceManager());
    CountingEntry(&counting);
    const tqctl::ManagerEntry previous = tqctl::SetManagerEntry([] { return CountingEntry(); });
    struct SRestore {
        tqctl::ManagerEntry entry;
        ~SRestore() { tqctl::SetManagerEntry(entry); }
    } restore{previous};

    EXPECT_EQ(Detected().size(), 2u);
    const int first = counting.Searches();
    EXPECT_LE(first, 1);
    std::vector<SDeviceBrief> sets(size_t(std::max(0, counting.GetAllDeviceIp(nullptr))));
    ASSERT_EQ(sets.size(), 1u);
    counting.GetAllDeviceIp(sets.data());
    EXPECT_EQ(sets[0].deviceClass, 51);
    EXPECT_EQ(sets[0].processorType, 16);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Detected().size(), 2u);
        EXPECT_EQ(counting.Searches(), first) << "the detection searched the devices again";
    }
}

} // namespace
