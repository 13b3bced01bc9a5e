#pragma once
// Pixel records of the coefficient objects: unsigned 16-bit coefficient words,
// 0xFFFF standing for 1.0. The same layout (little-endian words, no padding)
// is what the tile stream and the card images carry.
#include <cstdint>

struct S3WordCoef {
    uint16_t w[3]; // red, green, blue gain
};
struct S4WordCoef {
    uint16_t w[4]; // red, green, second green, blue gain
};
struct S9WordCoef {
    uint16_t w[9]; // 3 x 3 matrix, row by row
};
struct S12WordCoef {
    uint16_t w[12]; // 3 x 4 matrix, row by row (columns red, green, second green, blue)
};
static_assert(sizeof(S3WordCoef) == 6, "S3WordCoef layout");
static_assert(sizeof(S4WordCoef) == 8, "S4WordCoef layout");
static_assert(sizeof(S9WordCoef) == 18, "S9WordCoef layout");
static_assert(sizeof(S12WordCoef) == 24, "S12WordCoef layout");

// The neutral record of each size: all gains 1.0, or the identity matrix.
constexpr S3WordCoef kNeutral3WordCoef = {{0xFFFF, 0xFFFF, 0xFFFF}};
constexpr S4WordCoef kNeutral4WordCoef = {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};
constexpr S9WordCoef kNeutral9WordCoef = {{0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF}};
constexpr S12WordCoef kNeutral12WordCoef = {{0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0xFFFF}};

// A point given by pointer to the coefficient-set loaders.
struct SCoefPoint {
    int32_t x = 0;
    int32_t y = 0;
};
