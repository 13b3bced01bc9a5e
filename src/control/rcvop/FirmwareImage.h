#pragma once
// What the receiving-card firmware upgrade reads from a card's update
// record, the test a firmware image must pass before anything is sent, the
// time the transfer and the finishing wait are given, the bitmap that
// selects cards for an upgrade and the cable error rate that refuses one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TQHVNDevice/ReceiverRecords.h"

namespace tqctl {

// The fields of a card's update record the upgrade uses.
struct SUpdateFields {
    int32_t port = 0;            // global output-port index
    int32_t card = 0;            // card index on that port
    uint8_t imageKind = 0;       // the kind byte of the upgrade's item packs
    bool startFirst = false;     // the card takes the flash start before the data
    uint32_t startAddress = 0;   // A: where the image goes in the card's flash
    uint32_t imageLength = 0;    // H: the image proper, whole 256-byte units
    uint32_t fileSize = 0;       // S: the size the firmware file must have
};
SUpdateFields ReadUpdateFields(const SRcvUpdateInfo& record);

// zlib's CRC-32 (reflected, polynomial 0x04C11DB7, initial value and final
// complement 0xFFFFFFFF).
uint32_t ImageCrc32(const uint8_t* bytes, size_t length);

// The image test: the file is S bytes; its byte H - 5 is 1; the four bytes
// from H - 4 hold, most significant first, the CRC-32 of bytes 0 .. H - 5,
// or, when S equals H, of bytes 0 .. H - 6. True with the CRC that matched.
// An image length of 0 (or below 5) fails: there is no marker byte.
bool CheckFirmwareImage(const std::vector<uint8_t>& file, uint32_t imageLength, uint32_t fileSize, uint32_t& crc);

// The time the transfer is given (ms): 500 a started 64 KiB, 3 a 256-byte
// unit and 3000, plus 3/4 of the units per pass when only some cards are
// selected (each port, or each card addressed, then gets the image on its
// own).
int32_t TransferTimeMs(uint32_t imageLength, bool allCards, int32_t passes);
// 64 KiB blocks of the image, rounded up.
uint32_t ImageBlocks(uint32_t imageLength);

// The 256-byte bitmap of the listed cards: card index i (card number
// i + 1) is bit i mod 8 of byte i / 8. Indexes outside 0 .. 2047 stay out.
constexpr size_t kCardMaskBytes = 256;
std::array<uint8_t, kCardMaskBytes> CardMask(const std::vector<int32_t>& cardIndexes);

// Whether `read` holds the `length` bytes of `image` as blocks of `block`
// bytes in any order (each block of the image once for each time it is
// there); a length that is no whole number of blocks is compared as is.
bool SameBlocks(const uint8_t* read, const uint8_t* image, size_t length, size_t block);

// A card's cable error rate refuses an upgrade: at least 0.950001 errors per
// million frames (no frames: never). Computed in double, so no count wraps.
bool CableErrorRateTooHigh(uint32_t errorFrames, uint32_t frames);

} // namespace tqctl
