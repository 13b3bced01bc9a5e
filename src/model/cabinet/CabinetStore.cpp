/*
 * Keeps cabinet records in a slot array and maintains sorted lists of slot numbers over it, one
 * for all cabinets and one per port. Find, Put and Remove locate an id by binary search through
 * LowerBound; Put and Remove also update the port lists through AddToPort and RemoveFromPort. The
 * lists are sorted by the ids stored in the slots, so id and PortIndex must not be altered through
 * the pointer Find returns.
 */
#include "cabinet/CabinetStore.h"

#include <algorithm>

std::vector<uint32_t>::iterator CCabinetStore::LowerBound(std::vector<uint32_t>& list, const SUUID& id)
{
    return std::lower_bound(list.begin(), list.end(), id,
                            [this](uint32_t slot, const SUUID& key) { return m_slots[slot].id < key; });
}

std::vector<uint32_t>::const_iterator CCabinetStore::LowerBound(const std::vector<uint32_t>& list,
                                                                const SUUID& id) const
{
    return std::lower_bound(list.begin(), list.end(), id,
                            [this](uint32_t slot, const SUUID& key) { return m_slots[slot].id < key; });
}

SCabinetInfo* CCabinetStore::Find(const SUUID& id)
{
    const auto it = LowerBound(m_order, id);
    return (it != m_order.end() && m_slots[*it].id == id) ? &m_slots[*it] : nullptr;
}

const SCabinetInfo* CCabinetStore::Find(const SUUID& id) const
{
    const auto it = LowerBound(m_order, id);
    return (it != m_order.end() && m_slots[*it].id == id) ? &m_slots[*it] : nullptr;
}

void CCabinetStore::AddToPort(uint32_t slot)
{
    auto& list = m_byPort[m_slots[slot].PortIndex];
    list.insert(LowerBound(list, m_slots[slot].id), slot);
}

// Finds the list by the port and id still in the slot, so it has to run before the record is
// overwritten or dropped.
void CCabinetStore::RemoveFromPort(uint32_t slot)
{
    const auto port = m_byPort.find(m_slots[slot].PortIndex);
    if (port == m_byPort.end())
        return;
    auto& list = port->second;
    const auto it = LowerBound(list, m_slots[slot].id);
    if (it != list.end() && *it == slot)
        list.erase(it);
    if (list.empty())
        m_byPort.erase(port);
}

void CCabinetStore::Put(const SCabinetInfo& cabinet)
{
    const auto it = LowerBound(m_order, cabinet.id);
    if (it != m_order.end() && m_slots[*it].id == cabinet.id) {
        const uint32_t slot = *it;
        RemoveFromPort(slot);
        m_slots[slot] = cabinet;
        AddToPort(slot);
        return;
    }
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
        m_slots[slot] = cabinet;
    } else {
        slot = uint32_t(m_slots.size());
        m_slots.push_back(cabinet);
    }
    // The position found above still holds, since only m_slots and m_free have changed since the
    // search.
    m_order.insert(it, slot);
    AddToPort(slot);
}

bool CCabinetStore::Remove(const SUUID& id, SCabinetInfo* out)
{
    const auto it = LowerBound(m_order, id);
    if (it == m_order.end() || m_slots[*it].id != id)
        return false;
    const uint32_t slot = *it;
    RemoveFromPort(slot);
    m_order.erase(it);
    if (out)
        *out = m_slots[slot];
    // A last slot is cut off, any other goes to m_free for Put to reuse: of slots 0 to 4, removing
    // 4 shrinks the array, while removing 2 leaves it at five with 2 free.
    if (slot + 1 == m_slots.size())
        m_slots.pop_back();
    else
        m_free.push_back(slot);
    return true;
}

void CCabinetStore::Clear()
{
    m_slots.clear();
    m_free.clear();
    m_order.clear();
    m_byPort.clear();
}

// The ids must also be distinct; neither that nor their order is checked, and the binary searches
// rely on both.
void CCabinetStore::AssignSorted(std::vector<SCabinetInfo> sorted)
{
    Clear();
    m_slots = std::move(sorted);
    m_order.resize(m_slots.size());
    for (uint32_t i = 0; i < m_order.size(); ++i) {
        m_order[i] = i;
        // In id order, so each port's list is appended already sorted.
        m_byPort[m_slots[i].PortIndex].push_back(i);
    }
}

size_t CCabinetStore::CountOnPort(int32_t port) const
{
    const auto it = m_byPort.find(port);
    return it == m_byPort.end() ? 0 : it->second.size();
}
