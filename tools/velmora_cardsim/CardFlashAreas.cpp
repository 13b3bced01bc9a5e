#include "CardFlashAreas.h"

#include "CardChain.h"

#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace cardsim {
namespace {

constexpr size_t kAreaNameByte = 14;
constexpr uint8_t kFlashRequestAlt = 8;   // the second command of a flash request

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    tq::StoreU32LE(b, v);
    out.insert(out.end(), b, b + 4);
}

size_t KeptBytes(const FlashAreas& areas, uint32_t except)
{
    size_t total = 0;
    for (const auto& [key, bytes] : areas)
        if (key != except)
            total += bytes.size();
    return total;
}

} // namespace

uint32_t FlashAreaKey(uint8_t byte6, uint8_t byte7, uint8_t byte14)
{
    return (uint32_t(byte6) << 16) | (uint32_t(byte7) << 8) | byte14;
}

bool ParseFlashAreaSection(const std::vector<uint8_t>& bytes, FlashAreas& out)
{
    tq::ByteReader in(bytes);
    uint32_t count = 0;
    if (!in.U32LE(count) || count > kMaxFlashAreas)
        return false;
    FlashAreas areas;
    size_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        uint32_t length = 0;
        if (!in.U32LE(key) || !in.U32LE(length) || length > kMaxFlashAreaBytes - total || length > in.Remaining()
            || areas.count(key) != 0)
            return false;
        total += length;
        std::vector<uint8_t>& area = areas[key];
        area.resize(length);
        if (length > 0 && !in.Bytes(area.data(), length))
            return false;
    }
    if (in.Remaining() != 0)
        return false;
    out = std::move(areas);
    return true;
}

FlashAreas LoadFlashAreas(const SSimCard& card)
{
    FlashAreas areas;
    const auto it = card.sections.find(kSectionFlashAreas);
    if (it != card.sections.end())
        ParseFlashAreaSection(it->second, areas);
    return areas;
}

void StoreFlashAreas(SSimCard& card, const FlashAreas& areas)
{
    std::vector<uint8_t> out;
    Put32(out, uint32_t(areas.size()));
    for (const auto& [key, bytes] : areas) {
        Put32(out, key);
        Put32(out, uint32_t(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    card.sections[kSectionFlashAreas] = std::move(out);
}

void CCardChain::HandleFlash(const uint8_t* pack, size_t n, const std::vector<int>& targets, std::vector<Frame>& out)
{
    if (n < cardpack::kFlashBody + 1) {
        Refuse(targets);
        return;
    }
    const uint8_t command = pack[cardpack::kCommand];
    if (command == cardpack::kFlashRequest || command == kFlashRequestAlt) {
        HandleFlashRequest(pack, n, targets, out);
        return;
    }
    const uint32_t length = tq::LoadU32BE(pack + cardpack::kFlashLengthBE);
    const uint32_t key = FlashAreaKey(pack[6], pack[7], pack[kAreaNameByte]);
    switch (command) {
    case cardpack::kFlashOpen:
        for (int k : targets) {
            SSimCard& card = m_cards[size_t(k)];
            const size_t kept = KeptBytes(LoadFlashAreas(card), key);
            if (length > kMaxFlashAreaBytes - std::min(kept, kMaxFlashAreaBytes)) {
                ++card.frameErrors;
                m_openAreas.erase(k);
                continue;
            }
            SOpenFlashArea area;
            area.key = key;
            area.bytes.assign(length, 0xFF);
            // A program image lies at its offsets from 0; one sent data
            // first is taken from what came before the open.
            if (IsProgramArea(key)) {
                area.based = true;
                for (const SLooseData& d : m_looseData[k]) {
                    for (size_t i = 0; i < d.bytes.size() && d.address + i < area.bytes.size(); ++i)
                        area.bytes[d.address + i] &= d.bytes[i];
                }
                ProgramAreaOpened(k);
            }
            m_looseData.erase(k);
            m_looseBytes.erase(k);
            m_openAreas[k] = std::move(area);
        }
        return;
    case cardpack::kFlashData: {
        const uint32_t address = (uint32_t(pack[7]) << 16) | tq::LoadU16BE(pack + 8);
        if (length > cardpack::kFlashChunk || cardpack::kFlashBody + length > n) {
            Refuse(targets);
            return;
        }
        for (int k : targets) {
            const auto it = m_openAreas.find(k);
            if (it == m_openAreas.end()) {
                // A table the card applies without keeping it, or the data
                // of a program image that comes before its open.
                size_t& held = m_looseBytes[k];
                if (held + length <= kMaxFlashAreaBytes) {
                    held += length;
                    m_looseData[k].push_back(
                        {address, std::vector<uint8_t>(pack + cardpack::kFlashBody, pack + cardpack::kFlashBody + length)});
                }
                continue;
            }
            SOpenFlashArea& area = it->second;
            if (!area.based) {
                area.based = true;
                area.base = address;
            }
            if (address < area.base || uint64_t(address - area.base) + length > area.bytes.size()) {
                ++m_cards[size_t(k)].frameErrors;
                continue;
            }
            uint8_t* at = area.bytes.data() + (address - area.base);
            for (uint32_t i = 0; i < length; ++i)
                at[i] &= pack[cardpack::kFlashBody + i];
        }
        return;
    }
    case cardpack::kFlashClose:
        for (int k : targets) {
            m_looseData.erase(k);
            m_looseBytes.erase(k);
            const auto it = m_openAreas.find(k);
            if (it == m_openAreas.end())
                continue;
            SSimCard& card = m_cards[size_t(k)];
            if (it->second.key != key) {
                ++card.frameErrors;
                continue;
            }
            FlashAreas areas = LoadFlashAreas(card);
            if (areas.count(key) == 0 && areas.size() >= kMaxFlashAreas) {
                ++card.frameErrors;
                m_openAreas.erase(it);
                continue;
            }
            areas[key] = std::move(it->second.bytes);
            m_openAreas.erase(it);
            StoreFlashAreas(card, areas);
            NoteAreaSaved(card, key);
            if (IsProgramArea(key))
                ProgramAreaClosed(k);
            else
                BeginSaveBusy(k);
            m_changed.insert(k);
        }
        return;
    default:
        Refuse(targets);
        return;
    }
}

} // namespace cardsim
