#pragma once
// Scan timing of conventional (non-PWM) driver chips: the gray-segment
// layouts, the OE time of every piece, the frame time, the card's scan table
// and the timing questions built on them (highest base refresh, largest
// scan length, smallest OE). Stateless; made on the caller's stack.
//
// Times are float nanoseconds; sclk is the serial-clock setting (shifting n
// data clocks takes n * sclk * 8 ns). The style word: bits 0-1 the split
// variant, bit 4 the balanced layout, bit 5 the full-round layout.
#include "TQHVNDevice/ChipRecords.h"
#include "chipcalc/scan/GraySegTable.h"

class CScanCalculator {
public:
    // The frame time a scan table with these settings takes, building the
    // gray-segment table into table (or a private one when null). 1e10 when
    // the layout refuses its arguments.
    float CalSegmentTime(int segment, int grayCount, float minOE, int scanLen, int sclk, float closeTime, int scan,
                         int style, SGraySegTable* table);
    // Writes field records, sub-frame count and switch pairs; false (nothing
    // written) for a null table, a segment outside 1-128 or more than 230
    // records.
    bool CalGraySegTable(SScanTable* out, const SGraySegTable* table);
    // grayCount * max(trunc(minOE), scanLen * sclk * 8).
    float CalBaseRefreshTime(int grayCount, float minOE, float closeTime, int scan, int scanLen, int sclk);
    // The highest base refresh rate; 0 when the base time is 0 or less.
    int HR_GetMaxBaseRefresh(int grayCount, float minOE, float closeTime, int scan, int scanLen, int sclk);
    // The usable display time of one frame at rate.
    float CalLineTime(int rate, int scanLen, int segment);
    // The largest scan length (0 to 4095) whose frame fits the usable time.
    int GetMaxCardScanLenEx(int rate, int segment, int style, int grayCount, int sclk, float closeTime, int scan);
    // The minimum OE (time of gray bit 0) that makes the frame fill the
    // usable time.
    float CalMinOEFromSegment(int rate, int segment, int style, int grayCount, int scanLen, int sclk, float closeTime,
                              int scan);

    // Gray-segment layouts.
    bool BuildGraySegTable(int style, int segment, int grayCount, float shiftTime, float minOE, SGraySegTable* table);
    void VerifyGraySegTable(const SGraySegTable* table);
    // Takes amount pieces from the five entries below index (each down to
    // floor), greedily from the highest; false and nothing changed when they
    // cannot give that much.
    bool TakeFromNeighbours(int* counts, int floor, int index, int amount);
    // Step two of the balanced layout: the piece counts of the bits below
    // the five top ones, from the top counts already in counts.
    void BalancedLowerCounts(int segment, int grayCount, float shiftTime, float minOE, int* counts);

    // Chip-specific tables. Times are in 8 ns units where they go into a
    // table. rate in Hz; closeTime in ns; scale below 1e-6 counts as 1.
    // The FM6128 weights exist for 32, 48 and 64 steps only.
    static bool GetStepPair(int steps, int group, int& first, int& second);
    static int SumWeights(int steps);
    double CalUnitTime(float rate, int steps, int scan, int scanLen, int chipTimed, int sclk, float closeTime,
                       float scale);
    bool CalBitTimes(int* times, float rate, int steps, int scan, int scanLen, int chipTimed, int sclk,
                     float closeTime, float scale);
    bool CalScanTable(SScanTable* table, float rate, int steps, int scan, int scanLen, int chipTimed, int sclk,
                      float closeTime, float scale);
    double CalRefreshFreq(float rate, int steps, int scan, int scanLen, int chipTimed, int sclk, float closeTime,
                          float scale);
    double CalChipRefreshTime(float rate, int steps, int scan, int scanLen, int chipTimed, int sclk, float closeTime,
                              float scale);
    // DP3263: selector 32, 50 or 64; lowGray 1 to 3.
    bool SelectGrayTable(SScanTable* table, int selector, int lowGray);
    // D8027 and GW6808.
    bool FillScanTableItems(SScanTable* table, bool sixteenBits, int grayCount);
    // AXS6018: the two lists hold 16 entries each, as the chip library
    // fills them.
    static constexpr int kAxsListEntries = 16;
    bool FillScanTableValues(SScanTable* table, int groups, int perGroup, const int* first, const int* rest);
    // ICND2263.
    bool FinishScanTable(SScanTable* table);

private:
    bool BuildSegment1(int grayCount, SGraySegTable* table);
    bool BuildSegment2(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table);
    bool BuildSegment4(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table);
    bool BuildSegment8(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table);
    bool BuildSegment16(int variant, int grayCount, float shiftTime, float minOE, SGraySegTable* table);
    bool BuildSegment32(int variant, int grayCount, SGraySegTable* table);
    bool BuildFullRound(int segment, int grayCount, SGraySegTable* table);
    bool BuildBalanced(int variant, int segment, int grayCount, float shiftTime, float minOE, SGraySegTable* table);
    void PlaceBalanced(int segment, int grayCount, const int* counts, SGraySegTable* table);
};
