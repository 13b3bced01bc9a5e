/*
 * Runs the simulated cards behind the selection tests in two arrangements: chains on network
 * adapters, and chains behind a simulated processor. Both follow the same course: start new cards,
 * optionally stop to seed their state files and start again, load the state before, detect,
 * operate, stop, and load the state after. The card files on disk are what passes between a
 * simulator and the test, so they are edited while the simulator is stopped. Resuming adds fault
 * arguments to the same chain arguments, and the count of faults struck is read from a file in the
 * simulator's folder.
 */
#include "SelectionScene.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/VSimChild.h"
#include "hvnnic/NicCardSimLink.h"

namespace selection {
namespace {

const char* const kProcessorName = "velmora-v";

std::vector<std::string> ShapeArguments()
{
    return {"--width=" + std::to_string(kCardWidth), "--height=" + std::to_string(kCardHeight),
            "--modules=" + std::to_string(kModulesPerCard)};
}

std::vector<std::string> ChainArguments(int cards)
{
    std::vector<std::string> arguments = ShapeArguments();
    arguments.insert(arguments.begin(), "--cards=" + std::to_string(cards));
    return arguments;
}

// The processor's chains: port, cards; beside a silent card port 1 has a
// fourth, which never answers.
constexpr int kSilentPort = 1;
// StartCards, LoadCards and the arguments all go by this table through Chains(). An entry's
// position must equal its port, because the silent port is also used as an index into it.
const std::pair<int, int> kProcessorChains[] = {{0, 2}, {kSilentPort, 3}};

// Cards on a network adapter have no port of their own, so each is placed on port 0.
SRcvCardKey NetworkKey(int index) { return PlaceKey(0, index); }

// The simulators' counts of what their faults struck: lines NAME=COUNT.
std::map<std::string, uint64_t> ReadFaultsStruck(const std::string& path)
{
    std::map<std::string, uint64_t> counts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Lines without an equals sign are skipped, and a name given twice keeps its last count. A
        // file that cannot be opened gives an empty map.
        const size_t is = line.find('=');
        if (is == std::string::npos)
            continue;
        try {
            counts[line.substr(0, is)] = std::stoull(line.substr(is + 1));
        } catch (const std::exception&) {
            // A count that is not a number discards all counts, so a damaged file does not pass
            // for a partial result.
            counts.clear();
            return counts;
        }
    }
    return counts;
}

} // namespace

std::vector<std::string> CNetworkCell::WorkedChainArguments() const
{
    std::vector<std::string> arguments = ChainArguments(WorkedCards());
    // Indices start at 0, so the cards 0 to kCards - 1 answer and those from kCards on do not.
    if (m_silentCard)
        arguments.push_back("--silent-from=" + std::to_string(kCards));
    return arguments;
}

std::vector<std::pair<int, int>> CProcessorCell::Chains() const
{
    std::vector<std::pair<int, int>> chains(std::begin(kProcessorChains), std::end(kProcessorChains));
    if (m_silentCard)
        chains[kSilentPort].second += 1;
    return chains;
}

std::vector<std::string> CProcessorCell::ProcessorArguments() const
{
    std::vector<std::string> arguments = ShapeArguments();
    std::vector<std::string> chains;
    for (const auto& [port, cards] : Chains())
        chains.push_back("--chain=" + std::to_string(port) + ":" + std::to_string(cards));
    // Cards from the silent card's index on answer on no port; every other
    // chain is shorter.
    if (m_silentCard)
        chains.push_back("--silent-from=" + std::to_string(kProcessorChains[kSilentPort].second));
    arguments.insert(arguments.begin(), chains.begin(), chains.end());
    return arguments;
}

bool CScene::Status(const SRcvCardKey& key, SReceiverStatus& status)
{
    return Receivers().GetRcvInfo(key.sPortMask.globalPortIndex, key.index, status);
}

// --- network-interface mode ------------------------------------------------------

void CNetworkCell::StartCards(const Seed& seed)
{
    // StartFresh makes new cards, whereas the Start after seeding brings the simulator up on the
    // files just edited. Using StartFresh there would lose the seed.
    ASSERT_TRUE(sim.StartFresh(kChain, WorkedChainArguments()));
    ASSERT_TRUE(m_beside.StartFresh(kBeside, ChainArguments(kBesideCards)));
    // A simulator writes its new cards before it offers its adapter.
    ASSERT_TRUE(FindAdapter(kChain, m_adapter));
    SNetAdapterInfo beside;
    ASSERT_TRUE(FindAdapter(kBeside, beside));
    if (seed) {
        // The files are rewritten while no simulator runs on them.
        ASSERT_TRUE(sim.Stop());
        for (int k = 0; k < WorkedCards(); ++k) {
            cardsim::SSimCard card;
            const std::string path = rcvop_e2e::CardFolder(kChain) + cardsim::CardStateFileName(k);
            ASSERT_TRUE(LoadStateFile(path, card)) << path;
            seed(NetworkKey(k), card);
            ASSERT_TRUE(SaveStateFile(path, card)) << path;
        }
        ASSERT_TRUE(sim.Start(kChain, WorkedChainArguments()));
        // The adapter is looked up again because the one found before belonged to the simulator
        // that was stopped.
        ASSERT_TRUE(FindAdapter(kChain, m_adapter));
    }
    // The state before is loaded after seeding, so seeded values do not count as changes later.
    // The chain beside is not seeded.
    ASSERT_TRUE(LoadChain(kChain, WorkedCards(), m_before));
    ASSERT_TRUE(LoadChain(kBeside, kBesideCards, m_besideBefore));
    control->SetCurNetAdapter(m_adapter);
}

std::vector<SRcvCardKey> CNetworkCell::Detect()
{
    control->DetectReceiversDirect();
    return Listed();
}

std::vector<SRcvCardKey> CNetworkCell::Listed()
{
    std::vector<SRcvCardKey> keys;
    RcvStatusPortMap cards;
    // Without status data the list is empty, the same as when no card was found.
    if (IRcvStatusData* status = Cards())
        status->GetPortRcvStatusMap(SOutputMask{0, 0, 0, 0}, cards);
    for (const auto& entry : cards)
        keys.push_back(NetworkKey(entry.first));
    return keys;
}

bool CNetworkCell::StopCards()
{
    // Two separate statements, so that the chain beside is stopped even when the worked one fails
    // to stop.
    const bool worked = sim.Stop() && sim.ExitedCleanly();
    const bool beside = m_beside.Stop() && m_beside.ExitedCleanly();
    return worked && beside;
}

// The faults go to the worked chain; the one beside comes back without any.
void CNetworkCell::ResumeCards(const std::vector<std::string>& faults)
{
    std::vector<std::string> arguments = WorkedChainArguments();
    arguments.insert(arguments.end(), faults.begin(), faults.end());
    ASSERT_TRUE(sim.Start(kChain, arguments));
    ASSERT_TRUE(m_beside.Start(kBeside, ChainArguments(kBesideCards)));
    // The program's sender stays on the adapter and finds the simulator
    // again with its next frame; the adapter list is not refreshed (it
    // would see the adapter gone for the moment of the restart, which the
    // cards' line never does).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each chain must be listed exactly once. The list is polled every 10 ms for up to 5 seconds,
    // and a missing or doubled name keeps the wait going.
    bool both = false;
    while (!both && std::chrono::steady_clock::now() < until) {
        const std::vector<std::string> running = hvnnic::RunningCardSims();
        both = std::count(running.begin(), running.end(), kChain) == 1 &&
               std::count(running.begin(), running.end(), kBeside) == 1;
        if (!both)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(both) << "the card simulators did not come back";
    // The sender's connection to the simulator that went is given up at
    // the first frame sent on it, which is lost: a query of the card
    // library's own (the program's records untouched) takes that loss, so
    // that the operation's first frame reaches the cards.
    IDeviceManager* manager = GetHwDeviceManager();
    R7AutoLock lock(manager);
    if (IReceiverOP* op = manager->GetReceiverOP()) {
        SRcvCardRecord* record = nullptr;
        // The result and the record are ignored on purpose: this query is there to be lost.
        op->DetectOne(Link(), 0, 0, &record);
    }
}

bool CNetworkCell::LoadChain(const std::string& chain, int cards, CardStates& states)
{
    states.clear();
    for (int k = 0; k < cards; ++k) {
        // The entry is created before its file is read, so after a failure the map holds a partial
        // set and must not be used.
        if (!LoadStateFile(rcvop_e2e::CardFolder(chain) + cardsim::CardStateFileName(k), states[NetworkKey(k)]))
            return false;
    }
    return true;
}

bool CNetworkCell::LoadAfter(CardStates& worked, CardStates& beside)
{
    // When the worked chain fails to load, `beside` is not filled, so both maps count only if this
    // returns true.
    return LoadChain(kChain, WorkedCards(), worked) && LoadChain(kBeside, kBesideCards, beside);
}

std::map<std::string, uint64_t> CNetworkCell::FaultsStruck() const
{
    return ReadFaultsStruck(rcvop_e2e::CardFolder(kChain) + "faults");
}

int32_t CNetworkCell::Link()
{
    QList<QUuid> processors;
    runtime.GetSelectedPrcList(processors);
    // With no processor selected the link is 0; otherwise it is the address of the first one
    // selected.
    return processors.isEmpty() ? 0 : int32_t(basic.GetDeviceLinkInfo(processors.front()).ipAddress);
}

void CNetworkCell::TearDown()
{
    // Workers may still be talking to the cards, so they get up to 60 seconds to finish before the
    // simulators are taken away. The control is missing when the set-up failed early.
    if (control)
        control->WaitForWorkers(60000);
    m_beside.Kill();
    EndToEnd::TearDown();
}

// --- processor mode ----------------------------------------------------------------

void CProcessorCell::StartCards(const Seed& seed)
{
    std::error_code ignored;
    // The old folder goes first so that the simulator makes new cards. The error code keeps a
    // failed removal from throwing.
    std::filesystem::remove_all(tqtest::VSimFolder(m_home.Path(), kProcessorName), ignored);
    ASSERT_TRUE(StartSim(ProcessorArguments()));
    if (seed) {
        // The processor simulator must have ended with code 0 before its card files are edited;
        // its log is printed when it did not.
        ASSERT_EQ(m_vsim.Stop(), 0) << m_vsim.Log();
        for (const auto& [port, cards] : Chains()) {
            for (int k = 0; k < cards; ++k) {
                const std::string path = tqtest::VSimCardFile(m_home.Path(), kProcessorName, port, k);
                cardsim::SSimCard card;
                ASSERT_TRUE(LoadStateFile(path, card)) << path;
                seed(PlaceKey(port, k), card);
                ASSERT_TRUE(SaveStateFile(path, card)) << path;
            }
        }
        // Started again with the same arguments and without clearing the folder, so the seeded
        // cards are the ones that come up.
        ASSERT_TRUE(StartSim(ProcessorArguments()));
    }
    ASSERT_TRUE(LoadCards(m_before));
}

bool CProcessorCell::LoadCards(CardStates& states)
{
    states.clear();
    for (const auto& [port, cards] : Chains()) {
        for (int k = 0; k < cards; ++k) {
            if (!LoadStateFile(tqtest::VSimCardFile(m_home.Path(), kProcessorName, port, k), states[PlaceKey(port, k)]))
                return false;
        }
    }
    return true;
}

// From the first namespace, as the program does it: the processor detection
// registers the processor with its ports, the processor is selected alone
// and its set made current.
void CProcessorCell::FindProcessor()
{
    // A failed ASSERT inside EnterFirst leaves just that function; the wrapper makes it end this
    // one too.
    ASSERT_NO_FATAL_FAILURE(EnterFirst());
    ASSERT_TRUE(basic.DetectProcessors());
    // inet_addr gives the address in network byte order, and the same value serves the look-up and
    // the device manager.
    const uint32_t address = inet_addr(tqtest::CNamespacePair::kSecondAddress);
    ASSERT_TRUE(g_pDevicesData->FindDeviceIdByIp(address, m_id));
    g_pRuntimeData->SetSelectedNodes({m_id});
    IDeviceManager* manager = GetHwDeviceManager();
    R7AutoLock lock(manager);
    ASSERT_EQ(manager->SetCurDeviceByIp(address), 0);
    // Set last: an ASSERT that fails above returns early and leaves it false, which is how Detect
    // learns of the failure.
    m_found = true;
}

std::vector<SRcvCardKey> CProcessorCell::Listed()
{
    std::vector<SRcvCardKey> keys;
    IOutputPort* ports = tqctl::DeviceFeature<IOutputPort>(m_id, tqiid::IOutputPort);
    IRcvStatusData* status = tqctl::DeviceFeature<IRcvStatusData>(m_id, tqiid::IRcvStatusData);
    // A processor lacking either feature lists no cards.
    if (!ports || !status)
        return keys;
    for (int32_t i = 0; i < ports->GetPortMaskCount(); ++i) {
        const SOutputMask mask = ports->GetPortMaskAt(i);
        RcvStatusPortMap onPort;
        status->GetPortRcvStatusMap(mask, onPort);
        for (const auto& entry : onPort)
            keys.push_back(SRcvCardKey{mask, entry.first});
    }
    // Cards are gathered port by port; sorting gives callers one order by key, whatever order the
    // ports are listed in.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<SRcvCardKey> CProcessorCell::Detect()
{
    // The processor is looked for once and kept for later detections. The flag is tested again
    // because a failed ASSERT returns from FindProcessor but not from here.
    if (!m_found) {
        FindProcessor();
        if (!m_found)
            return {};
    }
    control->DetectReceivers(ToQUuid(m_id), nullptr, false);
    return Listed();
}

bool CProcessorCell::StopCards() { return m_vsim.Stop() == 0; }

void CProcessorCell::ResumeCards(const std::vector<std::string>& faults)
{
    std::vector<std::string> arguments = ProcessorArguments();
    arguments.insert(arguments.end(), faults.begin(), faults.end());
    // The folder is not cleared, so the cards go on with what they held when they were stopped.
    ASSERT_TRUE(StartSim(arguments));
}

bool CProcessorCell::LoadAfter(CardStates& worked, CardStates& beside)
{
    // This mode has no chain beside the worked one, so the map is emptied and a comparison of it
    // finds no cards.
    beside.clear();
    return LoadCards(worked);
}

std::map<std::string, uint64_t> CProcessorCell::FaultsStruck() const
{
    return ReadFaultsStruck(tqtest::VSimFolder(m_home.Path(), kProcessorName) + "faults");
}

int32_t CProcessorCell::Link() { return int32_t(basic.GetDeviceLinkInfo(ToQUuid(m_id)).ipAddress); }

void CProcessorCell::TearDown()
{
    // As in the other mode, running workers end before anything they use is taken down.
    if (control)
        control->WaitForWorkers(60000);
    // The processor found here leaves the models with the test.
    if (g_pRuntimeData)
        g_pRuntimeData->SetSelectedRcvList({});
    ForgetProcessors();
    ProcessorModeEndToEnd::TearDown();
}

} // namespace selection
