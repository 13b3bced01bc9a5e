// Parameter set: the GCLK counts per scan line that PWM driver chips need,
// derived from their register settings and written into the chip control
// record (bytes 10-11 and 12-13, most significant byte first).
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Counts go into 16-bit fields: computed values outside them saturate.
uint16_t Clamp16(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0 along
    // with zero and negative values. Fractions are cut off, not rounded, which is why the helpers
    // below that return fractions round them first.
    if (!(value > 0.0))
        return 0;
    return value >= 65535.0 ? 0xFFFF : uint16_t(value);
}

void PutCount(SChipControl& control, size_t pos, double value)
{
    // High byte first: a count of 513 is stored as 0x02, 0x01.
    const uint16_t v = Clamp16(value);
    control.bytes[pos] = uint8_t(v >> 8);
    control.bytes[pos + 1] = uint8_t(v);
}

void SetN1(SChipControl& control, double value) { PutCount(control, 10, value); }
void SetN2(SChipControl& control, double value) { PutCount(control, 12, value); }
void SetN(SChipControl& control, double n1, double n2)
{
    SetN1(control, n1);
    SetN2(control, n2);
}
void SetN(SChipControl& control, double n) { SetN(control, n, n); }

bool Bit(uint8_t value, int bit) { return ((value >> bit) & 1) != 0; }
// Exponents outside 0..30 give 0, so a caller that divides by the result must keep its exponent in
// range; those below mask it to two bits.
int Pow2(int e) { return e >= 0 && e < 31 ? 1 << e : 0; }

// A 5-bit field, 1 when it is 0.
int OrOne(uint8_t value) { return (value & 0x1F) != 0 ? (value & 0x1F) : 1; }

// The scale of the SM16389 family's timing fields from its clock divider.
int DividerScale(uint8_t value)
{
    // With bit 1 clear, bit 0 has no effect. The low two bits 0 and 1 give 1, 2 gives 2 and 3
    // gives 4.
    if (!Bit(value, 1))
        return 1;
    return (value & 3) == 2 ? 2 : 4;
}

// FM6153/6253: C3 bit 6 and C8 bit 2 select the count.
int Fm6153Count(const uint8_t* c)
{
    if (Bit(c[3], 6))
        return Bit(c[8], 2) ? 129 : 257;
    return Bit(c[8], 2) ? 257 : 513;
}

// MBI6328: the PWM mode and exponent select the base count.
int Mbi6328Base(int pwm, int e)
{
    static const int kRows[3][4] = {{16384, 2048, 1024, 512}, {8192, 1024, 512, 256}, {4096, 512, 256, 128}};
    // The caller passes a two-bit field, so 3 can arrive here; it is reported and then treated as
    // mode 0 to keep the row index inside the table. The exponent is not checked and must be 0..3.
    if (pwm > 2) {
        tq::ReportAssert("PWM == 0x0 || PWM == 0x1 || PWM == 0x2", "HWParamRcvGeneral", __LINE__);
        pwm = 0;
    }
    return kRows[pwm][e];
}

float Hx8864Count(const uint8_t* p)
{
    // One sum for each of three register groups; the largest sets the count so that it covers all
    // three.
    const int a = 4 * (p[22] >> 4) + 2 * (p[10] & 0x1F) + 2 * (p[18] & 0x1F);
    const int b = 4 * (p[23] >> 4) + 2 * (p[11] & 0x1F) + 2 * (p[19] & 0x1F);
    const int c = 4 * (p[21] >> 4) + 2 * (p[17] & 0x1F) + 2 * (p[9] & 0x1F);
    static const int kPrescale[4] = {1, 2, 4, 4};
    const int d = kPrescale[(p[53] >> 4) & 3] * kPrescale[p[53] >> 6];
    // The ratio runs from 9..16 over a divider of 1..16. With every register 0 the lead is 1024 +
    // 16 = 1040 and the ratio 9, so 115.6 is rounded up to 116. With p[53] at 0x1E the ratio is 16
    // / 2 = 8 and the count 130.
    const float ratio = float(((p[53] >> 1) & 7) + 9) / float(d);
    const int lead = std::max({a, b, c}) + 1024 / Pow2(p[5] & 3) + 16;
    return std::ceil(float(lead) / ratio);
}

float Hx8863Count(const uint8_t* p)
{
    static const int kT[4] = {1, 2, 4, 8};
    const float e = float(((p[33] >> 1) & 7) + 9) / float(kT[(p[33] >> 4) & 3] * kT[p[33] >> 6]);
    const float k = float(Pow2((p[17] >> 2) & 3));
    // This part is common to the three registers, and the loop adds the one that differs. With all
    // registers 0, e is 9 and k is 1, which gives (24 + 1024) / 9 = 116.4, rounded up to 117.
    const float base = 24.0f / e + 1024.0f / (k * e);
    float largest = 0.0f;
    for (int i = 5; i <= 7; ++i)
        largest = std::max(largest, float(2 * (p[i] & 0x1F)) / e + base);
    return std::ceil(largest);
}

int Dp5525Count(const uint8_t* p)
{
    static const int kFields[3][3] = {{13, 9, 17}, {14, 10, 18}, {15, 11, 19}};
    int largest = 0;
    for (const auto& f : kFields) {
        const uint8_t k = p[f[0]];
        // Integer arithmetic: doubling before the division keeps a half that would otherwise be
        // lost. With k = 0x53, a second field of 10 and a divider field of 3 this is (5 + 3 + 20 +
        // 4) * 2 / 4 = 16. The added 1 keeps the divisor at 1..8.
        const int v = ((k >> 4) + (k & 0xF) + 2 * (p[f[1]] & 0x7F) + 4) * 2 / ((p[f[2]] & 7) + 1);
        largest = std::max(largest, v);
    }
    return largest;
}

float Sm16389Count(const uint8_t* p)
{
    // OrOne guards both fields: a zero in p[9] would divide by zero here, and a zero in p[13]
    // would make h zero and break the divisions below. With p[13] = 8, p[9] = 2 and a scale of 2,
    // h is 8 / 4 = 2.
    const float h = float(OrOne(p[13])) / float(DividerScale(p[17]) * OrOne(p[9]));
    // Each row lists the registers of one group in the order the formula uses them: the byte taken
    // four times, its two low bits, the doubled 5-bit field, then the two fields that are added
    // and doubled.
    static const int kColours[3][5] = {{25, 29, 49, 53, 45}, {26, 30, 50, 54, 46}, {27, 31, 51, 55, 47}};
    float largest = 0.0f;
    for (const auto& c : kColours) {
        const float v = float(4 * p[c[0]] + (p[c[1]] & 3) + 3) / h + float(2 * (p[c[2]] & 0x1F)) / h
                        + float(2 * ((p[c[3]] & 0xF) + (p[c[4]] & 0x1F))) / h;
        largest = std::max(largest, std::round(v));
    }
    return largest;
}

float Sm16609Count(const uint8_t* p)
{
    const float h = float(OrOne(p[15])) / float(DividerScale(p[19]) * OrOne(p[11]));
    float largest = 0.0f;
    // Here only the register at 49..51 differs between passes; p[27], p[31] and p[55] are shared
    // by all three.
    for (int c = 49; c <= 51; ++c) {
        const float v = float(4 * p[27] + (p[31] & 3) + 3) / h + float(2 * (p[c] & 0x1F)) / h
                        + float(2 * (p[55] & 0xF)) / h;
        largest = std::max(largest, std::round(v));
    }
    return largest;
}

float Cns7363Count(const uint8_t* c, const uint8_t* p, const uint8_t* g)
{
    const int i = 4 * c[14] + 4 * (p[6] & 0xF);
    const int d = 2 * (p[1] & 0x1F);
    const int gap = (g[1] >> 2) & 0xF;
    const int x = 2 * (p[0] & 0x1F) + 2 * (p[13] & 0x3F);
    const int y = 2 * (p[2] & 0x1F) + 2 * (p[15] & 0x3F);
    const int z = 2 * (p[4] & 0x1F) + 2 * (p[17] & 0x3F);
    static const int kT[4] = {1, 2, 2, 4};
    // A 5-bit number split over two bytes, with its top two bits in c[8] and its low three in
    // c[9]. For c[8] = 1 and c[9] = 0x40 it is 8 + 2 = 10. Zero is raised to 1 because h divides
    // the result below.
    int n = (c[8] & 3) * 8 + (c[9] >> 5);
    if (n == 0)
        n = 1;
    const float h = float(n) / float(kT[(c[9] >> 2) & 3] * Pow2((c[8] >> 2) & 3));
    return std::round(float(std::max({x, y, z}) + i + d + gap) / h);
}

} // namespace

// Picks the count rule by chip type, in some cases refined by the extended type, and writes the
// result into the caller's control record. SetN fills both counts, while SetN1 and SetN2 touch one
// and leave the other as it came. Most rules read the custom and plus arguments, but types 131,
// 197, 199 and 302 read the configuration stored in this parameter set, and the global argument is
// not used. A type without a case leaves the record unchanged.
void CHWParamRcvGeneral::SetGclkNumsOfChipControlByChipCustom(SChipControl& control, SChipCustom custom,
                                                             SChipGrobalConfig global, SChipCustomPlus plus,
                                                             int chipType)
{
    (void)global;
    const uint8_t* c = custom.bytes;
    const uint8_t* p = plus.bytes;
    const int ex = GetChipTypeEx();
    switch (chipType) {
    case 18: case 27: case 28:
        SetN(control, Bit(c[3], 6) ? 513 : 1025);
        break;
    case 20:
        SetN(control, c[2] == 0 ? 513 : 129);
        // These types also carry two custom bytes over into the record, next to the counts.
        control.bytes[7] = c[8];
        control.bytes[8] = c[9];
        break;
    case 22:
        // Sets bytes 10-11 alone; bytes 12-13 keep what the caller had there.
        SetN1(control, 1024);
        break;
    case 24: case 25: case 57:
        SetN(control, Bit(c[2], 0) ? 129 : 513);
        control.bytes[7] = c[8];
        control.bytes[8] = c[9];
        break;
    case 30: case 43: case 45: case 55: case 242: {
        // The two-bit field halves 1024 once per step: a field of 2 gives 256, so the counts are
        // 273 and 275.
        const int base = Pow2(10 - ((c[2] >> 3) & 3));
        SetN(control, base + 17, base + 19);
        break;
    }
    case 42: case 52:
        if (Bit(c[3], 7))
            SetN(control, Bit(c[3], 6) ? 257 : 513);
        else
            SetN(control, Bit(c[3], 6) ? 513 : 1025);
        break;
    case 47:
        if (ex == 258) {
            // With bit 7 set the shared rule applies. With it clear the same two bits choose
            // counts twice as long apart from the added 1, such as 257 in place of 129 or 1025 in
            // place of 513.
            if (Bit(c[3], 7))
                SetN(control, Fm6153Count(c));
            else if (Bit(c[3], 6))
                SetN(control, Bit(c[8], 2) ? 257 : 513);
            else
                SetN(control, Bit(c[8], 2) ? 513 : 1025);
        } else if (ex == 138) {
            SetN(control, Pow2(10 - ((c[2] >> 5) & 3)) + 1);
        } else {
            SetN(control, Fm6153Count(c));
        }
        break;
    case 54:
        SetN(control, Bit(c[8], 0) ? 129 : 513);
        break;
    case 64:
        SetN(control, (c[8] & 3) == 0 ? 513 : 257);
        break;
    case 65: {
        static const int kCounts[8] = {1025, 513, 513, 257, 513, 257, 257, 129};
        // The top two bits of c[3] pick a pair and bit 2 of c[8] the entry in it: c[3] = 0x80 with
        // the bit set gives index 5, so 257.
        SetN(control, kCounts[2 * (c[3] >> 6) + (Bit(c[8], 2) ? 1 : 0)]);
        break;
    }
    case 71:
        SetN(control, Hx8864Count(p));
        break;
    case 86: case 221: case 253: case 277: {
        static const int kFirst[4] = {67, 515, 259, 131};
        const int t = (c[2] >> 5) & 3;
        SetN(control, kFirst[t], kFirst[t] + 3);
        break;
    }
    case 117: {
        const int f = 4 * Bit(p[12], 1) + 2 * Bit(p[6], 1) + Bit(p[0], 1);
        // f gathers three single bits into 0..7. An f of 6 gives 2^10 + 5 = 1029, written as 4116
        // or 2058 depending on p[14]; 7 is a case of its own with 2^8. Small values of f go beyond
        // 16 bits and are saturated by Clamp16.
        const int v = Pow2(f == 7 ? 8 : 16 - f) + 5;
        SetN(control, Bit(p[14], 1) ? 4 * v : 2 * v);
        control.bytes[2] = 12;
        break;
    }
    case 119: {
        const int base = Pow2(10 - ((c[2] >> 4) & 3));
        SetN(control, base + 32, base + 128);
        break;
    }
    case 124: {
        const int g = Mbi6328Base((p[0] >> 5) & 3, (p[0] >> 1) & 3);
        // The first count is larger than the second by p[12]; p[13] is in both.
        SetN(control, p[12] + p[13] + g, p[13] + g);
        break;
    }
    case 129: case 130: case 132: {
        const int base = Pow2(10 - ((c[2] >> 3) & 3));
        if (chipType == 132 || (chipType == 129 && (ex == 230 || ex == 265))) {
            // Halving applies to the base alone, before the fixed parts are added: a base of 512
            // with bit 2 set gives 256, so 273 and 289.
            const int e = base / (Bit(c[15], 2) ? 2 : 1);
            SetN(control, e + 17, e + 33);
        } else {
            SetN(control, base + 17, base + 33);
        }
        break;
    }
    case 131: case 197: {
        // The stored configuration is copied into a byte array so that its fields can be read by
        // position.
        const SChipGrobalConfig own = GetChipGrobalConfig();
        uint8_t g[sizeof(SChipGrobalConfig)];
        std::memcpy(g, &own, sizeof g);
        static const int kCounts[8] = {1025, 513, 257, 129, 513, 257, 129, 65};
        const int i = ((g[1] >> 2) & 3) + (Bit(g[2], 4) ? 4 : 0);
        SetN(control, kCounts[i] + (Bit(g[2], 3) ? 1 : 0));
        break;
    }
    case 133: {
        static const int kCounts[4] = {1034, 522, 266, 138};
        const int v = kCounts[(c[3] >> 4) & 3];
        SetN(control, v, IsFM6356Series() ? v + 4 : v);
        break;
    }
    case 137:
        SetN(control, 4096);
        break;
    case 139: {
        static const int kCounts[4] = {513, 257, 129, 65};
        SetN(control, kCounts[c[8] & 3]);
        break;
    }
    case 187: case 272:
        SetN(control, Sm16389Count(p));
        break;
    case 196:
        SetN(control, Fm6153Count(c));
        break;
    case 198: {
        static const int kFirst[4] = {1027, 515, 259, 131};
        const int t = (c[2] >> 5) & 3;
        SetN(control, kFirst[t], kFirst[t] + 3);
        break;
    }
    case 199: {
        const uint8_t e = GetChipCustomPlus().bytes[1];
        const int t = (e >> 4) & 7;
        const bool s = Bit(e, 7);
        // The three-bit field falls into ranges: 0-1, 2-3 and 4-7.
        if (t <= 1)
            SetN(control, s ? 513 : 1025);
        else if (t <= 3)
            SetN(control, s ? 257 : 513);
        else
            SetN(control, s ? 65 : 129);
        break;
    }
    case 200:
        if (ex == 208) {
            static const int kCounts[4][3] = {{1026, 1026, 514}, {514, 514, 258}, {1026, 514, 258}, {514, 258, 130}};
            // The table has three columns, so field values 2 and 3 share the last one.
            const int q = std::min(c[3] >> 6, 2);
            SetN(control, kCounts[(c[8] >> 1) & 3][q]);
        } else if (Bit(c[8], 2)) {
            SetN(control, Bit(c[3], 6) ? 130 : 258);
        } else {
            SetN(control, Bit(c[3], 6) ? 258 : 514);
        }
        break;
    case 203: {
        static const int kCounts[4] = {512, 256, 128, 64};
        SetN(control, kCounts[c[2] & 3]);
        break;
    }
    case 206: {
        static const int kCounts[4] = {1034, 522, 266, 138};
        SetN(control, kCounts[(c[3] >> 4) & 3]);
        break;
    }
    case 207: {
        static const int kCounts[4] = {522, 266, 138, 74};
        SetN(control, kCounts[(c[3] >> 4) & 3]);
        // Must follow SetN, which has just written the same count to both places; only the second
        // is replaced.
        if (IsFM6363Series())
            SetN2(control, 78);
        break;
    }
    case 210: {
        const int b = GetGrayLevel();
        const bool s = Bit(p[1], 7);
        if (b == 12)
            SetN(control, s ? 66 : 130);
        else if (b == 13)
            SetN(control, s ? 258 : 514);
        else if (b == 14)
            SetN(control, ((p[4] & 0x30) != 0 ? (s ? 128 : 256) : (s ? 256 : 512)) + 2);
        else if (b == 15 || b == 16)
            SetN(control, s ? 514 : 1026);
        break;
    }
    case 218: {
        int base = 0;
        // Bit 2 of c[8] is tested first, so the special case of extended type 234 matters only
        // when that bit is clear.
        if (Bit(c[8], 2))
            base = Bit(c[3], 6) ? 130 : 258;
        else if (ex == 234 && Bit(c[3], 7))
            base = Bit(c[3], 6) ? 66 : 130;
        else
            base = Bit(c[3], 6) ? 258 : 514;
        // The three-bit field adds 0 to 28 in steps of 4: a base of 258 with a field of 3 gives
        // 270.
        SetN(control, base + 4 * ((p[0] >> 1) & 7));
        break;
    }
    case 222: {
        const int t = (c[2] >> 5) & 3;
        if (t == 2)
            SetN(control, 257);
        else if (t == 3)
            SetN(control, 129);
        break;
    }
    case 223: {
        const int t = p[1] >> 6;
        const int e = Bit(p[1], 4);
        // The value 2 replaces bit 5 of p[1] and is possible only when t is at least 2. The
        // exponent therefore runs from 12 down to 12 - 3 - 1 - 2 = 6, for counts from 4098 to 66.
        const int d = (t >= 2 && Bit(p[2], 5)) ? 2 : Bit(p[1], 5);
        SetN(control, Pow2(12 - t - e - d) + 2);
        break;
    }
    case 224: {
        static const int kBase[4] = {1024, 1024, 512, 128};
        const int i = 2 * Bit(c[8], 6) + Bit(c[3], 7);
        int e = kBase[i];
        if (Bit(c[8], 2))
            e = i == 3 ? 256 : e / 2;
        if (Bit(c[3], 6))
            e /= 2;
        SetN(control, e + (p[19] & 0x1F) + 2);
        break;
    }
    case 226:
        SetN(control, ex == 266 ? 69 : 133);
        break;
    case 228: case 295: {
        int scramble = 0;
        int gclk = 0;
        GetChipScrambleAndGclk(scramble, gclk);
        // The cast keeps the low 16 bits before the value reaches Clamp16, so saturation does not
        // come into play here.
        SetN(control, double(uint16_t(gclk)));
        break;
    }
    case 229:
        SetN(control, Dp5525Count(p));
        break;
    case 245: {
        const int t = (c[11] >> 3) & 3;
        SetN(control, t == 1 ? 512 : t == 2 ? 1024 : 256);
        break;
    }
    case 256:
        SetN(control, GetGclkCountPerScan());
        control.bytes[2] = 3;
        break;
    case 257: {
        static const int kSet[4] = {20, 68, 12, 36};
        static const int kClear[4] = {36, 132, 20, 68};
        const int t = (c[3] >> 5) & 3;
        // Bit 7 of c[3] chooses the table. Less the 4 they share, the counts for a clear bit are
        // twice those for a set one: 36 - 4 = 32 against 20 - 4 = 16.
        SetN(control, Bit(c[3], 7) ? kSet[t] : kClear[t]);
        break;
    }
    case 261: {
        const int a = 10 - ((c[2] >> 4) & 3);
        // Bit 3 of c[9] wins over bit 2 of c[15]. With a = 9 the first gives 2^7, so 128 and 144,
        // and the second 2^8, so 256 and 272. The lowest exponent is 5, inside the range Pow2
        // accepts.
        const int e = Bit(c[9], 3) ? a - 2 : Bit(c[15], 2) ? a - 1 : a;
        SetN(control, Pow2(e), Pow2(e) + 16);
        break;
    }
    case 280:
        SetN(control, p[7]);
        break;
    case 282:
        SetN(control, Sm16609Count(p));
        break;
    case 293:
        SetN(control, Hx8863Count(p));
        break;
    case 302: {
        // Local copies keep the bytes alive while Cns7363Count reads them through pointers.
        const SChipCustom ownCustom = GetChipCustom();
        const SChipCustomPlus ownPlus = GetChipCustomPlus();
        const SChipGrobalConfig ownGlobal = GetChipGrobalConfig();
        uint8_t g[sizeof(SChipGrobalConfig)];
        std::memcpy(g, &ownGlobal, sizeof g);
        SetN(control, Cns7363Count(ownCustom.bytes, ownPlus.bytes, g));
        break;
    }
    case 303: {
        const int t = (p[1] >> 4) & 3;
        // Field values 0 and 2 share the last result, 144.
        SetN(control, t == 1 ? 272 : t == 3 ? 528 : 144);
        break;
    }
    default:
        break;
    }
}
