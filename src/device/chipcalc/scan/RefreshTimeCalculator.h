#pragma once
// The time of one refresh (one pass over all scan lines) of a PWM driver
// chip in normal scanning without blanking: scan count x gray-clock value x
// the chip's gray clocks per line. Made on the stack around a parameter set.
#include "TQHVNDevice/HWParamRcvGeneral.h"

class CRefreshTimeCalculator {
public:
    explicit CRefreshTimeCalculator(const CHWParamRcvGeneral* param)
        : m_pParam(param)
    {
    }

    // 0 with refreshTime = S x G x K and part = 0 for a chip with a formula;
    // 0 with both untouched for chips whose refresh comes from elsewhere;
    // E_FAIL for conventional and serial chips and chips without a formula.
    int GetOneRefreshTimeNormalScanNoBlank(double& refreshTime, double& part) const;

private:
    const CHWParamRcvGeneral* m_pParam;
};
