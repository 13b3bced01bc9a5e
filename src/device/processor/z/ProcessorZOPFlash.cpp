// The flash data block of a Z processor (a caller's data framed with a
// magic word, its length and a CRC-32) and the flash access senders the
// firmware upgrade shares with it.
#include "processor/z/ProcessorZOP.h"

#include "TQHVNDevice/ZProcessorRecord.h"
#include "manager/DeviceSetIO.h"
#include "processor/z/ProcessorZInfo.h"

#include <tqcommon/ByteReader.h>
#include <tqcommon/ByteWriter.h>
#include <tqcommon/Clock.h>
#include <tqcommon/Crc32.h>
#include <tqcommon/ResultCodes.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kCmdErase = 0x8059;
constexpr uint32_t kCmdWrite = 0x805A;
constexpr uint32_t kCmdRead = 0x805B;
constexpr uint32_t kCmdFinish = 0x805C;
constexpr uint8_t kDataBlockUnit = 1;
constexpr uint8_t kSubErase64K = 0x24;
constexpr uint8_t kSubWrite = 0x85;
constexpr uint8_t kSubWriteWord = 0x04;
constexpr uint8_t kSubReadHead = 0x43;
constexpr uint8_t kSubReadPiece = 0x44;
constexpr uint64_t kEraseBlock = 65536;
constexpr uint64_t kPage = 256;
constexpr uint64_t kPiece = 1024;
constexpr uint64_t kHeadSize = kFlashDataBlockHeadSize;
constexpr int64_t kErasePauseMs = 200;
constexpr int64_t kWritePauseMs = 20;
constexpr int32_t kReadTimeoutMs = 300;
constexpr int32_t kHeadReplyCapacity = 256;
constexpr uint64_t kAddressSpace = uint64_t(1) << 32;

uint64_t CeilDiv(uint64_t n, uint64_t unit) { return (n + unit - 1) / unit; }

} // namespace

std::vector<uint8_t> CProcessorZOP::FlashHead(uint8_t unit, uint8_t sub, uint32_t address, uint32_t length)
{
    tq::ByteWriter w(10);
    w.U8(unit);
    w.U8(sub);
    w.U32LE(address);
    w.U32LE(length);
    return w.Take();
}

int32_t CProcessorZOP::SendFlashWrite(int32_t number, uint8_t unit, uint8_t sub, uint32_t address,
                                      const uint8_t* data, uint32_t length, uint8_t flags)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> payload = FlashHead(unit, sub, address, length);
    if (data && length > 0)
        payload.insert(payload.end(), data, data + length);
    return m_pIO->SendCmd(number, kCmdWrite, 0, 0, flags, payload.data(), int32_t(payload.size()));
}

int32_t CProcessorZOP::SendFlashFinish(int32_t number, uint8_t unit, uint8_t sub, uint32_t address, uint32_t length,
                                       uint32_t checkWord, uint8_t flags)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    tq::ByteWriter w(14);
    w.Bytes(FlashHead(unit, sub, address, length));
    w.U32LE(checkWord);
    return m_pIO->SendCmd(number, kCmdFinish, 0, 0, flags, w.Data().data(), int32_t(w.Size()));
}

int32_t CProcessorZOP::WriteFlashDataBlock(int32_t number, const SFlashDataBlock* block)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!block || (block->length > 0 && !block->pData))
        return hvn::E_BAD_ARG;
    const uint64_t length = block->length;
    const uint64_t stored = CeilDiv(length + kHeadSize, kPage) * kPage;
    const uint64_t eraseBlocks = std::max<uint64_t>(1, CeilDiv(length + kHeadSize, kEraseBlock));
    // Every address the block touches must lie in the 32-bit flash space.
    if (uint64_t(block->address) + std::max(stored, eraseBlocks * kEraseBlock) > kAddressSpace)
        return hvn::E_BAD_ARG;

    std::vector<uint8_t> image(stored, 0);
    const uint32_t crc = length > 0 ? Crc32(block->pData, size_t(length)) : 0;
    tq::StoreU32LE(image.data(), kFlashDataBlockMagic);
    tq::StoreU32LE(image.data() + 4, uint32_t(length));
    tq::StoreU32LE(image.data() + 8, crc);
    if (length > 0)
        std::memcpy(image.data() + kHeadSize, block->pData, size_t(length));

    for (uint64_t k = 0; k < eraseBlocks; ++k) {
        const std::vector<uint8_t> head =
            FlashHead(kDataBlockUnit, kSubErase64K, uint32_t(block->address + k * kEraseBlock), 0);
        const int32_t rc = m_pIO->SendCmd(number, kCmdErase, 0, 0, 2, head.data(), int32_t(head.size()));
        if (rc < 0)
            return rc;
        tq::SleepMs(kErasePauseMs);
    }
    for (uint64_t k = 0; k < stored / kPage; ++k) {
        const int32_t rc = SendFlashWrite(number, kDataBlockUnit, kSubWrite, uint32_t(block->address + k * kPage),
                                          image.data() + k * kPage, uint32_t(kPage), 0);
        if (rc < 0)
            return rc;
        tq::SleepMs(kWritePauseMs);
    }
    uint8_t crcBytes[4];
    tq::StoreU32LE(crcBytes, crc);
    SendFlashWrite(number, kDataBlockUnit, kSubWriteWord, block->address + uint32_t(kHeadSize), crcBytes, 4, 0);

    // The processor acknowledges the block in the status of its list A
    // entry of kind 1.
    std::vector<uint8_t> reply;
    const int32_t rc = QueryDetect(number, 0, reply);
    if (rc < 0)
        return rc;
    auto record = std::make_unique<SZProcessorRecord>();
    CProcessorZInfo::ParseDetectReply(reply.data(), reply.size(), record.get());
    for (size_t i = 0; i < kZListACapacity; ++i) {
        const SZListAEntry e = record->listA[i];
        if (e.u16At1 == 1)
            return (e.byteAt0 & 1u) != 0 ? 0 : hvn::E_CHECK_FAILED;
    }
    return hvn::E_CHECK_FAILED;
}

int32_t CProcessorZOP::ReadFlashDataBlock(int32_t number, SFlashDataBlock* block)
{
    if (!m_pIO)
        return hvn::E_NULL_ARG;
    if (!block || (block->length > 0 && !block->pData))
        return hvn::E_BAD_ARG;
    const std::vector<uint8_t> query = FlashHead(kDataBlockUnit, kSubReadHead, block->address, 0);
    uint8_t head[kHeadReplyCapacity] = {};
    int32_t headLength = kHeadReplyCapacity;
    int32_t rc = m_pIO->QueryCmd(number, kCmdRead, 0, 0, 2, query.data(), int32_t(query.size()), kReadTimeoutMs,
                                 head, &headLength);
    if (rc < 0)
        return rc;
    if (headLength < int32_t(kHeadSize))
        return hvn::E_BAD_ARG;
    if (tq::LoadU32LE(head) != kFlashDataBlockMagic)
        return hvn::E_REPLY_MISMATCH;
    const uint64_t length = tq::LoadU32LE(head + 4);
    const uint32_t expectedCrc = tq::LoadU32LE(head + 8);
    // The caller's record names the room it has; a stored length beyond it
    // (or beyond the flash space) is refused before anything is allocated.
    const uint64_t pieces = CeilDiv(length + kHeadSize, kPiece);
    if (length > block->length || uint64_t(block->address) + pieces * kPiece > kAddressSpace)
        return hvn::E_BAD_ARG;

    std::vector<uint8_t> buffer(pieces * kPiece, 0);
    for (uint64_t k = 0; k < pieces; ++k) {
        const std::vector<uint8_t> piece =
            FlashHead(kDataBlockUnit, kSubReadPiece, uint32_t(block->address + k * kPiece), 0);
        int32_t received = int32_t(kPiece);
        rc = m_pIO->QueryCmd(number, kCmdRead, 0, 0, 2, piece.data(), int32_t(piece.size()), kReadTimeoutMs,
                             buffer.data() + k * kPiece, &received);
        if (rc < 0)
            return rc;
    }
    const uint32_t crc = length > 0 ? Crc32(buffer.data() + kHeadSize, size_t(length)) : 0;
    if (crc != expectedCrc)
        return hvn::E_CHECK_FAILED;
    if (length > 0)
        std::memcpy(block->pData, buffer.data() + kHeadSize, size_t(length));
    block->length = uint32_t(length);
    return 0;
}
