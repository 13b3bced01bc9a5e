/*
 * Keeps output ports and fibre ports in two maps keyed by mask, guarded by one reader/writer lock.
 * List setters rebuild a map from the caller's records and move it in when something differs;
 * single-field setters look an entry up and write in place. A mask with no entry may still name a
 * fixed backup, which some methods resolve to the record that carries it. SetFiberBackup is where
 * the two maps meet, since it passes a fibre's backup state on to the ports it lists. Public
 * methods take the lock themselves, while the helpers rely on their caller's guard.
 */
#include "features/OutputPort.h"

#include <algorithm>

#include "VelmoraTQModel/ModelTypes.h"

namespace {

// Answer of the mask lookups when nothing matches.
const SOutputMask kNoneMask;

// Compares the rates with SameWithin and the other fields with ==. A field added to
// SOutputPortInfo has to be added here too, or SetOutputPortList would ignore a list that differs
// in that field alone.
bool SamePort(const SOutputPortInfo& a, const SOutputPortInfo& b)
{
    return a.sPortMask == b.sPortMask && a.portType == b.portType && a.bConnected == b.bConnected &&
           a.NetworkPortOrder == b.NetworkPortOrder && a.PortBackup == b.PortBackup &&
           a.sPrimaryMask == b.sPrimaryMask && tqmodel::SameWithin(a.dTransmitRate, b.dTransmitRate) &&
           a.sColor == b.sColor && a.bHasFixedBackup == b.bHasFixedBackup &&
           a.sFixedBackupMask == b.sFixedBackupMask && a.fixedBackupPortType == b.fixedBackupPortType &&
           a.bFixedBackupConnected == b.bFixedBackupConnected && a.bFixedBackupFlag == b.bFixedBackupFlag &&
           tqmodel::SameWithin(a.dFixedBackupTransmitRate, b.dFixedBackupTransmitRate);
}

// The port lists are compared in order, so the same masks in another sequence count as a change;
// that matters because SetFiberBackup pairs ports by position.
bool SameFiber(const SFiberPortInfo& a, const SFiberPortInfo& b)
{
    return a.sFiberMask == b.sFiberMask && a.bConnected == b.bConnected && a.FiberBackup == b.FiberBackup &&
           a.sPrimaryMask == b.sPrimaryMask && a.ports == b.ports && a.bHasFixedBackup == b.bHasFixedBackup &&
           a.sFixedBackupMask == b.sFixedBackupMask && a.bFixedBackupConnected == b.bFixedBackupConnected &&
           a.fixedBackupPorts == b.fixedBackupPorts;
}

// Replaces the map with one built from the list (the first record of a mask
// wins) unless every entry already matches.
template <class Map, class List, class MaskOf, class Same>
bool ReplaceMap(Map& stored, const List& list, MaskOf maskOf, Same same)
{
    Map fresh;
    // emplace ignores a key that is already there: records with masks A, B, A give two entries,
    // and the third record is dropped.
    for (const auto& record : list)
        fresh.emplace(maskOf(record), record);
    // The size test has to come first: std::equal is given no end for the stored map and would run
    // past it if fresh were longer. On a match the stored map stays as it is, so rates that differ
    // within the tolerance of SameWithin aren't taken over.
    if (fresh.size() == stored.size() &&
        std::equal(fresh.begin(), fresh.end(), stored.begin(),
                   [&](const auto& x, const auto& y) { return x.first == y.first && same(x.second, y.second); }))
        return false;
    stored = std::move(fresh);
    return true;
}

template <class T>
bool StoreIfChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// Linear search for the port whose record carries this mask as its fixed backup. It takes no lock,
// so the caller must hold m_lock. The flag is tested as well because a mask left in a record
// without a fixed backup must not match.
OutputPortMap::iterator COutputPort::FindFixedBackupOwner(const SOutputMask& mask)
{
    return std::find_if(m_ports.begin(), m_ports.end(), [&](const auto& e) {
        return e.second.bHasFixedBackup && e.second.sFixedBackupMask == mask;
    });
}

OutputPortMap::const_iterator COutputPort::FindFixedBackupOwner(const SOutputMask& mask) const
{
    return std::find_if(m_ports.begin(), m_ports.end(), [&](const auto& e) {
        return e.second.bHasFixedBackup && e.second.sFixedBackupMask == mask;
    });
}

bool COutputPort::SetOutputPortList(const OutputPortList& ports)
{
    CWriteLockGuard guard(&m_lock);
    return ReplaceMap(m_ports, ports, [](const SOutputPortInfo& p) { return p.sPortMask; }, SamePort);
}

bool COutputPort::GetOutputPortMap(OutputPortMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out = m_ports;
    return true;
}

bool COutputPort::GetOutputPortInfo(const SOutputMask& mask, SOutputPortInfo& out) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    // A port's own entry wins over a fixed backup with the same mask. For a backup, out receives
    // the owner's whole record, so out.sPortMask is the owner's mask and not the one asked for.
    if (found == m_ports.end())
        found = FindFixedBackupOwner(mask);
    if (found == m_ports.end())
        return false;
    out = found->second;
    return true;
}

int32_t COutputPort::GetPortMaskCount() const
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_ports.size());
}

int32_t COutputPort::GetNextGlobalPortIndex() const
{
    CReadLockGuard guard(&m_lock);
    // Takes the larger of the port count and the highest index plus one: ports with indexes 0, 1
    // and 7 start at 3 and give 8. Counting in 64 bits keeps INT32_MAX + 1 from overflowing before
    // the clamp.
    int64_t next = int64_t(m_ports.size());
    for (const auto& entry : m_ports)
        next = std::max(next, int64_t(entry.first.globalPortIndex) + 1);
    return int32_t(std::min<int64_t>(next, INT32_MAX));
}

SOutputMask COutputPort::GetPortMaskAt(int32_t index) const
{
    CReadLockGuard guard(&m_lock);
    // The index is a position in map order, not a globalPortIndex. The negative test precedes the
    // cast, which would turn -1 into a huge size_t.
    if (index < 0 || size_t(index) >= m_ports.size())
        return kNoneMask;
    return std::next(m_ports.begin(), index)->first;
}

SOutputMask COutputPort::GetPortMaskByGlobalIndex(int32_t globalIndex) const
{
    CReadLockGuard guard(&m_lock);
    for (const auto& entry : m_ports) {
        // One pass tests a port and then its fixed backup before moving on, so a backup on an
        // earlier entry is found ahead of a later port with the same index.
        if (entry.first.globalPortIndex == globalIndex)
            return entry.first;
        if (entry.second.bHasFixedBackup && entry.second.sFixedBackupMask.globalPortIndex == globalIndex)
            return entry.second.sFixedBackupMask;
    }
    return kNoneMask;
}

bool COutputPort::SetPortType(const SOutputMask& mask, int32_t type)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    // The && stops at an unknown mask, so end() isn't dereferenced and the result is false, the
    // same as for an unchanged value.
    return found != m_ports.end() && StoreIfChanged(found->second.portType, type);
}

int32_t COutputPort::GetPortType(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    return found == m_ports.end() ? 0 : found->second.portType;
}

bool COutputPort::SetPortConnected(const SOutputMask& mask, bool connected)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    if (found != m_ports.end())
        return StoreIfChanged(found->second.bConnected, connected);
    auto owner = FindFixedBackupOwner(mask);
    if (owner == m_ports.end())
        return false;
    // For a fixed backup, true means that the owner was found, even if the flag already had this
    // value; for a port's own entry it means a change.
    owner->second.bFixedBackupConnected = connected;
    return true;
}

bool COutputPort::IsPortConnected(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    if (found != m_ports.end())
        return found->second.bConnected;
    auto owner = FindFixedBackupOwner(mask);
    return owner != m_ports.end() && owner->second.bFixedBackupConnected;
}

bool COutputPort::SetPortBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    // Flag and primary are compared as a pair, so moving a backup to another primary counts as a
    // change while the flag stays true.
    if (found == m_ports.end() || (found->second.PortBackup == backup && found->second.sPrimaryMask == primary))
        return false;
    found->second.PortBackup = backup;
    found->second.sPrimaryMask = primary;
    return true;
}

bool COutputPort::IsPortBackup(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    return found != m_ports.end() && found->second.PortBackup;
}

SOutputMask COutputPort::GetPortPrimary(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    // The primary is returned whatever the backup flag says, and it outlives ResetPortColors, so
    // ask IsPortBackup before relying on it.
    return found == m_ports.end() ? kNoneMask : found->second.sPrimaryMask;
}

bool COutputPort::SetNetworkPortColor(const SOutputMask& mask, const SPortColor& color)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    return found != m_ports.end() && StoreIfChanged(found->second.sColor, color);
}

SPortColor COutputPort::GetNetworkPortColor(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    return found == m_ports.end() ? SPortColor{0, 0, 0, 255} : found->second.sColor;
}

bool COutputPort::SetNetworkPortOrder(const SOutputMask& mask, bool order)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    return found != m_ports.end() && StoreIfChanged(found->second.NetworkPortOrder, order);
}

bool COutputPort::GetNetworkPortOrder(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    return found != m_ports.end() && found->second.NetworkPortOrder;
}

bool COutputPort::SetPortTransmitRate(const SOutputMask& mask, double rate)
{
    // Exact comparison: a NaN always counts as a change.
    auto store = [rate](double& field) {
        if (field == rate)
            return false;
        field = rate;
        return true;
    };
    CWriteLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    if (found != m_ports.end())
        return store(found->second.dTransmitRate);
    // Without an entry of its own the mask may be a fixed backup; the rate then goes to the
    // owner's separate backup field and the owner's dTransmitRate stays untouched.
    auto owner = FindFixedBackupOwner(mask);
    return owner != m_ports.end() && store(owner->second.dFixedBackupTransmitRate);
}

double COutputPort::GetPortTransmitRate(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_ports.find(mask);
    return found == m_ports.end() ? 1.0 : found->second.dTransmitRate;
}

SOutputMask COutputPort::GetFiberMaskByIndex(int32_t globalIndex) const
{
    CReadLockGuard guard(&m_lock);
    for (const auto& entry : m_fibers)
        if (entry.first.globalPortIndex == globalIndex)
            return entry.first;
    return kNoneMask;
}

bool COutputPort::SetFiberPortList(const FiberPortList& fibers)
{
    CWriteLockGuard guard(&m_lock);
    // The ports named in a fibre aren't checked against m_ports here; SetFiberBackup skips those
    // it can't find.
    return ReplaceMap(m_fibers, fibers, [](const SFiberPortInfo& f) { return f.sFiberMask; }, SameFiber);
}

SFiberPortInfo COutputPort::GetFiberPortInfo(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_fibers.find(mask);
    return found == m_fibers.end() ? SFiberPortInfo() : found->second;
}

bool COutputPort::GetFiberPortMap(FiberPortMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out = m_fibers;
    return true;
}

bool COutputPort::SetFiberConnected(const SOutputMask& mask, bool connected)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_fibers.find(mask);
    if (found != m_fibers.end())
        return StoreIfChanged(found->second.bConnected, connected);
    for (auto& entry : m_fibers) {
        if (entry.second.bHasFixedBackup && entry.second.sFixedBackupMask == mask) {
            // As in SetPortConnected, a match on a fixed backup gives true even when the flag
            // doesn't change.
            entry.second.bFixedBackupConnected = connected;
            return true;
        }
    }
    return false;
}

bool COutputPort::SetFiberBackup(const SOutputMask& mask, bool backup, const SOutputMask& primary, bool includePorts)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_fibers.find(mask);
    if (found == m_fibers.end())
        return false;
    SFiberPortInfo& fiber = found->second;
    // When the fibre already has this state the method ends here, so the ports aren't touched even
    // with includePorts set.
    if (fiber.FiberBackup == backup && fiber.sPrimaryMask == primary)
        return false;
    fiber.FiberBackup = backup;
    fiber.sPrimaryMask = primary;
    if (includePorts) {
        // May be end() when the primary isn't a known fibre; the ports then take the flag and keep
        // their old primary.
        auto primaryFiber = m_fibers.find(primary);
        // Ports pair up by position: with ports p0, p1, p2 and a primary fibre listing q0, q1, p0
        // gets q0, p1 gets q1, and p2 is flagged but keeps its primary. A port missing from
        // m_ports is skipped while i still advances, so later pairs stay aligned.
        for (size_t i = 0; i < fiber.ports.size(); ++i) {
            auto port = m_ports.find(fiber.ports[i]);
            if (port == m_ports.end())
                continue;
            port->second.PortBackup = backup;
            if (primaryFiber != m_fibers.end() && i < primaryFiber->second.ports.size())
                port->second.sPrimaryMask = primaryFiber->second.ports[i];
        }
    }
    return true;
}

bool COutputPort::IsFiberBackup(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_fibers.find(mask);
    return found != m_fibers.end() && found->second.FiberBackup;
}

SOutputMask COutputPort::GetFiberPrimary(const SOutputMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_fibers.find(mask);
    return found == m_fibers.end() ? kNoneMask : found->second.sPrimaryMask;
}

void COutputPort::ResetPortColors()
{
    CWriteLockGuard guard(&m_lock);
    // Works on the port map alone; fibre records keep their backup flags.
    for (auto& entry : m_ports) {
        entry.second.sColor = SPortColor{193, 203, 206, 255};
        entry.second.NetworkPortOrder = false;
        entry.second.PortBackup = false;
    }
}

void COutputPort::GetPortMaskList(std::vector<SOutputMask>& out) const
{
    CReadLockGuard guard(&m_lock);
    // Old content is dropped first. The order is that of GetPortMaskAt, so out[i] matches
    // GetPortMaskAt(i) until the map changes.
    out.clear();
    for (const auto& entry : m_ports)
        out.push_back(entry.first);
}
