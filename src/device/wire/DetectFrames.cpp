#include "wire/DetectFrames.h"

#include "tqcommon/ByteReader.h"

std::vector<uint8_t> BuildSDetectRequest()
{
    std::vector<uint8_t> frame(kSDetectRequestSize, 0);
    frame[0] = 0xAA;
    frame[1] = 0x44;
    return frame;
}

std::vector<uint8_t> BuildZDetectRequest()
{
    std::vector<uint8_t> frame(kZDetectRequestSize, 0);
    frame[0] = 0x01;
    tq::StoreU16LE(&frame[2], uint16_t(kZDetectRequestSize));
    tq::StoreU16LE(&frame[14], 1);
    return frame;
}

std::vector<uint8_t> BuildVDetectRequest()
{
    std::vector<uint8_t> frame(kVDetectRequestSize, 0);
    frame[0] = 0x01;
    tq::StoreU16LE(&frame[3], uint16_t(kVDetectRequestSize));
    frame[22] = 0x60;
    return frame;
}

bool SReplyWantsSecondRequest(const uint8_t* block)
{
    return block[1] >= 16;
}

bool SReplyHasZMark(const uint8_t* block)
{
    static const uint8_t kMark[8] = {0x13, 0x35, 0x57, 0x79, 0x14, 0x25, 0x36, 0x47};
    for (int i = 0; i < 8; ++i) {
        if (block[4 + i] != kMark[i])
            return false;
    }
    return true;
}

bool SReplyTakesPlainClass(const uint8_t* block)
{
    return block[138] == 0;
}

bool ZReplyFrameLength(const uint8_t* reply, size_t length, uint16_t& frameLength)
{
    if (!reply || length < 4)
        return false;
    frameLength = tq::LoadU16LE(reply + 2);
    return true;
}

bool ParseVDetectReply(const uint8_t* reply, size_t length, int32_t& typeCode, bool& plainClass)
{
    if (!reply || length < kVDetectReplyMin)
        return false;
    typeCode = reply[24];
    plainClass = (reply[27] & 0x10) == 0;
    return true;
}

bool IsVDetectRequest(const uint8_t* frame, size_t length)
{
    return frame && length >= kVDetectRequestSize && frame[0] == 0x01 && frame[3] == uint8_t(kVDetectRequestSize)
        && frame[4] == 0 && frame[22] == 0x60;
}

std::vector<uint8_t> BuildVDetectReply(uint8_t typeCode, bool plainClass)
{
    std::vector<uint8_t> r(kVDetectReplyBuiltSize, 0);
    r[0] = 0x01;
    r[3] = uint8_t(kVDetectReplyBuiltSize);
    r[4] = 0;
    r[24] = typeCode;
    r[27] = plainClass ? 0x00 : 0x10;
    return r;
}
