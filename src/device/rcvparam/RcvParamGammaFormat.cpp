// The parameter set's operations over the gamma table format.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/GammaTableCalculator.h"

// Forwards the gamma format operations to a CGammaTableCalculator built on this parameter set. The
// calculator is a temporary that lives for one statement, so nothing held in the object itself
// carries over to the next call. Arguments go through unchecked, which leaves null buffers and
// index ranges to the calculator and its callers.
void CHWParamRcvGeneral::GammaConversion(unsigned char* data, int* values, int bits, int depthBits, bool allColours)
{
    CGammaTableCalculator(this).GammaConversion(data, values, bits, depthBits, allColours);
}

void CHWParamRcvGeneral::GammaConversionEx(int* values, unsigned char* data, int bits, int depthBits)
{
    CGammaTableCalculator(this).GammaConversionEx(values, data, bits, depthBits);
}

void CHWParamRcvGeneral::GetOneGammaData(unsigned char* data, unsigned long value, int index)
{
    CGammaTableCalculator(this).GetOneGammaData(data, value, index);
}

void CHWParamRcvGeneral::ExchangeGammaData(unsigned char* data, int a, int b)
{
    CGammaTableCalculator(this).ExchangeGammaData(data, a, b);
}

int CHWParamRcvGeneral::GetIndexFromSeperateGrid(int depthBits, int index, int colour, int gridKind)
{
    return CGammaTableCalculator(this).GetIndexFromSeperateGrid(depthBits, index, colour, gridKind);
}

int CHWParamRcvGeneral::GetRGBGammaTableIndex(unsigned short index, int colour)
{
    return CGammaTableCalculator(this).GetRGBGammaTableIndex(index, colour);
}
