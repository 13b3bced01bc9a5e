// Two simulator programs found and detected through the device library, on 127.0.0.1.
#include "SimTestSupport.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "support/RecordKeepingHost.h"
#include "support/RepeatUntil.h"
#include "support/TempHome.h"
#include "tqcommon/Guid.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace simtest;

// SearchDevicesByAddress finds both simulators and maps their search ports to their command ports;
// the Pelorin detection by link and the detection queries report each processor's own state;
// a rename comes back as a notification and on re-detection; a stopped simulator's link times out.
TEST(SimEndToEnd, TwoSimulatorsThroughTheDeviceLibrary)
{
    tqtest::TempHome home;
    const std::string folder = home.Path() + "/sims/";
    const uint16_t portA = FreeUdpPort();
    uint16_t portB = FreeUdpPort();
    while (portB == portA)
        portB = FreeUdpPort();
    SimChild simA, simB;
    ASSERT_TRUE(simA.Start(portA, folder, {"--model=12"}));
    ASSERT_TRUE(simB.Start(portB, folder, {"--model=22"}));

    IDeviceManager* mgr = GetHwDeviceManager();
    ASSERT_NE(mgr, nullptr);
    ASSERT_EQ(mgr->DisconnectAllDevice(), 0);  // the process-wide manager starts from no devices
    tqtest::CRecordKeepingHost host;
    mgr->SetHostCallBack(&host);
    const int32_t ports[2] = {portA, portB};
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    const uint32_t addresses[2] = {loop, loop};
    ASSERT_EQ(mgr->AddLocalPorts(ports, 2), 0);
    // The search may be made again (at most three times) when a simulator
    // missed its reply window on a loaded machine.
    tqtest::RepeatUntil([&] { ASSERT_EQ(mgr->SearchDevicesByAddress(addresses, ports, 2), 0); },
                        [&] {
                            return mgr->GetTcpPortByUdpPort(portA) == simA.TcpPort()
                                && mgr->GetTcpPortByUdpPort(portB) == simB.TcpPort();
                        });
    EXPECT_EQ(mgr->GetTcpPortByUdpPort(portA), simA.TcpPort());
    EXPECT_EQ(mgr->GetTcpPortByUdpPort(portB), simB.TcpPort());

    // The device set of the first simulator: its Pelorin link and its detection queries.
    IPelorinOP* op = mgr->GetPelorinOP();
    ASSERT_NE(op, nullptr);
    GUID idA;
    ASSERT_EQ(op->DetectPrcBasicInfoByLink(loop, simA.TcpPort(), portA, idA), 0);
    const std::string textA = tq::GuidToText(idA);
    EXPECT_EQ(op->GetDevicePort(textA), simA.TcpPort());
    ASSERT_EQ(op->DetectPrcBasicInfo(idA), 0);
    ASSERT_EQ(op->DetectPrcStatusInfo(idA), 0);
    ASSERT_EQ(op->DetectPrcInputSignal(idA), 0);
    ASSERT_EQ(op->DetectPrcOutputPort(idA), 0);
    ASSERT_EQ(op->DetectPrcCurrentProject(idA), 0);
    ASSERT_EQ(op->DetectPrcRcvParamPacks(idA), 0);
    ASSERT_EQ(op->DetectPrcRcvStatus(idA), 0);
    ASSERT_EQ(op->DetectPrcLogInfo(idA), 0);
    auto detected = host.EventsNamed("OnPrcDetected");
    ASSERT_EQ(detected.size(), 1u);
    EXPECT_EQ(detected[0].id, textA);
    auto names = host.EventsNamed("OnPrcName");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].texts.at(0), "Simulator " + std::to_string(portA));
    EXPECT_EQ(host.inputs.size(), 2u);
    EXPECT_EQ(host.ports.size(), 4u);
    EXPECT_EQ(host.receivers.size(), 4u);
    EXPECT_FALSE(host.projectFile.empty());
    EXPECT_EQ(host.packs.size(), 1u);
    EXPECT_FALSE(host.historyLog.empty());

    // Rename: the notification arrives, and a new status detection carries the name.
    ASSERT_EQ(op->SetPrcName(idA, "Left wing"), 0);
    ASSERT_TRUE(host.WaitFor("OnPrcName", 2, 3000));
    EXPECT_EQ(host.EventsNamed("OnPrcName").back().texts.at(0), "Left wing");
    ASSERT_EQ(op->DetectPrcStatusInfo(idA), 0);
    EXPECT_EQ(host.EventsNamed("OnPrcName").back().texts.at(0), "Left wing");

    // Project commands: brightness is posted and comes back as a notification; a preset is named and loaded.
    SPrcGlobalBrightness brightness;
    brightness.brightness = 42;
    ASSERT_EQ(op->SetGlobalBrightness(idA, brightness), 0);
    ASSERT_TRUE(host.WaitFor("OnCurPrjBright", 1, 3000));
    EXPECT_EQ(host.EventsNamed("OnCurPrjBright")[0].values.at(0), 42);
    SPrcPresetName preset;
    preset.presetIndex = 3;
    preset.presetName = "Show";
    ASSERT_EQ(op->SetPresetName(idA, preset), 0);
    ASSERT_EQ(op->LoadPreset(idA, 3), 0);
    EXPECT_TRUE(host.WaitFor("OnPresetLoad", 1, 3000));

    // The second simulator has a device set of its own (model 22): made current, it is detected the same way.
    const int32_t sets = mgr->GetAllDeviceIp(nullptr);
    ASSERT_EQ(sets, 2);
    std::vector<SDeviceBrief> briefs(static_cast<size_t>(sets));
    mgr->GetAllDeviceIp(briefs.data());
    auto setB = std::find_if(briefs.begin(), briefs.end(), [](const SDeviceBrief& b) { return b.typeCode == 22; });
    ASSERT_NE(setB, briefs.end());
    EXPECT_EQ(setB->processorType, 4);
    EXPECT_EQ(setB->address, loop);
    ASSERT_EQ(mgr->SetCurDevice(&setB->id), 0);
    IPelorinOP* opB = mgr->GetPelorinOP();
    ASSERT_NE(opB, nullptr);
    GUID idB;
    ASSERT_EQ(opB->DetectPrcBasicInfoByLink(loop, simB.TcpPort(), portB, idB), 0);
    EXPECT_NE(idB, idA);
    ASSERT_EQ(opB->DetectPrcBasicInfo(idB), 0);
    detected = host.EventsNamed("OnPrcDetected");
    ASSERT_EQ(detected.size(), 2u);
    EXPECT_EQ(detected[1].id, tq::GuidToText(idB));
    ASSERT_EQ(opB->DetectPrcStatusInfo(idB), 0);
    EXPECT_EQ(host.EventsNamed("OnPrcName").back().texts.at(0), "Simulator " + std::to_string(portB));

    // Stopping the second simulator: its link is lost and the host hears of it.
    EXPECT_EQ(simB.Signal(SIGTERM), 0);
    const int32_t afterStop = opB->DetectPrcStatusInfo(idB);
    EXPECT_LT(afterStop, 0);
    // A loopback link's loss is noticed when a command meets the closed
    // link; under load the first command may end before the chain has seen
    // the close, so a bounded number of further commands may be needed.
    bool lost = host.WaitFor("OnPrcDisconnected", 1, 2000);
    for (int attempt = 0; !lost && attempt < 5; ++attempt) {
        EXPECT_LT(opB->DetectPrcStatusInfo(idB), 0);
        lost = host.WaitFor("OnPrcDisconnected", 1, 2000);
    }
    EXPECT_TRUE(lost);
    mgr->SetHostCallBack(nullptr);
    mgr->DisconnectAllDevice();
    mgr->RemoveLocalPort(portA);
    mgr->RemoveLocalPort(portB);
}
