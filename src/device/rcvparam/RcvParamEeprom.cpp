// Parameter set: the brightness coefficient and thermal calibration blocks
// of the card's EEPROM image.
#include "rcvparam/RcvParamEeprom.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/WideMath.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace rcvparam {

void WriteBrightAdjCoef(int red, int green, int blue, uint8_t* out)
{
    if (!out)
        return;
    // Red is weighted in single precision, as the card's firmware does.
    const double s = double(float(red) * 0.299f) + double(green) * 0.587 + double(blue) * 0.114;
    int k = 0;
    if (s > 0.0) {
        const double q = 16777216.0 / s;
        k = q >= double(INT_MAX) ? INT_MAX : int(q);
    }
    tq::StoreU16BE(out, uint16_t(uint32_t(k) & 0xFFFF));
}

} // namespace rcvparam

namespace {

constexpr int kThermalBlockBytes = 22;

// A byte of a computed value, saturated to 0..255 (NaN gives 0).
uint8_t SaturatedByte(double v)
{
    return tq::SaturateDoubleTo<uint8_t>(v);
}

// Integer part and first decimal of a temperature.
void WriteDigits(float x, uint8_t* out)
{
    const double i = std::floor(double(x));
    out[0] = SaturatedByte(i);
    out[1] = SaturatedByte(std::floor((double(x) - i) * 10.0));
}

// Temperature code of 1 / diff (of 0 for a difference of at most 1e-6).
void WriteReciprocalCode(float diff, uint8_t* out)
{
    const float t = std::fabs(diff) <= 0.000001f ? 0.0f : 1.0f / diff;
    tq::StoreU16BE(out, CHWParamRcvGeneral::GetTemperatureSendData(t));
}

} // namespace

void CHWParamRcvGeneral::GetBrightAdjCoefForEeprom(unsigned char* out)
{
    if (!out)
        return;
    int red = 0, green = 0, blue = 0;
    GetGammaMaxValue(red, green, blue);
    rcvparam::WriteBrightAdjCoef(red, green, blue, out);
}

void CHWParamRcvGeneral::GetRcvThermalCaliInfoForEeprom(unsigned char* out, int size)
{
    if (!out || size < kThermalBlockBytes)
        return;
    // The record opens with three bytes (a little-endian word and a flag),
    // then the four temperatures.
    const SRcvThermalCaliParam record = GetThermalCaliInfo();
    const uint16_t word = record.word;
    float f[4];
    for (int i = 0; i < 4; ++i)
        f[i] = record.values[i];
    out[0] = uint8_t(word);
    out[1] = uint8_t(word >> 8);
    out[2] = thermalCaliEnable;
    out[3] = record.flag;
    WriteDigits(f[1], out + 4);
    WriteDigits(f[0], out + 6);
    WriteDigits(f[2], out + 8);
    WriteDigits(f[3], out + 10);
    WriteReciprocalCode(f[2] - f[0], out + 16);
    WriteReciprocalCode(f[3] - f[2], out + 18);
    WriteReciprocalCode(f[3] - f[0], out + 20);
}
