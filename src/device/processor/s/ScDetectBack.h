#pragma once
// The 512-byte reply of an S-family processor to the detection frame
// (byte 0 = 0xAA). Multi-byte values are big-endian unless noted.
#include <cstdint>

constexpr int kScDetectBackLength = 512;

struct SScDetectBack {
    uint8_t bytes[kScDetectBackLength];

    // 4 when byte 0xA1 is 4; else byte 0x51 when byte 0x50 is 0x33; else 0.
    int32_t GetTypeCode() const;
    int32_t GetValue3C() const;
    int32_t GetValue40() const;
    int32_t GetValue42() const;
    // 0 when the value is 0xFFFF.
    int32_t GetValue44() const;
    int32_t GetValue46() const;
    int32_t GetDepthKind() const;
    int32_t GetColorDepth() const;
    int32_t IsState75LowClear() const;
    int32_t IsState75Bit4Clear() const;
    int32_t IsState75Bit5Set() const;
    int32_t IsState75TopNot01() const;
    int32_t GetBitBE3() const;
    int32_t GetBitBF0() const;
    int32_t GetBitBF1() const;
    int32_t GetConstantOne() const { return 1; }
};
static_assert(sizeof(SScDetectBack) == 512, "S detection reply is 512 bytes");
