#pragma once
// What a simulated card's state file holds in the data blocks of each LED
// module behind it, read here from the file's module section ("MODM")
// without the simulator's own code: a 32-bit module count, then per module
// its index, group, path flag and a zero byte, the 256-byte parameter area,
// a 32-bit page count and the pages (a 16-bit key, sector << 8 | page, and
// 256 bytes each); numbers little-endian. A block never written reads as
// erased (0xFF).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SimCard.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace tqtest {

struct SHeldModule {
    // Each block's CRC-32 (of bytes 0-251, at 252) matches.
    bool originCrc = false, afterCrc = false, serialCrc = false;
    // The twelve floats of the gamut blocks (0xF1, 0xF6), in the records'
    // order: Lv, x, y of red, green, blue, white.
    std::array<float, 12> origin{}, after{};
    std::string serial;   // block 0xF4, up to its first zero byte
};

namespace cardmoduleblocks {

inline bool CrcHolds(const std::array<uint8_t, 256>& block)
{
    return Crc32(block.data(), 252) == tq::LoadU32LE(block.data() + 252);
}

inline std::array<float, 12> Floats(const std::array<uint8_t, 256>& block)
{
    std::array<float, 12> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t bits = tq::LoadU32LE(block.data() + 4 * i);
        std::memcpy(&values[i], &bits, 4);
    }
    return values;
}

} // namespace cardmoduleblocks

// Every module of the card by (index, group).
inline std::map<std::pair<int, int>, SHeldModule> HeldModules(const cardsim::SSimCard& card)
{
    constexpr uint32_t kSection = 0x4D444F4D;
    using Block = std::array<uint8_t, 256>;
    std::map<std::pair<int, int>, SHeldModule> held;
    const auto section = card.sections.find(kSection);
    if (section == card.sections.end())
        return held;
    const std::vector<uint8_t>& b = section->second;
    size_t at = 0;
    auto has = [&](size_t n) { return at + n <= b.size(); };
    if (!has(4))
        return held;
    const uint32_t count = tq::LoadU32LE(b.data());
    at = 4;
    for (uint32_t m = 0; m < count && has(4 + 256 + 4); ++m) {
        const int index = b[at], group = b[at + 1];
        at += 4 + 256;
        const uint32_t pages = tq::LoadU32LE(b.data() + at);
        at += 4;
        std::map<uint16_t, Block> kept;
        for (uint32_t p = 0; p < pages && has(2 + 256); ++p) {
            Block page;
            std::memcpy(page.data(), b.data() + at + 2, page.size());
            kept[tq::LoadU16LE(b.data() + at)] = page;
            at += 2 + 256;
        }
        auto blockAt = [&](uint8_t sector) {
            Block page;
            page.fill(0xFF);
            const auto it = kept.find(uint16_t(sector << 8));
            return it != kept.end() ? it->second : page;
        };
        SHeldModule h;
        const Block origin = blockAt(0xF1), after = blockAt(0xF6), serial = blockAt(0xF4);
        h.originCrc = cardmoduleblocks::CrcHolds(origin);
        h.afterCrc = cardmoduleblocks::CrcHolds(after);
        h.serialCrc = cardmoduleblocks::CrcHolds(serial);
        h.origin = cardmoduleblocks::Floats(origin);
        h.after = cardmoduleblocks::Floats(after);
        const char* text = reinterpret_cast<const char*>(serial.data());
        h.serial.assign(text, std::find(text, text + 16, '\0'));
        held[{index, group}] = h;
    }
    return held;
}

} // namespace tqtest
