// The gamma tables of ordinary video: which calculation serves the driver
// chip (its own table or the common curve), the common curve, the maximum
// value and ceiling every table obeys, and the shown maximum gamma.
#include "chipcalc/GammaTableCalculator.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaChipCurve.h"
#include "chipcalc/GammaCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The gammaCalcMethod value that sends even a chip with its own table to the common curve.
// ResetShowDefaultMaxGamma tests it too, to keep a custom maximum.
constexpr uint8_t kGammaMethodCommon = 2;

// Chip ids the rules name.
constexpr unsigned short kChipLS9931 = 100;
constexpr unsigned short kChipLS9928 = 159;
constexpr unsigned short kChipICND2168 = 298;
constexpr unsigned short kChipICND2169 = 300;
constexpr unsigned short kChipCNS7363 = 302;
constexpr unsigned short kChipExICND2165 = 292;
constexpr unsigned short kChipExICN2055S = 294;

// A maximum truncated to an unsigned 32-bit value; negative and NaN give 0.
uint32_t TruncUnsigned(double m)
{
    // The clamp has to come before the cast: -1 cast directly would become 4294967295 and give a
    // huge ceiling.
    return uint32_t(std::max(chipcalc::Trunc(m), 0));
}

// Entry of the shown-gamma arrays for a shake mode: 2 for 6 bits, 1 for 2
// bits, 0 without shake.
int ShakeIndex(const chipcalc::SGammaShake& shake)
{
    if (!shake.on)
        return 0;
    // A shake depth other than 2 or 6 reads entry 0, the one without shake, although
    // CalMaxGammaValue still counts its bits in the shifts.
    return shake.bits == 6 ? 2 : shake.bits == 2 ? 1 : 0;
}

} // namespace

bool CGammaTableCalculator::IsUseCommonGammaCurve() const
{
    // The 8-bit and the high-bit calculation both ask this first, so one setting moves all three
    // tables to the common curve together.
    return !m_pParam->GetIsHasChipGammaTable() || m_pParam->gammaCalcMethod == kGammaMethodCommon;
}

// True for a chip outside the list below. CalMaxGammaValue then touches the caller's ceiling only
// for a custom maximum or shake; for a listed chip it always derives the ceiling from the maximum.
bool CGammaTableCalculator::IsShowGrayScaledChip() const
{
    const CHWParamRcvGeneral& p = *m_pParam;
    const bool ownScale = p.IsICN2053Series() || p.IsICN2055Series() || p.IsICN2200Series() || p.IsICND2112Type()
        || p.IsICND2263Series() || p.IsICND2152Series() || p.IsICND2260Series() || p.IsSC6660SeriesChip()
        || p.IsSC6618SeriesChip() || p.IsSC6618MultiChip() || p.IsDP5525Series() || p.IsCNS7153Type()
        || p.IsHX8864Series() || p.IsSM16389Series() || p.IsSM16388Series() || p.IsXM11202GSeries()
        || p.IsICND2168Series() || p.IsICND3065Series() || p.GetChipType() == kChipCNS7363;
    return !ownScale;
}

// Writes *max only when a branch matches, so the caller must store a default first. Branch order
// matters because one chip may answer to several series tests; keep it in step with CalGamaTable,
// or a table and its maximum may come from different chip rules.
void CGammaTableCalculator::GetChipMaxGammaValue(double* max)
{
    if (!max)
        return;
    CHWParamRcvGeneral& p = *m_pParam;
    const unsigned short type = p.GetChipType();
    const unsigned short ex = p.GetChipTypeEx();
    // The highest value of the chip's grey depth: level 14 gives 16383.
    auto fullScale = [&p]() { return std::ldexp(1.0, p.GetGrayLevel()) - 1.0; };

    // CNS7153 is kept out here so that it can reach the CNS branch further down.
    if (p.IsICN2053Series() && !p.IsCNS7153Type()) {
        *max = (p.IsFM6356Series() || p.IsFM6363Series()) ? GetFM6356MaxGammaValue() : GetICN2053MaxGammaValue();
    } else if (p.IsICN2055Series() || p.IsICN2200Series() || p.IsICND2168Series() || p.IsICND3065Series()) {
        // The series test goes first, then the extended id, then the chip id; the plain ICN2055
        // value is what remains.
        if (p.IsFM6565Series())
            *max = GetFM6565MaxGammaValue();
        else if (ex == kChipExICND2165 || ex == kChipExICN2055S)
            *max = GetICND2165MaxGammaValue();
        else if (type == kChipICND2168 || type == kChipICND2169)
            *max = GetICND2168MaxGammaValue();
        else
            *max = GetICN2055MaxGammaValue();
    } else if (p.IsICND2112Type()) {
        *max = GetICN2112MaxGammaValue();
    } else if (p.IsSC6660SeriesChip() || p.IsSC6618SeriesChip() || p.IsSC6618MultiChip()) {
        *max = GetSCChipMaxGammaValue();
    } else if (p.IsMBI5264Series() || p.IsDP3263Series()) {
        *max = fullScale();
    } else if (p.IsDP5525Series()) {
        *max = GetDP5525MaxGammaValue();
    } else if (p.IsCNS7153Type() || type == kChipCNS7363) {
        *max = GetCNSMaxGammaValue();
    } else if (p.IsHX8864Series()) {
        *max = GetHX8864MaxGammaValue();
    } else if (p.IsSM16389Series()) {
        *max = GetSM16389MaxGammaValue();
    } else if (p.IsSM16388Series()) {
        *max = GetSM16388MaxGammaValue();
    } else if (p.IsAXS6018Series()) {
        *max = GetAXS6018MaxGammaValue();
    } else if (p.IsICND2263Series() || p.IsXM11202GSeries() || p.IsICND2152Series() || p.IsICND2260Series()) {
        *max = fullScale();
    }
}

// The ceiling is input as well as output: its incoming value survives for a scaled chip without
// custom maximum or shake, so the caller must set it. Either pointer may be null.
void CGammaTableCalculator::CalMaxGammaValue(double* max, uint32_t* ceiling)
{
    CHWParamRcvGeneral& p = *m_pParam;
    const chipcalc::SGammaShake shake = chipcalc::ReadGammaShake(p);
    const int bits = int(shake.bits);
    const int k = ShakeIndex(shake);
    const int g = p.GetGrayLevel();
    const bool custom = p.showDefaultMaxGammaOn != 0;

    // Default for chips that GetChipMaxGammaValue leaves alone.
    double m = std::ldexp(1.0, g) - 1.0;
    GetChipMaxGammaValue(&m);
    // The chip's maximum is raised by the shake depth, while a custom one is taken as stored,
    // because ResetShowDefaultMaxGamma has already multiplied its entries by 4 and 64.
    if (!custom)
        m = std::ldexp(m, bits);
    else
        m = double(p.showDefaultMaxGamma[k]);

    uint32_t c = ceiling ? *ceiling : 0;
    if (IsShowGrayScaledChip()) {
        if (custom) {
            const int shown = p.GetShowGrayLevel(g);
            // The divisor is 1 when the shown level equals the grey level, and grows by one for
            // each level above it: shown 16 with g 14 divides by 3.
            m = chipcalc::FDiv(m, double(shown - g + 1));
            const unsigned n = chipcalc::GammaShift(24 - bits - g);
            // The maximum moves to the top bits and the n bits below it are filled with ones. With
            // m = 16383 and n = 10 the ceiling is 0xFFFFFF.
            c = (TruncUnsigned(m) << n) + ((uint32_t(1) << n) - 1);
        }
    } else {
        // The shift shrinks by as much as shake raised the chip's maximum, so the ceiling stays
        // the same: 16383 shifted by 8 and 65532 shifted by 6 both give 4194048.
        c = TruncUnsigned(m) << chipcalc::GammaShift(8 - bits);
    }

    if (shake.on) {
        // The ceiling loses the bits below the grey part; a ceiling without
        // a grey part stays 0 rather than wrapping to full brightness.
        const unsigned n = chipcalc::GammaShift(24 - g);
        // Taking 1 from the cleared value lowers the grey part by one step and fills the bits
        // below it. With g = 14, 0xFFFFFF becomes 0xFFFC00 and then 0xFFFBFF.
        const uint32_t grey = (c >> n) << n;
        c = grey == 0 ? 0 : grey - 1;
        // The limits keep a wild stored exponent away from integer overflow in -e. Each step of a
        // positive e halves the maximum; the ceiling is already fixed and does not follow.
        const int e = std::clamp(p.showDefaultStartGamma[k], -2000, 2000);
        m = std::ldexp(m, -e);
    }
    if (max)
        *max = m;
    if (ceiling)
        *ceiling = c;
}

// Refills the three custom maxima in the order ShakeIndex reads them: no shake, 2 bits, 6 bits.
void CGammaTableCalculator::ResetShowDefaultMaxGamma(double scale)
{
    CHWParamRcvGeneral& p = *m_pParam;
    // A custom maximum in use with the common curve is the user's setting and must survive the
    // reset.
    if (p.showDefaultMaxGammaOn && p.gammaCalcMethod == kGammaMethodCommon)
        return;
    double m = std::ldexp(1.0, p.GetEditGammaBits()) - 1.0;
    GetChipMaxGammaValue(&m);

    // Held in 64 bits so that 64 * b below cannot overflow.
    int64_t b = chipcalc::Trunc(m);
    double c = m;
    const unsigned short type = p.GetChipType();
    const chipcalc::SGammaShake shake = chipcalc::ReadGammaShake(p);
    if ((type == kChipLS9928 || type == kChipLS9931) && shake.on && (shake.bits == 2 || shake.bits == 6)) {
        // For these two chips the shake bits are taken out of the maximum first. With 2 bits,
        // 16383 becomes 4095, so entry 0 is 4095 and entry 1 is 16380 at scale 1.
        b = int64_t(uint32_t(b) >> shake.bits);
        c = double(b);
    }
    // Entry 0 scales c, which can keep a fraction of the maximum; the other two scale the whole
    // number b. With m = 100.5 and scale 2 they are 201, 800 and 12800.
    p.showDefaultMaxGamma[0] = chipcalc::Trunc(c * scale);
    p.showDefaultMaxGamma[1] = chipcalc::Trunc(double(4 * b) * scale);
    p.showDefaultMaxGamma[2] = chipcalc::Trunc(double(64 * b) * scale);
}

// Any width other than 8 or 10 selects the 12-bit table. The result can be null, so test it before
// writing.
uint8_t* CGammaTableCalculator::GammaTable(int bits) const
{
    CHWParamRcvGeneral& p = *m_pParam;
    if (bits == 8)
        return TableOrReport(p.gammaTable8, CHWParamRcvGeneral::kGammaTable8Bytes, "pGamaTable");
    if (bits == 10)
        return TableOrReport(p.gammaTable10, CHWParamRcvGeneral::kGammaTable10Bytes, "p10BitGamaTable");
    return TableOrReport(p.gammaTable12, CHWParamRcvGeneral::kGammaTable12Bytes, "p12BitGamaTable");
}

void CGammaTableCalculator::CalCommonGammaTable(int bits)
{
    uint8_t* table = GammaTable(bits);
    if (!table)
        return;
    CHWParamRcvGeneral& p = *m_pParam;
    double maximum = 0.0;
    // Full 24-bit scale, which CalMaxGammaValue keeps for a scaled chip without custom maximum or
    // shake.
    uint32_t ceiling = 0xFFFFFF;
    CalMaxGammaValue(&maximum, &ceiling);

    chipcalc::SCommonCurve curve;
    curve.bits = bits;
    curve.maximum = maximum;
    curve.ceiling = ceiling;
    curve.curveType = chipcalc::EffectiveCurveType(p);
    // The chip control factor serves as the exponent of the curve.
    curve.gamma = double(p.chipControlFactor);
    curve.dropLast = bits == 8 && p.IsNeedDropGrayWhenCalGammaTable();
    curve.grayLevel = p.GetGrayLevel();
    chipcalc::CommonGammaCurve(table, curve);
}

// The first matching test wins. An SC chip takes its own calculation only when its library object
// exists; otherwise it falls through, to the common curve if no later test matches.
void CGammaTableCalculator::CalGamaTable()
{
    CHWParamRcvGeneral& p = *m_pParam;
    const unsigned short type = p.GetChipType();
    const unsigned short ex = p.GetChipTypeEx();
    if (IsUseCommonGammaCurve()) {
        CalCommonGammaTable(8);
    } else if (p.IsSC6660SeriesChip() && p.GetSC6660Lib()) {
        CalGammaTableForSC6660();
    } else if (p.IsSC6618SeriesChip() && p.GetSC6618Lib()) {
        CalGammaTableForSC6618();
    } else if (p.IsSC6618MultiChip() && p.GetSC6618MultiLib()) {
        CalGammaTableForSC6618Multi();
    } else if (p.IsICN2053Series() && !p.IsCNS7153Type()) {
        if (p.IsFM6356Series() || p.IsFM6363Series())
            CalGammaTableForFM6356();
        else
            CalGammaTableForICN2053();
    } else if (p.IsICN2055Series() || p.IsICN2200Series() || p.IsICND2168Series() || p.IsICND3065Series()) {
        if (p.IsFM6565Series())
            CalGammaTableForFM6565();
        else if (ex == kChipExICND2165 || ex == kChipExICN2055S)
            CalGammaTableForICND2165();
        else if (type == kChipICND2168 || type == kChipICND2169)
            CalGammaTableForICND2168();
        else
            CalGammaTableForICN2055();
    } else if (p.IsICND2112Type()) {
        CalGammaTableForICN2112();
    } else if (p.IsCNS7153Type() || type == kChipCNS7363) {
        CalGammaTableForCNSChip();
    } else if (p.IsHX8864Series()) {
        CalGammaTableForHX8864();
    } else if (p.IsAXS6018Series()) {
        // Without its library object the AXS6018 keeps its table.
        CalGammaTableForAXS6018();
    } else {
        // Some chips, such as DP5525, have a maximum of their own but no calculation here;
        // CalMaxGammaValue still brings that maximum into the common curve.
        CalCommonGammaTable(8);
    }
}

// Chips whose 10- and 12-bit tables are expanded from their 8-bit table.
bool CGammaTableCalculator::IsHighBitFromEightBit() const
{
    // The 8-bit table must be up to date before the high-bit ones are made for these chips. The SC
    // chips count only with their library object, the same condition as in CalGamaTable.
    const CHWParamRcvGeneral& p = *m_pParam;
    return (p.IsSC6660SeriesChip() && p.GetSC6660Lib()) || (p.IsSC6618SeriesChip() && p.GetSC6618Lib())
        || (p.IsSC6618MultiChip() && p.GetSC6618MultiLib()) || p.IsFM6356Series() || p.IsHX8864Series()
        || p.IsCNS7153Type() || p.IsAXS6018Series() || p.IsFM6363Series();
}

// Chooses a method for the chip and runs it once; a null method stands for the common curve at the
// requested depth.
void CGammaTableCalculator::CalHighBitGamaTable(int bits)
{
    using C = CGammaTableCalculator;
    using Method = void (C::*)() const;
    const bool ten = bits == 10;
    auto pick = [ten](Method tenBits, Method twelveBits) { return ten ? tenBits : twelveBits; };

    CHWParamRcvGeneral& p = *m_pParam;
    const unsigned short type = p.GetChipType();
    const unsigned short ex = p.GetChipTypeEx();
    Method method = nullptr;
    // Must precede the chip tests, or a chip set to the common curve would get its own table. The
    // 8-bit expansion comes next and already takes CNS7153, so the ICN2053 test needs no
    // exclusion.
    if (IsUseCommonGammaCurve())
        method = nullptr;
    else if (IsHighBitFromEightBit())
        method = pick(&C::Cal10bitGammaTableFrom8bit, &C::Cal12bitGammaTableFrom8bit);
    else if (p.IsICN2053Series())
        method = pick(&C::Cal10bitGammaTableForICN2053, &C::Cal12bitGammaTableForICN2053);
    else if ((p.IsICN2055Series() || p.IsICN2200Series() || p.IsICND3065Series())
             && (ex == kChipExICND2165 || ex == kChipExICN2055S))
        method = pick(&C::Cal10bitGammaTableForICND2165, &C::Cal12bitGammaTableForICND2165);
    else if (p.IsICN2055Series() || p.IsICN2200Series() || p.IsICND3065Series())
        method = pick(&C::Cal10bitGammaTableForICN2055, &C::Cal12bitGammaTableForICN2055);
    else if (type == kChipICND2168 || type == kChipICND2169)
        method = pick(&C::Cal10bitGammaTableForICND2168, &C::Cal12bitGammaTableForICND2168);
    else if (p.IsICND2112Type())
        method = pick(&C::Cal10bitGammaTableForICN2112, &C::Cal12bitGammaTableForICN2112);

    if (method)
        (this->*method)();
    else
        CalCommonGammaTable(bits);
}

void CGammaTableCalculator::Cal10BitGamaTable()
{
    CalHighBitGamaTable(10);
}

void CGammaTableCalculator::Cal12BitGamaTable()
{
    CalHighBitGamaTable(12);
}
