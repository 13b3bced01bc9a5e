#pragma once
// Gamma curve of the HX8864 chip: a power law over the grey levels the chip
// really shows (refresh x GCLK / frame), made strictly increasing and moved
// past the codes the chip's PWM bit order cannot show, then scaled to 16
// bits. Made on the caller's stack: Init, CalcGamma, Release.
#include <cstdint>
#include <vector>

class CGammaOptimizer {
public:
    enum { kChipCode = 88648864, kEntries = 256 };

    void Init();
    void Release();

    // Fills 256 entries; 0, or E_FAIL (curve untouched) when gamma is not
    // strictly between 1 and 5 or the real grey levels are outside
    // 10..65536. GCLK codes 1, 2, 4, 8 give 1024, 512, 256, 128 GCLKs.
    // A wrong chip code gives 256 zeros.
    int CalcGamma(int32_t* curve, int chipCode, int frameFre, int refreshFre, int mergeMode, int gammaModel,
                  int gclkCode, int traceValue, float gamma, int delta);

    // Low bits the chip keeps in place in its PWM bit order.
    static int KeptBits(int mergeMode, int realGrayLevel);
    // All 2^bits codes in display order: the low `kept` bits stay, the
    // others are reversed.
    static std::vector<int32_t> DisplayOrder(int bits, int kept);

    int32_t m_ChipCode = 0;
    int32_t m_GCLK = 0;
    int32_t m_FrameFre = 0;
    int32_t m_RefreshFre = 0;
    float m_GammaValue = 3.0f;
    int32_t m_GrayLevelBit = 0;
    int32_t m_RealGrayLevel = 0;
    int32_t m_GammaModel = 0;
    int32_t m_MergeBit = 0;
    int32_t m_GammaDelta = 0;
    uint8_t m_Done = 0;
    int32_t m_TraceValue = 0;
    float m_Scale = 1.0f;
    std::vector<int32_t> m_gamma_Standard;
    std::vector<int32_t> m_gamma_Optimize;
    std::vector<int32_t> m_gamma_Cutoff;
    std::vector<int32_t> m_gamma_Result;

private:
    void standard();
    void optimise();
    void cutOff();
    void writeTraceFile() const;
};
