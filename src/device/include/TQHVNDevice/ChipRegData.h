#pragma once
// Register lists of the list-configured driver ICs, held by value in a
// receiving-card parameter set and copied whole by its getters and setters.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// One register of a list-configured chip: 16-bit address, 8-bit value.
struct SChipRegEntry {
    uint16_t address;
    uint8_t value;
};
#pragma pack(pop)
static_assert(sizeof(SChipRegEntry) == 3, "SChipRegEntry is 3 bytes");

// Register list of the XM11202G and XM10480G serial driver chips.
class TQHVNDEVICE_EXPORT CXM11202GRegData {
public:
    void AddRegEntry(uint16_t address, uint8_t value) { m_entries.push_back({address, value}); }
    const std::vector<SChipRegEntry>& GetEntries() const { return m_entries; }
    int GetEntryCount() const { return int(m_entries.size()); }
    void ClearEntries() { m_entries.clear(); }
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }
    uint16_t GetChipType() const { return m_chipType; }
    void SetChipType(uint16_t chipType) { m_chipType = chipType; }

private:
    std::vector<SChipRegEntry> m_entries;
    uint32_t m_value = 0;
    uint16_t m_chipType = 114;
};

// Register list of the ICND2260.
class TQHVNDEVICE_EXPORT CICNChipRegData {
public:
    void AddRegEntry(uint16_t address, uint8_t value) { m_entries.push_back({address, value}); }
    const std::vector<SChipRegEntry>& GetEntries() const { return m_entries; }
    int GetEntryCount() const { return int(m_entries.size()); }
    void ClearEntries() { m_entries.clear(); }
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }

private:
    std::vector<SChipRegEntry> m_entries;
    uint32_t m_value = 0;
};

// Register words of the ICND3065: bits 0-7 the register index, bits 8-15,
// 16-23 and 24-31 the values for colours 0, 1 and 2.
class TQHVNDEVICE_EXPORT CICND3065ChipData {
public:
    void AddRegWord(uint32_t word) { m_words.push_back(word); }
    const std::vector<uint32_t>& GetWords() const { return m_words; }
    int GetWordCount() const { return int(m_words.size()); }
    void ClearWords() { m_words.clear(); }

private:
    std::vector<uint32_t> m_words;
};
