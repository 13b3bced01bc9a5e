#pragma once
// Clock factor of the shutter-sync calculation: the serial clock in MHz
// (125 / DCLK setting), held between 1 and 18. A setting of 0 counts as the
// fastest clock.
inline double ShutterClockFactor(unsigned dclkSetting)
{
    if (dclkSetting == 0)
        return 18.0;
    const double mhz = 125.0 / dclkSetting;
    return mhz < 1.0 ? 1.0 : mhz > 18.0 ? 18.0 : mhz;
}
