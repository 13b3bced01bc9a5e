/*
 * Finds where a card write goes by asking the current device set for its card operations and the
 * runtime control for the selected processors, and can widen a port's card selection before
 * handing the target over.
 */
#include "rcvop/CardWriteTarget.h"

#include <QList>
#include <QUuid>

#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/InterfaceControl.h"
#include "base/ModelAccess.h"
#include "rcvop/CardSelection.h"

namespace tqctl {

bool FindWriteTarget(ESelection selection, SCardWriteTarget& target)
{
    // Cleared first so that no earlier target survives a failure. `op` may already be set when
    // false is returned, so callers must go by the result.
    target = SCardWriteTarget{};
    target.op = CInterfaceControl::LookUpCurrent().receiverOP;
    if (!target.op || !g_pRuntimeControl || !g_pPrcBasicControl)
        return false;
    QList<QUuid> selected;
    g_pRuntimeControl->GetSelectedPrcList(selected);
    const bool fits = selection == ESelection::ExactlyOne ? selected.size() == 1 : !selected.isEmpty();
    if (!fits)
        return false;
    target.link = int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress);
    return true;
}

bool FindPortTarget(int32_t port, SCardWriteTarget& target)
{
    if (!FindWriteTarget(ESelection::ExactlyOne, target))
        return false;
    SelectEveryCard(target.op, target.link, port);
    return true;
}

IRcvStatusData* CurrentCardStatus() { return CurFeature<IRcvStatusData>(tqiid::IRcvStatusData); }

} // namespace tqctl
