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

namespace chipcalc {

// The nearest multiple of 60, a remainder of exactly 30 rounding down.
int NearestSixtyHalfDown(double x);
// Range code of a GCLK count per frame: 3 up to 8192, 2 up to 16384, 1 up
// to 32768, else 0.
int GclkRangeCode(long long m);

} // namespace chipcalc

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
    // DCLK cycles left in one 1/60-s frame once every refresh of the frame
    // has shifted its longest colour line, run its control time and its close
    // time; a chip without a refresh rule counts no refresh. 0 for a clock
    // code of 0; a frame too short gives 0 or a negative count, as computed.
    int GetDclkNumberLeft();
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

    // Refresh frequency in Hz of the card's driver chip, -1 for a chip without
    // a refresh rule; also kept in m_nRefreshFreq. Asking it for some chips
    // rewrites their register blocks for the next parameter send (the SM16159
    // and the frame-clock chips below).
    int CalRefreshFreqByChip();
    // The last refresh frequency a rule stored.
    int GetRefreshFreq() const { return m_nRefreshFreq; }
    // The refresh rule family of the chip type (0: none).
    int GetChipTimingFamily() const;

    // Refresh rules that budget a 60 Hz frame in milliseconds, or read the
    // frequency from registers; each keeps its result in m_nRefreshFreq.
    void CalRefreshMY9269();
    void CalRefreshMY9268();
    void CalRefreshMY9266B();
    void CalRefreshMBI5050();
    void CalRefreshMBI5052();
    void CalRefreshTLC5946();
    void CalRefreshMY9366();
    void CalRefreshMY9376();
    void CalRefreshMY9373();
    void CalRefreshMY9748();
    void CalRefreshSUM2030();
    void CalRefreshSUM2033();
    void CalRefreshSM16359();
    void CalRefreshAPE5054();
    // Also sets bit 1 of Custom bytes 9, 11 and 13 by the grey depth.
    void CalRefreshSM16159();
    void CalRefreshSM16169S();
    void CalRefreshCNS7153();
    void CalRefreshMBI5041();
    void CalRefreshMBI5030();
    void CalRefreshMBIA043();
    void CalRefreshSUM2028();
    void CalRefreshMBI5041B();
    void CalRefreshMY9262();
    void CalRefreshCNS7253();
    void CalRefreshSCL8060();
    void CalRefreshSCL8080B();
    void CalRefreshICND2112();
    void CalRefreshHBS1920();
    void CalRefreshHBS2918();
    void CalRefreshRT5967();
    void CalRefreshRT5965();
    void CalRefreshMY9758();
    void CalRefreshMBI5850B();
    void CalRefreshMBI5850();
    void CalRefreshTLC6983();
    void CalRefreshMBI6328();
    void CalRefreshSCL8081();
    void CalRefreshICND2263();
    void CalRefreshDP3263();
    void CalRefreshXM11202G();
    void CalRefreshICND2260();
    void CalRefreshMBI5759();
    void CalRefreshMBI5754();
    void CalRefreshMBI5265();
    void CalRefreshMBI5264();

    // Refresh rules that count the frame in 125 MHz clock cycles. Several
    // write the count they find back into the chip's registers (the low
    // seven bits of a register, or the register data of the chip).
    void CalRefreshDefault();
    void CalRefreshICN2053();
    void CalRefreshSM16369S();
    void CalRefreshSM16259();
    void CalRefreshSM16380();
    void CalRefreshCFD555A();
    void CalRefreshDP5525();
    void CalRefreshSM16389();
    void CalRefreshSM16509();
    void CalRefreshHX8864();
    void CalRefreshHX8863();
    void CalRefreshICND2168();
    void CalRefreshICND2169();
    void CalRefreshCNS7363();
    void CalRefreshICND3065();
    void CalRefreshD8027();
    void CalRefreshICN2076();
    // Display-time ratio in [0, 1] of a PWM chip at refresh frequency F (the
    // result of CalRefreshFreqByChip), also kept in m_fDisplayRatio; -1 with
    // m_fDisplayRatio untouched for a chip without a rule.
    float CalRefreshFreqForAccurate(int refresh);
    float GetDisplayRatio() const { return m_fDisplayRatio; }

    // Extra time of the LS973x serial decoders in clock cycles (0 without).
    void GetLS973xExtraTime(double& extra) const;
    // Fields of one D8027 frame (at most 65535).
    int CalD8027FieldCount() const;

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
    // The CFD455A's GCLK count of one line as a power of two.
    int CFD455AGclkExponent() const;
    // The close time (8 ns units), the custom divider whatever its flag and
    // the frame rate with the usable frame time in clock cycles.
    int CloseTime() const;
    int CustomDivider() const;
    void FrameRate(int& rate, int& frame) const;
    // The frame budget in clock cycles less k1 clock codes (or less the
    // LS973x extra time when that exceeds k2 codes), and the close time with
    // the SL9739's extra time.
    double FrameBudget(int k1, int k2) const;
    int CloseTimeSL9739() const;
    // Shared form of the rules that fit whole refreshes of `lineCycles`
    // cycles a scan line into the frame (0 for a scan count of 0).
    long long RefreshesPerFrame(double budget, double lineCycles) const;
    // Display-ratio rules by GCLK count and by line timing; false for a chip
    // the group has no rule for.
    bool DisplayRatioByGclk(int chip, int refresh);
    bool DisplayRatioByTiming(int chip, int refresh);
    // Stores a ratio clamped to [0, 1], NaN as 0; and the ratio of n GCLK
    // cycles of a divider at a refresh frequency (0 for divider 0).
    void StoreRatio(double ratio);
    void StoreGclkRatio(double n, int divider, int refresh);
    // The ICND2168 (true) and ICND2169 rules.
    void RefreshICND216x(bool icnd2168);
    // The frame-budget form of the millisecond rules.
    void Budget60(double frameMs, bool lessFixed, double lineClocks, double period, double gclks, double control);
    // The MBI5030 and MBIA043 rules (line length group, shift comparison and
    // shift cycles per 16 pixels differ).
    void RefreshMBI5030Group(bool mbia043);
    // The MBI5041 family: a scan line lasts the GCLK time q or the data shift
    // of h pixels, whichever is longer; x is the frame budget in ms.
    void RefreshShiftOrGclk(int h, double q, double x, double compareFactor, double perGroup);
    // The GCLK frequency of the custom divider in Hz over 1024.
    int SingleScanRefresh() const;
    // Stores the black-field share of Den x count cycles in a frame.
    void StoreBlackField(double den, long long count, int rate);

    // Time left in a frame by the MBI5759/MBI5754, MBI5264 and MBI5265
    // rules; false for other chips.
    bool FrameTimeLeft(double& ns) const;

    CHWParamRcvGeneral* m_pParam;
    int m_nMaxLength = 0;
    int m_nRefreshFreq = 0;
    float m_fDisplayRatio = 0.0f;
};
