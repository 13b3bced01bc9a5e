// Parameter set: the chip timing calculator's entry points.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipTimingCalculator.h"

unsigned short CHWParamRcvGeneral::GetSerialClockFrequency() const
{
    return static_cast<unsigned short>(
        CChipTimingCalculator(const_cast<CHWParamRcvGeneral*>(this)).GetSerialClockFrequency(serialClockFrequency));
}

namespace {
CChipTimingCalculator Timing(const CHWParamRcvGeneral* set)
{
    return CChipTimingCalculator(const_cast<CHWParamRcvGeneral*>(set));
}
} // namespace

int CHWParamRcvGeneral::GetDclkNumberLeft() { return Timing(this).GetDclkNumberLeft(); }
int CHWParamRcvGeneral::GetBlankTime() { return Timing(this).GetBlankTime(); }
int CHWParamRcvGeneral::IsShowTimeEnoughToDisplay() { return Timing(this).IsShowTimeEnoughToDisplay(); }
double CHWParamRcvGeneral::GetChipBlackFiledTime() { return Timing(this).GetChipBlackFiledTime(); }
double CHWParamRcvGeneral::GetBlackFiledTimeDiffValue() { return Timing(this).GetBlackFiledTimeDiffValue(); }
int CHWParamRcvGeneral::GetPWMMaxChipCount(float frameRate) { return Timing(this).GetPWMMaxChipCount(frameRate); }
int CHWParamRcvGeneral::GetGclkCountPerScan() { return Timing(this).GetGclkNumPerScan(); }
int CHWParamRcvGeneral::GetRefreshFreqICN2053_8X() { return Timing(this).GetRefreshFreqICN2053_8X(); }

void CHWParamRcvGeneral::GetChipScrambleAndGclk(int& scramble, int& gclk)
{
    Timing(this).GetChipScrambleAndGclk(scramble, gclk);
}

float CHWParamRcvGeneral::GetChipBriPercent() { return Timing(this).GetChipBriPercent(); }
void CHWParamRcvGeneral::CalChipInsertBlackVal() { Timing(this).CalChipInsertBlackVal(); }
