/*
 * Converts between the values recorded for a card and what the side panel's controls show or send,
 * without widgets or changing state. The pattern and calibration lookups lead from a recorded mode
 * to a menu entry, and CalibrationOfId leads back from an entry to the mode sent. BrightnessValue
 * and BrightnessRatio are the two directions of the brightness conversion.
 */
#include "panel/SidePanelRules.h"

#include <cmath>

namespace sidepanel {

int PatternIdOfMode(int32_t mode)
{
    if (mode == enTest_Cycle_patterns)
        return kLastPatternId;
    if (mode == enTest_LDM_Coloring)
        return kLdmColoringId;
    // Cycle patterns (13) is moved to the end of the menu, so the modes after it sit one entry
    // lower than kFirstPatternId would put them: 15 gives 32 and 22 gives 39.
    if (mode >= enTest_Red_Ramp && mode <= enTest_Scrolling_Checkboard)
        return mode + 17;
    if (mode >= enTest_None && mode < enTest_Cycle_patterns)
        return mode + kFirstPatternId;
    return -1;
}

int CalibrationIdOfMode(int32_t mode)
{
    const int position = CalibrationPositionOfMode(mode);
    return position < 0 ? -1 : kFirstCalibrationId + position;
}

int CalibrationPositionOfMode(int32_t mode)
{
    switch (mode) {
    case enCaliOff: return 0;
    case enModuleBrightCali: return 1;
    case enRcvBrightCali: return 2;
    case enModuleColorCali: return 3;
    case enRcvColorCabi: return 4;
    default: return -1;
    }
}

bool CalibrationOfId(int id, ERcvCaliMode& mode, bool& fromModules)
{
    static const ERcvCaliMode kModes[] = {enCaliOff, enModuleBrightCali, enRcvBrightCali, enModuleColorCali,
                                          enRcvColorCabi};
    if (id < kFirstCalibrationId || id > kLastCalibrationId)
        return false;
    // The table must keep the order of the switch in CalibrationPositionOfMode, or a picked entry
    // would come back from the card as another one.
    mode = kModes[id - kFirstCalibrationId];
    fromModules = mode == enModuleBrightCali || mode == enModuleColorCali;
    return true;
}

int ShownMaximum(int32_t maxBrightness)
{
    if (maxBrightness > 11000)
        return 1000;
    return maxBrightness < 0 ? 0 : maxBrightness;
}

int BrightnessValue(int32_t maxBrightness, float ratio)
{
    const int maximum = maxBrightness < 0 ? 0 : maxBrightness;
    const float product = float(maximum) * ratio;
    if (std::isnan(product) || product <= 0.0f)
        return 0;
    // Limited before the conversion to int, so an oversized or infinite product never reaches the
    // cast.
    if (product >= float(maximum))
        return maximum;
    return int(std::floor(product + 0.5f));
}

float BrightnessRatio(double value, double maximum)
{
    // Written as a negation so that a NaN maximum is caught too.
    if (!(maximum > 0.0) || !std::isfinite(value))
        return 0.0f;
    const double whole = std::trunc(value);
    if (whole <= 0.0)
        return 0.0f;
    return whole >= maximum ? 1.0f : float(whole / maximum);
}

double ShownFrameRate(float rate)
{
    return rate >= 23.0f && rate < 250.000001f ? double(rate) : 60.0;
}

bool SameCabinetType(const SCabinetParam& a, const SCabinetParam& b)
{
    return a == b;
}

} // namespace sidepanel
