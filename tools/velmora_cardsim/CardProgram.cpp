#include "CardProgram.h"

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
    if (it == card.sections.end() || it->second.size() % 4 != 0 || it->second.size() / 4 > kMaxFlashAreas)
        return order;
    for (size_t at = 0; at < it->second.size(); at += 4)
        order.push_back(tq::LoadU32LE(it->second.data() + at));
    return order;
}

void NoteAreaSaved(SSimCard& card, uint32_t areaKey)
{
    std::vector<uint32_t> order = AreaSaveOrder(card);
    order.erase(std::remove(order.begin(), order.end(), areaKey), order.end());
    order.push_back(areaKey);
    if (order.size() > kMaxFlashAreas)
        order.erase(order.begin());
    std::vector<uint8_t> bytes(order.size() * 4);
    for (size_t i = 0; i < order.size(); ++i)
        tq::StoreU32LE(bytes.data() + 4 * i, order[i]);
    card.sections[kSectionAreaOrder] = std::move(bytes);
}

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

std::vector<SFlashReadRow> FlashReadTable(const SProgramOptions& options)
{
    return {
        {FlashAreaKey(kProgramArea, 0, 0), options.start},
        {FlashAreaKey(kSecondProgramArea, 0, 0), kSecondProgramStart},
    };
}

std::vector<uint8_t> ReadCardFlash(const SSimCard& card, const SProgramOptions& options, uint32_t address,
                                   uint32_t length)
{
    const FlashAreas areas = LoadFlashAreas(card);
    const std::vector<uint32_t> order = AreaSaveOrder(card);
    // The rows with a kept area, the one saved last first.
    struct SRow {
        uint32_t base;
        const std::vector<uint8_t>* bytes;
        size_t saved;
    };
    std::vector<SRow> rows;
    for (const SFlashReadRow& row : FlashReadTable(options)) {
        const auto area = areas.find(row.areaKey);
        if (area == areas.end())
            continue;
        // An area saved before the order was kept counts as the oldest.
        const auto at = std::find(order.begin(), order.end(), row.areaKey);
        rows.push_back({row.base, &area->second, at == order.end() ? 0 : size_t(at - order.begin()) + 1});
    }
    std::sort(rows.begin(), rows.end(), [](const SRow& a, const SRow& b) { return a.saved > b.saved; });

    std::vector<uint8_t> out(length);
    Page page{};
    int32_t pageKey = -1;
    for (uint32_t i = 0; i < length; ++i) {
        const uint32_t at = (address + i) & 0xFFFFFFu;
        bool found = false;
        for (const SRow& row : rows) {
            if (at >= row.base && at - row.base < row.bytes->size()) {
                out[i] = (*row.bytes)[at - row.base];
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (int32_t(at >> 8) != pageKey) {
            pageKey = int32_t(at >> 8);
            page = card.ReadPage(uint16_t(pageKey));
        }
        out[i] = page[at & 0xFF];
    }
    return out;
}

} // namespace cardsim
