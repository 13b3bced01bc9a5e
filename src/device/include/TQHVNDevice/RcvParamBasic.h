#pragma once
// The base block of a receiving-card parameter file: one 768-byte record of
// the scalar settings of a parameter set, block 0x01 of the block sequence.
// It is kept as its byte image; fields are read and written by their offset
// in the record, little-endian, through the accessors below (never through a
// pointer into the bytes).
#include <cstdint>
#include <cstring>

struct SRcvParamBasic {
    static constexpr int kSize = 768;
    static constexpr uint8_t kBlockId = 0x01;
    static constexpr uint8_t kBlockVersion = 10;

    uint8_t bytes[kSize];

    uint8_t Byte(int offset) const { return bytes[offset]; }
    void SetByte(int offset, uint8_t value) { bytes[offset] = value; }
    uint16_t Word(int offset) const { return uint16_t(bytes[offset] | (bytes[offset + 1] << 8)); }
    void SetWord(int offset, uint16_t value)
    {
        bytes[offset] = uint8_t(value);
        bytes[offset + 1] = uint8_t(value >> 8);
    }
    uint32_t Dword(int offset) const
    {
        return uint32_t(bytes[offset]) | (uint32_t(bytes[offset + 1]) << 8) | (uint32_t(bytes[offset + 2]) << 16) |
               (uint32_t(bytes[offset + 3]) << 24);
    }
    void SetDword(int offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = uint8_t(value >> (8 * i));
    }
    float Float(int offset) const
    {
        const uint32_t bits = Dword(offset);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    void SetFloat(int offset, float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        SetDword(offset, bits);
    }
    bool Bit(int offset, int bit) const { return (bytes[offset] >> bit) & 1; }

    // Chip type (bytes 520:58) and extended chip type (bytes 521:237).
    uint16_t ChipType() const { return uint16_t(bytes[520] << 8 | bytes[58]); }
    uint16_t ChipTypeEx() const { return uint16_t(bytes[521] << 8 | bytes[237]); }

    // The record a load starts from.
    static SRcvParamBasic Defaults();
};
static_assert(sizeof(SRcvParamBasic) == SRcvParamBasic::kSize, "the base block is 768 bytes");
