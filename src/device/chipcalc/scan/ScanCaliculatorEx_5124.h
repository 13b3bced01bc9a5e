#pragma once
// Scan tables and timing of MBI5124-type scanning: the low bit's data is
// shifted while the high bit is shown. Made on the caller's stack for one
// sub-frame count and gray depth.
#include "TQHVNDevice/ChipRecords.h"
#include "chipcalc/scan/TimingTables.h"

class CScanCaliculatorEx_5124 {
public:
    // Selects the table of the combination; reports "m_pMBI5124Gray" when
    // there is none (fills then write nothing and sums are 0).
    CScanCaliculatorEx_5124(int subFrames, int grayBits);
    // Works on a table given by the caller.
    explicit CScanCaliculatorEx_5124(const SMBI5124Table* table);

    float GetFrameOverhead() const { return m_overhead; }
    void SetFrameOverhead(float ns) { m_overhead = ns; }
    bool HasTable() const { return m_pMBI5124Gray != nullptr; }

    void CalScanTable(SScanTableEx_5124* t, int unit);
    float LineSum(float shiftTime, float unit) const;
    float HR_GetMaxBaseRefreshForMulti(float unit, int scanLen, int sclk, float closeTime, int scan) const;
    float HR_GetMaxMinOE(int rate, float closeTime, int scan, int scanLen, int sclk) const;
    int GetMaxCardScanLen(float rate, int sclk, float closeTime, int scan) const;
    // The same search under its other name.
    int CalOEByRefresh(float refresh, int sclk, float closeTime, int scan) const
    {
        return GetMaxCardScanLen(refresh, sclk, closeTime, scan);
    }

private:
    int m_subFrames;
    int m_grayBits;
    float m_overhead = 700000.0f;
    const SMBI5124Table* m_pMBI5124Gray;
};
