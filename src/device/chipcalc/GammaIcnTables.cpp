// Gamma tables of the ICN family: curves from the vendor's gamma library
// (built-in generators for the FM6356 and FM6363 members of the ICN2053
// series), adjusted for the screen shake, limited and written at 8, 10 or
// 12 bits.
#include "chipcalc/GammaTableCalculator.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaChipCurve.h"
#include "chipcalc/GammaCurveGenerator.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chip/ICN2053Lib.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace chipcalc;

namespace {

// What every ICN call reads of the parameter set.
struct SIcnSettings {
    int bits = 8;
    size_t entries = 256;
    double gamma = 0.0;
    SGammaShake shake;
};

// Gathers the settings once, so that the curve, the shake step and the output of a table work with
// the same depth, gamma and shake.
SIcnSettings ReadIcnSettings(const CHWParamRcvGeneral& param, int bits)
{
    SIcnSettings s;
    s.bits = bits;
    s.entries = size_t(GammaEntriesPerColour(bits));
    s.gamma = GammaExponent(param);
    s.shake = ReadGammaShake(param);
    return s;
}

// Grey count of the ICN2053 and ICND2112 calls: the grey levels scaled by
// the bright level.
int IcnCount(CHWParamRcvGeneral& param, int bright)
{
    // The bright level is a percentage: with a shift of 14, a level of 100 gives 16383 and a level
    // of 200 gives 32766. The result can thus pass the range of the grey level; Icn2112Curve caps
    // it for its own use.
    const int gray = param.GetGrayLevel();
    const float levels = float((int64_t(1) << GammaShift(gray)) - 1);
    return Round(double(levels * (float(bright) / 100.0f)));
}

// The top two bits of custom byte 3, while IcnFlag takes bit 3 of the same byte: 0x48 gives mode 1
// and flag 1.
int IcnMode(const CHWParamRcvGeneral& param)
{
    return param.GetChipCustom().bytes[3] >> 6;
}

int IcnFlag(const CHWParamRcvGeneral& param)
{
    return (param.GetChipCustom().bytes[3] >> 3) & 1;
}

// The curve widened for the screen shake by the library, when the shake is
// on and the curve reaches above 0.
void ShakeStep(CICN2053Lib& lib, std::vector<int>& curve, const SIcnSettings& s, double x)
{
    // The top entry is read before the call, since the library works on the curve in place and
    // needs the old top as an argument. The curve must not be empty here.
    const int last = curve.back();
    if (s.shake.on && last > 0)
        lib.NbitGamma(curve.data(), s.bits, int(s.shake.bits) + 16, last, x);
}

void Output(uint8_t* table, const std::vector<int>& curve, const SIcnSettings& s)
{
    StoreChipCurve(table, s.bits, s.shake.bits, [&curve](size_t i) { return CurveTimes256(curve[i]); });
}

// Output with every curve value above the chip's limit lowered to it: four
// times the span times the steps, at most 65535, widened by the shake bits.
void LimitedOutput(uint8_t* table, std::vector<int>& curve, const SIcnSettings& s, int steps, int span)
{
    // With 31 steps and a span of 63 the limit is 4 * 63 * 32 = 8064; with 127 and 255 the product
    // 130560 is held at 65535. A span of 0 gives a limit of 0.
    int64_t limit = std::min<int64_t>(4 * int64_t(span) * (int64_t(steps) + 1), 65535);
    // The limit is widened after the cap of 65535, because the shake step has already widened the
    // curve by the same bits. Capping afterwards would cut the widened values back to the plain
    // 16-bit range.
    if (s.shake.on)
        limit <<= GammaShift(int(s.shake.bits));
    for (int& v : curve)
        if (v > limit)
            v = int(limit);
    Output(table, curve, s);
}

// --- ICN2053 series ---------------------------------------------------------------

void Icn2053Table(CHWParamRcvGeneral& param, int bits)
{
    // A table that is not available ends the call before any curve is made; the other table
    // functions here start the same way.
    uint8_t* table = GammaTableOfDepth(param, bits);
    if (!table)
        return;
    const SIcnSettings s = ReadIcnSettings(param, bits);
    const int count = IcnCount(param, IcnBrightLevel(param));
    const int groups = IcnGroups(param);
    const int mode = IcnMode(param);
    const int flag = IcnFlag(param);
    std::vector<int> curve(s.entries, 0);
    CICN2053Lib lib;

    // The order of the tests matters: an FM6363 chip may also count as ICND2163 type, so it is
    // excluded here to reach its generator in the next branch. The scan mode is looked at only
    // when no chip test has matched.
    if (param.IsICND2163Type() && !param.IsFM6363Series()) {
        // The library's seventh argument is 1 only for the 10-bit table with the shake on; 8 and
        // 12 bits pass 0.
        const int seventh = bits == 10 && s.shake.on ? 1 : 0;
        lib.Gamma_Icn2163_Compatible_Series_Variable_Mode(curve.data(), bits, count, groups, mode, flag, seventh,
                                                          s.gamma, 1);
        ShakeStep(lib, curve, s, s.gamma);
    } else if (param.IsFM6356Series() || param.IsFM6363Series()) {
        // The generators make their curve without the shake step.
        CGammaCurveGenerator generator;
        // The generators take the groups divided by 60 in whole numbers, so 3840 becomes 64 and a
        // remainder is dropped. The library calls in the other branches get the undivided number.
        generator.Init();
        if (param.IsFM6356Series())
            generator.GammaV1(curve.data(), bits, groups / 60, s.gamma);
        else
            generator.Gamma6526(curve.data(), bits, groups / 60, s.gamma);
    } else if (param.GetScanMode() < 8) {
        lib.ExtendedGamma_Variable_BitWidth_Exponent_Mode(curve.data(), bits, count, groups, mode, flag, 0, s.gamma,
                                                          1);
        // The last argument of the shake step is the gamma at 8 bits but 0 at the deeper depths,
        // unlike the ICND2163 branch, which passes the gamma at each depth.
        ShakeStep(lib, curve, s, bits == 8 ? s.gamma : 0.0);
    } else {
        // Without the adjust flag the library call takes no exponent, so the gamma setting has no
        // influence on the curve in this case.
        if (param.gammaExponentAdjust)
            lib.ExtendedGamma_Variable_BitWidth_Exponent(curve.data(), bits, count, groups, mode, flag, 0, s.gamma);
        else
            lib.ExtendedGamma_Variable_BitWidth(curve.data(), bits, count, groups, mode, flag, 0);
        ShakeStep(lib, curve, s, 0.0);
    }
    // The curve goes out without the steps-and-span limit that the ICND2165, ICND2168 and ICN2055
    // tables apply.
    Output(table, curve, s);
}

// --- ICND2165 and ICN2055S --------------------------------------------------------

void Icnd2165Curve(CICN2053Lib& lib, const CHWParamRcvGeneral& param, std::vector<int>& curve, int bits,
                   double gamma, int& steps, int& span)
{
    // Steps (0 to 127, the low seven bits) and span are handed back to the caller, because
    // LimitedOutput must build its limit from the same values that shaped the curve.
    const SChipCustomPlus plus = param.GetChipCustomPlus();
    steps = plus.bytes[5] & 0x7F;
    span = plus.bytes[21];
    lib.GammaV3_Variable_BitWidth_Exponent(curve.data(), bits, steps, span, 0, gamma);
}

void Icnd2165Table(CHWParamRcvGeneral& param, int bits)
{
    uint8_t* table = GammaTableOfDepth(param, bits);
    if (!table)
        return;
    const SIcnSettings s = ReadIcnSettings(param, bits);
    std::vector<int> curve(s.entries, 0);
    CICN2053Lib lib;
    int steps = 0, span = 0;
    Icnd2165Curve(lib, param, curve, bits, s.gamma, steps, span);
    // The shake step has to come before the limit, as LimitedOutput expects a curve that is
    // already widened when the shake is on.
    ShakeStep(lib, curve, s, 0.0);
    LimitedOutput(table, curve, s, steps, span);
}

// --- ICND2168 and ICND2169 --------------------------------------------------------

// The 8-bit curve of the ICND2168 itself never passes 8191.
constexpr int kIcnd2168Top = 8191;

void Icnd2168Curve(CICN2053Lib& lib, const CHWParamRcvGeneral& param, std::vector<int>& curve, int bits,
                   double gamma, int& steps, int& span)
{
    const int type = param.GetChipType();
    steps = 0;
    span = 0;
    // Only these two chip types read steps and span from the parameter set; the others keep 0 for
    // both.
    if (type == 298 || type == 300) {
        const SChipGrobalConfig global = param.GetChipGrobalConfig();
        uint8_t globalBytes[sizeof global];
        // The configuration is copied into plain bytes so that its fourth byte can be read by
        // position, whatever the fields of the struct are.
        std::memcpy(globalBytes, &global, sizeof global);
        steps = param.GetChipCustom().bytes[7] & 0x7F;
        span = globalBytes[3];
    }
    lib.GammaV2_Variable_BitWidth_Exponent(curve.data(), bits, steps, span, 0, gamma);
    // The cap applies to the plain curve, before any shake step, and so also bounds what
    // GetICND2168MaxGammaValue returns for this chip type. At 10 and 12 bits the curve is left as
    // the library made it.
    if (bits == 8 && type == 298)
        for (int& v : curve)
            v = std::min(v, kIcnd2168Top);
}

void Icnd2168Table(CHWParamRcvGeneral& param, int bits)
{
    uint8_t* table = GammaTableOfDepth(param, bits);
    if (!table)
        return;
    const SIcnSettings s = ReadIcnSettings(param, bits);
    std::vector<int> curve(s.entries, 0);
    CICN2053Lib lib;
    int steps = 0, span = 0;
    Icnd2168Curve(lib, param, curve, bits, s.gamma, steps, span);
    ShakeStep(lib, curve, s, 0.0);
    LimitedOutput(table, curve, s, steps, span);
}

// --- ICN2055, ICN2076, ICN2200 and ICND3065 ----------------------------------------

// Steps and span of the ICN2055 family's curve; the ICND3065 reads its
// register set only where withIcnd3065 is set (the 8-bit table and the
// maximum), elsewhere Plus bytes 5 and 21 as the ICN2055.
void Icn2055StepsSpan(const CHWParamRcvGeneral& param, bool withIcnd3065, int& steps, int& span)
{
    // The series are tested in turn and the first match decides. Steps are cut to seven bits in
    // the branches that read Plus bytes, and span is a whole byte.
    const SChipCustomPlus plus = param.GetChipCustomPlus();
    if (param.IsICN2076Series()) {
        steps = plus.bytes[1] & 0x7F;
        span = plus.bytes[11];
    } else if (param.IsICN2200Series()) {
        steps = plus.bytes[6] & 0x7F;
        span = plus.bytes[11];
    } else if (withIcnd3065 && param.IsICND3065Series()) {
        const CICND3065ChipData reg = param.GetICND3065RegData();
        // The register holds a count, while the limit multiplies by steps + 1: a count of 32 gives
        // 31 steps and a factor of 32 again.
        steps = reg.GetReg3Count() - 1;
        // Held to 255 so that the span keeps the one-byte range it has in the other branches.
        span = std::min(reg.GetReg7TimesMultiplier(), 255);
    } else {
        steps = plus.bytes[5] & 0x7F;
        span = plus.bytes[21];
    }
}

void Icn2055Table(CHWParamRcvGeneral& param, int bits)
{
    uint8_t* table = GammaTableOfDepth(param, bits);
    if (!table)
        return;
    RefreshOf(param); // asked for its side effects only
    const SIcnSettings s = ReadIcnSettings(param, bits);
    int steps = 0, span = 0;
    // Only the 8-bit table lets the ICND3065 use its registers, in line with
    // GetICN2055MaxGammaValue, which passes true.
    Icn2055StepsSpan(param, bits == 8, steps, span);
    std::vector<int> curve(s.entries, 0);
    CICN2053Lib lib;
    if (param.gammaExponentAdjust)
        lib.GammaV2_Variable_BitWidth_Exponent(curve.data(), bits, steps, span, 0, s.gamma);
    else
        lib.GammaV2_Variable_BitWidth(curve.data(), bits, steps, span, 0);
    ShakeStep(lib, curve, s, 0.0);
    LimitedOutput(table, curve, s, steps, span);
}

// --- ICND2112-compatible chips -------------------------------------------------------

// The ICND2112 curve: grey count (at most 65534), groups from the refresh
// and span from the grey level.
void Icn2112Curve(CICN2053Lib& lib, CHWParamRcvGeneral& param, std::vector<int>& curve, int bits, double gamma,
                  int sixth)
{
    // At a bright level of 200 and a shift of 16 the count would be 131070; the cap brings it to
    // 65534.
    const int count = std::min(IcnCount(param, IcnBrightLevel(param)), 65534);
    const int r = RefreshOf(param);
    // Keeps the groups between 1 and 256: below 60 the division would give 0, and 15419 is the
    // last refresh for which it gives 256 (15420 / 60 is 257).
    const int groups = r < 60 ? 1 : r <= 15419 ? r / 60 : 256;
    const int gray = param.GetGrayLevel();
    // Levels 13 to 15 give 2^(level - 8); every other level, the lower ones included, gives 256.
    const int span = gray == 13 ? 32 : gray == 14 ? 64 : gray == 15 ? 128 : 256;
    lib.Gamma_Icn2112_Compatible_Series(curve.data(), bits, count, groups, span, sixth, gamma);
}

void Icn2112Table(CHWParamRcvGeneral& param, int bits)
{
    uint8_t* table = GammaTableOfDepth(param, bits);
    if (!table)
        return;
    const SIcnSettings s = ReadIcnSettings(param, bits);
    std::vector<int> curve(s.entries, 0);
    CICN2053Lib lib;
    // The sixth argument is set only for the deeper tables with the shake on; the 8-bit table
    // passes 0, as does GetICN2112MaxGammaValue.
    Icn2112Curve(lib, param, curve, bits, s.gamma, bits != 8 && s.shake.on ? 1 : 0);
    ShakeStep(lib, curve, s, s.gamma);
    // The curve is in grey steps: 8 bits up at 8 bits, up to 24 bits at the
    // deeper depths.
    const int up = bits == 8 ? 8 : 24 - param.GetGrayLevel();
    // At grey level 14 the deeper tables use a shift of 10, which takes a top step of 16383 to
    // 0xFFFC00, just inside 24 bits. The callback reads the curve by reference, so the curve must
    // outlive the call.
    StoreChipCurve(table, bits, s.shake.bits, [&curve, up](size_t i) { return ShiftCurveUp(curve[i], up); });
}

} // namespace

// Const covers only the calculator itself: the table written belongs to the parameter set behind
// m_pParam.
void CGammaTableCalculator::CalGammaTableForICN2053() const
{
    Icn2053Table(*m_pParam, 8);
}

void CGammaTableCalculator::Cal10bitGammaTableForICN2053() const
{
    Icn2053Table(*m_pParam, 10);
}

void CGammaTableCalculator::Cal12bitGammaTableForICN2053() const
{
    Icn2053Table(*m_pParam, 12);
}

void CGammaTableCalculator::CalGammaTableForICND2165() const
{
    Icnd2165Table(*m_pParam, 8);
}

void CGammaTableCalculator::Cal10bitGammaTableForICND2165() const
{
    Icnd2165Table(*m_pParam, 10);
}

void CGammaTableCalculator::Cal12bitGammaTableForICND2165() const
{
    Icnd2165Table(*m_pParam, 12);
}

void CGammaTableCalculator::CalGammaTableForICND2168() const
{
    Icnd2168Table(*m_pParam, 8);
}

void CGammaTableCalculator::Cal10bitGammaTableForICND2168() const
{
    Icnd2168Table(*m_pParam, 10);
}

void CGammaTableCalculator::Cal12bitGammaTableForICND2168() const
{
    Icnd2168Table(*m_pParam, 12);
}

// --- Maxima: the last entry of the 8-bit curve -------------------------------------

int CGammaTableCalculator::GetICN2053MaxGammaValue() const
{
    // Reads count, groups, mode and flag as Icn2053Table does, but asks the library for a plain
    // 8-bit curve without shake step, generators or scan mode. The result therefore need not equal
    // the last entry of the table.
    CHWParamRcvGeneral& param = *m_pParam;
    const int count = IcnCount(param, IcnBrightLevel(param));
    const int groups = IcnGroups(param);
    const int mode = IcnMode(param);
    const int flag = IcnFlag(param);
    std::vector<int> curve(256, 0);
    CICN2053Lib lib;
    if (param.IsICND2163Type())
        lib.Gamma_Icn2163_Compatible_Series(curve.data(), 8, count, groups, mode, flag, 0, GammaExponent(param));
    else
        lib.Gamma(curve.data(), count, groups, mode, flag);
    return curve.back();
}

int CGammaTableCalculator::GetICND2165MaxGammaValue() const
{
    std::vector<int> curve(256, 0);
    CICN2053Lib lib;
    int steps = 0, span = 0;
    // Steps and span are only needed to make the call; the value returned is the bare end of the
    // curve, neither widened nor limited.
    Icnd2165Curve(lib, *m_pParam, curve, 8, GammaExponent(*m_pParam), steps, span);
    return curve.back();
}

int CGammaTableCalculator::GetICND2168MaxGammaValue() const
{
    std::vector<int> curve(256, 0);
    CICN2053Lib lib;
    int steps = 0, span = 0;
    Icnd2168Curve(lib, *m_pParam, curve, 8, GammaExponent(*m_pParam), steps, span);
    return curve.back();
}

void CGammaTableCalculator::CalGammaTableForICN2055() const
{
    Icn2055Table(*m_pParam, 8);
}

void CGammaTableCalculator::Cal10bitGammaTableForICN2055() const
{
    Icn2055Table(*m_pParam, 10);
}

void CGammaTableCalculator::Cal12bitGammaTableForICN2055() const
{
    Icn2055Table(*m_pParam, 12);
}

void CGammaTableCalculator::CalGammaTableForICN2112() const
{
    Icn2112Table(*m_pParam, 8);
}

void CGammaTableCalculator::Cal10bitGammaTableForICN2112() const
{
    Icn2112Table(*m_pParam, 10);
}

void CGammaTableCalculator::Cal12bitGammaTableForICN2112() const
{
    Icn2112Table(*m_pParam, 12);
}

int CGammaTableCalculator::GetICN2055MaxGammaValue() const
{
    RefreshOf(*m_pParam); // asked for its side effects only
    int steps = 0, span = 0;
    // Passing true makes the ICND3065 use its registers, so steps and span match those of the
    // 8-bit table.
    Icn2055StepsSpan(*m_pParam, true, steps, span);
    std::vector<int> curve(256, 0);
    CICN2053Lib lib;
    // This call has no exponent, so the result does not depend on the gamma setting even when
    // gammaExponentAdjust is set.
    lib.GammaV2(curve.data(), steps, span);
    return curve.back();
}

int CGammaTableCalculator::GetICN2112MaxGammaValue() const
{
    std::vector<int> curve(256, 0);
    CICN2053Lib lib;
    // The value returned is in grey steps, before the upward shift that Icn2112Table applies when
    // it stores the curve.
    Icn2112Curve(lib, *m_pParam, curve, 8, GammaExponent(*m_pParam), 0);
    return curve.back();
}
