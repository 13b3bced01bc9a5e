/*
 * Builds the byte-exact card packs that the simulator tests send, and compares two packs byte by
 * byte. The pack builders start from one helper that makes a zero-filled buffer and stores the
 * kind, card index and command; they then fill in the fields of their own pack. Bytes a builder
 * does not set therefore stay zero. No state is shared, so the calls may come in any order, and
 * the caller owns the returned buffer.
 */
#include "CardSimTestSupport.h"

#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace cardsimtest {
namespace {

// `size` must reach past the kind, card index and command offsets, since these are stored without
// a bounds check.
Bytes Head(uint8_t kind, uint16_t card, uint8_t command, size_t size)
{
    Bytes p(size, 0);
    p[cardpack::kKind] = kind;
    tq::StoreU16BE(p.data() + cardpack::kCardIndexBE, card);
    p[cardpack::kCommand] = command;
    return p;
}

} // namespace

Bytes CardQueryPack(uint16_t card)
{
    return Head(cardpack::kKindQuery, card, 0, cardpack::kQueryPackSize);
}

Bytes ModuleStateQueryPack()
{
    Bytes p = Head(cardpack::kKindQuery, cardpack::kAllCards, 0xFF, cardpack::kQueryPackSize);
    p[6] = 0x01;
    p[7] = 0x00;
    std::memcpy(p.data() + cardpack::kQuickSignature, cardpack::kQuerySignature, 4);
    p[cardpack::kQuickRequestCode] = cardpack::kQuickModuleState;
    p[cardpack::kQuickList] = 1;   // mode 1, then four zero bytes
    return p;
}

Bytes QuickPack(const std::vector<uint16_t>& addresses, int subCode, uint8_t port)
{
    // Sized to end where the address list begins, so that the push_backs below land on the first
    // address byte.
    Bytes p = Head(cardpack::kKindQuery, cardpack::kAllCards, port, cardpack::kQuickDetectAddresses);
    p[cardpack::kQuickDetectPort + 1] = 1;
    // One byte holds the count, so a list must stay below 256 addresses to be counted correctly.
    p[cardpack::kQuickDetectCount] = uint8_t(addresses.size());
    for (uint16_t a : addresses) {
        // Least significant byte first, unlike the card index: address 0x0123 goes out as 23 01.
        p.push_back(uint8_t(a));
        p.push_back(uint8_t(a >> 8));
    }
    // Zero is a valid sub-code; a negative one ends the pack right after the addresses.
    if (subCode >= 0) {
        p.insert(p.end(), cardpack::kQuerySignature, cardpack::kQuerySignature + 4);
        p.push_back(uint8_t(subCode));
        p.push_back(0);
    }
    return p;
}

Bytes RegisterReadPack(uint16_t card, uint32_t address, uint32_t count)
{
    Bytes p = Head(cardpack::kKindMemoryAccess, card, cardpack::kRegisterRead, 128);
    tq::StoreU32BE(p.data() + cardpack::kRegisterAddressBE, address);
    tq::StoreU32BE(p.data() + cardpack::kRegisterCountBE, count);
    return p;
}

Bytes RegisterWritePack(uint16_t card, uint32_t address, const Bytes& value)
{
    // The pack has at least 128 bytes and grows with the value: 110 bytes still fit in 128, 111
    // give 129.
    Bytes p = Head(cardpack::kKindMemoryAccess, card, cardpack::kRegisterWrite,
                   std::max<size_t>(128, value.size() + 18));
    tq::StoreU32BE(p.data() + cardpack::kRegisterAddressBE, address);
    tq::StoreU32BE(p.data() + cardpack::kRegisterCountBE, uint32_t(value.size()));
    std::copy(value.begin(), value.end(), p.begin() + cardpack::kRegisterBody);
    return p;
}

Bytes ParamPack(uint16_t card, uint8_t command, uint8_t block, uint8_t page, const Bytes& body, uint8_t option)
{
    Bytes p = Head(cardpack::kKindParamShort, card, command, std::max<size_t>(128, body.size() + 10));
    p[cardpack::kParamOption] = option;
    p[cardpack::kParamBlock] = block;
    p[cardpack::kParamPage] = page;
    std::copy(body.begin(), body.end(), p.begin() + cardpack::kParamBody);
    return p;
}

Bytes TestModePack(uint16_t card, uint8_t mode, uint32_t ticks)
{
    Bytes p = Head(cardpack::kKindMarks, card, cardpack::kTestMode, 267);
    p[6] = mode;
    // The low 24 bits, most significant byte first: 0x012345 becomes 01 23 45.
    p[8] = uint8_t(ticks >> 16);
    p[9] = uint8_t(ticks >> 8);
    p[10] = uint8_t(ticks);
    return p;
}

Bytes FlashAreaPack(uint16_t card, uint8_t command, uint8_t b6, uint8_t b7, uint32_t length)
{
    Bytes p = Head(cardpack::kKindFlash, card, command, 128);
    p[6] = b6;
    p[7] = b7;
    tq::StoreU32BE(p.data() + cardpack::kFlashLengthBE, length);
    return p;
}

Bytes FlashDataPack(uint16_t card, uint32_t address, const Bytes& data)
{
    // The pack has one fixed size, so `data` may hold at most kFlashChunk bytes; a shorter chunk
    // leaves zeros behind it, and the length field tells its real size.
    Bytes p = Head(cardpack::kKindFlash, card, cardpack::kFlashData, cardpack::kFlashBody + cardpack::kFlashChunk);
    // Address 0x012345 puts 01 in byte 7 and 23 45 in bytes 8 and 9.
    p[7] = uint8_t(address >> 16);
    tq::StoreU16BE(p.data() + 8, uint16_t(address));
    tq::StoreU32BE(p.data() + cardpack::kFlashLengthBE, uint32_t(data.size()));
    std::copy(data.begin(), data.end(), p.begin() + cardpack::kFlashBody);
    return p;
}

Bytes UpdateQueryPack()
{
    Bytes p = Head(cardpack::kKindQuery, cardpack::kAllCards, 0xFF, cardpack::kQueryPackSize);
    p[6] = 0x01;
    std::memcpy(p.data() + cardpack::kQuickSignature, cardpack::kQuerySignature, 4);
    p[cardpack::kQuickRequestCode] = cardpack::kQuickUpdateInfo;
    return p;
}

Bytes UpgradeModePack(uint16_t card, bool on)
{
    // The switch travels in the command byte itself.
    return Head(cardpack::kKindSetting35, card, on ? 0xFF : 0, 128);
}

Bytes FlashRequestPack(uint16_t card, uint8_t b6, uint8_t b7, uint32_t sectorAndPage, uint32_t length)
{
    Bytes p = Head(cardpack::kKindFlash, card, cardpack::kFlashRequest, 128);
    p[6] = b6;
    p[7] = b7;
    tq::StoreU32BE(p.data() + 10, length);
    tq::StoreU32BE(p.data() + 14, sectorAndPage);
    return p;
}

Bytes ItemListPack(uint8_t kind, uint16_t card, uint32_t value)
{
    Bytes p = Head(kind, card, cardpack::kItemListSet, 128);
    tq::StoreU32LE(p.data() + 11, value);
    p[16] = 1;
    return p;
}

std::vector<size_t> Differences(const Bytes& a, const Bytes& b)
{
    std::vector<size_t> at;
    // A longer tail is not reported, so an empty result does not prove equal sizes.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            at.push_back(i);
    }
    return at;
}

} // namespace cardsimtest
