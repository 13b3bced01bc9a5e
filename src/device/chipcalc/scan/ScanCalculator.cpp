// Frame time, OE times and scan table of the gray-segment layouts, and the
// timing questions built on them.
#include "chipcalc/scan/ScanCalculator.h"

#include "tqcommon/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A time in ns rounded to a multiple of 8, saturating inside int (NaN 0).
int roundTo8(float acc)
{
    // Halves round away from zero: 12 becomes 16, while 11 becomes 8.
    const float r = std::round(acc / 8.0f) * 8.0f;
    // Must come before the range tests: NaN fails both comparisons and would reach the int
    // conversion, which is undefined for it.
    if (std::isnan(r))
        return 0;
    // The largest float below 2^31, and itself a multiple of 8, so the saturated value keeps the
    // rounding rule.
    if (r >= 2147483520.0f)
        return 2147483520;
    if (r <= -2147483648.0f)
        return -2147483647 - 1;
    return int(r);
}

// Walks the flagged slots below the segment, giving each piece through the
// accumulator; returns how many were flagged.
int fillSlots(SGraySegment& g, int first, int last, float piece, float& acc, float shiftTime, float& sum, int& slots)
{
    int flagged = 0;
    for (int j = first; j < last && j < 32; ++j) {
        if (!g.bHasCurGray[j])
            continue;
        // The rounding error is carried into the next piece, so the total stays right within a
        // rounding step. Four pieces of 10 become 8, 16, 8 and 8, together 40.
        acc += piece;
        g.oeTime[j] = roundTo8(acc);
        acc -= float(g.oeTime[j]);
        // A slot lasts at least as long as shifting one line of data, even when its OE time is
        // shorter.
        sum += std::max(shiftTime, float(g.oeTime[j]));
        ++slots;
        ++flagged;
    }
    return flagged;
}

} // namespace

float CScanCalculator::CalSegmentTime(int segment, int grayCount, float minOE, int scanLen, int sclk, float closeTime,
                                      int scan, int style, SGraySegTable* table)
{
    TQ_ASSERT_MSG(sclk > 0, "sclk > 0");
    // 128 clocks at sclk 2 take 2048 ns.
    const float shiftTime = float(scanLen) * float(sclk) * 8.0f;
    SGraySegTable own;
    std::memset(&own, 0, sizeof own);
    if (!table)
        table = &own;
    // The huge time makes both searches below treat a refused layout as one that does not fit.
    if (!BuildGraySegTable(style, segment, grayCount, shiftTime, minOE, table))
        return 1e10f;

    for (int i = 0; i < 16; ++i) {
        SGraySegment& g = table->graySegment[i];
        std::memset(g.oeTime, 0, sizeof g.oeTime);
        // A bit with exactly one piece per sub-frame moves to the upper slots: with segment 4,
        // flags 0-3 are cleared and 4-7 set. At 32 the array has no upper half, so slots 0-31 hold
        // the round.
        if (g.segCount == segment) {
            for (int j = 0; j < 32; ++j)
                g.bHasCurGray[j] = (segment == 32 || (j >= segment && j < 2 * segment)) ? 1 : 0;
        }
    }
    table->grayCount = grayCount;
    float sum = 0.0f;
    int slots = 0;
    for (int i = std::min(grayCount, 16) - 1; i >= 0; --i) {
        SGraySegment& g = table->graySegment[i];
        if (g.segCount <= 0)
            continue;
        // Bit i lasts minOE * 2^i, shared equally: minOE 100, bit 3 and 2 pieces give 400 each.
        const float piece = float(std::ldexp(double(minOE), i)) / float(g.segCount);
        float acc = 0.0f;
        if (g.segCount < segment) {
            const int seen = fillSlots(g, 0, segment, piece, acc, shiftTime, sum, slots);
            TQ_ASSERT_MSG(seen == g.segCount, "verifyCount == seg");
        } else {
            // Whole rounds are merged into the upper slots and the remainder stays in single ones.
            // For 10 pieces with segment 4, each upper slot shows 2 pieces and 2 lower slots show
            // one.
            const int rounds = g.segCount / segment;
            const int rest = g.segCount % segment;
            const int first = segment == 32 ? 0 : segment;
            fillSlots(g, first, first + segment, float(rounds) * piece, acc, shiftTime, sum, slots);
            // At 32 the round already used slots 0-31; a second walk would count them twice.
            if (segment < 32) {
                const int seen = fillSlots(g, 0, segment, piece, acc, shiftTime, sum, slots);
                TQ_ASSERT_MSG(seen == rest, "verifyCount == seg");
            }
        }
    }
    const float fs = float(scan);
    // Each used slot and each sub-frame adds a fixed cost per scan line, and 2080 is added once
    // per frame. One slot of 2048 with scan 1, segment 1, sclk 2 and closeTime 0 gives 2048 + 56 +
    // 48 + 72 + 32 + 2080 = 4336.
    return fs * (sum + float(slots) * float(sclk + 5) * 8.0f + float(slots) * 48.0f) + fs * float(segment) * 72.0f
           + float(segment) * (closeTime + 32.0f) * fs + 2080.0f;
}

bool CScanCalculator::CalGraySegTable(SScanTable* out, const SGraySegTable* table)
{
    if (!table) {
        tq::ReportAssert("pGraySegTable", "ScanCalculator", __LINE__);
        return false;
    }
    if (!out)
        return false;
    const int segment = table->segment;
    if (segment < 1 || segment > 128)
        return false;
    struct Record {
        uint8_t bit;
        uint32_t units;
    };
    std::vector<std::vector<Record>> lists(static_cast<size_t>(segment));
    size_t total = 0;
    // Going down from bit 15 puts the highest bits first in each sub-frame's list, and that
    // becomes the record order.
    for (int i = 15; i >= 0; --i) {
        const SGraySegment& g = table->graySegment[i];
        for (int j = 0; j < 32; ++j) {
            if (!g.bHasCurGray[j])
                continue;
            // OE times are 24-bit counts of 8 ns; longer ones saturate.
            const int units = g.oeTime[j] / 8;
            lists[size_t(j % segment)].push_back({uint8_t(i), uint32_t(std::clamp(units, 0, 0xFFFFFF))});
            ++total;
        }
    }
    // Checked before the first write, so a refused table leaves out unchanged; the limit also
    // keeps every record index within a byte.
    if (total > 230)
        return false;
    out->subFrameCount = uint8_t(segment);
    size_t index = 0;
    for (int s = 0; s < segment; ++s) {
        const size_t start = index;
        for (const Record& r : lists[size_t(s)]) {
            uint8_t* rec = out->fieldRecords + 4 * index;
            rec[0] = r.bit;
            // High byte first: 1000 units are stored as 00 03 E8.
            rec[1] = uint8_t(r.units >> 16);
            rec[2] = uint8_t(r.units >> 8);
            rec[3] = uint8_t(r.units);
            ++index;
        }
        if (s < 32) {
            // A pair holds the first and last record index, both inclusive: 3 records after 5
            // earlier ones give 5 and 7. Sub-frames from 32 up get records but no pair.
            out->switchPairs[2 * s] = uint8_t(start);
            out->switchPairs[2 * s + 1] = uint8_t(int(index) - 1);
        }
    }
    return true;
}

float CScanCalculator::CalBaseRefreshTime(int grayCount, float minOE, float closeTime, int scan, int scanLen, int sclk)
{
    TQ_ASSERT_MSG(grayCount >= 1, "grayLevel>=1");
    TQ_ASSERT_MSG(minOE >= 0, "minOE>=0");
    TQ_ASSERT_MSG(closeTime >= 0, "closeTime>=0");
    TQ_ASSERT_MSG(scan > 0, "scan>0");
    TQ_ASSERT_MSG(sclk > 0, "sclk > 0");
    const float shift = float(scanLen) * float(sclk) * 8.0f;
    // With 8 gray bits, minOE 3000.7 and a shift time of 2048, the result is 8 * 3000 = 24000.
    return float(grayCount) * std::max(std::trunc(minOE), shift);
}

int CScanCalculator::HR_GetMaxBaseRefresh(int grayCount, float minOE, float closeTime, int scan, int scanLen, int sclk)
{
    const float base = CalBaseRefreshTime(grayCount, minOE, closeTime, scan, scanLen, sclk);
    // No time per frame means no rate to report.
    if (!(base > 0.0f))
        return 0;
    // Compared as a double before the cast, so a tiny base time saturates. A base of 24000 gives
    // 41666.
    const double rate = std::floor(1e9 / double(base));
    return rate >= 2147483647.0 ? 2147483647 : int(rate);
}

float CScanCalculator::CalLineTime(int rate, int scanLen, int segment)
{
    if (rate <= 0)
        return 16666579.0f;
    const float p = float(1e9 / double(rate));
    float t = p;
    if (rate <= 60) {
        const float f = segment == 32 ? 0.0001f : 0.0008f;
        // The deduction grows with the scan length: 500 at 0.0008 leaves 60 percent of the period.
        // The lower bound stops long lines from turning the factor negative.
        t = p * std::max(0.0f, 1.0f - float(scanLen) * f);
    }
    t -= 88.0f;
    // A rate of exactly 60 gets both corrections. The inner division is in whole numbers, so 60 to
    // 119 all deduct 22528 and 120 deducts 11264.
    if (rate >= 60)
        t = float(double(t) * 0.99 - double(22528 / (rate / 60)));
    return t;
}

int CScanCalculator::GetMaxCardScanLenEx(int rate, int segment, int style, int grayCount, int sclk, float closeTime,
                                         int scan)
{
    // Bisection with lo as the last length that fitted and hi as the first that did not. It ends
    // when they are neighbours, giving 0 if nothing fitted and 4095 if everything did. It relies
    // on the frame growing and the usable time not growing with the length.
    int lo = 0;
    int hi = 4096;
    int m = 1096;
    while (m != lo && m != hi) {
        const float frame = CalSegmentTime(segment, grayCount, 4.0f, m, sclk, closeTime, scan, style, nullptr);
        if (frame < CalLineTime(rate, m, segment))
            lo = m;
        else
            hi = m;
        m = (lo + hi) / 2;
    }
    return m;
}

float CScanCalculator::CalMinOEFromSegment(int rate, int segment, int style, int grayCount, int scanLen, int sclk,
                                           float closeTime, int scan)
{
    const float avail = CalLineTime(rate, scanLen, segment);
    float lo = 0.0001f;
    // Starts from bit 0's share of a 60 Hz frame, about 65104 ns for 8 gray bits; no larger OE is
    // tried.
    float hi = float(16666667.0 / std::ldexp(1.0, std::clamp(grayCount, 0, 30)));
    float lastWidth = -1.0f;
    // At most a few hundred halvings of a float interval.
    for (int step = 0; step < 256; ++step) {
        const float mid = (lo + hi) * 0.5f;
        const float t = CalSegmentTime(segment, grayCount, mid, scanLen, sclk, closeTime, scan, style, nullptr);
        if (std::fabs(t - avail) < 1.0f)
            return mid;
        if (avail < t)
            hi = mid;
        else
            lo = mid;
        const float width = hi - lo;
        // Stops once the interval is narrow or hardly shrinks any more. The initial -1 disables
        // the second test on the first pass. lo is returned because no tried value at or below it
        // overran the time.
        if (width < 0.1f || (lastWidth >= 0.0f && std::fabs(lastWidth - width) < 0.1f))
            return lo;
        lastWidth = width;
    }
    return lo;
}
