#pragma once
// The receiving-card operation control in network-interface mode on a
// chain of the card simulator program: the controls the operations ask,
// the chain started with the options given and its adapter chosen. A
// program that cannot run here (no network namespace of its own, or the
// chain does not start) is told by `error`, which the benchmarks report.
#include "support/CardSimChild.h"
#include "support/TempHome.h"

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "outputport/OutputPortControl.h"
#include "prcbasic/ProcessorBasicControl.h"
#include "preference/PreferenceControl.h"
#include "rcvop/RcvOperationControl.h"
#include "receiver/ReceiverControl.h"
#include "runtime/RuntimeControl.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tqbench {

struct SNetworkModeScene {
    // True when the chain runs and its adapter is the control's.
    bool Start(const std::string& chain, const std::vector<std::string>& options)
    {
        if (std::getenv("TQ_TEST_NO_NETNS")) {
            error = "no network namespace of its own: card frames stay off this machine's adapters";
            return false;
        }
        g_pConfigData->SetDefaultNetworkMode(true);
        g_pRuntimeControl = &runtime;
        g_pReceiverControl = &receivers;
        g_pOutputPortControl = &outputPorts;
        g_pPrcBasicControl = &basic;
        g_pPreferenceControl = &preference;
        if (!sim.Start(chain, options)) {
            error = "the card simulator did not start";
            return false;
        }
        control = std::make_unique<CRcvOperationControl>();
        if (!ChooseAdapter(chain)) {
            error = "the chain's adapter is not listed";
            return false;
        }
        return true;
    }
    ~SNetworkModeScene()
    {
        if (control)
            control->WaitForWorkers();
        control.reset();
        sim.Stop();
        g_pPreferenceControl = nullptr;
        g_pPrcBasicControl = nullptr;
        g_pOutputPortControl = nullptr;
        g_pReceiverControl = nullptr;
        g_pRuntimeControl = nullptr;
    }

    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    CRuntimeControl runtime;
    CReceiverControl receivers;
    COutputPortControl outputPorts;
    CProcessorBasicControl basic;
    CPreferenceControl preference;
    std::unique_ptr<CRcvOperationControl> control;
    const char* error = "";

private:
    // Refreshes the adapters until the chain's is listed (at most 5 s).
    bool ChooseAdapter(const std::string& chain)
    {
        const std::string path = "\\Device\\NPF_velmora-cards-" + chain;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            control->RefreshNetAdapterList();
            std::vector<SNetAdapterInfo> adapters;
            control->GetNetAdapterList(adapters);
            for (const SNetAdapterInfo& a : adapters) {
                if (a.name == path) {
                    control->SetCurNetAdapter(a);
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

} // namespace tqbench
