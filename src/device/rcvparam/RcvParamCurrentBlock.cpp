// The parameter set's current block exports over CRcvCurrentInfo.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"

#include "rcvlayout/RcvCurrentInfo.h"

// No length is passed, so out must be large enough for the whole block.
void CHWParamRcvGeneral::GetRcvCurrentInfoForEeprom(unsigned char* out)
{
    CRcvCurrentInfo info(this);
    info.FillCurrentInfoForEeprom(out);
}

// Only a null buffer is reported as an error; otherwise the answer is 0.
int CHWParamRcvGeneral::GetCurrentExchangeBuf(unsigned char* buf, unsigned long len)
{
    if (!buf)
        return hvn::E_BAD_ARG;
    CRcvCurrentInfo info(this);
    info.GetCurrentExchangeBuf(buf, len);
    return 0;
}
