#pragma once
// Scan tables and timing of double-buffer scanning: the frame is built from
// a precomputed per-sub-frame timing table. Made on the caller's stack.
#include "TQHVNDevice/ChipRecords.h"
#include "chipcalc/scan/TimingTables.h"

class CScanCaliculatorEx {
public:
    CScanCaliculatorEx() = default;

    float GetFrameOverhead() const { return m_overhead; }
    void SetFrameOverhead(float ns) { m_overhead = ns; }

    // Fills the records of the table for (subFrames, grayBits); nothing
    // without a table or image.
    void InitTable(SScanTableEx* t, int subFrames, int grayBits, float unit);
    void InitTable(SScanTableEx* t, const SDoubleBufferTable* table, float unit);
    // Sum of the record times of the first sub-frame of a timed table.
    int GetFirstEntryTime(const SScanTableEx* t);
    // The OE time in 8 ns units that fills a frame at rate; 0 for an
    // untimed or empty table, or a rate of 0 or below.
    int CalOEFromTable(const SScanTableEx* t, int rate, int scan, float closeTime);
    // The same under its other name.
    int CalScanTable(const SScanTableEx* t, int rate, int scan, float closeTime)
    {
        return CalOEFromTable(t, rate, scan, closeTime);
    }
    int GetMaxCardScanLen(const SScanTableEx* t);
    float HR_GetMaxBaseRefreshForMulti(int subFrames, int grayBits, float unit, float closeSteps, int scan);
    float HR_GetMaxBaseRefreshForMulti(const SDoubleBufferTable* table, float unit, float closeSteps, int scan);
    float HR_GetMaxMinOE(int rate, int subFrames, int grayBits, float closeSteps, int scan, bool exact);
    float HR_GetMaxMinOE(const SDoubleBufferTable* table, int rate, float closeSteps, int scan, bool exact);
    // OE time in ns (a multiple of 8) for a refresh rate; 0 when negative.
    int CalOEByRefresh(float refresh, int scan, int subFrames);

private:
    float m_overhead = 500000.0f;
};
