#include "wire/TcpFrames.h"

#include "tqcommon/ByteReader.h"

namespace tcpframe {

uint32_t HeaderLengthForLinkKind(int32_t linkKind)
{
    return (linkKind & 4) ? kLongHeader : kShortHeader;
}

std::array<uint8_t, kHelloLength> BuildHello(int32_t hostType)
{
    std::array<uint8_t, kHelloLength> f{};
    f[0] = 0x82;
    f[1] = 0x00;
    tq::StoreU16LE(&f[3], uint16_t(kHelloLength));
    f[16] = uint8_t(hostType & 0xFF);
    return f;
}

uint32_t BuildKeepAlive(uint32_t headerLength, uint8_t out[kLongHeader])
{
    for (uint32_t i = 0; i < kLongHeader; ++i)
        out[i] = 0;
    out[0] = 0x99;
    out[1] = 0x99;
    if (headerLength == kLongHeader) {
        out[3] = 0x08;
        return kLongHeader;
    }
    out[2] = 0x04;
    return kShortHeader;
}

bool IsKeepAliveEcho(const uint8_t* head, uint32_t headerLength)
{
    const uint32_t v = tq::LoadU32LE(head);
    if (headerLength == kLongHeader)
        return (v & 0xFF00FFFFu) == 0x08009999u;
    return v == 0x00049999u;
}

uint32_t GenericFrameLength(const uint8_t* head, uint32_t headerLength)
{
    if (headerLength == kLongHeader)
        return tq::LoadU16LE(head + 3);
    return tq::LoadU16LE(head + 2);
}

uint8_t ByteSum(const uint8_t* data, uint32_t length)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum = uint8_t(sum + data[i]);
    return sum;
}

bool DecodeLinkFrame(const uint8_t* frame, uint32_t length, SLinkFrame& out)
{
    if (!frame || length < kLinkMinLength || frame[0] != 0xF6 || frame[1] != 0x00)
        return false;
    const uint32_t field = tq::LoadU16LE(frame + 3);
    if (field != length)
        return false;
    if (ByteSum(frame, length - 1) != frame[length - 1])
        return false;
    out.kind = frame[8];
    out.replyKey = uint64_t(frame[9]) << 32 | uint64_t(frame[10]) << 24 | uint64_t(frame[11]) << 16
        | uint64_t(frame[12]) << 8 | uint64_t(frame[13]);
    out.notifyId = int32_t(uint32_t(frame[9]) << 16 | uint32_t(frame[10]) << 8 | uint32_t(frame[11]));
    out.fragmentCount = tq::LoadU16LE(frame + 14);
    out.fragmentIndex = tq::LoadU16LE(frame + 16);
    out.payload = frame + kLinkHeaderLength;
    out.payloadLength = length - kLinkMinLength;
    return true;
}

} // namespace tcpframe
