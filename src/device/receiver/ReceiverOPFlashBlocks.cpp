// Fixed areas of a card's flash: the parameter area with its header, the
// large read area, the broadcast record, the colour, serial-number and
// gamut blocks, and the FCCL data (a long operation).
#include "receiver/ReceiverOP.h"

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/CardRegisters.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/DevicesDataDefine.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kPageBytes = int32_t(cardflash::kPageSize);
constexpr int32_t kEraseWaitMs = 200;
constexpr int32_t kPagePauseMs = 15;
constexpr int32_t kBeforeSaveMs = 350;
constexpr int32_t kAfterSaveMs = 200;
constexpr uint8_t kSaveParams = 1;
constexpr uint8_t kSaveFccl = 16;

constexpr uint8_t kParamPage16 = 16;
constexpr uint8_t kParamPage32 = 32;
constexpr uint8_t kParamPage48 = 48;
constexpr uint8_t kRecord30Block = 30;
constexpr uint8_t kRecord30Page = 96;
constexpr int32_t kBroadcastRecordBytes = 116;
constexpr int32_t kBroadcastWaits = 20;
constexpr int32_t kBroadcastWaitMs = 150;
constexpr int32_t kGamutBytes = 48;
constexpr int32_t kLargeChunkPages = 4;
constexpr int32_t kLastChunkPage = 252;

// FCCL data: block 28 on, 3 s after the preparation, 100 ms after each page.
constexpr int32_t kFcclPrepareMs = 3000;
constexpr int32_t kFcclStepMs = 100;

int32_t Pages(int32_t length) { return (length + kPageBytes - 1) / kPageBytes; }

// Writes of `length` bytes from `firstPage` on stay inside the block.
bool PagesFit(int32_t firstPage, int32_t length)
{
    return length <= 0 || int64_t(firstPage) + Pages(length) - 1 <= 255;
}

void StoreGamut(uint8_t* out, const SPColorGamutInfo& g)
{
    const float values[12] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    for (size_t i = 0; i < 12; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &values[i], 4);
        tq::StoreU32LE(out + 4 * i, bits);
    }
}

} // namespace

int32_t CReceiverOP::EraseWaitWrite(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                    const uint8_t* page256)
{
    const int32_t erased = EraseRcvBlock(scIndex, portIndex, rcvIndex, block, page);
    if (erased != 0)
        return erased;
    tq::SleepMs(kEraseWaitMs);
    return WriteRcvBlock(scIndex, portIndex, rcvIndex, block, page, page256);
}

int32_t CReceiverOP::ReadPageAgain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                   uint8_t* page256)
{
    int32_t result = hvn::E_REPLY_INCOMPLETE;
    for (int32_t attempt = 0; attempt < kCheckReads && result != 0; ++attempt)
        result = ReadRcvBlock(scIndex, portIndex, rcvIndex, block, page, kPageBytes, page256);
    return result;
}

bool CReceiverOP::WriteAndCheckPage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                                    const uint8_t* page256, int32_t* readBack)
{
    if (EraseWaitWrite(scIndex, portIndex, rcvIndex, block, page, page256) != 0)
        return false;
    std::vector<uint8_t> held(size_t(kPageBytes), 0);
    const int32_t read = ReadPageAgain(scIndex, portIndex, rcvIndex, block, page, held.data());
    if (readBack)
        *readBack = read;
    return read == 0 && std::memcmp(held.data(), page256, size_t(kPageBytes)) == 0;
}

int32_t CReceiverOP::WriteCheckedPage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block,
                                      uint8_t page, const uint8_t* page256)
{
    std::vector<uint8_t> before(size_t(kPageBytes), 0);
    const int32_t first = ReadPageAgain(scIndex, portIndex, rcvIndex, block, page, before.data());
    const bool known = first == 0;
    for (int32_t attempt = 0; attempt < kCheckedWrites; ++attempt) {
        int32_t readBack = 0;
        if (WriteAndCheckPage(scIndex, portIndex, rcvIndex, block, page, page256, &readBack))
            return 0;
        // A card that answered none of the reads before the write nor any
        // of those after it is not there: writing it again would only
        // wait out the same reads, and nothing it held is known to give back.
        if (attempt == 0 && !known && readBack != 0)
            return readBack;
    }
    // Never read back as sent: the page gets what it held again, so the card
    // is left with its old data rather than an erased or half-written page.
    for (int32_t attempt = 0; known && attempt < kCheckedWrites; ++attempt) {
        if (WriteAndCheckPage(scIndex, portIndex, rcvIndex, block, page, before.data()))
            break;
    }
    return hvn::E_CHECK_FAILED;
}

int32_t CReceiverOP::WriteParamPages(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t firstPage,
                                     const uint8_t* data, int32_t length)
{
    if (length < 0 || (length > 0 && data == nullptr))
        return hvn::E_BAD_ARG;
    if (!PagesFit(firstPage, length))
        return hvn::E_VALUE_TOO_WIDE;
    int32_t result = EraseRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kParamAreaBlock, firstPage);
    if (result != 0)
        return result;
    tq::SleepMs(kEraseWaitMs);
    for (int32_t i = 0; i < Pages(length); ++i) {
        uint8_t page[cardflash::kPageSize] = {};
        const int32_t offset = i * kPageBytes;
        std::memcpy(page, data + offset, size_t(std::min(kPageBytes, length - offset)));
        result = WriteRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kParamAreaBlock, uint8_t(firstPage + i), page);
        tq::SleepMs(kPagePauseMs);
        if (result != 0)
            return result;
    }
    tq::SleepMs(kBeforeSaveMs);
    return result;
}

int32_t CReceiverOP::ReadParamArea32(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer)
{
    if (buffer == nullptr)
        return hvn::E_BAD_ARG;
    return ReadRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kParamAreaBlock, kParamPage32, buffer->length,
                        buffer->buffer);
}

int32_t CReceiverOP::ReadParamArea16(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer)
{
    if (buffer == nullptr)
        return hvn::E_BAD_ARG;
    return ReadRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kParamAreaBlock, kParamPage16, buffer->length,
                        buffer->buffer);
}

int32_t CReceiverOP::ReadRecord213(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* buffer)
{
    return ReadRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kBroadcastBlock, 0, kReadChunk, buffer);
}

int32_t CReceiverOP::ReadRecord30(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* record)
{
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> chunk(kReadChunk, 0);
    const int32_t result = ReadRcvBlock(scIndex, portIndex, rcvIndex, kRecord30Block, kRecord30Page, kReadChunk,
                                        chunk.data());
    if (result == 0)
        std::memcpy(record, chunk.data(), cardflash::kPageSize);
    return result;
}

int32_t CReceiverOP::ReadLargeArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer)
{
    if (buffer == nullptr)
        return hvn::E_BAD_ARG;
    if (buffer->length <= 0)
        return 1;
    if (buffer->buffer == nullptr)
        return hvn::E_BAD_ARG;
    // Chunks of four pages from block 0x69 on; the last block is 255.
    const int64_t chunks = (int64_t(buffer->length) + kReadChunk - 1) / kReadChunk;
    const int64_t chunksPerBlock = int64_t(cardflash::kPagesPerBlock) / kLargeChunkPages;
    if ((chunks - 1) / chunksPerBlock + cardflash::kLargeAreaBlock > 255)
        return hvn::E_VALUE_TOO_WIDE;
    int32_t block = cardflash::kLargeAreaBlock;
    int32_t page = 0;
    int32_t result = 0;
    for (int32_t done = 0; done < buffer->length; done += kReadChunk) {
        result = ReadRcvBlock(scIndex, portIndex, rcvIndex, uint8_t(block), uint8_t(page),
                              std::min(kReadChunk, buffer->length - done), buffer->buffer + done);
        if (result != 0)
            return result;
        if (page == kLastChunkPage) {
            page = 0;
            ++block;
        } else {
            page += kLargeChunkPages;
        }
    }
    return result;
}

int32_t CReceiverOP::WriteParamArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    const SRcvParamAreaData* data)
{
    if (data == nullptr)
        return hvn::E_BAD_ARG;
    const uint8_t first = data->copyFlag ? kParamPage32 : kParamPage48;
    const int32_t result = WriteParamPages(scIndex, portIndex, rcvIndex, first, data->data, data->length);
    if (result != 0)
        return result;
    const uint8_t flags = kSaveParams;
    SaveToFlash(scIndex, portIndex, rcvIndex, &flags);   // its result is not looked at
    tq::SleepMs(kAfterSaveMs);
    return result;
}

int32_t CReceiverOP::WriteParamAreaEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* data,
                                      int32_t length, uint8_t copyFlag)
{
    const uint8_t first = copyFlag ? kParamPage32 : kParamPage48;
    const int32_t result = WriteParamPages(scIndex, portIndex, rcvIndex, first, data, length);
    if (result != 0)
        return result;
    tq::SleepMs(kAfterSaveMs);
    return 0;
}

int32_t CReceiverOP::WriteParamArea16(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      const SRcvParamAreaData* data)
{
    if (data == nullptr)
        return hvn::E_BAD_ARG;
    const int32_t result = WriteParamPages(scIndex, portIndex, rcvIndex, kParamPage16, data->data, data->length);
    if (result != 0)
        return result;
    const uint8_t flags = kSaveParams;
    const int32_t saved = SaveToFlash(scIndex, portIndex, rcvIndex, &flags);
    if (saved != 0)
        return saved;
    tq::SleepMs(kAfterSaveMs);
    return 0;
}

int32_t CReceiverOP::WriteBroadcastRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* record)
{
    (void)scIndex;
    (void)portIndex;
    (void)rcvIndex;
    if (record == nullptr)
        return hvn::E_BAD_ARG;
    // Every card of every port of every sending card.
    SendBlockCommand35(-1, 0xFFFF, cardpack::kAllCards, cardflash::kBroadcastBlock);
    for (int32_t i = 0; i < kBroadcastWaits; ++i)
        tq::SleepMs(kBroadcastWaitMs);
    uint8_t page[cardflash::kPageSize] = {};
    std::memcpy(page, record, kBroadcastRecordBytes);
    const int32_t result = WriteRcvBlock(-1, 0xFFFF, cardpack::kAllCards, cardflash::kBroadcastBlock, 0, page);
    tq::SleepMs(kPagePauseMs);
    return result;
}

int32_t CReceiverOP::EraseColorBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return EraseRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kColorBlock, 0);
}

int32_t CReceiverOP::WaitAfterErase()
{
    tq::SleepMs(kEraseWaitMs);
    return 0;
}

int32_t CReceiverOP::EraseColorBlock2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex)
{
    return EraseRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kColorBlock2, 0);
}

int32_t CReceiverOP::WaitAfterErase2()
{
    tq::SleepMs(kEraseWaitMs);
    return 0;
}

int32_t CReceiverOP::SendCabinetSN(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   const SCabinetSerialRecord* serial)
{
    if (serial == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t page[cardflash::kPageSize] = {};
    std::memcpy(page, serial->first, sizeof serial->first);
    std::memcpy(page + sizeof serial->first, serial->second, sizeof serial->second);
    return EraseWaitWrite(scIndex, portIndex, rcvIndex, cardflash::kSerialNumberBlock, 0, page);
}

int32_t CReceiverOP::WriteBlock241Value(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value)
{
    uint8_t page[cardflash::kPageSize] = {};
    tq::StoreU16LE(page, value);
    return EraseWaitWrite(scIndex, portIndex, rcvIndex, cardflash::kColorBlock2, 0, page);
}

int32_t CReceiverOP::WriteBlock241ValueNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value)
{
    uint8_t page[cardflash::kPageSize] = {};
    tq::StoreU16LE(page, value);
    return WriteRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kColorBlock2, 0, page);
}

int32_t CReceiverOP::WriteCabinetColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                            const SPColorGamutInfo* origin, const SPColorGamutInfo* target)
{
    if (origin == nullptr || target == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t page[cardflash::kPageSize] = {};
    StoreGamut(page, *origin);
    StoreGamut(page + kGamutBytes, *target);
    return WriteCheckedPage(scIndex, portIndex, rcvIndex, cardflash::kGamutBlock, 0, page);
}

int32_t CReceiverOP::WriteParamHeader(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                      const SRcvParamHeader* header)
{
    if (header == nullptr)
        return hvn::E_BAD_ARG;
    uint8_t page[cardflash::kPageSize];
    std::memset(page, cardflash::kErased, sizeof page);
    std::memcpy(page, cardreg::kParamHeaderSignature, sizeof cardreg::kParamHeaderSignature);
    std::memcpy(page + cardreg::kParamHeaderFields, header->fields, cardreg::kParamHeaderFieldBytes);
    return EraseWaitWrite(scIndex, portIndex, rcvIndex, cardflash::kParamAreaBlock, 0, page);
}

int32_t CReceiverOP::ReadParamHeader(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvParamHeader* header)
{
    if (header == nullptr)
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> chunk(kReadChunk, 0);
    const int32_t result =
        ReadRcvBlock(scIndex, portIndex, rcvIndex, cardflash::kParamAreaBlock, 0, kReadChunk, chunk.data());
    if (result != 0)
        return result;
    if (std::memcmp(chunk.data(), cardreg::kParamHeaderSignature, sizeof cardreg::kParamHeaderSignature) != 0)
        return hvn::E_SENDER_FORMAT;
    std::memcpy(header->fields, chunk.data() + cardreg::kParamHeaderFields, cardreg::kParamHeaderFieldsRead);
    return 0;
}

// --- FCCL data (long operation of kind 12) -------------------------------------------------

int32_t CReceiverOP::WriteFcclData(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvFCCLParam& param)
{
    return m_launcher.Launch(kOpFcclData, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return WriteFcclWorker(scIndex, portIndex, rcvIndex, param);
    });
}

int32_t CReceiverOP::WriteFcclWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvFCCLParam& param)
{
    if (param.length < 0 || (param.length > 0 && param.data == nullptr))
        return hvn::E_BAD_ARG;
    const int32_t pages = Pages(param.length);
    // Page i goes to block 28 + i / 256: the last one must still be a block.
    if (pages > 0 && cardflash::kFcclFirstBlock + (pages - 1) / 256 > 255)
        return hvn::E_VALUE_TOO_WIDE;
    SProgressRange whole;
    const SProgressRange& range = param.progress ? *param.progress : whole;
    const int64_t total = kFcclPrepareMs + 200 + int64_t(kFcclStepMs) * std::max(0, pages - 1);
    int64_t elapsed = 0;
    auto step = [&] {
        tq::SleepMs(kFcclStepMs);
        elapsed += kFcclStepMs;
        ReportProgress(kOpFcclData, float(range.startPercent + double(range.endPercent - range.startPercent)
                                                                   * double(elapsed) / double(total))
                                        / 100.0f);
    };

    int32_t result = SendBlockCommand35(scIndex, portIndex, rcvIndex, cardflash::kFcclFirstBlock);
    if (result != 0)
        return result;
    for (int32_t waited = 0; waited < kFcclPrepareMs; waited += kFcclStepMs)
        step();
    int32_t failed = 0;
    for (int32_t i = 0; i < pages; ++i) {
        uint8_t page[cardflash::kPageSize] = {};
        const int32_t offset = i * kPageBytes;
        std::memcpy(page, param.data + offset, size_t(std::min(kPageBytes, param.length - offset)));
        failed = WriteRcvBlock(scIndex, portIndex, rcvIndex, uint8_t(cardflash::kFcclFirstBlock + (i >> 8)),
                               uint8_t(i & 0xFF), page);
        if (failed != 0)
            break;
        step();
    }
    const uint8_t flags = kSaveFccl;
    result = SaveToFlash(scIndex, portIndex, rcvIndex, &flags);
    if (result == 0)
        step();
    // A page that did not go out is the transfer's failure, whatever the save says.
    return failed != 0 ? failed : result;
}
