// The parameter set's current block exports over CRcvCurrentInfo.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"

#include "rcvlayout/RcvCurrentInfo.h"

void CHWParamRcvGeneral::GetRcvCurrentInfoForEeprom(unsigned char* out) const
{
    CRcvCurrentInfo info(this);
    info.FillCurrentInfoForEeprom(out);
}

int CHWParamRcvGeneral::GetCurrentExchangeBuf(unsigned char* buf, unsigned long len) const
{
    (void)buf;
    (void)len;
    return hvn::E_NOT_OFFERED;
}
