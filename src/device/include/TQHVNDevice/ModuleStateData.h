#pragma once
// What a receiving card reports about its LED modules: the 40-byte
// module-state record (one per card in the answer to a module-state query)
// and the module table kept in card memory.
#include <cstddef>
#include <cstdint>

namespace modulestate {

// Module-state record: byte 0 status (bit 1: valid module data), bytes 8-39
// the presence map, bit 8 x position + group for positions 0-31 and
// groups 0-7.
constexpr size_t kRecordSize = 40;
constexpr size_t kStatus = 0;
constexpr uint8_t kStatusValid = 0x02;
constexpr size_t kPresenceMap = 8;
constexpr int kPositions = 32;
constexpr int kGroups = 8;

// In the answer frame of a module-state query the record starts at byte 13.
constexpr size_t kFrameRecord = 13;

// Module table (1024 bytes of block 7, page 6; the first 768 are used):
// byte 5 the number of entries, entries of 10 bytes from byte 22: module
// number, group, then x, y, width, height as 16-bit big-endian values.
constexpr size_t kTableBytes = 1024;
constexpr size_t kTableUsedBytes = 768;
constexpr size_t kTableCount = 5;
constexpr size_t kTableEntries = 22;
constexpr size_t kTableEntrySize = 10;

// Module number of the entry at a position: even positions are modules
// 0-15, odd ones 16-31.
constexpr int ModuleAtPosition(int position)
{
    return position / 2 + 16 * (position % 2);
}

} // namespace modulestate
