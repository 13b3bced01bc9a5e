// 10- and 12-bit tables of the chips whose deeper tables follow their 8-bit
// table (the SC families, FM6356, FM6363, HX8864, CNS and AXS6018).
#include "chipcalc/GammaTableCalculator.h"

#include "chipcalc/GammaChipCurve.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/Assert.h"

#include <cmath>

using namespace chipcalc;

namespace {

constexpr int kCurveEntries = 256;

// Interpolates the red part of the 8-bit table to the 2^bits entries of
// the deeper table, at the shown grey depth, and spreads it over all
// colours (green and blue of the 8-bit table do not count).
void ExpandFrom8Bit(CHWParamRcvGeneral& param, int bits)
{
    const uint8_t* source = GammaTableData(param.gammaTable8, CHWParamRcvGeneral::kGammaTable8Bytes);
    if (!source) {
        TQ_ASSERT_MSG(source, "pGamaTable");
        return;
    }
    uint8_t* table = GammaTableOfDepth(param, bits);
    if (!table)
        return;
    const int shown = param.GetEditGammaBits();
    const unsigned down = shown == 24 ? 0u : GammaShift(24 - shown);
    int32_t red[kCurveEntries];
    for (int j = 0; j < kCurveEntries; ++j)
        red[j] = int32_t(ReadGammaEntry(source, size_t(j)) >> down);

    const size_t n = GammaEntriesPerColour(bits);
    for (size_t k = 0; k < n; ++k) {
        const float p = float(255 * k) / float(n - 1);
        const int j = int(p);
        int32_t v = red[kCurveEntries - 1];
        if (j < kCurveEntries - 1) {
            const float step = std::roundf(float(red[j + 1] - red[j]) * (p - float(j)));
            v = int32_t(float(red[j]) + step);
        }
        WriteGammaEntry(table, k, uint32_t(v) << down);
    }
    FillSingleCurve(table, bits);
}

} // namespace

void CGammaTableCalculator::Cal10bitGammaTableFrom8bit() const
{
    ExpandFrom8Bit(*m_pParam, 10);
}

void CGammaTableCalculator::Cal12bitGammaTableFrom8bit() const
{
    ExpandFrom8Bit(*m_pParam, 12);
}
