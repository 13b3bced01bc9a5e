// Scramble and GCLK counts of the scrambled-PWM driver chips.
#include "chipcalc/ChipTimingCalculator.h"

void CChipTimingCalculator::GetScrambleAndGclkMBI5264(int& scramble, int& gclk) const
{
    const SChipCustom custom = m_pParam->GetChipCustom();
    const SChipCustomPlus plus = m_pParam->GetChipCustomPlus();
    const bool e = (custom.bytes[8] >> 2) & 1;
    const int i = 2 * ((custom.bytes[8] >> 6) & 1) + ((custom.bytes[3] >> 7) & 1);
    // (f, scramble) with e set, then with e clear.
    static const int kSet[4][2] = {{512, 128}, {512, 64}, {256, 64}, {256, 32}};
    static const int kClear[4][2] = {{1024, 64}, {1024, 32}, {512, 32}, {512, 16}};
    int f = e ? kSet[i][0] : kClear[i][0];
    int sc = e ? kSet[i][1] : kClear[i][1];
    if (i == 3 && m_pParam->GetChipTypeEx() == 121) {
        f = e ? 128 : 256;
        sc = e ? 64 : 32;
    }
    scramble = sc;
    gclk = (plus.bytes[19] & 0x1F) + f;
}

void CChipTimingCalculator::GetScrambleAndGclkMBI5265(int& scramble, int& gclk) const
{
    const int a = m_pParam->GetChipCustom().bytes[3];
    const int sections = (a >> 2) & 3;
    static const int kScramble[4] = {16, 32, 64, 128};
    scramble = kScramble[sections];
    gclk = (1 << (3 - ((a >> 5) & 3))) * 64 * (1 << (3 - sections));
}
