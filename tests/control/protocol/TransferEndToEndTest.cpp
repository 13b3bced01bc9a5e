// Protects the file transfers against the real simulator program on
// 127.0.0.1: the current project's export is the archive the simulator's
// answer carries, byte for byte; a project file imported under its name comes back unchanged
// from the export and is what the simulator keeps; the cabinet layout file
// written from the model goes to the processor and into the model again.
#include <arpa/inet.h>
#include <csignal>
#include <map>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SimulatorProcess.h"
#include "support/RepeatUntil.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "base/ModelAccess.h"
#include "prclist/ProcessorListControl.h"
#include "project/ExportAnswer.h"
#include "project/ProjectManageControl.h"
#include "protocol/ProtocalControl.h"
#include "runtime/RuntimeControl.h"
#include "tqcommon/Guid.h"
#include <gtest/gtest.h>

namespace {

QByteArray ReadArchive(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TransferEndToEnd, ExportsAreTheSimulatorsBytes)
{
    const std::string folder = QDir::homePath().toStdString() + "/transfer-sims-" + std::to_string(::getpid()) + "/";
    QDir().mkpath(QString::fromStdString(folder));
    const uint16_t port = tqtest::FreeUdpPort();
    tqtest::CSimulatorProcess sim;
    ASSERT_TRUE(sim.Start(port, folder));

    CRuntimeControl runtime;
    CProcessorListControl list;
    g_pRuntimeControl = &runtime;
    g_pPrcListControl = &list;
    IDeviceManager* manager = GetHwDeviceManager();
    ASSERT_EQ(manager->DisconnectAllDevice(), 0);
    auto protocol = std::make_unique<CProtocalControl>();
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
    ASSERT_EQ(op->DetectPrcOutputPort(id), 0);
    ASSERT_EQ(op->DetectPrcCurrentProject(id), 0);
    g_pRuntimeData->SetSelectedNodes({id});
    auto* status = tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData);
    ASSERT_NE(status, nullptr);
    const SUUID currentProject = status->GetCurProjectId();
    ASSERT_NE(currentProject, SUUID());
    CProjectManageControl control;
    QTemporaryDir files;

    // The current project, saved and exported: the archive the simulator gives.
    const QString exported = files.filePath(QStringLiteral("current.capf"));
    ASSERT_TRUE(control.ExportCurProject(exported));
    SPrcExport direct;
    direct.id = tq::GuidToText(currentProject);
    ASSERT_EQ(op->ExportProject(id, direct), 0);
    const QByteArray archive = ReadArchive(exported);
    EXPECT_TRUE(archive.startsWith(QByteArray("PK\x03\x04", 4)));
    std::vector<uint8_t> carried;
    ASSERT_TRUE(tqctl::ProjectFileOfExportAnswer(direct.data.data(), direct.data.size(), carried));
    EXPECT_EQ(archive, QByteArray(reinterpret_cast<const char*>(carried.data()), int(carried.size())));

    // Imported under its name without the last suffix; exported again unchanged.
    const QString named = files.filePath(QStringLiteral("Night.show.capf"));
    ASSERT_TRUE(QFile::copy(exported, named));
    ASSERT_TRUE(control.ImportProject(named));
    ASSERT_EQ(op->DetectPrcStatusInfo(id), 0);
    SUUID importedId;
    std::map<SUUID, SProjectInfo> projects;
    status->GetProjectMap(projects);
    for (const auto& p : projects) {
        if (p.second.projectName == "Night.show")
            importedId = p.first;
    }
    ASSERT_NE(importedId, SUUID());
    EXPECT_NE(importedId, currentProject);
    const QString again = files.filePath(QStringLiteral("again.capf"));
    ASSERT_TRUE(control.ExportProject(ToQUuid(importedId), again));
    EXPECT_EQ(ReadArchive(again), archive);
    const QString kept = QString::fromStdString(folder + tq::GuidToText(id) + "/projects/" +
                                                tq::GuidToText(importedId) + ".prj");
    EXPECT_EQ(ReadArchive(kept), archive);

    // The cabinet layout file goes to the processor and into the model.
    const QString layout = files.filePath(QStringLiteral("wall.calf"));
    ASSERT_TRUE(control.ExportCabinetLayout(layout));
    EXPECT_TRUE(control.ImportCabinetLayout(layout));

    // Links first: a report still in flight on a link thread must not reach
    // a protocol control that is being destroyed.
    manager->DisconnectAllDevice();
    protocol.reset();
    manager->RemoveLocalPort(port);
    g_pRuntimeData->RemoveSelectedNode(id);
    g_pPrcListData->RemoveNode(ToQUuid(id));
    g_pDevicesData->RemoveDevice(id);
    g_pRuntimeData->RemovePrcRuntime(id);
    g_pPrcListControl = nullptr;
    g_pRuntimeControl = nullptr;
    sim.Stop(SIGTERM);
    QDir(QString::fromStdString(folder)).removeRecursively();
}

} // namespace
