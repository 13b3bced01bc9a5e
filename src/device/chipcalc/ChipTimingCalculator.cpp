// Serial clock code, PWM chain length, GCLK cycles per scan line, the ICN2053
// 8x refresh, the DCLK cycles left in a frame and the blank time.
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"

using namespace chipcalc;

int CChipTimingCalculator::GetSerialClockFrequency(unsigned short stored) const
{
    if (!m_pParam->IsLampChip())
        return stored;
    const int chip = m_pParam->GetChipType();
    if (In(chip, {33, 67, 68, 69, 72, 73, 140, 141, 143, 211, 231}))
        return m_pParam->GetChipTypeEx() == 66 ? 178 : 157;
    switch (chip) {
    case 134: return 113;
    case 180: return 125;
    case 264: return 150;
    case 267: return 31;
    case 278: return 10;
    case 288:
    case 289: return 90;
    default: return stored < 32 ? 32 : stored;
    }
}
