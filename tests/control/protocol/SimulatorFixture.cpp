#include "SimulatorFixture.h"

#include <arpa/inet.h>
#include <csignal>
#include <unistd.h>

#include <QDir>

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "project/ExportAnswer.h"
#include "protocol/ProtocalControl.h"
#include "support/RepeatUntil.h"

namespace tqtest {

CSimulatorFixture::CSimulatorFixture() = default;
CSimulatorFixture::~CSimulatorFixture() = default;

void CSimulatorFixture::SetUp()
{
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = QDir::homePath().toStdString() + "/sims-" + test + "-" + std::to_string(::getpid()) + "/";
    QDir().mkpath(QString::fromStdString(folder));
    port = FreeUdpPort();
    ASSERT_TRUE(sim.Start(port, folder));

    g_pRuntimeControl = &runtime;
    g_pPrcListControl = &list;
    g_pCabinetControl = &cabinets;
    manager = GetHwDeviceManager();
    ASSERT_EQ(manager->DisconnectAllDevice(), 0);
    protocol = std::make_unique<CProtocalControl>();

    const int32_t ports[1] = {port};
    const uint32_t loop = htonl(INADDR_LOOPBACK);
    const uint32_t addresses[1] = {loop};
    ASSERT_EQ(manager->AddLocalPorts(ports, 1), 0);
    // The search may be made again (at most three times) when the simulator
    // missed its reply window on a loaded machine.
    RepeatUntil([&] { ASSERT_EQ(manager->SearchDevicesByAddress(addresses, ports, 1), 0); },
                [&] { return manager->GetTcpPortByUdpPort(port) == sim.TcpPort(); });
    op = manager->GetPelorinOP();
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->DetectPrcBasicInfoByLink(loop, sim.TcpPort(), port, id), 0);
    ASSERT_EQ(op->DetectPrcBasicInfo(id), 0);
    ASSERT_EQ(op->DetectPrcStatusInfo(id), 0);
    // Cabinets of a layout are kept only on ports the processor has.
    ASSERT_EQ(op->DetectPrcOutputPort(id), 0);
    ASSERT_EQ(op->DetectPrcCurrentProject(id), 0);
    status = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    ASSERT_NE(status, nullptr);
    g_pRuntimeData->SetSelectedNodes({id});
}

void CSimulatorFixture::TearDown()
{
    for (IDeviceBase* reader : m_readers)
        reader->Release();
    m_readers.clear();
    // Links first: a report still in flight on a link thread must not reach
    // a protocol control that is being destroyed.
    if (manager) {
        manager->DisconnectAllDevice();
        protocol.reset();
        manager->RemoveLocalPort(port);
    }
    g_pRuntimeData->RemoveSelectedNode(id);
    g_pPrcListData->RemoveNode(ToQUuid(id));
    g_pDevicesData->RemoveDevice(id);
    g_pRuntimeData->RemovePrcRuntime(id);
    g_pCabinetControl = nullptr;
    g_pPrcListControl = nullptr;
    g_pRuntimeControl = nullptr;
    sim.Stop(SIGTERM);
    QDir(QString::fromStdString(folder)).removeRecursively();
}

ICabinetLayout* CSimulatorFixture::Layout() { return tqctl::DeviceFeature<ICabinetLayout>(id, tqiid::ICabinetLayout); }

IDeviceBase* CSimulatorFixture::LoadExport(const GUID& projectId)
{
    SPrcExport exported;
    exported.id = tq::GuidToText(projectId);
    if (op->ExportProject(id, exported) != 0) {
        ADD_FAILURE() << "the processor did not export the project";
        return nullptr;
    }
    std::vector<uint8_t> archive;
    if (!tqctl::ProjectFileOfExportAnswer(exported.data.data(), exported.data.size(), archive)) {
        ADD_FAILURE() << "the export answer carries no archive";
        return nullptr;
    }
    IDeviceBase* reader = g_pDevicesData->CreateDevice(tq::NewGuid(), 12, 0);
    if (!reader) {
        ADD_FAILURE() << "no model device";
        return nullptr;
    }
    m_readers.push_back(reader);
    void* found = nullptr;
    SNewProjectParam blank;
    blank.projectId = tq::NewGuid();
    if (reader->QueryInterface(tqiid::IPrcStatusData, &found))
        static_cast<IPrcStatusData*>(found)->CreateProject(blank);
    OutputPortMap portMap;
    tqctl::DeviceFeature<IOutputPort>(id, tqiid::IOutputPort)->GetOutputPortMap(portMap);
    OutputPortList portList;
    for (const auto& entry : portMap)
        portList.push_back(entry.second);
    found = nullptr;
    if (reader->QueryInterface(tqiid::IOutputPort, &found))
        static_cast<IOutputPort*>(found)->SetOutputPortList(portList);
    reader->LoadProjectFromBuffer(archive.data(), int32_t(archive.size()));
    return reader;
}

ICabinetLayout* CSimulatorFixture::LayoutOf(IDeviceBase* device)
{
    void* found = nullptr;
    return device && device->QueryInterface(tqiid::ICabinetLayout, &found) ? static_cast<ICabinetLayout*>(found)
                                                                           : nullptr;
}

} // namespace tqtest
