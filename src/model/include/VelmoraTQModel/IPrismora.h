#pragma once
// Twelve-colour hue, saturation and value correction plus the white and
// black points of one processor.
#include <cstdint>

struct SPrismoraHSV {
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
};

struct SPrismoraRGB {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

constexpr int32_t kPrismoraColorCount = 12;
constexpr int32_t kPrismoraWhiteBlackCount = 2;  // 0 white, 1 black

// The twelve colour triples, then the white and the black triple.
struct SPrismoraList {
    SPrismoraHSV colors[kPrismoraColorCount];
    SPrismoraRGB whiteBlack[kPrismoraWhiteBlackCount];
};
static_assert(sizeof(SPrismoraList) == 14 * 3 * sizeof(double), "the Prismora list is 14 triples of doubles");

class IPrismora {
public:
    virtual bool SetPrismoraEnable(bool enable) = 0;
    virtual bool GetPrismoraEnable() = 0;
    virtual bool SetPrismoraList(const SPrismoraList& list) = 0;
    virtual SPrismoraList GetPrismoraList() = 0;
    // Index 0 to 11; another index changes nothing and returns false.
    virtual bool SetColorHSV(int32_t index, const SPrismoraHSV& color) = 0;
    // Zeros for an index outside 0 to 11.
    virtual SPrismoraHSV GetColorHSV(int32_t index) = 0;
    // Index 0 (white) or 1 (black); another index changes nothing and returns false.
    virtual bool SetColorRGB(int32_t index, const SPrismoraRGB& color) = 0;
    virtual SPrismoraRGB GetColorRGB(int32_t index) = 0;

protected:
    ~IPrismora() = default;
};
