#pragma once
// Timing of PWM driver chips for one receiving-card parameter set: made on
// the caller's stack around the parameter set, asked one question, dropped.
#include "TQHVNDevice/HWParamRcvGeneral.h"

class CChipTimingCalculator {
public:
    explicit CChipTimingCalculator(CHWParamRcvGeneral* param)
        : m_pParam(param)
    {
    }

    // The serial clock code in force for a stored setting: lamp chips run at
    // a fixed code (at least 32 when they have none of their own).
    int GetSerialClockFrequency(unsigned short stored) const;

    // Scramble count (sections per frame) and GCLK count of one section of
    // the MBI5264 (the secondary type 121, MBI5268, selects a variant).
    void GetScrambleAndGclkMBI5264(int& scramble, int& gclk) const;
    // The same for the MBI5265.
    void GetScrambleAndGclkMBI5265(int& scramble, int& gclk) const;

private:
    CHWParamRcvGeneral* m_pParam;
    int m_nMaxLength;
    int m_nRefreshFreq;
    float m_fDisplayRatio;
};
