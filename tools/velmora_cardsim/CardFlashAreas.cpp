#include "CardFlashAreas.h"
#include "CardModules.h"
#include "CardProgram.h"
#include "SeamPlane.h"

#include "CardChain.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace cardsim {
namespace {

// Module-path areas (byte 6 of their packs): 2 with an even byte 7 the
// brightness word or byte image, with an odd one the two chroma images, 10
// the card-layout image, 12 the fixed-point image. Cut into the modules
// while they are switched on.
constexpr uint8_t kModuleAreaImage = 2;
constexpr uint8_t kModuleAreaLayout = 10;
constexpr uint8_t kModuleAreaHalf = 12;
// Where the module reads find each (byte addresses of the module flash).
constexpr uint32_t kModuleBytesAt = 0x010000;
constexpr uint32_t kModuleWordsAt = 0x080000;
constexpr uint32_t kModuleWordsHighAt = 0x150000;
constexpr uint32_t kModuleFourBytesAt = 0x220000;
constexpr uint32_t kModuleLayoutWordsAt = 0xB50000;
constexpr uint32_t kModuleSecondBytesAt = 0x030000;
constexpr uint8_t kHighAreaBit = 0x10;
constexpr uint8_t kNewFormatBit = 0x40;   // feature flags
constexpr uint32_t kSectorBytes = 0x10000;
constexpr int64_t kThreeSectors = 0x60000;


constexpr size_t kAreaNameByte = 14;
constexpr uint8_t kFlashRequestAlt = 8;   // the second command of a flash request

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    tq::StoreU32LE(b, v);
    out.insert(out.end(), b, b + 4);
}

// Flash bits only clear: the data is ANDed into what the area holds, eight
// bytes at a time (a data pack carries up to 1 KiB).
void AndInto(uint8_t* at, const uint8_t* data, size_t length)
{
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t held = 0;
        uint64_t taken = 0;
        std::memcpy(&held, at + i, 8);
        std::memcpy(&taken, data + i, 8);
        held &= taken;
        std::memcpy(at + i, &held, 8);
    }
    for (; i < length; ++i)
        at[i] &= data[i];
}

// Where each area of a section lies: the section is walked, its bytes are
// not copied (a card's areas run to many megabytes).
struct SAreaAt {
    uint32_t key = 0;
    size_t at = 0;
    uint32_t length = 0;
};

bool IndexSection(const std::vector<uint8_t>& bytes, std::vector<SAreaAt>& out)
{
    out.clear();
    tq::ByteReader in(bytes);
    uint32_t count = 0;
    if (!in.U32LE(count) || count > kMaxFlashAreas)
        return false;
    size_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        SAreaAt area;
        if (!in.U32LE(area.key) || !in.U32LE(area.length) || area.length > kMaxFlashAreaBytes - total
            || area.length > in.Remaining())
            return false;
        for (const SAreaAt& seen : out)
            if (seen.key == area.key)
                return false;
        area.at = bytes.size() - in.Remaining();
        total += area.length;
        if (!in.Skip(area.length))
            return false;
        out.push_back(area);
    }
    return in.Remaining() == 0;
}

// The areas a card keeps (none for a missing or broken section).
std::vector<SAreaAt> KeptIndex(const SSimCard& card)
{
    std::vector<SAreaAt> index;
    const auto it = card.sections.find(kSectionFlashAreas);
    if (it == card.sections.end() || !IndexSection(it->second, index))
        index.clear();
    return index;
}

size_t KeptBytes(const std::vector<SAreaAt>& index, uint32_t except)
{
    size_t total = 0;
    for (const SAreaAt& area : index)
        if (area.key != except)
            total += area.length;
    return total;
}

// The card's section with `bytes` kept as area `key` (over an earlier area
// of that name), every area in key order; one pass over what is kept.
void KeepArea(SSimCard& card, const std::vector<SAreaAt>& index, uint32_t key, const std::vector<uint8_t>& bytes)
{
    static const std::vector<uint8_t> kNone;
    const auto held = card.sections.find(kSectionFlashAreas);
    const std::vector<uint8_t>& old = held != card.sections.end() ? held->second : kNone;
    size_t count = 1;
    size_t size = 4 + 8 + bytes.size();
    for (const SAreaAt& area : index) {
        if (area.key != key) {
            ++count;
            size += 8 + area.length;
        }
    }
    std::vector<SAreaAt> order = index;
    std::sort(order.begin(), order.end(), [](const SAreaAt& a, const SAreaAt& b) { return a.key < b.key; });
    std::vector<uint8_t> out;
    out.reserve(size);
    Put32(out, uint32_t(count));
    bool placed = false;
    const auto putNew = [&] {
        Put32(out, key);
        Put32(out, uint32_t(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
        placed = true;
    };
    for (const SAreaAt& area : order) {
        if (area.key == key)
            continue;
        if (!placed && key < area.key)
            putNew();
        Put32(out, area.key);
        Put32(out, area.length);
        out.insert(out.end(), old.begin() + long(area.at), old.begin() + long(area.at + area.length));
    }
    if (!placed)
        putNew();
    card.sections[kSectionFlashAreas] = std::move(out);
}

} // namespace

uint32_t FlashAreaKey(uint8_t byte6, uint8_t byte7, uint8_t byte14)
{
    return (uint32_t(byte6) << 16) | (uint32_t(byte7) << 8) | byte14;
}

bool ParseFlashAreaSection(const std::vector<uint8_t>& bytes, FlashAreas& out)
{
    std::vector<SAreaAt> index;
    if (!IndexSection(bytes, index))
        return false;
    FlashAreas areas;
    for (const SAreaAt& area : index)
        areas[area.key].assign(bytes.begin() + long(area.at), bytes.begin() + long(area.at + area.length));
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

static bool ModulesOn(const SSimCard& card)
{
    bool on = false;
    for (const auto& entry : LoadModules(card))
        on = on || entry.second.pathOn;
    return on;
}

// The two chroma images of a module-path chroma area: words on cards of the
// new coefficient format, bytes on the others; the second image where the
// card's flash reads find it too. Each is cut into the modules where the
// module reads take the first and the second image.
static bool CutModuleChroma(SSimCard& card, const std::vector<uint8_t>& bytes, int width, int height)
{
    const bool words = (card.detect.bytes[rcvdetect::kFeatureFlags] & kNewFormatBit) != 0;
    const size_t pixelBytes = words ? 8 : 4;
    const size_t imageBytes = size_t(width) * size_t(height) * pixelBytes;
    const size_t second = ChromaSecondImageOffset(card, bytes.size());
    if (imageBytes > second || second + imageBytes > bytes.size())
        return true;   // not an area of two such images
    const std::vector<uint8_t> secondImage(bytes.begin() + long(second), bytes.begin() + long(second + imageBytes));
    if (!words)
        return CutIntoModules(card, bytes, width, height, 4, kModuleBytesAt)
            && CutIntoModules(card, secondImage, width, height, 4, kModuleSecondBytesAt);
    const bool high = (card.detect.bytes[rcvdetect::kExtFlags] & kHighAreaBit) != 0;
    const uint32_t first = high ? kModuleWordsHighAt : kModuleWordsAt;
    // On high-area cards the second image follows the first by three 64 KiB
    // sectors, six for a module whose image needs more.
    const auto secondAt = [high, first](const SModulePlace& m) {
        if (!high)
            return kModuleWordsHighAt;
        const int64_t need = int64_t(m.width) * m.height * 16 + int64_t(m.height) * 4;
        return first + (need > kThreeSectors ? 6u : 3u) * kSectorBytes;
    };
    return CutIntoModules(card, bytes, width, height, 8, first)
        && CutIntoModules(card, secondImage, width, height, 8, secondAt);
}

static bool CutModuleArea(SSimCard& card, uint32_t key, const std::vector<uint8_t>& bytes)
{
    const uint8_t b6 = uint8_t(key >> 16);
    const uint8_t b7 = uint8_t(key >> 8);
    const bool image = b6 == kModuleAreaImage && (b7 & 1) == 0;
    const bool chroma = b6 == kModuleAreaImage && (b7 & 1) != 0;
    if (!image && !chroma && b6 != kModuleAreaLayout && b6 != kModuleAreaHalf)
        return true;
    const bool on = ModulesOn(card);
    int width = 0, height = 0;
    CardArea(card, width, height);
    if (on && chroma && width > 0 && height > 0)
        return CutModuleChroma(card, bytes, width, height);
    if (!on || chroma || width <= 0 || height <= 0 || bytes.size() % (size_t(width) * size_t(height)) != 0)
        return true;   // not a module-path save the card can cut
    const size_t pixelBytes = bytes.size() / (size_t(width) * size_t(height));
    if (pixelBytes != 4 && pixelBytes != 8)
        return true;
    uint32_t address = kModuleFourBytesAt;
    if (image && pixelBytes == 8)
        address = (card.detect.bytes[rcvdetect::kExtFlags] & kHighAreaBit) != 0 ? kModuleWordsHighAt : kModuleWordsAt;
    else if (image)
        address = kModuleBytesAt;
    else if (b6 == kModuleAreaLayout && pixelBytes == 8)
        address = kModuleLayoutWordsAt;
    return CutIntoModules(card, bytes, width, height, int(pixelBytes), address);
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
            const size_t kept = KeptBytes(KeptIndex(card), key);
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
            AndInto(area.bytes.data() + (address - area.base), pack + cardpack::kFlashBody, length);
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
            const std::vector<SAreaAt> index = KeptIndex(card);
            const bool known = std::any_of(index.begin(), index.end(), [key](const SAreaAt& a) { return a.key == key; });
            if (!known && index.size() >= kMaxFlashAreas) {
                ++card.frameErrors;
                m_openAreas.erase(it);
                continue;
            }
            KeepArea(card, index, key, it->second.bytes);
            if (!CutModuleArea(card, key, it->second.bytes))
                ++card.frameErrors;
            m_openAreas.erase(it);
            NoteAreaSaved(card, key);
            if (IsProgramArea(key))
                ProgramAreaClosed(k);
            else
                BeginSaveBusy(k);
            m_changed.insert(k);
        }
        return;
    case cardpack::kFlashUploaded:
        for (int k : targets) {
            SSimCard& card = m_cards[size_t(k)];
            const auto loose = m_looseData.find(k);
            if (loose == m_looseData.end() || m_openAreas.count(k) != 0) {
                m_looseData.erase(k);
                m_looseBytes.erase(k);
                continue;   // nothing sent by the pack way: only taken
            }
            const std::vector<SAreaAt> index = KeptIndex(card);
            const size_t kept = KeptBytes(index, kPackWayAreaKey);
            const bool known = std::any_of(index.begin(), index.end(), [](const SAreaAt& a) { return a.key == kPackWayAreaKey; });
            if (length > kMaxFlashAreaBytes - std::min(kept, kMaxFlashAreaBytes)
                || (!known && index.size() >= kMaxFlashAreas)) {
                ++card.frameErrors;
            } else {
                std::vector<uint8_t> bytes(length, 0xFF);
                for (const SLooseData& d : loose->second) {
                    if (d.address >= bytes.size() || d.bytes.size() > bytes.size() - d.address) {
                        ++card.frameErrors;   // data past the length the close names
                        continue;
                    }
                    AndInto(bytes.data() + d.address, d.bytes.data(), d.bytes.size());
                }
                KeepArea(card, index, kPackWayAreaKey, bytes);
                BeginSaveBusy(k);
                m_changed.insert(k);
            }
            m_looseData.erase(k);
            m_looseBytes.erase(k);
        }
        return;
    default:
        Refuse(targets);
        return;
    }
}

} // namespace cardsim
