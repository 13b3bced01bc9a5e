// Parameter set: the DCLK setting, the fixed DCLK lists of serial lamp
// chips, the GCLK shown for each PWM chip family and the chip count of a
// scan line.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ChipCustom.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>

// Returns true only when the setting changes, so a caller can tell whether anything needs
// refreshing. The shadow and the half are derived from the same value and must be written
// together; a setting of 5 stores a half of 2.
bool CHWParamRcvGeneral::SetSerialClockFrequency(unsigned short value)
{
    if (value == serialClockFrequency)
        return false;
    serialClockFrequency = value;
    serialClockShadow = value;
    serialClockHalf = uint16_t(value >> 1);
    return true;
}

// Gives the shift clock in MHz. The chip library of the matching family is asked first, and the
// setting is converted only when no library answers.
double CHWParamRcvGeneral::GetShowDclk() const
{
    // A library object whose entry is not bound answers -1; the setting's
    // own clock is shown then.
    double mhz = 0.0;
    // The null test comes before the call, so a set without the library object falls through to
    // the next family and at last to the setting.
    if (IsSC6660SeriesChip() && sc6660Lib && sc6660Lib->GetShiftClock(&mhz) != -1)
        return mhz;
    if (IsSC6618SeriesChip() && sc6618Lib && sc6618Lib->GetShiftClock6618(&mhz) != -1)
        return mhz;
    if (IsSC6618MultiChip() && sc6618MultiLib && sc6618MultiLib->GetShiftClock6619(&mhz) != -1)
        return mhz;
    const unsigned short setting = GetSerialClockFrequency();
    // The setting divides a 125 MHz base: 8 gives 15.625 MHz. Zero is shown as 0.0 rather than
    // divided by.
    return setting ? 125.0 / setting : 0.0;
}

namespace {

// Only the first count entries are meaningful; the remaining slots are zero. A longer list than 15
// needs a larger array here and larger buffers in the callers of GetFreqTable.
struct SFreqList {
    int count;
    int values[15];
};

const SFreqList kGS8208{3, {125, 139, 157}};
const SFreqList kAXS6018{15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
// This list runs downwards while most of its neighbours run upwards. GetFreqTable copies the
// stored order, so sorting a list would change which value an index selects.
const SFreqList kHBS1910{9, {312, 250, 208, 178, 156, 138, 125, 113, 104}};
const SFreqList kTM2908{1, {104}};
const SFreqList kSK9813{5, {104, 114, 125, 139, 157}};
const SFreqList kLD1512{1, {10}};
const SFreqList kICND3100{9, {69, 78, 89, 104, 125, 138, 156, 208, 312}};
const SFreqList kHKA5831{7, {90, 96, 104, 114, 125, 139, 157}};
const SFreqList kGW6606{9, {104, 114, 125, 138, 156, 179, 208, 250, 312}};
const SFreqList kMT1836A{1, {90}};
const SFreqList kLC8812B{1, {150}};

// A chip type code compared with GetChipType(), not a clock value, although 125 also appears as an
// entry in the lists above.
constexpr int kTX1816ZC = 125;

// The fixed list of a chip other than the TX1816ZC, or null.
const SFreqList* FixedFreqList(const CHWParamRcvGeneral& p)
{
    // The order of the tests decides when several match: the two plain type codes, then the
    // HBS1910 series, then the switch, and the extended type last.
    const int type = p.GetChipType();
    if (type == 123)
        return &kGS8208;
    if (type == 263)
        return &kAXS6018;
    if (p.IsHBS1910Series())
        return &kHBS1910;
    switch (type) {
    case 268: return &kTM2908;
    case 270: return &kSK9813;
    case 278: return &kLD1512;
    case 281: return &kICND3100;
    case 283: return &kHKA5831;
    case 288: case 289: return &kMT1836A;
    case 297: return &kLC8812B;
    default: break;
    }
    // Reached only when the plain type has no list, so type 268 with extended type 287 still gets
    // the TM2908 list.
    if (p.GetChipTypeEx() == 287)
        return &kGW6606;
    return nullptr;
}

} // namespace

// Tells whether GetFreqTable has values for this chip. The TX1816ZC needs its own test because its
// values are computed there and not held in a list.
bool CHWParamRcvGeneral::IsUseSelfFreqTable() const
{
    return GetChipType() == kTX1816ZC || FixedFreqList(*this) != nullptr;
}

// For the TX1816ZC, count is the capacity on entry and the number written on return. For the fixed
// lists it is output only, so values must have room for the whole list, up to 15 entries. Without
// a list both arguments stay as they were.
void CHWParamRcvGeneral::GetFreqTable(int* values, int& count) const
{
    if (GetChipType() == kTX1816ZC) {
        TQ_ASSERT_MSG(count > 0, "freqCount>0");
        // Thirteen entries cover 840 down to 600 in steps of 20; a smaller capacity cuts the low
        // end off.
        count = std::min(count, 13);
        if (count <= 0 || !values)
            return;
        for (int i = 0; i < count; ++i) {
            // The two divisions amount to an eighth of the stepped figure, truncated: entry 1 has
            // 820, which gives 102.5 and is stored as 102.
            const float period = 1000.0f / float(840 - 20 * i);
            values[i] = int(125.0f / period);
        }
        return;
    }
    const SFreqList* list = FixedFreqList(*this);
    if (!list || !values)
        return;
    count = list->count;
    std::copy(list->values, list->values + list->count, values);
}

namespace {

// The low five bits of a register byte, or 1 when they are 0.
int Low5(uint8_t v)
{
    // The result lies between 1 and 31, so it can be used as a divisor. 0x25 gives 5, and 0x20
    // gives 1 because its upper bits are ignored.
    return (v & 0x1F) ? (v & 0x1F) : 1;
}

// 2^(code - 1) for a 2-bit prescaler code, 1 for code 0.
float Prescale(int code)
{
    // Codes 0 to 3 give 1, 1, 2 and 4.
    return code ? float(1 << (code - 1)) : 1.0f;
}

// GCLK multiplier of the MBI5754/MBI5759 DLL mode by its 3-bit code.
float DllMultiplier(int code)
{
    static const float kM[5] = {12, 14, 16, 18, 20};
    // Codes 5 to 7 have no table entry and count as 16, the same as code 2.
    return code >= 0 && code <= 4 ? kM[code] : 16.0f;
}

// "%.1f MHz" with a decimal point whatever the locale.
std::string FormatMHz(double value)
{
    char text[64];
    const auto r = std::to_chars(text, text + sizeof(text) - 8, value, std::chars_format::fixed, 1);
    // std::to_chars writes no terminator, so the end of the text has to come from r.ptr.
    std::string out(text, r.ptr);
    return out + " MHz";
}

} // namespace

// Picks the first family that matches, scales the DCLK by that family's register fields and
// formats the result. A chip that matches nothing shows "0.0 MHz". The call is not read-only: the
// two DLL-mode branches store a band code in the set.
std::string CHWParamRcvGeneral::GetGclkClockFrequencyByChip()
{
    const unsigned short sclk = GetSerialClockFrequency();
    // The DCLK in MHz, on which nearly every branch builds. It is 0 without a setting, which makes
    // those results 0 as well.
    const float U = sclk ? 125.0f / float(sclk) : 0.0f;
    const SChipCustom custom = GetChipCustom();
    // P points into this local copy. Changes made through it reach the parameter set only by
    // SetChipCustomPlus.
    SChipCustomPlus plus = GetChipCustomPlus();
    const SChipGrobalConfig global = GetChipGrobalConfig();
    const uint8_t* C = custom.bytes;
    uint8_t* P = plus.bytes;
    uint8_t G[6];
    std::memcpy(G, &global, sizeof(G));
    const int type = GetChipType();
    const int typeEx = GetChipTypeEx();

    float V = 0.0f;
    if (IsICN2055Series()) {
        // Both layouts compute multiplier / (divider x prescaler) x DCLK from different bytes.
        // With a multiplier of 6, a divider of 1, prescaler code 2 and a 12.5 MHz DCLK the result
        // is 37.5 MHz.
        if (IsICN2076Series())
            V = float(Low5(P[5])) / (float(Low5(P[4])) * Prescale(P[3] & 3)) * U;
        else
            V = float(Low5(P[13])) / (Prescale(P[17] & 3) * float(Low5(P[9]))) * U;
    } else if (IsICN2200Series()) {
        static const float kD[4] = {1, 1, 2, 4};
        // Byte 9 holds the multiplier in its low five bits and the divider code in its top two.
        // Type 201 ignores that code.
        const float D = type == 201 ? 1.0f : kD[P[9] >> 6];
        V = float(Low5(P[9])) / (D * float(Low5(P[8]))) * U;
    } else if (IsMBI5264Series()) {
        // The numerator joins six bits of byte 48 with the top bit of byte 49. The low two bits of
        // byte 49 count inversely: 3 divides by 1 and 0 by 8. Bytes 8 and 0x13 give 16 / 4, so V
        // is twice the DCLK.
        const float num = float(std::max(2, 2 * (P[48] & 0x3F) + (P[49] >> 7)));
        const float den = float(std::max(2, (P[49] >> 2) & 0x1F)) * float(1 << (~P[49] & 3));
        V = num / den * U * 0.5f;
    } else if (IsMBI5754SeriesDLLMode()) {
        V = U * 0.5f * DllMultiplier((P[55] >> 2) & 7) / float((P[18] & 7) + 1);
        // Band code 2 is not used here, and exactly 300 MHz already takes code 3. The MBI5759
        // branch below has other limits, so the two selections can't be merged.
        const int code = V <= 100.0f ? 0 : (V < 300.0f ? 1 : 3);
        // The three bytes must carry the same band code, while the multiplier was read from byte
        // 55 alone.
        for (int i : {55, 57, 59})
            SetByteBits(P[i], 0, 2, code);
        SetChipCustomPlus(plus);
    } else if (IsDP5525Series()) {
        // Extended type 305 with the lock-refresh bit set runs from half the DCLK; the others use
        // the full one.
        const float u = (typeEx == 305 && (GetLockRefresh() & 1) && sclk) ? 125.0f / (2.0f * float(sclk)) : U;
        V = u * float((P[17] & 7) + 1);
    } else if (IsSM16389Series()) {
        // Looks at the low two bits only: codes 0 and 1 give 1, code 2 gives 2 and code 3 gives 4.
        const auto E = [](uint8_t v) { return !(v & 0x02) ? 1.0f : ((v & 3) == 2 ? 2.0f : 4.0f); };
        // Type 282 keeps the same three fields two bytes further on.
        if (type == 282)
            V = float(Low5(P[15])) / (E(P[19]) * float(Low5(P[11]))) * U;
        else
            V = float(Low5(P[13])) / (E(P[17]) * float(Low5(P[9]))) * U;
    } else if (IsTLC6983Series()) {
        V = float((C[4] >> 4) + 1) * U;
    } else if (IsMBI5850Series()) {
        // A type of this series other than 205 and 273 keeps V at 0.
        if (type == 205)
            V = float(U * GetGclkRatioMBI5850(plus));
        else if (type == 273)
            V = U * 0.5f * GetGclkRatioMBI5850B(plus);
    } else if (IsHX8864Series()) {
        V = U * (type == 293 ? GetGclkRatioHX8863(plus) : GetGclkRatioHX8864(plus));
    } else if (IsCFD555ASeries()) {
        V = float((G[1] & 0x3F) + 1) / float((G[0] & 3) + 1) * U;
    } else if (IsD8027Series()) {
        V = U;
    } else if (IsDP3263Series()) {
        const float u = (GetLockRefresh() & 1) ? U * 0.5f : U;
        V = u * float((P[25] & 1) + 1);
    } else if (type == 114) {
        // This value and the one for type 269 are constants that don't depend on the DCLK setting.
        // One decimal is printed, so 0.61 reads "0.6 MHz".
        V = 0.8f;
    } else if (type == 269) {
        V = 0.61f;
    } else if (IsMBI5759SeriesDLLMode()) {
        V = U * 0.5f * DllMultiplier((P[15] >> 2) & 7);
        // Four bands with inclusive upper limits: 100, 200 and 300 MHz belong to codes 0, 1 and 2.
        const int code = V <= 100.0f ? 0 : (V <= 200.0f ? 1 : (V <= 300.0f ? 2 : 3));
        SetByteBits(P[15], 0, 2, code);
        SetChipCustomPlus(plus);
    } else if (IsMBI5265Series()) {
        V = float(float((C[14] & 3) + 1) * U * 0.5f * GetGclkRatioMBI5265(plus));
    } else if (IsICND2260Series()) {
        const float half = sclk ? 125.0f / (2.0f * float(sclk)) : 0.0f;
        V = half * float(GetICND2260RegData().GetGclkFrequencyRatio());
    } else if (IsICND3065Series()) {
        V = U * GetICND3065RegData().GetGclkFrequencyRatio();
    }

    // A separate test after the chain, so for types 298, 300 and 302 it replaces whatever a series
    // branch computed.
    if (type == 298 || type == 300) {
        static const float kH[4] = {1, 1, 2, 4};
        const uint8_t exByte = uint8_t(GetChipCustomEX().value >> 24);
        V = U * float(Low5(C[15])) / (kH[exByte & 3] * float(Low5(C[11])));
    } else if (type == 302) {
        static const float kT[4] = {1, 2, 2, 4};
        // A five-bit multiplier split over two bytes, the high two bits in byte 8: C[8] = 1 and
        // C[9] = 0x40 give 8 + 2 = 10. Zero counts as 1.
        int N = (C[8] & 3) * 8 + (C[9] >> 5);
        if (N == 0)
            N = 1;
        V = U * float(N) / (kT[(C[9] >> 2) & 3] * float(1 << ((C[8] >> 2) & 3)));
    }
    return FormatMHz(double(V));
}

// Meant for chip type 80 only. It takes the time to shift 16 bits for each position of a segment,
// subtracts luminanceLevelDec and scales the rest over 1026 counts.
float CHWParamRcvGeneral::CalPwmGclk()
{
    TQ_ASSERT_MSG(GetChipType() == 80, "CHIP_SUM2028 == GetChipType()");
    const double sclk = GetSerialClockFrequency();
    // The division is done before the conversion to double, so a remainder is dropped. The split
    // segment must not be 0.
    const double perSegment = double(GetCardScanLen() / GetSplitSegment());
    // The DCLK period in milliseconds: a setting of 10 means 12.5 MHz and gives 0.00008. The 1e6
    // below brings luminanceLevelDec to the same unit.
    const double clockNs = sclk ? 1.0 / (125.0 / sclk * 1000.0) : 0.0;
    const double value = (perSegment * 16.0 * clockNs - double(luminanceLevelDec) / 1e6) / 1026.0 * 1000.0 * 125.0;
    return float(value);
}

// Divides the scan length of one segment by a per-chip figure c. Types missing from the switch
// answer 0, unless the extended type is 82.
unsigned int CHWParamRcvGeneral::GetChipNumber()
{
    const int type = GetChipType();
    const bool ex82 = GetChipTypeEx() == 82;
    int c = 0;
    switch (type) {
    case 54: case 120: case 202: case 227: case 263: case 302: case 309:
        c = 16;
        break;
    case 67: case 89: case 91: case 92: case 93: case 94: case 123: case 142: case 209:
    case 211: case 213: case 231: case 237: case 274: case 283: case 289:
        c = 3;
        break;
    case 114: c = 120; break;
    case 192: c = 6; break;
    case 205: case 273: c = 4; break;
    case 269: c = 48; break;
    case 299: c = 40; break;
    default: break;
    }
    // Comes after the switch so that extended type 82 overrides the figure of the plain type.
    if (ex82)
        c = 16;
    if (c == 0)
        return 0;
    const unsigned L = GetCardScanLen();
    const unsigned s = unsigned(GetSplitSegment());
    // These two types are limited to 31 chips and skip the serial rule below.
    if (type == 205 || type == 273)
        return std::min(L / s / unsigned(c), 31u);
    // Serial chips count three positions for each one of the scan length. Multiplying before
    // dividing keeps the fraction: length 104 with c = 16 gives 312 / 16 = 19, not 3 x 6 = 18.
    if ((serialType & 0x01) || IsSerialChipEx())
        return (L / s * 3) / unsigned(c);
    return L / s / unsigned(c);
}
