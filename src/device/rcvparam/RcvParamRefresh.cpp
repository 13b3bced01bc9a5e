// Parameter set: input frame rate and vertical-sync time.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/WideMath.h"

namespace {

// One table row: the index stored in the parameter set, the rate in Hz, and the frame length in
// ticks of 8 ns.
struct SFrameRateRow {
    uint8_t index;
    int rate;
    int vsync;
};

// Indexes without a row stand for 60 Hz with 2072000 ticks.
constexpr SFrameRateRow kFrameRates[] = {
    {1, 24, 5191949},   {2, 25, 4983616},   {3, 30, 4144000},   {4, 50, 2491808},
    {5, 60, 2072000},   {6, 100, 1241808},  {7, 116, 1068143},  {8, 120, 1033474},
    {9, 144, 859106},   {10, 240, 512641},  {13, 48, 2598752},  {14, 72, 1731301},
    {16, 75, 1661856},  {17, 90, 1384078},  {18, 96, 1297273},  {19, 125, 995190},
    {20, 150, 828523},  {21, 168, 739237},  {22, 175, 709475},  {23, 180, 689634},
    {24, 192, 646231},  {25, 200, 620190},  {26, 210, 590428},  {27, 225, 550745},
    {28, 250, 495190},  {29, 80, 1562500},  {30, 85, 1470588},  {31, 89, 1404494},
    {32, 130, 961538},  {33, 140, 892857},  {34, 160, 781250},  {35, 220, 568182},
    {36, 37, 3378378},  {37, 40, 3125000},  {38, 65, 1923077},  {39, 70, 1785714},
};

constexpr SFrameRateRow kDefaultRow = {5, 60, 2072000};

const SFrameRateRow& RowOfIndex(unsigned char index)
{
    if (index == 5)
        return kDefaultRow;
    for (const SFrameRateRow& row : kFrameRates) {
        if (row.index == index)
            return row;
    }
    return kDefaultRow;
}

} // namespace

void CHWParamRcvGeneral::SetParamFrameRate(unsigned char rate)
{
    // 60 is left out of the match and ends at index 5 below, as does a rate without a row; 75
    // gives index 16.
    for (const SFrameRateRow& row : kFrameRates) {
        if (row.rate == rate && row.rate != 60) {
            inputFrameRateIndex = row.index;
            return;
        }
    }
    inputFrameRateIndex = 5;
}

void CHWParamRcvGeneral::SetInPutFrameRateIndex(unsigned char index)
{
    // The index is stored even without a row: 11 stays 11 while videoFrameRate becomes 60.
    inputFrameRateIndex = index;
    videoFrameRate = float(RowOfIndex(index).rate);
}

void CHWParamRcvGeneral::GetFrameRateAndVsncTime(int& rate, int& vsync)
{
    const SFrameRateRow& row = RowOfIndex(GetInPutFrameRateIndex());
    rate = row.rate;
    vsync = row.vsync;
    if (shutterFrameMode != 2)
        return;
    float f = videoFrameRate;
    // Below 48 Hz the rate is multiplied: 24 becomes 72, 30 becomes 60, 50 stays.
    if (f <= 24.0f)
        f *= 3.0f;
    else if (f < 48.0f)
        f *= 2.0f;
    // The free rate comes from the file as a float: held at the int range
    // (0 for NaN) on the way to an integer rate.
    const int r = tq::SaturateDoubleTo<int>(f);
    // An unchanged rate keeps the table's ticks, which can differ from the formula: 60 Hz is
    // 2072000 here but 2075141 by GetVsyncNum.
    if (r != row.rate) {
        rate = r;
        vsync = GetVsyncNum(double(r));
    }
}

int CHWParamRcvGeneral::GetVsyncNum(double rate)
{
    if (rate < 1.0)
        return 0;
    // For 72 Hz the period is 1736111 ticks, less 4810 gives 1731301, the same as row 14.
    const int period = int(1e9 / (8.0 * rate));
    return period - (rate < 72.0 ? 8192 : 4810);
}

int CHWParamRcvGeneral::GetParamFrameMultiNum(float rate)
{
    // These limits match the ones in GetFrameRateAndVsncTime, so change both together.
    if (rate <= 24.0f)
        return 3;
    if (rate < 48.0f)
        return 2;
    return 1;
}
