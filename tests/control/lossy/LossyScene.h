#pragma once
// The end-to-end scene in processor mode behind a faulty relay: the scene of
// EndToEndScene.h with the control of processor mode, the simulated V
// processor behind the relay of RelayedVSim.h (skipped where its network
// cannot be made), the real device library, model and controls on the host
// side. A refresh is what the tool bar runs every three seconds: one
// processor detection.
#include <arpa/inet.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EndToEndScene.h"
#include "SimCard.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/RelayedVSim.h"

namespace lossy_e2e {

class LossyEndToEnd : public rcvop_e2e::EndToEnd {
protected:
    // The seed of the relay's faults: a failing run repeats with it.
    static constexpr uint64_t kSeed = 158;

    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped())
            return;
        g_pConfigData->SetDefaultNetworkMode(false);
        control = std::make_unique<CRcvOperationControl>();
        net = std::make_unique<tqtest::CRelayedVSim>(kSeed);
        if (!net->SkipReason().empty())
            GTEST_SKIP() << net->SkipReason();
        m_enter = std::make_unique<tqtest::CScopedNetns>(net->HostPath());
        ASSERT_TRUE(m_enter->Entered());
    }

    void TearDown() override
    {
        if (control)
            control->WaitForWorkers(120000);
        if (IDeviceManager* manager = GetHwDeviceManager())
            manager->DisconnectAllDevice();
        m_enter.reset();
        if (net)
            net->Sim().Stop();
        net.reset();
        ForgetProcessors();
        EndToEnd::TearDown();
    }

    static void ForgetProcessors()
    {
        if (g_pRuntimeData) {
            g_pRuntimeData->SetSelectedNodes({});
            g_pRuntimeData->RemoveAllPrcRuntime();
        }
        if (g_pDevicesData)
            g_pDevicesData->RemoveAllDevices();
        if (g_pPrcListData)
            g_pPrcListData->ClearAll();
    }

    bool StartSim(const std::vector<std::string>& arguments)
    {
        const bool started = net->Start(arguments);
        EXPECT_TRUE(started) << net->Sim().Log();
        return started;
    }

    // One refresh: the processor's id in the list afterwards (null when it
    // is not listed).
    QUuid Refresh()
    {
        basic.DetectProcessors();
        SUUID id;
        if (!g_pDevicesData->FindDeviceIdByIp(tqtest::CRelayedVSim::Key(), id))
            return QUuid();
        return ToQUuid(id);
    }
    // The processor listed, selected alone and its cards detected; the
    // cards' keys in ascending order.
    std::vector<SRcvCardKey> FindCards()
    {
        m_processor = Refresh();
        if (m_processor.isNull())
            return {};
        g_pRuntimeData->SetSelectedNodes({ToGuid(m_processor)});
        control->DetectReceivers(m_processor, nullptr, false);
        return ListedCards();
    }
    std::vector<SRcvCardKey> ListedCards()
    {
        RcvStatusMap cards;
        if (IRcvStatusData* status = Cards())
            status->GetRcvStatusList(cards);
        std::vector<SRcvCardKey> keys;
        for (const auto& port : cards)
            for (const auto& card : port.second)
                keys.push_back(SRcvCardKey{card.second.sPortMask, card.second.index});
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    bool LoadStateOf(const SRcvCardKey& key, cardsim::SSimCard& state) const
    {
        return net->LoadCard(key.sPortMask.globalPortIndex, key.index, state);
    }

    std::unique_ptr<tqtest::CRelayedVSim> net;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
    QUuid m_processor;
};

} // namespace lossy_e2e
