// Refresh frequency by chip family: the decoder and chip-control times the
// family formulas share, and the register formula of the ICN2200 family.
#include "chipcalc/ChipTimingCalculator.h"
#include "chipcalc/ChipCurrentFields.h"

#include <algorithm>

using namespace chipcalc;

double CChipTimingCalculator::GetHX6158BlankTime() const
{
    return m_pParam->IsHasHX6158H() ? double(m_pParam->GetHX6158BKTime()) / 1e6 : 0.0;
}

double CChipTimingCalculator::GetChipControlTimeBase() const
{
    const SChipControl ctl = m_pParam->GetChipControl();
    const long long s = Scan();
    const int q7 = ctl.bytes[7], q8 = ctl.bytes[8], q9 = ctl.bytes[9];
    if (In(m_pParam->GetChipType(), {200, 218, 228, 224, 223}))
        return double(s * (q7 + q8 + q9) * 8) / 1e6;
    return double(s * std::max(q7, q8) * 8) / 1e6;
}

double CChipTimingCalculator::GetChipControlTime() const
{
    const SChipControl ctl = m_pParam->GetChipControl();
    const long long s = Scan();
    const int chip = m_pParam->GetChipType();
    const int x = chip == 133 && !m_pParam->GetIsIncreaseRefresh() ? 100 : 0;
    const int q7 = ctl.bytes[7], q8 = ctl.bytes[8], q9 = ctl.bytes[9];
    if (In(chip, {200, 218, 228, 224, 223}))
        return double(s * (x + q8 + q9) * 8) / 1e6;
    return double(s * (x + std::max(q7, q8)) * 8) / 1e6;
}

void CChipTimingCalculator::CalRefreshICN2200()
{
    m_nRefreshFreq = ((m_pParam->GetChipCustomPlus().bytes[6] & 0x7F) + 1) * 60;
}
