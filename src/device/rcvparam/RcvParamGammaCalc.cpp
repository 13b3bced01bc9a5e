// The parameter set's entry points into the gamma table calculator: the
// ordinary, HDR and HLG tables, the maximum gamma value and the shown
// maximum gamma.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaTableCalculator.h"

void CHWParamRcvGeneral::CalGamaTable()
{
    CGammaTableCalculator(this).CalGamaTable();
}

void CHWParamRcvGeneral::Cal10BitGamaTable()
{
    CGammaTableCalculator(this).Cal10BitGamaTable();
}

void CHWParamRcvGeneral::Cal12BitGamaTable()
{
    CGammaTableCalculator(this).Cal12BitGamaTable();
}

int CHWParamRcvGeneral::GetGammaMaxValue()
{
    double max = 0.0;
    uint32_t ceiling = 0;
    CGammaTableCalculator(this).CalMaxGammaValue(&max, &ceiling);
    return chipcalc::Trunc(max);
}

void CHWParamRcvGeneral::ResetShowDefaultMaxGamma()
{
    CGammaTableCalculator(this).ResetShowDefaultMaxGamma(1.0);
}

void CHWParamRcvGeneral::CalHDR8bitGamaTable()
{
    CGammaTableCalculator(this).CalHDR8bitGamaTable();
}

void CHWParamRcvGeneral::CalHDR10bitGamaTable()
{
    CGammaTableCalculator(this).CalHDR10bitGamaTable();
}

void CHWParamRcvGeneral::CalHDR12bitGamaTable()
{
    CGammaTableCalculator(this).CalHDR12bitGamaTable();
}

void CHWParamRcvGeneral::CalHLG8bitGamaTable()
{
    CGammaTableCalculator(this).CalHLG8bitGamaTable();
}

void CHWParamRcvGeneral::CalHLG10bitGamaTable()
{
    CGammaTableCalculator(this).CalHLG10bitGamaTable();
}

void CHWParamRcvGeneral::CalHLG12bitGamaTable()
{
    CGammaTableCalculator(this).CalHLG12bitGamaTable();
}

int CHWParamRcvGeneral::SetDefaultShiftGrayScale8bit()
{
    return CGammaTableCalculator(this).SetDefaultShiftGrayScale8bit();
}

int CHWParamRcvGeneral::SetDefaultShiftGrayScale10bit()
{
    return CGammaTableCalculator(this).SetDefaultShiftGrayScale10bit();
}

int CHWParamRcvGeneral::SetDefaultShiftGrayScale12bit()
{
    return CGammaTableCalculator(this).SetDefaultShiftGrayScale12bit();
}
