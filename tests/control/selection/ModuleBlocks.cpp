/*
 * Translates between a card's state and module maps keyed by index and group, and words the
 * differences between two such maps. Reading joins two sources: the module table in card memory
 * says which modules exist, and the "MODM" section supplies what they keep. Seeding goes the other
 * way: decode the modules, replace one page, write the whole section back. The gamut, gain and
 * record helpers produce or check the exact bytes these pages and parameter areas are compared
 * with.
 */
#include "ModuleBlocks.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "CardStates.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace selection {
namespace {

constexpr size_t kRecordCrcAt = 252;
constexpr uint32_t kModuleSection = 0x4D444F4D;   // "MODM"
constexpr uint8_t kModuleTableBlock = 7;
constexpr uint8_t kModuleTablePage = 6;
constexpr size_t kTableCount = 5;
constexpr size_t kTableEntries = 22;
constexpr size_t kTableEntrySize = 10;
// Whole entries that fit behind the 22-byte head: (768 - 22) / 10 = 74, ending at byte 762.
constexpr size_t kTableRoom = (768 - kTableEntries) / kTableEntrySize;

// Index 1, group 2 gives 0x0102; both must fit in a byte, or modules would share keys.
uint16_t Key(int index, int group) { return uint16_t(index << 8 | group); }

// The kept modules of the section; empty for a section cut short.
Modules ParseSection(const std::vector<uint8_t>& bytes)
{
    // The reads follow the order StoreModules writes. A read that fails drops the modules already
    // decoded too, so a caller never sees half a section. Of two modules with the same key the
    // later one stays.
    Modules modules;
    tq::ByteReader in(bytes);
    uint32_t count = 0;
    if (!in.U32LE(count))
        return {};
    for (uint32_t m = 0; m < count; ++m) {
        uint8_t index = 0, group = 0, path = 0, zero = 0;
        uint32_t pages = 0;
        SModuleMemory module;
        if (!in.U8(index) || !in.U8(group) || !in.U8(path) || !in.U8(zero) ||
            !in.Bytes(module.param.data(), module.param.size()) || !in.U32LE(pages))
            return {};
        module.pathOn = path != 0;
        for (uint32_t i = 0; i < pages; ++i) {
            uint16_t key = 0;
            cardsim::Page page;
            if (!in.U16LE(key) || !in.Bytes(page.data(), page.size()))
                return {};
            module.pages[key] = page;
        }
        modules[Key(index, group)] = module;
    }
    return modules;
}

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// ": at byte B, X where Y was to be" of the first byte that differs.
std::string FirstDifference(const uint8_t* want, const uint8_t* held, size_t n)
{
    // Stops at the first mismatch, so a shifted or wholly different block still gives one short
    // message; equal blocks give an empty string.
    for (size_t i = 0; i < n; ++i) {
        if (want[i] != held[i])
            return ": at byte " + std::to_string(i) + ", " + Hex(held[i]) + " where " + Hex(want[i]) + " was to be";
    }
    return {};
}

std::string ModuleName(uint16_t key)
{
    return "module " + std::to_string(key >> 8) + "/" + std::to_string(key & 0xFF);
}

} // namespace

SPColorGamutInfo GamutOf(float base)
{
    SPColorGamutInfo g;
    // The field order here must match GamutBytes and GamutFromBytes, since the position decides
    // both the value and the byte offset. With base 10, rb is 10.0 and wy, field 11, is 11.375.
    // Steps of 0.125 are exact in binary at such sizes, so the values can be compared without a
    // tolerance.
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = base + 0.125f * float(i);
    return g;
}

std::vector<uint8_t> GamutBytes(const SPColorGamutInfo& g)
{
    const float fields[] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    std::vector<uint8_t> bytes(4 * std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i) {
        uint32_t bits = 0;
        // Copying the bits and storing them as an integer fixes the byte order whatever the
        // host's: 10.0f is 0x41200000 and becomes 00 00 20 41.
        std::memcpy(&bits, &fields[i], 4);
        tq::StoreU32LE(bytes.data() + 4 * i, bits);
    }
    return bytes;
}

SPColorGamutInfo GamutFromBytes(const uint8_t* bytes)
{
    SPColorGamutInfo g;
    float* fields[] = {&g.rb, &g.rx, &g.ry, &g.gb, &g.gx, &g.gy, &g.bb, &g.bx, &g.by, &g.wb, &g.wx, &g.wy};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const uint32_t bits = tq::LoadU32LE(bytes + 4 * i);
        std::memcpy(fields[i], &bits, 4);
    }
    return g;
}

bool RecordOfPage(const cardsim::Page& page, std::vector<uint8_t>& record)
{
    // On a mismatch `record` is left as the caller passed it. On a match it gets all 252 bytes,
    // the zero padding included, because the page does not keep the record's own length.
    if (tq::LoadU32LE(page.data() + kRecordCrcAt) != Crc32(page.data(), kRecordCrcAt))
        return false;
    record.assign(page.begin(), page.begin() + std::ptrdiff_t(kRecordCrcAt));
    return true;
}

cardsim::Page ModuleRecordPage(const std::vector<uint8_t>& record)
{
    cardsim::Page page{};
    // A record longer than 252 bytes is cut there so that it cannot run into the CRC. The page
    // starts zeroed, and the CRC covers the padding as well, so it has to be computed after the
    // copy.
    std::memcpy(page.data(), record.data(), std::min(record.size(), kRecordCrcAt));
    tq::StoreU32LE(page.data() + kRecordCrcAt, Crc32(page.data(), kRecordCrcAt));
    return page;
}

std::vector<uint8_t> CurrentGainBytes(const SPModuleGain& gain)
{
    const int32_t gains[4] = {gain.rGain, gain.gGain, gain.bGain, gain.globalGain};
    std::vector<uint8_t> bytes(32, 0);
    for (size_t i = 0; i < 4; ++i) {
        uint8_t* e = bytes.data() + 8 * i;
        // A gain of 300 (0x012C) gives 02 00 01 2C, then the CRC of those four bytes. A gain of 0
        // keeps its CRC too, over four zeros. Only the low 16 bits of a gain are stored.
        e[0] = gains[i] != 0 ? 2 : 0;
        tq::StoreU16BE(e + 2, uint16_t(gains[i]));
        tq::StoreU32LE(e + 4, Crc32(e, 4));
    }
    return bytes;
}

cardsim::Page SModuleMemory::ReadPage(uint16_t key) const
{
    const auto it = pages.find(key);
    if (it != pages.end())
        return it->second;
    cardsim::Page erased;
    erased.fill(0xFF);
    return erased;
}

std::vector<SModuleEntry> ModuleTableOf(const cardsim::SSimCard& card)
{
    const std::vector<uint8_t> table = MemoryBytes(card, kModuleTableBlock, kModuleTablePage, 768);
    std::vector<SModuleEntry> entries;
    // The count is a byte from the card and can say up to 255; capping it at 74 keeps the entry
    // reads inside the 768 bytes.
    const size_t count = std::min<size_t>(table[kTableCount], kTableRoom);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = table.data() + kTableEntries + i * kTableEntrySize;
        entries.push_back(SModuleEntry{e[0], e[1], tq::LoadU16BE(e + 2), tq::LoadU16BE(e + 4), tq::LoadU16BE(e + 6),
                                       tq::LoadU16BE(e + 8)});
    }
    return entries;
}

Modules ModulesOf(const cardsim::SSimCard& card)
{
    const auto section = card.sections.find(kModuleSection);
    const Modules kept = section == card.sections.end() ? Modules() : ParseSection(section->second);
    Modules modules;
    // The table decides what is returned: a module kept in the section but missing from the table
    // is left out, and a listed one without kept data gets a default SModuleMemory.
    for (const SModuleEntry& entry : ModuleTableOf(card)) {
        const auto found = kept.find(Key(entry.index, entry.group));
        modules[Key(entry.index, entry.group)] = found == kept.end() ? SModuleMemory() : found->second;
    }
    return modules;
}

void StoreModules(cardsim::SSimCard& card, const Modules& modules)
{
    // The section is rebuilt whole, so modules absent from `modules` are lost from it. A module
    // takes 264 bytes plus 258 for each page; an empty map still leaves a section of four bytes
    // with count 0.
    std::vector<uint8_t> out(4);
    tq::StoreU32LE(out.data(), uint32_t(modules.size()));
    for (const auto& [key, module] : modules) {
        out.push_back(uint8_t(key >> 8));
        out.push_back(uint8_t(key));
        out.push_back(module.pathOn ? 1 : 0);
        out.push_back(0);
        out.insert(out.end(), module.param.begin(), module.param.end());
        uint8_t count[4];
        tq::StoreU32LE(count, uint32_t(module.pages.size()));
        out.insert(out.end(), count, count + 4);
        for (const auto& [pageKey, page] : module.pages) {
            out.push_back(uint8_t(pageKey));
            out.push_back(uint8_t(pageKey >> 8));
            out.insert(out.end(), page.begin(), page.end());
        }
    }
    card.sections[kModuleSection] = std::move(out);
}

std::vector<std::string> ModuleDifferences(const Modules& expected, const Modules& after)
{
    std::vector<std::string> out;
    // The keys of both sides are merged so that modules found on only one side are reported as
    // well.
    std::set<uint16_t> keys;
    for (const auto& entry : expected)
        keys.insert(entry.first);
    for (const auto& entry : after)
        keys.insert(entry.first);
    for (uint16_t key : keys) {
        const auto e = expected.find(key);
        const auto a = after.find(key);
        if (e == expected.end() || a == after.end()) {
            out.push_back(ModuleName(key) + (e == expected.end() ? " appeared" : " is gone"));
            continue;
        }
        std::set<uint16_t> pages;
        for (const auto& p : e->second.pages)
            pages.insert(p.first);
        for (const auto& p : a->second.pages)
            pages.insert(p.first);
        size_t told = 0;
        // Pages are compared through ReadPage, so a page missing on one side equals one filled
        // with 0xFF on the other. The counter rises only for differing pages, and after four of
        // them the module's further pages go unmentioned, which keeps a failure message readable.
        for (uint16_t page : pages) {
            const cardsim::Page want = e->second.ReadPage(page);
            const cardsim::Page held = a->second.ReadPage(page);
            if (want != held && told++ < 4)
                out.push_back(ModuleName(key) + " sector 0x" + Hex(page >> 8) + " page " + std::to_string(page & 0xFF) +
                              " differs" + FirstDifference(want.data(), held.data(), want.size()));
        }
        if (e->second.param != a->second.param)
            out.push_back(ModuleName(key) + " parameter area differs" +
                          FirstDifference(e->second.param.data(), a->second.param.data(), e->second.param.size()));
    }
    return out;
}

std::vector<std::string> DifferencesBesideModules(const cardsim::SSimCard& before, const cardsim::SSimCard& after)
{
    cardsim::SSimCard expected = before;
    // The module section is taken over from `after`, or removed if `after` has none, so that
    // Differences finds it equal and reports only the rest of the card.
    const auto modules = after.sections.find(kModuleSection);
    if (modules == after.sections.end())
        expected.sections.erase(kModuleSection);
    else
        expected.sections[kModuleSection] = modules->second;
    return Differences(expected, after);
}

void PutModuleRecord(cardsim::SSimCard& card, int index, int group, uint8_t sector,
                     const std::vector<uint8_t>& record)
{
    // Decoding first keeps the other listed modules and pages through the rewrite. The record goes
    // to page 0 of the sector: 0xF4 gives page key 0xF400. A module not in the card's table is
    // stored, but ModulesOf will not return it.
    Modules modules = ModulesOf(card);
    modules[Key(index, group)].pages[uint16_t(sector << 8)] = ModuleRecordPage(record);
    StoreModules(card, modules);
}

} // namespace selection
