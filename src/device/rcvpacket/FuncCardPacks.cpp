#include "rcvpacket/FuncCardPacks.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>
#include <new>

namespace {

uint8_t* NewZeroedPack(size_t size) { return new (std::nothrow) uint8_t[size](); }

int32_t Hand(int* length, uint8_t** pack, uint8_t* bytes, int size)
{
    if (!bytes)
        return E_FAIL;
    *length = size;
    *pack = bytes;
    return 0;
}

} // namespace

int32_t BuildFuncCardDetectPack(int* length, uint8_t** pack, int card)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewZeroedPack(512);
    if (p) {
        p[0] = 0xF1;
        p[4] = uint8_t(card);
    }
    return Hand(length, pack, p, 512);
}

int32_t BuildFuncCardSettingPack(int* length, uint8_t** pack, int card, uint8_t value, uint8_t widthCode)
{
    static const uint8_t kWidths[4] = {15, 16, 32, 64};
    if (!length || !pack || widthCode > 3)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewZeroedPack(128);
    if (p) {
        p[0] = 0xF3;
        p[4] = uint8_t(card);
        p[5] = value;
        p[6] = kWidths[widthCode];
    }
    return Hand(length, pack, p, 128);
}

int32_t BuildFuncCardShortPack(int* length, uint8_t** pack, int card)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    uint8_t* p = NewZeroedPack(21);
    if (p) {
        p[0] = 0xF3;
        p[4] = uint8_t(card);
        p[5] = 1;
    }
    return Hand(length, pack, p, 21);
}

int32_t BuildFuncCardDataPack(int* length, uint8_t** pack, int card, uint8_t command, int value,
                              uint8_t byte9, const void* body, unsigned bodyLength, uint8_t byte6)
{
    if (!length || !pack || bodyLength > kFuncCardDataBodyMax)
        return hvn::E_BAD_ARG;
    const unsigned size = bodyLength >= 246 ? bodyLength + 10 : 256;
    uint8_t* p = NewZeroedPack(size);
    if (p) {
        p[0] = 0xF7;
        tq::StoreU16BE(p + 3, uint16_t(card));
        p[5] = command;
        p[6] = byte6;
        tq::StoreU16BE(p + 7, uint16_t(value));
        p[9] = byte9;
        if (body && bodyLength > 0 && (command == 50 || command == 66 || command == 133))
            std::memcpy(p + 10, body, bodyLength);
    }
    return Hand(length, pack, p, int(size));
}

int32_t BuildFuncCardParamPack(int* length, uint8_t** pack, uint8_t subKind, const void* payload,
                               int payloadLength, int card)
{
    if (!length || !pack || !payload || payloadLength <= 0 || payloadLength > 0x7FFFFFFF - 9)
        return hvn::E_BAD_ARG;
    const int size = payloadLength + 9 < 128 ? 128 : payloadLength + 9;
    uint8_t* p = NewZeroedPack(size_t(size));
    if (p) {
        p[0] = 0xFA;
        tq::StoreU16BE(p + 3, uint16_t(card));
        p[5] = subKind;
        std::memcpy(p + 9, payload, size_t(payloadLength));
    }
    return Hand(length, pack, p, size);
}
