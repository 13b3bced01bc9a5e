/*
 * Answers for a card's program areas and reads its flash back through the areas it keeps.
 * NoteAreaSaved maintains a list of area keys, and the position in that list settles which area
 * answers where several share an address. ReadCardFlash takes the possible rows from
 * FlashReadTable, drops those without kept bytes, sorts the rest by that list and falls back to
 * the card's pages. A save that is not noted therefore ranks as the oldest in a read and is not
 * found by LastProgramArea.
 */
#include "CardProgram.h"

#include "TQHVNDevice/RcvDetectData.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace cardsim {
namespace {

constexpr uint8_t kPagePackKind = 6;
constexpr uint8_t kPresentBit = 0x02;
constexpr uint8_t kFlashPacksStartFirst = 0x03;

} // namespace

bool IsProgramArea(uint32_t areaKey)
{
    return areaKey == FlashAreaKey(kProgramArea, 0, 0) || areaKey == FlashAreaKey(kSecondProgramArea, 0, 0);
}

// The default start 0x400000 gives bytes 21 and 22 as 0x40 and 0x00, and the length 0x20000 gives
// bytes 23, 24 and 26 as 0x02, 0x00 and 0x00. The low byte of the start has no place in the reply,
// and byte 25 stays zero.
std::vector<uint8_t> UpdateReply(const SProgramOptions& options)
{
    std::vector<uint8_t> r(kUpdateReplyBytes, 0);
    r[0] = kPresentBit;
    r[17] = kPagePackKind;
    r[18] = kFlashPacksStartFirst;
    r[21] = uint8_t(options.start >> 16);
    r[22] = uint8_t(options.start >> 8);
    r[23] = uint8_t(options.length >> 16);
    r[24] = uint8_t(options.length >> 8);
    r[26] = uint8_t(options.length);
    return r;
}

std::vector<uint32_t> AreaSaveOrder(const SSimCard& card)
{
    std::vector<uint32_t> order;
    const auto it = card.sections.find(kSectionAreaOrder);
    // A section that is not whole 32-bit keys, or holds too many, counts as no order at all.
    if (it == card.sections.end() || it->second.size() % 4 != 0 || it->second.size() / 4 > kMaxFlashAreas)
        return order;
    for (size_t at = 0; at < it->second.size(); at += 4)
        order.push_back(tq::LoadU32LE(it->second.data() + at));
    return order;
}

void NoteAreaSaved(SSimCard& card, uint32_t areaKey)
{
    std::vector<uint32_t> order = AreaSaveOrder(card);
    // The old mention goes first, so a key stands in the list once: saving A again turns A, B, C
    // into B, C, A.
    order.erase(std::remove(order.begin(), order.end(), areaKey), order.end());
    order.push_back(areaKey);
    // The list read above never exceeds the limit and grows by one key at most, so dropping one,
    // the oldest, is enough.
    if (order.size() > kMaxFlashAreas)
        order.erase(order.begin());
    std::vector<uint8_t> bytes(order.size() * 4);
    for (size_t i = 0; i < order.size(); ++i)
        tq::StoreU32LE(bytes.data() + 4 * i, order[i]);
    card.sections[kSectionAreaOrder] = std::move(bytes);
}

// Walks from the newest key back and passes over keys whose area is no longer kept. The outputs
// are untouched when the result is false.
bool LastProgramArea(const SSimCard& card, uint32_t& areaKey, std::vector<uint8_t>& bytes)
{
    const FlashAreas areas = LoadFlashAreas(card);
    const std::vector<uint32_t> order = AreaSaveOrder(card);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto area = areas.find(*it);
        if (IsProgramArea(*it) && area != areas.end()) {
            areaKey = *it;
            bytes = area->second;
            return true;
        }
    }
    return false;
}

namespace {

constexpr uint32_t kSegment = 0x40000;
constexpr uint8_t kTypeCode45 = 45;
constexpr uint8_t kNewFormatBit = 0x40;      // feature flags (0x85)
constexpr uint8_t kLargeMemoryBits = 0x06;   // second feature flags (0xA1)

// Where the second chroma image of the kept two-image area `key` lies in it.
uint32_t SecondImageOffset(const SSimCard& card, const FlashAreas& areas, uint32_t key)
{
    const auto it = areas.find(key);
    return ChromaSecondImageOffset(card, it != areas.end() ? it->second.size() : 0);
}

} // namespace

// With code 3 the offset is 0x60000, used if the area is longer than that. With code 0 an area of
// 0x180000 bytes ends before 0x200000, so the answer is 0x100000. For an area that is not kept
// (size 0) it is 0x40000, past its end; ReadCardFlash drops such rows.
uint32_t ChromaSecondImageOffset(const SSimCard& card, size_t size)
{
    const uint32_t code = card.detect.bytes[rcvdetect::kCaliFlashRegion];
    const uint32_t offset = code != 0 ? code * 0x20000u : 0x200000u;
    if (offset < size)
        return offset;
    return size > 2 * kSegment ? 0x100000u : kSegment;
}

// Lists rows for areas whether or not the card keeps them; ReadCardFlash sorts that out. Rows may
// overlap freely, since the save order decides between them.
std::vector<SFlashReadRow> FlashReadTable(const SSimCard& card, const SProgramOptions& options)
{
    std::vector<SFlashReadRow> rows = {
        {FlashAreaKey(kProgramArea, 0, 0), options.start},
        {FlashAreaKey(kSecondProgramArea, 0, 0), kSecondProgramStart},
    };
    const FlashAreas areas = LoadFlashAreas(card);
    // Cards of the new coefficient format keep word images, the others byte images.
    const bool newFormat = (card.detect.bytes[rcvdetect::kFeatureFlags] & kNewFormatBit) != 0;
    const bool large = (card.detect.bytes[rcvdetect::kExtFlags] & kLargeMemoryBits) != 0;
    // Word images of bank b, upper half u: brightness in area (1, 2b | 32u),
    // chroma in (1, 2b | 32u | 1) with its second image at the card's offset;
    // the chroma images sent apart in areas of byte 14 = 1 and 0x81.
    for (uint32_t b = 0; newFormat && b < 16; ++b) {
        for (uint32_t u = 0; u < 2; ++u) {
            // Bank 3, upper half, gives 0x40 + 48 + 1 = 0x71, so 0x710000, and 0x6F + 49 = 0xA0,
            // so 0xA00000, with brightness area 38 and chroma area 39. The mask wraps high banks
            // round: bank 12 starts at 0x000000.
            const uint32_t first = ((0x40 + 16 * b + u) & 0xFF) << 16;
            const uint32_t second = ((0x6F + 16 * b + u) & 0xFF) << 16;
            const uint8_t area = uint8_t(2 * b + 32 * u);
            const uint32_t chroma = FlashAreaKey(1, uint8_t(area + 1), 0);
            rows.push_back({FlashAreaKey(1, area, 0), first});
            const uint32_t secondOffset = SecondImageOffset(card, areas, chroma);
            // The first row is as long as the second image's offset, so it ends where the second
            // image begins; the next row runs to the area's end.
            rows.push_back({chroma, first, 0, secondOffset});
            rows.push_back({chroma, second, secondOffset, 0});
            rows.push_back({FlashAreaKey(1, uint8_t(area + 1), 1), first});
            rows.push_back({FlashAreaKey(1, uint8_t(area + 1), 0x81), second});
        }
    }
    // Byte images of old-format cards in 256 KiB segments: brightness in
    // area (1, 32u), chroma in (1, 32u | 1) (the first image, then the second).
    const bool type45 = card.detect.bytes[rcvdetect::kTypeCode] == kTypeCode45;
    // The three brightness segments are not adjacent in flash. On a card not of type 45, image
    // byte 0x50000 is byte 0x10000 of segment 1 and reads at 0x190000 + 0x10000 = 0x1A0000.
    const uint32_t brightAt[3] = {type45 ? 0x030000u : 0x130000u, type45 ? 0x050000u : 0x190000u, 0x310000u};
    const uint32_t firstAt[2] = {type45 ? 0x030000u : 0x130000u, 0x310000u};
    const uint32_t secondAt[2] = {type45 ? 0x050000u : 0x190000u, 0x350000u};
    for (uint32_t u = 0; !newFormat && u < 2; ++u) {
        const uint32_t bright = FlashAreaKey(1, uint8_t(32 * u), 0);
        const uint32_t chroma = FlashAreaKey(1, uint8_t(32 * u + 1), 0);
        const uint32_t offset = SecondImageOffset(card, areas, chroma);
        if (large) {
            // A large memory holds each image whole.
            rows.push_back({bright, 0x400000 + u * 0x10000});
            rows.push_back({chroma, 0x400000 + u * 0x10000, 0, offset});
            rows.push_back({chroma, 0x6F0000 + u * 0x10000, offset, 0});
            continue;
        }
        // These addresses do not depend on u and are partly shared with the chroma rows, so both
        // halves and both kinds of image compete for them.
        for (uint32_t s = 0; s < 3; ++s)
            rows.push_back({bright, brightAt[s], s * kSegment, kSegment});
        for (uint32_t s = 0; s < 2; ++s) {
            rows.push_back({chroma, firstAt[s], s * kSegment, kSegment});
            rows.push_back({chroma, secondAt[s], offset + s * kSegment, kSegment});
        }
    }
    // The card images of the card-level store (area 8) and the fixed-point image (area 11).
    rows.push_back({FlashAreaKey(8, 0, 0), 0xB50000});
    rows.push_back({FlashAreaKey(8, 0, 0), 0x3D0000});
    if (type45)
        rows.push_back({FlashAreaKey(8, 0, 0), 0x100000});
    rows.push_back({FlashAreaKey(11, 0, 0), 0xB50000});
    return rows;
}

std::vector<uint8_t> ReadCardFlash(const SSimCard& card, const SProgramOptions& options, uint32_t address,
                                   uint32_t length)
{
    const FlashAreas areas = LoadFlashAreas(card);
    const std::vector<uint32_t> order = AreaSaveOrder(card);
    // The rows with a kept area, the one saved last first.
    struct SRow {
        uint32_t base;
        uint32_t offset;
        uint32_t span;
        // Points into `areas`, which must stay alive and unchanged until the last byte is copied.
        const std::vector<uint8_t>* bytes;
        size_t saved;
    };
    std::vector<SRow> rows;
    for (const SFlashReadRow& row : FlashReadTable(card, options)) {
        // Dropping rows whose offset is at or past the area's end also keeps the subtraction below
        // from wrapping.
        const auto area = areas.find(row.areaKey);
        if (area == areas.end() || area->second.size() <= row.offset)
            continue;
        const uint32_t held = uint32_t(area->second.size() - row.offset);
        // An area saved before the order was kept counts as the oldest.
        const auto at = std::find(order.begin(), order.end(), row.areaKey);
        rows.push_back({row.base, row.offset, row.length != 0 ? std::min(row.length, held) : held, &area->second,
                        at == order.end() ? 0 : size_t(at - order.begin()) + 1});
    }
    // Newest first, so the search below can stop at the first row that covers an address.
    std::sort(rows.begin(), rows.end(), [](const SRow& a, const SRow& b) { return a.saved > b.saved; });

    std::vector<uint8_t> out(length);
    Page page{};
    int32_t pageKey = -1;
    for (uint32_t i = 0; i < length; ++i) {
        // Addresses wrap at 24 bits: 4 bytes from 0xFFFFFE come from 0xFFFFFE, 0xFFFFFF, 0 and 1.
        const uint32_t at = (address + i) & 0xFFFFFFu;
        bool found = false;
        for (const SRow& row : rows) {
            // Testing the base first keeps the difference from wrapping below zero.
            if (at >= row.base && at - row.base < row.span) {
                out[i] = (*row.bytes)[row.offset + (at - row.base)];
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // The last page read is kept for the bytes that follow. The start value -1 equals no page
        // key, so the first use always reads.
        if (int32_t(at >> 8) != pageKey) {
            pageKey = int32_t(at >> 8);
            page = card.ReadPage(uint16_t(pageKey));
        }
        out[i] = page[at & 0xFF];
    }
    return out;
}

} // namespace cardsim
