// Gamma tables of the chips whose curve comes from a vendor library object
// of the parameter set (SC6660, SC6618, SC6618-multi, AXS6018) or from the
// built-in generators (FM6565, FM6356, FM6363), their maxima, and the 10-
// and 12-bit tables these chips interpolate from their 8-bit table.
#include "chipcalc/GammaTableCalculator.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaChipCurve.h"
#include "chipcalc/GammaCurveGenerator.h"
#include "chipcalc/GammaOptimizer.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/UserDirs.h"
#include "chip/AXS6018Lib.h"
#include "chip/CNSGammaTableLib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace chipcalc;

namespace {

// Builds the 8-bit gamma table of each chip family and computes the largest value of its curve. A
// builder fetches the library object where one is needed, then the table, lets a library or
// generator fill a zeroed 256-entry curve, and scales that to 24-bit entries with the shake bits
// taken off. The maximum functions rebuild the curve or work from registers; they do not read the
// stored table, so they can be called before it is built. Overloads taking a gamma and a buffer
// write only to that buffer. A missing library or table ends a builder before anything is written.
constexpr int kCurveEntries = 256;
// The SC6618-multi library fills three colour planes of 256.
constexpr int kMultiCurveEntries = 768;
// Entries of green and of blue a caller's 1152-byte buffer holds.
constexpr int kCallerQuarter = 64;

// Used where a product is formed in 64 bits but must be passed on as an int: values outside the
// int range stop at its ends and do not wrap.
int SaturatedInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The SC libraries read the curve types 0, 1 and 2 as their own modes;
// other types make no call. Returns whether create was called, and its
// result through result.
template <class Create>
bool CreateScCurve(int curveType, double gamma, int start, int step, int top, Create create, int& result)
{
    switch (curveType) {
    case 0:
        result = create(gamma, start, step, top, 0);
        return true;
    case 1:
        // Type 1 shares mode 0 with type 0 and differs only in the doubled start and step: 10 and
        // 3 go in as 20 and 6. Doubling in 64 bits lets a start of 1500000000 end at INT_MAX where
        // an int product would overflow.
        result = create(gamma, SaturatedInt(2 * int64_t(start)), SaturatedInt(2 * int64_t(step)), top, 0);
        return true;
    case 2:
        result = create(gamma, start, step, top, 3);
        return true;
    default:
        // Neither the curve nor result has been touched here, so the caller's zeroed curve is what
        // gets stored.
        return false;
    }
}

// The top value widened by the shake bits (all ones below them).
float ShakeTop(float top, const SGammaShake& shake)
{
    if (!shake.on)
        return top;
    // With 2 shake bits the scale is 4 and a top of 1000 becomes 4003. The entry is later 4003 x
    // 256 >> 2 = 256192, which is 1000.75 x 256: the shift removes the widening and the extra bits
    // survive as a fraction.
    const float scale = float(1u << GammaShift(int(shake.bits)));
    return top * scale + scale - 1.0f;
}

// A 256-entry curve into a caller's buffer: the 256 red entries and the
// first 64 again at bytes 768 and 960 (where the grid keeps the first
// quarters of green and blue).
void StoreCallerCurve(uint8_t* table, const int* curve, unsigned shakeBits)
{
    for (int i = 0; i < kCurveEntries; ++i)
        WriteGammaEntry(table, size_t(i), ChipGammaEntry(CurveTimes256(curve[i]), shakeBits));
    // An entry takes 3 bytes, so 192 bytes are 64 entries. The second copy ends at byte 1152,
    // which is the least size the caller's buffer may have.
    std::copy(table, table + 192, table + 768);
    std::copy(table, table + 192, table + 960);
}

void Store8BitCurve(uint8_t* table, const int* curve, unsigned shakeBits)
{
    // The curve holds whole chip units, and the factor 256 moves them to the 24-bit scale of the
    // entries. One curve serves all three colours here; chips with a curve per colour must write
    // their entries themselves.
    StoreChipCurve(table, 8, shakeBits, [curve](size_t i) { return CurveTimes256(curve[i]); });
}

// The SC6660 library's curve for a gamma; false without a call.
bool Sc6660Curve(CSC6660Lib& lib, int curveType, double gamma, const SGammaShake* shake, int* curve, int& result)
{
    int bright = 0, limit = 0, max = 0, start = 0, step = 0;
    lib.GetBrightness(&bright);
    lib.GetBrightnessLimit(&limit);
    lib.GetGammaMax(&max);
    lib.GetGammaStart(&start);
    lib.GetGammaStep(&step);
    // Brightness and limit are percentages applied one after the other: a maximum of 4000 at 50
    // and 50 gives a top of 1000. The shake widening has to follow this scaling, because its low
    // bits are meant to be all ones in the final top.
    float top = float(max) * (float(bright) / 100.0f) * (float(limit) / 100.0f);
    if (shake)
        top = ShakeTop(top, *shake);
    // The lambda puts the curve pointer last, where this library expects it, so that CreateScCurve
    // can serve all three SC libraries. The library writes straight into curve, which needs room
    // for 256 values.
    return CreateScCurve(curveType, gamma, start, step, Trunc(top),
                         [&lib, curve](double g, int s, int t, int v, int mode) {
                             return lib.CreateGammaTable(g, s, t, v, mode, curve);
                         },
                         result);
}

void Sc6618Curve(CSC6618Lib& lib, int curveType, double gamma, const SGammaShake* shake, int* curve)
{
    int bright = 0, max = 0, start = 0, step = 0;
    lib.GetBrightBF(&bright);
    lib.GetGammaMax6618(&max);
    lib.GetGammaStart6618(&start);
    lib.GetGammaStep6618(&step);
    float top = (float(bright) / 100.0f) * float(max);
    if (shake)
        top = ShakeTop(top, *shake);
    int result = 0;
    // The library's answer is dropped for this chip; only the curve is used. An unknown curve type
    // makes no call and leaves the curve at zero.
    CreateScCurve(curveType, gamma, start, step, Trunc(top),
                  [&lib, curve](double g, int s, int t, int v, int mode) {
                      return lib.CreateGammaTable6618(g, s, t, v, mode, curve);
                  },
                  result);
}

// LS9901, LS9903 and LS9004 take their top without the brightness factor
// and get one curve per colour.
bool IsThreePlaneMultiChip(int chipType)
{
    return chipType >= 96 && chipType <= 98;
}

void Sc6618MultiCurve(CSC6618MultiLib& lib, int chipType, int curveType, double gamma, const SGammaShake* shake,
                      int* curve)
{
    int bright = 0, max = 0, start = 0, step = 0;
    lib.GetBrightBF(&bright);
    lib.GetGammaMax6619(&max);
    lib.GetGammaStart6619(&start);
    lib.GetGammaStep6619(&step);
    float top = IsThreePlaneMultiChip(chipType) ? float(max) : (float(bright) / 100.0f) * float(max);
    // LS9928 and LS9931 hand the shake to their library as its gamma bit
    // count instead.
    if (shake && chipType != 159 && chipType != 100)
        top = ShakeTop(top, *shake);
    int result = 0;
    CreateScCurve(curveType, gamma, start, step, Trunc(top),
                  [&lib, curve](double g, int s, int t, int v, int mode) {
                      return lib.CreateGammaTable6619(g, s, t, v, mode, curve);
                  },
                  result);
}

} // namespace

// --- SC6660, SC6618, SC6618-multi -----------------------------------------------

void CGammaTableCalculator::CalGammaTableForSC6660() const
{
    // Both checks come before any change to the set, so a missing library object or a short table
    // leaves the old table, weight and library buffer as they were.
    CSC6660Lib* lib = m_pParam->GetSC6660Lib();
    if (!lib)
        return;
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    const SGammaShake shake = ReadGammaShake(*m_pParam);
    std::vector<int> curve(kCurveEntries, 0);
    int weight = 0;
    // The weight is replaced only when a library call was really made and did not fail. For a
    // curve type outside 0 to 2 there is no call, weight stays 0 here and must not reach the set.
    // The table is stored in either case.
    if (Sc6660Curve(*lib, EffectiveCurveType(*m_pParam), GammaExponent(*m_pParam), &shake, curve.data(), weight)
        && weight >= 0) {
        // A negative answer is the library's failure, not a weight: the
        // weight in use stays.
        m_pParam->gammaWeight = uint32_t(weight);
    }
    Store8BitCurve(table, curve.data(), shake.bits);
    m_pParam->GenSC6660ParamToBuf();
}

void CGammaTableCalculator::CalGammaTableForSC6618() const
{
    CSC6618Lib* lib = m_pParam->GetSC6618Lib();
    if (!lib)
        return;
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    const SGammaShake shake = ReadGammaShake(*m_pParam);
    std::vector<int> curve(kCurveEntries, 0);
    Sc6618Curve(*lib, EffectiveCurveType(*m_pParam), GammaExponent(*m_pParam), &shake, curve.data());
    Store8BitCurve(table, curve.data(), shake.bits);
    m_pParam->GenSC6618ParamToBuf();
}

void CGammaTableCalculator::CalGammaTableForSC6618Multi() const
{
    CSC6618MultiLib* lib = m_pParam->GetSC6618MultiLib();
    if (!lib)
        return;
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    const int chipType = m_pParam->GetChipType();
    const SGammaShake shake = ReadGammaShake(*m_pParam);
    // The buffer has room for three planes whatever the chip type, because the library may fill
    // all of them. Chips with a single curve read only the first 256 values.
    std::vector<int> curve(kMultiCurveEntries, 0);
    Sc6618MultiCurve(*lib, chipType, EffectiveCurveType(*m_pParam), GammaExponent(*m_pParam), &shake, curve.data());
    if (IsThreePlaneMultiChip(chipType)) {
        // Each colour reads its own plane and lands in the grid order of the 8-bit table. Green
        // entry 10 goes to place 266 and green entry 100 to 420; blue entry 10 goes to 330 and
        // blue entry 100 to 612.
        for (int colour = 0; colour < 3; ++colour)
            for (size_t i = 0; i < size_t(kCurveEntries); ++i)
                WriteGammaEntry(table, GammaColourPlace(8, colour, i),
                                ChipGammaEntry(CurveTimes256(curve[colour * kCurveEntries + i]), shake.bits));
    } else {
        Store8BitCurve(table, curve.data(), shake.bits);
    }
    m_pParam->GenSC6618MultiParamToBuf();
}

void CGammaTableCalculator::CalGammaTableForSC6660(float gamma, uint8_t* table) const
{
    // Works on the caller's gamma and buffer only: the stored table, the gamma weight and the
    // library's parameter buffer are not updated. The buffer is tested for null but not for size,
    // so the caller must supply at least 1152 bytes.
    CSC6660Lib* lib = m_pParam->GetSC6660Lib();
    if (!lib || !table)
        return;
    std::vector<int> curve(kCurveEntries, 0);
    int result = 0;
    Sc6660Curve(*lib, EffectiveCurveType(*m_pParam), double(gamma), nullptr, curve.data(), result);
    StoreCallerCurve(table, curve.data(), ReadGammaShake(*m_pParam).bits);
}

void CGammaTableCalculator::CalGammaTableForSC6618(float gamma, uint8_t* table) const
{
    CSC6618Lib* lib = m_pParam->GetSC6618Lib();
    if (!lib || !table)
        return;
    std::vector<int> curve(kCurveEntries, 0);
    Sc6618Curve(*lib, EffectiveCurveType(*m_pParam), double(gamma), nullptr, curve.data());
    StoreCallerCurve(table, curve.data(), ReadGammaShake(*m_pParam).bits);
}

void CGammaTableCalculator::CalGammaTableForSC6618Multi(float gamma, uint8_t* table) const
{
    CSC6618MultiLib* lib = m_pParam->GetSC6618MultiLib();
    if (!lib || !table)
        return;
    const int chipType = m_pParam->GetChipType();
    std::vector<int> curve(kMultiCurveEntries, 0);
    Sc6618MultiCurve(*lib, chipType, EffectiveCurveType(*m_pParam), double(gamma), nullptr, curve.data());
    const unsigned shakeBits = ReadGammaShake(*m_pParam).bits;
    // This has to run first. It fills the green and blue quarters with copies of red, which is
    // final for single-curve chips, and the loop below then overwrites them for the three-plane
    // types.
    StoreCallerCurve(table, curve.data(), shakeBits);
    if (!IsThreePlaneMultiChip(chipType))
        return;
    // A library curve per colour: the green and blue quarters the buffer
    // holds come from their own curves, not from red's.
    for (int colour = 1; colour < 3; ++colour)
        for (size_t i = 0; i < size_t(kCallerQuarter); ++i)
            WriteGammaEntry(table, GammaColourPlace(8, colour, i),
                            ChipGammaEntry(CurveTimes256(curve[colour * kCurveEntries + i]), shakeBits));
}

int CGammaTableCalculator::GetSCChipMaxGammaValue() const
{
    // A chip of a series whose library object is absent fails its test, goes on to the next ones
    // and can end at the default of 65535. The results are in chip units, without the shake
    // widening and without the factor 256 of the table entries.
    if (m_pParam->IsSC6660SeriesChip() && m_pParam->GetSC6660Lib()) {
        CSC6660Lib* lib = m_pParam->GetSC6660Lib();
        int bright = 0, limit = 0, max = 0;
        lib->GetBrightness(&bright);
        lib->GetBrightnessLimit(&limit);
        lib->GetGammaMax(&max);
        return Trunc((float(bright) / 100.0f) * float(max) * (float(limit) / 100.0f));
    }
    if (m_pParam->IsSC6618SeriesChip() && m_pParam->GetSC6618Lib()) {
        CSC6618Lib* lib = m_pParam->GetSC6618Lib();
        int bright = 0, max = 0;
        lib->GetBrightBF(&bright);
        lib->GetGammaMax6618(&max);
        return Trunc((float(bright) / 100.0f) * float(max));
    }
    if (m_pParam->IsSC6618MultiChip() && m_pParam->GetSC6618MultiLib()) {
        CSC6618MultiLib* lib = m_pParam->GetSC6618MultiLib();
        int bright = 0, max = 0;
        lib->GetBrightBF(&bright);
        lib->GetGammaMax6619(&max);
        return Trunc((float(bright) / 100.0f) * float(max));
    }
    return 65535;
}

// --- FM6565, FM6356, FM6363 ------------------------------------------------------

namespace {

// The FM6565 curve: group count from Plus byte 5, area count from byte 21.
std::vector<int32_t> Fm6565Curve(CHWParamRcvGeneral& param)
{
    const SChipCustomPlus plus = param.GetChipCustomPlus();
    std::vector<int32_t> curve(kCurveEntries, 0);
    CGammaCurveGenerator generator;
    generator.Init();
    // Bit 7 of byte 5 is masked off and the rest is stored as count minus one: 0x9F gives 31 + 1 =
    // 32 groups. Byte 21 counts in fours, so 16 there gives 64 areas.
    generator.GammaV1_65306540(curve.data(), 8, (plus.bytes[5] & 0x7F) + 1, 4 * plus.bytes[21],
                               GammaExponent(param));
    return curve;
}

// The FM6356 / FM6363 group count: the ICN2053 groups over 60.
int FmGroups(CHWParamRcvGeneral& param)
{
    // Called for its effect on the set, not for its value: a stored level of 0 becomes 100 before
    // the group count is asked for.
    IcnBrightLevel(param);
    // The limits in IcnGroups bound this to 64 for the ICND2163 type and to 512 for others. The
    // division drops the remainder, and a frequency from 0 to 59 gives 0 groups.
    return IcnGroups(param) / 60;
}

} // namespace

void CGammaTableCalculator::CalGammaTableForFM6565() const
{
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    const std::vector<int32_t> curve = Fm6565Curve(*m_pParam);
    // The shake bits are passed as 0, so the shake mode of the set has no influence on this table.
    Store8BitCurve(table, curve.data(), 0);
}

int CGammaTableCalculator::GetFM6565MaxGammaValue() const
{
    // Generates the whole curve again and takes its last entry, so the result follows the current
    // registers and exponent even when the stored table is older.
    return Fm6565Curve(*m_pParam)[kCurveEntries - 1];
}

void CGammaTableCalculator::CalGammaTableForFM6356() const
{
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    const int groups = FmGroups(*m_pParam);
    // A chip in neither series below runs no generator, and its table is stored as all zeros.
    std::vector<int32_t> curve(kCurveEntries, 0);
    CGammaCurveGenerator generator;
    generator.Init();
    if (m_pParam->IsFM6356Series())
        generator.GammaV1(curve.data(), 8, groups, GammaExponent(*m_pParam));
    else if (m_pParam->IsFM6363Series())
        generator.Gamma6526(curve.data(), 8, groups, GammaExponent(*m_pParam));
    Store8BitCurve(table, curve.data(), 0);
}

int CGammaTableCalculator::GetFM6356MaxGammaValue() const
{
    const int groups = FmGroups(*m_pParam);
    // Without a single group there is no curve to generate, and the maximum is 0.
    if (groups < 1)
        return 0;
    std::vector<int32_t> curve(kCurveEntries, 0);
    CGammaCurveGenerator generator;
    generator.Init();
    if (m_pParam->GetChipTypeEx() == 247)
        generator.GammaV1(curve.data(), 8, groups, GammaExponent(*m_pParam));
    else if (m_pParam->IsFM6363Series())
        generator.Gamma6526(curve.data(), 8, groups, GammaExponent(*m_pParam));
    return curve[kCurveEntries - 1];
}

// --- AXS6018 ---------------------------------------------------------------------

namespace {

// The library's curve of each colour (Plus bytes 50, 51, 52 choose it).
void Axs6018Curves(CHWParamRcvGeneral& param, CAXS6018Lib& lib, std::vector<int> (&curves)[3])
{
    const int gray = param.GetGrayLevel();
    const SChipCustomPlus plus = param.GetChipCustomPlus();
    for (int colour = 0; colour < 3; ++colour) {
        curves[colour].assign(kCurveEntries, 0);
        // Bytes 48 and 49 are the same for the three calls; only the byte at 50 + colour changes.
        // The earlier assign gives the library 256 zeroed values to write into, also when the
        // vector was used before.
        lib.axs6018_GetGamma(gray, param.chipControlFactor, plus.bytes[48], plus.bytes[50 + colour], plus.bytes[49],
                             curves[colour].data());
    }
}

} // namespace

void CGammaTableCalculator::CalGammaTableForAXS6018() const
{
    CAXS6018Lib* lib = m_pParam->GetAXS6018Lib();
    if (!lib)
        return;
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    std::vector<int> curves[3];
    Axs6018Curves(*m_pParam, *lib, curves);
    // The library's values are as wide as the grey level, so they are raised by the missing bits
    // instead of the fixed factor 256. At level 14 the shift is 10 and 16383 becomes 16776192; at
    // level 16 it is 8. A level above 24 makes this negative, which GammaShift treats as no shift.
    const int up = 24 - m_pParam->GetGrayLevel();
    const unsigned shake = ReadGammaShake(*m_pParam).bits;
    for (int colour = 0; colour < 3; ++colour)
        for (size_t i = 0; i < size_t(kCurveEntries); ++i)
            WriteGammaEntry(table, GammaColourPlace(8, colour, i),
                            ChipGammaEntry(ShiftCurveUp(curves[colour][i], up), shake));
}

int CGammaTableCalculator::GetAXS6018MaxGammaValue() const
{
    CAXS6018Lib* lib = m_pParam->GetAXS6018Lib();
    if (!lib)
        return 0;
    std::vector<int> curves[3];
    Axs6018Curves(*m_pParam, *lib, curves);
    // INT_MIN is only a starting point: every curve has 256 entries, so the first one replaces it.
    // The maximum is taken over all three colours and stays in the library's units, without the
    // shift the table applies.
    int max = INT_MIN;
    for (const std::vector<int>& curve : curves)
        max = std::max(max, *std::max_element(curve.begin(), curve.end()));
    return max;
}

// --- Register-based maxima -------------------------------------------------------

int CGammaTableCalculator::GetSM16389MaxGammaValue() const
{
    const SChipCustomPlus plus = m_pParam->GetChipCustomPlus();
    const bool sm16609 = m_pParam->GetChipType() == 282;
    const int x = plus.bytes[sm16609 ? 27 : 25];
    const int y = plus.bytes[sm16609 ? 7 : 5];
    // With x = 64 and the low seven bits of y at 63 the result is 4 x 64 x 64 - 1 = 16383. The
    // largest registers would give 4 x 255 x 128 - 1 = 130559, hence the limit at 65535.
    return int(std::min<int64_t>(4 * int64_t(x) * ((y & 0x7F) + 1) - 1, 65535));
}

// --- CNS -----------------------------------------------------------------------------

namespace {

// The CNS library fills doubles; 512 fill the caller's curve, of which the
// first 256 are the table.
constexpr int kCnsCurveValues = 512;

// The chip code the CNS wrapper turns into its model; 0 for chips without
// a model.
int CnsChipCode(const CHWParamRcvGeneral& param)
{
    switch (param.GetChipType()) {
    case 206:
        return 206;
    case 226: // CNS7253, or CNS7263 by its secondary type
        return param.GetChipTypeEx() == 266 ? 266 : 226;
    case 302:
        return 302;
    default:
        return 0;
    }
}

// The last argument of the CNS7363's maximum curve from SChipCustom byte 14.
int Cns7363Mode(const CHWParamRcvGeneral& param)
{
    // The whole byte is compared, not single bits: 32 gives 1, but 96, with two of these bits set,
    // gives 0.
    switch (param.GetChipCustom().bytes[14]) {
    case 32:
        return 1;
    case 64:
        return 2;
    case 128:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void CGammaTableCalculator::CalGammaTableForCNSChip() const
{
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    const int refresh = RefreshOf(*m_pParam);
    const int bright = m_pParam->GetICN2053BrightLevel();
    std::vector<double> curve(kCnsCurveValues, 0.0);
    const int chip = CnsChipCode(*m_pParam);
    // A chip without a model skips the library, and the zeroed curve is stored as its table.
    if (chip != 0) {
        CCNSGammaTableLib lib;
        lib.GeneratedGammaCurve(curve.data(), GammaExponent(*m_pParam), refresh, bright, chip, 0);
    }
    // The library delivers doubles, and scaling before truncation keeps eight bits of their
    // fraction: 1.5 is stored as 384, where truncating first would give 256.
    StoreChipCurve(table, 8, 0, [&curve](size_t i) { return CurveTimes256(curve[i]); });
}

int CGammaTableCalculator::GetCNSMaxGammaValue() const
{
    const int refresh = RefreshOf(*m_pParam);
    const int bright = m_pParam->GetICN2053BrightLevel();
    const int chip = CnsChipCode(*m_pParam);
    // Returns before the library is used, so a chip without a model has a maximum of 0, matching
    // its all-zero table.
    if (chip == 0)
        return 0;
    std::vector<double> curve(kCnsCurveValues, 0.0);
    CCNSGammaTableLib lib;
    lib.GeneratedGammaCurve(curve.data(), GammaExponent(*m_pParam), refresh, bright, chip,
                            chip == 302 ? Cns7363Mode(*m_pParam) : 0);
    // Index 255 is the last entry the table uses, although the library buffer is longer. The
    // fraction is cut, not rounded: 1023.9 gives 1023.
    return Trunc(curve[kCurveEntries - 1]);
}

// --- HX8864 series ---------------------------------------------------------------------

namespace {

// The gamma optimiser's curve for the HX8864 series: merge mode and GCLK
// code from the chip's registers, the card's refresh, the reserve value.
std::vector<int32_t> Hx8864Curve(CHWParamRcvGeneral& param)
{
    const SChipCustomPlus plus = param.GetChipCustomPlus();
    const int b = plus.bytes[5];
    const int a = plus.bytes[17];
    int merge = 0;
    int gclkCode = 1;
    // The two register layouts differ. Type 293 keeps the merge mode in the top three bits of byte
    // 5 and the clock exponent in bits 2 and 3 of byte 17. The others keep both in byte 5: 0x16
    // gives merge 5 and clock code 1 << 2 = 4. Merge values 6 and 7 are read as 5 in both layouts.
    if (param.GetChipType() == 293) { // HX8863 / HX8865
        merge = std::min(b >> 5, 5);
        gclkCode = 1 << ((a >> 2) & 3);
    } else {
        merge = std::min((b >> 2) & 7, 5);
        gclkCode = 1 << (b & 3);
    }
    const int refresh = RefreshOf(param);
    std::vector<int32_t> curve(kCurveEntries, 0);
    CGammaOptimizer optimizer;
    optimizer.Init();
    optimizer.CalcGamma(curve.data(), CGammaOptimizer::kChipCode, 60, refresh, merge, 0, gclkCode,
                        param.GetIHX8864GammaReserve(), param.chipControlFactor, 0);
    return curve;
}

} // namespace

void CGammaTableCalculator::CalGammaTableForHX8864() const
{
    uint8_t* table = GammaTableOfDepth(*m_pParam, 8);
    if (!table)
        return;
    const std::vector<int32_t> curve = Hx8864Curve(*m_pParam);
    Store8BitCurve(table, curve.data(), 0);
}

int CGammaTableCalculator::GetHX8864MaxGammaValue() const
{
    const std::vector<int32_t> curve = Hx8864Curve(*m_pParam);
    // The curve is on a 16-bit scale and is brought down to the grey level: at level 14 the shift
    // is 2, so 65535 becomes 16383. Levels above 16 get no shift.
    return curve.back() >> GammaShift(16 - m_pParam->GetGrayLevel());
}

// --- Register-based maxima with the refresh -------------------------------------

int CGammaTableCalculator::GetDP5525MaxGammaValue() const
{
    // Keep this ahead of the next line. The registers are taken as a copy, so a copy made first
    // would miss whatever the refresh calculation writes back to them.
    RefreshOf(*m_pParam); // asked for its side effects only
    const SChipCustomPlus plus = m_pParam->GetChipCustomPlus();
    // Both fields are stored as count minus one in seven bits. Two fields of 31 give 32 x 32 x 4 -
    // 1 = 4095, and two of 127 give exactly 65535, so no limit is needed.
    return ((plus.bytes[5] & 0x7F) + 1) * ((plus.bytes[9] & 0x7F) + 1) * 4 - 1;
}

int CGammaTableCalculator::GetSM16388MaxGammaValue() const
{
    // Whole refreshes per 1/60 s: 3840 gives 64, and a remainder is dropped. The 64-bit type
    // matters because a refresh of INT_MAX times 512 and doubled is far beyond an int;
    // SaturatedInt cuts it only at the end.
    const int64_t r = RefreshOf(*m_pParam) / 60;
    const uint8_t byte2 = m_pParam->GetChipCustom().bytes[2];
    const int s = (byte2 >> 5) & 3;
    int64_t max = 0;
    if (m_pParam->GetChipType() == 277) { // SM16219
        // Only field values 0 and 3 have a factor for this type; 1 and 2 give 0. At 3840 Hz field
        // 0 gives 64 x 64 = 4096, or 8192 with bit 7 of the same byte set.
        max = s == 0 ? r * 64 : s == 3 ? r * 128 : 0;
        if (byte2 & 0x80)
            max *= 2;
    } else {
        // The factors are indexed by the raw field and are not in rising order: 0 gives 64, but 1
        // gives 512. These types take the doubling from bit 7 of Plus byte 6, not from byte2.
        static constexpr int kFactor[4] = {64, 512, 256, 128};
        max = r * kFactor[s];
        if (m_pParam->GetChipCustomPlus().bytes[6] & 0x80)
            max *= 2;
    }
    return SaturatedInt(max);
}

// --- CNS7153 custom gamma files ----------------------------------------------------

namespace {

// Refresh, scan field (2: 4 scan, 3: 8 scan), open flag and the number of
// phases with a file.
struct SCns7153File {
    int refresh, scan, open, phases;
};
// A row covers phases 1 up to its last number, so {1920, 3, 0, 3} stands for three files. A new
// file needs its row here, since combinations without one are refused.
constexpr SCns7153File kCns7153Files[] = {
    {1920, 2, 0, 1}, {1920, 3, 0, 3}, {1920, 3, 1, 3}, {2280, 2, 0, 1}, {2760, 3, 0, 2},
    {2760, 3, 1, 2}, {2880, 3, 0, 2}, {2880, 3, 1, 2}, {3840, 3, 0, 2}, {3840, 3, 1, 2},
};

} // namespace

// Picks the file by an exact match of refresh, scan and open flag, with no nearest choice: 1921 Hz
// finds nothing. On false, path keeps its old content. On true, the name has been formed but the
// file itself has not been looked for, so the caller must handle a failed open.
bool CGammaTableCalculator::GetCNS7153CustomGammaFile(std::string& path) const
{
    const int refresh = RefreshOf(*m_pParam);
    const SChipCustom custom = m_pParam->GetChipCustom();
    // Two fields share byte 3: 0x70 gives scan 3 and phase 1. With bit 3 of byte 7 set and a
    // refresh of 2760 the name becomes CNS7153-2760-8-open-1.csv.
    const int scan = (custom.bytes[3] >> 4) & 3;
    const int phase = (custom.bytes[3] >> 6) & 3;
    const int open = (custom.bytes[7] >> 3) & 1;
    for (const SCns7153File& f : kCns7153Files) {
        // Phase 0 is tested separately because it would pass the upper bound of every row, yet the
        // files are numbered from 1.
        if (f.refresh != refresh || f.scan != scan || f.open != open || phase < 1 || phase > f.phases)
            continue;
        path = tq::ExecutableDirectory() + "ChipData/custom_gamma/CNS7153-" + std::to_string(refresh) + "-"
               + (scan == 2 ? "4" : "8") + (open ? "-open-" : "-close-") + std::to_string(phase) + ".csv";
        return true;
    }
    return false;
}
