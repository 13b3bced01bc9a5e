#pragma once
// The per-pixel edit rules on plain word arrays: gains (independent words,
// or a matrix of three rows with `columns` words each), deltas and column
// limits. Products are formed in single precision and truncated toward
// zero; every result saturates at 0 and 65535, so not-a-number and huge
// inputs end in range.
#include "calibration/CoefTileOps.h"

#include <cmath>
#include <cstdint>

namespace tqcoef {

inline int64_t TruncHeld(float v) { return HeldValue(std::trunc(v)); }

// Scales down every column (words c, c + columns, c + 2 x columns) whose sum
// exceeds 65535 so that it sums to at most 65535.
inline void LimitColumnSums(uint16_t* w, int32_t columns)
{
    for (int32_t c = 0; c < columns; ++c) {
        const int64_t s = int64_t(w[c]) + w[c + columns] + w[c + 2 * columns];
        if (s <= 0xFFFF)
            continue;
        const float f = 65535.0f / float(s);
        for (int32_t r = 0; r < 3; ++r) {
            uint16_t& word = w[c + r * columns];
            word = SaturateWord(TruncHeld(float(word) * f));
        }
    }
}

// Multiplies each word by g. Gains (columns 0): a product above 65535 is
// taken back to 65535 / product of itself, which is the top up to
// rounding. Matrices: an overflowing word scales its whole column by
// d = 65535 / product (and by g again), words of the column visited
// before included; the column sums are limited afterwards.
inline void GainWords(uint16_t* w, int32_t words, int32_t columns, float g)
{
    for (int32_t i = 0; i < words; ++i) {
        const int64_t c = TruncHeld(g * float(w[i]));
        if (c <= 0xFFFF) {
            w[i] = SaturateWord(c);
            continue;
        }
        const float d = 65535.0f / float(c);
        if (columns == 0) {
            w[i] = SaturateWord(TruncHeld(d * float(w[i]) * g));
            continue;
        }
        for (int32_t r = 0; r < 3; ++r) {
            uint16_t& word = w[i % columns + r * columns];
            word = SaturateWord(TruncHeld(float(word) * d * g));
        }
    }
    if (columns != 0)
        LimitColumnSums(w, columns);
}

// Adds N(d x 65535) to each of the three gains.
inline void BrightDeltaWords(uint16_t* w, const float* d)
{
    for (int32_t k = 0; k < 3; ++k)
        w[k] = SaturateWord(int64_t(w[k]) + RoundScaled(d[k]));
}

// Adds the deltas (a, b, c) to column k of a 3 x 3 matrix. A word that would
// leave 0..65535 scales all three deltas down to the room it has; then the
// column sum gets the same treatment.
inline void ChromaColumnDeltaWords(uint16_t* w, int64_t a, int64_t b, int64_t c, int32_t k)
{
    const int64_t e[3] = {w[k], w[k + 3], w[k + 6]};
    int64_t d[3] = {a, b, c};
    auto scaleAll = [&d](float f) {
        for (int64_t& v : d)
            v = TruncHeld(float(v) * f);
    };
    for (int32_t i = 0; i < 3; ++i) {
        if (e[i] + d[i] > 0xFFFF)
            scaleAll(float(0xFFFF - e[i]) / float(d[i]));
        else if (e[i] + d[i] < 0)
            scaleAll(float(e[i]) / float(-d[i]));
    }
    const int64_t t = d[0] + d[1] + d[2];
    const int64_t sum = e[0] + e[1] + e[2];
    float f = 1.0f;
    bool scaled = false;
    if (t != 0 && sum + t > 0xFFFF) {
        f = float(0xFFFF - sum) / float(t);
        scaled = true;
    } else if (t != 0 && sum + t < 0) {
        f = float(sum) / float(-t);
        scaled = true;
    }
    for (int32_t r = 0; r < 3; ++r) {
        const int64_t v = scaled ? TruncHeld(float(e[r]) + float(d[r]) * f) : e[r] + d[r];
        w[k + 3 * r] = SaturateWord(v);
    }
}

// Adds nine deltas (row by row) to a 3 x 3 matrix, column by column; a
// column whose three rounded deltas are all 0 stays as it is.
inline void ChromaDeltaWords(uint16_t* w, const float* d)
{
    for (int32_t k = 0; k < 3; ++k) {
        const int64_t a = RoundScaled(d[k]);
        const int64_t b = RoundScaled(d[k + 3]);
        const int64_t c = RoundScaled(d[k + 6]);
        if (a == 0 && b == 0 && c == 0)
            continue;
        ChromaColumnDeltaWords(w, a, b, c, k);
    }
}

} // namespace tqcoef
