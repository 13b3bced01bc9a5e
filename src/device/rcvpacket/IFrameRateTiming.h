#pragma once
// The timing answers the frame-rate retuning asks after every register
// trial. The product form asks the parameter set itself; tests script which
// register combinations count as usable.

class IFrameRateTiming {
public:
    virtual ~IFrameRateTiming() = default;
    // 2 when the display time is enough for the current registers, 0 when it
    // is not (a fallback), other values neither.
    virtual int IsShowTimeEnoughToDisplay() = 0;
    // How far the current registers are from fitting (smaller is better).
    virtual double GetBlackFiledTimeDiffValue() = 0;
    // Refresh rate in Hz; writes the brightness efficiency through effic.
    virtual unsigned int CalRefreshFreq(float* effic) = 0;
    virtual float GetChipBriPercent() = 0;
    // scramble is negative when the brightness register needs that many steps.
    virtual void GetChipScrambleAndGclk(int& scramble, int& gclk) = 0;
};
