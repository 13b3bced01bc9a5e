// Protects the project reports: a change to the project already current
// does nothing at all; the current-project id sends 37 for no project and 1
// for a project only when asked to; project list changes send 25; a preset
// load with no current processor is told; the picture questions compare the
// model's texts; received files leave no working file behind; malformed
// project texts change nothing.
#include <QDir>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "ProtocolFixture.h"

namespace tqtest {
namespace {

// Each test calls the protocol control through Sink() and then checks what the model holds and
// which event codes the observer got. The observer isn't cleared here, so every expected list is
// the full history since the test began and grows from check to check.
class ProjectCallbackTest : public ProtocolFixture {
protected:
    static IPrcStatusData* Status(const CModelProcessor& p) { return p.Feature<IPrcStatusData>(tqiid::IPrcStatusData); }
    static SProjectInfo Project(const char* name)
    {
        SProjectInfo info;
        info.projectId = tq::NewGuid();
        info.projectName = name;
        return info;
    }
    static QString NodeInfo(const CModelProcessor& p)
    {
        SProcessorNode node;
        g_pPrcListData->GetProcessor(p.QId(), node);
        return node.infoText;
    }
    // Lists names starting with "temp", files and folders alike, in two application folders. Only
    // bare names are kept, so the list serves a before-and-after comparison, not opening the
    // files.
    static QStringList WorkingFiles()
    {
        QStringList found;
        for (const char* sub : {"", "CabinetLibrary"}) {
            QDir dir(QString::fromStdString(g_pConfigData->GetAppFolder(sub)));
            found += dir.entryList({QStringLiteral("temp*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        }
        return found;
    }
};

TEST_F(ProjectCallbackTest, ChangeToTheCurrentProjectDoesNothingAtAll)
{
    CModelProcessor current;
    const SUUID project = Status(current)->GetCurProjectId();
    // A marker: a change that goes through writes the project's name here, as the next test shows
    // with "Evening", so finding "kept" afterwards proves that nothing was written.
    g_pPrcListData->SetProcessorNodeInfo(current.QId(), QStringLiteral("kept"));
    const uint8_t bytes[] = {1, 2, 3};
    Sink().OnCurProjectChange(Text(current.Id()), Text(project), bytes, sizeof bytes);
    EXPECT_EQ(NodeInfo(current), QStringLiteral("kept"));
    EXPECT_TRUE(Events().empty());
    // An unknown project changes nothing either.
    Sink().OnCurProjectChange(Text(current.Id()), Text(tq::NewGuid()), bytes, sizeof bytes);
    EXPECT_EQ(Status(current)->GetCurProjectId(), project);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ProjectCallbackTest, ChangeToAnotherListedProjectIsShown)
{
    CModelProcessor current;
    const SProjectInfo next = Project("Evening");
    // The project has to be listed first, since a change to an id the processor doesn't list is
    // ignored.
    ASSERT_TRUE(Status(current)->AddProject(next.projectId, next));
    Sink().OnCurProjectChange(Text(current.Id()), Text(next.projectId), nullptr, 0);
    EXPECT_EQ(Status(current)->GetCurProjectId(), next.projectId);
    EXPECT_EQ(NodeInfo(current), QStringLiteral("Evening"));
    EXPECT_EQ(Events(), (std::vector<int>{36}));
}

TEST_F(ProjectCallbackTest, CurrentProjectIdEventOnlyWhenAsked)
{
    CModelProcessor current;
    CModelProcessor other(8192, 2160, false);
    // Read before the first report, because that report empties the current id and the last step
    // needs the old value.
    const SUUID project = Status(other)->GetCurProjectId();
    const std::string none = Text(SUUID());
    Sink().OnPrcCurrentProjectId(Text(other.Id()), none, 0);
    EXPECT_TRUE(Events().empty());
    // The model follows the report even with 0 as the last argument; only the event is held back.
    EXPECT_EQ(Status(other)->GetCurProjectId(), SUUID());
    Sink().OnPrcCurrentProjectId(Text(other.Id()), none, 1);
    EXPECT_EQ(Events(), (std::vector<int>{37}));
    Sink().OnPrcCurrentProjectId(Text(other.Id()), Text(project), 1);
    EXPECT_EQ(Events(), (std::vector<int>{37, 1}));
    EXPECT_EQ(Status(other)->GetCurProjectId(), project);
}

TEST_F(ProjectCallbackTest, ProjectListReports)
{
    CModelProcessor current;
    SProjectInfo added = Project("Matinee");
    Sink().OnProjectNew(Text(current.Id()), added);
    // The same id a second time adds no event, so the list below has a single 25.
    Sink().OnProjectNew(Text(current.Id()), added);
    EXPECT_EQ(Events(), (std::vector<int>{25}));
    Sink().OnProjectRename(Text(current.Id()), Text(added.projectId), "Gala");
    EXPECT_EQ(Status(current)->GetProjectInfo(added.projectId).projectName, "Gala");
    // Malformed project texts find nothing.
    Sink().OnProjectRename(Text(current.Id()), "{" + Text(added.projectId) + "}", "Bad");
    // One character short, where the bad rename above had two too many; neither text may match the
    // listed project.
    Sink().OnProjectDelete(Text(current.Id()), Text(added.projectId).substr(1));
    EXPECT_EQ(Status(current)->GetProjectInfo(added.projectId).projectName, "Gala");
    Sink().OnProjectDelete(Text(current.Id()), Text(added.projectId));
    std::map<SUUID, SProjectInfo> map;
    Status(current)->GetProjectMap(map);
    EXPECT_EQ(map.count(added.projectId), 0u);
    // Three codes for six calls: one each from the first new, the good rename and the good delete.
    EXPECT_EQ(Events(), (std::vector<int>{25, 25, 25}));

    // The whole list replaced, keyed by project id.
    const SProjectInfo a = Project("A"), b = Project("B");
    Sink().OnPrcProjectInfos(Text(current.Id()), {{a.projectId, a}, {b.projectId, b}});
    // The map is reused, and the ids of a and b are new; an entry left from the first read would
    // push the size past 2.
    Status(current)->GetProjectMap(map);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(Events().back(), 25);
}

TEST_F(ProjectCallbackTest, ClosingWithoutACurrentProjectChangesNothing)
{
    CModelProcessor current;
    const SProjectInfo open = Status(current)->GetProjectInfo(Status(current)->GetCurProjectId());
    SProjectInfo closed = open;
    closed.fileSize = 4096;
    Sink().OnProjectClose(Text(current.Id()), closed);
    EXPECT_EQ(Status(current)->GetCurProjectId(), SUUID());
    EXPECT_EQ(Events(), (std::vector<int>{37}));
    // The first close emptied the current id and sent 37; this repeat finds nothing to close, so
    // the history stays at one code.
    Sink().OnProjectClose(Text(current.Id()), closed);
    EXPECT_EQ(Events(), (std::vector<int>{37}));
}

TEST_F(ProjectCallbackTest, PresetLoadWithNoCurrentProcessorIsTold)
{
    CModelProcessor p(8192, 2160, false);
    // An empty selection leaves no current processor. The check that follows stops the test if
    // that doesn't hold, as the case would then not be the one meant.
    g_pRuntimeData->SetSelectedNodes({});
    ASSERT_EQ(g_pRuntimeData->GetCurPrcID(), SUUID());
    Sink().OnPresetLoad(Text(p.Id()), nullptr, 0);
    EXPECT_EQ(Events(), (std::vector<int>{1}));
}

TEST_F(ProjectCallbackTest, PictureQuestions)
{
    CModelProcessor current;
    EXPECT_TRUE(Sink().CompareBkImage(Text(current.Id()), ""));
    EXPECT_FALSE(Sink().CompareBkImage(Text(tq::NewGuid()), ""));

    auto* network = current.Feature<INetwork>(tqiid::INetwork);
    const uint8_t first[] = {1, 2, 3}, second[] = {4, 5};
    network->SetFrameImage(0, first, sizeof first);
    network->SetFrameImage(1, second, sizeof second);
    const std::vector<std::string> held = network->GetFrameImageDigestList();
    std::vector<bool> same;
    // Three texts against two held pictures: the first equals digest 0, the second differs from
    // digest 1, and the third has no picture at index 2, which must give false for that entry, not
    // fail the whole comparison.
    ASSERT_TRUE(Sink().CompareFrameImages(Text(current.Id()), {held[0], "other", "third.png"}, same));
    EXPECT_EQ(same, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Sink().CompareFrameImages(Text(tq::NewGuid()), {held[0]}, same));
}

TEST_F(ProjectCallbackTest, ReceivedFilesLeaveNoWorkingFile)
{
    CModelProcessor current;
    // Taken beforehand, so entries left by other runs don't matter.
    const QStringList before = WorkingFiles();
    const uint8_t notAnArchive[] = {'n', 'o', 't', ' ', 'z', 'i', 'p'};
    SProjectFileFlags flags;
    Sink().OnPrcProjectFile(Text(current.Id()), notAnArchive, sizeof notAnArchive, flags);
    Sink().OnCabiParamPackInfo(Text(current.Id()), notAnArchive, sizeof notAnArchive);
    EXPECT_EQ(WorkingFiles(), before);
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace tqtest
