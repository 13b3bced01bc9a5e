#pragma once
// A fixture for the device library against the simulated V processor on a
// test network: the simulator runs in the second of two namespaces, the
// device library (a device manager of its own) in the first. Skipped when
// not root.
#include "support/NamespacePair.h"
#include "support/TempHome.h"
#include "support/VSimChild.h"

#include "assembly/DeviceManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace tqtest {

class VSimDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pair = std::make_unique<CNamespacePair>();
        if (!m_pair->SkipReason().empty())
            GTEST_SKIP() << m_pair->SkipReason();
    }

    void TearDown() override
    {
        m_manager.reset();
        m_enter.reset();
        m_sim.Stop();
    }

    // In the first namespace, a device manager whose full search finds the
    // one processor: false when it finds none or more.
    bool SearchTheProcessor()
    {
        m_enter = std::make_unique<CScopedNetns>(m_pair->FirstPath());
        m_manager = std::make_unique<CDeviceManager>(nullptr);
        return m_enter->Entered() && m_manager->SearchAllDevice(false, nullptr) == 0 &&
               m_manager->DeviceSetList().size() == 1;
    }

    std::unique_ptr<CNamespacePair> m_pair;
    TempHome m_home;
    VSimChild m_sim;
    std::unique_ptr<CScopedNetns> m_enter;
    std::unique_ptr<CDeviceManager> m_manager;
};

} // namespace tqtest
