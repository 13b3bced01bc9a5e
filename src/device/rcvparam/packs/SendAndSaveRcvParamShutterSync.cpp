// Shutter synchronisation of a camera-synchronised wall: how often the
// picture repeats per frame, how long one scan pass lasts and where the
// blank interval falls, as a pack and as a flash image.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ParamPacks.h"
#include "rcvparam/packs/PackMath.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ChipRegCode.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDefaultBlank = 20000;

// Pass time T and frame start U of one scan pass, and the scramble count.
struct SScanTiming {
    double passTime = 0.0;
    double frameStart = 0.0;
    int scramble = 0;
};

// Ratio of the multiplier field of byte 13 to the divider field of byte 9
// and the prescaler of byte 17.
int IcnColourLine(const SChipCustomPlus& plus, int c)
{
    const float r = tqchip::GclkRatio(plus, 13, 9, 17);
    const uint8_t* p = plus.bytes;
    // Four register fields of colour c are scaled, divided by the clock ratio and added to 1. With
    // a ratio of 1 and fields of 10, 5, 3 and 2 in bytes 33, 21, 37 and 29 this is 20 + 20 + 1 + 6
    // + 4 = 51.
    const float line = float(2 * (p[33 + c] & 0x1F)) / r + float(4 * (p[21 + c] & 0x7F)) / r + 1.0f +
                       float(2 * (p[37 + c] & 0x0F)) / r + float(2 * (p[29 + c] & 0x1F)) / r;
    return tqchip::RoundChip(line);
}

} // namespace

// Mode 0 works from the shutter angle, mode 1 scales by the ratio of the two rates, and other
// modes use the video rate alone. The result can be fractional; GetShutterSyncPack separates the
// whole part from the rest.
float CSendAndSaveRcvParam::GetFrameMultiplier()
{
    if (!m_pParam)
        return 0.0f;
    const CHWParamRcvGeneral& p = *m_pParam;
    const float rate = p.shutterFrameRate;
    const float second = p.videoFrameRate;
    const float angle = p.shutterAngle;
    float h = 0.0f;
    switch (p.shutterFrameMode) {
    case 0: {
        // An angle of 180 gives a span of 2. An angle of 0 makes it infinite, which the check at
        // the end turns into 0.
        const float span = 360.0f / angle;
        h = float(CHWParamRcvGeneral::GetParamFrameMultiNum(angle > 1.0f ? rate * span : rate)) * span;
        break;
    }
    case 1:
        h = float(CHWParamRcvGeneral::GetParamFrameMultiNum(second)) * rate / second;
        break;
    default:
        h = float(CHWParamRcvGeneral::GetParamFrameMultiNum(second));
        break;
    }
    // An angle or a second rate of 0 gives no multiplier.
    return std::isfinite(h) ? h : 0.0f;
}

namespace {

SScanTiming ScanTiming(CHWParamRcvGeneral& p, double h)
{
    SScanTiming t;
    const int n = p.GetScanMode();
    // Held to at least 1 because the MBI5264 branch divides by it.
    const double fs = std::max<int>(p.GetSerialClockFrequency(), 1);
    const double rate = p.shutterFrameMode == 2 ? p.videoFrameRate : p.shutterFrameRate;
    const double V = CHWParamRcvGeneral::GetVsyncNum(rate);
    const SChipCustomPlus plus = p.GetChipCustomPlus();
    const uint8_t* P = plus.bytes;

    if (p.GetChipType() == 228) {
        // MBI5264: the pass from its register timing.
        int g = 0;
        p.GetChipScrambleAndGclk(t.scramble, g);
        // Two 10-bit register fields, each with its top two bits in the byte before, plus 2.
        const int o = (((P[42] & 3) << 8) | P[43]) + (((P[36] & 3) << 8) | P[37]) + 2;
        const int C = std::max(2, ((P[48] & 0x3F) << 1) | (P[49] >> 7));
        const int S = std::max(2, (P[49] >> 2) & 0x1F);
        // The two low bits count downwards: 3 gives 1, and 0 gives 8.
        const int v = 1 << ((~P[49]) & 3);
        const double B = 125.0 / (2.0 * fs);
        // D is in eighths of the final unit, so the frame start below is also formed eightfold and
        // divided by 8.
        const double D = 1000.0 / (double(C) / (double(S) * v) * B) * (double(p.GetShiftTime()) + o + g) * n * t.scramble;
        t.passTime = D / 8.0;
        t.frameStart = (8.0 * V - 42.0 * 1000.0 / B - D * h) / 8.0;
        return t;
    }

    int G = 0;
    if (p.IsICN2055Series()) {
        G = SumChipRegTimes(P);
        t.scramble = (P[5] & 0x7F) + 1;
        const int ex = p.GetChipTypeEx();
        if (ex == 292 || ex == 294) {
            // These two types take the longest of their three colour lines, and never less than
            // 33.
            G = 33;
            for (int c = 0; c < 3; ++c)
                G = std::max(G, IcnColourLine(plus, c));
        }
    } else if (p.IsICND3065Series()) {
        const CICND3065ChipData regs = p.GetICND3065RegData();
        G = regs.GetLineDclkCount();
        t.scramble = regs.GetReg3Count();
    } else {
        p.GetChipScrambleAndGclk(t.scramble, G);
    }
    double close = double(uint16_t(p.GetRcvtCloseTime()));
    if (p.IsLS973xSerialDecodingChip())
        close += p.GetCloseTimeEnable4051();
    const double b = (double(G) * fs + close + 5.0) * n * t.scramble;
    t.passTime = b;
    // What is left of the frame after h passes: with V = 100000, h = 4 and a pass of 20000 it is
    // 20000.
    t.frameStart = V - h * b;
    return t;
}

} // namespace

// Expects a pack already prepared by the caller and sets only its own bytes.
int CSendAndSaveRcvParam::GetShutterSyncPack(unsigned char* pack)
{
    if (!pack || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    SShutterSyncOptions& options = p.imageOptions.shutterSync;
    const double h = GetFrameMultiplier();
    const SScanTiming timing = ScanTiming(p, h);

    int blank = kDefaultBlank;
    if (p.IsLS973xSerialDecodingChip()) {
        const int k = (p.GetCloseTimeEnable4051() >> 1) & 0x1FFF;
        // From 208 on the formula exceeds the default: 208 x 96 + 101 = 20069, while 207 would
        // give 19973.
        if (k >= 208)
            blank = k * 96 + 101;
    }
    int step = 0;
    uint32_t delay = 0;
    if (p.shutterFrameMode == 2) {
        step = rcvpacket::TruncToInt(p.GetChipBlackFiledTime() / 8.0);
        blank = 0;
    } else {
        const int a = rcvpacket::TruncToInt(h);
        // Fewer than two whole repeats need no step, and this also keeps a multiplier of 0 out of
        // the division.
        const double o = a < 2 ? 0.0 : timing.frameStart / h;
        step = rcvpacket::TruncToInt(o);
        // With a frame start of 100000, h = 4 and a blank of 20000, the step is 25000 and the
        // delay 100000 - 20000 - 3 x 25000 = 5000. The mask fits it to its three bytes.
        delay = uint32_t(rcvpacket::TruncToInt(timing.frameStart - blank - (a - 1) * o + (h - a) * timing.passTime)) & 0xFFFFFF;
    }
    if (options.overrideTiming) {
        step = options.step;
        blank = options.blankTime;
    } else {
        // Without an override the computed values are stored back, so the options hold what was
        // sent.
        options.blankTime = blank;
        options.step = step;
    }

    pack[3] = 0xFF;
    pack[4] = 0xFF;
    pack[5] = 2;
    pack[9] = 0x00;
    pack[10] = 0x40;
    pack[16] = p.shutterByte;
    pack[17] = uint8_t(rcvpacket::TruncToInt(h));
    tq::StoreU16BE(pack + 18, uint16_t(timing.scramble));
    rcvpacket::PutBE24(pack + 23, uint32_t(step));
    // The output order swaps the fields at bytes 20 and 26; the step stays between them at 23.
    const bool delayFirst = options.outputOrder == 1;
    rcvpacket::PutBE24(pack + 20, delayFirst ? delay : uint32_t(blank));
    rcvpacket::PutBE24(pack + 26, delayFirst ? uint32_t(blank) : delay);
    return 0;
}

int CSendAndSaveRcvParam::GetRcvShutterSyncBufForSPIFlash(SRcvShutterSyncBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    uint8_t pack[parampack::kShutterSync.size];
    parampack::PreparePacks(pack, 1, parampack::kShutterSync);
    pack[3] = 0xFF;
    const int result = GetShutterSyncPack(pack);
    if (result < 0)
        return result;
    constexpr size_t kFirst = 11;
    constexpr size_t kBytes = 64;
    // The image starts at pack byte 11, so pack bytes 16 to 28 land at 5 to 17.
    std::memcpy(image->data, pack + kFirst, kBytes);
    image->SetField(0, 0);
    image->SetField(1, kBytes);
    image->SetField(2, 1);
    return 0;
}
