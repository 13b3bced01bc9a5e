#pragma once
// Card memory: addressed by block and page (one byte each); a page is 256
// bytes and a block holds 256 pages. Reads move four pages at a time, the
// (block, page) pair advancing as one 16-bit number.
#include <cstddef>
#include <cstdint>

namespace cardflash {

constexpr size_t kPageSize = 256;
constexpr size_t kPagesPerBlock = 256;
constexpr size_t kPagesPerRead = 4;

// Blocks with a known use.
constexpr uint8_t kModuleTableBlock = 7;    // module table at page 6
constexpr uint8_t kModuleTablePage = 6;
constexpr uint8_t kParamRecordBlock = 7;    // parameter record at page 128
constexpr uint8_t kFcclFirstBlock = 28;
constexpr uint8_t kLayoutRecordBlock = 29;
constexpr uint8_t kLargeAreaBlock = 0x69;
constexpr uint8_t kParamAreaBlock = 0x93;
constexpr uint8_t kBroadcastBlock = 0xD5;
constexpr uint8_t kColorBlock = 0xF0;
constexpr uint8_t kColorBlock2 = 0xF1;
constexpr uint8_t kSerialNumberBlock = 0xF2;
constexpr uint8_t kGamutBlock = 0xF3;

// Erased flash reads as 0xFF.
constexpr uint8_t kErased = 0xFF;

} // namespace cardflash
