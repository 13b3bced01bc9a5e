// Card memory addressed by block and page: erases, page writes, four-page
// reads, the stored parameter and layout records, the colour record and the
// link command that follows it.
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CardRegisters.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/ResultCodes.h"
#include "link/DeviceChainIO.h"
#include "manager/DeviceSetIO.h"
#include "core/ThreadNotifyCallback.h"
#include "core/Transaction.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace cardpack;

constexpr uint8_t kEraseCommand = 237;
constexpr uint8_t kPrepareCommand = 35;
constexpr uint8_t kReadOption = 1;
constexpr int32_t kReadTimeoutMs = 500;
constexpr int32_t kReadPauseMs = 1;
constexpr int32_t kReadDelayMs = 20;     // inserted between the reads of the command variant
constexpr int32_t kColorPauseMs = 200;
constexpr int32_t kPageBytes = int32_t(cardflash::kPageSize);

// Stored records: where they stand and their header.
constexpr uint8_t kLayoutMarker[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
constexpr int32_t kLayoutHeader = 10;
constexpr int32_t kParamHeader = 4;
constexpr uint8_t kParamPart2Block = 214;
constexpr uint8_t kParamPart3Block = 28;
constexpr uint8_t kParamRecordPage = 128;
constexpr int32_t kMaxCardIndex = 2048;

// Block 30, page 96.
constexpr uint8_t kBlock30 = 30;
constexpr uint8_t kPage96 = 96;
constexpr int32_t kBlock30PauseMs = 187;

uint16_t Address(uint8_t block, uint8_t page) { return static_cast<uint16_t>((block << 8) | page); }

} // namespace

int32_t CReceiverOP::EraseRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page)
{
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildParamPack(length, pack, rcvIndex, kEraseCommand, block, page, 0, nullptr, 0);
    });
}

int32_t CReceiverOP::SendBlockCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block)
{
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildParamPack(length, pack, rcvIndex, kPrepareCommand, block, 0, 0, nullptr, 0);
    });
}

int32_t CReceiverOP::WriteRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                   const uint8_t* data)
{
    if (data == nullptr)
        return hvn::E_BAD_ARG;
    return SendPack(scIndex, portIndex, 2, [&](int* length, uint8_t** pack) {
        return BuildParamPack(length, pack, rcvIndex, kParamWrite, block, page, 0, data, kPageBytes);
    });
}

int32_t CReceiverOP::ReadRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                  int32_t length, uint8_t* destination)
{
    return ReadChunks(scIndex, portIndex, rcvIndex, block, page, length, destination, kParamRead, false);
}

int32_t CReceiverOP::ReadRcvBlockWithCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block,
                                             uint8_t page, int32_t length, uint8_t* destination, uint8_t command)
{
    return ReadChunks(scIndex, portIndex, rcvIndex, block, page, length, destination, command, true);
}

int32_t CReceiverOP::ReadChunks(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                int32_t length, uint8_t* destination, uint8_t command, bool paced)
{
    if (length == 0)
        return 0;
    if (length < 0 || destination == nullptr)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> reply(kReadReplySize);
    uint16_t at = Address(block, page);
    int32_t result = 0;
    for (int32_t done = 0; done < length; done += kReadChunk) {
        if (!paced)
            tq::SleepMs(kReadPauseMs);
        else if (m_pProcessorOP)
            m_pProcessorOP->InsertDelay(kReadDelayMs);
        else
            tq::SleepMs(kReadDelayMs);
        int32_t replyLength = 0;
        result = QueryPack(
            scIndex, portIndex, kCmdMemoryRead, paced ? 2 : 0, kReadTimeoutMs,
            [&](int* n, uint8_t** pack) {
                return BuildParamPack(n, pack, rcvIndex, command, uint8_t(at >> 8), uint8_t(at), kReadOption, nullptr,
                                      0);
            },
            reply.data(), kReadReplySize, &replyLength);
        // The plain read stops at a failed exchange; the paced one copies its
        // (cleared) reply and goes on. A refused pack sent nothing: stop.
        if (result != 0 && (!paced || replyLength < 0))
            return result;
        std::memcpy(destination + done, reply.data() + kReadDataOffset, size_t(std::min(length - done, kReadChunk)));
        at = static_cast<uint16_t>(at + cardflash::kPagesPerRead);
    }
    return result;
}

int32_t CReceiverOP::ReadStoredRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block,
                                      uint8_t page, bool layout, uint8_t* data, int32_t* length)
{
    // The first read fills 1024 bytes whatever the record holds: a smaller
    // buffer is refused before anything is read.
    if (data == nullptr || length == nullptr || *length < kReadChunk)
        return hvn::E_BAD_ARG;
    const int32_t capacity = *length;
    const int32_t header = layout ? kLayoutHeader : kParamHeader;
    int32_t result = ReadRcvBlock(scIndex, portIndex, rcvIndex, block, page, kReadChunk, data);
    if (result != 0)
        return result;
    if (layout && std::memcmp(data, kLayoutMarker, sizeof kLayoutMarker) != 0) {
        *length = 0;
        return 0;
    }
    // The length is the card's: check it against the buffer before reading on.
    const uint32_t n = tq::LoadU32LE(data + header - 4);
    const uint32_t first = uint32_t(kReadChunk - header);
    if (n > first) {
        if (n > uint32_t(capacity - header))
            return layout ? E_FAIL : hvn::E_BAD_ARG;
        const uint16_t next = static_cast<uint16_t>(Address(block, page) + cardflash::kPagesPerRead);
        result = ReadRcvBlock(scIndex, portIndex, rcvIndex, uint8_t(next >> 8), uint8_t(next), int32_t(n - first),
                              data + kReadChunk);
        if (result != 0)
            return result;
    }
    std::memmove(data, data + header, n);
    *length = int32_t(n);
    return 0;
}

int32_t CReceiverOP::ReadStoredLayout(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      SStoredRecordBuffer* buffer)
{
    if (buffer == nullptr)
        return hvn::E_BAD_ARG;
    return ReadStoredRecord(scIndex, portIndex, rcvIndex, cardflash::kLayoutRecordBlock, 0, true, buffer->data,
                            buffer->length);
}

int32_t CReceiverOP::ReadStoredParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SStoredRecordBuffer* buffer)
{
    if (buffer == nullptr)
        return hvn::E_BAD_ARG;
    return ReadStoredRecord(scIndex, portIndex, rcvIndex, cardflash::kParamRecordBlock, kParamRecordPage, false,
                            buffer->data, buffer->length);
}

int32_t CReceiverOP::ReadStoredParamPart2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SStoredRecordBuffer* buffer)
{
    if (buffer == nullptr)
        return hvn::E_BAD_ARG;
    return ReadStoredRecord(scIndex, portIndex, rcvIndex, kParamPart2Block, 0, false, buffer->data, buffer->length);
}

int32_t CReceiverOP::ReadStoredParamPart3(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SStoredRecordBuffer* buffer)
{
    if (buffer == nullptr)
        return hvn::E_BAD_ARG;
    return ReadStoredRecord(scIndex, portIndex, rcvIndex, kParamPart3Block, 0, false, buffer->data, buffer->length);
}

int32_t CReceiverOP::ReadStoredLayoutEx(int32_t rcvIndex, int32_t portIndex, int32_t scIndex, uint8_t* data,
                                        int32_t* length)
{
    if (data == nullptr || length == nullptr || *length == 0 || rcvIndex >= kMaxCardIndex)
        return hvn::E_BAD_ARG;
    return ReadStoredRecord(scIndex, portIndex, rcvIndex, cardflash::kLayoutRecordBlock, 0, true, data, length);
}

int32_t CReceiverOP::WriteColorBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                     const SColorBlockRecord* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    const int32_t erased = EraseRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kColorBlock, 0);
    if (erased != 0)
        return erased;
    tq::SleepMs(kColorPauseMs);
    return WriteColorBlockNoErase(scIndex, portIndex, rcvIndex, record);
}

int32_t CReceiverOP::WriteColorBlockNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            const SColorBlockRecord* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t page[cardflash::kPageSize] = {};
    std::memcpy(page, record, sizeof(SColorBlockRecord));
    const int32_t written = WriteRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kColorBlock, 0, page);
    if (scIndex == 0)
        return written;
    const int32_t linked = SendLinkCommand(scIndex);
    return linked == hvn::E_NULL_ARG ? linked : written;
}

int32_t CReceiverOP::SendLinkCommand(int32_t linkAddress)
{
    if (linkAddress == 0)
        return 0;
    std::vector<CDeviceChainIO*> chains;
    if (m_pIO)
        m_pIO->GetChains(chains);
    const auto it = std::find_if(chains.begin(), chains.end(), [linkAddress](CDeviceChainIO* chain) {
        return chain != nullptr && chain->GetIp() == static_cast<uint32_t>(linkAddress);
    });
    if (it == chains.end())
        return hvn::E_NULL_ARG;
    uint8_t command[cardreg::kLinkCommandBytes] = {};
    command[0] = cardreg::kLinkCommandKind;
    command[cardreg::kLinkCommandLengthAt] = uint8_t(cardreg::kLinkCommandBytes);
    // Straight to the chain, past the set's analyser; what comes of it is
    // not looked at, but the chain is done with it before it goes.
    STransaction transaction;
    transaction.SetRequest(command, uint32_t(sizeof command));
    CThreadNotifyCallback sent;
    (*it)->RunAndWait(&transaction, sent);
    return 0;
}

int32_t CReceiverOP::WriteBlock30Page96(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* data)
{
    if (data == nullptr)
        return hvn::E_BAD_ARG;
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildParamPack(&length, &raw, rcvIndex, kPrepareCommand, kBlock30, kPage96, 0, nullptr, 0);
    std::unique_ptr<uint8_t[]> prepare(raw);
    if (built != 0)
        return built;
    // The preparation's own result is not looked at.
    if (m_pIO)
        m_pIO->SendCmd(scIndex, kCmdNoReply, 0, static_cast<uint16_t>(portIndex), 2, prepare.get(), length);
    tq::SleepMs(kBlock30PauseMs);
    const int32_t result = SendPack(scIndex, portIndex, 0, [&](int* n, uint8_t** pack) {
        return BuildParamPack(n, pack, kAllCards, kParamWrite, kBlock30, kPage96, 0, data, kPageBytes);
    });
    if (result != 0)
        return result;
    tq::SleepMs(10);
    return 0;
}

// --- pages of the parameter sends, for their read-back -------------------------

void CReceiverOP::NoteSentPage(uint8_t block, uint8_t page, const uint8_t* bytes)
{
    if (bytes == nullptr)
        return;
    std::array<uint8_t, cardflash::kPageSize> held{};
    std::memcpy(held.data(), bytes, held.size());
    std::lock_guard<std::mutex> lock(m_sentPagesMutex);
    m_sentPages[Address(block, page)] = held;
}

int32_t CReceiverOP::TakeSentParamPages(std::vector<SSentCardPage>& pages)
{
    std::map<uint16_t, std::array<uint8_t, 256>> taken;
    {
        std::lock_guard<std::mutex> lock(m_sentPagesMutex);
        taken.swap(m_sentPages);
    }
    pages.clear();
    pages.reserve(taken.size());
    for (const auto& [at, bytes] : taken) {
        SSentCardPage sent;
        sent.block = uint8_t(at >> 8);
        sent.page = uint8_t(at);
        sent.bytes = bytes;
        pages.push_back(sent);
    }
    return 0;
}
