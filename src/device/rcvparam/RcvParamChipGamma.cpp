// The parameter set's entry points into the chip gamma tables.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/GammaTableCalculator.h"

void CHWParamRcvGeneral::CalGammaTableForSC6660()
{
    CGammaTableCalculator(this).CalGammaTableForSC6660();
}

void CHWParamRcvGeneral::CalGammaTableForSC6618()
{
    CGammaTableCalculator(this).CalGammaTableForSC6618();
}

void CHWParamRcvGeneral::CalGammaTableForSC6618Multi()
{
    CGammaTableCalculator(this).CalGammaTableForSC6618Multi();
}

void CHWParamRcvGeneral::CalGammaTableForSC6660(float gamma, unsigned char* table)
{
    CGammaTableCalculator(this).CalGammaTableForSC6660(gamma, table);
}

void CHWParamRcvGeneral::CalGammaTableForSC6618(float gamma, unsigned char* table)
{
    CGammaTableCalculator(this).CalGammaTableForSC6618(gamma, table);
}

void CHWParamRcvGeneral::CalGammaTableForSC6618Multi(float gamma, unsigned char* table)
{
    CGammaTableCalculator(this).CalGammaTableForSC6618Multi(gamma, table);
}

void CHWParamRcvGeneral::CalGammaTableForICN2053()
{
    CGammaTableCalculator(this).CalGammaTableForICN2053();
}

void CHWParamRcvGeneral::Cal10bitGammaTableForICN2053()
{
    CGammaTableCalculator(this).Cal10bitGammaTableForICN2053();
}

void CHWParamRcvGeneral::CalGammaTableForICN2055()
{
    CGammaTableCalculator(this).CalGammaTableForICN2055();
}

void CHWParamRcvGeneral::Cal10bitGammaTableForICN2055()
{
    CGammaTableCalculator(this).Cal10bitGammaTableForICN2055();
}

void CHWParamRcvGeneral::CalGammaTableForICN2112()
{
    CGammaTableCalculator(this).CalGammaTableForICN2112();
}

void CHWParamRcvGeneral::Cal10bitGammaTableForICN2112()
{
    CGammaTableCalculator(this).Cal10bitGammaTableForICN2112();
}

void CHWParamRcvGeneral::CalGammaTableForCNSChip()
{
    CGammaTableCalculator(this).CalGammaTableForCNSChip();
}

// The AXS6018 table itself: no other chip's table is touched.
void CHWParamRcvGeneral::CalGammaTableForAXS6018()
{
    CGammaTableCalculator(this).CalGammaTableForAXS6018();
}
