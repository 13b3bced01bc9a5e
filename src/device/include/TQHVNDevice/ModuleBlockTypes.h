#pragma once
// Records of the module-level services of a parameter set: the pixels each
// driver chip of a module drives, and where every module of a card area
// sits in the output chains.
#include "TQHVNDevice/RcvLayoutTypes.h"

#include <cstdint>
#include <vector>

// The pixels of one chip: the first `count` points are valid.
struct SChipPointsInfo {
    static constexpr int kMaxPoints = 16384;
    struct SPoint {
        int32_t x;
        int32_t y;
    };
    int32_t count = 0;
    SPoint points[kMaxPoints];
};
static_assert(sizeof(SChipPointsInfo) == 131076, "SChipPointsInfo is a count and 16384 points");

// One module of an area: its output, its place in that output's chain and
// its rectangle.
struct SMoudleBlockInfo {
    int32_t output;
    int32_t place;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(SMoudleBlockInfo) == 24, "SMoudleBlockInfo is six 32-bit values");

// Chip pixel lists of a card area, one list per output 0..15.
struct SRcvChipPointsInfo {
    static constexpr int kOutputs = 16;
    std::vector<SChipPointsInfo> lists[kOutputs];
};
