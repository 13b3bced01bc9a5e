// Reads from the modules behind a card: the half images of the module data
// blocks, the paged module lists, the kind-103 lists, the pixel points a
// card detected, and the module information of every card of a port with
// its decoding into the store's monitor records.
//
// Every reply is untrusted: counts and lengths in it are checked against
// what the reply holds before anything is copied or handed out.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ResultCodes.h"
#include "chipcalc/ModulePosMapper.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvpacket/QuickDetectManForModuleInfo.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Items of the module data reads.
constexpr uint8_t kItemMaxBright = 12;
constexpr uint8_t kItemCabinet = 13;
constexpr uint8_t kItemUid = 14;

// A reply of the paged list: bytes 14-15 zero end the read; an entry whose
// bytes 5 and 6 are zero ends the page; bytes 0-7 of each entry are taken.
constexpr int32_t kListMoreAt = 14;
constexpr size_t kListEntryKeyA = 5;
constexpr size_t kListEntryKeyB = 6;
constexpr size_t kListEntryTaken = 8;
// The extended kind-103 list takes bytes 0-13 of each entry and ends at an
// entry whose bytes 0 and 1 are zero.
constexpr size_t kKind103ExTaken = 14;
constexpr int32_t kKind103WaitPerEntryMs = 500;
constexpr int32_t kKind103WaitMs = 3500;

// Both spellings of "all" count: -1 from callers and the all-ones value of the field on the wire.
bool AllSenders(int32_t scIndex) { return scIndex == -1 || scIndex == 0xFFFF; }
bool AllPorts(int32_t portIndex) { return portIndex == -1 || portIndex == 0xFF; }
bool AllCards(int32_t rcvIndex) { return rcvIndex == -1 || rcvIndex == 0xFFFF; }

// One card is meant: -1 (or the wildcards of the wire) is a caller's error,
// a value beyond its field on the wire is out of range.
int32_t CheckOneCard(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    // The wildcards are tested before the ranges, so port 255 gives E_BAD_ARG and port 256 gives
    // E_VALUE_TOO_WIDE. The sender index is tested for wildcards only.
    if (AllSenders(scIndex) || AllPorts(portIndex) || AllCards(rcvIndex))
        return hvn::E_BAD_ARG;
    if (portIndex < 0 || portIndex > 0xFF || rcvIndex < 0 || rcvIndex > 0xFFFF)
        return hvn::E_VALUE_TOO_WIDE;
    return 0;
}

// The same rules as CheckOneCard for requests that address a whole port and so carry no card
// index.
int32_t CheckOnePort(int32_t scIndex, int32_t portIndex)
{
    if (AllSenders(scIndex) || AllPorts(portIndex))
        return hvn::E_BAD_ARG;
    if (portIndex < 0 || portIndex > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;
    return 0;
}

// A module data image names in its header the item it holds (byte 0), its
// own length (bytes 1 and 2, big-endian) and its half (byte 3). An answer
// whose header names another item, length or half than the read asked is
// not the half asked: the late answer of an earlier read given up at its
// time-out (a module read or a card query alike) taken by this one. It is
// dropped and the half asked again, this many askings in all. A header left
// clear names nothing and cannot be told apart: it is taken.
constexpr int kModuleImageAskings = 3;
constexpr size_t kImageHeaderItem = 0;
constexpr size_t kImageHeaderLengthBE = 1;
constexpr size_t kImageHeaderHalf = 3;

// Expects at least the four header bytes. When item 13 half 1 was asked, a header naming item 12,
// or item 13 with half 0, marks the image as foreign.
bool ImageOfAnotherRead(const uint8_t* image, uint8_t item, int32_t half, int32_t size)
{
    // Item 0 is not among the items read here, so a zero byte stands for a header left clear.
    if (image[kImageHeaderItem] == 0)
        return false;
    return image[kImageHeaderItem] != item || image[kImageHeaderHalf] != uint8_t(half) ||
           tq::LoadU16BE(image + kImageHeaderLengthBE) != uint16_t(size);
}

void PutF32LE(uint8_t* at, float v)
{
    uint32_t bits;
    // Copies the bits without a pointer cast, which the aliasing rules would forbid. Storing them
    // as an integer then fixes the byte order on any host: 1.0f becomes 00 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    tq::StoreU32LE(at, bits);
}

} // namespace

// --- module data images ---------------------------------------------------------

int32_t CReceiverOP::ReadModuleImage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t item,
                                     int32_t half, uint8_t* destination)
{
    if (!destination)
        return hvn::E_BAD_ARG;
    if (const int32_t bad = CheckOneCard(scIndex, portIndex, rcvIndex))
        return bad;
    // The half travels in one byte of the pack, and the header check compares it as one byte too.
    if (half < 0 || half > 0xFF)
        return hvn::E_VALUE_TOO_WIDE;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildModuleReadPack(&length, &raw, item, static_cast<uint8_t>(half), rcvIndex);
    // Takes over the builder's array before the result is looked at, so it is freed on every way
    // out, failed builds included.
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    std::vector<uint8_t> reply(kModuleImageReplySize, 0);
    for (int asked = 0; asked < kModuleImageAskings; ++asked) {
        // Cleared before each asking: a short answer would otherwise leave the header of the
        // dropped one in place and be judged by it.
        std::fill(reply.begin(), reply.end(), uint8_t(0));
        int32_t replyLength = kModuleImageReplySize;
        const int32_t result = m_pIO->QueryCmd(scIndex, kCmdCardQuery, 0, static_cast<uint16_t>(portIndex), 0,
                                               pack.get(), length, kModuleImageTimeoutMs, reply.data(), &replyLength);
        // A failed query ends the read at once. Only an answer that belongs to another read uses
        // up one of the three askings.
        if (result < 0)
            return result;
        const uint8_t* image = reply.data() + kReplyRecordOffset;
        // The destination is not touched until an image has passed this test, so the caller's
        // bytes survive a mismatch or a failed query.
        if (ImageOfAnotherRead(image, item, half, kModuleImageSize))
            continue;
        // Bytes the reply did not bring stay zero.
        std::memcpy(destination, image, size_t(kModuleImageSize));
        return result;
    }
    // Only other reads' answers came: nothing of the half asked is known.
    return hvn::E_REPLY_MISMATCH;
}

// The block reads differ only in the item they ask for. Each one hands its target, half and buffer
// on to ReadModuleImage, where all the checks are made.
int32_t CReceiverOP::ReadModuleCabinetBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                            uint8_t* destination)
{
    return ReadModuleImage(scIndex, portIndex, rcvIndex, kItemCabinet, half, destination);
}

// Sends the same request as the call without Ex and gives the same result.
int32_t CReceiverOP::ReadModuleCabinetBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                              uint8_t* destination)
{
    return ReadModuleImage(scIndex, portIndex, rcvIndex, kItemCabinet, half, destination);
}

int32_t CReceiverOP::ReadModuleMaxBrightBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                              uint8_t* destination)
{
    return ReadModuleImage(scIndex, portIndex, rcvIndex, kItemMaxBright, half, destination);
}

int32_t CReceiverOP::ReadModuleMaxBrightBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                                uint8_t* destination)
{
    return ReadModuleImage(scIndex, portIndex, rcvIndex, kItemMaxBright, half, destination);
}

int32_t CReceiverOP::ReadModuleUIDBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                        uint8_t* destination)
{
    return ReadModuleImage(scIndex, portIndex, rcvIndex, kItemUid, half, destination);
}

int32_t CReceiverOP::ReadModuleUIDBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                          uint8_t* destination)
{
    return ReadModuleImage(scIndex, portIndex, rcvIndex, kItemUid, half, destination);
}

// --- paged module lists -----------------------------------------------------------

bool CReceiverOP::TakeListPage(const uint8_t* reply, int32_t replyLength, int32_t page, SModuleListQuery& query)
{
    // False tells the caller that the list has ended. The length test comes first, so that bytes
    // 14 and 15 are read only when the reply holds them.
    if (!reply || replyLength < kListMoreAt + 2 || (reply[kListMoreAt] == 0 && reply[kListMoreAt + 1] == 0))
        return false;
    const int32_t first = page * int32_t(query.perPage);
    // The second bound cuts the last page: with 10 entries in all and 4 per page, page 2 starts at
    // entry 8 and takes two.
    for (int32_t j = 0; j < int32_t(query.perPage) && first + j < int32_t(query.total); ++j) {
        // Worked out in 64 bits so that a large page size cannot overflow the offset before it is
        // compared with the reply length.
        const int64_t at = int64_t(kListEntriesAt) + int64_t(j) * int64_t(RCV_MODULE_LIST_ENTRY_SIZE);
        // An entry the reply does not hold whole ends the page like an empty one.
        if (at + int64_t(RCV_MODULE_LIST_ENTRY_SIZE) > replyLength)
            break;
        const uint8_t* e = reply + at;
        if (e[kListEntryKeyA] == 0 && e[kListEntryKeyB] == 0)
            break;
        // The slot follows from the page number and not from the count, so page 2 of 4 entries
        // each starts at slot 8 even after a short page. Bytes from 8 on in the caller's entry are
        // left as they were.
        std::memcpy(query.entries + size_t(first + j) * RCV_MODULE_LIST_ENTRY_SIZE, e, kListEntryTaken);
        ++query.count;
    }
    return true;
}

int32_t CReceiverOP::ReadModuleListPages(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                         SModuleListQuery* query)
{
    if (!query || !query->entries)
        return hvn::E_BAD_ARG;
    // Refused before the page count is worked out, which divides by this value.
    if (query->perPage == 0)
        return E_FAIL;
    if (query->total == 0)
        return 0;
    if (const int32_t bad = CheckOneCard(scIndex, portIndex, rcvIndex))
        return bad;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    // Counting starts afresh for each call. The pages add to it one by one, so after a failed
    // query it still tells how many entries were taken before.
    query->count = 0;
    // Rounds up so that a partly filled last page is asked for too: 10 entries at 4 per page give
    // (10 + 3) / 4 = 3 pages.
    const int32_t pages = (int32_t(query->total) + query->perPage - 1) / query->perPage;
    // 256 pages are the limit, numbered 0 to 255.
    if (pages > 0x100)
        return hvn::E_VALUE_TOO_WIDE;   // the page number travels in one byte
    std::vector<uint8_t> reply(kListReplySize);
    for (int32_t p = 0; p < pages; ++p) {
        int length = 0;
        uint8_t* raw = nullptr;
        const int32_t built =
            BuildKind7ValuePack(&length, &raw, rcvIndex, query->item, static_cast<uint8_t>(p));
        std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0)
            return built;
        // The buffer serves all the pages. Without clearing, entries of the page before could show
        // through where a reply brings fewer bytes.
        std::fill(reply.begin(), reply.end(), 0);
        int32_t replyLength = kListReplySize;
        const int32_t result = m_pIO->QueryCmd(scIndex, kCmdCardQuery, 0, static_cast<uint16_t>(portIndex), 0,
                                               pack.get(), length, kListTimeoutMs, reply.data(), &replyLength);
        if (result < 0)
            return result;
        // The reported length is bounded by the buffer before it is used for any check. A page
        // that ends the list is a success, with the count reached so far.
        if (!TakeListPage(reply.data(), std::clamp(replyLength, 0, kListReplySize), p, *query))
            return 0;
        // Gives the card a pause before the next page is asked for.
        tq::SleepMs(kListPagePauseMs);
    }
    return 0;
}

// --- kind-103 lists ---------------------------------------------------------------

int32_t CReceiverOP::QueryKind103(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value,
                                  uint8_t byteX, uint8_t byteY, int32_t entries, size_t entrySize,
                                  std::vector<uint8_t>& reply, int32_t& replyLength)
{
    // Shared by both kind-103 lists. On success the reply holds all the entries asked for, so the
    // callers copy them without checking lengths again.
    if (const int32_t bad = CheckOneCard(scIndex, portIndex, rcvIndex))
        return bad;
    // A list the reply buffer could never hold is not asked for (its wait
    // would run for minutes to no end).
    if (int64_t(kKind103EntriesAt) + int64_t(entries) * int64_t(entrySize) > kKind103ReplySize)
        return hvn::E_VALUE_TOO_WIDE;
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildKind103Pack(&length, &raw, rcvIndex, value, byteX, byteY);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    reply.assign(size_t(kKind103ReplySize), 0);
    replyLength = kKind103ReplySize;
    // The wait grows with the list: 4 entries give 4 * 500 + 3500 = 5500 ms.
    const int32_t timeoutMs = entries * kKind103WaitPerEntryMs + kKind103WaitMs;
    const int32_t result = m_pIO->QueryCmd(scIndex, kCmdListQuery, 0, static_cast<uint16_t>(portIndex), 0, pack.get(),
                                           length, timeoutMs, reply.data(), &replyLength);
    if (result < 0)
        return result;
    replyLength = std::clamp(replyLength, 0, kKind103ReplySize);
    // A list cut short is refused as a whole rather than handed out in part.
    if (int64_t(replyLength) < int64_t(kKind103EntriesAt) + int64_t(entries) * int64_t(entrySize))
        return hvn::E_V_ELEMENT_SIZE;
    return result;
}

int32_t CReceiverOP::QueryKind103List(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SKind103Query* query)
{
    if (!query || !query->entries)
        return hvn::E_BAD_ARG;
    // The request carries n while the reply brings n + 1 entries, so n = 0 still reads one. The
    // caller's array must have room for n + 1.
    const int32_t entries = int32_t(query->n) + 1;
    std::vector<uint8_t> reply;
    int32_t replyLength = 0;
    const int32_t result = QueryKind103(scIndex, portIndex, rcvIndex, query->n, query->byteX, query->byteY, entries,
                                        RCV_KIND103_ENTRY_SIZE, reply, replyLength);
    if (result < 0)
        return result;
    std::memcpy(query->entries, reply.data() + kKind103EntriesAt, size_t(entries) * RCV_KIND103_ENTRY_SIZE);
    return result;
}

int32_t CReceiverOP::QueryKind103ListEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        SKind103QueryEx* query)
{
    // An empty list may come without an array, since nothing is copied then.
    if (!query || query->count < 0 || (query->count > 0 && !query->entries))
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> reply;
    int32_t replyLength = 0;
    const int32_t result = QueryKind103(scIndex, portIndex, rcvIndex, query->value, query->byteX, query->byteY,
                                        query->count, RCV_KIND103_EX_ENTRY_SIZE, reply, replyLength);
    if (result < 0)
        return result;
    for (int32_t k = 0; k < query->count; ++k) {
        const uint8_t* e = reply.data() + kKind103EntriesAt + size_t(k) * RCV_KIND103_EX_ENTRY_SIZE;
        // Fewer entries than asked for is an error here, but the ones before the empty entry have
        // already been copied to the caller.
        if (e[0] == 0 && e[1] == 0)
            return hvn::E_NO_RECEIVER;
        // Each entry keeps its full size in the caller's array, while only its first 14 bytes are
        // written.
        std::memcpy(query->entries + size_t(k) * RCV_KIND103_EX_ENTRY_SIZE, e, kKind103ExTaken);
    }
    return result;
}

// --- pixel points -----------------------------------------------------------------

int32_t CReceiverOP::DecodePixelPoints(const uint8_t* reply, int32_t replyLength, CHWParamRcvGeneral& general,
                                       const SRcvCardRecord& card, int32_t originX, int32_t originY,
                                       int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       SPixelDetectPoint* points)
{
    if (!reply || !points || replyLength < kPixelEntriesAt)
        return 0;
    // The announced number is the big-endian 16-bit value just in front of the first entry.
    int32_t announced = tq::LoadU16BE(reply + kPixelEntriesAt - 2);
    // This limit also bounds what is written to the caller's array, which should have room for
    // RCV_PIXEL_POINTS_MAX points.
    announced = std::min(announced, RCV_PIXEL_POINTS_MAX);
    // Only the entries the reply holds count; the announced number may say
    // more.
    const int32_t held = (replyLength - kPixelEntriesAt) / 3;
    const int32_t entries = std::min(announced, held);

    CModulePosMapper mapper(&general);
    // The mapper needs the card's size from the store before the first point is mapped.
    mapper.SetSize(uint32_t(rcvcard::GetI32(card, rcvcard::kWidth)), uint32_t(rcvcard::GetI32(card, rcvcard::kHeight)));
    const int64_t cardX = rcvcard::GetI32(card, rcvcard::kX);
    const int64_t cardY = rcvcard::GetI32(card, rcvcard::kY);
    int32_t count = 0;
    for (int32_t i = 0; i < entries; ++i) {
        const uint8_t* e = reply + kPixelEntriesAt + 3 * i;
        // Three bytes, high byte first, pack module (5 bits), row (5), kind (2) and column (12).
        // For example 0A 51 23 gives module 1, row 9, kind 1 and column 291.
        const uint32_t v = (uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2];
        const int module = int((v >> 19) & 0x1F);
        const int row = int((v >> 14) & 0x1F);
        const uint8_t kind = uint8_t((v >> 12) & 0x03);
        const int column = int(v & 0xFFF);
        const int64_t mapped = mapper.MapPoint(module, row, column);
        // The mapper returns both coordinates in one 64-bit value, x in the low half and y in the
        // high half.
        const int32_t px = int32_t(uint32_t(uint64_t(mapped)));
        const int32_t py = int32_t(uint32_t(uint64_t(mapped) >> 32));
        // A value of -1, whole or in either half, means no position. Such a point takes no slot,
        // so the count can be smaller than the number of entries.
        if (mapped == -1 || px == -1 || py == -1)
            continue;
        SPixelDetectPoint& p = points[count++];
        p.scIndex = static_cast<uint8_t>(scIndex);
        p.portIndex = static_cast<uint8_t>(portIndex);
        p.rcvIndex = static_cast<uint16_t>(rcvIndex);
        // Position within the card, plus the card's place, plus the origin of its port. The sum is
        // cut to 16 bits when it is stored.
        p.x = static_cast<uint16_t>(px + cardX + originX);
        p.y = static_cast<uint16_t>(py + cardY + originY);
        p.kind = kind;
    }
    return count;
}

int32_t CReceiverOP::ReadPixelDetectPoints(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t item,
                                           SPixelDetectPoint* points, int32_t* count, CHWParamRcvGeneral* general)
{
    if (!points || !count || !general)
        return hvn::E_BAD_ARG;
    if (const int32_t bad = CheckOneCard(scIndex, portIndex, rcvIndex))
        return bad;
    if (!m_pIO || !m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    // The card must be known to the store, as its place and size are needed to turn module
    // positions into points.
    const SRcvCardRecord* card = m_pReceiverInfo->GetInfoEx(scIndex, portIndex, rcvIndex);
    if (!card)
        return E_FAIL;
    // Without processor information the origin keeps the values a new SPortArea has.
    SPortArea origin;
    if (m_pProcessorInfo)
        origin = m_pProcessorInfo->GetPortArea(scIndex, portIndex);

    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildKind12Pack(&length, &raw, rcvIndex, 2, item);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    std::vector<uint8_t> reply(kPixelReplySize, 0);
    int32_t replyLength = kPixelReplySize;
    const int32_t result = m_pIO->QueryCmd(scIndex, kCmdPixelPoints, 0, static_cast<uint16_t>(portIndex), 0,
                                           pack.get(), length, kPixelTimeoutMs, reply.data(), &replyLength);
    // A failed query leaves the caller's count and points untouched.
    if (result < 0)
        return result;
    *count = 0;
    *count = DecodePixelPoints(reply.data(), std::clamp(replyLength, 0, kPixelReplySize), *general, *card, origin.x,
                               origin.y, scIndex, portIndex, rcvIndex, points);
    return 0;
}

// --- module information and monitor values ------------------------------------------

int32_t CReceiverOP::QuickDetectPortModuleInfo(int32_t scIndex, int32_t portIndex, uint8_t body1, uint8_t body2,
                                               int32_t selector, const int32_t* ids, int32_t idCount,
                                               uint8_t* records, int32_t* count)
{
    if (!records || !count)
        return hvn::E_BAD_ARG;
    if (const int32_t bad = CheckOnePort(scIndex, portIndex))
        return bad;
    if (!m_pIO || !m_pReceiverInfo || !m_pDeviceInfo)
        return hvn::E_NULL_ARG;
    // The caller's array holds one record per card the store has on the port.
    const int32_t cards = std::max(0, m_pReceiverInfo->GetCountEx(scIndex, portIndex));
    const uint8_t body[2] = {body1, body2};
    *count = 0;

    // This processor type answers with one fixed-size frame per card, so the record is cut
    // straight out of each frame. The selector and the ids play no part on this way.
    if (m_pDeviceInfo->GetProcessorType() == kProcessorTypeRaw) {
        if (cards == 0)
            return 0;   // no card to answer: nothing is asked
        int length = 0;
        uint8_t* raw = nullptr;
        const int32_t built = BuildQuickDetectPack(&length, &raw, cardpack::kQuickModuleInfo, body, 2);
        std::unique_ptr<uint8_t[]> pack(raw);
        if (built != 0)
            return built;
        // Sized by the store's card count, which bounds the frames below and with them the records
        // written to the caller.
        std::vector<uint8_t> reply(size_t(cards) * kModuleInfoFrame, 0);
        int32_t replyLength = static_cast<int32_t>(reply.size());
        const int32_t result = m_pIO->QueryCmd(scIndex, kCmdModuleInfo, 0, static_cast<uint16_t>(portIndex), 0,
                                               pack.get(), length, kModuleInfoTimeoutMs, reply.data(), &replyLength);
        // The division drops a frame that arrived only in part.
        const int32_t frames = std::clamp(replyLength, 0, static_cast<int32_t>(reply.size())) / kModuleInfoFrame;
        for (int32_t i = 0; i < frames; ++i)
            std::memcpy(records + size_t(i) * kModuleInfoRecordSize,
                        reply.data() + size_t(i) * kModuleInfoFrame + kModuleInfoRecordAt, kModuleInfoRecordSize);
        *count = frames;
        return result;
    }

    CQuickDetectManForModuleInfo builder(m_pDeviceInfo);
    uint8_t request[CQuickDetectManBase::kRequestBufferSize] = {};
    int32_t requestLength = 0;
    // The builder must succeed before the byte behind the command is looked at; a value above 55
    // there is refused and nothing is sent.
    if (!builder.BuildDetectPack(request, &requestLength, selector != 0, ids, idCount, body, 2)
        || request[cardpack::kCommand + 2] > 55)
        return hvn::E_BAD_ARG;
    // The port is put in after the build, since the builder is not given it.
    request[cardpack::kCommand] = static_cast<uint8_t>(portIndex);
    std::vector<uint8_t> reply(kQuickDetectReplySize, 0);
    int32_t replyLength = kQuickDetectReplySize;
    const int32_t result = m_pIO->QueryCmd(scIndex, kCmdQuickDetect, 0, static_cast<uint16_t>(portIndex), 2, request,
                                           requestLength, kModuleInfoQuickTimeoutMs, reply.data(), &replyLength);
    if (result < 0)
        return result;
    replyLength = std::clamp(replyLength, 0, kQuickDetectReplySize);
    // The parser writes its full records; the caller gets the first 41
    // bytes of each, for the cards it has room for.
    const int32_t room = std::max<int32_t>(1, replyLength / int32_t(CQuickDetectManBase::kReplyRecordSize));
    std::vector<uint8_t> parsed(size_t(room) * CQuickDetectManForModuleInfo::kRecordSize, 0);
    int32_t found = 0;
    const int32_t parsedResult = builder.ParseReply(reply.data(), replyLength, parsed.data(), &found);
    // The count was set to 0 at the start and stays so when the query or the parser fails.
    if (parsedResult != 0)
        return parsedResult;
    // The parser's number is held to what its buffer has room for and to the cards the caller's
    // array was made for.
    found = std::clamp(found, 0, std::min(room, cards));
    for (int32_t i = 0; i < found; ++i)
        std::memcpy(records + size_t(i) * kModuleInfoRecordSize,
                    parsed.data() + size_t(i) * CQuickDetectManForModuleInfo::kRecordSize, kModuleInfoRecordSize);
    *count = found;
    return 0;
}

// Turns one module information record into the store's monitor form. It reads up to byte 40 of the
// source, so a whole 41-byte record is needed, and it writes result bytes 0 to 30.
void CReceiverOP::DecodeMonitorEntry(const uint8_t* e, uint8_t selectorC, uint8_t selectorD, uint8_t* r)
{
    std::memset(r, 0, kMonitorRecordSize);
    r[0] = e[0] != 0;
    // Either source byte sets this flag. ReadModuleMonitor takes an entry with a zero here as
    // free, so the byte also marks the record as filled.
    r[1] = e[1] != 0 || e[2] != 0;
    r[2] = selectorC;
    r[3] = selectorD;
    // Byte 18 is a signed whole part and byte 19 adds sixteenths: 25 and 8 give 25.5, while 0xFF
    // and 8 give -1 + 0.5 = -0.5.
    PutF32LE(r + 4, float(int8_t(e[18])) + float(e[19]) * 0.0625f);
    // Whole part and hundredths: 45 and 50 give 45.5.
    PutF32LE(r + 8, float(e[20]) + float(e[21]) / 100.0f);
    const float raw = float(uint32_t(e[22]) * 256u + e[23]);
    // A raw value of 2048 gives 2048 * 3300 / 4096 = 1650, doubled and raised by 5 to 3305, and
    // stored as 3.305.
    PutF32LE(r + 12, (raw * 3300.0f / 4096.0f * 2.0f + 5.0f) / 1000.0f);
    // The value arrives big-endian and is kept little-endian like the floats before it.
    tq::StoreU32LE(r + 16, tq::LoadU32BE(e + 24));
    std::memcpy(r + 20, e + 28, 2);
    r[22] = e[32] != 0;
    r[23] = e[33] != 0;
    std::memcpy(r + 24, e + 34, 4);
    std::memcpy(r + 28, e + 38, 2);
    r[30] = e[40];
}

int32_t CReceiverOP::ReadModuleMonitor(int32_t scIndex, int32_t portIndex, uint8_t selectorC, uint8_t selectorD)
{
    if (const int32_t bad = CheckOnePort(scIndex, portIndex))
        return bad;
    if (!m_pReceiverInfo)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> entries(size_t(kModuleMonitorEntries) * kModuleInfoRecordSize, 0);
    int32_t read = 0;
    // Asks with selector 1 and without an id list. The two selector bytes go out as the request
    // body and are also noted in each decoded record.
    const int32_t result =
        QuickDetectPortModuleInfo(scIndex, portIndex, selectorC, selectorD, 1, nullptr, 0, entries.data(), &read);
    if (result < 0)
        return result;   // nothing read: the store keeps what it had
    const int32_t cards = std::max(0, m_pReceiverInfo->GetCountEx(scIndex, portIndex));
    TQ_ASSERT_MSG(cards <= read, "0");
    // Bounded by the cards in the store, the records read and the local array, so a short answer
    // updates only the first cards.
    const int32_t use = std::min({cards, read, kModuleMonitorEntries});
    uint8_t decoded[kMonitorRecordSize];
    for (int32_t k = 0; k < use; ++k) {
        DecodeMonitorEntry(entries.data() + size_t(k) * kModuleInfoRecordSize, selectorC, selectorD, decoded);
        // Records are matched to cards by order: record k belongs to card k of the port. A card
        // without a monitor list is passed over.
        SRcvModuleDataRecord* list = m_pReceiverInfo->GetModuleMonitorInfoEx(scIndex, portIndex, k);
        if (!list)
            continue;
        // The list's own count is not relied on alone: a negative one becomes 0, and one beyond
        // the stored bytes is cut to the whole records they hold.
        const size_t held = std::min(size_t(std::max(0, list->count)), list->data.size() / kMonitorRecordSize);
        for (size_t i = 0; i < held; ++i) {
            uint8_t* entry = list->data.data() + i * kMonitorRecordSize;
            // The reading goes into the first free entry and the search stops there, so one call
            // adds at most one record per card. A list with no free entry stays unchanged.
            if (entry[1] == 0) {
                std::memcpy(entry, decoded, kMonitorRecordSize);
                break;
            }
        }
    }
    return 0;
}
