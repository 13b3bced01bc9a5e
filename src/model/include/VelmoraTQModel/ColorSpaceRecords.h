#pragma once
// The colour space of an input signal, and the dynamic gamut's colour space,
// which holds the same fifteen members and follows the same rule.
#include <cstdint>

#include "VelmoraTQModel/ModelTypes.h"

struct SInputColorSpace {
    int32_t enQuickSet = 0;
    int32_t enRedColorSpace = 0;
    int32_t enGreenColorSpace = 0;
    int32_t enBlueColorSpace = 0;
    double redTargetX = 0.708, redTargetY = 0.292;
    double greenTargetX = 0.17, greenTargetY = 0.797;
    double blueTargetX = 0.131, blueTargetY = 0.046;
    int32_t enWhitePointType = 0;
    double whiteTargetX = 0.3127, whiteTargetY = 0.329;
    double colorTemperature = 6500.0;
    bool bHDMInfoframe = true;
};

using SDynaColorSpace = SInputColorSpace;

// Different when an integer or flag member differs, or a double by more
// than 1e-6 (a NaN never makes a difference).
inline bool operator!=(const SInputColorSpace& a, const SInputColorSpace& b)
{
    using tqmodel::SameWithin;
    return a.enQuickSet != b.enQuickSet || a.enRedColorSpace != b.enRedColorSpace ||
           a.enGreenColorSpace != b.enGreenColorSpace || a.enBlueColorSpace != b.enBlueColorSpace ||
           !SameWithin(a.redTargetX, b.redTargetX) || !SameWithin(a.redTargetY, b.redTargetY) ||
           !SameWithin(a.greenTargetX, b.greenTargetX) || !SameWithin(a.greenTargetY, b.greenTargetY) ||
           !SameWithin(a.blueTargetX, b.blueTargetX) || !SameWithin(a.blueTargetY, b.blueTargetY) ||
           a.enWhitePointType != b.enWhitePointType || !SameWithin(a.whiteTargetX, b.whiteTargetX) ||
           !SameWithin(a.whiteTargetY, b.whiteTargetY) || !SameWithin(a.colorTemperature, b.colorTemperature) ||
           a.bHDMInfoframe != b.bHDMInfoframe;
}
inline bool operator==(const SInputColorSpace& a, const SInputColorSpace& b) { return !(a != b); }
