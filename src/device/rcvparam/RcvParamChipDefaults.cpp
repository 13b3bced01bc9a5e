// Parameter set: the driver chip's register images back to their defaults.
// A common prologue, then the chip's default set from the table of
// ChipDefaultSets: its bytes, its scan field, the parts computed from other
// settings, and the members set beside the registers.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "ChipDefaultSets.h"
#include "RegisterImages.h"
#include "TQHVNDevice/ChipCustom.h"
#include "tqcommon/ChipRegCode.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

using namespace chipdefaults;

// The register records a set writes, copied out of the parameter set and
// written back whole; the control record beside the four register images.
struct SImages : SRegisterImages {
    uint8_t Ctl[20];

    uint8_t& RunByte(int i) { return i < 14 ? C[2 + i] : i < 18 ? E[i - 14] : G[i - 18]; }
};

SImages ReadImages(const CHWParamRcvGeneral& p)
{
    SImages r{};
    static_cast<SRegisterImages&>(r) = ReadRegisterImages(p);
    const SChipControl control = p.GetChipControl();
    std::memcpy(r.Ctl, &control, sizeof(r.Ctl));
    return r;
}

void WriteImages(CHWParamRcvGeneral& p, const SImages& r)
{
    WriteRegisterImages(p, r);
    SChipControl control;
    std::memcpy(&control, r.Ctl, sizeof(r.Ctl));
    p.SetChipControl(control);
}

void WriteBytes(SImages& r, const SBytes& w)
{
    for (size_t i = 0; i < w.bytes.size(); ++i) {
        const size_t at = w.at + i;
        switch (w.record) {
        case ERecord::Custom:
            if (at < sizeof(r.C))
                r.C[at] = w.bytes[i];
            break;
        case ERecord::Run:
            if (at < size_t(kRunBytes))
                r.RunByte(int(at)) = w.bytes[i];
            break;
        case ERecord::Plus:
            if (at < sizeof(r.P))
                r.P[at] = w.bytes[i];
            break;
        case ERecord::Control:
            if (at < sizeof(r.Ctl))
                r.Ctl[at] = w.bytes[i];
            break;
        }
    }
}

void SetEach(uint8_t* bytes, std::initializer_list<int> at, int start, int width, int value)
{
    for (int i : at)
        SetByteBits(bytes[i], uint8_t(start), uint8_t(width), value);
}

// The scan fields whose formula differs from the scan-mode setter's. A scan
// value n - 1 is cut to the field width, so n = 0 gives all ones.
void WriteOwnScanField(SImages& r, EScan scan, int n)
{
    switch (scan) {
    case EScan::Min32Low5:
        SetEach(r.C, {2, 4, 6}, 0, 5, n == 0 ? 0 : std::min(n, 32) - 1);
        break;
    case EScan::Clamp33To64:
        SetEach(r.C, {2, 4, 6}, 0, 6, std::clamp(n, 33, 64) - 1);
        break;
    case EScan::Low5:
        SetEach(r.C, {2, 4, 6}, 0, 5, n - 1);
        break;
    case EScan::Min8Bits3To5:
        SetEach(r.C, {8, 10, 12}, 3, 3, std::min(n, 8) - 1);
        break;
    case EScan::Plus2Low6:
        SetEach(r.P, {2}, 0, 6, n - 1);
        break;
    case EScan::None:
    case EScan::ChipRegScan:
        break;
    }
}

// Bits 4-7 of the first byte of each of the eleven 6-byte configuration
// words: the exclusive-or of the word's other eleven nibbles.
void WriteICN2076Checks(uint8_t* P)
{
    for (int w = 0; w < 11; ++w) {
        uint8_t* word = P + 6 * w;
        unsigned check = word[0] & 0x0F;
        for (int i = 1; i < 6; ++i)
            check ^= unsigned(word[i] >> 4) ^ unsigned(word[i] & 0x0F);
        word[0] = uint8_t((check << 4) | (word[0] & 0x0F));
    }
}

// The D8027 image: four 6-byte words whose first bytes carry the bits of
// 16 - g (doubled) for grey depths 10 to 16, and 02 otherwise.
void WriteD8027(uint8_t* P, int g)
{
    int b[3] = {2, 2, 2};
    if (g >= 10 && g <= 16) {
        for (int k = 0; k < 3; ++k)
            b[k] = 2 * (((16 - g) >> k) & 1);
    }
    static constexpr uint8_t kWord[5] = {0x7E, 0x00, 0x65, 0x00, 0xBD};
    for (int w = 0; w < 4; ++w) {
        P[6 * w] = uint8_t(w < 3 ? b[w] : 0);
        std::copy(kWord, kWord + 5, P + 6 * w + 1);
    }
    P[24] = 0;
    P[25] = 0;
    std::fill(P + 29, P + 256, uint8_t(0));
}

// The CNS7363 bytes chosen by an effective grey depth of 13 to 16; other
// depths give 0.
int CNS7363Count(int level)
{
    static constexpr int kCounts[4] = {32, 64, 64, 128};
    const int k = level - 13;
    return k >= 0 && k <= 3 ? kCounts[k] : 0;
}

// Parts computed from other settings, on the images before they are written.
void ApplyRuleToImages(CHWParamRcvGeneral& p, SImages& r, ERule rule)
{
    const int g = p.grayLevel; // the stored depth, not the effective one
    switch (rule) {
    case ERule::CurrentMY9268:
        for (int i : {2, 4, 6}) {
            r.C[i] = 0x0E;
            r.C[i + 1] = p.GetDefaultCurrent();
        }
        break;
    case ERule::CurrentMBI5030:
        for (int i : {2, 4, 6}) {
            const unsigned word = 0x8400u | (unsigned(p.GetDefaultCurrent()) << 2);
            r.C[i] = uint8_t(word >> 8);
            r.C[i + 1] = uint8_t(word);
        }
        break;
    case ERule::CurrentMBI5125:
        for (int i : {2, 4, 6}) {
            r.C[i] = 0xED;
            r.C[i + 1] = uint8_t(p.GetDefaultCurrent() & 0x3F);
        }
        break;
    case ERule::ResetMBI5040:
        ResetChipRegDefaults(r.C);
        break;
    case ERule::GreyRT5965:
        SetEach(r.C, {2, 4, 6}, 0, 2, g == 13 ? 1 : 0);
        break;
    case ERule::GreyCFD555A: {
        const uint8_t low = uint8_t(((16 - g) & 3) << 2);
        r.C[14] = 0x10;
        r.C[15] = low;
        r.E[0] = 0x10;
        r.E[1] = low;
        r.E[2] = 0x10;
        r.E[3] = low;
        break;
    }
    case ERule::GreyCFD455A: {
        const uint8_t x = uint8_t(0x80 | (((14 - g) & 1) << 2));
        const uint8_t b[6] = {0xF2, x, 0x32, x, 0xD2, x};
        std::copy(b, b + 6, r.C + 8);
        break;
    }
    case ERule::GreyD8027:
        WriteD8027(r.P, g);
        break;
    case ERule::GreyCNS7363: {
        // The first answer sets C3, C5, C7 and C14; EX follows once these are
        // written (ApplyRuleAfterImages).
        const int k = p.GetGrayLevel() - 13;
        static constexpr int kLow7[4] = {63, 63, 127, 127};
        const int low7 = k >= 0 && k <= 3 ? kLow7[k] : 0;
        SetEach(r.C, {3, 5, 7}, 0, 7, low7);
        r.C[14] = uint8_t(CNS7363Count(k + 13));
        break;
    }
    case ERule::ChecksICN2076:
        WriteICN2076Checks(r.P);
        break;
    case ERule::ChipCountMBI5850:
        r.P[51] = uint8_t(p.GetChipNumber());
        break;
    default:
        break;
    }
}

// Parts that read the records as written, and the register lists.
void ApplyRuleAfterImages(CHWParamRcvGeneral& p, ERule rule, int n)
{
    switch (rule) {
    case ERule::GreyCNS7363: {
        SChipCustomEX ex = p.GetChipCustomEX();
        uint8_t E[4];
        std::memcpy(E, &ex, sizeof(E));
        const uint8_t count = uint8_t(CNS7363Count(p.GetGrayLevel()));
        E[0] = count;
        E[2] = count;
        std::memcpy(&ex, E, sizeof(E));
        p.SetChipCustomEX(ex);
        break;
    }
    case ERule::GreyCFD455A: {
        p.SetBlankingOpenLevel(1);
        const SChipCustom custom = p.GetChipCustom();
        const double dclk = double((unsigned(custom.bytes[0]) << 8 | custom.bytes[1]) & 0x7FFF);
        const unsigned int closeTime = p.GetRcvtCloseTime();
        // Without a close time there is no ratio: the stored one stays.
        if (closeTime != 0)
            p.blankingOpenRatio = float(dclk / double(closeTime));
        break;
    }
    case ERule::ListXM11202G:
    case ERule::ListXM10480G: {
        CXM11202GRegData regs = p.GetXM11202GRegData();
        if (rule == ERule::ListXM11202G) {
            regs.SetChipType(114);
            regs.SetDefaultXM11202G();
        } else {
            regs.SetChipType(269);
            regs.SetDefaultXM10480G();
        }
        regs.SetScanNum(n);
        p.SetXM11202GRegData(regs);
        break;
    }
    case ERule::ListICND2260: {
        CICNChipRegData regs = p.GetICND2260RegData();
        regs.SetDefaultRegs();
        p.SetICND2260RegData(regs);
        break;
    }
    case ERule::ListICND3065: {
        CICND3065ChipData regs = p.GetICND3065RegData();
        regs.SetDefaultRegs();
        regs.SetScanNum(n);
        p.SetICND3065RegData(regs);
        break;
    }
    case ERule::LockRefreshDP3269:
        p.SetLockRefresh(uint8_t(p.GetLockRefresh() & 0xFE));
        break;
    default:
        break;
    }
}

void SetMember(CHWParamRcvGeneral& p, const SMember& m)
{
    const int v = m.value;
    switch (m.member) {
    case EMember::SumChipCurrent: p.SetSumChipCurrent(uint8_t(v)); break;
    case EMember::ShiftTime: p.SetShiftTime(uint16_t(v)); break;
    case EMember::SckFrequency: p.FromChipSetSckFrequency(uint16_t(v)); break;
    case EMember::ChipVersion: p.SetChipVersion(uint8_t(v)); break;
    case EMember::LockRefresh: p.SetLockRefresh(uint8_t(v)); break;
    case EMember::DecodingFlags2: p.decodingFlags2 = uint8_t(v); break;
    case EMember::OhmR: p.SetChipOhmValR(uint16_t(v)); break;
    case EMember::OhmG: p.SetChipOhmValG(uint16_t(v)); break;
    case EMember::OhmB: p.SetChipOhmValB(uint16_t(v)); break;
    case EMember::CloseEnable4051: p.SetCloseTimeEnable4051(uint16_t(v)); break;
    case EMember::CloseSwitch: p.SetCloseTimeSwitch(uint16_t(v)); break;
    case EMember::CloseDisable4051: p.SetCloseTimeDisable4051(uint16_t(v)); break;
    case EMember::CloseEnd: p.SetCloseTimeEnd(uint16_t(v)); break;
    case EMember::GrayLevel: p.SetGrayLevel(uint8_t(v)); break;
    }
}

void ApplyDefaultSet(CHWParamRcvGeneral& p, const SDefaultSet& set)
{
    const int n = p.GetScanMode();
    if (set.rule == ERule::LibraryAXS6018)
        p.CreateAXS6018Lib();

    SImages r = ReadImages(p);
    for (const SBytes& w : set.bytes)
        WriteBytes(r, w);
    WriteOwnScanField(r, set.scan, n);
    ApplyRuleToImages(p, r, set.rule);
    WriteImages(p, r);

    if (set.scan == EScan::ChipRegScan)
        p.SetChipRegScan(uint8_t(n));
    ApplyRuleAfterImages(p, set.rule, n);

    for (const SMember& m : set.members)
        SetMember(p, m);
    if (set.serialType >= 0)
        p.serialType = uint8_t(set.serialType);
}

} // namespace

void CHWParamRcvGeneral::ResetChipCustom()
{
    SetChipExtraByte(0);
    SetInPutFrameRateIndex(5);
    ResetChipControl();
    if (IsSupportCurrentBrightAdj())
        ResetBrightCurrentParam();

    if (IsPWMChip()) {
        SChipCustom custom = GetChipCustom();
        if (IsSCL8060Chip()) {
            custom.bytes[0] = uint8_t(custom.bytes[0] & 0x7F);
        } else {
            const unsigned f = GetSerialClockFrequency();
            custom.bytes[0] = uint8_t(0x80 | ((f >> 8) & 0x7F));
            custom.bytes[1] = uint8_t(f & 0xFF);
        }
        SetChipCustom(custom);
    }
    SChipCustom custom = GetChipCustom();
    std::fill(custom.bytes + 2, custom.bytes + 16, uint8_t(0));
    SetChipCustom(custom);
    SetChipCustomEX(SChipCustomEX{});

    const SDefaultSet* set = FindDefaultSet(GetChipType(), GetChipTypeEx());
    if (!set) {
        serialType = 0;
        return;
    }
    ApplyDefaultSet(*this, *set);
}
