#pragma once
// What a processor last reported about the video inputs or the video
// outputs of one board: one record per port number, created by the board's
// port list and filled in place by the elements of the detection replies.
// Look-ups never insert. The lock serialises the element fills and Clear.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "TQHVNDevice/ProcessorVRecords.h"
#include "processor/v/VPortList.h"

template <typename Record>
class CVideoPortRecords {
public:
    CVideoPortRecords() = default;
    virtual ~CVideoPortRecords() = default;
    CVideoPortRecords(const CVideoPortRecords&) = delete;
    CVideoPortRecords& operator=(const CVideoPortRecords&) = delete;

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }

    int32_t GetCount() const { return static_cast<int32_t>(m_records.size()); }

    Record* GetRecord(int32_t port)
    {
        const auto it = m_records.find(port);
        return it == m_records.end() ? nullptr : it->second.get();
    }

protected:
    // Holds exactly ports 0 .. count - 1: an equal count keeps the records,
    // another one replaces them all by zeroed records.
    void SetCount(int32_t count)
    {
        if (count == GetCount())
            return;
        if (!m_records.empty())
            Clear();
        for (int32_t n = 0; n < count; ++n)
            m_records.emplace(n, std::make_unique<Record>());
    }

    // Sizes the ports by the entry and writes each leading identification:
    // the board's slot, type and variant, then the entry's pair (port type,
    // port number; the number goes to `number` of the record's id).
    template <typename Id>
    void SetIds(const SBoardDescriptor& board, const SVPortListEntry& entry, int32_t Id::*number)
    {
        SetCount(entry.count);
        for (int32_t n = 0; n < entry.count; ++n) {
            Record* record = GetRecord(n);
            if (!record)
                continue;
            record->id.slot = static_cast<int32_t>(board.slot);
            record->id.boardType = static_cast<int32_t>(board.boardType);
            record->id.boardVariant = static_cast<int32_t>(board.boardVariant);
            record->id.portType = entry.pairs[2 * n];
            record->id.*number = entry.pairs[2 * n + 1];
        }
    }

    std::map<int32_t, std::unique_ptr<Record>> m_records;
    std::mutex m_mutex;
};
