#pragma once
// What the cabinet control's area files share: finding the layout, the
// processor-side records built from the model's records (ids as identity
// texts, percentages and gamma times 100, chromaticities and luminances
// times 100000, each through the scaled-value rule), and the common shape of
// an edit.
#include <string>
#include <vector>

#include <QList>
#include <QUuid>

#include "TQHVNDevice/IPelorinOP.h"
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "base/ModelAccess.h"
#include "cabinet/CabinetControl.h"

namespace tqctl::cabinet {

// The current processor's layout, or null.
ICabinetLayout* CurLayout();
// The layout of the processor with that id, or null.
ICabinetLayout* LayoutOf(const QUuid& prcId);

std::vector<std::string> IdTexts(const QList<QUuid>& ids);
void InsertAll(const CabinetInfoList& cabinets, CabinetInfoMap& out);

// The add record: everything but the lock, the selection and the gains.
SPrcCabinet CabinetRecord(const SCabinetInfo& cabinet);
SPrcOverrideGain GainRecord(const SOverrideGain& gain);
// iMaxBrightness is not sent.
SPrcGroupOverrideColor OverrideColorRecord(const QUuid& groupId, const SOverrideColor& color);
// The 25 values: the type id, then the settings in their order.
SPrcUsedParamColorSpace ColorSpaceRecord(uint32_t typeId, const SParamColorSpace& space);

// The group counter back to 1 when the layout holds no group.
void ResetGroupCounterWhenNoGroup(ICabinetLayout& layout);

} // namespace tqctl::cabinet

template <class Send>
ICabinetLayout* CCabinetControl::Accepted(Send send, SUUID* prc)
{
    if (!Refresh())
        return nullptr;
    const SUUID current = tqctl::CurPrcId();
    if (prc)
        *prc = current;
    if (send(*m_pPelorinOP, current) < 0)
        return nullptr;
    return tqctl::cabinet::CurLayout();
}

template <class Send, class Apply>
void CCabinetControl::Edit(Send send, Apply apply, int code)
{
    ICabinetLayout* layout = Accepted(send);
    if (layout && apply(*layout))
        Notify(code);
}
