/*
 * Passes three plain records, the colour pair, the matching rule and the display settings, by
 * value between a caller and a processor's colour replacement through paired setters and getters.
 */
#pragma once
// Replacement of one colour by another on a processor's output.
#include <cstdint>

struct SOriTargetColor {
    int32_t originalR = 0;
    int32_t originalG = 0;
    int32_t originalB = 0;
    int32_t originalReserved = 0;  // compared, not saved
    int32_t targetR = 0;
    int32_t targetG = 0;
    int32_t targetB = 0;
    int32_t targetReserved = 0;    // compared, not saved
};

// A setter takes the whole record, so read it, change one field and write it back. A fresh rule
// with only dColorTolerance set to 30.0 also carries dBrightnessTolerance 50.0 and hue as the only
// applied component.
struct SReplaceRule {
    double dColorTolerance = 20.0;
    double dBrightnessTolerance = 50.0;
    bool bApplyToHue = true;
    bool bApplyToSaturation = false;
    bool bApplyToBrightness = false;
};

struct SReplaceShow {
    double dSoftness = 10.0;
    double dStrength = 100.0;
    bool bViewMatte = false;
    int32_t eMethod = 0;
    bool bSkinToneProtection = false;
};

class IColorReplace {
public:
    virtual bool SetColorReplaceEnable(bool enable) = 0;
    virtual bool GetColorReplaceEnable() = 0;
    virtual bool SetOriTargetColor(const SOriTargetColor& color) = 0;
    virtual SOriTargetColor GetOriTargetColor() = 0;
    virtual bool SetReplaceRule(const SReplaceRule& rule) = 0;
    virtual SReplaceRule GetReplaceRule() = 0;
    virtual bool SetColorReplaceShow(const SReplaceShow& show) = 0;
    virtual SReplaceShow GetColorReplaceShow() = 0;

protected:
    ~IColorReplace() = default;
};
