// Protects the whole road from a processor to the views: a real simulator
// program on 127.0.0.1, detected through the device library with the
// protocol control registered as its host callback, appears in the list and
// the model; made current, its rename reaches both with event 24, a project
// added on it shows with event 25, a blackout arrives as event 15; stopped,
// it goes offline.
#include <arpa/inet.h>
#include <csignal>
#include <unistd.h>

#include <QDir>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IBlackout.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "prclist/ProcessorListControl.h"
#include "protocol/ProtocalControl.h"
#include "runtime/RuntimeControl.h"
#include "SimulatorProcess.h"
#include "support/RepeatUntil.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"
#include <gtest/gtest.h>

namespace {

using tqtest::FreeUdpPort;
using tqtest::WaitFor;
using SimProcess = tqtest::CSimulatorProcess;

TEST(ProtocolEndToEnd, SimulatorFollowedLive)
{
    const std::string folder = QDir::homePath().toStdString() + "/sims-" + std::to_string(::getpid()) + "/";
    QDir().mkpath(QString::fromStdString(folder));
    const uint16_t port = FreeUdpPort();
    SimProcess sim;
    ASSERT_TRUE(sim.Start(port, folder));

    CRuntimeControl runtime;
    CProcessorListControl list;
    g_pRuntimeControl = &runtime;
    g_pPrcListControl = &list;
    IDeviceManager* manager = GetHwDeviceManager();
    ASSERT_EQ(manager->DisconnectAllDevice(), 0);
    auto control = std::make_unique<CProtocalControl>();
    tqtest::CRecordingObserver observer;
    control->Attach(&observer);
    auto has = [&](int code) {
        const std::vector<int> codes = observer.Codes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };

    const int32_t ports[1] = {port};
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    const uint32_t addresses[1] = {loop};
    ASSERT_EQ(manager->AddLocalPorts(ports, 1), 0);
    // The search may be made again (at most three times) when the simulator
    // missed its reply window on a loaded machine.
    tqtest::RepeatUntil([&] { ASSERT_EQ(manager->SearchDevicesByAddress(addresses, ports, 1), 0); },
                        [&] { return manager->GetTcpPortByUdpPort(port) == sim.TcpPort(); });
    IPelorinOP* op = manager->GetPelorinOP();
    ASSERT_NE(op, nullptr);
    GUID id;
    ASSERT_EQ(op->DetectPrcBasicInfoByLink(loop, sim.TcpPort(), port, id), 0);
    ASSERT_EQ(op->DetectPrcBasicInfo(id), 0);
    ASSERT_EQ(op->DetectPrcStatusInfo(id), 0);

    // Listed online at its loopback address, with a model device.
    SProcessorNode node;
    ASSERT_TRUE(list.GetProcessor(ToQUuid(id), node));
    EXPECT_TRUE(node.bOnline);
    EXPECT_EQ(static_cast<uint32_t>(node.address.ip), INADDR_LOOPBACK);
    EXPECT_EQ(node.address.port, sim.TcpPort());
    auto* status = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetPrcName(), "Simulator " + std::to_string(port));

    g_pRuntimeData->SetSelectedNodes({id});
    observer.Clear();
    ASSERT_EQ(op->SetPrcName(id, "Left wing"), 0);
    ASSERT_TRUE(WaitFor([&] { return has(24); }, 3000));
    EXPECT_EQ(status->GetPrcName(), "Left wing");
    ASSERT_TRUE(list.GetProcessor(ToQUuid(id), node));
    EXPECT_EQ(node.name, QStringLiteral("Left wing"));

    SPrcNewProject project;
    const GUID projectId = tq::NewGuid();
    project.projectId = tq::GuidToText(projectId);
    project.projectName = "Evening show";
    project.canvasWidth = 1920;
    project.canvasHeight = 1080;
    ASSERT_EQ(op->AddNewProject(id, project), 0);
    ASSERT_TRUE(WaitFor([&] { return has(25); }, 3000));
    EXPECT_EQ(status->GetProjectInfo(projectId).projectName, "Evening show");

    ASSERT_EQ(op->SetPrcBlackout(id, true), 0);
    ASSERT_TRUE(WaitFor([&] { return has(15); }, 3000));
    EXPECT_TRUE(tqctl::DeviceFeature<IBlackout>(id, tqiid::IBlackout)->GetBlackout());

    // Stopped: the next command meets the closed link, and the processor
    // goes offline (a bounded number of commands under load).
    sim.Stop(SIGTERM);
    bool offline = false;
    for (int attempt = 0; attempt < 5 && !offline; ++attempt) {
        EXPECT_LT(op->DetectPrcStatusInfo(id), 0);
        offline = WaitFor([&] { return !list.IsProcessorOnline(ToQUuid(id)); }, 2000);
    }
    EXPECT_TRUE(offline);
    EXPECT_TRUE(has(50));

    control->Detach(&observer);
    // Links first: a report still in flight on a link thread must not reach
    // a protocol control that is being destroyed.
    manager->DisconnectAllDevice();
    control.reset();
    manager->RemoveLocalPort(port);
    g_pRuntimeData->RemoveSelectedNode(id);
    g_pPrcListData->RemoveNode(ToQUuid(id));
    g_pDevicesData->RemoveDevice(id);
    g_pRuntimeData->RemovePrcRuntime(id);
    g_pPrcListControl = nullptr;
    g_pRuntimeControl = nullptr;
    QDir(QString::fromStdString(folder)).removeRecursively();
}

} // namespace
