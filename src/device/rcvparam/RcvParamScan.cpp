// Parameter set: scan method and serial clock.
#include "TQHVNDevice/HWParamRcvGeneral.h"

unsigned char CHWParamRcvGeneral::GetScanMethod_Low() const
{
    if (IsPWMChip())
        return 0;
    return uint8_t(scanMethod & 0x0F);
}

int CHWParamRcvGeneral::FromChipSetSckFrequency(unsigned short value)
{
    if (value == serialClockFrequency)
        return 0;
    serialClockFrequency = value;
    serialClockShadow = value;
    serialClockHalf = uint16_t(value >> 1);
    return 1;
}

unsigned short CHWParamRcvGeneral::FromChipGetSckFrequency()
{
    return GetSerialClockFrequency();
}

unsigned char CHWParamRcvGeneral::FromChipGetScanMode()
{
    return GetScanMode();
}
