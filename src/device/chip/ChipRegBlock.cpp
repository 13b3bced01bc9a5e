// Register-list blocks of the receiving-card parameter buffer.
#include "chip/ChipRegBlock.h"

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace tqchip {

// Packs register entries into length-prefixed blocks and reads them back. EntryBytes produces the
// raw bytes that AppendRegBlock takes, and ReadRegBlock bounds what it finds by the data really
// there. The stored count is countField, which need not equal entryCount.
bool AppendRegBlock(std::vector<uint8_t>& out, uint16_t tag, uint16_t countField, const uint8_t* entries,
                    size_t entryCount, size_t entrySize)
{
    const size_t length = kChipRegBlockHeader + entryCount * entrySize;
    // With 3-byte entries and the 8-byte header, 21842 entries (65534 bytes) still fit and one
    // more does not.
    if (length > 0xFFFF)
        return false;
    const size_t at = out.size();
    out.resize(at + length, 0);
    uint8_t* p = out.data() + at;
    tq::StoreU16LE(p, uint16_t(length));
    tq::StoreU16LE(p + 2, tag);
    tq::StoreU16LE(p + 4, 0);
    tq::StoreU16LE(p + 6, countField);
    if (entryCount > 0)
        std::copy(entries, entries + entryCount * entrySize, p + kChipRegBlockHeader);
    return true;
}

std::vector<uint8_t> EntryBytes(const std::vector<SChipRegEntry>& entries)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(entries.size() * 3);
    for (const SChipRegEntry& e : entries) {
        const uint16_t address = e.address;
        bytes.push_back(uint8_t(address));
        bytes.push_back(uint8_t(address >> 8));
        bytes.push_back(e.value);
    }
    return bytes;
}

int ReadRegBlock(const uint8_t* data, size_t size, uint16_t tag, size_t entrySize, RegBlockView& view)
{
    view = RegBlockView{};
    if (!data || size < size_t(kChipRegBlockHeader))
        return hvn::E_BAD_MAGIC;
    if (tq::LoadU16LE(data + 2) != tag)
        return hvn::E_BAD_MAGIC;
    const size_t length = std::min<size_t>(tq::LoadU16LE(data), size);
    if (length < size_t(kChipRegBlockHeader))
        return hvn::E_BAD_MAGIC;
    // A block of 20 bytes has room for four 3-byte entries, whatever its count says. entrySize is
    // the divisor and must not be zero.
    const size_t room = (length - kChipRegBlockHeader) / entrySize;
    // Points into the caller's buffer, which must outlive the view.
    view.entries = data + kChipRegBlockHeader;
    view.held = std::min<size_t>(tq::LoadU16LE(data + 6), room);
    return 0;
}

} // namespace tqchip
