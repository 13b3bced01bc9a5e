#pragma once
// What a card configured with the fixture's cabinet type (0x000A0345, 1500
// nits) holds of it, read from the card simulator's state of the card by
// offsets of the tests' own: its area (the type's card size), its colour
// record, its luminance and the cabinet record in sector F3 of every
// module of its module table. Header
// only: the programs that use it link the simulator's card code.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SimCard.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace tqtest {

// Card memory pages by (block << 8 | page); a page not kept reads erased.
inline std::vector<uint8_t> PageOf(const cardsim::SSimCard& card, uint16_t key)
{
    const auto it = card.flash.find(key);
    if (it == card.flash.end())
        return std::vector<uint8_t>(256, 0xFF);
    return std::vector<uint8_t>(it->second.begin(), it->second.end());
}

// The module table the card keeps in block 7 from page 6: byte 5 its
// entries, 10 bytes each from byte 22 (module index, group, ...).
inline std::vector<std::pair<int, int>> ModuleTableOf(const cardsim::SSimCard& card)
{
    std::vector<uint8_t> table;
    for (uint16_t page = 6; page < 9; ++page) {
        const std::vector<uint8_t> bytes = PageOf(card, uint16_t(0x0700 | page));
        table.insert(table.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::pair<int, int>> modules;
    for (size_t i = 0; i < table[5] && 22 + 10 * (i + 1) <= 768; ++i)
        modules.emplace_back(table[22 + 10 * i], table[23 + 10 * i]);
    return modules;
}

// Sector F3 page 0 of each module, by (index, group): the section "MODM"
// holds a 32-bit count, then per module its index, group, two bytes, 256
// parameter bytes, a 32-bit page count and the pages (16-bit key sector <<
// 8 | page, 256 bytes).
inline std::map<std::pair<int, int>, std::vector<uint8_t>> CabinetBlocksOf(const cardsim::SSimCard& card)
{
    std::map<std::pair<int, int>, std::vector<uint8_t>> blocks;
    const auto it = card.sections.find(0x4D444F4Du);
    if (it == card.sections.end() || it->second.size() < 4)
        return blocks;
    const std::vector<uint8_t>& b = it->second;
    size_t at = 4;
    for (uint32_t n = tq::LoadU32LE(b.data()); n > 0 && b.size() - at >= 264; --n) {
        const std::pair<int, int> module{b[at], b[at + 1]};
        at += 260;
        const uint32_t pages = tq::LoadU32LE(b.data() + at);
        at += 4;
        for (uint32_t i = 0; i < pages && b.size() - at >= 258; ++i, at += 258) {
            if (tq::LoadU16LE(b.data() + at) == 0xF300)
                blocks[module].assign(b.begin() + long(at + 2), b.begin() + long(at + 258));
        }
    }
    return blocks;
}

// The parts of the type a card does not hold (empty: it holds them all),
// for the type's cards of `width` x `height` pixels.
inline std::vector<std::string> PartsNotHeld(const cardsim::SSimCard& card, int width = 128, int height = 128)
{
    std::vector<std::string> missing;
    // Its area, as its information record gives it from byte 0x11 (left,
    // top, right, bottom big-endian): the type's card size.
    const uint8_t* area = card.detect.bytes + 0x11;
    if (tq::LoadU16BE(area + 4) - tq::LoadU16BE(area) != width || tq::LoadU16BE(area + 6) - tq::LoadU16BE(area + 2) != height)
        missing.push_back("the type's card size");
    // The colour record: maker 0x000A, family 0x03, then the product 0x45,
    // or 0 where every module holds the type.
    const std::vector<uint8_t> colour = PageOf(card, 0xF000);
    const std::vector<uint8_t> ids = {0x0A, 0x00, 0x03, 0x00};
    if (!std::equal(ids.begin(), ids.end(), colour.begin()) || !(colour[4] == 0x45 || colour[4] == 0) ||
        colour[5] != 0)
        missing.push_back("the colour record");
    if (tq::LoadU16LE(PageOf(card, 0xF100).data()) != 1500)
        missing.push_back("the luminance");
    // Each module's cabinet block: the type's ids (product kept), zeros,
    // the CRC-32 of its first 252 bytes.
    std::vector<uint8_t> block(256, 0);
    const uint8_t record[] = {0x0A, 0x00, 0x03, 0x00, 0x45, 0x00};
    std::copy(std::begin(record), std::end(record), block.begin());
    tq::StoreU32LE(block.data() + 252, Crc32(block.data(), 252));
    const auto blocks = CabinetBlocksOf(card);
    const auto table = ModuleTableOf(card);
    int notHeld = 0;
    for (const auto& module : table) {
        const auto held = blocks.find(module);
        notHeld += held == blocks.end() || held->second != block;
    }
    if (table.empty())
        missing.push_back("a module table");
    if (notHeld > 0)
        missing.push_back(std::to_string(notHeld) + " of " + std::to_string(table.size()) + " modules' record");
    if (colour[4] == 0 && notHeld > 0)
        missing.push_back("a colour record true of its modules");
    return missing;
}

} // namespace tqtest
