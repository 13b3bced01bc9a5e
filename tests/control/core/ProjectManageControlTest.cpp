// Protects the project management control: a command reaches the processor
// before the model, and only an accepted one changes the model, the list
// texts and the undo history and tells the observers; queries answer from
// the model alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "prclist/ProcessorListControl.h"
#include "project/ProjectManageControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace {

class ProjectControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pRuntimeControl = &runtime;
        g_pPrcListControl = &list;
        g_pPrcListData->SetProcessorOnline(processor.QId(), true);
        status = processor.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
        ASSERT_NE(status, nullptr);
        control.Attach(&observer);
    }
    void TearDown() override
    {
        control.Detach(&observer);
        g_pPrcListControl = nullptr;
        g_pRuntimeControl = nullptr;
    }

    SProcessorNode Node(const tqtest::CModelProcessor& p)
    {
        SProcessorNode node;
        list.GetProcessor(p.QId(), node);
        return node;
    }

    // The history of the current processor holds exactly one entry.
    bool HistoryRestarted() { return processor.Runtime()->GetHistoryCount() == 1 && !runtime.CanUndo(); }

    tqtest::CControlDevice device;
    tqtest::CModelProcessor processor;
    CRuntimeControl runtime;
    CProcessorListControl list;
    CProjectManageControl control;
    tqtest::CRecordingObserver observer;
    IPrcStatusData* status = nullptr;
};

TEST_F(ProjectControlTest, NewProjectSendsTheRecordAndAppliesItOnceAccepted)
{
    auto* basic = processor.Feature<IPrcBasicData>(tqiid::IPrcBasicData);
    SPrcFirmwareInfo other, first, second;
    other.chip_type = 1, other.version_main = 9, other.version_sub = 9;
    first.chip_type = 2, first.version_main = 1, first.version_sub = 4, first.slot_number = 1;
    second.chip_type = 2, second.version_main = 3, second.version_sub = 7, second.slot_number = 2;
    basic->SetFirmwareList({first, other, second});
    runtime.PushHistory(5);
    runtime.PushHistory(6);

    SNewProjectInfo info;
    info.projectName = "Evening show";
    info.canvasSelectItem = 3;
    info.canvasWidth = 1920;
    info.canvasHeight = 1080;
    info.bHDREnable = true;
    info.failoverRole = 2;
    info.portBackupPairs = {{4, true, 1}};
    info.fiberBackupPairs = {{7, true, 6}};
    ASSERT_TRUE(control.NewProject(info));

    // Ids, name of the first layer and the version of the last chip-type-2 record.
    EXPECT_NE(info.projectId, SUUID());
    EXPECT_NE(info.layerId, SUUID());
    EXPECT_NE(info.projectId, info.layerId);
    EXPECT_EQ(info.layerName, "Tier 1");
    EXPECT_EQ(info.rkVersionMain, 3);
    EXPECT_EQ(info.rkVersionSub, 7);
    EXPECT_GE(info.year, 2020);

    const auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].name, "AddNewProject");
    const auto& [prc, request] = *calls[0].Args<GUID, SPrcNewProject>();
    EXPECT_EQ(prc, processor.Id());
    EXPECT_EQ(request.projectName, "Evening show");
    EXPECT_EQ(request.projectId, tq::GuidToText(info.projectId));
    EXPECT_EQ(request.layerId, tq::GuidToText(info.layerId));
    EXPECT_EQ(request.layerName, "Tier 1");
    EXPECT_EQ(request.resolutionIndex, 3);
    EXPECT_EQ(request.canvasWidth, 1920);
    EXPECT_EQ(request.canvasHeight, 1080);
    EXPECT_TRUE(request.hdrOn);
    EXPECT_EQ(request.failoverRole, 2);
    EXPECT_EQ(request.failoverBehavior, 0);
    EXPECT_FALSE(request.fiberBackup);
    ASSERT_EQ(request.portBackups.size(), 1u);
    EXPECT_EQ(request.portBackups[0].globalIndex, 4);
    EXPECT_EQ(request.portBackups[0].primaryIndex, 1);
    ASSERT_EQ(request.fiberBackups.size(), 1u);
    EXPECT_EQ(request.fiberBackups[0].globalIndex, 7);

    // The model holds the new project as current, with its one layer selected.
    EXPECT_EQ(status->GetCurProjectId(), info.projectId);
    EXPECT_EQ(control.GetCurProjectId(), ToQUuid(info.projectId));
    auto* layout = processor.Feature<ICabinetLayout>(tqiid::ICabinetLayout);
    ASSERT_EQ(layout->GetLayerCount(), 1);
    EXPECT_EQ(layout->GetLayerAt(0), info.layerId);
    EXPECT_EQ(runtime.GetCurrentTier(), ToQUuid(info.layerId));
    EXPECT_EQ(Node(processor).infoText, QStringLiteral("Evening show"));
    EXPECT_EQ(Node(processor).state, 2);
    EXPECT_TRUE(HistoryRestarted());
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});
}

// A refused project changes nothing: no project, no history restart, no event.
TEST_F(ProjectControlTest, NewProjectRefusedReturnsFalseAndChangesNothing)
{
    const SUUID before = status->GetCurProjectId();
    runtime.PushHistory(5);
    const int32_t history = processor.Runtime()->GetHistoryCount();
    device.pelorin.SetResult("AddNewProject", -3);

    SNewProjectInfo info;
    info.projectName = "Refused";
    EXPECT_FALSE(control.NewProject(info));
    EXPECT_EQ(status->GetCurProjectId(), before);
    QList<SProjectInfo> projects;
    control.GetProjectList(projects);
    EXPECT_EQ(projects.size(), 1);
    EXPECT_EQ(processor.Runtime()->GetHistoryCount(), history);
    EXPECT_TRUE(Node(processor).infoText.isEmpty());
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(ProjectControlTest, OpenProjectAsksForStatusAndCurrentProjectAndNeedsOneToShow)
{
    const SUUID project = tq::NewGuid();
    // The processor reports the project it opened while its current project is detected.
    device.pelorin.OnCall("DetectPrcCurrentProject", [&] { status->SetCurProjectId(project); });
    ASSERT_TRUE(control.OpenProject(ToQUuid(project)));
    EXPECT_EQ(device.pelorin.CallNames(),
              (std::vector<std::string>{"OpenProject", "DetectPrcStatusInfo", "DetectPrcCurrentProject"}));
    const auto sent = device.pelorin.Calls();
    const auto& [prc, text] = *sent[0].Args<GUID, std::string>();
    EXPECT_EQ(prc, processor.Id());
    EXPECT_EQ(text, tq::GuidToText(project));
    EXPECT_TRUE(HistoryRestarted());
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});

    // Accepted, but no current project shows afterwards.
    device.pelorin.ClearCalls();
    observer.Clear();
    device.pelorin.OnCall("DetectPrcCurrentProject", [&] { status->SetCurProjectId(SUUID()); });
    EXPECT_FALSE(control.OpenProject(ToQUuid(project)));
    EXPECT_TRUE(observer.Codes().empty());

    // Refused: no detection follows.
    device.pelorin.ClearCalls();
    device.pelorin.SetResult("OpenProject", -1);
    EXPECT_FALSE(control.OpenProject(ToQUuid(project)));
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"OpenProject"});
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(ProjectControlTest, CloseCurProjectClearsListTextsOnlyWhenNoProjectShows)
{
    g_pPrcListData->SetProcessorNodeInfo(processor.QId(), QStringLiteral("Show"));
    g_pPrcListData->SetProcessorState(processor.QId(), 1);

    // The processor still reports a current project: texts and data stay.
    ASSERT_TRUE(control.CloseCurProject());
    EXPECT_EQ(Node(processor).infoText, QStringLiteral("Show"));
    EXPECT_EQ(processor.Feature<ICabinetLayout>(tqiid::ICabinetLayout)->GetLayerCount(), 1);
    EXPECT_TRUE(HistoryRestarted());
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});

    // The status detection clears the current project.
    observer.Clear();
    device.pelorin.OnCall("DetectPrcStatusInfo", [&] { status->SetCurProjectId(SUUID()); });
    ASSERT_TRUE(control.CloseCurProject());
    EXPECT_TRUE(Node(processor).infoText.isEmpty());
    EXPECT_EQ(Node(processor).state, 0);
    EXPECT_EQ(processor.Feature<ICabinetLayout>(tqiid::ICabinetLayout), nullptr);
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});

    // A refused close sends nothing more.
    device.pelorin.ClearCalls();
    observer.Clear();
    device.pelorin.SetResult("CloseCurProject", -1);
    EXPECT_FALSE(control.CloseCurProject());
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"CloseCurProject"});
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(ProjectControlTest, CloseAllProjectsGoesOnPastARefusalWithoutAnEvent)
{
    tqtest::CModelProcessor second(1920, 1080, false);
    tqtest::CModelProcessor third(1920, 1080, false);
    for (const auto* p : {&second, &third}) {
        g_pPrcListData->SetProcessorOnline(p->QId(), true);
        g_pPrcListData->SetProcessorNodeInfo(p->QId(), QStringLiteral("Show"));
    }
    g_pPrcListData->SetProcessorNodeInfo(processor.QId(), QStringLiteral("Show"));
    // The list's order decides which close is refused.
    std::vector<SProcessorNode> nodes;
    list.GetProcessorsOfTree(false, nodes);
    std::vector<QUuid> order;
    for (const SProcessorNode& n : nodes)
        order.push_back(n.id);
    ASSERT_EQ(order.size(), 3u);
    device.pelorin.QueueResults("CloseCurProject", {0, -1, 0});

    EXPECT_EQ(control.CloseAllProjects(), 0);
    const auto calls = device.pelorin.Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::get<0>(*calls[i].Args<GUID>()), ToGuid(order[i]));
    SProcessorNode node;
    list.GetProcessor(order[0], node);
    EXPECT_TRUE(node.infoText.isEmpty());
    list.GetProcessor(order[1], node);
    EXPECT_EQ(node.infoText, QStringLiteral("Show"));
    list.GetProcessor(order[2], node);
    EXPECT_TRUE(node.infoText.isEmpty());
    EXPECT_TRUE(observer.Codes().empty());

    // All accepted: one event, view state back to 0.
    runtime.SetPrcIntValueA(3);
    device.pelorin.ClearCalls();
    EXPECT_EQ(control.CloseAllProjects(), 0);
    EXPECT_EQ(device.pelorin.CountOf("CloseCurProject"), 3u);
    EXPECT_EQ(runtime.GetPrcIntValueA(), 0);
    EXPECT_EQ(observer.Codes().back(), 1);
}

TEST_F(ProjectControlTest, SaveAsClosesAndOpensTheCopyUnderItsNewId)
{
    device.pelorin.OnCall("DetectPrcCurrentProject", [] {});
    control.SaveAsCurProject(QStringLiteral("Copy"));
    const auto calls = device.pelorin.Calls();
    ASSERT_GE(calls.size(), 3u);
    ASSERT_EQ(calls[0].name, "SaveAsCurProject");
    const auto& [prc, name, newId] = *calls[0].Args<GUID, std::string, std::string>();
    EXPECT_EQ(name, "Copy");
    EXPECT_FALSE(tq::CanonicalGuidText(newId).empty());
    EXPECT_EQ(calls[1].name, "CloseCurProject");
    ASSERT_EQ(calls[2].name, "OpenProject");
    EXPECT_EQ(std::get<1>(*calls[2].Args<GUID, std::string>()), newId);

    // Refused: nothing follows.
    device.pelorin.ClearCalls();
    device.pelorin.SetResult("SaveAsCurProject", -1);
    control.SaveAsCurProject(QStringLiteral("Copy"));
    EXPECT_EQ(device.pelorin.CallNames(), std::vector<std::string>{"SaveAsCurProject"});
}

TEST_F(ProjectControlTest, RenameAndDeleteChangeTheModelOnlyWhenAccepted)
{
    const SUUID project = status->GetCurProjectId();
    control.RenameProject(ToQUuid(project), QStringLiteral("Stage Ü"));
    EXPECT_EQ(status->GetProjectInfo(project).projectName, "Stage Ü");
    device.pelorin.SetResult("RenameProject", -1);
    control.RenameProject(ToQUuid(project), QStringLiteral("Other"));
    EXPECT_EQ(status->GetProjectInfo(project).projectName, "Stage Ü");

    device.pelorin.SetResult("DeleteProject", -1);
    EXPECT_EQ(control.DeleteProject(ToQUuid(project)), 0);
    QList<SProjectInfo> projects;
    control.GetProjectList(projects);
    EXPECT_EQ(projects.size(), 1);
    device.pelorin.SetResult("DeleteProject", 0);
    EXPECT_EQ(control.DeletePrcProject(processor.QId(), ToQUuid(project)), 0);
    control.GetProjectList(projects);
    EXPECT_TRUE(projects.isEmpty());
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(ProjectControlTest, QueriesAnswerFromTheModel)
{
    // Unknown project of a known processor: a default record.
    SProjectInfo info;
    info.projectName = "stale";
    ASSERT_TRUE(control.GetProjectInfo(ToQUuid(tq::NewGuid()), info));
    EXPECT_EQ(info.projectId, SUUID());
    EXPECT_TRUE(info.projectName.empty());

    // Offline current processor: false, record untouched.
    g_pPrcListData->SetProcessorOnline(processor.QId(), false);
    info.projectName = "kept";
    EXPECT_FALSE(control.GetCurProjectInfo(info));
    EXPECT_EQ(info.projectName, "kept");
    g_pPrcListData->SetProcessorOnline(processor.QId(), true);
    ASSERT_TRUE(control.GetCurProjectInfo(info));
    EXPECT_EQ(info.projectId, status->GetCurProjectId());

    EXPECT_TRUE(control.HasCurProject(processor.QId()));
    EXPECT_FALSE(control.HasCurProject(ToQUuid(tq::NewGuid())));
    EXPECT_TRUE(control.HasAnyPrcProject());
    QList<SProjectInfo> projects;
    EXPECT_FALSE(control.GetPrcProjectList(ToQUuid(tq::NewGuid()), projects));
    EXPECT_TRUE(control.GetPrcProjectList(processor.QId(), projects));
    EXPECT_EQ(projects.size(), 1);
}

// Another control program on a selected processor makes the selection not
// editable, unless a processor with a project comes first.
TEST_F(ProjectControlTest, HasSelectedPrcProjectStopsAtAnotherProgramsConnection)
{
    tqtest::CModelProcessor second(1920, 1080, false);
    g_pPrcListData->SetProcessorOnline(second.QId(), true);
    auto* first = processor.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
    first->SetOtherSoftwareConnected(true);

    tqtest::SelectProcessors({&processor, &second});
    EXPECT_FALSE(control.HasSelectedPrcProject());
    tqtest::SelectProcessors({&second, &processor});
    EXPECT_TRUE(control.HasSelectedPrcProject());
    tqtest::SelectProcessors({&processor, &second});
    first->SetOtherSoftwareConnected(false);
    EXPECT_TRUE(control.HasSelectedPrcProject());
}

TEST(ProjectControlWithoutProcessor, CommandsFailAndSendNothing)
{
    tqtest::CControlDevice device;
    device.manager.SetCurrentSet(nullptr);
    CProjectManageControl control;
    tqtest::CRecordingObserver observer;
    control.Attach(&observer);
    SNewProjectInfo info;
    EXPECT_FALSE(control.NewProject(info));
    EXPECT_FALSE(control.OpenProject(QUuid::createUuid()));
    EXPECT_FALSE(control.SaveCurProject());
    EXPECT_FALSE(control.CloseCurProject());
    EXPECT_EQ(control.CloseAllProjects(), 0);
    EXPECT_EQ(control.DeleteProject(QUuid::createUuid()), 0);
    control.RenameProject(QUuid::createUuid(), QStringLiteral("x"));
    control.SaveAsCurProject(QStringLiteral("x"));
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(observer.Codes().empty());
    EXPECT_TRUE(control.GetCurProjectId().isNull());
    control.Detach(&observer);
}

} // namespace
