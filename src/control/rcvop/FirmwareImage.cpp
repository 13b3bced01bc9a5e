/*
 * Decodes a raw update record into plain fields, checks an image file by its marker and CRC, and
 * supplies the arithmetic around a transfer: block count, time estimate, card bit mask, block
 * comparison and error-rate limit. CheckFirmwareImage takes an image length and a file size such
 * as ReadUpdateFields derives. The functions share no state, so they can be called in any order;
 * buffers passed as pointers must hold the full length given.
 */
#include "rcvop/FirmwareImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "tqcommon/ByteReader.h"

namespace tqctl {
namespace {

constexpr uint8_t kImageMarker = 1;
constexpr size_t kMarkerFromEnd = 5;
constexpr size_t kCrcFromEnd = 4;
constexpr uint32_t kUnit = 256;
constexpr uint32_t kBlock = 65536;
constexpr int32_t kMsPerBlock = 500;
constexpr int32_t kMsPerUnit = 3;
constexpr int32_t kBaseMs = 3000;
constexpr size_t kMaxCards = kCardMaskBytes * 8;
constexpr double kMaxErrorsPerMillion = 0.950001;

// Three bytes, most significant first, as the record carries a 24-bit
// address or length.
uint32_t Bytes24(uint8_t high, uint8_t middle) { return uint32_t(high) * 65536u + uint32_t(middle) * 256u; }

} // namespace

SUpdateFields ReadUpdateFields(const SRcvUpdateInfo& record)
{
    const uint8_t* b = record.bytes;
    SUpdateFields f;
    f.port = int32_t(tq::LoadU32LE(b + rcvupdate::kPortIndex));
    f.card = int32_t(tq::LoadU32LE(b + rcvupdate::kCardPosition));
    f.imageKind = b[rcvupdate::kPackKind];
    f.startFirst = b[rcvupdate::kStartFirst] != 0;
    f.startAddress = Bytes24(b[rcvupdate::kStartAddress], b[rcvupdate::kStartAddress + 1]);
    f.imageLength = Bytes24(b[rcvupdate::kImageLength], b[rcvupdate::kImageLength + 1]);
    // The image length is a multiple of 256, so the file is 0 to 255 bytes longer. Bytes 3 and 5
    // here give 4 * 3 + 5 = 17.
    const uint32_t low = (4u * b[rcvupdate::kLengthLow] + b[rcvupdate::kLengthLow + 1]) % 256u;
    f.fileSize = f.imageLength + low;
    return f;
}

uint32_t ImageCrc32(const uint8_t* bytes, size_t length)
{
    // The running value is fed back into each call, so the parts give the same CRC as one pass;
    // zero length gives 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    while (length > 0) {
        const uInt part = length > std::numeric_limits<uInt>::max() ? std::numeric_limits<uInt>::max() : uInt(length);
        crc = crc32(crc, bytes, part);
        bytes += part;
        length -= part;
    }
    return uint32_t(crc);
}

bool CheckFirmwareImage(const std::vector<uint8_t>& file, uint32_t imageLength, uint32_t fileSize, uint32_t& crc)
{
    crc = 0;
    const size_t h = imageLength;
    // The length tests must come before the marker is read: below 5, h - kMarkerFromEnd would wrap
    // around.
    if (file.size() != fileSize || h < kMarkerFromEnd || h > file.size() || file[h - kMarkerFromEnd] != kImageMarker)
        return false;
    const uint32_t stored = tq::LoadU32BE(file.data() + h - kCrcFromEnd);
    // With the marker, and for an image that fills its file also without it.
    const uint32_t withMarker = ImageCrc32(file.data(), h - kCrcFromEnd);
    if (withMarker == stored) {
        crc = withMarker;
        return true;
    }
    if (fileSize == imageLength) {
        const uint32_t withoutMarker = ImageCrc32(file.data(), h - kMarkerFromEnd);
        if (withoutMarker == stored) {
            crc = withoutMarker;
            return true;
        }
    }
    return false;
}

// Rounds up: 65536 bytes are one block, 65537 are two, 0 none. The 64-bit sum keeps lengths near
// the 32-bit limit from wrapping.
uint32_t ImageBlocks(uint32_t imageLength) { return uint32_t((uint64_t(imageLength) + kBlock - 1) / kBlock); }

int32_t TransferTimeMs(uint32_t imageLength, bool allCards, int32_t passes)
{
    const int64_t units = imageLength / kUnit;
    int64_t ms = kMsPerBlock * int64_t(ImageBlocks(imageLength)) + kMsPerUnit * units + kBaseMs;
    // For 131072 bytes the base is 2 * 500 + 512 * 3 + 3000 = 5536 ms; one pass adds 1536 / 4 =
    // 384.
    if (!allCards)
        ms += kMsPerUnit * units * passes / 4;
    return ms > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(ms);
}

std::array<uint8_t, kCardMaskBytes> CardMask(const std::vector<int32_t>& cardIndexes)
{
    std::array<uint8_t, kCardMaskBytes> mask{};
    for (const int32_t index : cardIndexes) {
        if (index < 0 || size_t(index) >= kMaxCards)
            continue;
        // Card 10 sets bit 2 of byte 1; a repeated index changes nothing.
        mask[size_t(index) / 8] |= uint8_t(1u << (index % 8));
    }
    return mask;
}

bool SameBlocks(const uint8_t* read, const uint8_t* image, size_t length, size_t block)
{
    if (block == 0 || length % block != 0)
        return std::memcmp(read, image, length) == 0;
    if (std::memcmp(read, image, length) == 0)
        return true;
    // Sorts pointers into the caller's buffer, not copies. Equal blocks in another order then line
    // up pairwise, and repeats must occur equally often: A A B does not match A B B.
    const auto sorted = [length, block](const uint8_t* bytes) {
        std::vector<const uint8_t*> blocks;
        for (size_t at = 0; at < length; at += block)
            blocks.push_back(bytes + at);
        std::sort(blocks.begin(), blocks.end(),
                  [block](const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, block) < 0; });
        return blocks;
    };
    const std::vector<const uint8_t*> a = sorted(read);
    const std::vector<const uint8_t*> b = sorted(image);
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(a[i], b[i], block) != 0)
            return false;
    }
    return true;
}

bool CableErrorRateTooHigh(uint32_t errorFrames, uint32_t frames)
{
    if (frames == 0)
        return false;
    // One error in 1,000,000 frames reaches the limit; 19 in 20,000,000 (0.95) stays just under
    // it.
    return double(errorFrames) * 1000000.0 / double(frames) >= kMaxErrorsPerMillion;
}

} // namespace tqctl
