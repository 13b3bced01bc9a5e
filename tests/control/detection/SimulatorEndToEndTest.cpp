// Protects the simulators end to end: StartSimulators(2) runs two real
// simulator programs, the device library finds them on loopback, and they
// appear in the list online with model devices, the last one selected; StopAllSimulators leaves no simulator running.
#include <cerrno>
#include <csignal>
#include <fstream>

#include "TQHVNDevice/IDeviceManager.h"
#include "prcbasic/PortOwner.h"
#include "DetectionFixture.h"

namespace tqtest {
namespace {

class SimulatorEndToEnd : public ControlsFixture {
protected:
    void SetUp() override
    {
        if (!OwnNetworkNamespace())
            GTEST_SKIP() << "needs a network namespace of its own for the fixed simulator ports (run as root)";
        GetHwDeviceManager()->DisconnectAllDevice();
    }
    void TearDown() override
    {
        if (basic)
            basic->StopAllSimulators();
        GetHwDeviceManager()->DisconnectAllDevice();
    }
};

bool Gone(int64_t pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

TEST_F(SimulatorEndToEnd, TwoSimulatorsStartAreListedAndStop)
{
    // Simulators are listed in the network tree, the one in use in
    // network mode.
    g_pRuntimeData->SetNetworkMode(true);
    ASSERT_TRUE(basic->StartSimulators(2));

    std::vector<int64_t> pids;
    for (int port : {9099, 9100}) {
        const int64_t pid = tqctl::FindPortOwnerProcess(1, port);
        ASSERT_GT(pid, 0) << port;
        std::ifstream link("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        link >> name;
        EXPECT_EQ(name, "velmora_sim");
        pids.push_back(pid);
    }

    std::vector<SProcessorNode> nodes;
    g_pPrcListData->GetAllProcessors(nodes);
    ASSERT_EQ(nodes.size(), 2u);
    std::sort(nodes.begin(), nodes.end(),
              [](const SProcessorNode& a, const SProcessorNode& b) { return a.address.udpPort < b.address.udpPort; });
    EXPECT_EQ(nodes[0].address.udpPort, 9099);
    EXPECT_EQ(nodes[1].address.udpPort, 9100);
    for (const SProcessorNode& node : nodes) {
        EXPECT_EQ(static_cast<uint32_t>(node.address.ip), INADDR_LOOPBACK);
        EXPECT_TRUE(HasDevice(node.id));
    }
    EXPECT_TRUE(nodes[0].bOnline);
    EXPECT_TRUE(nodes[1].bOnline);
    EXPECT_NE(nodes[0].id, nodes[1].id);
    EXPECT_EQ(Selection(), std::vector<SUUID>{ToGuid(nodes[1].id)});

    ASSERT_TRUE(basic->StopAllSimulators());
    for (int64_t pid : pids)
        EXPECT_TRUE(Gone(pid)) << pid;
    EXPECT_EQ(tqctl::FindPortOwnerProcess(1, 9099), 0);
    EXPECT_EQ(tqctl::FindPortOwnerProcess(1, 9100), 0);
}

} // namespace
} // namespace tqtest
