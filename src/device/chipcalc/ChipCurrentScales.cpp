// Current codes as fractions of a chip's nominal current (1.0 = 100 %) and
// back: one scale per chip family, the readers and writers by fraction.
#include "chipcalc/ChipCurrentCalculator.h"
#include "chipcalc/ChipCurrentFields.h"
#include "chipcalc/ChipMath.h"

#include "TQHVNDevice/ChipCustom.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ChipRegCode.h"

#include <algorithm>

using namespace chipcalc;

namespace {

// --- decoders: code to fraction ---------------------------------------------

double DecT(int c)
{
    // Bit 5 selects the range. Codes 0 to 31 run from 0.125 to 0.488 and 32 to 63 from 0.508 to
    // 1.938, which are the limits tested in EncT.
    const int k = c & 0x1F;
    return (c & 0x20) ? (3.0 * k + 33.0) / 65.0 : (3.0 * k + 32.0) / 256.0;
}
// Even steps with code 0 worth one step, not zero: with 64 steps, code 63 is exactly 1.0.
double DecQ(int c, double steps) { return (double(c) + 1.0) / steps; }
double DecS(int c)
{
    // The low range is a quarter of the high one: codes 0 to 31 span 0.0775 to 0.30535, codes 32
    // to 63 span 0.31 to 1.2214. EncS2 uses these ends as its limits.
    const double x = 0.31 + 0.0294 * double(c & 0x1F);
    return (c & 0x20) ? x : x / 4.0;
}
double DecE(int c)
{
    // Code 31 gives 42 / 168 = 0.25, code 32 gives 11 / 42 = 0.262 and code 63 gives 1.0.
    const double k = double((c & 0x1F) + 11);
    return (c & 0x20) ? k / 42.0 : k / 168.0;
}
double DecK(int c) { return double((c & 0x3F) + 21) / 84.0; }
// Runs from 0.225 at code 0 to 1.0 at code 31. It applies no mask, so the extraction of the field
// is left to the caller.
double DecN(int c) { return double(c + 9) / 40.0; }
double DecR(int c) { return double(RegCode6ToFloat(uint8_t(c & 0x3F))); }
double DecJ(int c) { return 0.07 + 0.03 * double(c & 0x1F); }
// Bit 7 makes each step four times larger: 0x40 is 64 / 256 = 0.25, while 0xC0 is 64 / 64 = 1.0.
double DecW(int c) { return (c & 0x80) ? double(c & 0x7F) / 64.0 : double(c) / 256.0; }
double DecP(int c)
{
    // Four segments of sixteen codes, each with about twice the slope of the one before. They meet
    // near 0.25, 0.5 and 1.0, and code 63 reaches 1.9375.
    if (c <= 16)
        return 0.125 + 0.0078 * c;
    if (c <= 32)
        return 0.25 + 0.0156 * (c - 16);
    if (c <= 48)
        return 0.5 + 0.0313 * (c - 32);
    return 1.0 + 0.0625 * (c - 48);
}
double DecM(int c) { return (12.5 + 1.3888 * double(c & 0x3F)) / 100.0; }
// Codes up to 128 rise in steps of 1 / 190.5, reaching 0.672; above that the step is 1 / 63.5,
// counted from 128. Codes 129 to 170 therefore fall back to fractions the low range covers, and
// EncI does not produce them.
double DecI(int c) { return c < 129 ? double(c) / 3.0 / 63.5 : double(c - 128) / 63.5; }
double DecB(int c) { return (c & 0x80) ? (3.0 * (c - 128) + 128.0) / 256.0 : (3.0 * c + 128.0) / 1024.0; }
double DecG(int c) { return ((double(c) + 1.0) * 87.5 + 700.0) / 6300.0; }

// --- encoders: fraction to code ---------------------------------------------

int EncT(double f)
{
    // Anything up to the top of the low range is settled here; smaller than 0.125 gives the lowest
    // code, since the formula would go negative.
    if (f <= 0.488)
        return f < 0.125 ? 0 : Round((256.0 * f - 32.0) / 3.0);
    if (f > 1.938)
        return 63;
    // Fractions between 0.488 and 0.508 have no code of their own and take 32, the lowest of the
    // high range.
    if (f < 0.508)
        return 32;
    // The rounded part stays within 0 to 31, so setting bit 5 cannot collide with it. A fraction
    // of 1.0 gives 10.67, rounded to 11, hence code 43, which DecT turns into 1.015.
    return Round((65.0 * f - 33.0) / 3.0) | 0x20;
}
// Not limited at the top: 1.5 gives 95, so a writer of a six-bit field has to pass the result
// through Fit.
int EncQ64(double f) { return f < 1.0 / 64.0 ? 0 : Round(64.0 * f - 1.0); }
int EncQ128(double f, bool limit)
{
    if (f < 1.0 / 128.0)
        return 0;
    // Needed by the chip that stores the result as a whole byte without Fit; 2.0 still gives 255
    // by the formula, and anything larger would wrap. The seven-bit users ask for no limit and
    // clamp themselves.
    if (limit && f > 2.0)
        return 255;
    return Round(128.0 * f - 1.0);
}
int EncQ256(double f)
{
    // Both ends are limited here because chip 20 stores the result directly in a byte.
    if (f < 0.004)
        return 0;
    if (f > 1.0)
        return 255;
    return Round(256.0 * f - 1.0);
}
int EncQ32(double f) { return f < 1.0 / 32.0 ? 0 : Round(32.0 * f - 1.0); }
// split separates the ranges, while low and high are the fractions below and above which the end
// codes are used. For 1.0 the high branch gives 0.69 / 0.0294 = 23.47, rounded to 23, and with bit
// 5 set code 55.
int EncS(double f, double split, double low, double high, bool cap)
{
    int code;
    if (f <= split)
        code = f < low ? 0 : Round((4.0 * f - 0.31) / 0.0294);
    else if (f > high)
        code = 63;
    else if (f < 0.31)
        code = 32;
    else
        code = Round((f - 0.31) / 0.0294) | 0x20;
    return cap && code > 63 ? 63 : code;
}
int EncS(double f) { return EncS(f, 0.305, 0.077, 1.22, false); }
int EncS2(double f) { return EncS(f, 0.30535, 0.0775, 1.2214, true); }
int EncE(double f)
{
    // Same shape as EncT: the low range up to 0.25, then the gap up to 0.262, which takes code 32,
    // then the high range.
    if (f <= 0.25)
        return f < 0.065476194 ? 0 : Round(168.0 * f - 11.0);
    if (f > 1.0)
        return 63;
    if (f < 0.262)
        return 32;
    return Round(42.0 * f - 11.0) | 0x20;
}
int EncK(double f)
{
    if (f > 1.0)
        return 63;
    return f < 0.25 ? 0 : Round(84.0 * f - 21.0);
}
int EncN(double f)
{
    if (f > 1.0)
        return 31;
    if (f < 0.225)
        return 0;
    const int v = Round(40.0 * f - 9.0);
    return v > 31 ? 31 : v;
}
int EncR(double f) { return FloatToRegCode6(float(f)); }
int EncJ(double f)
{
    if (f < 0.07)
        return 0;
    if (f > 1.0)
        return 31;
    return Round((f - 0.07) / 0.03);
}
int EncX(double f)
{
    if (f < 0.07)
        return 31;
    if (f > 1.0)
        return 0;
    // The scale runs backwards: 0.07 gives code 31 and 1.0 gives 0. The complement is masked to
    // the five bits of the field.
    return (~Round((f - 0.07) / 0.03)) & 0x1F;
}
int EncW(double f)
{
    if (f < 0.5)
        return f < 0.125 ? 32 : (Round(512.0 * f) / 2) & 0x7F;
    if (f > 2.0)
        return 255;
    const int v = Round(128.0 * f);
    // A fraction of 1.0 gives 128, stored as 64 with bit 7 set, 0xC0. At 2.0 v is 256, whose
    // shifted value would leave 0x80, which decodes to zero current, so it is replaced by 255.
    return v > 255 ? 255 : ((v >> 1) | 0x80);
}
int EncW9(double f)
{
    if (f <= 0.5) {
        if (f < 0.125)
            return 64;
        const int v = Round(512.0 * f);
        // Bit 8 marks the high range, so 256 from a fraction of 0.5 must become 255 or it would be
        // taken for a high-range code.
        return v == 256 ? 255 : v;
    }
    if (f > 2.0)
        return 511;
    const int v = Round(128.0 * f);
    // Adding 256 sets the range bit: 1.0 gives 384. A result of 256 would carry out of nine bits,
    // so 2.0 is held at 511.
    return v == 256 ? 511 : v + 256;
}
int EncP(double f)
{
    int v;
    // Inverts DecP segment by segment, cutting off instead of rounding, so the code does not
    // exceed the requested fraction: 1.0 gives 47.97 and thus 47. Past the last code the result
    // keeps growing, 64 for 2.0, and is left to Fit.
    if (f <= 0.25)
        v = Trunc((f - 0.125) / 0.0078);
    else if (f <= 0.5)
        v = Trunc((f - 0.25) / 0.0156 + 16.0);
    else if (f <= 1.0)
        v = Trunc((f - 0.5) / 0.0313 + 32.0);
    else
        v = Trunc(16.0 * (f - 1.0) + 48.0);
    // Below the smallest step the formula goes negative, which the 6-bit
    // field would turn into a high current: the smallest code instead.
    return v < 0 ? 0 : v;
}
int EncM(double f)
{
    if (f < 0.125)
        return 0;
    if (f > 1.0)
        return 63;
    const int v = Round(100.0 * (f - 0.125) / 1.388);
    return v > 63 ? 63 : v;
}
// Changing range at 0.67 keeps the codes rising: the low branch ends at 128 and the high one
// begins at 171.
int EncI(double f) { return f > 0.67 ? Round(63.5 * f + 128.0) : Round(3.0 * 63.5 * f); }
int EncB(double f)
{
    if (f <= 0.497)
        return f < 0.125 ? 0 : Round((1024.0 * f - 128.0) / 3.0);
    if (f > 1.988)
        return 255;
    // Fills the gap between 0.497 and 0.5 with the first code of the high range.
    if (f < 0.5)
        return 128;
    return Round((256.0 * f + 256.0) / 3.0);
}
int EncG(double f) { return f < 0.125 ? 0 : Round((6300.0 * f - 700.0) / 87.5 - 1.0); }
// Below a quarter the code stays at 15, the lowest register value GetCurrentBorder gives for chip
// 179.
int EncF(double f) { return f < 0.25 ? 15 : Round(64.0 * f - 1.0); }

// Extended types for which chips 129 and 135 use the six-bit register code conversion in place of
// the K scale.
bool SecondaryR(int ex) { return ex == 230 || ex == 265; }

// A code written into a register field of `bits` bits saturates at the
// field's limits: a wrapped code would be a small current.
int Fit(int code, int bits) { return std::clamp(code, 0, (1 << bits) - 1); }

} // namespace

// The chain has two parts. Chips after the allChips test are known only to GetCurrentPercent, so
// chip 8 gives 255.0 through GetRedCurrentByPercent but a real fraction there. Where a new chip is
// placed decides which callers see it.
float CChipCurrentCalculator::GetColourPercent(int colour, bool allChips) const
{
    const int chip = m_pParam->GetChipType();
    SChipCustom c = m_pParam->GetChipCustom();
    const int l = L(c, colour);
    const int l2 = L2(c, colour);
    double f;
    if (In(chip, {7, 12, 30, 130, 43, 45, 242}))
        f = DecS(l);
    else if (In(chip, {11, 137, 176, 177, 259}))
        f = DecQ(l & 0x3F, 64.0);
    else if (chip == 16)
        f = DecT(GetWord49(c, colour));
    else if (In(chip, {17, 18, 27, 28, 83}))
        f = DecT(l);
    else if (chip == 20)
        f = DecQ(l, 256.0);
    else if (chip == 21)
        f = DecQ(l, 128.0);
    else if (chip == 22)
        f = DecQ(GetWord49(c, colour), 64.0);
    else if (In(chip, {24, 25}))
        f = DecE(l);
    else if (In(chip, {54, 64}))
        f = DecQ(l2 & 0x3F, 64.0);
    else if (In(chip, {55, 132}))
        f = DecK(l);
    else if (chip == 80)
        f = DecN((((H(c, colour) << 8) | l) >> 4) & 0x1F);
    else if (chip == 129)
        f = SecondaryR(m_pParam->GetChipTypeEx()) ? DecR(l & 0x3F) : DecK(l);
    else if (chip == 139)
        f = DecQ((l2 >> 1) & 0x1F, 32.0);
    else if (chip == 142)
        f = DecQ(l & 0x7F, 128.0);
    else if (chip == 163)
        f = DecQ(l & 0x1F, 32.0);
    else if (In(chip, {171, 172, 178}))
        f = DecJ(l2);
    else if (!allChips)
        return 255.0f;
    else if (In(chip, {8, 46}))
        f = DecT(GetWord49(c, colour));
    else if (In(chip, {47, 86, 196, 221}))
        f = DecT(l & 0x3F);
    else if (chip == 57)
        f = DecE(l);
    else if (In(chip, {133, 206, 207, 226}))
        f = DecW(GetICN2053Code(c, colour));
    else if (In(chip, {164, 165}))
        f = DecM(l);
    else if (chip == 183)
        f = DecQ(l & 0x1F, 32.0);
    else if (chip == 198)
        f = DecQ(l & 0x3F, 64.0);
    else if (chip == 222)
        f = DecP(l & 0x3F);
    else
        return 255.0f;
    return float(f);
}

void CChipCurrentCalculator::GetCurrentPercent(float* red, float* green, float* blue) const
{
    float* out[3] = {red, green, blue};
    for (int colour = 0; colour < 3; ++colour) {
        // A null output is reported and skipped, and the remaining colours are still filled.
        if (!out[colour]) {
            TQ_ASSERT_MSG(out[colour], colour == 0 ? "red" : colour == 1 ? "green" : "blue");
            continue;
        }
        *out[colour] = 255.0f;
        *out[colour] = GetColourPercent(colour, true);
    }
}

// Works from the code passed in and not from the registers. Results are percentages, 100.0 for the
// nominal current, where the colour readers give 1.0. For chips 26, 53, 58 and 210 *percent is
// also an input: 0.5 on entry comes back as 50.0.
float CChipCurrentCalculator::GetPercentByCurrent(float* percent, unsigned short code) const
{
    TQ_ASSERT(percent);
    const int chip = m_pParam->GetChipType();
    const int ex = m_pParam->GetChipTypeEx();
    const int c = code;
    // Scales without a mask of their own get this low byte; the 16-bit c is kept for those that
    // mask and for the nine-bit form.
    const int n = code & 0xFF;
    double r;
    if (In(chip, {12, 30, 130, 43, 45, 242}))
        r = 100.0 * DecS(c);
    else if (In(chip, {8, 16, 17, 18, 19, 27, 28, 42, 46, 52, 65, 82, 83, 196}))
        r = 100.0 * DecT(c);
    else if (chip == 47)
        r = 100.0 * (ex == 138 ? DecQ(n, 64.0) : DecT(c));
    else if (In(chip, {11, 22, 54, 64, 137, 176, 177, 179, 198, 203, 259}))
        r = 100.0 * DecQ(n, 64.0);
    else if (chip == 20)
        r = 100.0 * DecQ(n, 256.0);
    else if (In(chip, {21, 23, 31, 59, 131, 142, 197, 209, 274}))
        r = 100.0 * DecQ(n, 128.0);
    else if (In(chip, {139, 163}))
        r = 100.0 * DecQ(n, 32.0);
    else if (In(chip, {24, 25, 57}))
        r = 100.0 * DecE(c);
    else if (chip == 44)
        r = 100.0 * DecB(n);
    else if (In(chip, {55, 132, 136}))
        r = 100.0 * DecK(c);
    else if (In(chip, {129, 135}))
        r = 100.0 * (SecondaryR(ex) ? DecR(c) : DecK(c));
    else if (chip == 80)
        r = 100.0 * DecN(c & 0x1F);
    else if (chip == 85)
        r = 100.0 * DecN(n);
    else if (chip == 178)
        r = 100.0 * (0.07 + 0.03 * n);
    else if (In(chip, {164, 165}))
        r = 12.5 + 1.3888 * double(c & 0x3F);
    else if (In(chip, {193, 194}))
        r = 100.0 * DecI(n);
    else if (chip == 200)
        r = 100.0 * DecG(n);
    else if (In(chip, {206, 226}))
        r = 100.0 * DecW(n);
    else if (In(chip, {133, 207})) {
        const float fraction = float(DecW(n));
        if (percent)
            *percent = fraction;
        if (ex == 241) {
            // Decodes the nine-bit codes of EncW9: 384 has bit 8 set and a low byte of 128, giving
            // 100.0, while 128 alone gives 25.0. A low byte of 255 is read as the full 200 or 50
            // because the encoder stores it for the range's end.
            if (c & 0x100)
                r = n == 255 ? 200.0 : double(n) / 128.0 * 100.0;
            else
                r = c == 255 ? 50.0 : double(c) / 512.0 * 100.0;
        } else {
            r = 100.0 * double(fraction);
        }
    } else if (In(chip, {26, 53, 58, 210}))
        r = 100.0 * double(percent ? *percent : 0.0f);
    else
        r = -100.0;
    const float result = float(r);
    if (percent)
        *percent = result;
    return result;
}

// Hands back the encoder's raw result, which may lie outside the field; each caller clamps to its
// own width. For chip 133 with extended type 241, 1.0 gives 384 when wide and 192 otherwise. On
// false, code is untouched.
bool CChipCurrentCalculator::EncodeFraction(float fraction, bool wide, int& code) const
{
    const int chip = m_pParam->GetChipType();
    const int ex = m_pParam->GetChipTypeEx();
    const double f = fraction;
    if (In(chip, {7, 12}))
        code = EncS2(f);
    else if (In(chip, {30, 130, 43, 45, 242}))
        code = EncS(f);
    else if (In(chip, {8, 16, 17, 18, 19, 27, 28, 46, 52, 65, 82, 83, 86, 196, 221}))
        code = EncT(f);
    else if (In(chip, {42, 47}))
        code = ex == 138 ? EncQ64(f) : EncT(f);
    else if (In(chip, {11, 22, 54, 64, 137, 176, 177, 203, 259}))
        code = EncQ64(f);
    else if (chip == 20)
        code = EncQ256(f);
    else if (In(chip, {21, 23, 59}))
        code = EncQ128(f, true);
    else if (In(chip, {31, 131, 142, 197, 209, 274}))
        code = EncQ128(f, false);
    else if (In(chip, {139, 163, 183}))
        code = EncQ32(f);
    else if (In(chip, {24, 25, 57}))
        code = EncE(f);
    else if (chip == 44)
        code = EncB(f);
    else if (In(chip, {55, 132, 136}))
        code = EncK(f);
    else if (chip == 80)
        code = EncN(f);
    else if (chip == 85)
        code = Round(40.0 * f - 9.0);
    else if (In(chip, {129, 135}))
        code = SecondaryR(ex) ? EncR(f) : EncK(f);
    else if (In(chip, {133, 207}))
        code = wide && ex == 241 ? EncW9(f) : EncW(f);
    else if (In(chip, {206, 226}))
        code = EncW(f);
    else if (In(chip, {164, 165}))
        code = EncM(f);
    else if (In(chip, {171, 172, 178}))
        code = EncJ(f);
    else if (chip == 179)
        code = EncF(f);
    else if (In(chip, {193, 194}))
        code = EncI(f);
    else if (chip == 198)
        code = EncP(f);
    else if (chip == 200)
        code = wide ? EncG(f) : EncQ64(f);
    else
        return false;
    return true;
}

void CChipCurrentCalculator::GetCurrentByPercent(float fraction, unsigned short* code) const
{
    if (!code) {
        TQ_ASSERT_MSG(code, "code");
        return;
    }
    *code = 255;
    int v = 0;
    // The clamp also catches negative results: chip 85 at 0.1 gives -5, which becomes 0.
    if (EncodeFraction(fraction, true, v))
        *code = static_cast<unsigned short>(std::clamp(v, 0, 0xFFFF));
}

void CChipCurrentCalculator::GetCurrentByPercent(float fraction, unsigned char* code) const
{
    if (!code) {
        TQ_ASSERT_MSG(code, "code");
        return;
    }
    *code = 255;
    int v = 0;
    // A code beyond the field saturates at its largest (a wrapped code
    // would be a small current).
    if (EncodeFraction(fraction, false, v))
        *code = static_cast<unsigned char>(std::clamp(v, 0, 0xFF));
}

// Changes only the record passed in; storing it is up to the caller. An unknown chip, or one after
// the allChips test when that is false, leaves the record as it was.
void CChipCurrentCalculator::WriteColourByPercent(SChipCustom& c, int colour, float fraction, bool allChips) const
{
    const int chip = m_pParam->GetChipType();
    const int ex = m_pParam->GetChipTypeEx();
    const double f = fraction;
    uint8_t& l = L(c, colour);
    uint8_t& l2 = L2(c, colour);
    // Order matters in this chain: chip 11 with extended type 173 has a field of its own in bits
    // 3-7 and must be tested before the list that holds chip 11 in general.
    if (In(chip, {7, 12}))
        SetByteBits(l, 0, 6, Fit(EncS2(f), 6));
    else if (chip == 11 && ex == 173)
        SetByteBits(l, 3, 5, Fit(EncX(f), 5));
    else if (In(chip, {11, 137, 176, 177}))
        SetByteBits(l, 0, 6, Fit(EncQ64(f), 6));
    else if (chip == 16)
        SetWord16(c, colour, EncT(f));
    else if (In(chip, {17, 18, 27, 28, 83}))
        SetByteBits(l, 0, 6, Fit(EncT(f), 6));
    else if (chip == 20)
        l = uint8_t(EncQ256(f));
    else if (chip == 21)
        l = uint8_t(EncQ128(f, true));
    else if (chip == 22)
        SetWord49(c, colour, Fit(EncQ64(f), 6));
    else if (In(chip, {24, 25}))
        SetByteBits(l, 0, 6, Fit(EncE(f), 6));
    else if (In(chip, {30, 130, 43, 45, 242}))
        SetByteBits(l, 0, 6, Fit(EncS(f), 6));
    else if (In(chip, {54, 64}))
        SetByteBits(l2, 0, 6, Fit(EncQ64(f), 6));
    else if (In(chip, {55, 132}))
        SetByteBits(l, 0, 6, Fit(EncK(f), 6));
    else if (chip == 80) {
        // EncN already stays within 0 to 31, so Fit is not needed. For 1.0 the code 31 is split
        // into 15 in the high nibble of L and 1 in bit 0 of H.
        const int code = EncN(f);
        SetByteBits(l, 4, 4, code & 0x0F);
        SetByteBits(H(c, colour), 0, 1, (code >> 4) & 1);
    } else if (chip == 129)
        SetByteBits(l, 0, 6, Fit(SecondaryR(ex) ? EncR(f) : EncK(f), 6));
    else if (chip == 139)
        SetByteBits(l2, 1, 5, Fit(EncQ32(f), 5));
    else if (chip == 142)
        SetByteBits(l, 0, 7, Fit(EncQ128(f, false), 7));
    else if (chip == 163)
        SetByteBits(l, 0, 5, Fit(EncQ32(f), 5));
    else if (In(chip, {171, 172, 178}))
        SetByteBits(l2, 0, 5, Fit(EncJ(f), 5));
    else if (!allChips)
        return;
    else if (chip == 8)
        SetWord16(c, colour, EncT(f));
    else if (In(chip, {47, 86, 196, 221}))
        SetByteBits(l, 0, 6, Fit(EncT(f), 6));
    else if (chip == 57)
        SetByteBits(l, 0, 6, Fit(EncE(f), 6));
    else if (chip == 46)
        SetWord49(c, colour, Fit(EncT(f), 6));
    else if (In(chip, {133, 206, 207, 226}))
        SetICN2053Code(c, colour, Fit(EncW(f), 8));
    else if (In(chip, {164, 165}))
        SetByteBits(l, 0, 6, Fit(EncM(f), 6));
    else if (chip == 183)
        SetByteBits(l, 0, 5, Fit(EncQ32(f), 5));
    else if (In(chip, {198, 222}))
        SetByteBits(l, 0, 6, Fit(EncP(f), 6));
    else if (chip == 259)
        SetByteBits(l, 0, 6, Fit(EncQ64(f), 6));
}

void CChipCurrentCalculator::SetColourByPercent(int colour, float fraction)
{
    SChipCustom c = m_pParam->GetChipCustom();
    // With allChips false, chips such as 8, 46 or 133 are not changed here; they can be set by
    // fraction only through SetCurrentByPercent.
    WriteColourByPercent(c, colour, fraction, false);
    m_pParam->SetChipCustom(c);
}

void CChipCurrentCalculator::SetCurrentByPercent(float red, float green, float blue)
{
    // All three colours are written into one copy that is stored once, so the parameter set does
    // not hold a mix of old and new colours in between.
    SChipCustom c = m_pParam->GetChipCustom();
    const float f[3] = {red, green, blue};
    for (int colour = 0; colour < 3; ++colour)
        WriteColourByPercent(c, colour, f[colour], true);
    m_pParam->SetChipCustom(c);
}
