/*
 * Passes the timing queries of IFrameRateTiming straight on to one parameter set, so an answer
 * reflects the set as it stands at the moment of the call and nothing is cached here.
 */
#pragma once
// The retuning's timing answers taken from the parameter set being retuned.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvpacket/IFrameRateTiming.h"

class CParamSetFrameRateTiming final : public IFrameRateTiming {
public:
    explicit CParamSetFrameRateTiming(CHWParamRcvGeneral& param) : m_param(param) {}

    int IsShowTimeEnoughToDisplay() override { return m_param.IsShowTimeEnoughToDisplay(); }
    double GetBlackFiledTimeDiffValue() override { return m_param.GetBlackFiledTimeDiffValue(); }
    unsigned int CalRefreshFreq(float* effic) override { return m_param.CalRefreshFreq(effic); }
    float GetChipBriPercent() override { return m_param.GetChipBriPercent(); }
    void GetChipScrambleAndGclk(int& scramble, int& gclk) override { m_param.GetChipScrambleAndGclk(scramble, gclk); }

private:
    // Held by reference, so the set must outlive this object.
    CHWParamRcvGeneral& m_param;
};
