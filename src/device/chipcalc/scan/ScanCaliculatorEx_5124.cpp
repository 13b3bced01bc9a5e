// MBI5124-type scan tables and their timing.
#include "chipcalc/scan/ScanCaliculatorEx_5124.h"

#include "chipcalc/scan/ScanTableImage.h"
#include "tqcommon/Assert.h"

#include <algorithm>
#include <cmath>

using namespace tqscan;

CScanCaliculatorEx_5124::CScanCaliculatorEx_5124(int subFrames, int grayBits)
    : m_subFrames(subFrames)
    , m_grayBits(grayBits)
    , m_pMBI5124Gray(SelectMBI5124Table(subFrames, grayBits))
{
    if (!m_pMBI5124Gray)
        tq::ReportAssert("m_pMBI5124Gray", "ScanCaliculatorEx_5124", 17);
}

CScanCaliculatorEx_5124::CScanCaliculatorEx_5124(const SMBI5124Table* table)
    : m_subFrames(table ? table->subFrames : 0)
    , m_grayBits(table ? table->grayBits : 0)
    , m_pMBI5124Gray(table && table->entries && table->subFrames > 0 ? table : nullptr)
{
    if (!m_pMBI5124Gray)
        tq::ReportAssert("m_pMBI5124Gray", "ScanCaliculatorEx_5124", 17);
}

void CScanCaliculatorEx_5124::CalScanTable(SScanTableEx_5124* t, int unit)
{
    if (!t || !m_pMBI5124Gray)
        return;
    const int count = m_pMBI5124Gray->subFrames;
    if (kRecordsStart + 12 * count > kImageBytes)
        return;
    for (int e = 0; e < count; ++e) {
        const SMBI5124Entry& entry = m_pMBI5124Gray->entries[e];
        PutRecord(t->bytes, 3 * e, entry.high, double(unit) * entry.highUnits);
        PutRecord(t->bytes, 3 * e + 1, 0, 0);
        PutRecord(t->bytes, 3 * e + 2, entry.low, double(unit) * entry.lowUnits);
    }
    t->bytes[7] = uint8_t(count >> 8);
    t->bytes[8] = uint8_t(count);
}

float CScanCaliculatorEx_5124::LineSum(float shiftTime, float unit) const
{
    if (!m_pMBI5124Gray)
        return 0.0f;
    float sum = 0.0f;
    for (int e = 0; e < m_pMBI5124Gray->subFrames; ++e) {
        const SMBI5124Entry& entry = m_pMBI5124Gray->entries[e];
        const float h = float(entry.highUnits) * unit;
        const float l = float(entry.lowUnits) * unit;
        if (h > shiftTime && h - shiftTime > l)
            sum += l + shiftTime + std::max(shiftTime, h - shiftTime);
        else
            sum += std::max(shiftTime, h) + std::max(shiftTime, l);
    }
    return sum;
}

float CScanCaliculatorEx_5124::HR_GetMaxBaseRefreshForMulti(float unit, int scanLen, int sclk, float closeTime,
                                                            int scan) const
{
    const float shift = float(scanLen) * float(sclk) * 8.0f;
    return float(scan) * (float(m_subFrames) * closeTime + LineSum(shift, unit)) + m_overhead;
}

float CScanCaliculatorEx_5124::HR_GetMaxMinOE(int rate, float closeTime, int scan, int scanLen, int sclk) const
{
    const float target = rate <= 0 ? 16666667.0f : float(1e9 / rate);
    const float shift = float(scanLen) * float(sclk) * 8.0f;
    float lo = 0.0001f;
    float hi = float(16666667.0 / std::ldexp(1.0, std::clamp(m_grayBits, 0, 30)));
    float value = lo;
    float lastWidth = -1.0f;
    for (int step = 0; step < 256; ++step) {
        const float mid = 0.5f * (lo + hi);
        const float t = (LineSum(shift, mid) + float(m_subFrames) * closeTime) * float(scan) + m_overhead;
        if (std::fabs(t - target) < 1.0f) {
            value = mid;
            break;
        }
        if (t > target)
            hi = mid;
        else
            lo = mid;
        const float width = hi - lo;
        value = lo;
        if (width < 0.1f || (lastWidth >= 0.0f && std::fabs(lastWidth - width) < 0.1f))
            break;
        lastWidth = width;
    }
    return std::floor(value * 0.125f) * 8.0f;
}

int CScanCaliculatorEx_5124::GetMaxCardScanLen(float rate, int sclk, float closeTime, int scan) const
{
    const float target = rate <= 0 ? 16666667.0f : float(1e9 / double(rate));
    int lo = 0;
    int hi = 4096;
    int m = 1096;
    while (m != lo && m != hi) {
        const float t =
            (LineSum(float(sclk) * float(m) * 8.0f, 8.0f) + float(m_subFrames) * closeTime) * float(scan) + m_overhead;
        if (t < target)
            lo = m;
        else
            hi = m;
        m = (lo + hi) / 2;
    }
    return m;
}
