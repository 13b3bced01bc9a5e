/*
 * Deletes cabinets, clears their string indexes and lists them from the model. An edit goes to the
 * processor first and reaches the model's layout only when the command does not return a negative
 * result, so a refusal leaves the model as it was; observers are notified last. The listing
 * methods read the model alone and do without Refresh.
 */
#include "cabinet/CabinetControl.h"

#include <string>
#include <vector>

#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQModel/ICabinetLayout.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"

namespace {

ICabinetLayout* CurLayout() { return tqctl::CurFeature<ICabinetLayout>(tqiid::ICabinetLayout); }

void InsertAll(const CabinetInfoList& cabinets, CabinetInfoMap& out)
{
    for (const SCabinetInfo& cabinet : cabinets)
        out.insert(ToQUuid(cabinet.id), cabinet);
}

} // namespace

void CCabinetControl::DeleteCabinets(const QList<QUuid>& ids, bool notify)
{
    if (!Refresh())
        return;
    std::vector<std::string> texts;
    texts.reserve(size_t(ids.size()));
    for (const QUuid& id : ids)
        texts.push_back(tqctl::IdText(id));
    if (m_pPelorinOP->DeleteCabinet(tqctl::CurPrcId(), texts) < 0)
        return;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    bool changed = false;
    // The delete call stands left of the || so that it runs for every id; with changed first, one
    // success would skip the remaining deletions.
    for (const QUuid& id : ids)
        changed = layout->DeleteCabinet(ToGuid(id)) || changed;
    if (changed && notify)
        Notify(kEventCabinetsChanged);
}

// Without a layout the map stays as the caller passed it; otherwise the cabinets are added to what
// it already holds.
void CCabinetControl::GetAllCabinetIDs(CabinetInfoMap& out)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    InsertAll(cabinets, out);
}

void CCabinetControl::GetCabinetIDsOfPort(int32_t port, CabinetInfoMap& out)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    CabinetInfoList cabinets;
    layout->GetCabinetListOfPort(port, cabinets);
    InsertAll(cabinets, out);
}

void CCabinetControl::ClearCabinetStringIndexes(const QList<QUuid>& ids)
{
    if (!Refresh())
        return;
    std::vector<SPrcIdInt> indexes;
    indexes.reserve(size_t(ids.size()));
    // The same -1 is written to the layout below, so the processor and the model agree on it.
    for (const QUuid& id : ids)
        indexes.push_back(SPrcIdInt{tqctl::IdText(id), -1});
    if (m_pPelorinOP->SetCabinetStringIndex(tqctl::CurPrcId(), indexes) < 0)
        return;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    for (const QUuid& id : ids)
        layout->SetCabinetStringIndex(ToGuid(id), -1);
    // Sent once the layout has been updated, without checking whether any index differed before;
    // DeleteCabinets notifies only on a real change.
    Notify(kEventCabinetsChanged);
}
