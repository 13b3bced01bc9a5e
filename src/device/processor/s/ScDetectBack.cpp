#include "processor/s/ScDetectBack.h"

#include <tqcommon/ByteReader.h>

namespace {
int32_t NotFfff(int32_t v) { return v == 0xFFFF ? 0 : v; }
} // namespace

int32_t SScDetectBack::GetTypeCode() const
{
    if (bytes[0xA1] == 4)
        return 4;
    if (bytes[0x50] == 0x33)
        return bytes[0x51];
    return 0;
}

int32_t SScDetectBack::GetValue3C() const
{
    return int32_t(tq::LoadU32BE(bytes + 0x3C));
}

int32_t SScDetectBack::GetValue40() const { return tq::LoadU16BE(bytes + 0x40); }
int32_t SScDetectBack::GetValue42() const { return tq::LoadU16BE(bytes + 0x42); }
int32_t SScDetectBack::GetValue44() const { return NotFfff(tq::LoadU16BE(bytes + 0x44)); }
int32_t SScDetectBack::GetValue46() const { return NotFfff(tq::LoadU16BE(bytes + 0x46)); }

int32_t SScDetectBack::GetDepthKind() const
{
    if (bytes[0x74] == 0x01)
        return 1;
    if (bytes[0x74] == 0x11)
        return 2;
    return 0;
}

int32_t SScDetectBack::GetColorDepth() const
{
    if (bytes[0x73] == 1)
        return 10;
    if (bytes[0x73] == 2)
        return 12;
    return 8;
}

int32_t SScDetectBack::IsState75LowClear() const { return (bytes[0x75] & 0x0F) == 0 ? 1 : 0; }
int32_t SScDetectBack::IsState75Bit4Clear() const { return (bytes[0x75] & 0x10) == 0 ? 1 : 0; }
int32_t SScDetectBack::IsState75Bit5Set() const { return (bytes[0x75] >> 5) & 1; }
int32_t SScDetectBack::IsState75TopNot01() const { return (bytes[0x75] & 0xC0) != 0x40 ? 1 : 0; }
int32_t SScDetectBack::GetBitBE3() const { return (bytes[0xBE] >> 3) & 1; }
int32_t SScDetectBack::GetBitBF0() const { return bytes[0xBF] & 1; }
int32_t SScDetectBack::GetBitBF1() const { return (bytes[0xBF] >> 1) & 1; }
