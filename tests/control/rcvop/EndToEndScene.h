#pragma once
// The end-to-end scene of the receiving-card operation control in
// network-interface mode: the card simulator program as a child on its
// virtual adapter, the real device library and model, the controls the
// operations ask, a clock that skips the long fixed waits (sends and page
// reads keep their real pace: the simulator is a real peer). Every test runs
// in the test's own network namespace (skipped without one).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "cabinetlib/LibraryFolder.h"
#include "cabinetlib/CabinetLibraryControl.h"
#include "outputport/OutputPortControl.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "preference/PreferenceControl.h"
#include "rcvop/RcvOperationControl.h"
#include "receiver/ReceiverControl.h"
#include "runtime/RuntimeControl.h"
#include "tqcommon/Clock.h"
#include "tqcommon/UserDirs.h"

#include "CardSimProgram.h"
#include "support/control/CabinetPackFixture.h"
#include "SimCard.h"

namespace rcvop_e2e {

using Clock = std::chrono::steady_clock;

// Card `index` of the chain as its state file holds it.
inline bool LoadCardState(const std::string& name, int index, cardsim::SSimCard& card)
{
    std::ifstream in(CardFolder(name) + cardsim::CardStateFileName(index), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.good() || in.eof() ? cardsim::LoadCard(bytes, card) : false;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("TQ_TEST_NO_NETNS"))
            GTEST_SKIP() << "no network namespace of its own: card frames stay off this machine's adapters";
        m_storedMode = g_pConfigData->GetDefaultNetworkMode();
        g_pConfigData->SetDefaultNetworkMode(true);
        g_pRuntimeControl = &runtime;
        g_pReceiverControl = &receivers;
        g_pOutputPortControl = &outputPorts;
        g_pPrcBasicControl = &basic;
        g_pPreferenceControl = &preference;
        g_pCabinetLibControl = &cabinetLibrary;
        // Each test starts without device sets or a sender of an earlier one.
        IDeviceManager* manager = GetHwDeviceManager();
        manager->DisconnectAllDevice();
        manager->ClearSendCache();
        manager->StopSender();
        manager->DestroyAllScreen();
        control = std::make_unique<CRcvOperationControl>();
    }
    void TearDown() override
    {
        sim.Kill();
        control.reset();
        g_pCabinetLibControl = nullptr;
        g_pPreferenceControl = nullptr;
        g_pPrcBasicControl = nullptr;
        g_pOutputPortControl = nullptr;
        g_pReceiverControl = nullptr;
        g_pRuntimeControl = nullptr;
        if (!std::getenv("TQ_TEST_NO_NETNS"))
            g_pConfigData->SetDefaultNetworkMode(m_storedMode);
    }

    // Refreshes the adapters until the chain's is listed (at most 5 s).
    bool FindAdapter(const std::string& name, SNetAdapterInfo& found)
    {
        const std::string path = "\\Device\\NPF_velmora-cards-" + name;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            control->RefreshNetAdapterList();
            std::vector<SNetAdapterInfo> adapters;
            control->GetNetAdapterList(adapters);
            for (const SNetAdapterInfo& a : adapters) {
                if (a.name == path) {
                    found = a;
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Two chains side by side: `firstName` of four cards that answer 40 ms
    // late (on the fixture's simulator) and `secondName` of six; both
    // adapters found.
    bool StartTwoChains(const std::string& firstName, const std::string& secondName, CardSim& second,
                        SNetAdapterInfo& first, SNetAdapterInfo& other)
    {
        return sim.StartFresh(firstName, {"--cards=4", "--late=40"}) && second.StartFresh(secondName, {"--cards=6"}) &&
               FindAdapter(firstName, first) && FindAdapter(secondName, other);
    }
    // Runs a direct detection on a thread of its own and moves the sender to
    // `to` once the detection reports its module phase (40 % and more, seen
    // within 20 s); returns when the detection has returned (`done` turns
    // true then). False when the detection ended before that phase was seen:
    // then nothing moved.
    bool MoveDuringModulePhase(const SNetAdapterInfo& to, std::atomic<bool>& done)
    {
        std::thread detection([&] {
            control->DetectReceiversDirect();
            done = true;
        });
        bool seen = false;
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (!seen && !done && Clock::now() < until) {
            const SProgressInfo progress = runtime.GetProgressInfo();
            seen = g_pRuntimeData->IsDetecting() && progress.state == 0 && progress.value >= 40;
            if (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (seen)
            control->SetCurNetAdapter(to);
        detection.join();
        return seen;
    }
    IRcvStatusData* Cards() { return tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData); }
    RcvStatusPortMap Detected()
    {
        control->DetectReceiversDirect();
        RcvStatusPortMap cards;
        if (IRcvStatusData* status = Cards())
            status->GetPortRcvStatusMap(SOutputMask{0, 0, 0, 0}, cards);
        return cards;
    }
    // The fixture package, unpacked in the cabinet library and read into
    // the current processor's library.
    bool InstallPackage(const tqtest::SFixturePackage& package)
    {
        const QString root = tqctl::CabinetLibraryFolder() + tqctl::PackageBaseName(package.id);
        const QString folder = tqtest::WriteFixturePackage(root, package);
        SCabinetPackInfo read;
        return cabinetLibrary.ReadPackManifest(tqctl::CurPrcId(), folder, read) && read.PackId == package.id;
    }
    // Polls as the views do (bounded) until the operation has finished.
    // Bounded at two minutes: a configuration under 800 ms late answers
    // reads every card and module back, some 50 s on a quiet machine.
    bool FollowUntilFinished(bool upgrade)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            if (upgrade)
                control->UpdateUpgradeProgress();
            else
                control->UpdateConfigProgress();
            if (control->GetOperationState() == 2 && control->WaitForWorkers(0))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (upgrade)
            control->UpdateUpgradeProgress();
        else
            control->UpdateConfigProgress();
        return control->WaitForWorkers(0);
    }
    // Polls as the views do (bounded) while the operation runs; once the
    // bar of `card` passes `stopAbove` calls `stop` (once) and notes the
    // bar then in `atStop`. The highest bar of any of `cards` seen after
    // that while the operation still ran; -1 when `stop` was never called.
    float HighestBarAfterStop(bool upgrade, const std::vector<SRcvCardKey>& cards, float stopAbove,
                              const std::function<void()>& stop, float& atStop)
    {
        float highest = -1.0f;
        bool stopped = false;
        const auto until = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < until && !(control->GetOperationState() == 2 && control->WaitForWorkers(0))) {
            if (upgrade)
                control->UpdateUpgradeProgress();
            else
                control->UpdateConfigProgress();
            const bool running = control->GetOperationState() == 1;
            if (running && !stopped && control->GetRcvProgressValue(cards.front()) > stopAbove) {
                atStop = control->GetRcvProgressValue(cards.front());
                stop();
                stopped = true;
                highest = atStop;
            }
            for (const SRcvCardKey& card : cards) {
                const float bar = control->GetRcvProgressValue(card);
                if (stopped && control->GetOperationState() == 1)
                    highest = std::max(highest, bar);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return highest;
    }
    IReceiverOP* Writer()
    {
        IDeviceManager* manager = GetHwDeviceManager();
        R7AutoLock lock(manager);
        return manager->GetReceiverOP();
    }

    tq::FastForwardClock clock;
    tq::ScopedClock scopedClock{&clock};
    CardSim sim;
    CRuntimeControl runtime;
    CReceiverControl receivers;
    COutputPortControl outputPorts;
    CProcessorBasicControl basic;
    CPreferenceControl preference;
    CCabinetLibraryControl cabinetLibrary;
    std::unique_ptr<CRcvOperationControl> control;
    bool m_storedMode = true;
};

} // namespace rcvop_e2e
