// Cabinets put into the current processor's layout and taken out again:
// one, a list in one command, deletions with the strings renumbered, one
// port's cabinets with the groups they empty, and the whole layout.
#include <map>

#include "cabinet/CabinetCommands.h"

using namespace tqctl::cabinet;

// A single command and a single model call. The event goes out only when the layout reports a
// change, whereas AddCabinets tells its observers after every accepted list.
void CCabinetControl::AddCabinet(const SCabinetInfo& cabinet)
{
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.AddNewCabinet(prc, CabinetRecord(cabinet)); },
         [&](ICabinetLayout& layout) { return layout.AddCabinet(cabinet); }, kEventCabinetsChanged);
}

void CCabinetControl::AddCabinets(const QList<SCabinetInfo>& cabinets)
{
    // The whole list travels in one command, so a refusal leaves the model without any of the new
    // cabinets. An empty list is sent as well.
    std::vector<SPrcCabinet> records;
    records.reserve(size_t(cabinets.size()));
    for (const SCabinetInfo& cabinet : cabinets)
        records.push_back(CabinetRecord(cabinet));
    ICabinetLayout* layout =
        Accepted([&](IPelorinOP& op, const SUUID& prc) { return op.AddMultiCabinet(prc, records); });
    if (!layout)
        return;
    // The layout's answers are dropped here: one event covers the list, even when the model
    // already looked that way.
    for (const SCabinetInfo& cabinet : cabinets)
        layout->AddCabinet(cabinet);
    Notify(kEventCabinetsChanged);
}

void CCabinetControl::DeleteCabinet(const QUuid& id)
{
    // The braces make a list of one id, because the processor's deletion command takes a list of
    // texts.
    Edit([&](IPelorinOP& op, const SUUID& prc) { return op.DeleteCabinet(prc, {tqctl::IdText(id)}); },
         [&](ICabinetLayout& layout) { return layout.DeleteCabinet(ToGuid(id)); }, kEventCabinetsChanged);
}

void CCabinetControl::DeleteCabinets(const QList<QUuid>& ids, bool notify)
{
    // Refresh has to succeed before m_pPelorinOP is used, and the layout is fetched only after the
    // processor accepted the deletion.
    if (!Refresh())
        return;
    if (m_pPelorinOP->DeleteCabinet(tqctl::CurPrcId(), IdTexts(ids)) < 0)
        return;
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    bool changed = false;
    // The call stands left of the || so that it runs for every id. With `changed` first, a list of
    // three ids would stop at the first successful deletion and keep the other two in the model.
    for (const QUuid& id : ids)
        changed = layout->DeleteCabinet(ToGuid(id)) || changed;
    if (changed && notify)
        Notify(kEventCabinetsChanged);
}

void CCabinetControl::DeleteAndSetLayout(const QList<QUuid>& ids, const CabinetStringIndexMap& indexes, bool notify)
{
    // Deletions and new string indexes share one command, so the processor gets the remaining
    // cabinets' numbering together with the removal that caused it.
    SPrcDeleteAndSetLayout record;
    record.deleteCabinetIds = IdTexts(ids);
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        record.stringIndexes.push_back(SPrcIdInt{tqctl::IdText(it.key()), it.value()});
    ICabinetLayout* layout =
        Accepted([&](IPelorinOP& op, const SUUID& prc) { return op.DeleteAndSetLayout(prc, record); });
    if (!layout)
        return;
    bool changed = false;
    for (const QUuid& id : ids)
        changed = layout->DeleteCabinet(ToGuid(id)) || changed;
    // The indexes follow the deletions, in the order the names suggest. A new index alone counts
    // as a change, so the event can go out with no id deleted.
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        changed = layout->SetCabinetStringIndex(ToGuid(it.key()), it.value()) || changed;
    if (changed && notify)
        Notify(kEventCabinetsChanged);
}

// Only the last command's answer decides: the last group deletion, or the
// cabinet deletion when there is no group.
void CCabinetControl::ClearLayout()
{
    ICabinetLayout* layout = RefreshedLayout();
    if (!layout)
        return;
    // Taken once, so that the cabinet command and each group command go to the same processor.
    const SUUID prc = tqctl::CurPrcId();
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    std::vector<std::string> texts;
    texts.reserve(cabinets.size());
    for (const SCabinetInfo& cabinet : cabinets)
        texts.push_back(tq::GuidToText(cabinet.id));
    int32_t result = m_pPelorinOP->DeleteCabinet(prc, texts);
    GroupInfoList groups;
    layout->GetGroupList(groups);
    for (const SGroupInfo& group : groups)
        result = m_pPelorinOP->DeleteGroup(prc, tq::GuidToText(group.id));
    if (result < 0)
        return;
    // Both results are stored before they are tested; calling ClearGroups inside the || would skip
    // it whenever cabinets had been cleared.
    const bool cabinetsGone = layout->ClearCabinets(false);
    const bool groupsGone = layout->ClearGroups();
    if (cabinetsGone || groupsGone)
        Notify(kEventCabinetsChanged);
    ResetGroupCounterWhenNoGroup(*layout);
}

// The model goes first and the processor's answers are not waited for: a
// group leaves when every cabinet it had is deleted here. The group counter
// stays as it is.
void CCabinetControl::DeletePortCabinets(int32_t port, bool notify)
{
    ICabinetLayout* layout = RefreshedLayout();
    if (!layout)
        return;
    const SUUID prc = tqctl::CurPrcId();
    // The loop below walks this local list, which lets it delete from the layout while iterating.
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    struct SGroupCount {
        int members = 0;
        int removed = 0;
    };
    std::map<SUUID, SGroupCount> groups;
    std::vector<std::string> texts;
    bool changed = false;
    for (const SCabinetInfo& cabinet : cabinets) {
        const bool grouped = !tq::IsNullGuid(cabinet.BelongGroup);
        // Members are counted before the port test, so cabinets on other ports keep their group
        // alive. With three members, two on port 1 and one on port 2, clearing port 1 gives
        // members 3 and removed 2, and the group stays.
        if (grouped)
            ++groups[cabinet.BelongGroup].members;
        // A negative port passes every cabinet.
        if (port >= 0 && cabinet.PortIndex != port)
            continue;
        texts.push_back(tq::GuidToText(cabinet.id));
        if (layout->DeleteCabinet(cabinet.id)) {
            changed = true;
            if (grouped)
                ++groups[cabinet.BelongGroup].removed;
        }
    }
    for (const auto& [group, count] : groups) {
        if (count.removed == 0 || count.members > count.removed)
            continue;
        layout->DeleteGroup(group);
        m_pPelorinOP->DeleteGroup(prc, tq::GuidToText(group));
    }
    // The cabinets go out in one command after the group deletions, also when the port had none.
    m_pPelorinOP->DeleteCabinet(prc, texts);
    if (notify && changed)
        Notify(kEventCabinetsChanged);
}
