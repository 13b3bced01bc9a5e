#pragma once
// Gamma curves of the FM6356, FM6363 and FM6565 chips, computed without a
// vendor library. The curve follows the identity at the dark end, where the
// rounded power law would repeat levels, and the shifted power law above it.
// Made on the caller's stack: Init, one generator call, Release.
//
// Arguments come from stored settings: any GroupNum or exponent (0,
// negative, NaN, infinite) gives a curve without undefined behaviour.
#include <cstdint>
#include <vector>

class CGammaCurveGenerator {
public:
    CGammaCurveGenerator() = default;
    ~CGammaCurveGenerator() { Release(); }
    CGammaCurveGenerator(const CGammaCurveGenerator&) = delete;
    CGammaCurveGenerator& operator=(const CGammaCurveGenerator&) = delete;

    // Allocates and clears the work arrays.
    void Init();
    void Release();

    // FM6356: 256 entries, the power curve scaled to GroupNum x 128. bitWidth
    // is not used. Returns 0.
    int GammaV1(int32_t* curve, int bitWidth, int groupNum, double exponent);
    // FM6363: 256 entries ending at GroupNum x 64 - 1 at most; GroupNum is
    // taken into 1..64. Returns 0.
    int Gamma6526(int32_t* curve, int bitWidth, int groupNum, double exponent);
    // FM6565: 2^inputBitWidth entries ending at GroupNum x AreaNum - 1 at
    // most. Returns 1, leaving the curve untouched, for a bit width outside
    // 8..12, GroupNum outside 1..128, AreaNum outside 1..1024 or an exponent
    // outside [1, 5].
    int GammaV1_65306540(int32_t* curve, int inputBitWidth, int groupNum, int areaNum, double exponent);

private:
    enum { kSmall = 256, kLarge = 4096 };
    // gamma_v1: A, B, C in [0..2]; gamma_6526: A, B, C, D, E in [3..7].
    std::vector<double> m_small[8];
    // gamma_v1_65306540: A, B, C, D, E.
    std::vector<double> m_large[5];
    uint32_t m_trace = 0;

    void Trace(const char* format, ...) const;
    bool ready() const { return !m_small[0].empty() && !m_large[0].empty(); }
};
