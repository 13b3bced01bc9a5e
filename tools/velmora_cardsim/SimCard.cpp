/*
 * Builds the starting state of a simulated card and turns a card into state file bytes and back.
 * MakeDefaultCard fills the detection record, the counters, the name register and the module table
 * from the chain's name, the card's index and the chain shape, so the same inputs give the same
 * card. SaveCard and LoadCard walk the same fields in the same order, and a change to one needs
 * the matching change in the other. Loading works on a separate card and replaces the caller's
 * only once the last byte has been accepted.
 */
#include "SimCard.h"

#include "TQHVNDevice/ModuleStateData.h"
#include "tqcommon/ByteReader.h"

#include <cstdio>
#include <cstring>

namespace cardsim {
namespace {

constexpr uint8_t kStateMagic[4] = {'V', 'C', 'S', 'C'};
constexpr uint32_t kStateVersionOne = 1;
constexpr uint32_t kStateVersion = 2;

uint32_t NameHash(const std::string& text)
{
    uint32_t h = 2166136261u;   // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Replaces the whole page under the key: bytes past n become erased (0xFF), whatever the page held
// before. Input longer than a page is cut.
void PutPage(SSimCard& card, uint16_t key, const uint8_t* bytes, size_t n)
{
    Page page;
    page.fill(cardflash::kErased);
    std::memcpy(page.data(), bytes, std::min(n, page.size()));
    card.flash[key] = page;
}

// The module table in card memory (block 7 from page 6): one entry per
// module. Without groups given the modules stand side by side across the
// card, 32 positions to a group; with G groups each group is a row of the
// card holding modules / G modules at the same positions as the others.
void WriteModuleTable(SSimCard& card, const SChainShape& shape)
{
    std::vector<uint8_t> table(modulestate::kTableBytes, 0);
    const int modules = shape.modules;
    table[modulestate::kTableCount] = static_cast<uint8_t>(modules);
    const int groups = shape.moduleGroups;
    // Rounded up so that leftover modules still fit: 7 modules in 2 groups give 4 a group, the
    // second group holding 3.
    const int perGroup = groups > 0 ? std::max(1, (modules + groups - 1) / groups) : modulestate::kPositions;
    const int rows = groups > 0 ? groups : 1;
    const int across = groups > 0 ? perGroup : modules;
    // The max calls keep the divisor and the module size at 1 or more. For a 128 x 128 card with 8
    // modules in 2 groups, across is 4 and rows is 2, so each module is 32 wide and 64 high.
    const int moduleWidth = std::max(1, shape.width / std::max(1, across));
    const int moduleHeight = std::max(1, shape.height / rows);
    for (int m = 0; m < modules; ++m) {
        uint8_t* e = table.data() + modulestate::kTableEntries + modulestate::kTableEntrySize * size_t(m);
        // In that example module 5 gets position 1 in group 1 and starts at x 32, y 64.
        const int position = m % perGroup;
        const int group = m / perGroup;
        e[0] = static_cast<uint8_t>(modulestate::ModuleAtPosition(position));
        e[1] = static_cast<uint8_t>(group);
        // Without groups the x position follows the running module number, not the position in the
        // group, so a module that opens a new group still stands to the right of the one before
        // it.
        const int column = groups > 0 ? position : m;
        tq::StoreU16BE(e + 2, static_cast<uint16_t>(column * moduleWidth));
        tq::StoreU16BE(e + 4, static_cast<uint16_t>(groups > 0 ? group * moduleHeight : 0));
        tq::StoreU16BE(e + 6, static_cast<uint16_t>(moduleWidth));
        tq::StoreU16BE(e + 8, static_cast<uint16_t>(groups > 0 ? moduleHeight : shape.height));
    }
    for (size_t p = 0; p < table.size() / cardflash::kPageSize; ++p) {
        // The page number is added to the block in the high byte: block 7, page 6 is key 0x0706,
        // and the next table page is 0x0707.
        const uint16_t key = static_cast<uint16_t>((cardflash::kModuleTableBlock << 8) + cardflash::kModuleTablePage + p);
        PutPage(card, key, table.data() + p * cardflash::kPageSize, cardflash::kPageSize);
    }
}

} // namespace

// Returns a copy and adds nothing to the map, so reading an unwritten page does not make the state
// file grow.
Page SSimCard::ReadPage(uint16_t key) const
{
    const auto it = flash.find(key);
    if (it != flash.end())
        return it->second;
    Page erased;
    erased.fill(cardflash::kErased);
    return erased;
}

std::string CardStateFileName(int index)
{
    return "card-" + std::to_string(index) + ".state";
}

std::string DefaultSerialNumber(const std::string& chainName, int index)
{
    char text[32];
    // Two letters, 8 hex digits and 6 decimal digits make exactly 16 characters. The remainder
    // keeps the index to six digits: index 1000003 prints as 000003.
    std::snprintf(text, sizeof text, "VC%08X%06d", unsigned(NameHash(chainName)), index % 1000000);
    return std::string(text, 16);
}

SSimCard MakeDefaultCard(const std::string& chainName, int index, const SChainShape& shape)
{
    using namespace rcvdetect;
    SSimCard card;
    uint8_t* r = card.detect.bytes;
    r[kFlags] = kFlagHasLength;
    r[kTypeCode] = static_cast<uint8_t>(shape.type);
    r[kFpgaMajor] = 5;
    r[kFpgaMinor] = 20;
    // Spreads the cards over 38 to 57 degrees, repeating after 20 cards; card 23 shows 41.
    r[kTemperature] = static_cast<uint8_t>(38 + index % 20);
    r[kTemperatureSixteenths] = 8;   // .5 degrees
    r[kHumidity] = 45;
    r[kHumidityHundredths] = 0;
    // The cards stand side by side in one row. With 128 pixel cards, card 3 runs from 384 to 512,
    // the right edge being the first column past the card, which is why CardArea can subtract the
    // edges without adding one.
    const int left = index * shape.width;
    tq::StoreU16BE(r + kAreaLeftBE, static_cast<uint16_t>(left));
    tq::StoreU16BE(r + kAreaTopBE, 0);
    tq::StoreU16BE(r + kAreaRightBE, static_cast<uint16_t>(left + shape.width));
    tq::StoreU16BE(r + kAreaBottomBE, static_cast<uint16_t>(shape.height));
    tq::StoreU16BE(r + kValidLengthBE, static_cast<uint16_t>(RCV_DETECT_DATA_SIZE));
    tq::StoreU16BE(r + kCardIndexBE, static_cast<uint16_t>(index));
    r[kVoltage1] = 5;
    r[kVoltage1 + 1] = 0;
    // The fourth sensor, the one the card list shows: a 12-bit reading of
    // half the supply, 3300 mV full scale (3100 is 5.0 V).
    tq::StoreU16BE(r + kVoltage4BE, kDefaultVoltage4Reading);
    r[kFirmwareMajor] = 3;
    r[kFirmwareMinor] = 10;
    const std::string serial = DefaultSerialNumber(chainName, index);
    std::memcpy(r + kSerialNumber, serial.data(), kSerialNumberSize);
    tq::StoreU16LE(r + kManufacturerId, 0x5643);
    tq::StoreU16LE(r + kFamilyId, static_cast<uint16_t>(shape.type));
    tq::StoreU16LE(r + kMaxBrightness, 1000);
    tq::StoreU16LE(r + kCurrentBrightness, 4096);
    r[kStatusFlags] = kStatusRunning | kStatusReady;
    // A wall that has been running a while: the counters start well above
    // zero and differ from card to card.
    card.framesReceived = (0x00010000u + 0x100u * uint32_t(index)) * 256u;
    card.frameErrors = uint32_t(index);
    // Registers: the card's name at 90 (20 bytes).
    char name[21] = {};
    // The buffer starts as zeros, so the 20 bytes copied below carry the name followed by zero
    // padding.
    std::snprintf(name, sizeof name, "Card %d", index);
    std::memcpy(card.registers.data() + 90, name, 20);
    WriteModuleTable(card, shape);
    return card;
}

std::vector<uint8_t> SaveCard(const SSimCard& card)
{
    std::vector<uint8_t> out;
    // The 14 covers two 32-bit counters, two mark bytes and the 32-bit page count. Sections are
    // not in the estimate; the vector grows for them when there are some.
    out.reserve(4 + 4 + RCV_DETECT_DATA_SIZE + kRegisterBytes + kRegisterAreaBBytes + 14
                + card.flash.size() * (2 + cardflash::kPageSize));
    auto put32 = [&out](uint32_t v) {
        uint8_t b[4];
        tq::StoreU32LE(b, v);
        out.insert(out.end(), b, b + 4);
    };
    out.insert(out.end(), kStateMagic, kStateMagic + 4);
    put32(kStateVersion);
    out.insert(out.end(), card.detect.bytes, card.detect.bytes + RCV_DETECT_DATA_SIZE);
    out.insert(out.end(), card.registers.begin(), card.registers.end());
    out.insert(out.end(), card.registersB.begin(), card.registersB.end());
    put32(card.framesReceived);
    put32(card.frameErrors);
    out.push_back(card.markNumber);
    out.push_back(card.markPosition);
    put32(static_cast<uint32_t>(card.flash.size()));
    // The map yields pages in key order, and the sections below in kind order, so equal cards give
    // identical files.
    for (const auto& [key, page] : card.flash) {
        out.push_back(static_cast<uint8_t>(key));
        out.push_back(static_cast<uint8_t>(key >> 8));
        out.insert(out.end(), page.begin(), page.end());
    }
    for (const auto& [kind, bytes] : card.sections) {
        put32(kind);
        put32(static_cast<uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

bool LoadCard(const std::vector<uint8_t>& bytes, SSimCard& card)
{
    tq::ByteReader in(bytes);
    uint8_t magic[4] = {};
    uint32_t version = 0;
    if (!in.Bytes(magic, 4) || std::memcmp(magic, kStateMagic, 4) != 0 || !in.U32LE(version)
        || (version != kStateVersionOne && version != kStateVersion))
        return false;
    SSimCard loaded;
    uint32_t pages = 0;
    if (!in.Bytes(loaded.detect.bytes, RCV_DETECT_DATA_SIZE) || !in.Bytes(loaded.registers.data(), kRegisterBytes)
        || !in.Bytes(loaded.registersB.data(), kRegisterAreaBBytes) || !in.U32LE(loaded.framesReceived)
        || !in.U32LE(loaded.frameErrors) || !in.U8(loaded.markNumber) || !in.U8(loaded.markPosition)
        || !in.U32LE(pages))
        return false;
    // The page count comes from the file, so it is checked against the limit and the bytes really
    // left before any page is read. Three pages, for example, need 3 x 258 = 774 bytes.
    const size_t pageBytes = size_t(pages) * (2 + cardflash::kPageSize);
    if (pages > kMaxFlashPages || in.Remaining() < pageBytes)
        return false;
    // A version 1 file ends with its pages, so bytes after them make it invalid; in version 2 they
    // are sections.
    if (version == kStateVersionOne && in.Remaining() != pageBytes)
        return false;
    for (uint32_t i = 0; i < pages; ++i) {
        uint16_t key = 0;
        Page page;
        if (!in.U16LE(key) || !in.Bytes(page.data(), page.size()))
            return false;
        // If a key occurs twice, the later page wins. A repeated section kind, by contrast, fails
        // the load.
        loaded.flash[key] = page;
    }
    if (version == kStateVersionOne) {
        // Cards saved before the status was kept were running and ready.
        loaded.detect.bytes[rcvdetect::kStatusFlags] |= kStatusRunning | kStatusReady;
    }
    // Sections have no count of their own and run to the end of the file, so a tail too short for
    // a kind and a length fails the load. The length is tested before the resize, which keeps a
    // bad value from asking for a huge buffer.
    while (in.Remaining() > 0) {
        uint32_t kind = 0;
        uint32_t length = 0;
        if (!in.U32LE(kind) || !in.U32LE(length) || length > kMaxSectionBytes || length > in.Remaining()
            || loaded.sections.count(kind) != 0 || loaded.sections.size() >= kMaxSections)
            return false;
        std::vector<uint8_t>& section = loaded.sections[kind];
        section.resize(length);
        // An empty section is valid and stays in the map with no bytes; there is nothing to read
        // for it.
        if (length > 0 && !in.Bytes(section.data(), length))
            return false;
    }
    // Reached only when the whole file was accepted, so each failure above leaves the caller's
    // card as it was.
    card = std::move(loaded);
    return true;
}

} // namespace cardsim
