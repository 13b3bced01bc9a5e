// Parameter set: gamma-calibration data (the four difference tables built
// from measured curves), the control screen's black level and the table
// index of a threshold value.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/GammaTableIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kInputSteps = 1024;   // measured input steps per colour
constexpr int kOutputSteps = 3072;  // measured output levels per colour
constexpr int kOutputStart = 1024;  // first output level of the identity
constexpr int kColours = 3;
// Differences closer to zero than this from below count as zero.
constexpr double kNegativeLimit = -1.1920929e-07;

// Fixed-point code of a difference: the whole part modulo 2^intBits times
// 64 plus the first six fraction bits, of |d|; negative differences as the
// two's complement in `width` bits. A non-finite difference gives 0.
uint32_t FixedPointCode(double d, int intBits, int width)
{
    if (!std::isfinite(d))
        return 0;
    const double magnitude = std::fabs(d);
    const double whole = std::floor(magnitude);
    const uint32_t wholeBits = uint32_t(std::fmod(whole, double(1u << intBits)));
    const uint32_t fraction = uint32_t((magnitude - whole) * 64.0);
    const uint32_t mask = (1u << width) - 1;
    uint32_t code = wholeBits * 64 + fraction;
    if (d < kNegativeLimit)
        code = (~code + 1) & mask;
    return code & mask;
}

void Write16(std::vector<uint8_t>& table, size_t entry, uint32_t value)
{
    table[2 * entry] = uint8_t(value >> 8);
    table[2 * entry + 1] = uint8_t(value);
}

} // namespace

void CHWParamRcvGeneral::SetGammaCalibrationEnable(bool on)
{
    gammaCaliFlags = uint8_t((gammaCaliFlags & ~0x03) | (on ? 0x02 : 0x00));
}

void CHWParamRcvGeneral::GrayDataConversion(int* gray, int grayCount, float* curve, int curveCount, int* values,
                                            int valuesCount)
{
    if (grayCount < kColours * kInputSteps || curveCount < kColours * kInputSteps
        || valuesCount < kColours * kOutputSteps || !gray || !curve || !values)
        return;

    const uint32_t step = 1u << std::min<int>(grayCaliStepExp, 2);
    // Entries per colour of table D: the input differences, then the output
    // differences.
    const size_t blockD = kInputSteps + kOutputSteps;
    for (int c = 0; c < kColours; ++c) {
        for (int j = 0; j < kInputSteps; ++j) {
            const size_t entry = size_t(c) * kInputSteps + j;
            Write16(grayCaliTableA, entry, (uint32_t(gray[entry]) - uint32_t(j)) & 0xFFFF);
            const double difference = double(curve[entry]) - j;
            Write16(grayCaliTableB, entry, FixedPointCode(difference, 9, 16));
            chipcalc::WriteGammaEntry(grayCaliTableD.data(), c * blockD + j, FixedPointCode(difference, 17, 24));
        }
        for (int k = 0; k < kOutputSteps; ++k) {
            const size_t entry = size_t(c) * kOutputSteps + k;
            const int64_t identity = kOutputStart + int64_t(k) * step;
            Write16(grayCaliTableC, entry, (uint32_t(values[entry]) - uint32_t(identity)) & 0xFFFF);
            const double difference = double(int64_t(values[entry]) - identity);
            chipcalc::WriteGammaEntry(grayCaliTableD.data(), c * blockD + kInputSteps + k,
                                      FixedPointCode(difference, 17, 24));
        }
    }
}

void CHWParamRcvGeneral::ModifyGammaCaliControlScreenGama(int value, int colour)
{
    const int shift = 24 - int(GetEditGammaBits());
    const uint32_t level = shift <= 0 ? uint32_t(value) : shift >= 32 ? 0 : uint32_t(value) << shift;
    // Entry 0 of red, green and blue sits at 0, green and blue.
    auto blackLevel = [&](std::vector<uint8_t>& table, int green, int blue) {
        uint8_t* data = table.data();
        GetOneGammaData(data, 0, 0);
        GetOneGammaData(data, 0, green);
        GetOneGammaData(data, 0, blue);
        if (colour == 0 || colour == 3)
            GetOneGammaData(data, level, 0);
        if (colour == 1 || colour == 3)
            GetOneGammaData(data, level, green);
        if (colour == 2 || colour == 3)
            GetOneGammaData(data, level, blue);
    };
    const unsigned char source = GetVideoSoureBit();
    if (source == 4)
        blackLevel(useEditedGamma12 ? gammaTable12Edited : gammaTable12, kGammaEntries12, 2 * kGammaEntries12);
    if (source == 2 || source == 4)
        blackLevel(useEditedGamma10 ? gammaTable10Edited : gammaTable10, kGammaEntries10,
                   kGammaEntries10 + kGammaEntries10 / 4);
    blackLevel(useEditedGamma8 ? gammaTable8Edited : gammaTable8, kGammaEntries8, kGammaEntries8 + kGammaEntries8 / 4);
}

int CHWParamRcvGeneral::GetRGBGammaTableIndexByThreshold(unsigned short value, int colour)
{
    uint32_t entries[3 * kGammaEntries8];
    GetGammaTable(entries);
    auto matches = [&](int position) { return (entries[position] & 0xFFFF) == value; };

    if (colour == 1) {
        for (int i = 0; i < kGammaEntries8; ++i)
            if (matches(i))
                return i;
        return 0;
    }
    if (colour != 2 && colour != 3)
        return 0;
    for (int i = 0; i < kGammaEntries8; ++i)
        if (matches(GetRGBGammaTableIndex((unsigned short)i, colour)))
            return i;
    return 0;
}

float CHWParamRcvGeneral::GetDoubleCaliThresholdByGammaValue(unsigned short value, int colour)
{
    return float(GetRGBGammaTableIndexByThreshold(value, colour) / 255.0);
}
