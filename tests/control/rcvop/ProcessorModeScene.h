#pragma once
// The end-to-end scene in processor mode on a test network: the scene of
// EndToEndScene.h with the control of processor mode (it searches the
// network), a namespace pair of the test's own (skipped where none can be
// made) and the simulated V processor started in its second namespace
// with a HOME of its own. A test enters the first namespace itself.
#include <arpa/inet.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EndToEndScene.h"
#include "SimCard.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/NamespacePair.h"
#include "support/TempHome.h"
#include "support/VSimChild.h"

namespace rcvop_e2e {

class ProcessorModeEndToEnd : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped())
            return;
        g_pConfigData->SetDefaultNetworkMode(false);
        control = std::make_unique<CRcvOperationControl>();
        m_pair = std::make_unique<tqtest::CNamespacePair>();
        if (!m_pair->SkipReason().empty())
            GTEST_SKIP() << m_pair->SkipReason();
    }

    void TearDown() override
    {
        if (IDeviceManager* manager = GetHwDeviceManager())
            manager->DisconnectAllDevice();
        m_enter.reset();
        m_vsim.Stop();
        EndToEnd::TearDown();
    }

    bool StartSim(const std::vector<std::string>& arguments)
    {
        const bool started = m_vsim.Start(m_pair->SecondPath(), m_home.Path(), arguments);
        EXPECT_TRUE(started) << m_vsim.Log();
        return started;
    }

    // The processors found here leave the models (the selection, the
    // runtime records, the devices and the processor list), so the next
    // detection finds the processor afresh.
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

    // Enters the first namespace (once).
    void EnterFirst()
    {
        if (!m_enter)
            m_enter = std::make_unique<tqtest::CScopedNetns>(m_pair->FirstPath());
        ASSERT_TRUE(m_enter->Entered());
    }

    // From the first namespace: the processor detected and selected alone,
    // its cards detected; the cards' keys in ascending order. The processor's
    // port queries wait 50 ms, which a loaded machine can miss: while the
    // detection says the processor did not answer in time, it is detected
    // again, as the operator would press Detect again, at most `rounds`
    // times.
    std::vector<SRcvCardKey> FindCards(int rounds = 3)
    {
        std::vector<SRcvCardKey> keys;
        for (int round = 0; round < rounds; ++round) {
            keys = FindCardsOnce();
            if (!keys.empty() || HasFatalFailure()
                || control->GetDetectionFault() != IRcvOperationControl::enDetectionUnanswered)
                break;
        }
        return keys;
    }

    std::vector<SRcvCardKey> FindCardsOnce()
    {
        EnterFirst();
        if (HasFatalFailure() || !basic.DetectProcessors())
            return {};
        SUUID id;
        if (!g_pDevicesData->FindDeviceIdByIp(inet_addr(tqtest::CNamespacePair::kSecondAddress), id))
            return {};
        m_processor = ToQUuid(id);
        g_pRuntimeData->SetSelectedNodes({id});
        control->DetectReceivers(m_processor, nullptr, false);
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

    // The card's state file as the simulator saved it.
    bool LoadStateOf(const SRcvCardKey& key, cardsim::SSimCard& state)
    {
        std::ifstream in(tqtest::VSimCardFile(m_home.Path(), "velmora-v", key.sPortMask.globalPortIndex, key.index),
                         std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return cardsim::LoadCard(bytes, state);
    }

    std::unique_ptr<tqtest::CNamespacePair> m_pair;
    tqtest::TempHome m_home;
    tqtest::VSimChild m_vsim;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
    QUuid m_processor;
};

} // namespace rcvop_e2e
