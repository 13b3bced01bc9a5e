#pragma once
// Precomputed per-sub-frame timing tables of double-buffer and MBI5124-type
// scanning, looked up by sub-frame count and gray depth. The calculators
// read them through these small views, so a table can also come from
// elsewhere (a test, a data file).

// One double-buffer entry: the two bits shown, the high bit of the next
// entry, and the time units of the high bit, the low bit and the idle part.
struct SDoubleBufferEntry {
    int high;
    int low;
    int nextHigh;
    int highUnits;
    int lowUnits;
    int idleUnits;
};

struct SDoubleBufferTable {
    int subFrames;
    int grayBits;
    const SDoubleBufferEntry* entries; // subFrames entries
};

// One MBI5124-type entry: high bit and its units, low bit and its units.
struct SMBI5124Entry {
    int high;
    int highUnits;
    int low;
    int lowUnits;
};

struct SMBI5124Table {
    int subFrames;
    int grayBits;
    const SMBI5124Entry* entries; // subFrames entries
};

// The table for a combination, or null when there is none.
const SDoubleBufferTable* SelectDoubleBufferTable(int subFrames, int grayBits);
const SMBI5124Table* SelectMBI5124Table(int subFrames, int grayBits);
