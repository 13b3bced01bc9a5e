// Scan tables of driver chips with their own PWM engine: the FM6128 table
// with its bit times and timing, and the bit orders of the DP3263, D8027,
// GW6808, AXS6018 and ICND2263.
#include "chipcalc/scan/ScanCalculator.h"

#include "chipcalc/ChipMath.h"

#include "tqcommon/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// At four bytes a record this covers 924 bytes of fieldRecords; PutRecord drops an index outside 0
// to 230.
constexpr int kMaxRecords = 231;
constexpr int kWeights = 14;

// Steps are handled in groups of eight and pairs has one row per group, so 32 steps use four rows
// and leave the other four zero. The two numbers of a pair are indexes into weights.
struct SFm6128Steps {
    int steps;
    int weights[kWeights];
    int pairs[8][2];
};

const SFm6128Steps kFm6128[3] = {
    {32, {7, 11, 15, 24, 43, 80, 155, 304, 152, 150, 197, 59, 114, 229}, {{7, 0}, {5, 3}, {6, 2}, {4, 1}}},
    {48, {10, 20, 27, 45, 41, 76, 143, 268, 182, 180, 235, 66, 136, 269},
     {{7, 4}, {6, 3}, {5, 1}, {7, 4}, {6, 2}, {5, 0}}},
    {64, {9, 18, 12, 20, 36, 67, 126, 118, 120, 119, 155, 44, 90, 178},
     {{7, 1}, {6, 4}, {7, 3}, {5, 2}, {7, 0}, {6, 4}, {7, 3}, {5, 2}}},
};

const SFm6128Steps* Fm6128(int steps)
{
    for (const auto& s : kFm6128)
        if (s.steps == steps)
            return &s;
    return nullptr;
}

// A factor below 1e-6, zero and negative ones included, counts as 1, so it can neither wipe out
// the unit time nor become a zero divisor in CalChipRefreshTime.
double Scale(float scale)
{
    return scale < 1e-6f ? 1.0 : double(scale);
}

uint8_t* Bytes(SScanTable* table)
{
    return reinterpret_cast<uint8_t*>(table);
}

// A record is the bit number and then the time in 24 bits, high byte first: bit 13 with time
// 0x012345 becomes 0D 01 23 45. The clamp holds a longer time at the maximum instead of losing its
// high bits.
void PutRecord(SScanTable* table, int index, int bit, int time)
{
    if (index < 0 || index >= kMaxRecords)
        return;
    uint8_t* r = table->fieldRecords + 4 * index;
    const uint32_t t = uint32_t(std::clamp(time, 0, 0xFFFFFF));
    r[0] = uint8_t(bit);
    r[1] = uint8_t(t >> 16);
    r[2] = uint8_t(t >> 8);
    r[3] = uint8_t(t);
}

// Switch pair s at byte 960 + 2s; tables of more than 32 sub-frames go on
// into the second page, which is sent with them.
void PutPair(SScanTable* table, int subFrame, int first, int last)
{
    const int at = 960 + 2 * subFrame;
    if (subFrame < 0 || at + 1 >= int(sizeof(SScanTable)))
        return;
    Bytes(table)[at] = uint8_t(first);
    Bytes(table)[at + 1] = uint8_t(last);
}

bool RefuseNull(const SScanTable* table)
{
    if (table)
        return false;
    tq::ReportAssert("pScanTable", "ScanCalculator", __LINE__);
    return true;
}

} // namespace

// On failure first and second are left as they were.
bool CScanCalculator::GetStepPair(int steps, int group, int& first, int& second)
{
    const SFm6128Steps* s = Fm6128(steps);
    if (!s || group < 0 || group >= steps / 8)
        return false;
    first = s->pairs[group][0];
    second = s->pairs[group][1];
    return true;
}

// Weights 11 to 13 count eight times in a group, and the pair adds two low weights that change
// from group to group. For 32 steps that is 4 * (8 * 402 + 591 + 300 + 152) + 639 = 17675; an
// unknown step count gives 0.
int CScanCalculator::SumWeights(int steps)
{
    const SFm6128Steps* s = Fm6128(steps);
    if (!s)
        return 0;
    const int* w = s->weights;
    int sum = 0;
    for (int g = 0; g < steps / 8; ++g)
        sum += 8 * (w[11] + w[12] + w[13]) + 3 * w[10] + 2 * w[9] + w[8] + w[s->pairs[g][0]] + w[s->pairs[g][1]];
    return sum;
}

// This and CalRefreshFreq call each other, but not in a loop: the chip-timed branch here needs the
// chip-timed branch there, and the other branch there needs the other branch here. Keep the
// literal 1 and 0 in those calls. The negated comparison also turns away a NaN rate.
double CScanCalculator::CalUnitTime(float rate, int steps, int scan, int scanLen, int chipTimed, int sclk,
                                    float closeTime, float scale)
{
    if (!(rate > 0.0f) || scan <= 0 || steps <= 0)
        return 0.0;
    if (chipTimed) {
        const int weights = SumWeights(steps);
        if (weights == 0)
            return 0.0;
        const double left = CalRefreshFreq(rate, steps, scan, scanLen, 1, sclk, closeTime, scale);
        return std::max(0.0, left / (double(scan) * weights) * 0.125 * Scale(scale));
    }
    const SFm6128Steps* s = Fm6128(steps);
    if (!s)
        return 0.0;
    const int* w = s->weights;
    // Lead and line products in 64 bits: the clock code and close time of a
    // file may be as large as their fields.
    const int64_t lead = std::max<int64_t>(440, chipcalc::Trunc(double(closeTime))) + (int64_t(sclk) + 6 + 170) * 8;
    // The frame is shared equally by steps * scan, and lead comes off one share before the weights
    // divide it. With sclk 24 and closeTime 300, lead is 440 + (24 + 176) * 8 = 2040.
    const float frame = ((1e9f / rate) - 150000.0f) / float(int64_t(steps) * scan);
    // The largest of weights 0 to 10 has to be searched for, as its place varies: it is 304 at
    // index 7 for 32 steps but 155 at index 10 for 64.
    const int weights = *std::max_element(w, w + 11) + w[11] + w[12] + w[13];
    return std::max(0.0, double((frame - float(lead)) / float(weights)) * 0.125 * Scale(scale));
}

// Fills 16 entries, so times must have room for them. A unit time of 0, as from a bad rate, is no
// failure here: the fourteen weighted times then all come out as 4.
bool CScanCalculator::CalBitTimes(int* times, float rate, int steps, int scan, int scanLen, int chipTimed, int sclk,
                                  float closeTime, float scale)
{
    const SFm6128Steps* s = Fm6128(steps);
    if (!times || !s)
        return false;
    const double unit = CalUnitTime(rate, steps, scan, scanLen, chipTimed, sclk, closeTime, scale);
    for (int k = 0; k < kWeights; ++k) {
        const double t = std::round(double(s->weights[k]) * unit);
        // The upper limit is applied while the value is still a double, because converting one
        // beyond the int range is undefined.
        times[k] = std::max(4, int(std::min(t, double(0x7FFFFFFF))));
    }
    times[14] = times[15] = 0;
    return true;
}

bool CScanCalculator::CalScanTable(SScanTable* table, float rate, int steps, int scan, int scanLen, int chipTimed,
                                   int sclk, float closeTime, float scale)
{
    if (RefuseNull(table))
        return false;
    int t[16] = {};
    // The table is still untouched at this point, so a refusal leaves its old contents whole.
    if (!Fm6128(steps) || !CalBitTimes(t, rate, steps, scan, scanLen, chipTimed, sclk, closeTime, scale))
        return false;
    uint8_t* b = Bytes(table);
    // Sixteen four-byte entries fill bytes 1088 to 1151 and end just before the four bytes set at
    // 1152 below.
    for (int i = 0; i < 16; ++i) {
        const uint32_t time = uint32_t(std::clamp(t[i], 0, 0xFFFFFF));
        b[1088 + 4 * i] = uint8_t(i);
        b[1089 + 4 * i] = uint8_t(time >> 16);
        b[1090 + 4 * i] = uint8_t(time >> 8);
        b[1091 + 4 * i] = uint8_t(time);
    }
    const int groups = steps / 8;
    for (int g = 0; g < groups; ++g) {
        int first = 0, second = 0;
        GetStepPair(steps, g, first, second);
        // Group 0 of 32 steps gives records 0 to 7 the bits 13, 11, 12, 10, 9, 8, 7, 0; only the
        // last two differ between groups.
        const int bits[8] = {13, 11, 12, 10, 9, 8, first, second};
        for (int k = 0; k < 8; ++k)
            PutRecord(table, 8 * g + k, bits[k], t[bits[k]]);
    }
    b[1152] = 15;
    b[1153] = 0;
    b[1154] = 0x02;
    b[1155] = 0x06;
    PutPair(table, 0, 0, 8 * groups - 1);
    table->subFrameCount = 1;
    table->tableKind = 8;
    return true;
}

// With chipTimed set the result is what remains of 1e9 / rate after the fixed costs, and it may be
// negative; CalUnitTime clamps it.
double CScanCalculator::CalRefreshFreq(float rate, int steps, int scan, int scanLen, int chipTimed, int sclk,
                                       float closeTime, float scale)
{
    if (!(rate > 0.0f))
        return 0.0;
    if (chipTimed) {
        const float used = float(int64_t(scan) * steps) * (closeTime + 2000.0f) + 3450.0f
                           + float((int64_t(scanLen) + 208) * sclk * 8) + 175.0f;
        return double(1e9f / rate) - double(used) - 250000.0;
    }
    // The factor 8 undoes the 0.125 inside the unit time.
    return CalUnitTime(rate, steps, scan, scanLen, 0, sclk, closeTime, scale) * scan * SumWeights(steps) * 8;
}

double CScanCalculator::CalChipRefreshTime(float rate, int steps, int scan, int scanLen, int chipTimed, int sclk,
                                           float closeTime, float scale)
{
    if (!(rate > 0.0f))
        return 0.0;
    if (!chipTimed) {
        if (int64_t(steps) * scan == 0)
            return 0.0;
        return double(((1e9f / rate) - 150000.0f) / float(int64_t(steps) * scan)) - 248.0;
    }
    int t[16] = {};
    if (!CalBitTimes(t, rate, steps, scan, scanLen, 1, sclk, closeTime, scale))
        return 0.0;
    // The range stops before entry 11, since 11 to 13 are added separately and the zeros in 14 and
    // 15 would otherwise win.
    const int shortest = *std::min_element(t, t + 11);
    // Four times of up to the int limit each: summed in 64 bits.
    return double(int64_t(t[11]) + t[12] + t[13] + shortest) * 8.0 / Scale(scale) + 1440.0;
}

bool CScanCalculator::SelectGrayTable(SScanTable* table, int selector, int lowGray)
{
    if (RefuseNull(table))
        return false;
    struct SLayout {
        int selector;
        int a;
        const char* ruler;
        const char* check;
    };
    static const SLayout kLayouts[3] = {
        {32, 4, "767576747675767", "lowGrayLevel>=1 && lowGrayLevel<=3"},
        {50, 3, "5767476757673767576747675", "lowGrayLevel >= 1 && lowGrayLevel <= 3"},
        {64, 3, "7675767476757673767576747675767", "lowGrayLevel >= 1 && lowGrayLevel <= 3"},
    };
    const SLayout* layout = nullptr;
    for (const auto& l : kLayouts)
        if (l.selector == selector)
            layout = &l;
    if (!layout)
        return false;
    // An out-of-range lowGray is reported, yet the build goes on with the value as given.
    if (lowGray < 1 || lowGray > 3)
        tq::ReportAssert(layout->check, "ScanCalculator", __LINE__);

    const int ruler = int(std::strlen(layout->ruler));
    // The last three ruler digits are held back to alternate with the low bits. Selector 32 with
    // lowGray 1 ends in bits 3 7 4 6 5 7, after 12 plain ruler digits, and has 1 + 12 + 6 = 19
    // sub-frames.
    const int n = ruler - 3;
    for (int k = 0; k < 8; ++k)
        PutRecord(table, k, 8 + k, 0);
    PutPair(table, 0, 0, 7);
    int record = 8;
    int subFrame = 1;
    const auto single = [&](int bit) {
        PutRecord(table, record, bit, 0);
        PutPair(table, subFrame, record, record);
        ++record;
        ++subFrame;
    };
    for (int i = 0; i < n; ++i)
        single(layout->ruler[i] - '0');
    for (int i = 0; i < 3; ++i) {
        single(layout->a + i - lowGray);
        single(layout->ruler[n + i] - '0');
    }
    table->subFrameCount = uint8_t(subFrame);
    return true;
}

bool CScanCalculator::FillScanTableItems(SScanTable* table, bool sixteenBits, int grayCount)
{
    if (RefuseNull(table))
        return false;
    if (sixteenBits) {
        table->subFrameCount = 1;
        PutPair(table, 0, 0, 15);
        for (int k = 0; k < 16; ++k)
            PutRecord(table, k, 15 - k, 0);
        return true;
    }
    if (grayCount < 1)
        return false;
    // Bits run downwards through both sub-frames: with 14 bits, the first shows 13 to 6 and the
    // second 5 to 0.
    table->subFrameCount = 2;
    PutPair(table, 0, 0, 7);
    PutPair(table, 1, 8, grayCount - 1);
    for (int k = 0; k < grayCount && k < kMaxRecords; ++k)
        PutRecord(table, k, grayCount - 1 - k, 0);
    return true;
}

// Both lists are indexed by the record number, not by the place in the group: with perGroup 8,
// record 8 takes rest[8]. Switch pairs are written for one or two groups; other counts leave the
// pair bytes alone.
bool CScanCalculator::FillScanTableValues(SScanTable* table, int groups, int perGroup, const int* first,
                                          const int* rest)
{
    if (RefuseNull(table))
        return false;
    if (groups < 0 || perGroup < 0)
        return false;
    table->subFrameCount = uint8_t(groups);
    const long long records = std::min<long long>((long long)groups * perGroup, kMaxRecords);
    for (int k = 0; k < records; ++k) {
        // Each list holds 16 entries; a record without one is left out.
        const int* list = k < perGroup ? first : rest;
        if (!list || k >= kAxsListEntries)
            continue;
        PutRecord(table, k, list[k], 0);
    }
    if (groups == 1) {
        PutPair(table, 0, 0, perGroup - 1);
    } else if (groups == 2) {
        PutPair(table, 0, 0, perGroup - 1);
        PutPair(table, 1, perGroup, int((2 * int64_t(perGroup) - 1) & 0xFF));
    }
    return true;
}

// Sets the records and the sub-frame count but no switch pair, so those bytes keep what they held.
bool CScanCalculator::FinishScanTable(SScanTable* table)
{
    if (RefuseNull(table))
        return false;
    table->subFrameCount = 1;
    for (int k = 0; k < 14; ++k)
        PutRecord(table, k, 13 - k, 0);
    return true;
}
