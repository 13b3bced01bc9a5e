#include "project/ProjectManageControl.h"

#include <map>
#include <vector>

#include <QCoreApplication>

#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/IPrcBasicData.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "tqcommon/Guid.h"

namespace {

// The firmware component whose version a project records.
constexpr int32_t kProjectFirmwareChipType = 2;

IPrcStatusData* CurStatus() { return tqctl::CurFeature<IPrcStatusData>(tqiid::IPrcStatusData); }

IPrcStatusData* StatusOf(const SUUID& id) { return tqctl::DeviceFeature<IPrcStatusData>(id, tqiid::IPrcStatusData); }

bool HasProject(IPrcStatusData* status) { return status && status->GetCurProjectId() != SUUID(); }

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), int(text.size())); }

std::vector<SPrcPortBackup> ToPrcBackups(const std::vector<SPortBackupInfo>& pairs)
{
    std::vector<SPrcPortBackup> out;
    out.reserve(pairs.size());
    for (const SPortBackupInfo& p : pairs)
        out.push_back(SPrcPortBackup{p.index, p.bIsBackup, p.primaryIndex});
    return out;
}

void StampNow(SNewProjectInfo& info)
{
    const SProjectInfo now;  // carries the local date and time of its construction
    info.year = now.year;
    info.month = now.month;
    info.day = now.day;
    info.hour = now.hour;
    info.minute = now.minute;
    info.second = now.second;
}

// The processor-list texts of a processor without a current project.
void ClearListTexts(const QUuid& id)
{
    if (!g_pPrcListControl)
        return;
    g_pPrcListControl->SetProcessorState(id, 0);
    g_pPrcListControl->SetProcessorNodeInfo(id, QString());
}

void SetViewState(int32_t state)
{
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetPrcIntValueA(state);
}

} // namespace

void CProjectManageControl::RestartHistory()
{
    if (!g_pRuntimeControl)
        return;
    g_pRuntimeControl->ClearHistory();
    g_pRuntimeControl->PushHistory(0);
}

bool CProjectManageControl::NewProject(SNewProjectInfo& info)
{
    if (!Refresh())
        return false;
    const SUUID cur = tqctl::CurPrcId();
    IPrcStatusData* status = CurStatus();
    IPrcBasicData* basic = status ? tqctl::CurFeature<IPrcBasicData>(tqiid::IPrcBasicData) : nullptr;
    if (status && basic) {
        info.projectId = tq::NewGuid();
        info.layerId = tq::NewGuid();
        StampNow(info);
        info.layerName = QCoreApplication::translate("QObject", "Tier 1").toUtf8().toStdString();
        const int32_t count = basic->GetFirmwareCount();
        for (int32_t i = 0; i < count; ++i) {
            const SPrcFirmwareInfo record = basic->GetFirmwareAt(i);
            if (record.chip_type == kProjectFirmwareChipType) {
                info.rkVersionMain = record.version_main;
                info.rkVersionSub = record.version_sub;
            }
        }
        SPrcNewProject request;
        request.projectName = info.projectName;
        request.projectId = tq::GuidToText(info.projectId);
        request.layerId = tq::GuidToText(info.layerId);
        request.layerName = info.layerName;
        request.resolutionIndex = info.canvasSelectItem;
        request.canvasWidth = info.canvasWidth;
        request.canvasHeight = info.canvasHeight;
        request.hdrOn = info.bHDREnable;
        request.portBackups = ToPrcBackups(info.portBackupPairs);
        request.failoverRole = info.failoverRole;
        request.failoverBehavior = 0;
        request.fiberBackup = info.bBackupByFiber;
        request.fiberBackups = ToPrcBackups(info.fiberBackupPairs);
        // A refused project leaves model, list, history and observers as they were.
        if (m_pPelorinOP->AddNewProject(cur, request) < 0)
            return false;
        status->CreateProject(info);
        if (g_pPrcListControl) {
            g_pPrcListControl->SetProcessorNodeInfo(ToQUuid(cur), FromUtf8(info.projectName));
            g_pPrcListControl->SetProcessorState(ToQUuid(cur), info.failoverRole);
        }
    }
    auto* layout = tqctl::CurFeature<ICabinetLayout>(tqiid::ICabinetLayout);
    if (layout && g_pRuntimeControl)
        g_pRuntimeControl->SetCurrentTier(ToQUuid(layout->GetLayerAt(0)));
    RestartHistory();
    Notify(kEventProjectsChanged);
    return true;
}

int32_t CProjectManageControl::DeleteProject(const QUuid& projectId)
{
    if (!Refresh())
        return 0;
    if (m_pPelorinOP->DeleteProject(tqctl::CurPrcId(), tqctl::IdText(projectId)) >= 0) {
        if (IPrcStatusData* status = CurStatus())
            status->RemoveProject(ToGuid(projectId));
    }
    return 0;
}

int32_t CProjectManageControl::DeletePrcProject(const QUuid& prcId, const QUuid& projectId)
{
    if (!Refresh())
        return 0;
    const SUUID prc = ToGuid(prcId);
    if (m_pPelorinOP->DeleteProject(prc, tqctl::IdText(projectId)) >= 0) {
        if (IPrcStatusData* status = StatusOf(prc))
            status->RemoveProject(ToGuid(projectId));
    }
    return 0;
}

bool CProjectManageControl::OpenProject(const QUuid& projectId)
{
    if (!Refresh())
        return false;
    const SUUID cur = tqctl::CurPrcId();
    const int32_t opened = m_pPelorinOP->OpenProject(cur, tqctl::IdText(projectId));
    int32_t loaded = 0;
    if (opened >= 0) {
        if (IPrcStatusData* status = CurStatus())
            status->ResetFeatures();
        m_pPelorinOP->DetectPrcStatusInfo(cur);
        // The project file arrives through the callbacks and is in the
        // model when this returns.
        loaded = m_pPelorinOP->DetectPrcCurrentProject(cur);
    }
    SProjectInfo current;
    GetPrcCurProjectInfo(ToQUuid(cur), current);
    if (opened < 0 || loaded < 0)
        return false;
    if (current.projectId == SUUID())
        return false;
    RestartHistory();
    Notify(kEventProjectsChanged);
    return true;
}

bool CProjectManageControl::SaveCurProject()
{
    if (!Refresh())
        return false;
    return m_pPelorinOP->SaveCurProject(tqctl::CurPrcId()) >= 0;
}

bool CProjectManageControl::CloseCurProject()
{
    if (!Refresh())
        return false;
    const SUUID cur = tqctl::CurPrcId();
    if (m_pPelorinOP->CloseCurProject(cur) < 0)
        return false;
    const int32_t detected = m_pPelorinOP->DetectPrcStatusInfo(cur);
    SProjectInfo current;
    GetPrcCurProjectInfo(ToQUuid(cur), current);
    if (current.projectId == SUUID()) {
        ClearListTexts(ToQUuid(cur));
        if (IPrcStatusData* status = CurStatus())
            status->ResetFeatures();
    }
    if (detected < 0)
        return false;
    RestartHistory();
    SetViewState(0);
    Notify(kEventProjectsChanged);
    return true;
}

int32_t CProjectManageControl::CloseAllProjects()
{
    if (!Refresh())
        return 0;
    std::vector<SProcessorNode> nodes;
    if (g_pPrcListControl)
        g_pPrcListControl->GetProcessorsOfTree(false, nodes);
    bool failed = false;
    for (const SProcessorNode& node : nodes) {
        SProjectInfo current;
        if (!GetPrcCurProjectInfo(node.id, current) || current.projectId == SUUID())
            continue;
        if (m_pPelorinOP->CloseCurProject(ToGuid(node.id)) < 0) {
            failed = true;
            continue;
        }
        ClearListTexts(node.id);
    }
    if (!failed) {
        RestartHistory();
        SetViewState(0);
        Notify(kEventProjectsChanged);
    }
    return 0;
}

bool CProjectManageControl::GetCurProjectInfo(SProjectInfo& info)
{
    const SUUID cur = tqctl::CurPrcId();
    if (!g_pPrcListControl || !g_pPrcListControl->IsProcessorOnline(ToQUuid(cur)))
        return false;
    IPrcStatusData* status = StatusOf(cur);
    if (!status)
        return false;
    info = status->GetProjectInfo(status->GetCurProjectId());
    return true;
}

bool CProjectManageControl::GetPrcCurProjectInfo(const QUuid& prcId, SProjectInfo& info)
{
    IPrcStatusData* status = StatusOf(ToGuid(prcId));
    if (!status)
        return false;
    info = status->GetProjectInfo(status->GetCurProjectId());
    return true;
}

bool CProjectManageControl::GetProjectInfo(const QUuid& projectId, SProjectInfo& info)
{
    return GetPrcProjectInfo(ToQUuid(tqctl::CurPrcId()), projectId, info);
}

bool CProjectManageControl::GetPrcProjectInfo(const QUuid& prcId, const QUuid& projectId, SProjectInfo& info)
{
    IPrcStatusData* status = StatusOf(ToGuid(prcId));
    if (!status)
        return false;
    info = status->GetProjectInfo(ToGuid(projectId));
    return true;
}

void CProjectManageControl::GetProjectList(QList<SProjectInfo>& list)
{
    list.clear();
    IPrcStatusData* status = CurStatus();
    if (!status)
        return;
    std::map<SUUID, SProjectInfo> map;
    status->GetProjectMap(map);
    for (const auto& entry : map)
        list.append(entry.second);
}

bool CProjectManageControl::GetPrcProjectList(const QUuid& prcId, QList<SProjectInfo>& list)
{
    list.clear();
    IPrcStatusData* status = StatusOf(ToGuid(prcId));
    if (!status)
        return false;
    std::map<SUUID, SProjectInfo> map;
    status->GetProjectMap(map);
    for (const auto& entry : map)
        list.append(entry.second);
    return true;
}

QUuid CProjectManageControl::GetCurProjectId()
{
    IPrcStatusData* status = CurStatus();
    return status ? ToQUuid(status->GetCurProjectId()) : QUuid();
}

void CProjectManageControl::RenameProject(const QUuid& projectId, const QString& name)
{
    if (!Refresh())
        return;
    const std::string utf8 = name.toUtf8().toStdString();
    if (m_pPelorinOP->RenameProject(tqctl::CurPrcId(), tqctl::IdText(projectId), utf8) < 0)
        return;
    if (IPrcStatusData* status = CurStatus())
        status->SetProjectName(ToGuid(projectId), utf8);
}

void CProjectManageControl::SaveAsCurProject(const QString& name)
{
    if (!Refresh())
        return;
    const SUUID cur = tqctl::CurPrcId();
    const SUUID newId = tq::NewGuid();
    if (m_pPelorinOP->SaveAsCurProject(cur, name.toUtf8().toStdString(), tq::GuidToText(newId)) < 0)
        return;
    m_pPelorinOP->CloseCurProject(cur);
    OpenProject(ToQUuid(newId));
}

bool CProjectManageControl::HasCurProject(const QUuid& prcId) { return HasProject(StatusOf(ToGuid(prcId))); }

bool CProjectManageControl::HasSelectedPrcProject()
{
    if (!g_pRuntimeData || !g_pPrcListData)
        return false;
    std::vector<SUUID> ids;
    g_pRuntimeData->GetSelectedPrcList(ids);
    for (const SUUID& id : ids) {
        if (!g_pPrcListData->IsProcessorOnline(ToQUuid(id)))
            continue;
        IPrcStatusData* status = StatusOf(id);
        if (!status)
            continue;
        // Another control program connected to it: not ours to edit.
        if (status->IsOtherSoftwareConnected())
            return false;
        if (HasProject(status))
            return true;
    }
    return false;
}

bool CProjectManageControl::HasAnyPrcProject()
{
    if (!g_pPrcListData)
        return false;
    std::vector<SProcessorNode> nodes;
    g_pPrcListData->GetProcessorsOfTree(false, nodes);
    for (const SProcessorNode& node : nodes) {
        if (!g_pPrcListData->IsProcessorOnline(node.id))
            continue;
        if (HasProject(StatusOf(ToGuid(node.id))))
            return true;
    }
    return false;
}
