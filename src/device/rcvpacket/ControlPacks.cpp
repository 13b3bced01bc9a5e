#include "rcvpacket/ControlPacks.h"

#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <utility>

namespace {

using namespace cardpack;

// Size of a pack of `head` bytes before a body of `bodyLength`, at least
// `least`; 0 when the body length is negative or the size leaves 32 bits.
int PackSize(int least, int head, int bodyLength)
{
    if (bodyLength < 0)
        return 0;
    const int64_t size = std::max<int64_t>(least, int64_t(head) + bodyLength);
    return size > std::numeric_limits<int32_t>::max() ? 0 : int(size);
}

// A cleared pack of `size` bytes with the kind at byte 0.
uint8_t* NewPack(int size, uint8_t kind)
{
    uint8_t* p = new (std::nothrow) uint8_t[size_t(size)]();
    if (p)
        p[kKind] = kind;
    return p;
}

// The common head: kind, card index big-endian, command.
uint8_t* NewHeadPack(int size, uint8_t kind, int index, uint8_t command)
{
    uint8_t* p = NewPack(size, kind);
    if (p) {
        tq::StoreU16BE(p + kCardIndexBE, uint16_t(index));
        p[kCommand] = command;
    }
    return p;
}

int32_t Hand(int* length, uint8_t** pack, uint8_t* bytes, int size)
{
    if (!bytes)
        return E_FAIL;
    *length = size;
    *pack = bytes;
    return 0;
}

// A fixed-size pack of the common head and single bytes at their offsets.
int32_t HeadOnlyPack(int* length, uint8_t** pack, size_t size, uint8_t kind, int index, uint8_t command,
                     std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(int(size), kind, index, command);
    if (p) {
        for (const auto& b : bytes)
            p[b.first] = b.second;
    }
    return Hand(length, pack, p, int(size));
}

bool OneOf(uint8_t command, std::initializer_list<uint8_t> commands)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

void CopyBody(uint8_t* p, size_t at, const void* body, int bodyLength)
{
    if (body && bodyLength > 0)
        std::memcpy(p + at, body, size_t(bodyLength));
}

// A 272-byte kind-7 pack with bytes 5-7 and the signature at `signatureAt`.
uint8_t* NewQueryPack(int index, uint8_t b5, uint8_t b6, uint8_t b7, size_t signatureAt)
{
    uint8_t* p = NewHeadPack(int(kQueryPackSize), kKindQuery, index, b5);
    if (p) {
        p[6] = b6;
        p[7] = b7;
        std::memcpy(p + signatureAt, kQuerySignature, kQuerySignatureBytes);
    }
    return p;
}

// Bits 24-31, 16-23, 8-15, 0-7, then 56-63 down to 32-39.
void PutItems(uint8_t* p, size_t at, const uint64_t* items, int count)
{
    for (int i = 0; i < count; ++i) {
        tq::StoreU32BE(p + at + 8 * size_t(i), uint32_t(items[i]));
        tq::StoreU32BE(p + at + 8 * size_t(i) + 4, uint32_t(items[i] >> 32));
    }
}

bool ItemsUsable(const uint64_t* items, int count)
{
    return items && count >= 0 && count <= kItemListMax;
}

// Bytes 6 and 7 of a flash-region pack.
void RegionCode(int region, int bank, int bankFlag, uint8_t value, const uint8_t* data, uint8_t& b6, uint8_t& b7)
{
    const int region1 = (bank & 15) * 2 + (bankFlag ? 32 : 0);
    b6 = 0;
    b7 = 0;
    switch (region) {
    case 1: b6 = 1; b7 = uint8_t(region1); break;
    case 2: b6 = 1; b7 = uint8_t(region1 + 1); break;
    case 3: b6 = 2; b7 = uint8_t(unsigned(bank) * 2u); break;
    case 4: b6 = 2; b7 = uint8_t(unsigned(bank) * 2u + 1u); break;
    case 5: b6 = 4; break;
    case 6: b6 = 8; break;
    case 7: b6 = 9; b7 = data ? data[0] : 0; break;
    case 8: b6 = 10; break;
    case 9: b6 = 11; break;
    case 10: b6 = 12; break;
    case 11: b6 = 13; break;
    case 12: b6 = 15; break;
    case 13: b6 = 15; b7 = value; break;
    case 14: b6 = 7; b7 = value; break;
    default: break;
    }
}

} // namespace

int32_t BuildCardQueryPack(int* length, uint8_t** pack, int index)
{
    return HeadOnlyPack(length, pack, kQueryPackSize, kKindQuery, index, 0, {});
}

int32_t BuildBroadcastQueryPack(int* length, uint8_t** pack, uint8_t value)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewQueryPack(kAllCards, 0xFF, 0x01, 0x02, kBroadcastSignature);
    if (p) {
        p[8] = 0x54;
        p[10] = 0x55;
        p[kBroadcastValue] = value;
    }
    return Hand(length, pack, p, int(kQueryPackSize));
}

int32_t BuildModuleReadPack(int* length, uint8_t** pack, uint8_t item, uint8_t value, int index)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewQueryPack(index, 0xFF, 0x00, 0x00, kModuleReadSignature);
    if (p) {
        p[12] = item;
        p[13] = value;
    }
    return Hand(length, pack, p, int(kQueryPackSize));
}

int32_t BuildQuickDetectPack(int* length, uint8_t** pack, uint8_t requestCode, const void* list, int listLength)
{
    if (!length || !pack || listLength < 0)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewQueryPack(kAllCards, 0xFF, 0x01, 0x00, kQuickSignature);
    if (p) {
        p[kQuickRequestCode] = requestCode;
        CopyBody(p, kQuickList, list, std::min<int>(listLength, int(kQuickListMax)));
    }
    return Hand(length, pack, p, int(kQueryPackSize));
}

int32_t BuildKind7ValuePack(int* length, uint8_t** pack, int index, uint8_t value13, uint8_t value14)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewQueryPack(index, 0xFF, 0x00, 0x00, kModuleReadSignature);
    if (p) {
        p[12] = kPagedRead;
        p[13] = value13;
        p[14] = value14;
    }
    return Hand(length, pack, p, int(kQueryPackSize));
}

int32_t BuildCardTriggerPack(int* length, uint8_t** pack, int index)
{
    return HeadOnlyPack(length, pack, kQueryPackSize, kKindCardTrigger, index, 0, {});
}

int32_t BuildKind35Pack(int* length, uint8_t** pack, int index, uint8_t value)
{
    return HeadOnlyPack(length, pack, kShortPackSize, kKindSetting35, index, uint8_t(0u - value), {});
}

int32_t BuildSwitchCommandPack(int* length, uint8_t** pack, int index, int switchOn, uint8_t p7, uint8_t p8)
{
    return HeadOnlyPack(length, pack, kShortPackSize, kKindCommand, index, switchOn ? kSwitchOn : kSwitchOff,
                        {{7, p7}, {8, p8}});
}

int32_t BuildKind12Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p6)
{
    return HeadOnlyPack(length, pack, kShortPackSize, kKindModulePosition, index, p5, {{6, p6}});
}

int32_t BuildKind117Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p6, uint8_t p7, uint8_t p8)
{
    return HeadOnlyPack(length, pack, kShortPackSize, kKindSetting117, index, p5, {{6, p6}, {7, p7}, {8, p8}});
}

int32_t BuildKind88Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p6, uint8_t p7)
{
    return HeadOnlyPack(length, pack, kSetting88PackSize, kKindRegion, index, p5, {{6, p6}, {7, p7}});
}

int32_t BuildKind36Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p10, uint8_t p11)
{
    return HeadOnlyPack(length, pack, kCaliTransferPackSize, kKindCaliTransfer, index, p5, {{10, p10}, {11, p11}});
}

int32_t BuildKind234Pack(int* length, uint8_t** pack, int index, uint8_t p6, uint8_t p7)
{
    return HeadOnlyPack(length, pack, kShortPackSize, kKindSetting234, index, 0, {{6, p6}, {7, p7}});
}

int32_t BuildCardMaskPack(int* length, uint8_t** pack, const uint8_t* mask)
{
    if (!length || !pack || !mask)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewPack(int(kCardMaskPackSize), 0);
    if (p) {
        tq::StoreU32LE(p, kKindCardMask);
        std::memcpy(p + kCardMaskOffset, mask, kCardMaskBytes);
    }
    return Hand(length, pack, p, int(kCardMaskPackSize));
}

int32_t BuildKind103Pack(int* length, uint8_t** pack, int index, uint16_t word, uint8_t p9, uint8_t p10)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewPack(int(kIndexedQueryPackSize), kKindIndexedQuery);
    if (p) {
        tq::StoreU16LE(p + kCardIndexBE, uint16_t(index));
        tq::StoreU16LE(p + 7, word);
        p[9] = p9;
        p[10] = p10;
    }
    return Hand(length, pack, p, int(kIndexedQueryPackSize));
}

int32_t BuildParamPack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t block, uint8_t page,
                       uint8_t option, const void* body, int bodyLength)
{
    const int size = PackSize(int(kShortPackSize), int(kParamBody), bodyLength);
    if (!length || !pack || size == 0)
        return hvn::E_BAD_ARG;
    const bool wide = OneOf(command, {0x30, 0x31, 0x32, 0x40, 0x41, 0x42}) || OneOf(command, {0x50, 0x52})
        || block > 7 || (command == kParamRead && block <= 2);
    uint8_t* p = NewHeadPack(size, wide ? kKindParam : kKindParamShort, index, command);
    if (p) {
        p[kParamOption] = option;
        p[kParamBlock] = block;
        p[kParamPage] = page;
        if (OneOf(command, {0x32, 0x42, 0x52, 0x66, kParamSave, kParamWrite}))
            CopyBody(p, kParamBody, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildCommandPack10(int* length, uint8_t** pack, int index, uint8_t kind, uint8_t command, uint8_t p7,
                           uint8_t p8, uint8_t p6, const void* body, int bodyLength)
{
    const int size = PackSize(int(kShortPackSize), int(kParamBody), bodyLength);
    if (!length || !pack || size == 0)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(size, kind, index, command);
    if (p) {
        p[6] = p6;
        p[7] = p7;
        p[8] = p8;
        if (OneOf(command, {0x32, 0x42, 0x62, 0x77, 0x85}))
            CopyBody(p, kParamBody, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildCommandPackEx(int* length, uint8_t** pack, int index, uint8_t kind, uint8_t p7, uint8_t p8,
                           uint8_t command, uint8_t p9, uint8_t p10, uint8_t p6, const void* body, int bodyLength)
{
    const int size = PackSize(int(kShortPackSize), int(kCommandBody), bodyLength);
    if (!length || !pack || size == 0)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(size, kind, index, command);
    if (p) {
        p[6] = p6;
        p[7] = p7;
        p[8] = p8;
        p[9] = p9;
        p[10] = p10;
        if (command == 0x85)
            CopyBody(p, kCommandBody, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildCommandPack(int* length, uint8_t** pack, int index, uint8_t p7, uint8_t p8, uint8_t command,
                         uint8_t p9, uint8_t p10, uint8_t p6, const void* body, int bodyLength)
{
    return BuildCommandPackEx(length, pack, index, kKindCommand, p7, p8, command, p9, p10, p6, body, bodyLength);
}

int32_t BuildOffsetCommandPack(int* length, uint8_t** pack, int index, uint8_t p7, uint8_t p8, uint8_t command,
                               uint32_t offset, uint8_t p6, uint32_t lengthField, const void* body, int bodyLength)
{
    const int size = PackSize(int(kShortPackSize), int(kOffsetCommandBody), bodyLength);
    const bool copies = OneOf(command, {0x88, 0x89, 0x8A});
    if (!length || !pack || size == 0 || (copies && !body))
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(size, kKindCommand, index, command);
    if (p) {
        p[6] = p6;
        p[7] = p7;
        p[8] = p8;
        p[9] = uint8_t(offset >> 16);
        tq::StoreU16BE(p + 10, uint16_t(offset));
        tq::StoreU32BE(p + 12, lengthField);
        if (copies)
            CopyBody(p, kOffsetCommandBody, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildMemoryAccessPack(int* length, uint8_t** pack, int index, uint8_t command, uint32_t address,
                              const void* body, int count)
{
    const int size = PackSize(int(kShortPackSize), 18, count);
    const bool copies = OneOf(command, {kRegisterWrite, kRegisterWrite2, 0x88, 0x89, 0x8A});
    if (!length || !pack || size == 0 || (copies && !body))
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(size, kKindMemoryAccess, index, command);
    if (p) {
        tq::StoreU32BE(p + kRegisterAddressBE, address);
        tq::StoreU32BE(p + kRegisterCountBE, uint32_t(count));
        if (copies)
            CopyBody(p, kRegisterBody, body, count);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildKind18Pack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t p6, uint8_t p7,
                        const void* body, int bodyLength)
{
    const int size = PackSize(int(kShortPackSize), 10, bodyLength);
    if (!length || !pack || size == 0 || !body)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(size, kKindBlock18, index, command);
    if (p) {
        p[6] = p6;
        p[7] = p7;
        CopyBody(p, 10, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildKind29Pack(int* length, uint8_t** pack, int index, uint8_t command, uint16_t bodyLength,
                        const void* body)
{
    constexpr int kLeastBody = 64;
    if (!length || !pack || !body || bodyLength < kLeastBody)
        return hvn::E_BAD_ARG;
    const int size = PackSize(int(kShortPackSize), 8, bodyLength);
    uint8_t* p = NewHeadPack(size, kKindQuery29, index, command);
    if (p) {
        tq::StoreU16BE(p + 6, uint16_t(bodyLength + 7));
        CopyBody(p, 8, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildCommandPack38(int* length, uint8_t** pack, int index, uint8_t p10, uint8_t p12, uint8_t p13,
                           uint8_t command, uint8_t p7, uint8_t p8, uint8_t p6, const void* body, int bodyLength)
{
    const int size = PackSize(int(kShortPackSize), 16, bodyLength);
    if (!length || !pack || size == 0)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(size, kKindParam, index, command);
    if (p) {
        p[6] = p6;
        p[7] = p7;
        p[8] = p8;
        p[10] = p10;
        p[12] = p12;
        p[13] = p13;
        tq::StoreU16BE(p + 14, uint16_t(bodyLength));
        CopyBody(p, 16, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildRegionPack(int* length, uint8_t** pack, int index, uint8_t command, const SRect& rect,
                        const void* body, int bodyLength, int alternate)
{
    const int size = PackSize(0, 18, bodyLength);
    if (!length || !pack || size == 0)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(size, alternate ? kKindRegionAlt : kKindRegion, index, command);
    if (p) {
        tq::StoreU16BE(p + 6, uint16_t(rect.left));
        tq::StoreU16BE(p + 8, uint16_t(rect.top));
        tq::StoreU16BE(p + 10, uint16_t(uint32_t(rect.right) - uint32_t(rect.left)));
        tq::StoreU16BE(p + 12, uint16_t(uint32_t(rect.bottom) - uint32_t(rect.top)));
        if (command == 0x85 || command == 0x66)
            CopyBody(p, 14, body, bodyLength);
    }
    return Hand(length, pack, p, size);
}

int32_t BuildItemListPack(int* length, uint8_t** pack, int index, uint8_t kind, int flag, uint8_t selector,
                          int count, const uint64_t* items, uint32_t word)
{
    if (!length || !pack || !ItemsUsable(items, count))
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(int(kShortPackSize), kind, index, flag ? kItemListSet : kItemListClear);
    if (p) {
        tq::StoreU32LE(p + 11, word);
        p[15] = uint8_t(selector ^ 1);
        p[16] = uint8_t(count);
        PutItems(p, 17, items, count);
    }
    return Hand(length, pack, p, int(kShortPackSize));
}

int32_t BuildItemListPackEx(int* length, uint8_t** pack, int index, uint8_t p7, uint8_t p8, uint8_t kind, int flag,
                            uint8_t selector, int count, const uint64_t* items, uint32_t word)
{
    if (!length || !pack || !ItemsUsable(items, count))
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(int(kShortPackSize), kind, index, flag ? kItemListSet : kItemListClear);
    if (p) {
        p[7] = p7;
        p[8] = p8;
        tq::StoreU32LE(p + 13, word);
        p[17] = uint8_t(selector ^ 1);
        p[18] = uint8_t(count);
        PutItems(p, 19, items, count);
    }
    return Hand(length, pack, p, int(kShortPackSize));
}

int32_t BuildKind6ItemListPack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t p15, int count,
                               const uint64_t* items, uint32_t word)
{
    if (!length || !pack || !ItemsUsable(items, count))
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(int(kShortPackSize), kKindItemList6, index, command);
    if (p) {
        tq::StoreU32LE(p + 11, word);
        p[15] = p15;
        p[16] = uint8_t(count);
        PutItems(p, 17, items, count);
    }
    return Hand(length, pack, p, int(kShortPackSize));
}

int32_t BuildFlashPack(int* length, uint8_t** pack, int index, uint8_t command, int region, uint32_t offset,
                       const void* data, int dataLength, int bank, int bankFlag, uint8_t value)
{
    if (!length || !pack || dataLength < 0)
        return hvn::E_BAD_ARG;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    int size = int(kShortPackSize);
    if (command == kFlashData) {
        if (!bytes)
            return hvn::E_BAD_ARG;
        TQ_ASSERT_MSG(dataLength <= int(kFlashChunk), "bufferLen <= 1024");
        size = PackSize(int(kFlashBody + kFlashChunk), int(kFlashBody), dataLength);
        if (size == 0)
            return hvn::E_BAD_ARG;
    } else if (command != kFlashUploaded && region == 7 && !bytes) {
        return hvn::E_BAD_ARG;   // the region's sub-code is the first data byte
    }
    uint8_t* p = NewHeadPack(size, kKindFlash, index, command);
    if (p) {
        tq::StoreU32BE(p + kFlashLengthBE, uint32_t(dataLength));
        if (command == kFlashData) {
            p[7] = uint8_t(offset >> 16);
            tq::StoreU16BE(p + 8, uint16_t(offset));
            CopyBody(p, kFlashBody, bytes, dataLength);
        } else if (command == kFlashUploaded) {
            tq::StoreU32LE(p + 6, 1);
        } else {
            RegionCode(region, bank, bankFlag, value, bytes, p[6], p[7]);
            if (bytes)
                p[kFlashBody] = bytes[0];
        }
    }
    return Hand(length, pack, p, size);
}

int32_t WriteFlashDataPack(uint8_t* pack, int room, int index, uint32_t offset, const void* data, int dataLength,
                           int* length)
{
    const int size = int(kFlashBody + kFlashChunk);
    if (!pack || !data || !length || dataLength < 0 || dataLength > int(kFlashChunk) || room < size)
        return hvn::E_BAD_ARG;
    std::memset(pack, 0, kFlashBody);
    pack[kKind] = kKindFlash;
    tq::StoreU16BE(pack + kCardIndexBE, uint16_t(index));
    pack[kCommand] = kFlashData;
    pack[7] = uint8_t(offset >> 16);
    tq::StoreU16BE(pack + 8, uint16_t(offset));
    tq::StoreU32BE(pack + kFlashLengthBE, uint32_t(dataLength));
    std::memcpy(pack + kFlashBody, data, size_t(dataLength));
    std::memset(pack + kFlashBody + dataLength, 0, kFlashChunk - size_t(dataLength));
    *length = size;
    return 0;
}

int32_t BuildFlashRequestPack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t p6, uint8_t p7,
                              uint32_t value14, uint32_t value10, uint16_t word8, int flag)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewHeadPack(int(kShortPackSize), kKindFlash, index, command);
    if (p) {
        p[6] = p6;
        p[7] = p7;
        tq::StoreU16BE(p + 8, word8);
        tq::StoreU32BE(p + 10, value10);
        tq::StoreU32BE(p + 14, value14);
        p[18] = flag ? 0x80 : 0;
    }
    return Hand(length, pack, p, int(kShortPackSize));
}
