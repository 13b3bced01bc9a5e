// HDR (PQ) and HLG gamma tables of the three depths and the default shift
// grey scale of the HDR tables.
//
// The HDR settings of a depth live in its 8-byte record: the peak
// luminance in bytes 0-3; for 8 and 10 bits the shift in byte 4, the
// custom-shift flag in byte 5, the at-least-1000-nits flag in byte 6 and
// the low-grey lift in byte 7; for 12 bits a 16-bit shift in bytes 4-5
// (kept equal to shiftGrayScale), the custom-shift flag in byte 6 and the
// at-least-1000-nits flag in byte 7, without a lift.
#include "chipcalc/GammaTableCalculator.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaChipCurve.h"
#include "chipcalc/GammaCurves.h"

#include <cmath>

namespace {

// Peak used for a record that holds none.
constexpr int32_t kDefaultPeakNits = 1000;

// Selector of the tone-mapping field of a depth.
unsigned char ToneMappingSelector(int bits)
{
    // Any depth other than 8 and 10 takes selector 4, the same fall-through to 12 bits as in the
    // functions below.
    return bits == 8 ? 0 : bits == 10 ? 2 : 4;
}

} // namespace

// The method is const but returns a writable reference into the parameter set, so a write through
// it changes the stored record. StoreHdrShift and CalHdrTable rely on this.
SHdrGammaParam& CGammaTableCalculator::HdrParam(int bits) const
{
    if (bits == 8)
        return m_pParam->hdr8Param;
    if (bits == 10)
        return m_pParam->hdr10Param;
    return m_pParam->hdr12Param;
}

// The same three fields change meaning with the depth. At 8 and 10 bits scale packs two values:
// 0x0120 is a shift of 32 (low byte) with the custom-shift flag set (high byte). At 12 bits the
// same 0x0120 is simply a shift of 288, and the flags sit one field further on.
CGammaTableCalculator::SHdrSettings CGammaTableCalculator::ReadHdrSettings(int bits) const
{
    const SHdrGammaParam& p = HdrParam(bits);
    SHdrSettings s;
    s.peak = int32_t(p.peakLuminance);
    if (bits == 12) {
        s.shift = p.scale;
        s.customShift = p.limitFlag != 0;
        s.minPeak1000 = p.mode != 0;
        s.lowGrayLift = false;
    } else {
        s.shift = p.scale & 0xFF;
        s.customShift = (p.scale >> 8) != 0;
        s.minPeak1000 = p.limitFlag != 0;
        s.lowGrayLift = p.mode != 0;
    }
    return s;
}

// At 12 bits both copies of the shift are written together, because they have to stay equal.
void CGammaTableCalculator::StoreHdrShift(int bits, int shift) const
{
    SHdrGammaParam& p = HdrParam(bits);
    if (bits == 12) {
        p.scale = uint16_t(shift);
        m_pParam->shiftGrayScale = uint16_t(shift);
    } else {
        // Only the low byte is replaced, so the custom-shift flag in the high byte survives:
        // 0x0120 with a new shift of 0x30 becomes 0x0130.
        p.scale = uint16_t((p.scale & 0xFF00) | (shift & 0xFF));
    }
}

void CGammaTableCalculator::HdrMaxGammaValue(double& maximum, uint32_t& ceiling)
{
    // These are start values that CalMaxGammaValue receives by pointer and may change; a grey
    // level of 16 starts at 65535.
    maximum = std::round(std::ldexp(1.0, m_pParam->GetGrayLevel()) - 1.0);
    ceiling = 0xFFFFFF;
    CalMaxGammaValue(&maximum, &ceiling);
}

// Computes the default shift and also stores it in the record of the depth, replacing the shift
// held there. The custom-shift flag is left as it was, so a record marked custom goes on using its
// shift, now the default one.
int CGammaTableCalculator::SetDefaultShiftGrayScale(int bits)
{
    CHWParamRcvGeneral& p = *m_pParam;
    const int shakeBits = int(chipcalc::ReadGammaShake(p).bits);
    const int g = p.GetGrayLevel();
    double maximum = 0.0;
    uint32_t ceiling = 0;
    HdrMaxGammaValue(maximum, ceiling);
    const bool byCeiling = p.IsICN2053Series() || p.IsICN2200Series() || p.IsICN2055Series() || p.IsICND3065Series();
    const int s = chipcalc::DefaultShiftGrayScale(bits, ceiling, shakeBits, byCeiling, g);
    StoreHdrShift(bits, s);
    return s;
}

int CGammaTableCalculator::SetDefaultShiftGrayScale8bit()
{
    return SetDefaultShiftGrayScale(8);
}

int CGammaTableCalculator::SetDefaultShiftGrayScale10bit()
{
    return SetDefaultShiftGrayScale(10);
}

int CGammaTableCalculator::SetDefaultShiftGrayScale12bit()
{
    return SetDefaultShiftGrayScale(12);
}

uint8_t* CGammaTableCalculator::HdrTable(int bits) const
{
    CHWParamRcvGeneral& p = *m_pParam;
    if (bits == 8)
        return TableOrReport(p.hdrTable8, CHWParamRcvGeneral::kGammaTable8Bytes, "pHDR8bitGammaTable");
    if (bits == 10)
        return TableOrReport(p.hdrTable10, CHWParamRcvGeneral::kGammaTable10Bytes, "pHDR10bitGammaTable");
    return TableOrReport(p.hdrTable12, CHWParamRcvGeneral::kGammaTable12Bytes, "pHDR12bitGammaTable");
}

uint8_t* CGammaTableCalculator::HlgTable(int bits) const
{
    CHWParamRcvGeneral& p = *m_pParam;
    if (bits == 8)
        return TableOrReport(p.hlgTable8, CHWParamRcvGeneral::kGammaTable8Bytes, "pHLG8bitGammaTable");
    if (bits == 10)
        return TableOrReport(p.hlgTable10, CHWParamRcvGeneral::kGammaTable10Bytes, "pHLG10bitGammaTable");
    return TableOrReport(p.hlgTable12, CHWParamRcvGeneral::kGammaTable12Bytes, "pHLG12bitGammaTable");
}

// Beyond filling the table this can change the parameter set: a peak of 0 is replaced by the
// default in the record, and a shift that is not custom is recomputed and stored. Nothing is
// changed when the table is not available.
void CGammaTableCalculator::CalHdrTable(int bits)
{
    uint8_t* table = HdrTable(bits);
    if (!table)
        return;
    CHWParamRcvGeneral& p = *m_pParam;
    double maximum = 0.0;
    uint32_t ceiling = 0;
    HdrMaxGammaValue(maximum, ceiling);

    const SHdrSettings s = ReadHdrSettings(bits);
    int32_t peak = s.peak;
    if (peak == 0) {
        HdrParam(bits).peakLuminance = uint32_t(kDefaultPeakNits);
        peak = kDefaultPeakNits;
    } else if (s.minPeak1000 && peak < kDefaultPeakNits) {
        // Only the curve sees the raised peak. A record of 600 nits with the flag set is drawn
        // with 1000 but still holds 600.
        peak = kDefaultPeakNits;
    }
    const int shift = s.customShift ? s.shift : SetDefaultShiftGrayScale(bits);
    // Starting at 0 means no tone mapping if the call leaves the value alone.
    unsigned char mode = 0;
    p.GetIsEnableToneMapping(ToneMappingSelector(bits), mode);

    chipcalc::SHdrCurve curve;
    curve.bits = bits;
    curve.maximum = chipcalc::Trunc(maximum);
    curve.ceiling = ceiling;
    curve.peak = double(peak);
    curve.shift = shift;
    curve.gamma = double(p.chipControlFactor);
    curve.followGamma = p.pqFollowGamma != 0;
    curve.toneMapping = mode;
    curve.lowGrayLift = s.lowGrayLift;
    chipcalc::HdrGammaCurve(table, curve);
}

// Takes nothing from the HDR records. Of the two values of the maximum rule only the ceiling goes
// into the curve, and only the 8-bit table can have its last entry lowered.
void CGammaTableCalculator::CalHlgTable(int bits)
{
    uint8_t* table = HlgTable(bits);
    if (!table)
        return;
    CHWParamRcvGeneral& p = *m_pParam;
    double maximum = 0.0;
    uint32_t ceiling = 0;
    HdrMaxGammaValue(maximum, ceiling);

    chipcalc::SHlgCurve curve;
    curve.bits = bits;
    curve.ceiling = ceiling;
    curve.gamma = double(p.chipControlFactor);
    curve.followGamma = p.hlgFollowGamma != 0;
    curve.dropLast = bits == 8 && p.IsNeedDropGrayWhenCalGammaTable();
    curve.grayLevel = p.GetGrayLevel();
    chipcalc::HlgGammaCurve(table, curve);
}

void CGammaTableCalculator::CalHDR8bitGamaTable()
{
    CalHdrTable(8);
}

void CGammaTableCalculator::CalHDR10bitGamaTable()
{
    CalHdrTable(10);
}

void CGammaTableCalculator::CalHDR12bitGamaTable()
{
    CalHdrTable(12);
}

void CGammaTableCalculator::CalHLG8bitGamaTable()
{
    CalHlgTable(8);
}

void CGammaTableCalculator::CalHLG10bitGamaTable()
{
    CalHlgTable(10);
}

void CGammaTableCalculator::CalHLG12bitGamaTable()
{
    CalHlgTable(12);
}
