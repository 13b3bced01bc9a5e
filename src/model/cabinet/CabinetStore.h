#pragma once
// The cabinets of a layout: records in slots that never move, one list of
// slot numbers in id order and one per output port. Walking the cabinets in
// id order reads the slots through a plain array, so the reads do not wait
// on one another the way the steps through a search tree do; layouts of
// thousands of cabinets are copied and compared many times (undo, redo,
// project sync).
#include <cstdint>
#include <map>
#include <vector>

#include "VelmoraTQModel/CabinetRecords.h"

class CCabinetStore {
public:
    size_t Size() const { return m_order.size(); }
    bool Empty() const { return m_order.empty(); }

    SCabinetInfo* Find(const SUUID& id);
    const SCabinetInfo* Find(const SUUID& id) const;
    // Stores the record under its id, replacing one held.
    void Put(const SCabinetInfo& cabinet);
    // False when no record has the id; else the removed record goes to out.
    bool Remove(const SUUID& id, SCabinetInfo* out = nullptr);
    void Clear();
    // Replaces the content with records already in ascending id order.
    void AssignSorted(std::vector<SCabinetInfo> sorted);

    // The n-th record in id order (n < Size()).
    const SCabinetInfo& At(size_t n) const { return m_slots[m_order[n]]; }
    size_t CountOnPort(int32_t port) const;
    // Calls f(record) for the cabinets of one port, in id order.
    template <class F>
    void ForPort(int32_t port, F f) const
    {
        const auto it = m_byPort.find(port);
        if (it == m_byPort.end())
            return;
        for (uint32_t slot : it->second)
            f(m_slots[slot]);
    }

private:
    std::vector<uint32_t>::iterator LowerBound(std::vector<uint32_t>& list, const SUUID& id);
    std::vector<uint32_t>::const_iterator LowerBound(const std::vector<uint32_t>& list, const SUUID& id) const;
    void AddToPort(uint32_t slot);
    void RemoveFromPort(uint32_t slot);

    std::vector<SCabinetInfo> m_slots;  // records; a free slot keeps a stale record
    std::vector<uint32_t> m_free;       // free slots
    std::vector<uint32_t> m_order;      // slots in id order
    std::map<int32_t, std::vector<uint32_t>> m_byPort;  // PortIndex -> slots in id order
};
