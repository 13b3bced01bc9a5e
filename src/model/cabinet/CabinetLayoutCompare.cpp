// Copying, comparing and diffing two cabinet layouts. Each side is copied
// out under its own lock and the work is done on the copies, so no thread
// ever holds the locks of two layouts at once (copies in opposite directions
// on two threads cannot deadlock).
#include <algorithm>
#include <set>
#include <utility>

#include "VelmoraTQModel/CabinetLayoutCommands.h"
#include "cabinet/CabinetLayout.h"
#include "features/Failover.h"
#include "features/OutputPort.h"
#include "features/ScaledValue.h"

using tqmodel::ScaleToInt;

// One moment's copy of a layout's contents, owned by the caller and usable without any lock. The
// type flags are left out, so they count neither in a comparison nor in a diff.
struct CCabinetLayout::Snapshot {
    std::map<SUUID, SLayerInfo> layers;
    std::map<SUUID, SGroupInfo> groups;
    std::vector<SCabinetInfo> cabinets;  // id order
    std::map<uint32_t, SCabinetParamEntry> params;
};

// The read lock is held just for the copying, so all four parts come from the same moment. The
// caller can then read, filter or move from the result without affecting the layout.
CCabinetLayout::Snapshot CCabinetLayout::TakeSnapshot() const
{
    Snapshot s;
    CReadLockGuard guard(&m_lock);
    s.layers = m_layers;
    s.groups = m_groups;
    // Reserving first avoids repeated reallocation while the cabinets are appended one at a time
    // under the lock. The store's own order is kept, and both the merge walk and AssignSorted rely
    // on it being id order.
    s.cabinets.reserve(m_cabinets.Size());
    for (size_t n = 0; n < m_cabinets.Size(); ++n)
        s.cabinets.push_back(m_cabinets.At(n));
    s.params = m_params;
    return s;
}

namespace {

bool SameLayer(const SLayerInfo& a, const SLayerInfo& b)
{
    return a.id == b.id && a.name == b.name && a.zOrder == b.zOrder && a.bShow == b.bShow;
}

bool SameGroup(const SGroupInfo& a, const SGroupInfo& b)
{
    return a.id == b.id && a.name == b.name && a.color == b.color && a.LockOnOff == b.LockOnOff &&
           a.PositonX == b.PositonX && a.PositonY == b.PositonY && a.overrideColor == b.overrideColor &&
           a.overrideGain == b.overrideGain && a.bMarked == b.bMarked;
}

bool SameCabinet(const SCabinetInfo& a, const SCabinetInfo& b)
{
    return a.id == b.id && a.PortIndex == b.PortIndex && a.ZOrder == b.ZOrder && a.BelongLayer == b.BelongLayer &&
           a.BelongGroup == b.BelongGroup && a.ParamType == b.ParamType && a.PositonX == b.PositonX &&
           a.PositonY == b.PositonY && a.Width == b.Width && a.Height == b.Height && a.LockOnOff == b.LockOnOff &&
           a.LayoutIndex == b.LayoutIndex && a.overrideGain == b.overrideGain && a.bMarked == b.bMarked;
}

// The use count takes part, so two layouts with identical type records but different numbers of
// cabinets using them do not compare equal.
bool SameEntry(const SCabinetParamEntry& a, const SCabinetParamEntry& b)
{
    return a.count == b.count && a.param == b.param;
}

// Same keys in the same order and pairwise equal values.
template <class Map, class Same>
bool SameMap(const Map& a, const Map& b, Same same)
{
    return tqrec::SameMaps(a, b, same);
}

// Comparing position by position is enough because both lists are in id order: the same cabinets
// stand at the same places. The size check comes first so that b[i] stays within range.
bool SameCabinets(const std::vector<SCabinetInfo>& a, const std::vector<SCabinetInfo>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameCabinet(a[i], b[i]))
            return false;
    }
    return true;
}

std::string Text(const SUUID& id) { return tq::GuidToText(id); }

// The four gains travel as integers in hundredths, so a gain of 0.5 goes out as 50. The enable
// flag is copied unscaled.
SCmdOverrideGain GainCommand(const SOverrideGain& g)
{
    SCmdOverrideGain c;
    c.GainEnable = g.GainEnable;
    c.intensity = ScaleToInt(g.iIntensityGain, 100.0);
    c.red = ScaleToInt(g.iRedGain, 100.0);
    c.green = ScaleToInt(g.iGreenGain, 100.0);
    c.blue = ScaleToInt(g.iBlueGain, 100.0);
    return c;
}

// Flattens a type's color space into 25 integers whose meaning depends on position alone: 0 the
// type id, 1 the selected space, 2 to 7 red, 8 to 13 green, 14 to 19 blue, 20 to 23 white, 24 full
// color. Inserting or swapping an entry shifts the meaning of those after it.
SCmdParamColorSpace ColorSpaceCommand(uint32_t typeId, const SCabinetColorSpace& s)
{
    // The coordinates and luminance values keep five decimal places as integers: 0.25 becomes
    // 25000.
    constexpr double k = 100000.0;
    SCmdParamColorSpace c;
    // The cast on the type id is required, since a brace list rejects the narrowing from unsigned
    // to signed. Too many entries fail to compile, but too few would silently leave zeros at the
    // end.
    const int32_t values[25] = {int32_t(typeId),
                                s.eColorSpaceSelected,
                                s.redSpace,
                                ScaleToInt(s.achievaleRedX, k),
                                ScaleToInt(s.achievaleRedY, k),
                                ScaleToInt(s.achievaleRedL, k),
                                ScaleToInt(s.customRedX, k),
                                ScaleToInt(s.customRedY, k),
                                s.greenSpace,
                                ScaleToInt(s.achievaleGreenX, k),
                                ScaleToInt(s.achievaleGreenY, k),
                                ScaleToInt(s.achievaleGreenL, k),
                                ScaleToInt(s.customGreenX, k),
                                ScaleToInt(s.customGreenY, k),
                                s.blueSpace,
                                ScaleToInt(s.achievaleBlueX, k),
                                ScaleToInt(s.achievaleBlueY, k),
                                ScaleToInt(s.achievaleBlueL, k),
                                ScaleToInt(s.customBlueX, k),
                                ScaleToInt(s.customBlueY, k),
                                s.whiteSpace,
                                ScaleToInt(s.achievaleWhiteX, k),
                                ScaleToInt(s.achievaleWhiteY, k),
                                ScaleToInt(s.achievaleWhiteL, k),
                                ScaleToInt(s.fullColor, 1.0)};
    for (int i = 0; i < 25; ++i)
        c.values[i] = values[i];
    return c;
}

// The command gets its own copies, with ids as text, so it stays valid after the snapshot it was
// built from is gone.
SCmdCabinet CabinetCommand(const SCabinetInfo& b)
{
    SCmdCabinet c;
    c.id = Text(b.id);
    c.PortIndex = b.PortIndex;
    c.LayoutIndex = b.LayoutIndex;
    c.ZOrder = b.ZOrder;
    c.BelongLayer = Text(b.BelongLayer);
    c.BelongGroup = Text(b.BelongGroup);
    c.ParamType = int32_t(b.ParamType);
    c.PositonX = b.PositonX;
    c.PositonY = b.PositonY;
    c.Width = b.Width;
    c.Height = b.Height;
    return c;
}

// The three passes of a section: items only B has (in B's order), items
// only A has (in A's order), then items both have (in B's order).
template <class Map, class OnlyB, class OnlyA, class Both>
void WalkSection(const Map& a, const Map& b, OnlyB onlyB, OnlyA onlyA, Both both)
{
    // With A holding keys 1 and 2 and B holding 2 and 3, the calls are onlyB for 3, onlyA for 1,
    // then both for 2. onlyA receives just the key, while onlyB receives the whole value.
    for (const auto& entry : b) {
        if (!a.count(entry.first))
            onlyB(entry.second);
    }
    for (const auto& entry : a) {
        if (!b.count(entry.first))
            onlyA(entry.first);
    }
    for (const auto& entry : b) {
        const auto held = a.find(entry.first);
        // This is called for equal items too, so the callback has to compare the fields itself and
        // stay silent when nothing differs.
        if (held != a.end())
            both(held->second, entry.second);
    }
}

void LayerDifferences(const std::map<SUUID, SLayerInfo>& a, const std::map<SUUID, SLayerInfo>& b,
                      SDeviceCommandList& out)
{
    if (SameMap(a, b, SameLayer))
        return;
    WalkSection(
        a, b,
        [&](const SLayerInfo& l) {
            // The add command already carries name, order and visibility, so a new layer needs no
            // further set commands.
            out.emplace_back(kCmdAddNewLayer, SCmdNewLayer{Text(l.id), l.name, l.zOrder, l.bShow});
        },
        [&](const SUUID& id) { out.emplace_back(kCmdDeleteLayer, SCmdId{Text(id)}); },
        [&](const SLayerInfo& la, const SLayerInfo& lb) {
            // One command goes out per differing field, each with B's value. A layer that differs
            // in name and order yields two commands, an unchanged one yields none.
            const std::string id = Text(lb.id);
            if (la.name != lb.name)
                out.emplace_back(kCmdSetLayerName, SCmdIdName{id, lb.name});
            if (la.zOrder != lb.zOrder)
                out.emplace_back(kCmdSetLayersZorder, SCmdIdInt{id, lb.zOrder});
            if (la.bShow != lb.bShow)
                out.emplace_back(kCmdSetLayersShow, SCmdIdFlag{id, lb.bShow});
        });
}

void GroupDifferences(const std::map<SUUID, SGroupInfo>& a, const std::map<SUUID, SGroupInfo>& b,
                      SDeviceCommandList& out)
{
    if (SameMap(a, b, SameGroup))
        return;
    WalkSection(
        a, b,
        [&](const SGroupInfo& g) {
            out.emplace_back(kCmdAddNewGroup, SCmdNewGroup{Text(g.id), g.name, g.color.groupColorR,
                                                           g.color.groupColorG, g.color.groupColorB, g.PositonX,
                                                           g.PositonY});
        },
        [&](const SUUID& id) { out.emplace_back(kCmdDeleteGroup, SCmdId{Text(id)}); },
        [&](const SGroupInfo& ga, const SGroupInfo& gb) {
            const std::string id = Text(gb.id);
            if (ga.name != gb.name)
                out.emplace_back(kCmdSetGroupName, SCmdIdName{id, gb.name});
            if (ga.color != gb.color) {
                out.emplace_back(kCmdSetGroupColor, SCmdGroupColor{id, gb.color.groupColorR, gb.color.groupColorG,
                                                                   gb.color.groupColorB, gb.color.alpha});
            }
            if (ga.LockOnOff != gb.LockOnOff)
                out.emplace_back(kCmdSetGroupLock, SCmdIdFlag{id, gb.LockOnOff});
            // The command holds both coordinates, so a change in one sends both: moving from 10,
            // 20 to 10, 50 sends 10 and 50.
            if (ga.PositonX != gb.PositonX || ga.PositonY != gb.PositonY)
                out.emplace_back(kCmdSetGroupPositon, SCmdIdPosition{id, gb.PositonX, gb.PositonY});
            // The override settings travel as one block, so a change in a single member resends
            // them all, with gamma in hundredths: 2.5 goes out as 250.
            if (ga.overrideColor != gb.overrideColor) {
                const SOverrideColor& c = gb.overrideColor;
                out.emplace_back(kCmdSetGroupOverrideColor,
                                 SCmdGroupOverrideColor{id, c.ColorBEnable, c.iBrightness, c.bOverdriveEnable,
                                                        c.iColorTemperature, ScaleToInt(c.dGamma, 100.0), c.bGRADIX,
                                                        c.bGrayscaleRefinement});
            }
            if (ga.overrideGain != gb.overrideGain) {
                out.emplace_back(kCmdSetGroupOverrideGain,
                                 SCmdGroupOverrideGain{id, GainCommand(gb.overrideGain)});
            }
        });
}

// Both lists are in id order: one merge walk finds the cabinets only B has,
// only A has, and those both have.
void CabinetDifferences(const std::vector<SCabinetInfo>& a, const std::vector<SCabinetInfo>& b,
                        SDeviceCommandList& out)
{
    if (SameCabinets(a, b))
        return;
    // Additions and deletions are collected and sent as one command each, whereas changes to
    // cabinets on both sides go out separately per cabinet and field.
    std::vector<SCmdCabinet> added;
    SCmdIds deleted;
    // The pointers refer to elements of a and b. They stay valid because neither vector is changed
    // while this function runs.
    std::vector<std::pair<const SCabinetInfo*, const SCabinetInfo*>> common;
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() || j < b.size()) {
        // With ids 1, 3 in a and 2, 3 in b, the walk deletes 1, adds 2 and pairs 3. The end checks
        // must precede the id comparisons, since they keep a[i] and b[j] from being read past the
        // end. If b is used up, the loop condition guarantees that a still has an element.
        if (j == b.size() || (i < a.size() && a[i].id < b[j].id)) {
            deleted.ids.push_back(Text(a[i].id));
            ++i;
        } else if (i == a.size() || b[j].id < a[i].id) {
            added.push_back(CabinetCommand(b[j]));
            ++j;
        } else {
            // Neither id is smaller here, so both entries are the same cabinet. Identical pairs
            // are dropped, and both indexes advance either way.
            if (!SameCabinet(a[i], b[j]))
                common.emplace_back(&a[i], &b[j]);
            ++i;
            ++j;
        }
    }
    // An empty list produces no command at all. Both lists are moved into their commands and are
    // not used afterwards.
    if (!added.empty())
        out.emplace_back(kCmdAddMultiCabinet, std::move(added));
    if (!deleted.ids.empty())
        out.emplace_back(kCmdDeleteCabinet, std::move(deleted));
    for (const auto& pair : common) {
        const SCabinetInfo& ca = *pair.first;
        const SCabinetInfo& cb = *pair.second;
        const std::string id = Text(cb.id);
        if (ca.ZOrder != cb.ZOrder)
            out.emplace_back(kCmdSetCabinetZOrder, SCmdIdInt{id, cb.ZOrder});
        // The inner braces build a list with one id: the command can name several cabinets, but
        // here each changed cabinet gets its own.
        if (ca.BelongLayer != cb.BelongLayer)
            out.emplace_back(kCmdSetCabinetBelongLayer, SCmdCabinetsId{{id}, Text(cb.BelongLayer)});
        if (ca.BelongGroup != cb.BelongGroup)
            out.emplace_back(kCmdSetCabinetBelongGroup, SCmdCabinetsId{{id}, Text(cb.BelongGroup)});
        // The type command also carries width and height, so B's size goes along with the new
        // type.
        if (ca.ParamType != cb.ParamType) {
            out.emplace_back(kCmdSetCabinetParamType,
                             SCmdCabinetsParamType{{id}, int32_t(cb.ParamType), cb.Width, cb.Height});
        }
        if (ca.PositonX != cb.PositonX || ca.PositonY != cb.PositonY) {
            out.emplace_back(kCmdSetCabinetPosition,
                             std::vector<SCmdIdPosition>{SCmdIdPosition{id, cb.PositonX, cb.PositonY}});
        }
        if (ca.LayoutIndex != cb.LayoutIndex)
            out.emplace_back(kCmdSetCabinetStringIndex, std::vector<SCmdIdInt>{SCmdIdInt{id, cb.LayoutIndex}});
        if (ca.LockOnOff != cb.LockOnOff)
            out.emplace_back(kCmdSetCabinetLocked, SCmdCabinetsFlag{{id}, cb.LockOnOff});
        if (ca.overrideGain != cb.overrideGain) {
            out.emplace_back(kCmdSetCabinetOverrideGain,
                             SCmdCabinetsOverrideGain{{id}, GainCommand(cb.overrideGain)});
        }
    }
}

void ParamDifferences(const std::map<uint32_t, SCabinetParamEntry>& a,
                      const std::map<uint32_t, SCabinetParamEntry>& b, SDeviceCommandList& out)
{
    if (SameMap(a, b, SameEntry))
        return;
    // Types are matched by map key, while the id sent is the paramID stored in the record. Each
    // type that only B has gets its own command with a one-element list.
    for (const auto& entry : b) {
        if (!a.count(entry.first)) {
            out.emplace_back(kCmdSetUsedParamColorSpace,
                             std::vector<SCmdParamColorSpace>{
                                 ColorSpaceCommand(entry.second.param.paramID, entry.second.param.colorSpace)});
        }
    }
}

} // namespace

void CCabinetLayout::CopyTo(CCabinetLayout* target) const
{
    // Copying a layout onto itself must stop here: the steps below would clear its type flags and
    // could drop its cabinets on backup ports.
    if (!target || target == this)
        return;
    Snapshot source = TakeSnapshot();

    // While the target is the main processor of a fail-over pair (role 0),
    // cabinets on its backup ports stay out.
    std::set<int32_t> backupPorts;
    // The role and ports are the target's, not this layout's, and they are read before the
    // target's lock is taken. Without an output port object the set stays empty and every cabinet
    // is copied.
    if (target->FailOverRole() == 0 && target->m_outputPorts) {
        COutputPort& ports = *target->m_outputPorts;
        const int32_t count = ports.GetPortMaskCount();
        for (int32_t i = 0; i < count; ++i) {
            const SOutputMask mask = ports.GetPortMaskAt(i);
            if (ports.IsPortBackup(mask))
                backupPorts.insert(mask.globalPortIndex);
        }
    }

    if (!backupPorts.empty()) {
        // Removal keeps the remaining cabinets in their relative order, so the list is still
        // sorted by id when AssignSorted receives it. If port 3 is a backup, cabinets on ports 1,
        // 3, 2 shrink to those on 1 and 2.
        auto& list = source.cabinets;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const SCabinetInfo& c) { return backupPorts.count(c.PortIndex) > 0; }),
                   list.end());
    }

    // One write lock spans all the assignments, so a concurrent snapshot of the target sees either
    // the old content or the new, never a mixture. The source parts can be moved because they
    // belong to this call alone.
    CWriteLockGuard guard(&target->m_lock);
    target->m_layers = std::move(source.layers);
    target->m_groups = std::move(source.groups);
    target->m_cabinets.AssignSorted(std::move(source.cabinets));
    target->m_params = std::move(source.params);
    // The snapshot carries no type flags, so the target's old ones are dropped rather than left
    // attached to the new content.
    target->m_typeFlags.clear();
}

// The snapshots are taken one after the other, so the answer describes two nearby moments and may
// be outdated once returned if other threads are editing.
bool CCabinetLayout::IsEqual(const CCabinetLayout* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    const Snapshot a = TakeSnapshot();
    const Snapshot b = other->TakeSnapshot();
    return SameMap(a.layers, b.layers, SameLayer) && SameMap(a.groups, b.groups, SameGroup) &&
           SameCabinets(a.cabinets, b.cabinets) && SameMap(a.params, b.params, SameEntry);
}

// This layout is side A and other is side B: if only other has a given layer the result adds it,
// and calling the other way round deletes it. A null other gives the same empty list as an equal
// one, so callers cannot tell the two apart.
SDeviceCommandList CCabinetLayout::GetDifferences(const CCabinetLayout* other) const
{
    SDeviceCommandList out;
    if (!other || other == this)
        return out;
    const Snapshot a = TakeSnapshot();
    const Snapshot b = other->TakeSnapshot();
    // Layers and groups come before cabinets, so the command that creates a layer or group stands
    // ahead of the cabinet commands that name it.
    LayerDifferences(a.layers, b.layers, out);
    GroupDifferences(a.groups, b.groups, out);
    CabinetDifferences(a.cabinets, b.cabinets, out);
    ParamDifferences(a.params, b.params, out);
    return out;
}
