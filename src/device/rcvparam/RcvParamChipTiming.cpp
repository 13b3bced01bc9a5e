// Parameter set: the chip timing calculator's entry points.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipTimingCalculator.h"

unsigned short CHWParamRcvGeneral::GetSerialClockFrequency() const
{
    return static_cast<unsigned short>(
        CChipTimingCalculator(const_cast<CHWParamRcvGeneral*>(this)).GetSerialClockFrequency(serialClockFrequency));
}
