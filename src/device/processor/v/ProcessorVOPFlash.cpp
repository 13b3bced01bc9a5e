// The V operations object: the flash access header and the data block kept
// in the flash of a processor's first board of class 1.
#include <algorithm>
#include <cstring>
#include <vector>

#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/ProcessorVInfo.h"
#include "processor/v/ProcessorVOP.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/Crc32.h"

namespace {

constexpr uint32_t kEraseUnit = 65536;
constexpr uint32_t kWriteUnit = 256;
constexpr uint32_t kReadUnit = 1024;
constexpr int32_t kHeaderReadCapacity = 256;
constexpr int32_t kEraseWaitMs = 200;
constexpr int32_t kWriteWaitMs = 20;
constexpr uint8_t kSubErase = 0x24;
constexpr uint8_t kSubWrite = 0x85;
constexpr uint8_t kSubWriteWord = 0x04;
constexpr uint8_t kSubReadHead = 0x43;
constexpr uint8_t kSubReadBlock = 0x44;
constexpr int32_t kDataBlockBoardClass = 1;
constexpr uint64_t kAddressSpace = uint64_t(1) << 32;

uint64_t RoundUp(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit * unit; }

} // namespace

std::vector<uint8_t> CProcessorVOP::FlashHeader(const SVFlashAccess& a)
{
    std::vector<uint8_t> h(size_t(kFlashHeaderLength), 0);
    tq::StoreU16LE(h.data(), a.slot);
    h[2] = a.boardType;
    h[3] = a.variant;
    h[6] = a.programKind;
    h[7] = a.programIndex;
    h[14] = a.subCommand;
    tq::StoreU32LE(h.data() + 15, a.address);
    tq::StoreU32LE(h.data() + 19, a.length);
    return h;
}

int32_t CProcessorVOP::SendFlashErase(uint32_t processor, const SVFlashAccess& access)
{
    const std::vector<uint8_t> frame = FlashHeader(access);
    return SendToProcessor(processor, kCmdFlashErase, frame.data(), int32_t(frame.size()));
}

int32_t CProcessorVOP::SendFlashWrite(uint32_t processor, const SVFlashAccess& access, const uint8_t* data)
{
    std::vector<uint8_t> frame = FlashHeader(access);
    if (access.length > 0) {
        if (!data)
            return hvn::E_NULL_ARG;
        frame.insert(frame.end(), data, data + access.length);
    }
    return SendToProcessor(processor, kCmdFlashWrite, frame.data(), int32_t(frame.size()));
}

int32_t CProcessorVOP::QueryFlashRead(uint32_t processor, const SVFlashAccess& access, uint8_t* reply,
                                      int32_t capacity)
{
    if (!m_pIO)
        return hvn::E_NO_DEVICE_OBJECT;
    if (!reply || capacity <= 0)
        return hvn::E_NULL_ARG;
    const std::vector<uint8_t> frame = FlashHeader(access);
    int32_t length = capacity;
    return m_pIO->QueryCmd(static_cast<int32_t>(processor), kCmdFlashRead, 0, 0, 0, frame.data(),
                           int32_t(frame.size()), kFlashReadTimeoutMs, reply, &length);
}

int32_t CProcessorVOP::DataBlockBoard(uint32_t processor, SVFlashAccess* access)
{
    CHwProcessorInfo* r = Record(processor);
    if (!r)
        return hvn::E_NULL_ARG;
    int32_t slots[CHwProcessorInfo::kMaxSlotsOut] = {};
    int32_t count = 0;
    r->GetBoardSlotNumIndex(slots, &count, kDataBlockBoardClass);
    const SBoardDescriptor* board = count > 0 ? r->GetBoardMark(slots[0]) : nullptr;
    if (!board)
        return 1;
    const SBoardDescriptor d = *board;
    access->slot = static_cast<uint16_t>(d.slot);
    access->boardType = static_cast<uint8_t>(d.boardType);
    access->variant = static_cast<uint8_t>(d.boardVariant);
    access->programKind = 2;
    access->programIndex = 0;
    return 0;
}

int32_t CProcessorVOP::WriteFlashDataBlock(uint32_t processor, const SFlashDataBlock* record)
{
    if (!record)
        return hvn::E_NULL_ARG;
    const SFlashDataBlock block = *record;
    if (!block.pData && block.length > 0)
        return hvn::E_NULL_ARG;
    SVFlashAccess access;
    if (const int32_t rc = DataBlockBoard(processor, &access))
        return rc;
    const uint64_t stored = uint64_t(block.length) + kFlashDataBlockHeadSize;
    const uint64_t padded = RoundUp(stored, kWriteUnit);
    if (uint64_t(block.address) + RoundUp(stored, kEraseUnit) > kAddressSpace)
        return hvn::E_BAD_ARG;

    const uint32_t crc = block.length > 0 ? Crc32(block.pData, block.length) : 0;
    std::vector<uint8_t> image(size_t(padded), 0);
    tq::StoreU32LE(image.data(), kFlashDataBlockMagic);
    tq::StoreU32LE(image.data() + 4, block.length);
    tq::StoreU32LE(image.data() + 8, crc);
    if (block.length > 0)
        std::memcpy(image.data() + kFlashDataBlockHeadSize, block.pData, block.length);

    const uint64_t erases = RoundUp(stored, kEraseUnit) / kEraseUnit;
    for (uint64_t k = 0; k < erases; ++k) {
        access.subCommand = kSubErase;
        access.address = uint32_t(block.address + k * kEraseUnit);
        access.length = kEraseUnit;
        const int32_t result = SendFlashErase(processor, access);
        if (result < 0)
            return result;
        tq::SleepMs(kEraseWaitMs);
    }
    const uint64_t writes = padded / kWriteUnit;
    for (uint64_t k = 0; k < writes; ++k) {
        access.subCommand = kSubWrite;
        access.address = uint32_t(block.address + k * kWriteUnit);
        access.length = kWriteUnit;
        const int32_t result = SendFlashWrite(processor, access, image.data() + k * kWriteUnit);
        if (result < 0)
            return result;
        tq::SleepMs(kWriteWaitMs);
    }
    uint8_t word[4];
    tq::StoreU32LE(word, crc);
    access.subCommand = kSubWriteWord;
    access.address = block.address + kFlashDataBlockHeadSize;
    access.length = sizeof word;
    SendFlashWrite(processor, access, word); // the device's business; not checked
    return 0;
}

int32_t CProcessorVOP::ReadFlashDataBlock(uint32_t processor, SFlashDataBlock* record)
{
    if (!record)
        return hvn::E_NULL_ARG;
    const SFlashDataBlock block = *record;
    if (!block.pData && block.length > 0)
        return hvn::E_NULL_ARG;
    SVFlashAccess access;
    if (const int32_t rc = DataBlockBoard(processor, &access))
        return rc;

    std::vector<uint8_t> head(size_t(kHeaderReadCapacity), 0);
    access.subCommand = kSubReadHead;
    access.address = block.address;
    access.length = 0;
    const int32_t headResult = QueryFlashRead(processor, access, head.data(), kHeaderReadCapacity);
    if (headResult < 0)
        return headResult;
    if (tq::LoadU32LE(head.data()) != kFlashDataBlockMagic)
        return E_FAIL;
    const uint32_t length = tq::LoadU32LE(head.data() + 4);
    const uint32_t crc = tq::LoadU32LE(head.data() + 8);
    // The stored length is the device's word: it must fit the caller's
    // buffer and the flash address space before anything is allocated.
    if (length > block.length)
        return E_FAIL;
    const uint64_t size = RoundUp(uint64_t(length) + kFlashDataBlockHeadSize, kReadUnit);
    if (uint64_t(block.address) + size > kAddressSpace)
        return E_FAIL;

    std::vector<uint8_t> stored(size_t(size), 0);
    const uint64_t reads = size / kReadUnit;
    for (uint64_t k = 0; k < reads; ++k) {
        access.subCommand = kSubReadBlock;
        access.address = uint32_t(block.address + k * kReadUnit);
        access.length = 0;
        const int32_t result =
            QueryFlashRead(processor, access, stored.data() + k * kReadUnit, int32_t(kReadUnit));
        if (result < 0)
            return result;
    }
    const uint32_t computed = length > 0 ? Crc32(stored.data() + kFlashDataBlockHeadSize, length) : 0;
    if (computed != crc)
        return E_FAIL;
    if (length > 0)
        std::memcpy(block.pData, stored.data() + kFlashDataBlockHeadSize, length);
    record->length = length;
    return 0;
}
