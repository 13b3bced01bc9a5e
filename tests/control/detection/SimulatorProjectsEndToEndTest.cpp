// Protects the project road on a simulator the control layer starts itself:
// StartSimulators(1) runs the simulator program and the controls find and
// select it; a project created through the project control becomes its
// current project, a layer added through the canvas control is saved and,
// opened again, comes back into the model from the simulator's archive; the
// export is a project archive.
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "cabinet/CabinetControl.h"
#include "canvas/CanvasControl.h"
#include "project/ProjectManageControl.h"
#include "DetectionFixture.h"

namespace tqtest {
namespace {

class SimulatorProjects : public ControlsFixture {
protected:
    void SetUp() override
    {
        if (!OwnNetworkNamespace())
            GTEST_SKIP() << "needs a network namespace of its own for the fixed simulator ports (run as root)";
        GetHwDeviceManager()->DisconnectAllDevice();
        g_pCabinetControl = &cabinets;
    }
    void TearDown() override
    {
        g_pCabinetControl = nullptr;
        if (basic)
            basic->StopAllSimulators();
        GetHwDeviceManager()->DisconnectAllDevice();
    }

    CCabinetControl cabinets;
};

TEST_F(SimulatorProjects, CreatedSavedOpenedAndExportedOnAStartedSimulator)
{
    g_pRuntimeData->SetNetworkMode(true);
    ASSERT_TRUE(basic->StartSimulators(1));
    std::vector<SProcessorNode> nodes;
    g_pPrcListData->GetAllProcessors(nodes);
    ASSERT_EQ(nodes.size(), 1u);
    const SUUID id = ToGuid(nodes[0].id);
    ASSERT_TRUE(nodes[0].bOnline);
    ASSERT_EQ(Selection(), std::vector<SUUID>{id});

    CProjectManageControl projects;
    CCanvasControl canvas;
    SNewProjectInfo info;
    info.projectName = "Road test";
    info.canvasSelectItem = 3;
    info.canvasWidth = 1920;
    info.canvasHeight = 1080;
    ASSERT_TRUE(projects.NewProject(info));
    EXPECT_TRUE(projects.HasCurProject(nodes[0].id));
    EXPECT_EQ(projects.GetCurProjectId(), ToQUuid(info.projectId));

    SLayerInfo layer;
    layer.id = tq::NewGuid();
    layer.name = "Tier ";
    ASSERT_TRUE(canvas.AddLayer(layer));
    ASSERT_TRUE(projects.SaveCurProject());

    ASSERT_TRUE(projects.OpenProject(ToQUuid(info.projectId)));
    auto* layout = tqctl::DeviceFeature<ICabinetLayout>(id, tqiid::ICabinetLayout);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetLayerCount(), 2);
    EXPECT_EQ(layout->GetLayer(layer.id).name, "Tier 2");
    EXPECT_EQ(layout->GetLayer(info.layerId).name, "Tier 1");
    EXPECT_EQ(canvas.GetCanvasRect(), QRect(0, 0, 1920, 1080));

    IPelorinOP* op = GetHwDeviceManager()->GetPelorinOP();
    ASSERT_NE(op, nullptr);
    SPrcExport exported;
    exported.id = tq::GuidToText(info.projectId);
    ASSERT_EQ(op->ExportProject(id, exported), 0);
    // The answer message carries the file: a ZIP archive, from its first
    // local header to its end record.
    const std::string answer(exported.data.begin(), exported.data.end());
    EXPECT_NE(answer.find(std::string("PK\x03\x04", 4)), std::string::npos);
    EXPECT_NE(answer.find(std::string("PK\x05\x06", 4)), std::string::npos);
}

} // namespace
} // namespace tqtest
