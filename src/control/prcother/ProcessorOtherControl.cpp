// The observer pair, the selection rule of the selection-wide members, the
// cabinet rectangle, the factory restore and the history log.
#include "prcother/ProcessorOtherControl.h"

#include <string>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/ResultCodes.h"
#include "VelmoraTQControl/ICabinetControl.h"
#include "VelmoraTQControl/IProjectManageControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IPrcStatusData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "tqxmlarchive/FileHelpers.h"

namespace {

// The current processor's history log lines (UTF-8, stored order); none
// without a processor or its status data.
bool HistoryLines(std::vector<std::string>& lines)
{
    auto* status = tqctl::CurFeature<IPrcStatusData>(tqiid::IPrcStatusData);
    if (!status)
        return false;
    status->GetHistoryLog(lines);
    return true;
}

} // namespace

void CProcessorOtherControl::Attach(CObserver* observer) { CSubject::Attach(observer); }
void CProcessorOtherControl::Detach(CObserver* observer) { CSubject::Detach(observer); }

// Whether a processor has a current project is asked of the project
// control; while none is published no processor counts as having one.
std::vector<SUUID> CProcessorOtherControl::Selected(EScope scope)
{
    std::vector<SUUID> kept;
    if (!g_pRuntimeData || !g_pPrcListData)
        return kept;
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedPrcList(selected);
    for (const SUUID& id : selected) {
        const QUuid prc = ToQUuid(id);
        if (!g_pPrcListData->IsProcessorOnline(prc))
            continue;
        if (scope == EScope::OnlineWithProject &&
            (!g_pProjectManageControl || !g_pProjectManageControl->HasCurProject(prc)))
            continue;
        kept.push_back(id);
    }
    return kept;
}

QRect CProcessorOtherControl::GetCabinetsRect()
{
    QRect bounds;
    if (!g_pCabinetControl)
        return bounds;
    CabinetInfoMap cabinets;
    g_pCabinetControl->GetAllCabinetIDs(cabinets);
    for (const SCabinetInfo& cabinet : cabinets)
        bounds |= QRect(cabinet.PositonX, cabinet.PositonY, cabinet.Width, cabinet.Height);
    return bounds;
}

int32_t CProcessorOtherControl::RestoreFactory(const SRestoreFactoryOption& option)
{
    if (!Refresh())
        return E_FAIL;
    return m_pPelorinOP->PrcRestoreFactory(tqctl::CurPrcId(), option.save_ip, option.save_edid, option.save_layout);
}

void CProcessorOtherControl::GetHistoryLog(QStringList& lines)
{
    std::vector<std::string> stored;
    if (!HistoryLines(stored))
        return;
    lines.clear();
    for (const std::string& line : stored)
        lines.append(QString::fromUtf8(line.data(), int(line.size())));
}

// Written beside the target and renamed over it, so a failed write leaves
// an older export as it was.
void CProcessorOtherControl::ExportHistoryLog(const QString& path)
{
    std::vector<std::string> stored;
    HistoryLines(stored);
    QByteArray text;
    for (auto line = stored.rbegin(); line != stored.rend(); ++line) {
        text += QString::fromUtf8(line->data(), int(line->size())).toUtf8();
        text += '\n';
    }
    tqfile::WriteFileReplace(path.toUtf8().toStdString(), text.toStdString());
}
