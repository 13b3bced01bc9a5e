// What the simulated cards do for their own firmware: they report their
// update information to a quick detection, go into and out of upgrade mode,
// fall silent as ready cards while a program image comes in and come back a
// few card queries after its end, take the finish item list whose checksum
// matches the image as a new firmware, and answer flash requests from their
// program areas or card memory.
#include "CardChain.h"
#include "SeamPlane.h"
#include "CardModules.h"

#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <algorithm>

namespace cardsim {
namespace {

constexpr uint8_t kReplyCardQuery = 0x08;
constexpr uint8_t kReplyFlashRead = 0x83;
constexpr size_t kUpdateFrameBytes = 64;

// Item lists: the 32-bit value at 11-14, least significant byte first.
constexpr size_t kItemListValue = 11;

// Flash requests: bytes 6-7 the source, 10-13 the length, 14-17 the sector
// (bits 16-23) and page (bits 0-7) to read from.
constexpr size_t kRequestLengthBE = 10;
constexpr size_t kRequestAddressBE = 14;
constexpr uint8_t kProgramSource6 = 1;
constexpr uint8_t kProgramSource7 = 6;
// Bytes 6-7 of a request for a module's flash; bytes 8-9 name the module
// (index, group) and 14-17 are a byte address of its flash.
constexpr uint8_t kModuleSource6 = 4;
constexpr uint8_t kModuleSource7 = 7;
constexpr size_t kRequestModule = 8;
// Bytes 6-7 of a request for the card's raw one-byte area: its seam plane,
// row by row from its first byte (the address is 0).
constexpr uint8_t kRawSource6 = 3;
constexpr uint8_t kRawSource7 = 8;
constexpr uint32_t kAddressSpace = 1u << 24;

} // namespace

void CCardChain::HandleUpdateQuery(const std::vector<int>& targets, std::vector<Frame>& out)
{
    const std::vector<uint8_t> reply = UpdateReply(m_program);
    for (int k : targets) {
        if (!Answers(k))
            continue;
        Frame f = Reply(kReplyCardQuery, kUpdateFrameBytes);
        std::copy(reply.begin(), reply.end(), f.begin() + long(cardpack::kReplyDetectData));
        Answer(k, std::move(f), cardpack::kReplyDetectData, reply.size(), out);
    }
}

void CCardChain::HandleUpgradeMode(const uint8_t* pack, size_t n, const std::vector<int>& targets)
{
    if (n <= cardpack::kCommand) {
        Refuse(targets);
        return;
    }
    // Byte 5 is the value negated: 0xFF on, 0 off.
    for (int k : targets) {
        if (pack[cardpack::kCommand] != 0)
            m_upgradeMode.insert(k);
        else
            m_upgradeMode.erase(k);
    }
}

void CCardChain::ProgramAreaOpened(int card)
{
    uint8_t& status = m_cards[size_t(card)].detect.bytes[rcvdetect::kStatusFlags];
    status = static_cast<uint8_t>(status & ~(kStatusRunning | kStatusReady));
    m_readyAfter.erase(card);
    m_changed.insert(card);
}

void CCardChain::ProgramAreaClosed(int card)
{
    if (m_program.upgradeQueries <= 0) {
        m_cards[size_t(card)].detect.bytes[rcvdetect::kStatusFlags] |= kStatusReady;
        m_changed.insert(card);
        return;
    }
    m_readyAfter[card] = m_program.upgradeQueries;
}

void CCardChain::CountCardQuery(int card)
{
    const auto it = m_readyAfter.find(card);
    if (it == m_readyAfter.end() || --it->second > 0)
        return;
    m_readyAfter.erase(it);
    m_cards[size_t(card)].detect.bytes[rcvdetect::kStatusFlags] |= kStatusReady;
    m_changed.insert(card);
}

void CCardChain::TakeFinishList(const uint8_t* pack, size_t n, const std::vector<int>& targets)
{
    if (n < kItemListValue + 4) {
        Refuse(targets);
        return;
    }
    const uint32_t value = tq::LoadU32LE(pack + kItemListValue);
    for (int k : targets) {
        SSimCard& card = m_cards[size_t(k)];
        uint32_t key = 0;
        std::vector<uint8_t> image;
        if (!LastProgramArea(card, key, image) || Crc32(image.data(), image.size()) != value)
            continue;   // a list of another purpose, or not this image's checksum
        card.detect.bytes[rcvdetect::kStatusFlags] |= kStatusRunning;
        uint8_t& minor = card.detect.bytes[rcvdetect::kFpgaMinor];
        if (minor < 0xFF)
            ++minor;
        m_changed.insert(k);
    }
}

void CCardChain::HandleFlashRequest(const uint8_t* pack, size_t n, const std::vector<int>& targets,
                                    std::vector<Frame>& out)
{
    const uint32_t length = tq::LoadU32BE(pack + kRequestLengthBE);
    const uint32_t where = n >= kRequestAddressBE + 4 ? tq::LoadU32BE(pack + kRequestAddressBE) : 0;
    const bool moduleRead = n >= kRequestAddressBE + 4 && pack[6] == kModuleSource6 && pack[7] == kModuleSource7;
    const bool rawRead = n >= kRequestAddressBE + 4 && pack[6] == kRawSource6 && pack[7] == kRawSource7;
    if (rawRead) {
        if (targets.size() != 1 || length == 0 || where != 0) {
            Refuse(targets);
            return;
        }
        const int k = targets.front();
        const SSimCard& card = m_cards[size_t(k)];
        int width = 0, height = 0;
        CardArea(card, width, height);
        const std::vector<uint8_t> plane = SeamPlane(card, width, height);
        if (length > plane.size()) {
            Refuse(targets);
            return;
        }
        if (!Answers(k))
            return;
        for (size_t at = 0; at < length; at += cardpack::kReadChunk) {
            Frame f = Reply(kReplyFlashRead, cardpack::kReplyReadData + cardpack::kReadChunk);
            const size_t part = std::min(cardpack::kReadChunk, size_t(length) - at);
            std::copy(plane.begin() + long(at), plane.begin() + long(at + part),
                      f.begin() + long(cardpack::kReplyReadData));
            Answer(k, std::move(f), cardpack::kReplyReadData, part, out);
        }
        return;
    }
    // Card flash by sector and page; module flash by byte address.
    const uint32_t address = moduleRead ? (where & 0xFFFFFFu) : (where & 0xFF0000u) | ((where & 0xFFu) << 8);
    if (n < kRequestAddressBE + 4 || targets.size() != 1
        || (!moduleRead && (pack[6] != kProgramSource6 || pack[7] != kProgramSource7)) || length == 0
        || uint64_t(address) + length > kAddressSpace) {
        Refuse(targets);
        return;
    }
    const int k = targets.front();
    std::vector<uint8_t> bytes;
    if (moduleRead) {
        const std::map<uint16_t, SSimModule> modules = LoadModules(m_cards[size_t(k)]);
        const auto it = modules.find(ModuleKey(pack[kRequestModule], pack[kRequestModule + 1]));
        if (it == modules.end()) {
            Refuse(targets);
            return;
        }
        if (!Answers(k))
            return;
        bytes.resize(length);
        for (uint32_t i = 0; i < length;) {
            const uint32_t at = address + i;
            const Page page = it->second.ReadPage(uint16_t(at >> 8));
            const uint32_t part = std::min<uint32_t>(length - i, uint32_t(page.size()) - (at & 0xFF));
            std::copy(page.begin() + long(at & 0xFF), page.begin() + long((at & 0xFF) + part), bytes.begin() + long(i));
            i += part;
        }
        CorruptModuleData(bytes.data(), bytes.size());
    } else {
        if (!Answers(k))
            return;
        bytes = ReadCardFlash(m_cards[size_t(k)], m_program, address, length);
    }
    const bool cut = ++m_flashRequests == m_shortReply;
    for (size_t at = 0; at < bytes.size(); at += cardpack::kReadChunk) {
        Frame f = Reply(kReplyFlashRead, cardpack::kReplyReadData + cardpack::kReadChunk);
        const size_t part = std::min(cardpack::kReadChunk, bytes.size() - at);
        std::copy(bytes.begin() + long(at), bytes.begin() + long(at + part),
                  f.begin() + long(cardpack::kReplyReadData));
        if (cut && at + cardpack::kReadChunk >= bytes.size())
            f.resize(cardpack::kReplyReadData + cardpack::kReadChunk / 2);
        Answer(k, std::move(f), cardpack::kReplyReadData, part, out);
    }
}

void CCardChain::CorruptModuleData(uint8_t* data, size_t n)
{
    if (m_corruptRows <= 0 || n == 0)
        return;
    --m_corruptRows;
    data[0] ^= 0x01;
}

} // namespace cardsim
