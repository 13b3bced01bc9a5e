#include "rcvpacket/FiberPack.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>
#include <new>

int32_t BuildFiberPack(int* length, uint8_t** pack, uint8_t kind, uint8_t byte11, uint8_t command,
                       int address, int byte20, uint8_t byte1, uint8_t byte12, const void* data)
{
    if (!length || !pack)
        return hvn::E_BAD_ARG;
    int size = kFiberPackShortLength;
    if (kind == 6)
        size = kFiberPackKind6Length;
    else if (kind == 10 || kind == 11)
        size = kFiberPackPatternLength;

    uint8_t* p = new (std::nothrow) uint8_t[size_t(size)]();
    if (!p)
        return E_FAIL;
    p[0] = 0xD4;
    p[1] = byte1;
    tq::StoreU16BE(p + 9, uint16_t(size));
    p[11] = byte11;
    p[12] = byte12;
    p[16] = kind;
    if (kind == 6) {
        p[17] = command;
        tq::StoreU16BE(p + 18, uint16_t(address));
        p[20] = uint8_t(byte20);
        p[21] = 0;
        if (data && command == kFiberCmdWritePage)
            std::memcpy(p + 22, data, 256);
        else if (data && command == kFiberCmdClose)
            std::memcpy(p + 22, data, 8);
    } else if ((kind == 10 || kind == 11) && data) {
        std::memcpy(p + 17, data, 256);
    }
    *length = size;
    *pack = p;
    return 0;
}
