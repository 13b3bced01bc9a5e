#pragma once
// A card simulator's state file as the lossy tests read it, with a reader
// of their own (not the simulator's nor the program's): "VCSC", a 32-bit
// version, the 372-byte information record, 1024 registers, 256
// second-area registers, the two 32-bit frame counters, the two mark
// bytes, then the card memory and tagged sections.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lossy_e2e {

constexpr size_t kRecordAt = 8;
constexpr size_t kFrameCountersAt = kRecordAt + 372 + 1024 + 256;
constexpr size_t kFrameCounterBytes = 8;
// Record bytes: the brightness in steps of 1/4096 (little-endian) and the
// test mode (bits 0-1 the mode, bit 2 a pattern shown, bits 3-7 its code).
constexpr size_t kBrightnessAt = 0xF1;
constexpr size_t kTestModeAt = 0xF7;
// "Red" at 60 Hz: mode 1, shown, code 2.
constexpr uint8_t kRedShown = 1 | 0x04 | (2 << 3);

struct SCardFile {
    std::vector<uint8_t> bytes;
    bool Whole() const { return bytes.size() > kFrameCountersAt + kFrameCounterBytes && bytes[0] == 'V'; }
    uint16_t Brightness() const
    {
        return Whole() ? uint16_t(bytes[kRecordAt + kBrightnessAt] | bytes[kRecordAt + kBrightnessAt + 1] << 8) : 0;
    }
    uint8_t TestMode() const { return Whole() ? bytes[kRecordAt + kTestModeAt] : 0; }
    // The file but its frame counters, which count the read-backs too.
    std::vector<uint8_t> ButCounters() const
    {
        std::vector<uint8_t> kept = bytes;
        if (Whole())
            std::fill_n(kept.begin() + kFrameCountersAt, kFrameCounterBytes, 0);
        return kept;
    }
};

inline SCardFile ReadCardFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return SCardFile{std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
}

} // namespace lossy_e2e
