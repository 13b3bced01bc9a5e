#pragma once
// The generators of the emulation texts, one function per group of
// sections. Each reads its records through the source, writes its frames
// and takes its frame numbers in turn; BuildEmulationTexts runs the groups
// in the numbering order, the first frame numbered 77.
#include "emulation/EmulationSource.h"
#include "emulation/EmulationTexts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace emulation {

constexpr int kFirstFrameNumber = 77;

// Hands out the frame numbers y in one ascending sequence.
class CFrameNumbers {
public:
    int Take() { return m_next++; }
    // Takes the next number as a marker's text.
    void Reserve(SEmulationTexts& texts, EMarker marker) { texts[marker] = std::to_string(Take()); }

private:
    int m_next = kFirstFrameNumber;
};

// A section's record buffer: count records of one size, cleared, the type
// in byte 0 of each.
class CRecordBuffer {
public:
    CRecordBuffer(size_t size, int count, uint8_t type);
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Record(int i) const { return m_bytes.data() + m_size * size_t(i); }
    int Count() const { return m_count; }
    // Sets byte `offset` of every record.
    void Preset(size_t offset, uint8_t value);
    // A builder's count, held to the records there are.
    int Clamp(long long count) const;

private:
    size_t m_size;
    int m_count;
    std::vector<uint8_t> m_bytes;
};

// Control area and routing table.
void BuildLayoutSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts);
// 10-bit and 8-bit HDR, HLG and standard gamma tables.
void BuildGammaSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts);
// EEPROM frames, then the scan-table, chip-custom-plus and basic-parameter data.
void BuildParameterSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts);
// Void lines, gamma calibration and refinement, anti-void lines, void
// points, anti-pixel sequence and data remapping.
void BuildCorrectionSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts);
// Chip registers, basic-parameter frame 2 and the T anti-routing table.
void BuildChipSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts);
// The switch frame's data (chosen by the low byte of the flag) and the
// numbers of the switch frame and of the frame after it.
void BuildSwitchSection(int32_t flag, CFrameNumbers& numbers, SEmulationTexts& texts);

// Every marker's text.
void BuildEmulationTexts(IEmulationSource& source, int32_t flag, SEmulationTexts& texts);

// The entries of a data-remapping segment for the capacity byte of a card
// (low four bits); 0 without a card.
int RemappingSizeOfByte(bool present, uint8_t value);

} // namespace emulation
