// The timing tables that are known in full.
#include "chipcalc/scan/TimingTables.h"

namespace {

// MBI5124 type, 16 sub-frames, 16 bits: every bit's units add up to its
// binary weight.
const SMBI5124Entry kMBI5124_16x16[16] = {
    {15, 16384, 0, 0}, {11, 1024, 4, 8}, {13, 4096, 2, 2}, {9, 256, 6, 32},
    {14, 8192, 1, 1},  {10, 512, 5, 16}, {12, 2048, 3, 4}, {8, 128, 7, 64},
    {15, 16384, 0, 1}, {11, 1024, 4, 8}, {13, 4096, 2, 2}, {9, 256, 6, 32},
    {14, 8192, 1, 1},  {10, 512, 5, 16}, {12, 2048, 3, 4}, {8, 128, 7, 64},
};

const SMBI5124Table kMBI5124Tables[] = {
    {16, 16, kMBI5124_16x16},
};

} // namespace

const SDoubleBufferTable* SelectDoubleBufferTable(int, int)
{
    // No double-buffer table is known in full; every combination takes the
    // no-table path.
    return nullptr;
}

const SMBI5124Table* SelectMBI5124Table(int subFrames, int grayBits)
{
    for (const SMBI5124Table& t : kMBI5124Tables)
        if (t.subFrames == subFrames && t.grayBits == grayBits)
            return &t;
    return nullptr;
}
