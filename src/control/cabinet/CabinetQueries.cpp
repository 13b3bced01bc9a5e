// Reading the layout of the current processor (or of a named one) from the
// model, the selection of cabinets and groups, and the cabinet types in use.
// Nothing here talks to a processor; without a layout a query gives its
// default and leaves the caller's container as it was.
#include <vector>

#include "base/SelectedProcessors.h"
#include "cabinet/CabinetCommands.h"

using namespace tqctl::cabinet;

namespace {

// The layouts of the selected processors that are online and have a
// current project, in the selection's order.
std::vector<ICabinetLayout*> SelectedLayouts()
{
    std::vector<ICabinetLayout*> layouts;
    for (const SUUID& id : tqctl::SelectedOnlineWithProject()) {
        // Processors without a layout are left out, so callers can use each pointer without a
        // test.
        if (ICabinetLayout* layout = LayoutOf(ToQUuid(id)))
            layouts.push_back(layout);
    }
    return layouts;
}

// Insert the layout's cabinets (of one port; every cabinet for a negative
// port) into the caller's map; nothing without a layout.
void InsertCabinets(ICabinetLayout* layout, CabinetInfoMap& out)
{
    if (!layout)
        return;
    // The cabinets are added to what the map already holds; it is not cleared first.
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    InsertAll(cabinets, out);
}

void InsertPortCabinets(ICabinetLayout* layout, int32_t port, CabinetInfoMap& out)
{
    if (!layout)
        return;
    CabinetInfoList cabinets;
    layout->GetCabinetListOfPort(port, cabinets);
    InsertAll(cabinets, out);
}

std::vector<SCabinetParam> SelectedCabinetTypes()
{
    // The lists are joined as they come, without removing duplicates: a type used by two selected
    // processors appears twice. The luminance and gamma queries below are not affected by repeats.
    std::vector<SCabinetParam> all;
    for (ICabinetLayout* layout : SelectedLayouts()) {
        CabinetParamList types;
        layout->GetCabinetParamList(types);
        all.insert(all.end(), types.begin(), types.end());
    }
    return all;
}

} // namespace

SCabinetInfo CCabinetControl::GetCabinet(const QUuid& id)
{
    // Read from the model as it stands, with no Refresh beforehand. Without a layout the caller
    // gets a default record and no error.
    ICabinetLayout* layout = CurLayout();
    return layout ? layout->GetCabinet(ToGuid(id)) : SCabinetInfo();
}

SGroupInfo CCabinetControl::GetGroup(const QUuid& id)
{
    ICabinetLayout* layout = CurLayout();
    return layout ? layout->GetGroup(ToGuid(id)) : SGroupInfo();
}

QString CCabinetControl::GetGroupName(const QUuid& id)
{
    // fromStdString reads the stored text as UTF-8, which matches the toUtf8 in SetGroupName.
    // Names with other than ASCII letters depend on the two staying paired.
    ICabinetLayout* layout = CurLayout();
    return layout ? QString::fromStdString(layout->GetGroupName(ToGuid(id))) : QString();
}

void CCabinetControl::GetAllCabinetIDs(CabinetInfoMap& out) { InsertCabinets(CurLayout(), out); }

void CCabinetControl::GetAllCabinetIDsOfDevice(const QUuid& prcId, CabinetInfoMap& out)
{
    // The named processor need not be the current one.
    InsertCabinets(LayoutOf(prcId), out);
}

void CCabinetControl::GetAllGroups(GroupInfoMap& out)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    GroupInfoList groups;
    layout->GetGroupList(groups);
    // Groups are added to the caller's map under their ids; earlier entries with other ids stay.
    for (const SGroupInfo& group : groups)
        out.insert(ToQUuid(group.id), group);
}

int32_t CCabinetControl::GetCabinetCountOfPort(int32_t port)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return 0;
    // Counts the same list that GetCabinetIDsOfPort inserts, so a negative port counts the
    // cabinets of all ports.
    CabinetInfoList cabinets;
    layout->GetCabinetListOfPort(port, cabinets);
    return int32_t(cabinets.size());
}

void CCabinetControl::GetCabinetIDsOfPort(int32_t port, CabinetInfoMap& out)
{
    InsertPortCabinets(CurLayout(), port, out);
}

void CCabinetControl::GetCabinetIDsOfPortEx(const QUuid& prcId, int32_t port, CabinetInfoMap& out)
{
    InsertPortCabinets(LayoutOf(prcId), port, out);
}

SCabinetInfo CCabinetControl::GetCabinetAtStringIndex(int32_t port, int32_t index)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return SCabinetInfo();
    CabinetInfoList cabinets;
    layout->GetCabinetListOfPort(port, cabinets);
    // The first match in the layout's order wins, which matters with a negative port, where
    // several strings can use the same index. A miss returns the same default record as a missing
    // layout.
    for (const SCabinetInfo& cabinet : cabinets) {
        if (cabinet.LayoutIndex == index)
            return cabinet;
    }
    return SCabinetInfo();
}

void CCabinetControl::GetCabinetsOfGroup(const QUuid& groupId, CabinetInfoMap& out)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    // Converted once, outside the loop. A null group id selects the cabinets that belong to no
    // group.
    const SUUID group = ToGuid(groupId);
    for (const SCabinetInfo& cabinet : cabinets) {
        if (cabinet.BelongGroup == group)
            out.insert(ToQUuid(cabinet.id), cabinet);
    }
}

// --- selection -------------------------------------------------------------------

void CCabinetControl::GetSelectedCabinets(CabinetInfoMap& out, bool withGroups)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    // Stays empty without withGroups, so the groups are read only when they count.
    GroupInfoMap groups;
    if (withGroups)
        GetSelectedGroups(groups);
    CabinetInfoMap result;
    for (const SCabinetInfo& cabinet : cabinets) {
        // A cabinet is taken for its own mark or for its group's. With a marked group of three
        // unmarked cabinets the result is 3 with withGroups and 0 without. A cabinet still naming
        // a deleted group finds no entry here and depends on its own mark.
        if (cabinet.bMarked || (withGroups && groups.contains(ToQUuid(cabinet.BelongGroup))))
            result.insert(ToQUuid(cabinet.id), cabinet);
    }
    // The result replaces the caller's map, unlike the other map queries, which add to it. Without
    // a layout the map is not touched.
    out = result;
}

int32_t CCabinetControl::GetSelectedCabinetCount(bool withGroups)
{
    // The map holds each id once, so a marked cabinet in a marked group is not counted twice.
    CabinetInfoMap selected;
    GetSelectedCabinets(selected, withGroups);
    return int32_t(selected.size());
}

void CCabinetControl::GetSelectedGroups(GroupInfoMap& out)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    GroupInfoList groups;
    layout->GetGroupList(groups);
    for (const SGroupInfo& group : groups) {
        if (group.bMarked)
            out.insert(ToQUuid(group.id), group);
    }
}

void CCabinetControl::SetCabinetSelected(const QUuid& id, bool selected, bool notify)
{
    // Selection lives in the model alone, so there is no Refresh and no command. The setter stands
    // before `notify` in the condition: the mark changes also when the caller wants no event.
    ICabinetLayout* layout = CurLayout();
    if (layout && layout->SetCabinetMarked(ToGuid(id), selected) && notify)
        Notify(kEventCabinetsChanged);
}

void CCabinetControl::SetCabinetsSelected(const QList<QUuid>& ids, bool selected)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    // Each id is marked first and the answers are gathered, so a long list raises at most one
    // event.
    bool changed = false;
    for (const QUuid& id : ids)
        changed = layout->SetCabinetMarked(ToGuid(id), selected) || changed;
    if (changed)
        Notify(kEventCabinetsChanged);
}

void CCabinetControl::SetGroupSelected(const QUuid& id, bool selected)
{
    // Marks the group record and leaves its cabinets' own marks alone; GetSelectedCabinets brings
    // them in through withGroups. The event is the group one, not the cabinet one.
    ICabinetLayout* layout = CurLayout();
    if (layout && layout->SetGroupMarked(ToGuid(id), selected))
        Notify(kEventGroupChanged);
}

void CCabinetControl::ResetSelection(bool selected, bool notify)
{
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    // Shared by both loops, so a change to a cabinet or to a group leads to the same single
    // cabinet event.
    bool changed = false;
    CabinetInfoList cabinets;
    layout->GetCabinetList(cabinets);
    for (const SCabinetInfo& cabinet : cabinets) {
        if (cabinet.bMarked)
            changed = layout->SetCabinetMarked(cabinet.id, selected) || changed;
    }
    GroupInfoList groups;
    layout->GetGroupList(groups);
    for (const SGroupInfo& group : groups) {
        if (group.bMarked)
            changed = layout->SetGroupMarked(group.id, selected) || changed;
    }
    if (changed && notify)
        Notify(kEventCabinetsChanged);
}

// --- cabinet types in use -----------------------------------------------------------

SParamColorSpace CCabinetControl::GetUsedParamColorSpace(uint32_t typeId)
{
    // Starts as a default record, which is what the caller gets when there is no layout to fill
    // it.
    SParamColorSpace space;
    if (ICabinetLayout* layout = CurLayout())
        layout->GetUsedParamColorSpace(typeId, space);
    return space;
}

void CCabinetControl::GetSelectedCabinetParamList(CabinetParamQList& out)
{
    // The list is emptied first, so it ends up holding just the selected processors' types, in
    // selection order.
    out.clear();
    for (const SCabinetParam& type : SelectedCabinetTypes())
        out.append(type);
}

void CCabinetControl::GetCabinetParamList(CabinetParamQList& out)
{
    // Cleared before the layout is looked up: without a layout the caller gets an empty list, not
    // its old content.
    out.clear();
    ICabinetLayout* layout = CurLayout();
    if (!layout)
        return;
    CabinetParamList types;
    layout->GetCabinetParamList(types);
    for (const SCabinetParam& type : types)
        out.append(type);
}

SCabinetParam CCabinetControl::GetCabinetParam(uint32_t typeId)
{
    ICabinetLayout* layout = CurLayout();
    // SetCabinetParamType relies on this default record when neither the library nor the layout
    // knows the type.
    return layout ? layout->GetCabinetParam(int32_t(typeId)) : SCabinetParam();
}

int32_t CCabinetControl::GetCabinetCountOfParam(uint32_t typeId)
{
    ICabinetLayout* layout = CurLayout();
    return layout ? layout->GetCabinetCountOfParam(int32_t(typeId)) : 0;
}

int32_t CCabinetControl::GetSelectedMaxLuminance()
{
    // Starting from 0 ignores types without a positive luminance. Types with 800 and 1200 give
    // 1200; if no type has a positive value, or nothing is selected, the default constant is
    // returned.
    int32_t largest = 0;
    for (const SCabinetParam& type : SelectedCabinetTypes()) {
        if (type.maxLuminance > largest)
            largest = type.maxLuminance;
    }
    return largest > 0 ? largest : kDefaultMaxLuminance;
}

int32_t CCabinetControl::GetSelectedGammaSupport()
{
    // The first nonzero value in selection order decides, not the largest: 0, 2, 1 gives 2.
    // Reordering the selection can therefore change the answer.
    for (const SCabinetParam& type : SelectedCabinetTypes()) {
        if (type.iSupportGamma != 0)
            return type.iSupportGamma;
    }
    return 0;
}
