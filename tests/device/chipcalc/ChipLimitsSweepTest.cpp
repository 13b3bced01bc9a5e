// Protects the chip calculators against fields at the ends of their ranges:
// every chip type with register blocks all clear and all set, the largest
// scan, clock, grey and close-time codes a parameter file can hold, runs
// every rule. Results stay inside the fields they are written into; under
// the sanitizer build any overflow or out-of-range conversion fails here.
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"

#include "chipcalc/ChipCurrentCalculator.h"
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/GammaTableCalculator.h"
#include "chipcalc/ModulePosMapper.h"
#include "chipcalc/scan/ScanCalculator.h"
#include "chipcalc/scan/ScanCaliculatorEx.h"
#include "chipcalc/scan/ScanCaliculatorEx_5124.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

using tqtest::ChipParamSet;

namespace {

// Writes the same byte over five raw register blocks and leaves every other field of the set
// alone, so the sweep has to set its scalar fields one by one. A register block added to the
// parameter set needs its own line here, or the sweep never drives it to its ends.
void FillBlocks(CHWParamRcvGeneral& p, uint8_t v)
{
    // sizeof is taken from the member itself, so a block that grows is still covered to its last
    // byte.
    std::memset(&p.chipCustom, v, sizeof p.chipCustom);
    std::memset(&p.chipCustomPlus, v, sizeof p.chipCustomPlus);
    std::memset(&p.chipCustomEx, v, sizeof p.chipCustomEx);
    std::memset(&p.chipControl, v, sizeof p.chipControl);
    std::memset(&p.chipGlobalConfig, v, sizeof p.chipGlobalConfig);
}

// One row of the sweep. fill goes beyond the register blocks: it is also stored in lockRefresh,
// the chip current sum and both refresh multiple indexes, and it selects the scan scale ratio.
// close is shared by all the close-time and shift fields and by luminanceLevelDec.
struct Limits {
    int scan, clock, gray;
    uint8_t fill;
    uint16_t close;
    bool longestFrame; // a shutter rate of 1 Hz: the most cycles a frame holds
};

// Calls the rules directly instead of leaving the choice to the chip type, so a rule also meets
// settings meant for other chips. Results are dropped, except for the refresh rate that is passed
// on; what is tested here is that each call finishes without an overflow or a bad conversion.
void RunTiming(CHWParamRcvGeneral* param)
{
    CChipTimingCalculator calc(param);
    calc.GetPWMMaxChipCount(60.0f);
    // 3.0e38 is still finite but close to the float maximum of about 3.4e38: doubling it gives
    // infinity, and converting it to an integer is undefined behaviour unless it is clamped first.
    calc.GetPWMMaxChipCount(3.0e38f);
    calc.GetGclkNumPerScan();
    calc.GetRefreshFreqICN2053_8X();
    calc.GetDclkNumberLeft();
    calc.GetBlankTime();
    calc.CalMaxSizeByChip();
    int scramble = 0, gclk = 0;
    calc.GetChipScrambleAndGclk(scramble, gclk);
    calc.GetChipBriPercent();
    calc.CalChipInsertBlackVal();
    calc.IsShowTimeEnoughToDisplay();
    calc.GetBlackFiledTimeDiffValue();
    calc.GetChipBlackFiledTime();
    // The ratio is taken first at the rate the chip's own rule gives, which may be the -1 of a
    // chip without a rule, and then at the largest int, where an integer product with the rate
    // would overflow.
    const int refresh = calc.CalRefreshFreqByChip();
    calc.CalRefreshFreqForAccurate(refresh);
    calc.CalRefreshFreqForAccurate(INT32_MAX);
    calc.CalD8027FieldCount();
    calc.CalRefreshDefault();
    calc.CalRefreshICN2053();
    calc.CalRefreshDP5525();
    calc.CalRefreshSM16389();
    calc.CalRefreshSM16509();
    calc.CalRefreshHX8864();
    calc.CalRefreshHX8863();
    calc.CalRefreshICND2168();
    calc.CalRefreshICND2169();
    calc.CalRefreshCNS7363();
    calc.CalRefreshICND3065();
    calc.CalRefreshD8027();
    calc.CalRefreshICN2076();
    calc.CalRefreshCFD555A();
    calc.CalRefreshMY9262();
    calc.CalRefreshMY9758();
    calc.CalRefreshCNS7253();
    calc.CalRefreshRT5965();
    calc.CalRefreshRT5967();
    calc.CalRefreshSCL8080B();
    calc.CalRefreshICND2112();
    calc.CalRefreshHBS1920();
    calc.CalRefreshHBS2918();
    calc.CalRefreshMBI5041B();
    calc.CalRefreshSUM2028();
    calc.CalRefreshMBIA043();
    calc.CalRefreshMBI5030();
    calc.CalRefreshXM11202G();
    calc.CalRefreshICND2260();
    calc.CalRefreshDP3263();
    calc.CalRefreshMBI5265();
    calc.CalRefreshMBI5264();
    calc.CalRefreshMBI5754();
    calc.CalRefreshMBI5759();
    calc.CalMaxLenMBI5124();
    calc.CalMaxLenMY9868();
    calc.CalMaxLenFM6128();
    calc.CalMaxLenTLC6983();
    calc.CalMaxLenICND2260();
    calc.CalMaxLenDP3263();
    calc.CalMaxLenXM11202G();
    calc.CalMaxLenMBI6023();
}

// The setters run in the middle on the same calculator, so the later getters work on whatever the
// setters have stored.
void RunCurrents(CHWParamRcvGeneral* param)
{
    CChipCurrentCalculator calc(param);
    calc.GetRedCurrent();
    calc.GetGreenCurrent();
    calc.GetBlueCurrent();
    calc.GetRedCurrentByPercent();
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    calc.GetCurrentPercent(&red, &green, &blue);
    calc.SetRedCurrent(0xFF);
    calc.SetGreenCurrent(0xFF);
    calc.SetBlueCurrentByPercent(1.0f);
    // Far outside a normal share at both ends: the negative value matters as much as the large
    // one, because converting a negative float to an unsigned code is out of range too.
    calc.SetCurrentByPercent(3.0e38f, -3.0e38f, 1.0f);
    calc.GetMaxCurrent();
    calc.GetDefaultCurrent();
    unsigned short lowest = 0, highest = 0;
    calc.GetCurrentBorder(lowest, highest);
    unsigned char reg = 0, first = 0, last = 0;
    calc.GetCurrentPosInReg(reg, first, last);
    // No length is passed with this array, so it has to be at least as long as the longest address
    // list the call writes.
    unsigned char address[64] = {};
    calc.GetCurrentAddressNew(address);
    float percent = 0.0f;
    calc.GetPercentByCurrent(&percent, 0xFFFF);
    unsigned short code16 = 0;
    unsigned char code8 = 0;
    calc.GetCurrentByPercent(1.0f, &code16);
    calc.GetCurrentByPercent(1.0f, &code8);
    calc.GetCurrentByPercent(-3.0e38f, &code16);
    calc.GetCurrentByPercent(3.0e38f, &code8);
    // DropCurrent gets a local copy, so the register block in the parameter set keeps its fill for
    // the calls that follow.
    SChipCustom custom = param->chipCustom;
    calc.DropCurrent(custom);
    unsigned char segments[4096] = {};
    calc.GetCurrentSegmentBuf(segments, sizeof segments);
    for (int colour = 0; colour < 3; ++colour)
        calc.GetChipCurrentData(0xFFFF, static_cast<unsigned char>(colour));
    calc.GetChipCurrentGainVal(0xFFFF);
    calc.GetCurrentFrameNum();
}

void RunGamma(CHWParamRcvGeneral* param)
{
    CGammaTableCalculator calc(param);
    calc.CalGamaTable();
    calc.Cal10BitGamaTable();
    calc.Cal12BitGamaTable();
    calc.CalHDR8bitGamaTable();
    calc.CalHDR10bitGamaTable();
    calc.CalHDR12bitGamaTable();
    calc.CalHLG8bitGamaTable();
    calc.CalHLG10bitGamaTable();
    calc.CalHLG12bitGamaTable();
    calc.SetDefaultShiftGrayScale8bit();
    calc.SetDefaultShiftGrayScale10bit();
    calc.SetDefaultShiftGrayScale12bit();
}

TEST(ChipLimitsSweep, EveryChipAtItsFieldLimits)
{
    tqtest::AssertCapture capture; // scan calculators without a table report it
    // The order of the rows matters: the gamma run below picks rows 0 and 2 by position, one with
    // all bits set and one with all clear. The last row has scan and clock 0, which exposes
    // divisions by either.
    const Limits limits[] = {
        {255, 65535, 255, 0xFF, 0xFFFF, false}, {255, 1, 16, 0xFF, 0xFFFF, true}, {1, 1, 16, 0x00, 0, true},
        {1, 65535, 0, 0xFF, 0, true},           {255, 1, 0, 0x00, 0xFFFF, false}, {0, 0, 16, 0xFF, 0xFFFF, false},
    };
    // 321 chip numbers, 4 secondary types and 6 rows make 7704 runs. The range deliberately
    // includes numbers that have no rule, such as 0 and 320.
    for (int chip = 0; chip <= 320; ++chip) {
        for (int ex : {0, 66, 138, 292}) {
            for (const Limits& l : limits) {
                // A new set for each row, so values written back by one run cannot reach the next.
                ChipParamSet p;
                p.Chip(chip, ex).Scan(l.scan).Clock(l.clock).Gray(l.gray);
                FillBlocks(*p, l.fill);
                p->closeTimeSwitch = l.close;
                p->closeTimeEnd = l.close;
                p->shiftTime = l.close;
                p->luminanceLevelDec = l.close;
                p->closeTimeEnable4051 = l.close;
                p->hrStyleFlags = 0xFFFFFFFFu;
                p->lockRefresh = l.fill;
                p->sumChipCurrent = l.fill;
                p->refreshMultipleIndex = l.fill;
                p->refreshMultipleIndexNormal = l.fill;
                p->hrBaseRefresh = 3.0e38f;
                p->blankingOpenRatio = 3.0e38f;
                p->blankingTailRatio = 3.0e38f;
                p->blankingShiftRatio = 3.0e38f;
                // 65535 x 65535 is 4294836225, above the signed 32-bit maximum of 2147483647, so
                // an area computed in plain int overflows here.
                p->moduleWidth = 0xFFFF;
                p->moduleHeight = 0xFFFF;
                p->maxWidth = 0xFFFF;
                p->maxHeight = 0xFFFF;
                // The zero ratio goes with cleared registers and the huge one with set registers.
                p->scanScaleRatio = l.fill ? 3.0e38f : 0.0f;
                if (l.longestFrame) {
                    p->shutterFrameMode = 2;
                    p->videoFrameRate = 0.34f;
                    int rate = 0, frame = 0;
                    p->GetFrameRateAndVsncTime(rate, frame);
                    // Guards the setup: if mode 2 with 0.34 stopped giving a rate of 1, the row
                    // would no longer test the longest frame. A failure ends the whole test.
                    ASSERT_EQ(rate, 1);
                }
                RunTiming(p.Get());
                // Has to follow RunTiming, so that it sees the field as the timing calls leave it.
                EXPECT_LE(p->insertBlackValue, 0xFFFF);
                RunCurrents(p.Get());
                // The gamma tables cost far more a run; their inputs are
                // the register blocks and grey levels, so one secondary
                // type covers them.
                if (ex == 0 && (&l == &limits[0] || &l == &limits[2]))
                    RunGamma(p.Get());
            }
        }
    }
}

// Protects the scan-table calculators against scan lengths, clock codes and
// close times at the ends of their fields.
TEST(ChipLimitsSweep, ScanCalculatorsAtFieldLimits)
{
    tqtest::AssertCapture capture;
    // The calculator and the table are reused for all 72 combinations, so each call also starts
    // from what the one before left behind.
    CScanCalculator calc;
    SScanTable table{};
    for (int steps : {32, 48, 64}) {
        for (int scanLen : {0, 65535}) {
            for (int sclk : {1, 65535}) {
                for (float scale : {0.0f, 1.0f, 3.0e38f}) {
                    for (int timed : {0, 1}) {
                        calc.CalChipRefreshTime(60.0f, steps, 255, scanLen, timed, sclk, 524280.0f, scale);
                        calc.CalRefreshFreq(60.0f, steps, 255, scanLen, timed, sclk, 524280.0f, scale);
                        calc.CalScanTable(&table, 60.0f, steps, 255, scanLen, timed, sclk, 524280.0f, scale);
                    }
                }
            }
        }
    }
    for (int segment : {1, 2, 4, 8, 16, 32}) {
        for (int style : {0, 1, 2, 3}) {
            calc.CalSegmentTime(segment, 16, 3.0e38f, 65535, 65535, 3.0e38f, 255, style, nullptr);
            calc.GetMaxCardScanLenEx(60, segment, style, 16, 65535, 524280.0f, 255);
            calc.CalMinOEFromSegment(60, segment, style, 16, 65535, 65535, 524280.0f, 255);
        }
    }
    calc.HR_GetMaxBaseRefresh(16, 3.0e38f, 524280.0f, 255, 65535, 65535);
    CScanCaliculatorEx ex;
    ex.CalOEByRefresh(3.0e38f, 255, 256);
    // The slow end: one over 1e-4 is 10000 seconds, or 1e13 nanoseconds, far past 32 bits. The
    // call above takes the other end, where the period shrinks to almost nothing.
    ex.CalOEByRefresh(1e-4f, 255, 256);
    ex.HR_GetMaxMinOE(60, 16, 16, 3.0e38f, 255, true);
    CScanCaliculatorEx_5124 mbi(256, 16);
    mbi.GetMaxCardScanLen(1e-4f, 65535, 3.0e38f, 255);
    mbi.HR_GetMaxMinOE(60, 3.0e38f, 255, 65535, 65535);
}

// Protects the module position mapper against module sizes, groups and
// orders at the ends of their fields.
TEST(ChipLimitsSweep, ModulePositionsAtFieldLimits)
{
    for (int dir = -1; dir <= 4; ++dir) {
        // 0xF9 has the same low three bits as 0x01 with all the higher bits set, so a style that
        // is compared whole instead of masked takes another path.
        for (uint8_t split : {0x00, 0x01, 0x03, 0x04, 0xF9, 0xFF}) {
            ChipParamSet p;
            p->lineDir = dir;
            p->splitStyle = split;
            p->outputMode = 0x0F;
            p->outputExtendStyle = 0xFF;
            p->moduleWidth = 0xFFFF;
            p->moduleHeight = 0xFFFF;
            p->scanMode = 1;
            CModulePosMapper mapper(p.Get());
            mapper.SetSize(511, 511);
            // INT32_MIN cannot be negated and INT32_MAX cannot be incremented in an int, so group
            // and order arithmetic has to be bounded before it is done.
            for (int group : {0, 31, INT32_MAX, INT32_MIN})
                for (int order : {0, 4095, INT32_MAX})
                    mapper.MapPoint(group, 0, order);
        }
    }
}

} // namespace
