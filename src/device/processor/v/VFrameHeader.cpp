/*
 * Builds one V-family command frame by checking the arguments, writing the fields into the
 * caller's header record and copying header and payload to the output.
 */
#include "processor/v/VFrameHeader.h"

#include "tqcommon/ByteReader.h"

#include <cstring>

int32_t PackVFrame(SVFrameHeader& header, uint16_t command, uint8_t parameter, uint16_t word7,
                   uint8_t flags, uint16_t word14, const uint8_t* mask, const void* payload,
                   int payloadLength, void* output)
{
    if (!output || payloadLength < 0 || (payloadLength > 0 && !payload))
        return 0;
    const bool withMask = (flags & kVFrameFlagMask) != 0;
    if (withMask && !mask)
        return 0;
    const int headerLength = withMask ? kVFrameHeaderLong : kVFrameHeaderShort;
    // The sum is taken in 64 bits because a payload length near the int maximum plus 48 would
    // overflow before the limit check could reject it.
    const int64_t total = int64_t(headerLength) + payloadLength;
    if (total > 0xFFFF)
        return 0;

    // Bytes 5-6 and 10-13 are not written here and go out as the caller's record holds them.
    uint8_t* h = header.bytes;
    tq::StoreU16LE(h + 0, command);
    h[2] = parameter;
    tq::StoreU16LE(h + 7, word7);
    h[9] = flags;
    tq::StoreU16LE(h + 14, word14);
    if (withMask)
        std::memcpy(h + 16, mask, kVFrameMaskLength);
    tq::StoreU16LE(h + 3, static_cast<uint16_t>(total));

    auto* out = static_cast<uint8_t*>(output);
    std::memcpy(out, h, static_cast<size_t>(headerLength));
    if (payloadLength > 0)
        std::memcpy(out + headerLength, payload, static_cast<size_t>(payloadLength));
    return static_cast<int32_t>(total);
}
