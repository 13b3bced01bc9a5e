/*
 * Models the memory of the modules behind a card and the replies built from it. The module table
 * in the card's flash decides which modules exist; their contents come from a section of the card.
 * LoadModules joins the two into a map of copies, so a caller that changes the map must hand it to
 * StoreModules or the change is lost. CutIntoModules follows that load, change, store path, while
 * ModuleImage and ModuleInfoRecord only read. The section's byte layout is shared by StoreModules
 * and ParseModuleSection, which must change together.
 */
#include "CardModules.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstring>

namespace cardsim {
namespace {

// The image parts adjoin: 32 presence bytes from 8 end at 40, 16 records of at most 48 bytes end
// at 40 + 768 = 808, and 16 CRC words of 4 bytes end at 872. Records of 32 bytes leave a gap of
// zeros before the CRC words.
constexpr size_t kImagePresence = 8;
constexpr size_t kImageRecords = 40;
constexpr size_t kImageCrcWords = 808;
constexpr size_t kBlockCrc = 252;
constexpr int kModulesPerHalf = 16;

// Section: 32-bit module count, then per module: index, group, path flag,
// a zero byte, the parameter area, a 32-bit page count and the pages (a
// 16-bit key and 256 bytes each). Little-endian numbers.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    tq::StoreU32LE(b, v);
    out.insert(out.end(), b, b + 4);
}

} // namespace

// Returns a copy and adds nothing to the map, so reading an unwritten page does not make it count
// as written.
Page SSimModule::ReadPage(uint16_t key) const
{
    const auto it = pages.find(key);
    if (it != pages.end())
        return it->second;
    Page erased;
    erased.fill(cardflash::kErased);
    return erased;
}

std::vector<std::pair<int, int>> ModuleTable(const SSimCard& card)
{
    std::vector<uint8_t> table;
    table.reserve(modulestate::kTableBytes);
    for (size_t p = 0; p < modulestate::kTableBytes / cardflash::kPageSize; ++p) {
        const Page page = card.ReadPage(
            static_cast<uint16_t>((cardflash::kModuleTableBlock << 8) + cardflash::kModuleTablePage + p));
        table.insert(table.end(), page.begin(), page.end());
    }
    std::vector<std::pair<int, int>> modules;
    // Whole entries that fit into the used part of the table; a larger count byte is cut to this,
    // so the loop stays inside the bytes read.
    const size_t room = (modulestate::kTableUsedBytes - modulestate::kTableEntries) / modulestate::kTableEntrySize;
    const size_t count = std::min<size_t>(table[modulestate::kTableCount], room);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = table.data() + modulestate::kTableEntries + i * modulestate::kTableEntrySize;
        // Entries out of range are left out, so the result can be shorter than the count byte
        // says. An entry listed twice stays twice here and becomes one module in LoadModules.
        if (e[0] < modulestate::kPositions && e[1] < modulestate::kGroups)
            modules.emplace_back(e[0], e[1]);
    }
    return modules;
}

// Applies the same count limit and range test as ModuleTable, so that each place returned has its
// module in the map of LoadModules. A change to one filter belongs in the other too.
std::vector<SModulePlace> ModulePlaces(const SSimCard& card)
{
    std::vector<uint8_t> table;
    for (size_t p = 0; p < modulestate::kTableBytes / cardflash::kPageSize; ++p) {
        const Page page = card.ReadPage(
            static_cast<uint16_t>((cardflash::kModuleTableBlock << 8) + cardflash::kModuleTablePage + p));
        table.insert(table.end(), page.begin(), page.end());
    }
    std::vector<SModulePlace> places;
    const size_t room = (modulestate::kTableUsedBytes - modulestate::kTableEntries) / modulestate::kTableEntrySize;
    const size_t count = std::min<size_t>(table[modulestate::kTableCount], room);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = table.data() + modulestate::kTableEntries + i * modulestate::kTableEntrySize;
        if (e[0] >= modulestate::kPositions || e[1] >= modulestate::kGroups)
            continue;
        SModulePlace m;
        m.index = e[0];
        m.group = e[1];
        m.x = tq::LoadU16BE(e + 2);
        m.y = tq::LoadU16BE(e + 4);
        m.width = tq::LoadU16BE(e + 6);
        m.height = tq::LoadU16BE(e + 8);
        places.push_back(m);
    }
    return places;
}

bool CutIntoModules(SSimCard& card, const std::vector<uint8_t>& bytes, int width, int height, int pixelBytes,
                    uint32_t address)
{
    // One address serves all modules because each has a memory of its own.
    return CutIntoModules(card, bytes, width, height, pixelBytes, [address](const SModulePlace&) { return address; });
}

// Changes a loaded copy and stores it once at the end, also when the result is false: what was cut
// up to then is kept. Bytes of a module's pages that the cut does not cover keep their values.
bool CutIntoModules(SSimCard& card, const std::vector<uint8_t>& bytes, int width, int height, int pixelBytes,
                    const std::function<uint32_t(const SModulePlace&)>& addressOf)
{
    std::map<uint16_t, SSimModule> modules = LoadModules(card);
    bool fits = true;
    for (const SModulePlace& m : ModulePlaces(card)) {
        // A rectangle that sticks out of the image even by one pixel is skipped whole, not
        // clipped, and does not make the result false.
        if (m.width <= 0 || m.height <= 0 || m.x + m.width > width || m.y + m.height > height)
            continue;
        const auto it = modules.find(ModuleKey(m.index, m.group));
        if (it == modules.end())
            continue;
        std::vector<uint8_t> block;
        const size_t rowBytes = size_t(m.width) * size_t(pixelBytes);
        for (int r = 0; r < m.height; ++r) {
            // For an image 128 pixels wide with 2 bytes each, row 1 of a module at x 64, y 2
            // starts at (3 * 128 + 64) * 2 = 896.
            const size_t at = (size_t(m.y + r) * size_t(width) + size_t(m.x)) * size_t(pixelBytes);
            // When the image bytes run out, the rows cut so far are still written.
            if (at + rowBytes > bytes.size())
                break;
            block.insert(block.end(), bytes.begin() + long(at), bytes.begin() + long(at + rowBytes));
            // The CRC covers the pixels of this row alone. A row of 64 pixels with 2 bytes each
            // takes 128 + 4 = 132 bytes, so row r starts at r * 132 in the block.
            const uint32_t crc = Crc32(bytes.data() + at, rowBytes);
            for (int b = 0; b < 4; ++b)
                block.push_back(static_cast<uint8_t>(crc >> (8 * b)));
        }
        SSimModule& module = it->second;
        const uint32_t address = addressOf(m);
        for (size_t i = 0; i < block.size(); ++i) {
            const uint32_t at = address + uint32_t(i);
            // Byte address 0x123456 lies in page key 0x1234 at byte 0x56. The cast drops address
            // bits above 24.
            const uint16_t key = static_cast<uint16_t>(at >> 8);
            if (module.pages.count(key) == 0) {
                // Only a new page can fail here; bytes for pages already held are written at any
                // count. The break ends this module, and the loop goes on with the next.
                if (module.pages.size() >= kMaxModulePages) {
                    fits = false;
                    break;
                }
                // A page made by the map starts as zeros; the fill makes the bytes around the
                // written ones read as erased.
                module.pages[key].fill(0xFF);
            }
            module.pages[key][at & 0xFF] = block[i];
        }
    }
    StoreModules(card, modules);
    return fits;
}

// Fills a local map and moves it to `out` only when all bytes were understood, so `out` is
// untouched on failure. LoadModules relies on this and ignores the result: a damaged section then
// gives modules with empty memory.
bool ParseModuleSection(const std::vector<uint8_t>& bytes, std::map<uint16_t, SSimModule>& out)
{
    tq::ByteReader in(bytes);
    uint32_t count = 0;
    if (!in.U32LE(count) || count > uint32_t(modulestate::kPositions * modulestate::kGroups))
        return false;
    std::map<uint16_t, SSimModule> modules;
    size_t totalPages = 0;
    for (uint32_t m = 0; m < count; ++m) {
        uint8_t index = 0, group = 0, path = 0, zero = 0;
        SSimModule module;
        uint32_t pages = 0;
        if (!in.U8(index) || !in.U8(group) || !in.U8(path) || !in.U8(zero)
            || !in.Bytes(module.param.data(), module.param.size()) || !in.U32LE(pages))
            return false;
        totalPages += pages;
        // The bytes left are checked before a page is read: 3 pages need 3 * (2 + 256) = 774.
        if (pages > kMaxModulePages || totalPages > kMaxModulePages
            || in.Remaining() < size_t(pages) * (2 + cardflash::kPageSize))
            return false;
        module.pathOn = path != 0;
        for (uint32_t i = 0; i < pages; ++i) {
            uint16_t key = 0;
            Page page;
            if (!in.U16LE(key) || !in.Bytes(page.data(), page.size()))
                return false;
            module.pages[key] = page;
        }
        // If a section names a module twice, the later one replaces the earlier. Index and group
        // are not checked here, since LoadModules picks only the keys in the table.
        modules[ModuleKey(index, group)] = std::move(module);
    }
    // Bytes left over mean another layout, so the section is refused as a whole.
    if (in.Remaining() != 0)
        return false;
    out = std::move(modules);
    return true;
}

// The memory of a module missing from the table is only left out of the returned map; it leaves
// the card when that map is stored.
std::map<uint16_t, SSimModule> LoadModules(const SSimCard& card)
{
    std::map<uint16_t, SSimModule> kept;
    const auto it = card.sections.find(kSectionModules);
    if (it != card.sections.end())
        ParseModuleSection(it->second, kept);
    std::map<uint16_t, SSimModule> modules;
    for (const auto& [index, group] : ModuleTable(card)) {
        const uint16_t key = ModuleKey(index, group);
        const auto found = kept.find(key);
        modules[key] = found != kept.end() ? found->second : SSimModule{};
    }
    return modules;
}

// Replaces the whole section, so the map must hold all modules that are to keep their memory, not
// just the changed ones.
void StoreModules(SSimCard& card, const std::map<uint16_t, SSimModule>& modules)
{
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(modules.size()));
    for (const auto& [key, module] : modules) {
        // The module key goes out high byte first, giving index then group, whereas the page keys
        // below go out low byte first, as the parser reads them.
        out.push_back(static_cast<uint8_t>(key >> 8));
        out.push_back(static_cast<uint8_t>(key));
        out.push_back(module.pathOn ? 1 : 0);
        out.push_back(0);
        out.insert(out.end(), module.param.begin(), module.param.end());
        Put32(out, static_cast<uint32_t>(module.pages.size()));
        for (const auto& [pageKey, page] : module.pages) {
            out.push_back(static_cast<uint8_t>(pageKey));
            out.push_back(static_cast<uint8_t>(pageKey >> 8));
            out.insert(out.end(), page.begin(), page.end());
        }
    }
    card.sections[kSectionModules] = std::move(out);
}

// The sectors do not run on with the items: 0xF5 is left out, as the parameter area has its
// address there. The result 0 marks an item without a sector.
uint8_t ModuleItemSector(uint8_t item)
{
    switch (item) {
    case 11: return 0xF1;   // origin gamut
    case 12: return 0xF2;   // maximum brightness
    case 13: return 0xF3;   // cabinet record
    case 14: return 0xF4;   // serial number
    case 15: return 0xF6;   // target gamut
    default: return 0;
    }
}

std::vector<uint8_t> ModuleImage(const SSimCard& card, uint8_t item, uint8_t half)
{
    std::vector<uint8_t> image(kModuleImageBytes, 0);
    const uint8_t sector = ModuleItemSector(item);
    image[0] = item;
    tq::StoreU16BE(image.data() + 1, static_cast<uint16_t>(kModuleImageBytes));
    image[3] = half;
    // An unknown item or half still gets an image of full length, with its header filled and the
    // rest zero.
    if (sector == 0 || half > 1)
        return image;
    const std::map<uint16_t, SSimModule> modules = LoadModules(card);
    const size_t recordSize = (item == 11 || item == 15) ? 48 : 32;
    for (const auto& [key, module] : modules) {
        const int index = key >> 8;
        const int group = key & 0xFF;
        // Module 2 lands in map byte 4 and module 18 in byte 5, which are image bytes 12 and 13.
        // The map covers both halves whichever half is asked for.
        const size_t mapByte = size_t(2 * (index % kModulesPerHalf) + index / kModulesPerHalf);
        image[kImagePresence + mapByte] |= static_cast<uint8_t>(1u << group);
    }
    for (int j = 0; j < kModulesPerHalf; ++j) {
        const int index = half * kModulesPerHalf + j;
        // The block of the highest group present at this module index.
        const SSimModule* chosen = nullptr;
        for (int g = modulestate::kGroups - 1; g >= 0 && !chosen; --g) {
            const auto it = modules.find(ModuleKey(index, g));
            if (it != modules.end())
                chosen = &it->second;
        }
        // An absent module leaves its record and CRC word zero; a present one whose block was
        // never written gives erased bytes instead.
        if (!chosen)
            continue;
        const Page block = chosen->ReadPage(static_cast<uint16_t>(sector << 8));
        std::memcpy(image.data() + kImageRecords + size_t(j) * recordSize, block.data(), recordSize);
        // The CRC is copied as stored, not computed, so a block with a wrong CRC shows it in the
        // image.
        std::memcpy(image.data() + kImageCrcWords + size_t(j) * 4, block.data() + kBlockCrc, 4);
    }
    return image;
}

// A module that is not in the table gives a record of zeros. The readings belong to the card, so
// all its present modules report the same values.
std::vector<uint8_t> ModuleInfoRecord(const SSimCard& card, int index, int group)
{
    std::vector<uint8_t> record(kModuleInfoBytes, 0);
    const auto table = ModuleTable(card);
    const bool present = std::find(table.begin(), table.end(), std::make_pair(index, group)) != table.end();
    if (!present)
        return record;
    const uint8_t* r = card.detect.bytes;
    record[0] = 1;
    record[1] = 1;
    record[18] = r[rcvdetect::kTemperature];
    record[19] = r[rcvdetect::kTemperatureSixteenths];
    record[20] = r[rcvdetect::kHumidity];
    record[21] = r[rcvdetect::kHumidityHundredths];
    tq::StoreU16BE(record.data() + 22, kModuleVoltageReading);
    tq::StoreU32BE(record.data() + 24, card.framesReceived);
    return record;
}

// Entry 21 of card 3 has module 1, row 5, kind 1 and column (105 + 3) % 256 = 108, packed as
// 0x80000 | 0x14000 | 0x1000 | 0x6C = 0x9506C.
uint32_t PixelEntry(int card, int i)
{
    const uint32_t module = uint32_t(i % 4);
    const uint32_t row = uint32_t(i % 16);
    const uint32_t kind = uint32_t(i % 4);
    const uint32_t column = uint32_t((5 * i + card) % 256);
    return (module << 19) | (row << 14) | (kind << 12) | column;
}

} // namespace cardsim
