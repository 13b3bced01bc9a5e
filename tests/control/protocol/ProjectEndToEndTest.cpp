// Protects the project road against the real simulator program: a project
// created through the project control becomes the processor's current
// project; a layer added through the canvas control and a cabinet added past
// the controls are in the archive the processor reports: saved and opened
// again, the model takes its layout from that archive; the export is an archive the
// model reads; a .capf saved by the model, imported and opened, brings its
// layout back after it was changed; a copy saved under a new name is opened.
#include <arpa/inet.h>
#include <csignal>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QUuid>

#include "SimulatorProcess.h"
#include "support/RepeatUntil.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IOutputPort.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "cabinet/CabinetControl.h"
#include "canvas/CanvasControl.h"
#include "prclist/ProcessorListControl.h"
#include "project/ProjectManageControl.h"
#include "protocol/ProtocalControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"
#include <gtest/gtest.h>

namespace {

using tqtest::WaitFor;

// The cabinets and layers a model layout holds, for comparing.
struct SLayoutFacts {
    int32_t layers = 0;
    std::vector<SCabinetInfo> cabinets;
};

SLayoutFacts FactsOf(ICabinetLayout* layout)
{
    SLayoutFacts facts;
    if (!layout)
        return facts;
    facts.layers = layout->GetLayerCount();
    layout->GetCabinetList(facts.cabinets);
    return facts;
}

class ProjectEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = QDir::homePath().toStdString() + "/project-sims-" + std::to_string(::getpid()) + "/";
        QDir().mkpath(QString::fromStdString(folder));
        port = tqtest::FreeUdpPort();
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
        tqtest::RepeatUntil([&] { ASSERT_EQ(manager->SearchDevicesByAddress(addresses, ports, 1), 0); },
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

    void TearDown() override
    {
        // Links first: a report still in flight on a link thread must not reach
        // a protocol control that is being destroyed.
        manager->DisconnectAllDevice();
        protocol.reset();
        manager->RemoveLocalPort(port);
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

    ICabinetLayout* Layout() { return tqctl::DeviceFeature<ICabinetLayout>(id, tqiid::ICabinetLayout); }

    std::string folder;
    uint16_t port = 0;
    tqtest::CSimulatorProcess sim;
    CRuntimeControl runtime;
    CProcessorListControl list;
    CCabinetControl cabinets;
    IDeviceManager* manager = nullptr;
    std::unique_ptr<CProtocalControl> protocol;
    IPelorinOP* op = nullptr;
    GUID id;
    IPrcStatusData* status = nullptr;
};

TEST_F(ProjectEndToEnd, CreatedOpenedSavedExportedAndImported)
{
    CProjectManageControl projects;
    CCanvasControl canvas;
    tqtest::CRecordingObserver observer;
    projects.Attach(&observer);

    // Created: the processor's current project, also in the model.
    SNewProjectInfo info;
    info.projectName = "Evening show";
    info.canvasSelectItem = 3;
    info.canvasWidth = 1920;
    info.canvasHeight = 1080;
    ASSERT_TRUE(projects.NewProject(info));
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});
    EXPECT_EQ(projects.GetCurProjectId(), ToQUuid(info.projectId));
    SProjectInfo listed;
    ASSERT_TRUE(projects.GetProjectInfo(ToQUuid(info.projectId), listed));
    EXPECT_EQ(listed.projectName, "Evening show");
    ASSERT_EQ(op->DetectPrcStatusInfo(id), 0);
    EXPECT_EQ(status->GetCurProjectId(), info.projectId);

    // A second layer through the canvas control, a cabinet on it through the link.
    SLayerInfo upper;
    upper.id = tq::NewGuid();
    upper.name = "Tier ";
    upper.zOrder = 1;
    ASSERT_TRUE(canvas.AddLayer(upper));
    EXPECT_EQ(upper.name, "Tier 2");
    const GUID cabinetId = tq::NewGuid();
    SPrcCabinet cabinet;
    cabinet.cabinetId = tq::GuidToText(cabinetId);
    cabinet.layerId = tq::GuidToText(upper.id);
    cabinet.portIndex = 1;
    cabinet.positionX = 640;
    cabinet.width = 320;
    cabinet.height = 160;
    // Sent past the controls: the model learns of it only from the processor's archive.
    ASSERT_EQ(op->AddNewCabinet(id, cabinet), 0);
    ASSERT_TRUE(projects.SaveCurProject());
    EXPECT_EQ(Layout()->GetCabinetCount(), 0);

    // Opened again: the model starts afresh and takes the layout from the processor's archive.
    observer.Clear();
    ASSERT_TRUE(projects.OpenProject(ToQUuid(info.projectId)));
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});
    SLayoutFacts opened = FactsOf(Layout());
    EXPECT_EQ(opened.layers, 2);
    ASSERT_EQ(opened.cabinets.size(), 1u);
    EXPECT_EQ(opened.cabinets[0].id, cabinetId);
    EXPECT_EQ(opened.cabinets[0].BelongLayer, upper.id);
    EXPECT_EQ(opened.cabinets[0].PositonX, 640);
    EXPECT_EQ(opened.cabinets[0].Width, 320);
    EXPECT_EQ(Layout()->GetLayer(upper.id).name, "Tier 2");
    EXPECT_EQ(canvas.GetCanvasRect(), QRect(0, 0, 1920, 1080));

    // Exported: an archive a model device reads back to the same layout.
    SPrcExport exported;
    exported.id = tq::GuidToText(info.projectId);
    ASSERT_EQ(op->ExportProject(id, exported), 0);
    ASSERT_FALSE(exported.data.empty());
    {
        IDeviceBase* reader = g_pDevicesData->CreateDevice(tq::NewGuid(), 12, 0);
        ASSERT_NE(reader, nullptr);
        SNewProjectParam blank;
        blank.projectId = tq::NewGuid();
        void* found = nullptr;
        ASSERT_TRUE(reader->QueryInterface(tqiid::IPrcStatusData, &found));
        static_cast<IPrcStatusData*>(found)->CreateProject(blank);
        OutputPortMap portMap;
        tqctl::DeviceFeature<IOutputPort>(id, tqiid::IOutputPort)->GetOutputPortMap(portMap);
        OutputPortList portList;
        for (const auto& entry : portMap)
            portList.push_back(entry.second);
        found = nullptr;
        ASSERT_TRUE(reader->QueryInterface(tqiid::IOutputPort, &found));
        static_cast<IOutputPort*>(found)->SetOutputPortList(portList);
        // The answer message carries the file; the archive starts at its first local header.
        const std::string answer(exported.data.begin(), exported.data.end());
        const size_t start = answer.find(std::string("PK\x03\x04", 4));
        ASSERT_NE(start, std::string::npos);
        reader->LoadProjectFromBuffer(exported.data.data() + start, int32_t(exported.data.size() - start));
        found = nullptr;
        ASSERT_TRUE(reader->QueryInterface(tqiid::ICabinetLayout, &found));
        const SLayoutFacts read = FactsOf(static_cast<ICabinetLayout*>(found));
        EXPECT_EQ(read.layers, 2);
        ASSERT_EQ(read.cabinets.size(), 1u);
        EXPECT_EQ(read.cabinets[0].id, cabinetId);
        reader->Release();
    }

    // Saved by the model as a .capf, then the cabinet goes.
    const std::string capf = folder + "saved.capf";
    auto* device = tqctl::DeviceFeature<IDeviceBase>(id, tqiid::IDeviceBase);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->SaveProject(capf, false, 0, SProjectFileOptions()));
    cabinets.DeleteCabinets({ToQUuid(cabinetId)}, true);
    ASSERT_TRUE(WaitFor([&] { return Layout() && Layout()->GetCabinetCount() == 0; }, 3000));

    // Imported and opened: the layout comes back.
    QFile file(QString::fromStdString(capf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const GUID importedId = tq::NewGuid();
    SPrcProjectImport import;
    import.fileName = "Saved";
    import.projectId = tq::GuidToText(importedId);
    import.length = bytes.size();
    import.data = reinterpret_cast<const uint8_t*>(bytes.constData());
    ASSERT_EQ(op->ImportProject(id, import), 0);
    ASSERT_TRUE(projects.OpenProject(ToQUuid(importedId)));
    const SLayoutFacts back = FactsOf(Layout());
    EXPECT_EQ(back.layers, 2);
    ASSERT_EQ(back.cabinets.size(), 1u);
    EXPECT_EQ(back.cabinets[0].id, cabinetId);
    EXPECT_EQ(back.cabinets[0].BelongLayer, upper.id);

    // Saved under a new name: the copy is opened with the same layout.
    projects.SaveAsCurProject(QStringLiteral("Copy"));
    SProjectInfo current;
    ASSERT_TRUE(projects.GetPrcCurProjectInfo(ToQUuid(id), current));
    EXPECT_EQ(current.projectName, "Copy");
    EXPECT_NE(current.projectId, importedId);
    EXPECT_EQ(FactsOf(Layout()).cabinets.size(), 1u);

    projects.Detach(&observer);
}

} // namespace
