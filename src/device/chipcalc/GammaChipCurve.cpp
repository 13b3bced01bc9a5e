// Shared steps of the chip gamma tables.
#include "chipcalc/GammaChipCurve.h"

#include "chipcalc/ChipMath.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <climits>

namespace chipcalc {

// Reads from a parameter set what the chip table builders share: shake mode, destination table,
// curve type, exponent, refresh and group count. The shake bits are forced to 0 while the mode is
// off, so callers can shift by them without testing the flag. A table comes back null when its
// vector is too short, and the caller must stop there. IcnBrightLevel also writes: it stores its
// default in the set.
SGammaShake ReadGammaShake(const CHWParamRcvGeneral& param)
{
    unsigned char on = 0;
    unsigned char bits = 0;
    param.GetScreenShakeParam(on, bits);
    SGammaShake shake;
    shake.on = on != 0;
    shake.bits = shake.on ? bits : 0;
    return shake;
}

uint8_t* GammaTableOfDepth(CHWParamRcvGeneral& param, int bits)
{
    uint8_t* table = nullptr;
    switch (bits) {
    case 12:
        table = GammaTableData(param.gammaTable12, CHWParamRcvGeneral::kGammaTable12Bytes);
        TQ_ASSERT_MSG(table, "p12BitGamaTable");
        break;
    case 10:
        table = GammaTableData(param.gammaTable10, CHWParamRcvGeneral::kGammaTable10Bytes);
        TQ_ASSERT_MSG(table, "p10BitGamaTable");
        break;
    default:
        table = GammaTableData(param.gammaTable8, CHWParamRcvGeneral::kGammaTable8Bytes);
        TQ_ASSERT_MSG(table, "pGamaTable");
        break;
    }
    return table;
}

int64_t CurveTimes256(double v)
{
    return Trunc(v * 256.0);
}

int EffectiveCurveType(const CHWParamRcvGeneral& param)
{
    const unsigned source = param.GetVideoSoureBit();
    return source == 2 || source == 4 ? param.gammaCurveTypeHighBit : param.gammaCurveType;
}

double GammaExponent(const CHWParamRcvGeneral& param)
{
    return double(param.chipControlFactor);
}

int RefreshOf(CHWParamRcvGeneral& param)
{
    // The limit is applied while the value is unsigned, so anything above INT_MAX, including a
    // negative result converted to unsigned, ends as INT_MAX and not as a negative int.
    return int(std::min<unsigned>(param.CalRefreshFreq(nullptr), unsigned(INT_MAX)));
}

int IcnBrightLevel(CHWParamRcvGeneral& param)
{
    if (param.GetICN2053BrightLevel() == 0)
        param.SetICN2053BrightLevel(100);
    return param.GetICN2053BrightLevel();
}

int IcnGroups(CHWParamRcvGeneral& param)
{
    const int limit = param.IsICND2163Type() ? 3840 : 30720;
    return std::min(param.GetRefreshFreqICN2053_8X(), limit);
}

} // namespace chipcalc
