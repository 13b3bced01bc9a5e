// What the simulated cards do for the modules behind them: module packs of
// kind 15 (the access switch, sector and page erases, page writes, page
// reads, the parameter area), the module data reads and the module
// information among the kind-7 queries, and the pixel detection of kind 12.
#include "CardChain.h"
#include "CardModules.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace cardsim {
namespace {

constexpr uint8_t kReplyCardQuery = 0x08;
constexpr uint8_t kReplyMemoryRead = 0x09;
// Byte 14 of a module page read's reply: 1 the module holds data, 0 it holds none.
constexpr size_t kReplyHasData = 14;
constexpr uint8_t kReplyPixels = 0x0D;

// Kind-15 module packs: byte 5 command, 7 module index, 8 module group,
// 9 sector, 10 page, a page body from 12; offset packs carry a 24-bit
// address at 9-11 and a length at 12-15, their body from 16.
constexpr size_t kModuleIndex = 7;
constexpr size_t kModuleGroup = 8;
constexpr size_t kSector = 9;
constexpr size_t kPage = 10;
constexpr uint8_t kEveryModule = 255;
constexpr uint8_t kCmdEraseSector = 35;
constexpr uint8_t kCmdEraseSixteen = 237;
constexpr uint8_t kCmdReadPages = 0x44;
constexpr uint8_t kCmdParamRead = 69;
constexpr size_t kOffsetAddress = 9;

// Kind-7 module data reads: bytes 5-7 FF 00 00, the signature at 8, the item
// at 12, the half at 13.
constexpr uint8_t kFirstModuleItem = 11;
constexpr uint8_t kLastModuleItem = 15;
constexpr size_t kModuleItem = 12;
constexpr size_t kModuleHalf = 13;
constexpr size_t kImageCrcWords = 808;

// Kind-12 pixel detection: byte 5 1 starts it, 2 reads the points (count at
// 13-14, 3-byte entries from 15).
constexpr uint8_t kPixelStart = 1;
constexpr uint8_t kPixelRead = 2;
constexpr size_t kPixelCount = 13;
constexpr size_t kPixelEntries = 15;
constexpr size_t kPixelPackBytes = 7;

uint16_t Advance(uint16_t key, size_t pages) { return static_cast<uint16_t>(key + pages); }

} // namespace

void CCardChain::HandleModulePack(const uint8_t* pack, size_t n, const std::vector<int>& targets,
                                  std::vector<Frame>& out)
{
    if (n < cardpack::kShortPackSize) {
        Refuse(targets);
        return;
    }
    const uint8_t command = pack[cardpack::kCommand];
    const uint8_t index = pack[kModuleIndex];
    const uint8_t group = pack[kModuleGroup];
    const bool everyModule = index == kEveryModule && group == kEveryModule;
    const uint16_t pageKey = static_cast<uint16_t>((pack[kSector] << 8) | pack[kPage]);

    // Reads answer one card and need no open access.
    if (command == kCmdReadPages || command == kCmdParamRead) {
        if (targets.size() != 1) {
            Refuse(targets);
            return;
        }
        const int k = targets.front();
        const std::map<uint16_t, SSimModule> modules = LoadModules(m_cards[size_t(k)]);
        const auto it = modules.find(ModuleKey(index, group));
        if (it == modules.end()) {
            Refuse(targets);
            return;
        }
        // Page reads of a module that holds no data are answered, with byte 14 = 0.
        const bool noData = it->second.pages.empty();
        if (!Answers(k))
            return;
        if (command == kCmdReadPages) {
            Frame f = Reply(kReplyMemoryRead, cardpack::kReplyReadData + cardpack::kReadChunk);
            f[kReplyHasData] = noData ? 0 : 1;
            if (!noData) {
                for (size_t p = 0; p < cardpack::kReadChunk / cardflash::kPageSize; ++p) {
                    const Page page = it->second.ReadPage(Advance(pageKey, p));
                    std::copy(page.begin(), page.end(),
                              f.begin() + long(cardpack::kReplyReadData + p * page.size()));
                }
                CorruptModuleData(f.data() + cardpack::kReplyReadData, cardpack::kReadChunk);
            }
            Answer(k, std::move(f), cardpack::kReplyReadData, noData ? 0 : cardpack::kReadChunk, out);
            return;
        }
        const uint32_t address = (uint32_t(pack[kOffsetAddress]) << 16) | tq::LoadU16BE(pack + kOffsetAddress + 1);
        const size_t length = std::min<size_t>(tq::LoadU32BE(pack + kModulePackLengthBE), cardpack::kReadChunk);
        Frame f = Reply(kReplyMemoryRead, cardpack::kReplyReadData + length);
        for (size_t i = 0; i < length; ++i) {
            const uint64_t at = uint64_t(address) + i;
            if (at >= kModuleParamAddress && at < kModuleParamAddress + kModuleParamBytes)
                f[cardpack::kReplyReadData + i] = it->second.param[size_t(at - kModuleParamAddress)];
        }
        Answer(k, std::move(f), cardpack::kReplyReadData, length, out);
        return;
    }

    for (int k : targets) {
        SSimCard& card = m_cards[size_t(k)];
        std::map<uint16_t, SSimModule> modules = LoadModules(card);
        std::vector<SSimModule*> chosen;
        if (everyModule) {
            for (auto& entry : modules)
                chosen.push_back(&entry.second);
        } else {
            const auto it = modules.find(ModuleKey(index, group));
            if (it != modules.end())
                chosen.push_back(&it->second);
        }
        if (chosen.empty()) {
            ++card.frameErrors;
            continue;
        }
        size_t held = 0;
        for (const auto& entry : modules)
            held += entry.second.pages.size();
        bool refused = false;
        for (SSimModule* module : chosen) {
            switch (command) {
            case cardpack::kSwitchOn:
            case cardpack::kSwitchOff:
                module->pathOn = command == cardpack::kSwitchOn;
                break;
            case kCmdEraseSector:
            case kCmdEraseSixteen: {
                // The whole 256-page sector, or the 16 pages holding (sector, page).
                if (!module->pathOn) {
                    refused = true;
                    break;
                }
                const uint16_t pages = command == kCmdEraseSector ? 256 : 16;
                const uint16_t first = static_cast<uint16_t>(pageKey & ~(pages - 1));
                auto it = module->pages.lower_bound(first);
                while (it != module->pages.end() && it->first < first + pages) {
                    it = module->pages.erase(it);
                    --held;
                }
                break;
            }
            case kModulePackWritePage: {
                if (!module->pathOn || n < cardpack::kCommandBody + cardflash::kPageSize) {
                    refused = true;
                    break;
                }
                if (module->pages.count(pageKey) == 0) {
                    if (held >= kMaxModulePages) {
                        refused = true;
                        break;
                    }
                    ++held;
                }
                Page page;
                std::memcpy(page.data(), pack + cardpack::kCommandBody, page.size());
                module->pages[pageKey] = page;
                break;
            }
            case kModulePackParamWrite: {
                const uint32_t address =
                    (uint32_t(pack[kOffsetAddress]) << 16) | tq::LoadU16BE(pack + kOffsetAddress + 1);
                const uint64_t length = tq::LoadU32BE(pack + kModulePackLengthBE);
                if (address < kModuleParamAddress || address - kModuleParamAddress + length > kModuleParamBytes
                    || cardpack::kOffsetCommandBody + length > n) {
                    refused = true;
                    break;
                }
                if (length > 0)
                    std::memcpy(module->param.data() + (address - kModuleParamAddress),
                                pack + cardpack::kOffsetCommandBody, size_t(length));
                break;
            }
            default:
                refused = true;
                break;
            }
        }
        if (refused)
            ++card.frameErrors;
        StoreModules(card, modules);
        m_changed.insert(k);
    }
}

bool CCardChain::HandleModuleQuery(const uint8_t* pack, size_t n, const std::vector<int>& targets,
                                   std::vector<Frame>& out)
{
    static const uint8_t kQuickHead[3] = {0xFF, 0x01, 0x00};
    static const uint8_t kReadHead[3] = {0xFF, 0x00, 0x00};
    if (n < cardpack::kQuickList + 2
        || std::memcmp(pack + cardpack::kModuleReadSignature, cardpack::kQuerySignature, 4) != 0)
        return false;

    // Module information: one 1024-byte frame from every card of the port,
    // the record of the module the two list bytes name at byte 13.
    if (std::memcmp(pack + cardpack::kCommand, kQuickHead, 3) == 0
        && pack[cardpack::kQuickRequestCode] == cardpack::kQuickModuleInfo) {
        const int index = pack[cardpack::kQuickList];
        const int group = pack[cardpack::kQuickList + 1];
        for (int k : targets) {
            if (!Answers(k))
                continue;
            Frame f = Reply(kReplyCardQuery, cardpack::kModuleStateFrameSize);
            const std::vector<uint8_t> record = ModuleInfoRecord(m_cards[size_t(k)], index, group);
            std::copy(record.begin(), record.end(), f.begin() + long(cardpack::kReplyDetectData));
            Answer(k, std::move(f), cardpack::kReplyDetectData, record.size(), out);
        }
        return true;
    }

    // Module data reads: one card answers with the half image.
    const uint8_t item = pack[kModuleItem];
    if (std::memcmp(pack + cardpack::kCommand, kReadHead, 3) != 0 || item < kFirstModuleItem
        || item > kLastModuleItem)
        return false;
    if (targets.size() != 1) {
        Refuse(targets);
        return true;
    }
    const int k = targets.front();
    if (!Answers(k))
        return true;
    std::vector<uint8_t> image = ModuleImage(m_cards[size_t(k)], item, pack[kModuleHalf]);
    // A module set to a bad CRC: its word no longer matches its block.
    for (const auto& [card, module] : m_badCrc) {
        if (card == k && module / 16 == pack[kModuleHalf])
            image[kImageCrcWords + size_t(module % 16) * 4] ^= 0xFF;
    }
    Frame f = Reply(kReplyCardQuery, cardpack::kReplyDetectData + image.size());
    std::copy(image.begin(), image.end(), f.begin() + long(cardpack::kReplyDetectData));
    Answer(k, std::move(f), cardpack::kReplyDetectData, image.size(), out);
    return true;
}

void CCardChain::HandlePixels(const uint8_t* pack, size_t n, const std::vector<int>& targets,
                              std::vector<Frame>& out)
{
    if (n < kPixelPackBytes) {
        Refuse(targets);
        return;
    }
    switch (pack[cardpack::kCommand]) {
    case kPixelStart:
        for (int k : targets)
            m_pixelsFound.insert(k);
        return;
    case kPixelRead: {
        if (targets.size() != 1) {
            Refuse(targets);
            return;
        }
        const int k = targets.front();
        if (!Answers(k))
            return;
        const int points = m_pixelsFound.count(k) != 0 ? std::clamp(m_shape.pixels, 0, kMaxPixels) : 0;
        Frame f = Reply(kReplyPixels, kPixelEntries + 3 * size_t(points));
        tq::StoreU16BE(f.data() + kPixelCount, static_cast<uint16_t>(points));
        for (int i = 0; i < points; ++i) {
            const uint32_t e = PixelEntry(k, i);
            uint8_t* at = f.data() + kPixelEntries + 3 * size_t(i);
            at[0] = static_cast<uint8_t>(e >> 16);
            at[1] = static_cast<uint8_t>(e >> 8);
            at[2] = static_cast<uint8_t>(e);
        }
        Answer(k, std::move(f), kPixelCount, kPixelEntries - kPixelCount + 3 * size_t(points), out);
        return;
    }
    default:
        Refuse(targets);
        return;
    }
}

} // namespace cardsim
