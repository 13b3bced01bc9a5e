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

#include "SimulatorFixture.h"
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

using ProjectEndToEnd = tqtest::CSimulatorFixture;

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
    {
        IDeviceBase* reader = LoadExport(info.projectId);
        ASSERT_NE(reader, nullptr);
        const SLayoutFacts read = FactsOf(LayoutOf(reader));
        EXPECT_EQ(read.layers, 2);
        ASSERT_EQ(read.cabinets.size(), 1u);
        EXPECT_EQ(read.cabinets[0].id, cabinetId);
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
