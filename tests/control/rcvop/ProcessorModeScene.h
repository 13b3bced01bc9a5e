#pragma once
// The end-to-end scene in processor mode on a test network: the scene of
// EndToEndScene.h with the control of processor mode (it searches the
// network), a namespace pair of the test's own (skipped where none can be
// made) and the simulated V processor started in its second namespace
// with a HOME of its own. A test enters the first namespace itself.
#include <memory>
#include <string>
#include <vector>

#include "EndToEndScene.h"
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

    // Enters the first namespace (once).
    void EnterFirst()
    {
        if (!m_enter)
            m_enter = std::make_unique<tqtest::CScopedNetns>(m_pair->FirstPath());
        ASSERT_TRUE(m_enter->Entered());
    }

    std::unique_ptr<tqtest::CNamespacePair> m_pair;
    tqtest::TempHome m_home;
    tqtest::VSimChild m_vsim;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
};

} // namespace rcvop_e2e
