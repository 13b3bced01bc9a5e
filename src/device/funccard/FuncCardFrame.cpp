#include "funccard/FuncCardFrame.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"

#include <cmath>
#include <cstring>

namespace {

// Frame bytes 6..8 hold the 0x11 0x22 0x33 marker.
bool HasMarker(const CFuncCardFrame& frame)
{
    return frame.U8(6) == 0x11 && frame.U8(7) == 0x22 && frame.U8(8) == 0x33;
}

} // namespace

bool LocateFuncCardFrame(EFuncCardReplyCheck check, int32_t processorType, int32_t subType,
                         const uint8_t* reply, size_t replySize, int32_t replyLength, size_t& frameStart,
                         bool* unknownType)
{
    if (unknownType)
        *unknownType = false;
    const CFuncCardFrame whole(reply, replySize);
    auto markerAt = [&](size_t start) { return HasMarker(whole.From(start)); };
    auto lengthField = [&](size_t pos) { return int32_t(whole.U16LE(pos)); };

    auto typeTwo = [&]() {
        frameStart = 4;
        return lengthField(2) == replyLength && replyLength != 0 && markerAt(4);
    };
    auto typeFour = [&]() {
        frameStart = 9;
        return lengthField(3) == replyLength && replyLength != 0 && markerAt(9);
    };
    auto typeOne = [&]() {
        frameStart = 4;
        return replyLength != 0 && markerAt(4);
    };

    if (check == EFuncCardReplyCheck::Detection) {
        if (processorType == 1 || subType == 1)
            return typeOne();
        if (processorType == 2)
            return typeTwo();
        if (processorType == 4)
            return typeFour();
        frameStart = 0;
        if (processorType == 16)
            return replyLength != 0;
        return true;
    }

    if (processorType == 2)
        return typeTwo();
    if (processorType == 4)
        return typeFour();
    if (processorType == 1 || subType == 1)
        return typeOne();
    frameStart = 0;
    if (processorType == 16)
        return check == EFuncCardReplyCheck::NameReadback ? markerAt(0) : replyLength != 0;
    if (unknownType)
        *unknownType = true;
    return false;
}

namespace {

uint8_t Bit(uint8_t v, int k) { return uint8_t((v >> k) & 1); }
uint8_t NibbleFull(uint8_t v) { return (v & 0x0F) == 0x0F ? 1 : 0; }

void ParseFormatA(const CFuncCardFrame& f, SFuncCardInfo& r)
{
    r.statusWord1 = f.U16LE(17);
    r.statusByte1 = f.U8(103);
    r.cascade = 1;
    r.rawFrameFormat = 0;
    r.extendedFormat = 1;
    r.clockYear = uint16_t(2000 + f.U8(28));
    f.Copy(29, r.clockFields, 4);
    r.clockField5 = f.U8(33);
    r.statusWord2 = f.U16LE(20);
    r.statusByte2 = f.U8(22);
    const uint8_t groups = f.U8(23);
    if (groups & 0x0F)
        r.relayGroupPresent[0] = 1;
    if (groups & 0x10)
        r.relayGroupPresent[1] = 1;
    if (groups & 0x20)
        r.relayGroupPresent[2] = 1;
    if (groups & 0x40)
        r.relayGroupPresent[3] = 1;
    r.statusBit333 = Bit(f.U8(24), 0);
    f.Copy(166, r.statusTable, 128);
    r.statusBit462 = Bit(f.U8(70), 0);
    r.statusBit463 = Bit(f.U8(57), 0);
    r.modeWord = f.U16LE(72);

    uint8_t* m = r.modeFields;
    if (f.U8(72) == 3) {
        m[0] = f.U8(84);
        m[1] = f.U8(76);
        tq::StoreU32LE(m + 2, f.U32LE(77));
        tq::StoreU16LE(m + 6, f.U16LE(81));
        m[8] = f.U8(85);
        m[9] = 0x0F;
        m[10] = 0x55;
    } else {
        tq::StoreU16LE(m + 0, f.U16LE(76));
        tq::StoreU32LE(m + 2, f.U32LE(78));
        m[6] = f.U8(82);
        m[7] = f.U8(83);
        m[8] = 0;
        m[9] = f.U8(84);
        m[10] = f.U8(85);
    }

    r.statusWord3 = f.U16LE(55);
    r.statusWord4 = f.U16LE(53);
    for (int k = 0; k < 7; ++k)
        r.flagBits[k] = Bit(f.U8(59), k);
    const uint8_t x = f.U8(102);
    r.nibbleFullX = NibbleFull(x);
    r.bitsX[0] = Bit(x, 4);
    r.bitsX[1] = Bit(x, 5);
    r.bitsX[2] = Bit(x, 6);
    const uint8_t f58 = f.U8(58);
    r.nibbleFull58 = NibbleFull(f58);
    r.bits58[0] = Bit(f58, 4);
    r.bits58[1] = Bit(f58, 5);
    r.bit6Of102 = Bit(x, 6);
    r.autoCtrl.header[0] = f.U8(102);
    r.autoCtrl.header[1] = f.U8(103);
    for (int k = 0; k < 7; ++k) {
        r.autoCtrl.conditions[k].first = f.U8(size_t(106 + 5 * k));
        r.autoCtrl.conditions[k].second = f.U8(size_t(108 + 5 * k));
        r.autoCtrl.conditions[k].value = f.U16LE(size_t(109 + 5 * k));
    }
}

void ParseFormatB(const CFuncCardFrame& f, SFuncCardInfo& r)
{
    f.Copy(13, r.legacyStatus, sizeof(r.legacyStatus));
    r.statusWord1 = f.U16LE(18);
    r.statusByte1 = f.U8(106);
    r.statusWord2 = f.U16LE(21);
    r.statusByte2 = f.U8(23);
    r.statusBit333 = Bit(f.U8(25), 0);
    f.Copy(177, r.statusTable, 128);
    for (int k = 0; k < 7; ++k)
        r.flagBits[k] = Bit(f.U8(61), k);
    const uint8_t x = f.U8(105);
    r.nibbleFullX = NibbleFull(x);
    r.bitsX[0] = Bit(x, 4);
    r.bitsX[1] = Bit(x, 5);
    r.bitsX[2] = Bit(x, 6);
}

void ParseFormatC(const CFuncCardFrame& f, SFuncCardInfo& r)
{
    r.statusWord1 = f.U16LE(783);
    r.statusByte1 = 1;
    r.rawFrameFormat = 1;
    r.statusWord2 = f.U8(788);
    r.statusByte2 = f.U8(554);
    for (int k = 0; k < 7; ++k)
        r.flagBits[k] = Bit(f.U8(785), k);
}

} // namespace

void ParseFuncCardFrame(const CFuncCardFrame& frame, SFuncCardInfo& record)
{
    const uint8_t format = frame.U8(13);
    if (format & 0x04)
        ParseFormatA(frame, record);
    else if (format & 0x01)
        ParseFormatB(frame, record);
    else
        ParseFormatC(frame, record);
}

void EncodeRelayTiming(const SRelayTimingGroup& group, uint8_t out[kRelayTimingPayloadSize])
{
    std::memset(out, 0, kRelayTimingPayloadSize);
    out[0] = group.groupMask;
    out[1] = group.settings[0];
    out[2] = group.settings[1];
    for (int k = 0; k < 10; ++k) {
        uint8_t* e = out + 16 + 16 * k;
        const uint8_t* s = group.entries[k];
        std::memcpy(e + 0, s + 0, 3);
        std::memcpy(e + 4, s + 3, 3);
        std::memcpy(e + 8, s + 6, 6);
    }
}

int DecodeRelayTiming(const CFuncCardFrame& p, SRelayTimingGroup groups[4])
{
    const uint8_t selector = p.U8(0);
    int index = 0;
    if ((selector & 0x0F) == 0x0F)
        index = 0;
    else if (selector & 0x10)
        index = 1;
    else if (selector & 0x20)
        index = 2;
    else if (selector & 0x40)
        index = 3;
    else
        tq::ReportAssert("0", "FuncCardInfo", __LINE__);

    SRelayTimingGroup& g = groups[index];
    g.groupMask = p.U8(0);
    g.settings[0] = p.U8(1);
    g.settings[1] = p.U8(2);
    for (int k = 0; k < 10; ++k) {
        const size_t base = size_t(16 + 16 * k);
        p.Copy(base + 0, g.entries[k] + 0, 3);
        p.Copy(base + 4, g.entries[k] + 3, 3);
        p.Copy(base + 8, g.entries[k] + 6, 6);
    }
    return index;
}

void EncodeRelayAutoCtrl(const SRelayAutoCtrlCondition& c, uint8_t out[kRelayAutoPayloadSize])
{
    std::memset(out, 0, kRelayAutoPayloadSize);
    out[0] = c.header[0];
    out[1] = c.header[1];
    for (int k = 0; k < 7; ++k) {
        uint8_t* e = out + 4 + 5 * k;
        e[0] = c.conditions[k].first;
        e[1] = 0;
        e[2] = c.conditions[k].second;
        tq::StoreU16LE(e + 3, c.conditions[k].value);
    }
}

namespace {
// Rounds to the nearest integer, halves away from zero.
uint16_t RoundU16(float v) { return static_cast<uint16_t>(std::round(v)); }
} // namespace

void BuildDefaultBrightCurve(uint8_t out[kFuncCardBrightCurveSize])
{
    std::memset(out, 0, kFuncCardBrightCurveSize);
    out[3] = 15;
    out[7] = 0x32;
    out[8] = 0x32;
    out[10] = 100;
    out[14] = 0x0F;
    out[15] = 0x55;
    for (int i = 0; i < 256; ++i) {
        const float level = 9830.0f + 179.89804f * static_cast<float>(i);
        const uint16_t t = RoundU16(level);
        tq::StoreU16LE(out + 16 + 2 * i, t);
        const float output = 65535.0f * std::pow(static_cast<float>(t) / 65535.0f, 0.4f);
        tq::StoreU16LE(out + 528 + 2 * i, RoundU16(output));
    }
}

void BuildDefaultLuxmeterTable(uint8_t out[kFuncCardLuxmeterTableSize])
{
    std::memset(out, 0, kFuncCardLuxmeterTableSize);
    out[0] = 0xAA;
    out[1] = 0xCC;
    for (int k = 0; k < 256; ++k)
        tq::StoreU16LE(out + 32 + 2 * k, uint16_t(180 * k));
}
