#pragma once
// The gray-segment table: for every gray bit of a conventional driver chip,
// into how many pieces its display time is split and in which sub-frame
// slots the pieces are shown. A working record, never stored.
//
// Slot j belongs to sub-frame j mod segment. Slots 0 .. segment-1 hold
// single pieces; slots segment .. 2*segment-1 hold the full rounds of a bit
// shown in every sub-frame.

struct SGraySegment {
    int segCount;        // pieces of the bit (0: bit not shown)
    int bHasCurGray[32]; // slot flags
    int oeTime[32];      // OE time of the piece in each slot, a multiple of 8 ns
};

struct SGraySegTable {
    int grayCount;       // gray bits, 1-16
    int segment;         // sub-frames: 1, 2, 4, 8, 16 or 32
    SGraySegment graySegment[16];
};
