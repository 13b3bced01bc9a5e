// Cabinet groups of the current processor's layout: created, changed and
// deleted, cabinets moved in and out of them, and the run-time counter that
// gives a new group its number.
#include <limits>
#include <map>

#include "VelmoraTQModel/IRuntimeData.h"
#include "VelmoraTQModel/PackedValue.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinet/CabinetCommands.h"

using namespace tqctl::cabinet;

int32_t CCabinetControl::GetNextGroupNumber() { return g_pRuntimeData ? g_pRuntimeData->GetGroupCounter() : 1; }

// The counter moves on before the model is touched, also when the model
// already holds the id (its record is replaced).
void CCabinetControl::AddGroup(const SGroupInfo& group)
{
    SPrcNewGroup record;
    record.groupId = tq::GuidToText(group.id);
    record.groupName = group.name;
    record.red = group.color.groupColorR;
    record.green = group.color.groupColorG;
    record.blue = group.color.groupColorB;
    record.positionX = group.PositonX;
    record.positionY = group.PositonY;
    ICabinetLayout* layout = Accepted([&](IPelorinOP& op, const SUUID& prc) { return op.AddNewGroup(prc, record); });
    if (!layout)
        return;
    if (g_pRuntimeData) {
        const int32_t counter = g_pRuntimeData->GetGroupCounter();
        if (counter < std::numeric_limits<int32_t>::max())
            g_pRuntimeData->SetGroupCounter(counter + 1);
    }
    if (layout->AddGroup(group))
        Notify(kEventGroupChanged);
}

// The group's cabinets keep naming it.
void CCabinetControl::DeleteGroup(const QUuid& id, bool notify)
{
    ICabinetLayout* layout =
        Accepted([&](IPelorinOP& op, const SUUID& prc) { return op.DeleteGroup(prc, tqctl::IdText(id)); });
    if (!layout)
        return;
    if (layout->DeleteGroup(ToGuid(id)) && notify)
        Notify(kEventCabinetsChanged);
    ResetGroupCounterWhenNoGroup(*layout);
}

void CCabinetControl::SetGroupName(const QUuid& id, const QString& name)
{
    const SPrcIdName record{tqctl::IdText(id), name.toUtf8().toStdString()};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetGroupName(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetGroupName(ToGuid(id), record.name); }, kEventGroupChanged);
}

void CCabinetControl::SetGroupColor(const QUuid& id, const QColor& color)
{
    const SPrcGroupColor record{tqctl::IdText(id), color.red(), color.green(), color.blue(), color.alpha()};
    const SGroupColor stored{color.red(), color.green(), color.blue(), color.alpha()};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetGroupColor(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetGroupColor(ToGuid(id), stored); }, kEventGroupChanged);
}

void CCabinetControl::SetGroupPosition(const QUuid& id, const QPoint& position)
{
    const SPrcIdPosition record{tqctl::IdText(id), position.x(), position.y()};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetGroupPositon(prc, record); },
         [&](ICabinetLayout& layout) {
             return layout.SetGroupPositon(ToGuid(id), tqmodel::PackPair(position.x(), position.y()));
         },
         kEventGroupChanged);
}

// The group and its cabinets: the cabinets' lock follows in the model, then
// in one processor command (also an empty one) whose answer is not waited
// for. Only the group's own change is told (event 6).
void CCabinetControl::SetGroupLock(const QUuid& id, bool locked)
{
    SUUID prc;
    ICabinetLayout* layout = Accepted(
        [&](IPelorinOP& op, const SUUID& to) { return op.SetGroupLock(to, SPrcIdFlag{tqctl::IdText(id), locked}); },
        &prc);
    if (!layout)
        return;
    const bool changed = layout->SetGroupLock(ToGuid(id), locked);
    CabinetInfoMap members;
    GetCabinetsOfGroup(id, members);
    SPrcCabinetsFlag cabinets;
    cabinets.value = locked;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        layout->SetCabinetLocked(ToGuid(it.key()), locked);
        cabinets.cabinetIds.push_back(tqctl::IdText(it.key()));
    }
    m_pPelorinOP->SetCabinetLocked(prc, cabinets);
    if (changed)
        Notify(kEventGroupChanged);
}

void CCabinetControl::SetGroupOverrideColor(const QUuid& id, const SOverrideColor& color)
{
    const SPrcGroupOverrideColor record = OverrideColorRecord(id, color);
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetGroupOverrideColor(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetGroupOverrideColor(ToGuid(id), color); },
         kEventGroupCorrectionChanged);
}

void CCabinetControl::SetGroupOverrideGain(const QUuid& id, const SOverrideGain& gain)
{
    const SPrcGroupOverrideGain record{tqctl::IdText(id), GainRecord(gain)};
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.SetGroupOverrideGain(prc, record); },
         [&](ICabinetLayout& layout) { return layout.SetGroupOverrideGain(ToGuid(id), gain); },
         kEventGroupCorrectionChanged);
}

// Moves cabinets into a group (out of every group with the null id). A
// group the move leaves without cabinets is deleted, on the processor
// first and in the model only once the processor accepted.
void CCabinetControl::SetCabinetBelongGroup(const QList<QUuid>& ids, const QUuid& groupId)
{
    SUUID prc;
    const SPrcCabinetsText record{IdTexts(ids), tqctl::IdText(groupId)};
    ICabinetLayout* layout =
        Accepted([&](IPelorinOP& op, const SUUID& to) { return op.SetCabinetBelongGroup(to, record); }, &prc);
    if (!layout)
        return;
    std::map<SUUID, bool> left;  // group the move may empty -> still used
    for (const QUuid& id : ids) {
        const SUUID from = layout->GetCabinet(ToGuid(id)).BelongGroup;
        if (!tq::IsNullGuid(from))
            left[from] = false;
    }
    bool changed = false;
    for (const QUuid& id : ids)
        changed = layout->SetCabinetBelongGroup(ToGuid(id), ToGuid(groupId)) || changed;
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    for (const SCabinetInfo& cabinet : cabinets) {
        auto it = left.find(cabinet.BelongGroup);
        if (it != left.end())
            it->second = true;
    }
    for (const auto& [group, used] : left) {
        if (!used && m_pPelorinOP->DeleteGroup(prc, tq::GuidToText(group)) >= 0)
            layout->DeleteGroup(group);
    }
    ResetGroupCounterWhenNoGroup(*layout);
    if (changed)
        Notify(kEventCabinetsChanged);
}
