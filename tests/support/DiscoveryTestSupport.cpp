/*
 * Builds the raw reply bytes that discovery tests feed to the detection code, and the two simple
 * parsers that read a type code back from them.
 */
#include "support/DiscoveryTestSupport.h"

#include <cstring>

namespace disctest {

int ScriptedChain::destroyed = 0;

int32_t TestSParser(const uint8_t* block, int32_t* typeCode)
{
    *typeCode = block[0x51];
    return 0;
}

int32_t TestZParser(const uint8_t* data, size_t length, int32_t* typeCode, uint8_t* classFlag)
{
    if (length < 2)
        return hvn::E_MALFORMED;
    *typeCode = data[0];
    *classFlag = data[1];
    return 0;
}

Bytes SReply(uint8_t typeCode, uint8_t byte1, bool zMark, uint8_t byte138, size_t length)
{
    // The buffer is at least 512 bytes while it is filled, so the fixed offsets up to 138 fit; the
    // final resize cuts it. A length of 100 keeps the type code at 0x51 but loses byte 138.
    Bytes r(length < 512 ? 512 : length, 0);
    r[0] = 0xAA;
    r[1] = byte1;
    if (zMark) {
        const uint8_t mark[8] = {0x13, 0x35, 0x57, 0x79, 0x14, 0x25, 0x36, 0x47};
        std::memcpy(&r[4], mark, 8);
        r[2] = uint8_t(length);
        r[3] = uint8_t(length >> 8);
    }
    r[0x50] = 0x33;
    r[0x51] = typeCode;
    r[138] = byte138;
    r.resize(length);
    return r;
}

Bytes ZReply(uint8_t typeCode, uint8_t classFlag, size_t length, int lengthFieldDelta)
{
    Bytes r(length, 0);
    r[0] = 0xF1;
    // A delta other than 0 makes the length field disagree with the real size: 40 bytes with a
    // delta of 1 store 41, as 0x29 0x00.
    const uint16_t field = uint16_t(int(length) + lengthFieldDelta);
    r[2] = uint8_t(field);
    r[3] = uint8_t(field >> 8);
    r[4] = typeCode;
    r[5] = classFlag;
    return r;
}

Bytes VReply(uint8_t typeCode, bool altBit, size_t length)
{
    Bytes r(length, 0);
    r[0] = 0x01;
    r[3] = uint8_t(length);
    r[4] = uint8_t(length >> 8);
    if (length > 24)
        r[24] = typeCode;
    if (length > 27)
        r[27] = altBit ? 0x10 : 0x00;
    return r;
}

} // namespace disctest
