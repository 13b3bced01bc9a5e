#pragma once
// The two 32-bit CRCs of the device library. Crc32 is the IEEE 802.3 CRC
// (firmware and data images); Crc32NoInvert starts from 0 without the final
// complement and protects the stored receiving-card parameter and layout
// blocks. They are not interchangeable.
#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t length);
uint32_t Crc32NoInvert(const void* data, size_t length);
// Continues a Crc32NoInvert register over more bytes (start with 0).
uint32_t Crc32NoInvertUpdate(uint32_t reg, const void* data, size_t length);
