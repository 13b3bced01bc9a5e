#pragma once
// Timed command lists: entries appended one by one into the caller's array,
// each with its wait and its progress flag, and the control packs the lists
// are made of (built in place, fixed lengths, every byte not set zero).
#include "TQHVNDevice/RcvTimedCommand.h"

#include <cstdint>
#include <cstring>

namespace rcvpacket {

// The running and planned waits a list's progress flags are measured by.
struct SWaitSums {
    int32_t accumulated = 0;
    int32_t total = 0;
};

// The caller's entry array and its running count.
class CTimedCommandList {
public:
    CTimedCommandList(SRcvTimedCommand* entries, int32_t capacity, SWaitSums& sums)
        : m_entries(entries), m_capacity(capacity), m_sums(sums)
    {
    }

    // Adds one entry: 0; 0xE0830001 for a null array; 0xE0830000 for no
    // free entry or a pack longer than the payload. The progress flag is 1
    // once the accumulated wait reaches a positive total, else 0 (the
    // accumulated wait is kept only while there is a total). A null target
    // leaves the entry's target value as the caller had it.
    int Append(const uint8_t* pack, int length, int wait, const int32_t* target = nullptr);

    int32_t Count() const { return m_count; }

private:
    SRcvTimedCommand* m_entries;
    int32_t m_capacity;
    int32_t m_count = 0;
    SWaitSums& m_sums;
};

// Sets the progress flags of entries [first, count) of a finished list
// against the sum of their own waits: the entry that completes that sum,
// the last one with a wait, carries 1, every other 0. The sums end as the
// list's total and what it accumulated.
void MarkProgress(SRcvTimedCommand* entries, int32_t first, int32_t count, SWaitSums& sums);

// A control pack under construction: byte 0 kind, bytes 3-4 the card index
// (its low 16 bits, big-endian; -1 addresses every card), byte 5 command.
struct SControlPack {
    uint8_t bytes[RCV_TIMED_COMMAND_PAYLOAD];
    int length;

    SControlPack(int packLength, uint8_t kind, int32_t card, uint8_t command)
        : length(packLength)
    {
        std::memset(bytes, 0, sizeof(bytes));
        bytes[0] = kind;
        bytes[3] = uint8_t(uint32_t(card) >> 8);
        bytes[4] = uint8_t(card);
        bytes[5] = command;
    }
    void BE16(int at, uint32_t v)
    {
        bytes[at] = uint8_t(v >> 8);
        bytes[at + 1] = uint8_t(v);
    }
    void BE24(int at, uint32_t v)
    {
        bytes[at] = uint8_t(v >> 16);
        BE16(at + 1, v);
    }
    void BE32(int at, uint32_t v)
    {
        bytes[at] = uint8_t(v >> 24);
        BE24(at + 1, v);
    }
};

} // namespace rcvpacket
