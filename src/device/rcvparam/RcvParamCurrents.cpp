// Parameter set: drive currents and the current-bright adjustment record.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ResultCodes.h"

#include <cstring>

int CHWParamRcvGeneral::GetCurrentBrightParam(unsigned char* buffer, int length) const
{
    if (!buffer || length < kCurrentBrightParamBytes)
        return hvn::E_BAD_ARG;
    std::memcpy(buffer, currentBrightParam, kCurrentBrightParamBytes);
    return 0;
}

int CHWParamRcvGeneral::SetCurrentBrightParam(const unsigned char* buffer, int length)
{
    if (!buffer || length < kCurrentBrightParamBytes)
        return hvn::E_BAD_ARG;
    std::memcpy(currentBrightParam, buffer, kCurrentBrightParamBytes);
    return 0;
}

