#pragma once
// A card simulator's state file as the lossy tests read it, with a reader
// of their own (not the simulator's nor the program's): "VCSC", a 32-bit
// version, the 372-byte information record, 1024 registers, 256
// second-area registers, the two 32-bit frame counters, the two mark
// bytes, then the card memory (a 32-bit page count, each page a 16-bit
// key and 256 bytes) and tagged sections (a 32-bit tag, a 32-bit length,
// the bytes). Numbers are little-endian.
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
constexpr size_t kRegistersAt = kRecordAt + 372;
// The correction switch (0x99 colour) and the coefficients' source (0 the card's).
constexpr size_t kCorrectionRegister = 64;
constexpr size_t kCorrectionSourceRegister = 75;
constexpr size_t kPagesAt = kFrameCountersAt + kFrameCounterBytes + 2;
constexpr size_t kPageBytes = 2 + 256;
// The module ratios the last brightness-ratio pack gave, "BRAT": 128
// entries of red, green and blue (16 bits each, x 4096) and 2 bytes.
constexpr uint32_t kRatioTag = 'B' | 'R' << 8 | 'A' << 16 | uint32_t('T') << 24;
constexpr size_t kRatioEntries = 128;
constexpr size_t kRatioEntryBytes = 8;

struct SCardFile {
    std::vector<uint8_t> bytes;
    bool Whole() const { return bytes.size() > kFrameCountersAt + kFrameCounterBytes && bytes[0] == 'V'; }
    uint16_t Brightness() const
    {
        return Whole() ? uint16_t(bytes[kRecordAt + kBrightnessAt] | bytes[kRecordAt + kBrightnessAt + 1] << 8) : 0;
    }
    uint8_t TestMode() const { return Whole() ? bytes[kRecordAt + kTestModeAt] : 0; }
    uint8_t Register(size_t r) const { return Whole() ? bytes[kRegistersAt + r] : 0; }
    // Where the section of `tag` begins (its bytes), and its length; false
    // without one (or a file cut short).
    bool Section(uint32_t tag, size_t& at, size_t& length) const
    {
        if (!Whole() || bytes.size() < kPagesAt + 4)
            return false;
        size_t next = kPagesAt + 4 + size_t(U32(kPagesAt)) * kPageBytes;
        while (next + 8 <= bytes.size()) {
            const size_t n = U32(next + 4);
            if (n > bytes.size() - next - 8)
                return false;
            if (U32(next) == tag) {
                at = next + 8;
                length = n;
                return true;
            }
            next += 8 + n;
        }
        return false;
    }
    // The file with the brightness `steps` held: the record's and every
    // module's in the ratio section (which the file must hold already).
    SCardFile WithBrightness(uint16_t steps) const
    {
        SCardFile changed = *this;
        size_t at = 0;
        size_t length = 0;
        if (!Whole() || !Section(kRatioTag, at, length) || length != kRatioEntries * kRatioEntryBytes)
            return SCardFile{};
        changed.bytes[kRecordAt + kBrightnessAt] = uint8_t(steps);
        changed.bytes[kRecordAt + kBrightnessAt + 1] = uint8_t(steps >> 8);
        for (size_t m = 0; m < kRatioEntries; ++m) {
            for (size_t colour = 0; colour < 3; ++colour) {
                changed.bytes[at + m * kRatioEntryBytes + 2 * colour] = uint8_t(steps);
                changed.bytes[at + m * kRatioEntryBytes + 2 * colour + 1] = uint8_t(steps >> 8);
            }
        }
        return changed;
    }
    // The file but its frame counters, which count the read-backs too.
    std::vector<uint8_t> ButCounters() const
    {
        std::vector<uint8_t> kept = bytes;
        if (Whole())
            std::fill_n(kept.begin() + kFrameCountersAt, kFrameCounterBytes, 0);
        return kept;
    }

private:
    uint32_t U32(size_t at) const
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
};

inline SCardFile ReadCardFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return SCardFile{std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
}

} // namespace lossy_e2e
