/*
 * Decodes a reply by fixed byte offsets and serves two constant patterns built on first use.
 * Neither part keeps state between calls beyond those patterns.
 */
#include "fiber/FiberReply.h"

#include "tqcommon/ZeroPaddedBytes.h"

#include <array>
#include <cstring>

namespace {

// Pattern 1 alternates rising bytes with their complements so that every bit
// lane toggles; pattern 2 holds the same bytes in reverse order.
const std::array<uint8_t, 256>& Pattern(int which)
{
    static const std::array<std::array<uint8_t, 256>, 2> patterns = [] {
        std::array<std::array<uint8_t, 256>, 2> p{};
        for (int i = 0; i < 128; ++i) {
            // Gives 00 FF 01 FE up to 7F 80, so the reversed pattern starts 80 7F.
            p[0][size_t(2 * i)] = uint8_t(i);
            p[0][size_t(2 * i + 1)] = uint8_t(0xFF - i);
        }
        for (size_t i = 0; i < 256; ++i)
            p[1][i] = p[0][255 - i];
        return p;
    }();
    return patterns[size_t(which)];
}

} // namespace

void ParseFiberSRInfo(const uint8_t* reply, size_t size, SFiberSRInfo& info)
{
    const tq::ZeroPaddedBytes bytes(reply, size);
    auto r = [&](size_t n) { return bytes.U8(n); };
    info.head[0] = r(23);
    info.head[1] = r(24);
    info.head[2] = r(25);
    // Set as a constant, not read from the reply, so it does not prove that the reply was of this
    // kind.
    info.kind = kFiberInfoKind;
    info.byte29 = r(29);
    info.word30 = bytes.U16LE(30);
    info.reserved = 0;
    // The top byte lies apart from the other three: 01 at 42 and 02 03 04 from 32 give 0x01020304.
    info.value1 = (uint32_t(r(42)) << 24) | (uint32_t(r(32)) << 16) | (uint32_t(r(33)) << 8) | r(34);
    const uint32_t v = (uint32_t(r(43)) << 24) | (uint32_t(r(35)) << 16) | (uint32_t(r(36)) << 8) | r(37);
    // Bytes 38 and 39 are an offset added to value3: 1000 with 01 00 gives 1256.
    info.value2 = v + ((uint32_t(r(38)) << 8) | r(39));
    info.value3 = v;
    info.flags[0] = r(40) & 1;
    info.flags[1] = (r(40) >> 1) & 1;
    info.flags[2] = (r(40) >> 2) & 1;
    info.byte41 = r(41);
    bytes.Copy(44, info.data, sizeof(info.data));
    // High byte first, unlike word30.
    info.tail = uint16_t((r(308) << 8) | r(309));
}

const uint8_t* FiberPreparationPattern(uint8_t kind)
{
    if (kind == 10)
        return Pattern(0).data();
    if (kind == 11)
        return Pattern(1).data();
    // Callers must test for null before reading 256 bytes.
    return nullptr;
}
