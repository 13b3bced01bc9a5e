/*
 * Holds the layers, groups and cabinets of a screen layout in memory, together with one parameter
 * entry for each cabinet type in use. The public methods take m_lock themselves, for reading or
 * writing, and hand out copies, so no pointer into the containers leaves the class. The private
 * helpers take no lock and count on their caller's. Adding, deleting or retyping a cabinet goes
 * through CountType and ReleaseType, which keep the parameter entries in step. Card status is
 * looked up through the cabinet's port and chain index, which is counted from the other end when
 * the failover role is 2.
 */
#include "cabinet/CabinetLayout.h"

#include <algorithm>
#include <iterator>

#include "VelmoraTQModel/PackedValue.h"
#include "cabinet/CabinetLibraryData.h"
#include "cabinet/GamutValues.h"
#include "features/Failover.h"
#include "status/RcvStatusData.h"

using tqmodel::HighHalf;
using tqmodel::LowHalf;
using tqmodel::PackPair;

namespace {

// Parsed anew by DefaultLayerId on each call, so the constructor and later callers get the same
// id.
constexpr const char* kDefaultLayerIdText = "DB0954DB-19A5-40CC-AD62434FBED000F1";
constexpr const char* kDefaultLayerName = "Tier 1";

// Gives a pointer into the map, or null for an absent key. The pointer is valid only while the
// caller holds the lock and the entry is not erased.
template <class Map>
typename Map::mapped_type* FindIn(Map& map, const typename Map::key_type& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, const typename Map::key_type& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
// These overloads let SetMember, GetMember and the packed versions work on the cabinet store as on
// the maps. They must stay above those templates, because argument-dependent lookup does not
// search an unnamed namespace.
SCabinetInfo* FindIn(CCabinetStore& store, const SUUID& id) { return store.Find(id); }
const SCabinetInfo* FindIn(const CCabinetStore& store, const SUUID& id) { return store.Find(id); }

// Stores value into held when it differs; true then.
template <class T>
bool Change(T& held, const T& value)
{
    // The setters return this result, so their callers can tell a real change from storing the
    // same value again.
    if (held == value)
        return false;
    held = value;
    return true;
}

// Keeps the value argument out of template deduction, so that T comes from the member pointer
// alone. Without it, GetCabinetParamType, which passes a plain 0 for a uint32_t member, would give
// two conflicting types and not compile.
template <class T>
struct Plain {
    using type = T;
};

// One member of the record with that id: changed only when the record
// exists and the value differs; read as the fallback when it is absent.
template <class Records, class Record, class T>
bool SetMember(Records& records, const SUUID& id, T Record::*member, const typename Plain<T>::type& value)
{
    // False therefore has two meanings, an unknown id or an equal value, and the caller cannot
    // tell them apart from the result.
    Record* record = FindIn(records, id);
    return record && Change(record->*member, value);
}
// Returns a copy, so the value stays usable after the lock is released. The fallback is chosen by
// each getter and can look like a real value.
template <class Records, class Record, class T>
T GetMember(const Records& records, const SUUID& id, T Record::*member, const typename Plain<T>::type& fallback)
{
    const Record* record = FindIn(records, id);
    return record ? record->*member : fallback;
}

// Two int32 members set and read as one packed value (first in the low half).
template <class Records, class Record>
bool SetPacked(Records& records, const SUUID& id, int32_t Record::*low, int32_t Record::*high, uint64_t packed)
{
    // Both halves are compared before either is written: a pair with just one differing half still
    // counts as one change, and an equal pair leaves the record alone.
    Record* record = FindIn(records, id);
    if (!record)
        return false;
    const int32_t first = LowHalf(packed);
    const int32_t second = HighHalf(packed);
    if (record->*low == first && record->*high == second)
        return false;
    record->*low = first;
    record->*high = second;
    return true;
}
// The reverse of SetPacked, with the low member in the low half. An absent id gives 0.
template <class Records, class Record>
uint64_t GetPacked(const Records& records, const SUUID& id, int32_t Record::*low, int32_t Record::*high)
{
    const Record* record = FindIn(records, id);
    return record ? PackPair(record->*low, record->*high) : 0;
}

} // namespace

SUUID CCabinetLayout::DefaultLayerId()
{
    SUUID id;
    tq::GuidFromText(kDefaultLayerIdText, id);
    return id;
}

// A new layout has one layer, so cabinets can be assigned to it at once. The library, failover and
// status pointers may be null: the helpers that use them check first.
CCabinetLayout::CCabinetLayout(CCabinetLibraryData* library, COutputPort* outputPorts, CFailover* failover,
                               CRcvStatusData* rcvStatus)
    : m_library(library), m_outputPorts(outputPorts), m_failover(failover), m_rcvStatus(rcvStatus)
{
    SLayerInfo layer;
    layer.id = DefaultLayerId();
    layer.name = kDefaultLayerName;
    m_layers[layer.id] = layer;
}

CCabinetLayout::~CCabinetLayout() { Clear(); }

// --- layers ------------------------------------------------------------------

bool CCabinetLayout::AddLayer(SLayerInfo layer)
{
    // A layer with the same id is replaced. std::move is only a cast here, and the contents move
    // in the assignment, after the key has been looked up.
    CWriteLockGuard guard(&m_lock);
    m_layers[layer.id] = std::move(layer);
    return true;
}

// Removes a layer and closes the gap in the stacking order: with z-orders 0, 1 and 2, deleting the
// layer at 1 moves the one at 2 down to 1. Cabinets that name the layer keep its id.
bool CCabinetLayout::DeleteLayer(SUUID id)
{
    CWriteLockGuard guard(&m_lock);
    const auto it = m_layers.find(id);
    if (it == m_layers.end())
        return false;
    const int32_t z = it->second.zOrder;
    for (auto& entry : m_layers) {
        if (entry.first != id && entry.second.zOrder > z)
            --entry.second.zOrder;
    }
    m_layers.erase(it);
    return true;
}

int32_t CCabinetLayout::GetLayerCount()
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_layers.size());
}

// The index counts in the container's own order, not by zOrder, and an index can point to another
// layer after one is added or deleted. An index out of range gives a default id.
SUUID CCabinetLayout::GetLayerAt(int32_t index)
{
    CReadLockGuard guard(&m_lock);
    if (index < 0 || size_t(index) >= m_layers.size())
        return SUUID();
    return std::next(m_layers.begin(), index)->first;
}

SLayerInfo CCabinetLayout::GetLayer(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    const SLayerInfo* layer = FindIn(m_layers, id);
    return layer ? *layer : SLayerInfo();
}

// Walks the container backwards and appends to out without clearing it, unlike GetGroupList.
// Entries already in out stay in front.
bool CCabinetLayout::GetLayerList(LayerInfoList& out)
{
    CReadLockGuard guard(&m_lock);
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        out.push_back(it->second);
    return true;
}

// An equal name returns false like an unknown id; the same holds for the other setters built on
// SetMember.
bool CCabinetLayout::SetLayerName(SUUID id, std::string name)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_layers, id, &SLayerInfo::name, name);
}

std::string CCabinetLayout::GetLayerName(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_layers, id, &SLayerInfo::name, std::string());
}

// Sets this layer's value only. Other layers are not shifted, so two may end up with equal
// z-orders.
bool CCabinetLayout::SetLayerZOrder(SUUID id, int32_t zOrder)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_layers, id, &SLayerInfo::zOrder, zOrder);
}

int32_t CCabinetLayout::GetLayerZOrder(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_layers, id, &SLayerInfo::zOrder, 0);
}

bool CCabinetLayout::SetLayersShow(SUUID id, bool show)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_layers, id, &SLayerInfo::bShow, show);
}

// An unknown layer reads as shown.
bool CCabinetLayout::GetLayersShow(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_layers, id, &SLayerInfo::bShow, true);
}

// --- groups ------------------------------------------------------------------

bool CCabinetLayout::AddGroup(SGroupInfo group)
{
    CWriteLockGuard guard(&m_lock);
    m_groups[group.id] = std::move(group);
    return true;
}

// Only the group record goes. Its cabinets keep the id in BelongGroup, but GetCabinetListOfGroup
// refuses it from then on.
bool CCabinetLayout::DeleteGroup(SUUID id)
{
    CWriteLockGuard guard(&m_lock);
    return m_groups.erase(id) > 0;
}

// False means there was nothing to clear.
bool CCabinetLayout::ClearGroups()
{
    CWriteLockGuard guard(&m_lock);
    if (m_groups.empty())
        return false;
    m_groups.clear();
    return true;
}

int32_t CCabinetLayout::GetGroupCount()
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_groups.size());
}

SUUID CCabinetLayout::GetGroupAt(int32_t index)
{
    CReadLockGuard guard(&m_lock);
    if (index < 0 || size_t(index) >= m_groups.size())
        return SUUID();
    return std::next(m_groups.begin(), index)->first;
}

// An unknown id gives a default record, so a caller that must know whether the group exists cannot
// rely on this alone.
SGroupInfo CCabinetLayout::GetGroup(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    const SGroupInfo* group = FindIn(m_groups, id);
    return group ? *group : SGroupInfo();
}

// Clears out first, so the result holds exactly the groups present under this one lock.
void CCabinetLayout::GetGroupList(GroupInfoList& out)
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    out.reserve(m_groups.size());
    for (const auto& entry : m_groups)
        out.push_back(entry.second);
}

bool CCabinetLayout::SetGroupMarked(SUUID id, bool marked)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_groups, id, &SGroupInfo::bMarked, marked);
}

bool CCabinetLayout::GetGroupMarked(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_groups, id, &SGroupInfo::bMarked, false);
}

bool CCabinetLayout::SetGroupName(SUUID id, std::string name)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_groups, id, &SGroupInfo::name, name);
}

std::string CCabinetLayout::GetGroupName(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_groups, id, &SGroupInfo::name, std::string());
}

bool CCabinetLayout::SetGroupColor(SUUID id, SGroupColor color)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_groups, id, &SGroupInfo::color, color);
}

SGroupColor CCabinetLayout::GetGroupColor(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_groups, id, &SGroupInfo::color, SGroupColor());
}

bool CCabinetLayout::SetGroupLock(SUUID id, bool locked)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_groups, id, &SGroupInfo::LockOnOff, locked);
}

// An unknown group reads as locked, while GetCabinetLocked gives false for an unknown cabinet.
bool CCabinetLayout::GetGroupLock(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_groups, id, &SGroupInfo::LockOnOff, true);
}

// X travels in the low half and Y in the high half, the same order that GetGroupPositon returns.
bool CCabinetLayout::SetGroupPositon(SUUID id, uint64_t position)
{
    CWriteLockGuard guard(&m_lock);
    return SetPacked(m_groups, id, &SGroupInfo::PositonX, &SGroupInfo::PositonY, position);
}

uint64_t CCabinetLayout::GetGroupPositon(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetPacked(m_groups, id, &SGroupInfo::PositonX, &SGroupInfo::PositonY);
}

bool CCabinetLayout::SetGroupOverrideColor(SUUID id, SOverrideColor color)
{
    CWriteLockGuard guard(&m_lock);
    SGroupInfo* group = FindIn(m_groups, id);
    // The type's own != decides whether this is a change, so a member that it does not compare is
    // stored only along with a difference it does see.
    if (!group || !(group->overrideColor != color))
        return false;
    group->overrideColor = color;  // the whole record, iMaxBrightness with it
    return true;
}

SOverrideColor CCabinetLayout::GetGroupOverrideColor(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_groups, id, &SGroupInfo::overrideColor, SOverrideColor());
}

bool CCabinetLayout::SetGroupOverrideGain(SUUID id, SOverrideGain gain)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_groups, id, &SGroupInfo::overrideGain, gain);
}

SOverrideGain CCabinetLayout::GetGroupOverrideGain(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_groups, id, &SGroupInfo::overrideGain, SOverrideGain());
}

// --- receiving-card status ---------------------------------------------------

int32_t CCabinetLayout::FailOverRole() const { return m_failover ? m_failover->GetFailOverRole() : 0; }

// A negative port stands for the whole layout, as in GetCabinetListOfPort. The caller holds
// m_lock.
int32_t CCabinetLayout::CountOnPort(int32_t port) const
{
    return int32_t(port < 0 ? m_cabinets.Size() : m_cabinets.CountOnPort(port));
}

// Finds the status of the card that drives a cabinet. The caller holds m_lock and passes the
// mirroring in, so one role value serves a whole loop.
bool CCabinetLayout::ReadCardOf(const SCabinetInfo& cabinet, bool mirrored, SReceiverStatus& out) const
{
    if (!m_rcvStatus)
        return false;
    int32_t index = cabinet.LayoutIndex;
    if (mirrored) {
        const int32_t count = CountOnPort(cabinet.PortIndex);
        // Counts from the other end of the port's chain: with 5 cabinets, index 1 becomes 3 and
        // index 4 becomes 0. An index outside the chain becomes -1 and is still passed on to the
        // status lookup.
        index = (index < 0 || index >= count) ? -1 : count - index - 1;
    }
    return m_rcvStatus->GetRcvStatusByIndex(cabinet.PortIndex, index, out);
}

// Applies the same mirroring as ReadCardOf to a bare index. A negative index gives -1 in any role,
// while an index past the end gives -1 only when mirrored and is otherwise returned unchanged.
int32_t CCabinetLayout::ConvertRcvIndex(int32_t port, int32_t index)
{
    // The role is asked for before m_lock is taken, so the layout is not locked during the call to
    // the failover object.
    const bool mirrored = FailOverRole() == 2;
    CReadLockGuard guard(&m_lock);
    if (index < 0)
        return -1;
    if (!mirrored)
        return index;
    const int32_t count = CountOnPort(port);
    return index >= count ? -1 : count - index - 1;
}

// Needs a known cabinet with a chain index of 0 or more. The status is filled in a local first, so
// out keeps its content when false is returned.
bool CCabinetLayout::GetCabinetRcvStatus(SUUID cabinetId, SReceiverStatus& out)
{
    const bool mirrored = FailOverRole() == 2;
    CReadLockGuard guard(&m_lock);
    const SCabinetInfo* cabinet = m_cabinets.Find(cabinetId);
    if (!cabinet || cabinet->LayoutIndex < 0)
        return false;
    SReceiverStatus status;
    if (!ReadCardOf(*cabinet, mirrored, status))
        return false;
    out = std::move(status);
    return true;
}

bool CCabinetLayout::GetGroupRcvStatusList(SUUID groupId, RcvStatusList& out)
{
    CabinetInfoList cabinets;
    // Called before this method takes its own guard, because it locks m_lock itself. An unknown
    // group and a group without cabinets both end here with false.
    if (!GetCabinetListOfGroup(groupId, cabinets) || cabinets.empty())
        return false;
    const bool mirrored = FailOverRole() == 2;
    CReadLockGuard guard(&m_lock);
    for (const auto& cabinet : cabinets) {
        SReceiverStatus status;
        if (ReadCardOf(cabinet, mirrored, status))
            out.push_back(std::move(status));
    }
    // Cabinets without a readable card are skipped, so true means at least one entry, not one for
    // each cabinet. out is not cleared here, and entries it already held count too.
    return !out.empty();
}

bool CCabinetLayout::GetTypeRcvStatusList(int32_t typeId, RcvStatusList& out)
{
    CReadLockGuard guard(&m_lock);
    bool any = false;
    for (size_t n = 0; n < m_cabinets.Size(); ++n) {
        const SCabinetInfo& cabinet = m_cabinets.At(n);
        // The type is stored unsigned, so the argument is converted before it is compared.
        if (cabinet.ParamType != uint32_t(typeId))
            continue;
        any = true;
        // The chain is never counted from the other end here.
        SReceiverStatus status;
        if (ReadCardOf(cabinet, false, status))
            out.push_back(std::move(status));
    }
    return any && !out.empty();
}

// --- cabinets ----------------------------------------------------------------

void CCabinetLayout::CountType(uint32_t typeId)
{
    // An entry already present is used as it is and the library is not asked. Parameters put in by
    // AddCabinetParam before the cabinets are added therefore take precedence over the library's.
    SCabinetParamEntry* entry = FindIn(m_params, typeId);
    if (entry) {
        ++entry->count;
        return;
    }
    if (!m_library)
        return;
    // The first cabinet of a type copies the library's record into the layout. Later changes
    // through SetUsedParamColorSpace touch that copy only.
    SCabinetParam param = m_library->GetPackageRecordAt(typeId);
    if (param.paramID == 0)
        return;  // the library does not define the type
    SCabinetParamEntry fresh;
    fresh.count = 1;
    fresh.param = std::move(param);
    m_params.emplace(typeId, std::move(fresh));
}

// Gives up one use of a type and drops its entry with the last one. A type without an entry is
// ignored, which matches CountType making none for a type the library does not define.
void CCabinetLayout::ReleaseType(uint32_t typeId)
{
    const auto it = m_params.find(typeId);
    if (it == m_params.end())
        return;
    if (--it->second.count <= 0)
        m_params.erase(it);
}

bool CCabinetLayout::AddCabinet(SCabinetInfo cabinet)
{
    CWriteLockGuard guard(&m_lock);
    // A held id is replaced: its type stays counted once, or its old type
    // gives up the count the new one takes.
    const SCabinetInfo* held = m_cabinets.Find(cabinet.id);
    // Worked out before Put, which may overwrite the record that held points to; for the same
    // reason the old type is released first. If a cabinet goes from type 7 to type 9, the count of
    // 7 falls by one and that of 9 rises by one.
    const bool sameType = held && held->ParamType == cabinet.ParamType;
    if (held && !sameType)
        ReleaseType(held->ParamType);
    m_cabinets.Put(cabinet);
    if (!sameType)
        CountType(cabinet.ParamType);
    return true;
}

bool CCabinetLayout::DeleteCabinet(SUUID id)
{
    CWriteLockGuard guard(&m_lock);
    // Remove hands the record back because its type is still needed after the cabinet has left the
    // store.
    SCabinetInfo removed;
    if (!m_cabinets.Remove(id, &removed))
        return false;
    ReleaseType(removed.ParamType);
    return true;
}

// With keepParams the parameter entries outlive the cabinets. An empty store returns false before
// that choice is looked at, so the entries then stay in either case.
bool CCabinetLayout::ClearCabinets(bool keepParams)
{
    CWriteLockGuard guard(&m_lock);
    if (m_cabinets.Empty())
        return false;
    m_cabinets.Clear();
    if (!keepParams)
        m_params.clear();
    return true;
}

int32_t CCabinetLayout::GetCabinetCount()
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_cabinets.Size());
}

// An unknown id gives a default record.
SCabinetInfo CCabinetLayout::GetCabinet(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    const SCabinetInfo* cabinet = m_cabinets.Find(id);
    return cabinet ? *cabinet : SCabinetInfo();
}

void CCabinetLayout::GetCabinetList(CabinetInfoList& out)
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    out.reserve(m_cabinets.Size());
    for (size_t n = 0; n < m_cabinets.Size(); ++n)
        out.push_back(m_cabinets.At(n));
}

// A negative port means all cabinets. That case is passed on before the guard is made, because
// GetCabinetList takes the lock itself.
void CCabinetLayout::GetCabinetListOfPort(int32_t port, CabinetInfoList& out)
{
    if (port < 0) {
        GetCabinetList(out);
        return;
    }
    CReadLockGuard guard(&m_lock);
    out.clear();
    out.reserve(m_cabinets.CountOnPort(port));
    m_cabinets.ForPort(port, [&out](const SCabinetInfo& cabinet) { out.push_back(cabinet); });
}

// out is cleared in either case. False means an unknown group; a known group without cabinets
// gives true and an empty list.
bool CCabinetLayout::GetCabinetListOfGroup(SUUID groupId, CabinetInfoList& out)
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    if (!m_groups.count(groupId))
        return false;
    for (size_t n = 0; n < m_cabinets.Size(); ++n) {
        if (m_cabinets.At(n).BelongGroup == groupId)
            out.push_back(m_cabinets.At(n));
    }
    return true;
}

// Computes the smallest rectangle around the cabinets of a port, or of the whole layout for a
// negative port. It works on copies, so the lock is not held during the loop. No cabinets gives a
// default rectangle.
SCabinetsRect CCabinetLayout::GetCabinetsRect(int32_t port)
{
    CabinetInfoList cabinets;
    GetCabinetListOfPort(port, cabinets);
    SCabinetsRect rect;
    if (cabinets.empty())
        return rect;
    // Sums are formed wide and kept as 32-bit values, so extreme positions
    // wrap instead of overflowing.
    rect = {cabinets[0].PositonX, cabinets[0].PositonY, cabinets[0].Width, cabinets[0].Height};
    // The rectangle starts as the first cabinet's own, so the origin is included only when a
    // cabinet covers it. Adding (-20, 10) sized 60 x 60 to (0, 0) sized 100 x 50 gives x -20, y 0,
    // width 120 and height 70.
    for (size_t i = 1; i < cabinets.size(); ++i) {
        const SCabinetInfo& c = cabinets[i];
        const int64_t left = std::min(rect.x, c.PositonX);
        const int64_t top = std::min(rect.y, c.PositonY);
        // The right and bottom edges are taken from the old x, y and size, so all four edges must
        // be known before rect is changed.
        const int64_t right = std::max(int64_t(c.PositonX) + c.Width, int64_t(rect.x) + rect.width);
        const int64_t bottom = std::max(int64_t(c.PositonY) + c.Height, int64_t(rect.y) + rect.height);
        rect.x = int32_t(left);
        rect.y = int32_t(top);
        rect.width = int32_t(uint32_t(uint64_t(right - left)));
        rect.height = int32_t(uint32_t(uint64_t(bottom - top)));
    }
    return rect;
}

// An unknown cabinet reads as port 0, the same as a cabinet that is on port 0.
int32_t CCabinetLayout::GetCabinetPortIndex(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::PortIndex, 0);
}

bool CCabinetLayout::SetCabinetMarked(SUUID id, bool marked)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_cabinets, id, &SCabinetInfo::bMarked, marked);
}

bool CCabinetLayout::GetCabinetMarked(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::bMarked, false);
}

bool CCabinetLayout::SetCabinetZOrder(SUUID id, int32_t zOrder)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_cabinets, id, &SCabinetInfo::ZOrder, zOrder);
}

int32_t CCabinetLayout::GetCabinetZOrder(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::ZOrder, 0);
}

// The layer id is stored without checking that such a layer exists.
bool CCabinetLayout::SetCabinetBelongLayer(SUUID id, SUUID layerId)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_cabinets, id, &SCabinetInfo::BelongLayer, layerId);
}

SUUID CCabinetLayout::GetCabinetBelongLayer(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::BelongLayer, SUUID());
}

// Likewise stored unchecked. Membership is held only in the cabinet, so no group record has to be
// updated.
bool CCabinetLayout::SetCabinetBelongGroup(SUUID id, SUUID groupId)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_cabinets, id, &SCabinetInfo::BelongGroup, groupId);
}

SUUID CCabinetLayout::GetCabinetBelongGroup(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::BelongGroup, SUUID());
}

// Unlike the setters built on SetMember, this returns true for any known cabinet, even when the
// type stays the same. ParamType must not be set in any other way, or the counts in m_params would
// no longer match the cabinets.
bool CCabinetLayout::SetCabinetParamType(SUUID id, int32_t typeId)
{
    CWriteLockGuard guard(&m_lock);
    SCabinetInfo* cabinet = m_cabinets.Find(id);
    if (!cabinet)
        return false;
    // The old type has to be released while the cabinet still holds it, before the next line
    // overwrites it.
    ReleaseType(cabinet->ParamType);
    cabinet->ParamType = uint32_t(typeId);
    CountType(cabinet->ParamType);
    return true;
}

uint32_t CCabinetLayout::GetCabinetParamType(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::ParamType, 0);
}

// Width is in the low half and height in the high half. An equal size returns false.
bool CCabinetLayout::SetCabinetSize(SUUID id, uint64_t size)
{
    CWriteLockGuard guard(&m_lock);
    return SetPacked(m_cabinets, id, &SCabinetInfo::Width, &SCabinetInfo::Height, size);
}

uint64_t CCabinetLayout::GetCabinetSize(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetPacked(m_cabinets, id, &SCabinetInfo::Width, &SCabinetInfo::Height);
}

bool CCabinetLayout::SetCabinetPosition(SUUID id, uint64_t position)
{
    CWriteLockGuard guard(&m_lock);
    return SetPacked(m_cabinets, id, &SCabinetInfo::PositonX, &SCabinetInfo::PositonY, position);
}

uint64_t CCabinetLayout::GetCabinetPosition(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetPacked(m_cabinets, id, &SCabinetInfo::PositonX, &SCabinetInfo::PositonY);
}

// Stores the cabinet's place in its port's chain, which ReadCardOf uses to find the card. A
// negative value makes GetCabinetRcvStatus return false.
bool CCabinetLayout::SetCabinetStringIndex(SUUID id, int32_t layoutIndex)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_cabinets, id, &SCabinetInfo::LayoutIndex, layoutIndex);
}

// An unknown cabinet gives 0, which is also the index of the first cabinet in a chain.
int32_t CCabinetLayout::GetCabinetStringIndex(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::LayoutIndex, 0);
}

bool CCabinetLayout::SetCabinetLocked(SUUID id, bool locked)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_cabinets, id, &SCabinetInfo::LockOnOff, locked);
}

bool CCabinetLayout::GetCabinetLocked(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::LockOnOff, false);
}

bool CCabinetLayout::SetCabinetOverrideGain(SUUID id, SOverrideGain gain)
{
    CWriteLockGuard guard(&m_lock);
    return SetMember(m_cabinets, id, &SCabinetInfo::overrideGain, gain);
}

SOverrideGain CCabinetLayout::GetCabinetOverrideGain(SUUID id)
{
    CReadLockGuard guard(&m_lock);
    return GetMember(m_cabinets, id, &SCabinetInfo::overrideGain, SOverrideGain());
}

// --- parameter entries -------------------------------------------------------

void CCabinetLayout::GetCabinetParamList(CabinetParamList& out)
{
    // Copies the parameters without their use counts, which GetCabinetCountOfParam gives.
    CReadLockGuard guard(&m_lock);
    out.clear();
    out.reserve(m_params.size());
    for (const auto& entry : m_params)
        out.push_back(entry.second.param);
}

SCabinetParam CCabinetLayout::GetCabinetParam(int32_t typeId)
{
    CReadLockGuard guard(&m_lock);
    const SCabinetParamEntry* entry = FindIn(m_params, uint32_t(typeId));
    return entry ? entry->param : SCabinetParam();
}

// The space belongs to the type's entry, so it applies to all cabinets of that type. True means
// the entry exists, even when the same space is stored again.
bool CCabinetLayout::SetUsedParamColorSpace(int32_t typeId, SCabinetColorSpace space)
{
    CWriteLockGuard guard(&m_lock);
    SCabinetParamEntry* entry = FindIn(m_params, uint32_t(typeId));
    if (!entry)
        return false;
    entry->param.colorSpace = space;
    return true;
}

// Only the gamut part of the type's colour space is handed to StoreAchievableGamut, whose result
// is returned. A type without an entry gives false.
bool CCabinetLayout::UpdateCabinetFromRcvStatus(int32_t typeId, SPColorGamutInfo gamut)
{
    CWriteLockGuard guard(&m_lock);
    SCabinetParamEntry* entry = FindIn(m_params, uint32_t(typeId));
    return entry && tqmodel::StoreAchievableGamut(entry->param.colorSpace, gamut);
}

// out is left untouched when the type has no entry, so the caller's initial value serves as the
// default.
void CCabinetLayout::GetUsedParamColorSpace(uint32_t typeId, SCabinetColorSpace& out)
{
    CReadLockGuard guard(&m_lock);
    const SCabinetParamEntry* entry = FindIn(m_params, typeId);
    if (entry)
        out = entry->param.colorSpace;
}

// The flags live apart from the parameter entries: releasing a type's last cabinet leaves its
// flag, and only Reset and Clear remove it.
bool CCabinetLayout::GetCabinetTypeFlag(int32_t typeId)
{
    CReadLockGuard guard(&m_lock);
    const bool* flag = FindIn(m_typeFlags, uint32_t(typeId));
    return flag ? *flag : false;
}

bool CCabinetLayout::SetCabinetTypeFlag(int32_t typeId, bool flag)
{
    CWriteLockGuard guard(&m_lock);
    // A first store returns true even for false, although the getter already gave false for the
    // absent flag. After that, only a differing value returns true.
    const auto inserted = m_typeFlags.emplace(uint32_t(typeId), flag);
    if (inserted.second)
        return true;
    return Change(inserted.first->second, flag);
}

// Gives the count kept by CountType and ReleaseType, without walking the cabinets. Cabinets of a
// type the library does not define are not counted here and give 0.
int32_t CCabinetLayout::GetCabinetCountOfParam(int32_t typeId)
{
    CReadLockGuard guard(&m_lock);
    const SCabinetParamEntry* entry = FindIn(m_params, uint32_t(typeId));
    return entry ? entry->count : 0;
}

// --- model-internal ----------------------------------------------------------

void CCabinetLayout::Reset(SUUID layerId, const std::string& layerName)
{
    // Clearing and adding the new layer happen under one guard, so no reader finds the layout
    // without its layer.
    CWriteLockGuard guard(&m_lock);
    m_layers.clear();
    m_groups.clear();
    m_cabinets.Clear();
    m_params.clear();
    m_typeFlags.clear();
    SLayerInfo layer;
    layer.id = layerId;
    layer.name = layerName;
    m_layers[layerId] = layer;
}

// Unlike Reset this leaves no layer at all, not even the default one.
void CCabinetLayout::Clear()
{
    CWriteLockGuard guard(&m_lock);
    m_layers.clear();
    m_groups.clear();
    m_cabinets.Clear();
    m_params.clear();
    m_typeFlags.clear();
}

// Cabinets keep the layer ids they name; only the layer records go.
bool CCabinetLayout::ClearLayers()
{
    CWriteLockGuard guard(&m_lock);
    if (m_layers.empty())
        return false;
    m_layers.clear();
    return true;
}

// The cabinets stay, but their types have no entry until CountType or AddCabinetParam makes one.
// The result is true even when there was nothing to clear.
bool CCabinetLayout::ClearCabinetParams()
{
    CWriteLockGuard guard(&m_lock);
    m_params.clear();
    return true;
}

bool CCabinetLayout::HasCabinetParam(uint32_t typeId)
{
    CReadLockGuard guard(&m_lock);
    return m_params.count(typeId) > 0;
}

// Puts in a type's parameters without counting a cabinet. An entry already present keeps its own
// parameters and count, and the result is true either way.
bool CCabinetLayout::AddCabinetParam(const SCabinetParam& param)
{
    CWriteLockGuard guard(&m_lock);
    if (!m_params.count(param.paramID)) {
        SCabinetParamEntry entry;
        entry.param = param;
        m_params.emplace(param.paramID, std::move(entry));
    }
    return true;
}
