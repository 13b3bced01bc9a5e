// Board-level reply blocks: input and output elements, net ports, program
// versions, sensor and extra entries, each handed to the board its board
// slot names.
#include "processor/v/AnalyzeDetectInfo.h"

#include "TQHVNDevice/ResultCodes.h"
#include "processor/v/BoardInfo.h"
#include "processor/v/HwProcessorInfo.h"
#include "processor/v/OutputNetPortInfo.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ZeroPaddedBytes.h"

namespace {

struct SElementRule {
    uint8_t infoCode;
    uint32_t minimum;  // smallest element size accepted
    uint32_t copied;   // bytes handed on per element; 0: the element size, at most `cap`
    uint32_t cap;
};

constexpr SElementRule kElementRules[] = {
    {0x01, 72, 72, 0},  {0x02, 28, 28, 0},   {0x03, 20, 20, 0},   {0x04, 272, 272, 0}, {0x05, 158, 158, 0},
    {0x06, 16, 16, 0},  {0x07, 32, 32, 0},   {0x08, 12, 12, 0},   {0x09, 100, 100, 0}, {0x0A, 32, 0, 348},
    {0x0B, 32, 0, 268}, {0x90, 16, 16, 0},   {0x91, 72, 72, 0},
};

const SElementRule* RuleOf(uint8_t code)
{
    for (const SElementRule& r : kElementRules)
        if (r.infoCode == code)
            return &r;
    return nullptr;
}

// Whether `count` elements of `size` bytes from `offset` lie within the received bytes.
bool Fits(size_t offset, uint64_t count, uint64_t size, int32_t length)
{
    return uint64_t(offset) + count * size <= uint64_t(length);
}

constexpr size_t kGroupHeader = 32;
constexpr size_t kExtraGroupHeader = 24;
constexpr size_t kVersionEntry = 32;

} // namespace

int32_t CAnalyzeDetectInfo::ParseBoardElements(uint8_t code, uint32_t processor, const uint8_t* reply,
                                               int32_t length)
{
    const SElementRule* rule = RuleOf(code);
    if (!rule)
        return E_FAIL;
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(code, processor, reply, length, &record))
        return r;
    const tq::ZeroPaddedBytes block(reply, size_t(length));
    const uint32_t stride = block.U32LE(kVBlockElementSize);
    const uint16_t count = block.U16LE(kVBlockCount);
    if (stride < rule->minimum)
        return hvn::E_V_ELEMENT_SIZE;
    if (code == 0x0A && count == 0)
        return 0;
    if (!Fits(kVBlockElements, count, stride, length))
        return hvn::E_V_ELEMENT_SIZE;
    const uint32_t copied = rule->copied ? rule->copied : (stride < rule->cap ? stride : rule->cap);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = kVBlockElements + size_t(i) * stride;
        const tq::ZeroPaddedBytes element(reply + at, copied);
        CBoardInfo* board = record->FindBoard(element.U16LE(0));
        if (!board)
            return hvn::E_NULL_ARG;
        const int32_t result = board->ReceiveElement(code, element);
        if (result < 0)
            return result;
    }
    return 0;
}

int32_t CAnalyzeDetectInfo::ParseNetPorts(uint8_t code, uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(code, processor, reply, length, &record))
        return r;
    const tq::ZeroPaddedBytes block(reply, size_t(length));
    const bool areas = code == 0xA2;
    const uint32_t recordSize = areas ? 24 : 12;
    const uint32_t stride = block.U32LE(kVBlockElementSize);
    const uint32_t count = areas ? block.U8(kVBlockCount) : block.U16LE(kVBlockCount);
    if (stride < recordSize || count < 1 || int64_t(count) * recordSize >= int64_t(length) - 31)
        return hvn::E_V_ELEMENT_SIZE;
    const uint8_t* records = reply + kVBlockElements;
    CBoardInfo* board = record->FindBoard(tq::LoadU16LE(records));
    if (!board || !board->Ports())
        return 0;
    COutputNetPortInfo& ports = *board->Ports();
    if (code == 0xA0)
        return ports.SetOutputPortList(records, int32_t(count));
    if (code == 0xA1)
        return ports.SetNetPortList(records, int32_t(count));
    return ports.SetNetPortAreas(records, int32_t(count));
}

int32_t CAnalyzeDetectInfo::ParseVersions(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0xF0, processor, reply, length, &record))
        return r;
    const tq::ZeroPaddedBytes block(reply, size_t(length));
    if (block.U32LE(kVBlockElementSize) < kVersionEntry)
        return hvn::E_V_ELEMENT_SIZE;
    if (block.U8(kVBlockCount) == 0)
        return 0;
    // One board a block: the first group alone is read.
    const tq::ZeroPaddedBytes header = block.From(kVBlockElements).Limit(kGroupHeader);
    if (header.U16LE(0) != kGroupHeader)
        return hvn::E_V_ELEMENT_SIZE;
    const uint8_t n = header.U8(6);
    if (n == 0)
        return E_FAIL;
    const size_t entriesAt = kVBlockElements + kGroupHeader;
    if (!Fits(entriesAt, n, kVersionEntry, length))
        return hvn::E_V_ELEMENT_SIZE;
    CBoardInfo* board = record->FindBoard(header.U16LE(2));
    if (!board)
        return hvn::E_NULL_ARG;
    return board->ReceiveVersions(reply + entriesAt, n);
}

int32_t CAnalyzeDetectInfo::ParseSensors(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0xF1, processor, reply, length, &record))
        return r;
    const tq::ZeroPaddedBytes block(reply, size_t(length));
    if (block.U32LE(kVBlockElementSize) < CBoardInfo::kSensorWireSize)
        return hvn::E_V_ELEMENT_SIZE;
    if (block.U8(kVBlockCount) == 0)
        return 0;
    const tq::ZeroPaddedBytes header = block.From(kVBlockElements).Limit(kGroupHeader);
    if (header.U16LE(0) < kGroupHeader)
        return hvn::E_V_ELEMENT_SIZE;
    CBoardInfo* board = record->FindBoard(header.U16LE(2));
    if (!board)
        return hvn::E_NULL_ARG;
    const uint8_t n = header.U8(6);
    const size_t entriesAt = kVBlockElements + kGroupHeader;
    if (n > 0 && !Fits(entriesAt, n, CBoardInfo::kSensorWireSize, length))
        return hvn::E_V_ELEMENT_SIZE;
    board->SetSensorCount(n);
    if (n == 0)
        return 0;
    return board->SetSensorEntries(reply + entriesAt, n);
}

int32_t CAnalyzeDetectInfo::ParseBoardExtras(uint32_t processor, const uint8_t* reply, int32_t length)
{
    CHwProcessorInfo* record = nullptr;
    if (const int32_t r = Open(0xF2, processor, reply, length, &record))
        return r;
    const tq::ZeroPaddedBytes block(reply, size_t(length));
    if (block.U32LE(kVBlockElementSize) < CBoardInfo::kExtraWireSize)
        return hvn::E_V_ELEMENT_SIZE;
    if (block.U8(kVBlockCount) == 0)
        return 0;
    const tq::ZeroPaddedBytes header = block.From(kVBlockElements).Limit(kExtraGroupHeader);
    CBoardInfo* board = record->FindBoard(header.U16LE(0));
    if (!board)
        return hvn::E_NULL_ARG;
    const uint8_t n = header.U8(23);
    const size_t entriesAt = kVBlockElements + kExtraGroupHeader;
    if (n > 0 && !Fits(entriesAt, n, CBoardInfo::kExtraWireSize, length))
        return hvn::E_V_ELEMENT_SIZE;
    board->SetExtraCount(n);
    if (n == 0)
        return 0;
    return board->SetExtraEntries(reply + entriesAt, n);
}
