// The parameter set's refresh-time export, answered by the refresh-time
// calculator built around it.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/scan/RefreshTimeCalculator.h"

int CHWParamRcvGeneral::GetOneRefreshTimeNormalScanNoBlank(double& refreshTime, double& part) const
{
    return CRefreshTimeCalculator(this).GetOneRefreshTimeNormalScanNoBlank(refreshTime, part);
}
