#pragma once
// Records of the fibre send/receive converters. Three selector bytes address
// a converter in every request; they go into the fibre pack as pack byte 11
// (selector A), byte 1 (selector B) and byte 12 (selector C).
#include <cstdint>

struct SProgressRange;

#pragma pack(push, 1)
// A converter's information (290 bytes), filled from its answer.
struct SFiberSRInfo {
    uint8_t head[3];
    uint8_t kind;            // always 8
    uint8_t byte29;
    uint16_t word30;         // as stored in the answer, low byte first
    uint8_t reserved;
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint8_t flags[3];
    uint8_t byte41;
    uint8_t data[264];
    uint16_t tail;           // big-endian in the answer
};
static_assert(sizeof(SFiberSRInfo) == 290, "SFiberSRInfo is 290 bytes");
#pragma pack(pop)

struct SFiberQuery {
    uint8_t selectorA = 0;
    uint8_t reserved1[3] = {};
    uint8_t selectorB = 0;
    uint8_t selectorC = 0;
    uint8_t reserved2[2] = {};
    SFiberSRInfo* pInfo = nullptr;
};

struct SFiberPatternParam {
    uint8_t kind = 0;         // 10 or 11
    uint8_t selectorB = 0;
    uint8_t selectorC = 0;
    uint8_t reserved = 0;
    const int32_t* pPorts = nullptr; // the low byte of each entry is the port
    int32_t portCount = 0;
};

struct SUpgradeFiber {
    uint8_t selectorA = 0;
    uint8_t reserved1[3] = {};
    uint8_t selectorB = 0;
    uint8_t selectorC = 0;
    uint8_t reserved2[2] = {};
    const uint8_t* pData = nullptr;
    uint32_t length = 0;             // bytes
    const int32_t* pPorts = nullptr; // the low byte of each entry is the port
    int32_t portCount = 0;
    uint32_t flashBase = 0;          // its high 16 bits are the first 64 KiB sector
    // With a progress window the write runs on a worker thread; the caller
    // keeps this record and the data alive until operation kind 18 is idle.
    SProgressRange* pProgress = nullptr;
};
