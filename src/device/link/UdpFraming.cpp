#include "link/UdpFraming.h"

#include "tqcommon/ByteReader.h"

namespace udpframe {

namespace {
bool HasDetectionMagic(const uint8_t* f, uint32_t gathered)
{
    static const uint8_t kMagic[8] = {0x13, 0x35, 0x57, 0x79, 0x14, 0x25, 0x36, 0x47};
    if (gathered < 12)
        return false;
    for (int i = 0; i < 8; ++i)
        if (f[4 + i] != kMagic[i])
            return false;
    return true;
}

// A length field must at least cover the bytes up to and including itself.
uint32_t Checked(uint32_t length, uint32_t fieldEnd)
{
    return length < fieldEnd ? kMalformed : length;
}
} // namespace

uint32_t FrameLength(int32_t protocolType, uint32_t command, const uint8_t* f, uint32_t gathered,
                     uint32_t datagramLength)
{
    switch (protocolType) {
    case 1:
        if (command == 0x8000 && HasDetectionMagic(f, gathered))
            return Checked(tq::LoadU16LE(f + 2), 12);
        if (command == 0x8081) {
            if (gathered < 4)
                return kNeedMore;
            return Checked(tq::LoadU16BE(f + 2), 4);
        }
        return datagramLength;
    case 2:
        if (gathered < 4)
            return kNeedMore;
        return Checked(tq::LoadU16LE(f + 2), 4);
    case 4:
        if (gathered < 5)
            return kNeedMore;
        return Checked(tq::LoadU16LE(f + 3), 5);
    default:
        return datagramLength;
    }
}

} // namespace udpframe
