#pragma once
// A data block kept in a processor's flash (Z and V families). The caller's
// record names the bytes and the flash address; in flash the block is stored
// as: magic 0xAABBCCDD, data length, CRC-32 of the data (0 for no data), the
// data, zero bytes up to the next multiple of 256; all little-endian 32-bit.
#include <cstdint>

struct SFlashDataBlock {
    uint8_t* pData = nullptr; // caller-owned
    uint32_t length = 0;      // bytes (reading: capacity in, bytes read out)
    uint32_t address = 0;     // flash address of the block
};

constexpr uint32_t kFlashDataBlockMagic = 0xAABBCCDDu;
constexpr uint32_t kFlashDataBlockHeadSize = 12;
