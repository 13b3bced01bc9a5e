#pragma once
// The block every register list is stored in: u16 length, u16 tag, u16 0,
// u16 entry count, then the entries, little-endian.
#include "TQHVNDevice/ChipRegData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqchip {

// Appends a block holding entryCount entries of entrySize bytes; false (and
// nothing appended) when the block length would not fit 16 bits.
bool AppendRegBlock(std::vector<uint8_t>& out, uint16_t tag, uint16_t countField, const uint8_t* entries,
                    size_t entryCount, size_t entrySize);

// The 3-byte entries as stored: address low, address high, value.
std::vector<uint8_t> EntryBytes(const std::vector<SChipRegEntry>& entries);

// The entries of a stored block.
struct RegBlockView {
    const uint8_t* entries = nullptr;
    size_t held = 0;   // entries the block really holds
};

// Checks a block's header and finds its entries: at most as many as the
// count names, and no more than the block (its length field and the bytes
// given) holds. 0, or 0xE0830010 for a short block or another tag.
int ReadRegBlock(const uint8_t* data, size_t size, uint16_t tag, size_t entrySize, RegBlockView& view);

} // namespace tqchip
