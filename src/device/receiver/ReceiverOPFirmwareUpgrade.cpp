// The firmware of the receiving cards: what each card reports about its
// program (the update information), the fast upgrade (the image in 1 KiB
// flash packs, then the wait until the cards come back; its start and end
// packs addressed to each card where the caller asks), the slow upgrade
// (64 KiB sector erases and 256-byte pages in upgrade mode), and the two
// read-backs of a card's program with the trailer check they share.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "processor/base/ModelNames.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvpacket/QuickDetectManForUpdate.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// As a card index this stands for all cards of the port. Two places branch on it: CountReadyCards
// then looks a listed card up by its position, and SlowUpgradeWorker may then send each pack to
// the listed cards one at a time.
constexpr uint16_t kEveryCard = 0xFFFF;

// Flash packs of the fast upgrade: the area selector of the first and the
// second program area, the commands, the data per pack.
constexpr int kAreaFirst = 5;
constexpr int kAreaSecond = 11;
constexpr uint32_t kFlagSecondArea = 0x02;
constexpr int32_t kFlashChunk = int32_t(cardpack::kFlashChunk);
constexpr int32_t kDataPackPauseMs = 3;
constexpr int32_t kPhasePauseMs = 1;
// Progress units are planned milliseconds, so a data pack counts as much as the pause after it, 3.
// Change the two together, or the bar and the real time drift apart.
constexpr int64_t kUnitsPerDataPack = 3;
constexpr int32_t kReportEveryBlocks = 100;

// The wait of the fast upgrade: 10 ms steps, a check a second after the
// first, progress every 500 ms; then the finishing steps.
constexpr int32_t kWaitStepMs = 10;
constexpr int32_t kCheckEveryMs = 1000;
constexpr int32_t kWaitReportMs = 500;
constexpr int32_t kFinishSteps = 30;
constexpr int32_t kFinishStepMs = 100;
constexpr int32_t kReadyDetectType = 1;
constexpr int32_t kStatusReadyBit = 0x02;

// The slow upgrade.
constexpr uint32_t kFlagSecondCommandSet = 0x04;
constexpr uint8_t kSecondSetKind = 38;
constexpr uint8_t kSecondSetErase = 100;
constexpr uint8_t kSecondSetPage = 98;
constexpr uint8_t kEraseCommand = 35;
constexpr uint8_t kPageCommand = 133;
constexpr int32_t kSectorBytes = 65536;
constexpr int32_t kPageBytes = 256;
constexpr int32_t kSectorWaitMs = 3000;
constexpr int32_t kFirstSectorExtraMs = 2000;
constexpr int32_t kEraseStepMs = 100;
constexpr int32_t kEraseReportMs = 1000;
constexpr int32_t kUpgradeModePauseMs = 30;
constexpr int32_t kPlayerPageDelayMs = 15;
constexpr int32_t kCardByCardPageMs = 15;
constexpr int32_t kPagePauseZMs = 35;
constexpr int32_t kPagePauseMs = 100;
constexpr int32_t kProcessorZ = 2;
constexpr int64_t kUnitsPerCardPack = 3;
constexpr int64_t kUnitsPerPage = 15;
constexpr int32_t kPageReportEvery = 20;
constexpr size_t kPlayerModelField = 16;

// The read-backs: the flash request's bytes 6-7 and command, the memory
// read's command, the reply layout.
constexpr uint8_t kFlashRequestCommand = 6;
constexpr uint8_t kProgramArea6 = 1;
constexpr uint8_t kProgramArea7 = 6;
constexpr uint8_t kMemoryReadCommand = 68;
constexpr int32_t kMemoryReadReply = 2048;
// Memory reads are addressed in 256-byte pages, so one read of 1 KiB moves the address on by 4.
constexpr int32_t kPagesPerRead = 4;

// The program trailer.
constexpr uint32_t kTrailerBlock = 256;
constexpr uint8_t kTrailerMarker = 0x01;

// Rounds up for a >= 0 and b > 0: 65537 bytes need 2 sectors of 65536, 65536 bytes need 1, and 0
// bytes need none.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// The pause between a pass's phases: 1 ms, or the hold asked for. It paces
// the packs for the network, so it is slept in short steps, as every pacing
// sleep is.
constexpr int32_t kPaceStepMs = 20;
// A hold of zero or below still gives the 1 ms minimum. A hold of 50 ms is slept as 20, 20 and 10.
void PausePhase(int32_t holdMs)
{
    for (int32_t left = std::max(kPhasePauseMs, holdMs); left > 0; left -= kPaceStepMs)
        tq::SleepMs(std::min(left, kPaceStepMs));
}

} // namespace

// --- shared helpers --------------------------------------------------------------

void CReceiverOP::ReportUnits(int64_t units, int64_t total)
{
    // A wait longer than the caller planned for stays at the end of the bar.
    if (total > 0)
        ReportProgress(kOpUpgrade, static_cast<float>(std::min(1.0, double(units) / double(total))));
}

// Sleeps ms in steps of at most stepMs and adds what was slept to the caller's units. The last
// step is cut to what is left, so exactly ms are added; a wait of zero or below adds nothing.
void CReceiverOP::WaitCounted(int32_t ms, int32_t stepMs, int64_t& units, int64_t total, int32_t everyMs)
{
    int32_t waited = 0;
    while (waited < ms) {
        const int32_t step = std::min(stepMs, ms - waited);
        tq::SleepMs(step);
        const int32_t before = waited;
        waited += step;
        units += step;
        // The quotient changes only when a step crosses a multiple of everyMs. With steps of 100
        // and everyMs of 1000, a wait of 3000 reports at 1000, 2000 and 3000. An everyMs of zero
        // or below reports after every step.
        if (everyMs <= 0 || waited / everyMs != before / everyMs)
            ReportUnits(units, total);
    }
}

// Looks for the trailer at the end of the last whole 256-byte block: the marker byte, then a
// big-endian CRC in the last four bytes. For 1000 bytes the whole part is 768, so the marker is at
// 763 and the CRC at 764 to 767. A program without the marker has nothing to compare and passes
// with 0, so 0 does not prove that a checksum was found.
int32_t CReceiverOP::CheckProgramTrailer(const uint8_t* data, uint32_t length)
{
    const uint32_t whole = length - length % kTrailerBlock;
    // The size test must stand before the marker test: with less than one block, whole is 0 and
    // whole - 5 would wrap to a huge index.
    if (data == nullptr || whole < kTrailerBlock || data[whole - 5] != kTrailerMarker)
        return 0;
    const uint32_t stored = tq::LoadU32BE(data + whole - 4);
    // Two coverages are accepted. The first CRC runs up to and including the marker; the second,
    // below, stops just before it and is tried only when the length is an exact multiple of 256.
    if (Crc32(data, whole - 4) == stored)
        return 0;
    if (length % kTrailerBlock == 0 && Crc32(data, whole - 5) == stored)
        return 0;
    return hvn::E_CHECK_FAILED;
}

// --- update information ----------------------------------------------------------

void CReceiverOP::FillUpdateInfo(const uint8_t* reply, int32_t scIndex, int32_t portIndex, int32_t position,
                                 SRcvUpdateInfo& entry)
{
    using namespace rcvupdate;
    // The reply's flag byte is spread over one entry byte per bit, so 0x05 sets kFlashPacks and
    // kListAddressing and clears kStartFirst and kFlag3. The three two-byte fields are copied as
    // they arrive, in the card's byte order, while the indexes are stored little-endian.
    uint8_t* e = entry.bytes;
    tq::StoreU32LE(e + kScIndex, uint32_t(scIndex));
    tq::StoreU32LE(e + kPortIndex, uint32_t(portIndex));
    tq::StoreU32LE(e + kCardPosition, uint32_t(position));
    const uint8_t flags = reply[kReplyFlags];
    e[kPresent] = (reply[kReplyPresentByte] & kReplyPresentBit) ? 1 : 0;
    e[kReplyByte16] = reply[16];
    e[kPackKind] = reply[kReplyPackKind];
    e[kFlashPacks] = flags & 0x01;
    e[kStartFirst] = (flags >> 1) & 0x01;
    e[kListAddressing] = (flags >> 2) & 0x01;
    e[kFlag3] = (flags >> 3) & 0x01;
    e[kStartByte] = reply[kReplyStartByte];
    std::memcpy(e + kStartAddress, reply + kReplyStartAddress, 2);
    std::memcpy(e + kImageLength, reply + kReplyImageLength, 2);
    std::memcpy(e + kLengthLow, reply + kReplyLengthLow, 2);
}

// Cuts a raw reply into frames of fixed size, one per card; an incomplete frame at the end is
// dropped by the division. A card's position is its frame number.
int32_t CReceiverOP::TakeUpdateFrames(const uint8_t* reply, int32_t replyLength, int32_t scIndex,
                                      SRcvUpdateInfo* entries, int32_t room)
{
    if (reply == nullptr || entries == nullptr || replyLength <= 0 || room <= 0)
        return 0;
    const int32_t count = std::min(room, replyLength / kUpdateFrameSize);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* card = reply + size_t(i) * kUpdateFrameSize + kUpdateReplyAt;
        // A frame without the present bit still keeps its place in the count, and its entry stays
        // as the caller passed it in. Callers that need to tell the two apart must clear the
        // entries first.
        if (card[rcvupdate::kReplyPresentByte] & rcvupdate::kReplyPresentBit)
            FillUpdateInfo(card, scIndex, 0, i, entries[size_t(i)]);
    }
    return count;
}

// Asks the cards for their update information in one of two ways, chosen by the processor type:
// raw frames cut up by TakeUpdateFrames, or a quick detection parsed by CQuickDetectManForUpdate.
// Both end in FillUpdateInfo. query.count is the room in entries on the way in and the number of
// entries taken on the way out.
int32_t CReceiverOP::DetectUpdateInfo(int32_t scIndex, int32_t portIndex, SRcvUpdateQuery& query)
{
    const int32_t room = std::max(0, query.count);
    if (room > 0 && query.entries == nullptr)
        return hvn::E_BAD_ARG;
    if (!m_pDeviceInfo || !m_pIO)
        return hvn::E_NULL_ARG;
    // The request value travels low byte first: 0x1234 is sent as 34 12.
    const uint8_t body[2] = {uint8_t(query.requestValue), uint8_t(query.requestValue >> 8)};

    if (m_pDeviceInfo->GetProcessorType() == kProcessorTypeRaw) {
        // Every card answers with a frame of its own; the read ends when the
        // line stays quiet. Entries come from what arrived, also when the
        // read failed.
        // Zeroed memory from calloc: only the pages the frames that came
        // fill are touched, not all of the 2 MiB a read may take.
        const std::unique_ptr<uint8_t, void (*)(void*)> reply(
            static_cast<uint8_t*>(std::calloc(size_t(kUpdateReplySize), 1)), &std::free);
        if (!reply)
            throw std::bad_alloc();
        int32_t replyLength = 0;
        const int32_t result = QueryPack(
            scIndex, portIndex, kCmdUpdateInfo, 0, kUpdateTimeoutMs,
            [&](int* length, uint8_t** pack) {
                return BuildQuickDetectPack(length, pack, cardpack::kQuickUpdateInfo, body, sizeof body);
            },
            reply.get(), kUpdateReplySize, &replyLength, ReplyState::kZeroed);
        if (replyLength < 0)
            return result;   // the request was never built
        query.count = TakeUpdateFrames(reply.get(), replyLength, scIndex, query.entries, room);
        return result;
    }

    tq::SleepMs(10);
    CQuickDetectManForUpdate man(m_pDeviceInfo);
    uint8_t request[CQuickDetectManBase::kRequestBufferSize] = {};
    int32_t requestLength = 0;
    if (!man.BuildDetectPack(request, &requestLength, true, nullptr, 0, body, sizeof body)
        || request[7] > CQuickDetectManBase::kMaxPayload)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> reply(size_t(kQuickDetectReplySize), 0);
    int32_t replyLength = kQuickDetectReplySize;
    // replyLength carries the buffer's size into the call and the received length out of it. It is
    // clamped afterwards, so the parser is never given a length beyond the buffer.
    int32_t result = m_pIO->QueryCmd(scIndex, kCmdQuickDetect, 0, static_cast<uint16_t>(portIndex), 2, request,
                                     requestLength, kUpdateTimeoutMs, reply.data(), &replyLength);
    if (result != 0) {
        query.count = 0;
        return result;
    }
    replyLength = std::clamp(replyLength, 0, kQuickDetectReplySize);
    // At least one record is allotted, so that the parser gets a real buffer even for a reply
    // shorter than one record.
    const int32_t records = std::max<int32_t>(1, replyLength / int32_t(CQuickDetectManBase::kReplyRecordSize));
    std::vector<uint8_t> parsed(size_t(records) * CQuickDetectManForUpdate::kRecordSize, 0);
    int32_t parsedCount = 0;
    result = man.ParseReply(reply.data(), replyLength, parsed.data(), &parsedCount);
    if (result != 0) {
        query.count = 0;
        return result;
    }
    // The count is held both to the records allotted and to the caller's room. With no room it is
    // 0, and the entries pointer, which may then be null, is not touched.
    const int32_t count = std::min(room, std::clamp(parsedCount, 0, records));
    for (int32_t i = 0; i < count; ++i)
        FillUpdateInfo(parsed.data() + size_t(i) * CQuickDetectManForUpdate::kRecordSize, scIndex, portIndex, i,
                       query.entries[size_t(i)]);
    query.count = count;
    return 0;
}

// --- the fast upgrade ------------------------------------------------------------

int32_t CReceiverOP::SendFlashPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command, int region,
                                   uint32_t offset, const uint8_t* data, int32_t dataLength)
{
    return SendPack(scIndex, portIndex, 0, [&](int* length, uint8_t** pack) {
        return BuildFlashPack(length, pack, rcvIndex, command, region, offset, data, dataLength, 0, 0, 0);
    });
}

// Sends one open or close command. Without a target list it is a single pack to rcvIndex; with
// one, a pack goes to each listed card on that card's own port, and the first failure ends the
// round. An empty list sends nothing and returns 0. The data pointer is null because the length
// here is that of the whole image, not of data in the pack.
int32_t CReceiverOP::SendFlashCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      const FlashCommandTargets* commands, uint8_t command, int area, uint32_t length)
{
    if (!commands)
        return SendFlashPack(scIndex, portIndex, rcvIndex, command, area, 0, nullptr, int32_t(length));
    for (const auto& [port, card] : *commands) {
        const int32_t result = SendFlashPack(scIndex, port, card, command, area, 0, nullptr, int32_t(length));
        if (result != 0)
            return result;
    }
    return 0;
}

// One pass in the order open, data, close. The open and close commands name the program area and
// the image length; the data packs carry area 0 and only their offset. A failed pack ends the pass
// at once, without the close command.
int32_t CReceiverOP::WriteFlashImageStartFirst(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t flags,
                                               const uint8_t* image, uint32_t length, int64_t& units, int64_t total,
                                               int32_t holdMs, const FlashCommandTargets* commands)
{
    const int area = (flags & kFlagSecondArea) ? kAreaSecond : kAreaFirst;
    int32_t result = SendFlashCommand(scIndex, portIndex, rcvIndex, commands, cardpack::kFlashOpen, area, length);
    if (result != 0)
        return result;
    PausePhase(holdMs);
    // An image of 2500 bytes goes out as three packs at 0, 1024 and 2048, the last with 452 bytes.
    // An empty image sends no data pack, but the open and close commands still go out.
    const int64_t blocks = CeilDiv(length, kFlashChunk);
    for (int64_t i = 0; i < blocks; ++i) {
        const uint32_t at = uint32_t(i) * uint32_t(kFlashChunk);
        result = SendFlashPack(scIndex, portIndex, rcvIndex, cardpack::kFlashData, 0, at, image + at,
                               int32_t(std::min<uint32_t>(length - at, uint32_t(kFlashChunk))));
        if (result != 0)
            return result;
        tq::SleepMs(kDataPackPauseMs);
        units += kUnitsPerDataPack;
        if ((i + 1) % kReportEveryBlocks == 0)
            ReportUnits(units, total);
    }
    PausePhase(holdMs);
    result = SendFlashCommand(scIndex, portIndex, rcvIndex, commands, cardpack::kFlashClose, area, length);
    tq::SleepMs(kPhasePauseMs);
    return result;
}

// The same pass in the order data, open, close: the whole image is sent before the first command.
// QuickUpgradeWorker picks between the two orders by param.startFirst, so a change to the data
// loop has to be made in both.
int32_t CReceiverOP::WriteFlashImageDataFirst(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t flags,
                                              const uint8_t* image, uint32_t length, int64_t& units, int64_t total,
                                              int32_t holdMs, const FlashCommandTargets* commands)
{
    const int area = (flags & kFlagSecondArea) ? kAreaSecond : kAreaFirst;
    int32_t result = 0;
    const int64_t blocks = CeilDiv(length, kFlashChunk);
    for (int64_t i = 0; i < blocks; ++i) {
        const uint32_t at = uint32_t(i) * uint32_t(kFlashChunk);
        result = SendFlashPack(scIndex, portIndex, rcvIndex, cardpack::kFlashData, 0, at, image + at,
                               int32_t(std::min<uint32_t>(length - at, uint32_t(kFlashChunk))));
        if (result != 0)
            return result;
        tq::SleepMs(kDataPackPauseMs);
        units += kUnitsPerDataPack;
        if ((i + 1) % kReportEveryBlocks == 0)
            ReportUnits(units, total);
    }
    PausePhase(holdMs);
    result = SendFlashCommand(scIndex, portIndex, rcvIndex, commands, cardpack::kFlashOpen, area, length);
    if (result != 0)
        return result;
    PausePhase(holdMs);
    result = SendFlashCommand(scIndex, portIndex, rcvIndex, commands, cardpack::kFlashClose, area, length);
    tq::SleepMs(kPhasePauseMs);
    return result;
}

int32_t CReceiverOP::QuickUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     SQuickUpgradeRcvParam& param)
{
    // The worker holds param by reference, so the caller must keep it alive until the operation
    // has ended, not just until this call returns.
    return m_launcher.Launch(kOpUpgrade, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return QuickUpgradeWorker(scIndex, portIndex, rcvIndex, param);
    });
}

// Returns how many listed cards have the ready bit set, and in answering how many were found at
// all. The caller needs both: the first ends the wait, the second decides whether the bar may
// move.
int32_t CReceiverOP::CountReadyCards(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     const SQuickUpgradeRcvParam& param, int32_t& answering)
{
    answering = 0;
    // A fresh detection of the port (on this thread), then the listed cards
    // by their place in its results (or, each card addressed, by its keys).
    auto block = std::make_unique<SQuickDetectRcvsParam>();
    block->detectType = kReadyDetectType;
    block->count = RCV_DETECT_RESULT_ENTRIES;
    // The upgrade uses 255 for every port; the detection is given -1 for it.
    const int32_t port = portIndex == 255 ? -1 : portIndex;
    // A detection that fails counts as silence: both counts are 0, and the caller tries again at
    // its next check.
    if (m_launcher.Launch(kOpDetectAll, false, [&] { return DetectAllWorker(scIndex, port, *block); }) < 0)
        return 0;
    const int32_t found = std::clamp<int32_t>(block->count, 0, RCV_DETECT_RESULT_ENTRIES);
    // Cards addressed one by one are found by their port and index.
    const bool eachCard = (param.flags & (kQuickUpgradeEachCard | kQuickUpgradeCommandsEachCard)) != 0;
    const auto recordOf = [&](const SRcvUpgradeItem& item) -> const SRcvCardRecord* {
        if (eachCard) {
            for (int32_t k = 0; k < found; ++k) {
                const SRcvCardRecord* r = block->results[size_t(k)];
                if (r && rcvcard::PortIndex(*r) == item.portIndex && rcvcard::RcvIndex(*r) == item.rcvIndex)
                    return r;
            }
            return nullptr;
        }
        // When all cards are addressed, the item's position is its place in the results; otherwise
        // its card index is. A place outside the results means the card did not answer.
        const int32_t at = rcvIndex == kEveryCard ? item.position : int32_t(item.rcvIndex);
        return at < 0 || at >= found ? nullptr : block->results[size_t(at)];
    };
    int32_t ready = 0;
    for (int32_t i = 0; i < param.cardCount; ++i) {
        const SRcvCardRecord* record = recordOf(param.cards[size_t(i)]);
        if (!record)
            continue;
        ++answering;
        if (rcvcard::GetI32(*record, rcvcard::kStatusFlags) & kStatusReadyBit)
            ++ready;
    }
    return ready;
}

// Checks the arguments, writes the image in one or more passes, then detects the cards repeatedly
// until all listed ones are ready or the window closes. Progress runs in one units counter through
// the passes, the wait and the finishing steps, and is set against param.progressTotal, which the
// caller works out beforehand.
int32_t CReceiverOP::QuickUpgradeWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                        SQuickUpgradeRcvParam& param)
{
    // Everything is checked before the first pack: data packs carry 24-bit
    // addresses.
    if (param.image == nullptr && param.length > 0)
        return hvn::E_NULL_ARG;
    // A length equal to the address space is still allowed, since the last byte then has the
    // highest 24-bit address.
    if (param.length > kAddressSpace || param.cardCount < 0)
        return hvn::E_VALUE_TOO_WIDE;
    if (param.cardCount > 0 && param.cards == nullptr)
        return hvn::E_BAD_ARG;
    const int64_t total = param.progressTotal;
    int64_t units = 0;
    // The start and end packs of a pass to the port `port` (255: every
    // port) with its commands addressed: to each card of the list there
    // (a pass of its own to each card has them so already).
    const bool commandsEachCard =
        (param.flags & kQuickUpgradeCommandsEachCard) != 0 && (param.flags & kQuickUpgradeEachCard) == 0;
    // Collects the listed cards that a pass to this port reaches, so that its commands go to the
    // same cards as its data.
    const auto commandsOn = [&](int32_t port) {
        FlashCommandTargets targets;
        for (int32_t i = 0; i < param.cardCount; ++i) {
            const SRcvUpgradeItem& item = param.cards[size_t(i)];
            if (port == 255 || item.portIndex == port)
                targets.emplace_back(item.portIndex, item.rcvIndex);
        }
        return targets;
    };
    auto pass = [&](int32_t port, int32_t card) {
        const FlashCommandTargets targets = commandsEachCard ? commandsOn(port) : FlashCommandTargets();
        const FlashCommandTargets* commands = commandsEachCard ? &targets : nullptr;
        return param.startFirst
                   ? WriteFlashImageStartFirst(scIndex, port, card, param.flags, param.image, param.length,
                                               units, total, param.phaseHoldMs, commands)
                   : WriteFlashImageDataFirst(scIndex, port, card, param.flags, param.image, param.length,
                                              units, total, param.phaseHoldMs, commands);
    };

    int32_t written = 0;
    // Three routes: a pass to each listed card, a single pass to the address given, or a pass to
    // each port in the list. Every loop stops at the first failed pass.
    if (param.flags & kQuickUpgradeEachCard) {
        for (int32_t i = 0; i < param.cardCount && written == 0; ++i)
            written = pass(param.cards[size_t(i)].portIndex, param.cards[size_t(i)].rcvIndex);
    } else if (param.singleSend) {
        written = pass(portIndex, rcvIndex);
    } else {
        for (int32_t i = 0; i < param.cardCount && written == 0; ++i) {
            // A pass starts wherever the port differs from the one before it, so the list should
            // be grouped by port. Ports 0, 0, 1, 1 give two passes; ports 0, 1, 0 would write port
            // 0 twice.
            if (i == 0 || param.cards[size_t(i)].portIndex != param.cards[size_t(i - 1)].portIndex)
                written = pass(param.cards[size_t(i)].portIndex, rcvIndex);
        }
    }
    if (written != 0)
        return written;

    // The cards come back: checks from T on, a second apart, within W. A
    // small image's window would end before the first check; it is kept
    // open until then, so every image written ends with the cards' answer.
    // The wait shows in the progress only while the cards answer: from a
    // check that found listed cards until one that found none, so that the
    // bar of a chain gone silent stays where its cards last answered.
    const int64_t sectors = CeilDiv(param.length, kSectorBytes);
    const int64_t pages = CeilDiv(param.length, kPageBytes);
    // For an image of 1 MiB, with 16 sectors and 4096 pages, the first check is at 2400 ms and the
    // window is 12288 + 8000 = 20288 ms. For 10 KiB the formula gives only 620 ms, so both become
    // 1000 ms and there is exactly one check.
    const int64_t firstCheck = std::max<int64_t>(150 * sectors, 1000);
    const int64_t window = param.length > 0 ? std::max<int64_t>(3 * pages + 500 * sectors, firstCheck) : 0;
    const int64_t expectedEnd = units + window;
    int32_t checks = 0;
    int32_t lastReady = 0;
    bool answered = false;
    if (window > 0) {
        tq::SleepMs(kWaitStepMs);
        for (int64_t t = kWaitStepMs;; t += kWaitStepMs) {
            // The remainder test works because t and firstCheck are both multiples of the 10 ms
            // step. A step that does not divide both would miss the later checks. The time a
            // detection itself takes is not counted in t.
            if ((checks == 0 && t >= firstCheck) || (checks > 0 && (t - firstCheck) % kCheckEveryMs == 0)) {
                int32_t answering = 0;
                lastReady = CountReadyCards(scIndex, portIndex, rcvIndex, param, answering);
                ++checks;
                answered = answering > 0;
                if (answered)
                    ReportUnits(units, total);
                // The test against 0 keeps an empty card list from counting as complete.
                if (lastReady != 0 && lastReady == param.cardCount)
                    break;
            }
            // The window is tested after the check, so a check that falls on the window's last
            // step is still made.
            if (t >= window)
                break;
            tq::SleepMs(kWaitStepMs);
            units += kWaitStepMs;
            if (answered && t % kWaitReportMs == 0)
                ReportUnits(units, total);
        }
    }
    // No card came back: nothing is left to show.
    if (lastReady <= 0)
        return hvn::E_REPLY_MISMATCH;

    // The rest of the expected time in a few steps, never past the end.
    const int64_t missing = expectedEnd - units;
    // Each step adds its own 100 ms and a thirtieth of the time the wait did not use. With 3000
    // units missing that is 200 a step, and the bar ends 3000 units, the length of these steps,
    // beyond the expected end of the wait.
    for (int32_t i = 0; i < kFinishSteps; ++i) {
        tq::SleepMs(kFinishStepMs);
        units += missing / kFinishSteps + kFinishStepMs;
        // The steps end early, without further sleeps, once the bar would round to more than 100
        // percent or when no total was given.
        if (total <= 0 || std::llround(double(units) / double(total) * 100.0) > 100)
            break;
        ReportUnits(units, total);
    }
    // Always 0 here. One ready card at the last check is enough to get this far, so a caller who
    // must know about each card has to ask the cards again.
    return written;
}

// --- upgrade mode and the slow upgrade -------------------------------------------

int32_t CReceiverOP::SendKind35Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool on)
{
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildKind35Pack(length, pack, rcvIndex, on ? 1 : 0);
    });
}

int32_t CReceiverOP::SlowUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSlowUpgradeRcvParam& param)
{
    return m_launcher.Launch(kOpUpgrade, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return SlowUpgradeWorker(scIndex, portIndex, rcvIndex, param);
    });
}

// Switches upgrade mode on, erases all the sectors, writes all the pages, then switches the mode
// off. Units follow the planned times of these phases, not the clock, so the pauses and the unit
// constants belong together.
int32_t CReceiverOP::SlowUpgradeWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       SSlowUpgradeRcvParam& param)
{
    const int64_t sectors = CeilDiv(param.length, kSectorBytes);
    const int64_t pages = CeilDiv(param.length, kPageBytes);
    if (param.image == nullptr && param.length > 0)
        return hvn::E_NULL_ARG;
    // The range is tested with the pages rounded up, because the last page is sent in full. In a
    // 24-bit space, 257 bytes at 0xFFFF00 take two pages, end beyond 0x1000000 and are refused.
    if (param.startAddress >= kAddressSpace || param.cardCount < 0
        || uint64_t(param.startAddress) + uint64_t(pages) * kPageBytes > kAddressSpace)
        return hvn::E_VALUE_TOO_WIDE;
    if (param.cardCount > 0 && param.cards == nullptr)
        return hvn::E_BAD_ARG;

    // Two media players take every pack once, with the processor's delays.
    char model[kPlayerModelField] = {};
    if (m_pProcessorInfo)
        m_pProcessorInfo->GetType(model, int32_t(sizeof model));
    const bool player = IsPacedUpgradePlayer(model, sizeof model);
    const bool secondSet = (param.flags & kFlagSecondCommandSet) != 0;
    // The second command set replaces the pack kind as well as both commands; param.packKind is
    // then ignored.
    const uint8_t kind = secondSet ? kSecondSetKind : param.packKind;
    const uint8_t eraseCommand = secondSet ? kSecondSetErase : kEraseCommand;
    const uint8_t pageCommand = secondSet ? kSecondSetPage : kPageCommand;
    // Packs go to the cards one by one only if all cards are addressed, no broadcast was asked for
    // and the device is not a player. Otherwise each pack is sent once, to the address given.
    const bool perCard = rcvIndex == kEveryCard && !param.broadcast && !player;
    const int32_t entries = param.cardCount;
    const int64_t total = param.progressTotal;
    const bool zFamily = m_pDeviceInfo && m_pDeviceInfo->GetProcessorType() == kProcessorZ;

    int32_t result = SendKind35Pack(0, portIndex, rcvIndex, true);
    if (result != 0)
        return result;
    Delay(kUpgradeModePauseMs);

    auto send10 = [&](int32_t port, int32_t card, uint8_t command, uint8_t p7, uint8_t p8, const uint8_t* body,
                      int32_t bodyLength) {
        return SendPack(scIndex, port, 0, [&](int* length, uint8_t** pack) {
            return BuildCommandPack10(length, pack, card, kind, command, p7, p8, 0, body, bodyLength);
        });
    };

    int64_t units = 0;
    // Sectors are numbered by bits 16 to 23 of the address: 130000 bytes at 0x020000 erase sectors
    // 2 and 3.
    const uint8_t firstSector = uint8_t(param.startAddress >> 16);
    for (int64_t s = 0; s < sectors; ++s) {
        const uint8_t sector = uint8_t(firstSector + s);
        int32_t wait = kSectorWaitMs;
        if (perCard) {
            for (int32_t e = 0; e < entries; ++e) {
                const SRcvUpgradeItem& item = param.cards[size_t(e)];
                result = send10(item.portIndex, item.rcvIndex, eraseCommand, sector, 0, nullptr, 0);
                if (result != 0)
                    return result;
                units += kUnitsPerCardPack;
                // Units grow by 3, so just one value falls into the first three of each thousand:
                // 999 becomes 1002, and that one reports.
                if (units % 1000 < kUnitsPerCardPack)
                    ReportUnits(units, total);
            }
            // The time spent on the packs counts toward the sector's 3000 ms: 100 cards use 300,
            // which leaves 2700 to wait. From 1000 cards on nothing is left.
            wait = std::max(0, kSectorWaitMs - int32_t(kUnitsPerCardPack) * entries);
        } else {
            result = send10(portIndex, rcvIndex, eraseCommand, sector, 0, nullptr, 0);
            if (result != 0)
                return result;
        }
        if (s == 0)
            wait += kFirstSectorExtraMs;
        WaitCounted(wait, kEraseStepMs, units, total, kEraseReportMs);
    }

    // Sets the counter to the planned end of the erase phase, whatever was counted on the way: 4
    // sectors give 14000. With the per-card estimate a long list weighs more, so 1500 cards make
    // it 4500 a sector instead of 3000.
    units = (perCard && param.perCardEstimate
                 ? std::max<int64_t>(kUnitsPerCardPack * entries, kSectorWaitMs)
                 : int64_t(kSectorWaitMs))
                * sectors
            + kFirstSectorExtraMs;
    uint8_t page[kPageBytes];
    for (int64_t p = 0; p < pages; ++p) {
        const uint32_t offset = uint32_t(p) * uint32_t(kPageBytes);
        const uint32_t address = param.startAddress + offset;
        // The page buffer is reused, so it is cleared each time; otherwise a short last page would
        // end in bytes of the page before. Of 300 bytes, the second page holds 44 and is filled up
        // with zeros.
        std::memset(page, 0, sizeof page);
        std::memcpy(page, param.image + offset, std::min<uint32_t>(param.length - offset, uint32_t(kPageBytes)));
        if (perCard) {
            for (int32_t e = 0; e < entries; ++e) {
                const SRcvUpgradeItem& item = param.cards[size_t(e)];
                // Only the upper two bytes of the address are sent: 0x021300 goes out as 0x02 and
                // 0x13.
                result = send10(item.portIndex, item.rcvIndex, pageCommand, uint8_t(address >> 16),
                                uint8_t(address >> 8), page, kPageBytes);
                if (result != 0)
                    return result;
                tq::SleepMs(1);
                units += kUnitsPerCardPack;
                if ((e + 1) % 10 == 0)
                    ReportUnits(units, total);
            }
            // Tops a short round up to 15 ms. Four cards take 12, so 3 are slept; five cards
            // already fill the time.
            if (kUnitsPerCardPack * entries <= 14)
                tq::SleepMs(kCardByCardPageMs - int32_t(kUnitsPerCardPack) * entries);
        } else {
            if (player)
                Delay(kPlayerPageDelayMs);
            result = send10(portIndex, rcvIndex, pageCommand, uint8_t(address >> 16), uint8_t(address >> 8), page,
                            kPageBytes);
            if (result != 0)
                return result;
            units += kUnitsPerPage;
        }
        if ((p + 1) % kPageReportEvery == 0)
            ReportUnits(units, total);
        tq::SleepMs(zFamily && !player ? kPagePauseZMs : kPagePauseMs);
    }

    // Leaving upgrade mode changes nothing of the result.
    SendKind35Pack(0, portIndex, rcvIndex, false);
    tq::SleepMs(kUpgradeModePauseMs);
    return result;
}

// --- read-backs --------------------------------------------------------------------

int32_t CReceiverOP::QuickReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                                SQuickReadRcvUpgradeProgramParam& param)
{
    return m_launcher.Launch(kOpUpgrade, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return QuickReadProgramWorker(scIndex, portIndex, rcvIndex, param);
    });
}

// Reads the program with a single request into a work buffer. param.length changes its meaning on
// the way: first the bytes wanted, cut to whole KiB, then the bytes received, which is set even
// when the read fails. The caller's buffer is written only after a successful read.
int32_t CReceiverOP::QuickReadProgramWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            SQuickReadRcvUpgradeProgramParam& param)
{
    if (param.buffer == nullptr)
        return hvn::E_NULL_ARG;
    // Whole KiB only; a read within the card's 24-bit address space.
    const uint32_t wanted = param.length - param.length % uint32_t(kReadChunk);
    if (wanted == 0 || param.startAddress >= kAddressSpace || uint64_t(param.startAddress) + wanted > kAddressSpace)
        return hvn::E_VALUE_TOO_WIDE;
    param.length = wanted;
    // The request wants the sector in bits 16 to 23 and the page in bits 0 to 7, so 0x021300
    // becomes 0x020013. The low byte of the start address is dropped.
    const uint32_t address = (param.startAddress & 0xFF0000u) | ((param.startAddress >> 8) & 0xFFu);
    std::vector<uint8_t> work(wanted, 0);
    int32_t received = 0;
    const int32_t result = QueryPack(
        scIndex, portIndex, kCmdFlashRead, 2, kFlashReadTimeoutMs,
        [&](int* length, uint8_t** pack) {
            return BuildFlashRequestPack(length, pack, rcvIndex, kFlashRequestCommand, kProgramArea6, kProgramArea7,
                                         address, wanted, 0, 0);
        },
        work.data(), int32_t(wanted), &received);
    received = std::clamp<int32_t>(received, 0, int32_t(wanted));
    param.length = uint32_t(received);
    if (result != 0)
        return result;
    for (int32_t at = 0; at < received; at += kReadChunk)
        std::memcpy(param.buffer + at, work.data() + at, size_t(std::min(kReadChunk, received - at)));
    // The data has been copied by now, so on a failed trailer check the caller still has the
    // program that was read.
    return CheckProgramTrailer(work.data(), uint32_t(received));
}

// Reads the program block by block on the calling thread, without the launcher, and so reports to
// the caller's sink itself. Refused arguments return before OnStarted; after it, each path reaches
// OnFinished.
int32_t CReceiverOP::ReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                           SReadRcvUpgradeProgramParam& param)
{
    if (param.buffer == nullptr)
        return hvn::E_NULL_ARG;
    const int64_t blocks = CeilDiv(std::max(0, param.length), kReadChunk);
    const uint32_t first = (param.startAddress >> 8) & 0xFFFFu;   // sector and page
    // Page numbers must fit in 16 bits, since each request carries them in two bytes. 0x10000
    // pages are the whole 24-bit space, so a read may end exactly there.
    if (param.length < 0 || param.startAddress >= kAddressSpace || first + blocks * kPagesPerRead > 0x10000)
        return hvn::E_VALUE_TOO_WIDE;

    IProgressSink* sink = param.progress ? param.progress->pSink : nullptr;
    const uint32_t id1 = param.progress ? param.progress->id1 : 0;
    const uint32_t id2 = param.progress ? param.progress->id2 : 0;
    tq::SleepMs(10);
    if (sink)
        sink->OnStarted(id1, id2);
    int32_t result = 0;
    std::vector<uint8_t> reply(size_t(kMemoryReadReply), 0);
    for (int64_t i = 0; i < blocks; ++i) {
        // Reported before the block is read, so four blocks give 0, 0.25, 0.5 and 0.75; the end is
        // told by OnFinished alone.
        if (sink)
            sink->OnProgress(id1, id2, std::clamp(float(double(i) / double(blocks)), 0.0f, 1.0f), 0);
        tq::SleepMs(1);
        const uint32_t at = first + uint32_t(i) * kPagesPerRead;
        int32_t replyLength = 0;
        result = QueryPack(
            scIndex, portIndex, kCmdMemoryRead, 0, kProgramReadTimeoutMs,
            [&](int* length, uint8_t** pack) {
                return BuildCommandPack10(length, pack, rcvIndex, param.packKind, kMemoryReadCommand,
                                          uint8_t(at >> 8), uint8_t(at), 1, nullptr, 0);
            },
            reply.data(), kMemoryReadReply, &replyLength);
        if (result != 0)
            break;
        const int64_t offset = i * kReadChunk;
        // The last copy is cut to what the caller asked for: with a length of 1500 the second
        // block gives 476 bytes, and nothing is written beyond param.length.
        std::memcpy(param.buffer + offset, reply.data() + kReadDataOffset,
                    size_t(std::min<int64_t>(kReadChunk, param.length - offset)));
    }
    // A read that broke off keeps its own failure; the trailer speaks only
    // for a whole read.
    if (result == 0)
        result = CheckProgramTrailer(param.buffer, uint32_t(param.length));
    if (sink)
        sink->OnFinished(id1, id2, result, 0, 0);
    return result;
}
