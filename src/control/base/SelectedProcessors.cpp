/*
 * Takes a copy of the selection from the runtime data, then asks the processor list and the
 * project control about each id. If any of the three globals is null the result is empty, just as
 * for an empty selection.
 */
#include "base/SelectedProcessors.h"

#include "VelmoraTQControl/IProjectManageControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IPrcListData.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

std::vector<SUUID> tqctl::SelectedOnlineWithProject()
{
    std::vector<SUUID> kept;
    if (!g_pRuntimeData || !g_pPrcListData || !g_pProjectManageControl)
        return kept;
    std::vector<SUUID> selected;
    g_pRuntimeData->GetSelectedPrcList(selected);
    for (const SUUID& id : selected) {
        const QUuid prc = ToQUuid(id);
        if (g_pPrcListData->IsProcessorOnline(prc) && g_pProjectManageControl->HasCurProject(prc))
            kept.push_back(id);
    }
    return kept;
}
