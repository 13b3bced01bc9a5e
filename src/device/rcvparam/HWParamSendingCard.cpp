// Sending-card parameters and their 105-byte block.
#include "rcvparam/HWParamSendingCard.h"

#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ByteWriter.h"

#include <cstring>

namespace {

// All 16 bytes lead the block and are compared before the load looks at anything else.
const uint8_t kFormatId[16] = {0xED, 0xF9, 0xEB, 0x38, 0x0E, 0x21, 0x2D, 0x45,
                               0xA0, 0x81, 0x6C, 0x09, 0x2D, 0xD1, 0x46, 0x44};
constexpr uint32_t kVersion = 1;
// The format id and the 32-bit version; a load needs at least this much to tell a foreign block
// from one of another version.
constexpr int kHeadLength = 20;

// Each value is widened before its shift, as a 16-bit one would be shifted as a 32-bit int.
// Rect(512, 512, 0, 1280) gives 0x0500000002000200.
uint64_t Rect(uint16_t top, uint16_t height, uint16_t left, uint16_t width)
{
    return uint64_t(top) | (uint64_t(height) << 16) | (uint64_t(left) << 32) | (uint64_t(width) << 48);
}

} // namespace

// The first two ports start as 1280 by 512 areas, one below the other; the other four keep their
// zero rectangles.
CHWParamSendingCard::CHWParamSendingCard()
{
    portArea[0] = Rect(0, 512, 0, 1280);
    portArea[1] = Rect(512, 512, 0, 1280);
    // Byte 7 of the time stamp (the day of the week) starts at 1.
    dateTime = uint64_t(1) << 56;
}

void CHWParamSendingCard::SetPortArea(int index, uint64_t rect)
{
    // The range test after the assertion keeps a bad index away from the array even where the
    // assertion lets the program go on.
    TQ_ASSERT_MSG(index >= 0 && index < kPortCount, "index >= 0 && index < 6");
    if (index < 0 || index >= kPortCount)
        return;
    portArea[index] = rect;
}

uint64_t CHWParamSendingCard::GetPortArea(int index) const
{
    TQ_ASSERT_MSG(index >= 0 && index < kPortCount, "index >= 0 && index < 6");
    if (index < 0 || index >= kPortCount)
        return 0;
    return portArea[index];
}

void CHWParamSendingCard::SetBit(int bit, bool on)
{
    if (on)
        optionBits = uint8_t(optionBits | (1u << bit));
    else
        optionBits = uint8_t(optionBits & ~(1u << bit));
}

// Modes 0, 1 and 2 become the low bit patterns 00, 01 and 11, and the upper six bits are kept:
// 0xA4 with mode 2 turns into 0xA7. Larger modes return false and change nothing.
bool CHWParamSendingCard::SetModeBits(uint8_t mode)
{
    static const uint8_t kBits[3] = {0, 1, 3};
    if (mode > 2)
        return false;
    modeBits = uint8_t((modeBits & 0xFC) | kBits[mode]);
    return true;
}

int CHWParamSendingCard::SaveToBuffer(unsigned char* buffer, int size) const
{
    if (!buffer || size < kBlockLength)
        return hvn::E_BAD_ARG;
    // The block is composed apart and copied at the end. Its length is 20 bytes of head, 48 of
    // rectangles and 37 of settings, 105 in all, which the assertion below confirms.
    tq::ByteWriter w(kBlockLength);
    w.Bytes(kFormatId, sizeof(kFormatId));
    w.U32LE(kVersion);
    for (uint64_t rect : portArea) {
        w.U16LE(uint16_t(rect));
        w.U16LE(uint16_t(rect >> 16));
        w.U16LE(uint16_t(rect >> 32));
        w.U16LE(uint16_t(rect >> 48));
    }
    w.U8(optionA);
    w.U8(optionB);
    w.U8(optionC);
    w.U8(frameRate);
    w.U8(optionD);
    w.U8(optionE);
    // The 48-bit value goes out as 32 low bits and 16 high bits, 6 bytes together.
    w.U32LE(uint32_t(linkBytes));
    w.U16LE(uint16_t(linkBytes >> 32));
    w.U16LE(wordA);
    w.U16LE(wordB);
    w.U8(optionF);
    w.U64LE(dateTime);
    w.U8(optionG);
    w.U8(colorDepth);
    w.U8(optionBits);
    w.U8(optionH);
    w.U8(modeBits);
    w.U8(optionI);
    w.U8(optionJ);
    w.U8(optionL);
    w.U8(optionM);
    w.U8(optionN);
    w.U8(backupPortMask);
    w.U8(optionO);
    TQ_ASSERT(w.Size() == size_t(kBlockLength));
    std::memcpy(buffer, w.Data().data(), w.Size());
    return 0;
}

int CHWParamSendingCard::LoadFromBuffer(const unsigned char* buffer, int size)
{
    if (!buffer || size < kHeadLength)
        return hvn::E_BAD_ARG;
    if (std::memcmp(buffer, kFormatId, sizeof(kFormatId)) != 0)
        return hvn::E_SENDER_FORMAT;
    tq::ByteReader r(buffer, size_t(size));
    r.Skip(sizeof(kFormatId));
    uint32_t version = 0;
    r.U32LE(version);
    // The version is judged before the full length, so a short block of another version is
    // reported as a version mismatch and not as a bad argument.
    if (version != kVersion)
        return hvn::E_SENDER_VERSION;
    if (size < kBlockLength)
        return hvn::E_BAD_ARG;

    // Read into a copy so that nothing changes unless the whole block reads.
    CHWParamSendingCard loaded(*this);
    for (uint64_t& rect : loaded.portArea) {
        uint16_t top = 0, height = 0, left = 0, width = 0;
        r.U16LE(top);
        r.U16LE(height);
        r.U16LE(left);
        r.U16LE(width);
        rect = Rect(top, height, left, width);
    }
    // The reads from here on must follow the order of SaveToBuffer exactly, since the bytes carry
    // no names.
    uint32_t linkLow = 0;
    uint16_t linkHigh = 0;
    r.U8(loaded.optionA);
    r.U8(loaded.optionB);
    r.U8(loaded.optionC);
    r.U8(loaded.frameRate);
    r.U8(loaded.optionD);
    r.U8(loaded.optionE);
    r.U32LE(linkLow);
    r.U16LE(linkHigh);
    loaded.linkBytes = uint64_t(linkLow) | (uint64_t(linkHigh) << 32);
    r.U16LE(loaded.wordA);
    r.U16LE(loaded.wordB);
    r.U8(loaded.optionF);
    r.U64LE(loaded.dateTime);
    r.U8(loaded.optionG);
    r.U8(loaded.colorDepth);
    r.U8(loaded.optionBits);
    r.U8(loaded.optionH);
    r.U8(loaded.modeBits);
    r.U8(loaded.optionI);
    r.U8(loaded.optionJ);
    r.U8(loaded.optionL);
    r.U8(loaded.optionM);
    r.U8(loaded.optionN);
    r.U8(loaded.backupPortMask);
    // The block length was tested above, so the last read stands for the whole sequence. Members
    // outside the block, such as the EDID data, come through unchanged because the copy began as
    // this object.
    const bool ok = r.U8(loaded.optionO);
    if (!ok)
        return hvn::E_BAD_ARG;
    *this = loaded;
    return 0;
}
