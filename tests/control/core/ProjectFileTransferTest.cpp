// Protects the project and cabinet layout file transfers of the project
// management control: what reaches the processor (name, new id, the file's
// bytes unchanged), exports that replace their target only with the
// processor's bytes, the copy of the current project to another processor
// in place of its projects of that name, and the cabinet layout file sent
// and loaded or written; unreadable files send nothing, refusals leave
// files and model as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VelmoraTQControl/GuidText.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IHealthSetting.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "prclist/ProcessorListControl.h"
#include "project/ExportAnswer.h"
#include "project/ProjectManageControl.h"
#include "runtime/RuntimeControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"
#include "tqcommon/Guid.h"

namespace {

using tqtest::CModelProcessor;

QByteArray ReadTransferFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteTransferFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The export-data message carrying the file in these parts (field 1 each).
QByteArray Envelope(const std::vector<QByteArray>& parts)
{
    QByteArray m;
    for (const QByteArray& part : parts) {
        m.append(char(0x0A));
        uint32_t n = uint32_t(part.size());
        do {
            m.append(char((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        m.append(part);
    }
    return m;
}

SProjectInfo Project(const SUUID& id, const char* name)
{
    SProjectInfo p;
    p.projectId = id;
    p.projectName = name;
    return p;
}

class FileTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pRuntimeControl = &runtime;
        g_pPrcListControl = &list;
        g_pPrcListData->SetProcessorOnline(current.QId(), true);
        status = current.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
        ASSERT_NE(status, nullptr);
        status->SetProjectName(status->GetCurProjectId(), "Show");
        control.Attach(&observer);
    }
    void TearDown() override
    {
        control.Detach(&observer);
        g_pPrcListControl = nullptr;
        g_pRuntimeControl = nullptr;
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    std::vector<std::string> Names() const { return device.pelorin.CallNames(); }
    // Scripts the project file the processor's export answer carries (an
    // empty file: an answer without any).
    void ExportAnswers(const QByteArray& file)
    {
        const QByteArray answer = file.isEmpty() ? QByteArray() : Envelope({file});
        device.pelorin.OnFill<const GUID, SPrcExport>("ExportProject", [answer](const GUID&, SPrcExport& out) {
            out.data.assign(answer.begin(), answer.end());
        });
    }
    // Working folders of the transfers left in the application folder.
    static QStringList WorkingFolders()
    {
        const QDir app(QString::fromStdString(g_pConfigData->GetAppFolder(std::string())));
        return app.entryList({QStringLiteral("tempLayout*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    tqtest::CControlDevice device;
    CModelProcessor current;
    CRuntimeControl runtime;
    CProcessorListControl list;
    CProjectManageControl control;
    tqtest::CRecordingObserver observer;
    IPrcStatusData* status = nullptr;
    QTemporaryDir dir;
};

TEST(ExportAnswer, TheFileIsTakenOutOfTheAnswer)
{
    struct SCase {
        const char* what;
        QByteArray answer;
        bool ok;
        QByteArray file;
    };
    const QByteArray big(300, 'z');
    const QByteArray otherFields = QByteArray("\x08\x96\x01" "\x12\x01" "x" "\x1D\x01\x02\x03\x04" "\x11", 12) +
                                   QByteArray(8, '\0');
    const SCase cases[] = {
        {"one part", Envelope({"PK\x03\x04"}), true, "PK\x03\x04"},
        {"parts joined", Envelope({"ab", "", "cd"}), true, "abcd"},
        {"two-byte length", Envelope({big}), true, big},
        {"other fields skipped", otherFields + Envelope({"f"}), true, "f"},
        {"empty", QByteArray(), false, QByteArray()},
        {"no file field", QByteArray("\x12\x02" "ab", 4), false, QByteArray()},
        {"length past the end", QByteArray("\x0A\x05" "abc", 5), false, QByteArray()},
        {"unterminated key", Envelope({"ab"}) + QByteArray("\x80", 1), false, QByteArray()},
        {"unterminated length", QByteArray("\x0A\xFF\xFF", 3), false, QByteArray()},
        {"group wire type", Envelope({"ab"}) + QByteArray("\x0B", 1), false, QByteArray()},
        {"field 0", QByteArray("\x02\x01" "a", 3) + Envelope({"ab"}), false, QByteArray()},
        {"huge length", QByteArray("\x0A\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 10), false, QByteArray()},
    };
    for (const SCase& c : cases) {
        std::vector<uint8_t> file = {1, 2, 3};
        const bool ok = tqctl::ProjectFileOfExportAnswer(reinterpret_cast<const uint8_t*>(c.answer.constData()),
                                                         size_t(c.answer.size()), file);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(file.data()), int(file.size())), c.file) << c.what;
    }
}

TEST_F(FileTransferTest, ImportSendsTheFileUnderItsNameWithANewId)
{
    const QByteArray bytes("PK\x03\x04 archive bytes", 19);
    WriteTransferFile(Path("a.b.capf"), bytes);
    SPrcProjectImport seen;
    QByteArray sent;
    device.pelorin.OnFill<const GUID, const SPrcProjectImport>("ImportProject",
                                                                [&](const GUID&, const SPrcProjectImport& f) {
                                                                    seen = f;
                                                                    sent = QByteArray(
                                                                        reinterpret_cast<const char*>(f.data),
                                                                        f.length);
                                                                });
    EXPECT_TRUE(control.ImportProject(Path("a.b.capf")));
    EXPECT_EQ(seen.fileName, "a.b");
    EXPECT_EQ(seen.projectId.size(), 35u);
    EXPECT_NE(tqctl::GuidFromText(seen.projectId), SUUID());
    EXPECT_NE(tqctl::GuidFromText(seen.projectId), status->GetCurProjectId());
    EXPECT_EQ(sent, bytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"ImportProject"});
    EXPECT_TRUE(observer.Codes().empty());

    const std::string firstId = seen.projectId;
    EXPECT_TRUE(control.ImportProject(Path("a.b.capf")));
    EXPECT_NE(seen.projectId, firstId);

    device.pelorin.SetResult("ImportProject", -1);
    EXPECT_FALSE(control.ImportProject(Path("a.b.capf")));

    // An unreadable file sends nothing.
    device.pelorin.ClearCalls();
    EXPECT_FALSE(control.ImportProject(Path("missing.capf")));
    EXPECT_FALSE(control.ImportProject(dir.path()));
    EXPECT_TRUE(device.pelorin.Calls().empty());
}

TEST_F(FileTransferTest, ImportedProjectKeepsTheProcessorsMailPassword)
{
    WriteTransferFile(Path("show.capf"), QByteArray("x"));
    auto* health = current.Feature<IHealthSetting>(tqiid::IHealthSetting);
    SSenderMail mail;
    mail.sSenderAddress = "wall@example.org";
    mail.sSenderPassword = "secret";
    mail.sSenderSMTPServer = "smtp.example.org";
    mail.iSenderPort = 465;
    health->SetSenderMail(mail);

    EXPECT_TRUE(control.ImportProject(Path("show.capf")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"ImportProject", "SetSenderMail"}));
    const auto calls = device.pelorin.Calls();
    const auto* args = calls.back().Args<GUID, SPrcSenderMail>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(std::get<0>(*args), current.Id());
    EXPECT_EQ(std::get<1>(*args).password, "secret");
    EXPECT_EQ(std::get<1>(*args).address, "wall@example.org");

    // Refused: nothing follows.
    device.pelorin.ClearCalls();
    device.pelorin.SetResult("ImportProject", -1);
    EXPECT_FALSE(control.ImportProject(Path("show.capf")));
    EXPECT_EQ(Names(), std::vector<std::string>{"ImportProject"});
}

TEST_F(FileTransferTest, ExportsReplaceTheTargetOnlyWithTheProcessorsBytes)
{
    const QString target = Path("out.capf");
    WriteTransferFile(target, QByteArray("earlier file"));
    const QByteArray answer("\x00\x01project bytes\xFF", 16);
    ExportAnswers(answer);

    // The current project is saved first and exported by its id.
    EXPECT_TRUE(control.ExportCurProject(target));
    EXPECT_EQ(ReadTransferFile(target), answer);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveCurProject", "ExportProject"}));
    const auto calls = device.pelorin.Calls();
    const auto* args = calls.back().Args<GUID, SPrcExport>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(std::get<1>(*args).id, tq::GuidToText(status->GetCurProjectId()));

    // Any stored project, without a save.
    device.pelorin.ClearCalls();
    const QUuid other = QUuid::createUuid();
    EXPECT_TRUE(control.ExportProject(other, Path("other.capf")));
    EXPECT_EQ(ReadTransferFile(Path("other.capf")), answer);
    EXPECT_EQ(Names(), std::vector<std::string>{"ExportProject"});
    const auto exported = device.pelorin.Calls();
    EXPECT_EQ(std::get<1>(*exported.back().Args<GUID, SPrcExport>()).id, tq::GuidToText(ToGuid(other)));

    // Refusals and an empty answer leave the target as it was.
    WriteTransferFile(target, QByteArray("earlier file"));
    struct SCase {
        const char* refused;
        bool emptyAnswer;
    };
    const SCase cases[] = {{"SaveCurProject", false}, {"ExportProject", false}, {nullptr, true}};
    for (const SCase& c : cases) {
        device.pelorin.SetResult("SaveCurProject", 0);
        device.pelorin.SetResult("ExportProject", 0);
        if (c.refused)
            device.pelorin.SetResult(c.refused, -5);
        ExportAnswers(c.emptyAnswer ? QByteArray() : answer);
        EXPECT_FALSE(control.ExportCurProject(target)) << (c.refused ? c.refused : "empty");
        EXPECT_EQ(ReadTransferFile(target), QByteArray("earlier file"));
    }
    // Nothing but the files the test wrote is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A target that cannot be written.
    device.pelorin.SetResult("ExportProject", 0);
    ExportAnswers(answer);
    EXPECT_FALSE(control.ExportProject(other, Path("no-such-folder/out.capf")));
}

class SyncTest : public FileTransferTest {
protected:
    void SetUp() override
    {
        FileTransferTest::SetUp();
        targetStatus = target.Feature<IPrcStatusData>(tqiid::IPrcStatusData);
        ASSERT_NE(targetStatus, nullptr);
        ExportAnswers(QByteArray("current project"));
    }
    // The target's projects: the ids of those of that name.
    std::vector<SUUID> TargetIdsNamed(const char* name)
    {
        std::map<SUUID, SProjectInfo> map;
        targetStatus->GetProjectMap(map);
        std::vector<SUUID> ids;
        for (const auto& e : map)
            if (e.second.projectName == name)
                ids.push_back(e.first);
        return ids;
    }
    std::vector<std::string> TargetDeletes()
    {
        std::vector<std::string> ids;
        for (const tqtest::SRecordedCall& call : device.pelorin.Calls()) {
            if (call.name != "DeleteProject")
                continue;
            const auto* args = call.Args<GUID, std::string>();
            EXPECT_EQ(std::get<0>(*args), target.Id());
            ids.push_back(std::get<1>(*args));
        }
        return ids;
    }

    CModelProcessor target{8192, 2160, false};
    IPrcStatusData* targetStatus = nullptr;
};

TEST_F(SyncTest, ReplacesTheTargetsProjectsOfThatName)
{
    const SUUID twin1 = tq::NewGuid(), twin2 = tq::NewGuid(), kept = tq::NewGuid();
    targetStatus->AddProject(twin1, Project(twin1, "Show"));
    targetStatus->AddProject(twin2, Project(twin2, "Show"));
    targetStatus->AddProject(kept, Project(kept, "Showroom"));

    SPrcProjectImport imported;
    QByteArray sent;
    device.pelorin.OnFill<const GUID, const SPrcProjectImport>("ImportProject",
                                                                [&](const GUID& id, const SPrcProjectImport& f) {
                                                                    EXPECT_EQ(id, target.Id());
                                                                    imported = f;
                                                                    sent = QByteArray(
                                                                        reinterpret_cast<const char*>(f.data),
                                                                        f.length);
                                                                });
    EXPECT_TRUE(control.SyncProjectToPrc(target.QId()));

    std::vector<std::string> deletes = TargetDeletes();
    std::sort(deletes.begin(), deletes.end());
    std::vector<std::string> twins = {tq::GuidToText(twin1), tq::GuidToText(twin2)};
    std::sort(twins.begin(), twins.end());
    EXPECT_EQ(deletes, twins);
    EXPECT_TRUE(TargetIdsNamed("Show").empty());
    EXPECT_EQ(TargetIdsNamed("Showroom").size(), 1u);
    EXPECT_EQ(device.pelorin.CountOf("ImportProject"), 1u);
    EXPECT_EQ(imported.fileName, "Show");
    EXPECT_EQ(sent, QByteArray("current project"));
    const SUUID newId = tqctl::GuidFromText(imported.projectId);
    EXPECT_NE(newId, SUUID());
    EXPECT_NE(newId, twin1);
    EXPECT_NE(newId, status->GetCurProjectId());
    // The running project of the target was closed first; its status is read back last.
    const std::vector<std::string> names = Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "SaveCurProject");
    EXPECT_EQ(names[2], "CloseCurProject");
    EXPECT_EQ(names.back(), "DetectPrcStatusInfo");
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});
}

TEST_F(SyncTest, WithoutAProjectOfThatNameOnlyImports)
{
    const SUUID other = tq::NewGuid();
    targetStatus->AddProject(other, Project(other, "Other"));
    EXPECT_TRUE(control.SyncProjectToPrc(target.QId()));
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"SaveCurProject", "ExportProject", "ImportProject", "DetectPrcStatusInfo"}));
}

TEST_F(SyncTest, RefusalsStopBeforeTheTargetChanges)
{
    const SUUID twin = tq::NewGuid();
    targetStatus->AddProject(twin, Project(twin, "Show"));
    struct SCase {
        const char* refused;
        std::vector<std::string> calls;
    };
    const SCase cases[] = {
        {"SaveCurProject", {"SaveCurProject"}},
        {"ExportProject", {"SaveCurProject", "ExportProject"}},
        {"CloseCurProject", {"SaveCurProject", "ExportProject", "CloseCurProject"}},
    };
    for (const SCase& c : cases) {
        device.pelorin.ClearCalls();
        device.pelorin.SetResult(c.refused, -2);
        EXPECT_FALSE(control.SyncProjectToPrc(target.QId())) << c.refused;
        EXPECT_EQ(Names(), c.calls) << c.refused;
        EXPECT_EQ(TargetIdsNamed("Show").size(), 1u);
        device.pelorin.SetResult(c.refused, 0);
    }
    // An export without bytes sends nothing to the target either.
    device.pelorin.ClearCalls();
    ExportAnswers(QByteArray());
    EXPECT_FALSE(control.SyncProjectToPrc(target.QId()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveCurProject", "ExportProject"}));
    EXPECT_TRUE(observer.Codes().empty());
}

TEST_F(FileTransferTest, CabinetLayoutFilesGoBothWays)
{
    auto* layout = current.Feature<ICabinetLayout>(tqiid::ICabinetLayout);
    ASSERT_NE(layout, nullptr);
    SLayerInfo stage;
    stage.id = tq::NewGuid();
    stage.name = "Stage";
    stage.zOrder = 3;
    layout->AddLayer(stage);
    const int32_t layers = layout->GetLayerCount();

    // Written from the model.
    const QString file = Path("wall.calf");
    EXPECT_TRUE(control.ExportCabinetLayout(file));
    const QByteArray bytes = ReadTransferFile(file);
    EXPECT_TRUE(bytes.contains("Stage"));
    EXPECT_TRUE(device.pelorin.Calls().empty());

    // Sent as it is and loaded into another processor's model.
    CModelProcessor other;
    auto* otherLayout = other.Feature<ICabinetLayout>(tqiid::ICabinetLayout);
    QByteArray sent;
    device.pelorin.OnFill<const GUID, const SPrcLayoutData>("ImportCanvasLayout",
                                                             [&](const GUID& id, const SPrcLayoutData& d) {
                                                                 EXPECT_EQ(id, other.Id());
                                                                 sent = QByteArray(
                                                                     reinterpret_cast<const char*>(d.data), d.length);
                                                             });
    device.pelorin.SetResult("ImportCanvasLayout", -1);
    const int32_t before = otherLayout->GetLayerCount();
    EXPECT_FALSE(control.ImportCabinetLayout(file));
    EXPECT_EQ(otherLayout->GetLayerCount(), before);
    EXPECT_EQ(otherLayout->GetLayer(stage.id).name, "");

    device.pelorin.SetResult("ImportCanvasLayout", 0);
    EXPECT_TRUE(control.ImportCabinetLayout(file));
    EXPECT_EQ(sent, bytes);
    EXPECT_EQ(otherLayout->GetLayerCount(), layers);
    EXPECT_EQ(otherLayout->GetLayer(stage.id).name, "Stage");
    EXPECT_EQ(observer.Codes(), std::vector<int>{1});
    EXPECT_TRUE(WorkingFolders().isEmpty());

    // A file that does not exist sends nothing.
    device.pelorin.ClearCalls();
    EXPECT_FALSE(control.ImportCabinetLayout(Path("missing.calf")));
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_TRUE(WorkingFolders().isEmpty());

    // A file the model cannot read (no XML, cut off, empty) is refused before
    // anything goes to the processor, and the model keeps its layout.
    const QByteArray broken[] = {QByteArray("not a layout"), bytes.left(bytes.size() / 2), QByteArray()};
    int n = 0;
    for (const QByteArray& content : broken) {
        const QString bad = Path(QStringLiteral("bad%1.calf").arg(n++).toUtf8().constData());
        WriteTransferFile(bad, content);
        device.pelorin.ClearCalls();
        EXPECT_FALSE(control.ImportCabinetLayout(bad)) << n;
        EXPECT_TRUE(device.pelorin.Calls().empty()) << n;
        EXPECT_EQ(otherLayout->GetLayerCount(), layers) << n;
        EXPECT_EQ(otherLayout->GetLayer(stage.id).name, "Stage") << n;
        EXPECT_TRUE(WorkingFolders().isEmpty()) << n;
    }
}

TEST(FileTransferWithoutProcessor, NothingIsSentOrWritten)
{
    tqtest::CControlDevice device;
    CProjectManageControl control;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.calf"));
    g_pRuntimeData->SetSelectedNodes({});
    EXPECT_FALSE(control.ExportCabinetLayout(target));
    EXPECT_FALSE(QFile::exists(target));

    device.manager.SetCurrentSet(nullptr);
    {
        QFile f(dir.filePath(QStringLiteral("p.capf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    EXPECT_FALSE(control.ImportProject(dir.filePath(QStringLiteral("p.capf"))));
    EXPECT_FALSE(control.ExportCurProject(target));
    EXPECT_FALSE(control.ExportProject(QUuid::createUuid(), target));
    EXPECT_FALSE(control.SyncProjectToPrc(QUuid::createUuid()));
    EXPECT_FALSE(control.ImportCabinetLayout(target));
    EXPECT_TRUE(device.pelorin.Calls().empty());
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
