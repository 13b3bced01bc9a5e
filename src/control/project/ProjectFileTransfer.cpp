// Moving whole project and cabinet layout files between this computer and
// the processors. A project file passes unchanged between a file here and
// the processor (an export answer is the export-data message, and the file
// written is the project file it carries); a cabinet layout file is the
// model's layout part on its own. Files written here go beside their target first and replace it only
// once complete, so a failed export leaves an earlier file as it was; a file
// read here is copied into a working folder of its own first (two transfers
// may run at once), which goes when the operation ends.
#include "project/ProjectManageControl.h"

#include <climits>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/IDeviceBase.h"
#include "VelmoraTQModel/IDevicesData.h"
#include "VelmoraTQModel/IHealthSetting.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "project/ExportAnswer.h"
#include "tqcommon/Guid.h"
#include "tqxmlarchive/FileHelpers.h"

namespace {

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string IdText(const SUUID& id) { return tq::GuidToText(id); }

// Reads the whole file; false when it cannot be opened, is larger than a
// command can carry, or fewer bytes than its size arrive.
bool ReadWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > INT32_MAX)
        return false;
    bytes = file.read(size);
    return bytes.size() == size;
}

// The project file the processor exports for that id; false when it
// refuses or its answer carries no file.
bool ExportFile(IPelorinOP& op, const SUUID& prcId, const SUUID& projectId, std::vector<uint8_t>& file)
{
    SPrcExport out;
    out.id = IdText(projectId);
    if (op.ExportProject(prcId, out) < 0)
        return false;
    return tqctl::ProjectFileOfExportAnswer(out.data.data(), out.data.size(), file);
}

} // namespace

// Project files never carry the mail sender's password, so a processor that
// takes one is sent the password held for it again, with the rest of its
// sender record, to keep its alert mails going.
void CProjectManageControl::ResendSenderMail(const SUUID& prcId)
{
    auto* health = tqctl::DeviceFeature<IHealthSetting>(prcId, tqiid::IHealthSetting);
    if (!health)
        return;
    SHealthSetting held;
    health->GetHealthSetting(held);
    const SSenderMail& mail = held.sSenderMail;
    if (mail.sSenderPassword.empty())
        return;
    const SPrcSenderMail arg{mail.sSenderAddress, mail.sSenderPassword, mail.sSenderSMTPServer, mail.bSenderSSLOn,
                             mail.iSenderPort};
    m_pPelorinOP->SetSenderMail(prcId, arg);
}

// Sent under the file's name without its last suffix and a new project id.
bool CProjectManageControl::ImportProject(const QString& path)
{
    if (!Refresh())
        return false;
    QByteArray bytes;
    if (!ReadWhole(path, bytes))
        return false;
    const SUUID cur = tqctl::CurPrcId();
    SPrcProjectImport file;
    file.fileName = Utf8(QFileInfo(path).completeBaseName());
    file.projectId = IdText(tq::NewGuid());
    file.length = static_cast<int32_t>(bytes.size());
    file.data = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (m_pPelorinOP->ImportProject(cur, file) < 0)
        return false;
    ResendSenderMail(cur);
    return true;
}

bool CProjectManageControl::ExportCurProject(const QString& path)
{
    if (!Refresh())
        return false;
    SProjectInfo current;
    GetCurProjectInfo(current);
    if (m_pPelorinOP->SaveCurProject(tqctl::CurPrcId()) < 0)
        return false;
    return ExportById(current.projectId, path);
}

bool CProjectManageControl::ExportProject(const QUuid& projectId, const QString& path)
{
    if (!Refresh())
        return false;
    return ExportById(ToGuid(projectId), path);
}

// Written beside the target and renamed over it; an answer without a file
// leaves the target as it was.
bool CProjectManageControl::ExportById(const SUUID& projectId, const QString& path)
{
    std::vector<uint8_t> file;
    if (!ExportFile(*m_pPelorinOP, tqctl::CurPrcId(), projectId, file))
        return false;
    return tqfile::WriteFileReplace(Utf8(path), std::string(file.begin(), file.end()));
}

// The current project goes to the target under its name, in place of the
// target's projects of that name (the target's running project is closed
// first), with a new id; the target's status is read back.
bool CProjectManageControl::SyncProjectToPrc(const QUuid& targetPrcId)
{
    if (!Refresh())
        return false;
    const SUUID cur = tqctl::CurPrcId();
    const SUUID target = ToGuid(targetPrcId);
    SProjectInfo current;
    GetCurProjectInfo(current);
    if (m_pPelorinOP->SaveCurProject(cur) < 0)
        return false;
    std::vector<uint8_t> exported;
    if (!ExportFile(*m_pPelorinOP, cur, current.projectId, exported))
        return false;

    QList<SProjectInfo> targetProjects;
    GetPrcProjectList(targetPrcId, targetProjects);
    for (const SProjectInfo& project : targetProjects) {
        if (project.projectName != current.projectName)
            continue;
        SProjectInfo running;
        GetPrcCurProjectInfo(targetPrcId, running);
        if (running.projectId != SUUID() && m_pPelorinOP->CloseCurProject(target) < 0)
            return false;
        if (m_pPelorinOP->DeleteProject(target, IdText(project.projectId)) >= 0) {
            if (auto* status = tqctl::DeviceFeature<IPrcStatusData>(target, tqiid::IPrcStatusData))
                status->RemoveProject(project.projectId);
        }
    }

    SPrcProjectImport file;
    file.fileName = current.projectName;
    file.projectId = IdText(tq::NewGuid());
    file.length = static_cast<int32_t>(exported.size());
    file.data = exported.data();
    const int32_t imported = m_pPelorinOP->ImportProject(target, file);
    exported.clear();
    if (imported >= 0)
        ResendSenderMail(target);
    const int32_t detected = m_pPelorinOP->DetectPrcStatusInfo(target);
    if (detected >= 0)
        Notify(kEventProjectsChanged);
    return imported >= 0 && detected >= 0;
}

namespace {

// Whether the model reads the cabinet layout file: it is loaded into a device
// of its own made for the check and freed with it, so nothing is changed.
bool ModelReadsCabinetLayout(const std::string& path)
{
    constexpr int32_t kScratchDeviceType = 12;
    IDeviceBase* scratch = g_pDevicesData ? g_pDevicesData->CreateDevice(tq::NewGuid(), kScratchDeviceType, 0) : nullptr;
    if (!scratch)
        return false;
    const bool read = scratch->LoadCabinetLayoutFile(path);
    scratch->Release();
    return read;
}

} // namespace

// The bytes sent are the bytes the model then loads: both come from one
// working copy, which the model has read before anything is sent, so a file
// it cannot read reaches neither the processor nor the model.
bool CProjectManageControl::ImportCabinetLayout(const QString& path)
{
    if (!Refresh())
        return false;
    const std::string appFolder = g_pConfigData ? g_pConfigData->GetAppFolder(std::string()) : std::string();
    if (appFolder.empty())
        return false;
    QTemporaryDir work(QString::fromStdString(appFolder) + QStringLiteral("tempLayout-XXXXXX"));
    if (!work.isValid())
        return false;
    const QString copy = work.filePath(QStringLiteral("temp.calf"));
    QByteArray bytes;
    if (!QFile::copy(path, copy) || !ReadWhole(copy, bytes) || !ModelReadsCabinetLayout(Utf8(copy)))
        return false;

    const SUUID cur = tqctl::CurPrcId();
    SPrcLayoutData layout;
    layout.length = static_cast<int32_t>(bytes.size());
    layout.data = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (m_pPelorinOP->ImportCanvasLayout(cur, layout) < 0)
        return false;
    auto* device = tqctl::CurFeature<IDeviceBase>(tqiid::IDeviceBase);
    if (!device || !device->LoadCabinetLayoutFile(Utf8(copy)))
        return false;
    if (IPrcRuntimeData* runtime = g_pRuntimeData ? g_pRuntimeData->GetPrcRuntime(cur) : nullptr)
        runtime->CheckCurrentLayer(cur);
    Notify(kEventProjectsChanged);
    return true;
}

// The model writes the layout beside the target and renames it over it.
bool CProjectManageControl::ExportCabinetLayout(const QString& path)
{
    auto* device = tqctl::CurFeature<IDeviceBase>(tqiid::IDeviceBase);
    return device && device->SaveCabinetLayoutFile(Utf8(path));
}
