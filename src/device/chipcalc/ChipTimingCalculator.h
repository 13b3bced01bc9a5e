#pragma once
// Timing of the driver chips for one receiving-card parameter set: serial
// clock, GCLK counts, PWM chain length, blank times, the largest loadable
// line, scramble counts and the frame-time checks. Made on the caller's stack
// around the parameter set, asked one question, dropped.
//
// Settings and register blocks come from files and cards: a zero clock
// code, divider, scan count or split gives a defined result (counts and
// times 0), never a division by zero or an overflowing conversion.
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
    // Chips one data line can chain so that shifting all scan lines takes at
    // most 90 % of 1/frequency; -1 for a frequency of 0 or below, a chip that
    // is not a PWM chip, or a library chip without its library object.
    int GetPWMMaxChipCount(float frequency) const;
    // GCLK cycles per scan line; 0 for chips and grey depths without a rule.
    int GetGclkNumPerScan() const;
    // Refresh frequency of the ICN2053 family in 8x mode (also kept in
    // m_nRefreshFreq).
    int GetRefreshFreqICN2053_8X();
    // Blank time in microseconds of the ICN2076, ICN2200 and ICND2210 (never
    // below 0); -1 for other chips.
    int GetBlankTime();

    // Largest line length a data line can load (also kept in m_nMaxLength);
    // -1 for chips without a rule.
    int CalMaxSizeByChip();

    // Scramble count (sections per frame) and GCLK count of one section.
    void GetChipScrambleAndGclk(int& scramble, int& gclk) const;
    void GetScrambleAndGclkDefault(int& scramble, int& gclk) const;
    void GetScrambleAndGclkICN2053(int& scramble, int& gclk) const;
    void GetScrambleAndGclkMBI5759(int& scramble, int& gclk) const;
    void GetScrambleAndGclkMBI5754(int& scramble, int& gclk) const;
    // The MBI5264 (the secondary type 121, MBI5268, selects a variant).
    void GetScrambleAndGclkMBI5264(int& scramble, int& gclk) const;
    void GetScrambleAndGclkMBI5265(int& scramble, int& gclk) const;
    // Share of the frame spent on GCLK cycles.
    float GetChipBriPercent() const;
    // Stores the insert-black value of the parameter set (0 when the frame
    // has no room or the count cannot be formed).
    void CalChipInsertBlackVal();
    // 0 the display fits, 1 no time is left, 2 more than 200000 ns are left;
    // 0 for chips without a check.
    int IsShowTimeEnoughToDisplay() const;
    // Nanoseconds left beyond 200000 (at least 0; 0 for chips without a
    // check), and the nanoseconds left of the MBI5264 (0 for other chips).
    double GetBlackFiledTimeDiffValue() const;
    double GetChipBlackFiledTime() const;

    // Times in milliseconds used by the refresh formulas: the HX6158
    // decoder's blank time (0 without that decoder) and the chip-control
    // times of Control bytes 7 to 9.
    double GetHX6158BlankTime() const;
    double GetChipControlTimeBase() const;
    double GetChipControlTime() const;
    // Refresh frequency read from the ICN2200/ICND2210 registers (also kept
    // in m_nRefreshFreq).
    void CalRefreshICN2200();

    // Line-length groups; each keeps its result in m_nMaxLength.
    void CalMaxLenMBI5253(int n);
    void CalMaxLenMBI5050();
    void CalMaxLenMBI5152();
    void CalMaxLenMBI5153();
    void CalMaxLenMY9268();
    void CalMaxLenMY9366();
    void CalMaxLenSCL8080();
    void CalMaxLenMBI5041B();
    void CalMaxLenMBI5041();
    void CalMaxLenMBIA043();
    void CalMaxLenSUM2030();
    void CalMaxLenUCS9812();
    void CalMaxLenUCS8903();
    void CalMaxLenUCS5603A();
    int CalMaxLenWS2813();
    void CalMaxLenMBI6023();
    void CalMaxLenTLC6983();
    void CalMaxLenDP3263();
    void CalMaxLenXM11202G();
    void CalMaxLenICND2260();
    void CalMaxLenMY9868();
    void CalMaxLenMBI5124();
    void CalMaxLenFM6128();
    void CalMaxLenLS9901();
    void CalMaxLenAXS6018();

private:
    // Quantities of the parameter set the formulas share.
    int Scan() const;
    int ClockCode() const;
    // The GCLK divider: the custom divider when its flag is set, else the
    // clock code.
    int GclkDivider() const;
    // 1 + the refresh multiple in force.
    int RefreshMultiple() const;
    // Time left in a frame by the MBI5759/MBI5754, MBI5264 and MBI5265
    // rules; false for other chips.
    bool FrameTimeLeft(double& ns) const;

    CHWParamRcvGeneral* m_pParam;
    int m_nMaxLength = 0;
    int m_nRefreshFreq = 0;
    float m_fDisplayRatio = 0.0f;
};
