#pragma once
// The side panel's rules that need no widget: which menu entry shows a
// card's recorded test pattern and calibration mode, what each entry sends,
// and the brightness and frame-rate values shown for a card.
#include "VelmoraTQModel/CabinetRecords.h"
#include "tqcommon/DevicesDataDefine.h"

#include <cstdint>

namespace sidepanel {

constexpr int kFirstPatternId = 18;   // "None"
constexpr int kIdentifyId = 19;
constexpr int kLdmColoringId = 31;    // hidden entry
constexpr int kLastPatternId = 40;    // "Cycle patterns"
constexpr int kFirstCalibrationId = 41;
constexpr int kLastCalibrationId = 45;
// Firmware images above this many bytes are refused unread (the cards'
// flash is addressed with 24 bits).
constexpr uint32_t kMaxFirmwareBytes = 16u << 20;

// The test-pattern entry (18 to 40) that shows a recorded test mode: 13
// "Cycle patterns", 14 the hidden "LDM coloring", 15 to 22 the ramps and
// checkerboards, 0 to 12 in order; -1 for a mode outside 0 to 22.
int PatternIdOfMode(int32_t mode);
// The calibration entry (41 to 45) of a recorded mode; -1 for mode 5 (the
// cards differ) and any other.
int CalibrationIdOfMode(int32_t mode);
// The menu position of a recorded calibration mode (-1 for 5 and beyond).
int CalibrationPositionOfMode(int32_t mode);
// What a calibration entry sends: the mode and whether the coefficients
// come from the modules; false for an id outside 41 to 45.
bool CalibrationOfId(int id, ERcvCaliMode& mode, bool& fromModules);

// A card's maximum as the brightness controls show it: 1000 above 11000,
// never below 0.
int ShownMaximum(int32_t maxBrightness);
// The shown value of a card: maximum x ratio to the nearest nit (halves
// up), within 0 and the maximum (a NaN product gives 0). The ratio comes in
// the card's steps of 1/4096, so a truncated product would show a value
// set as one nit less (600 of 1500 is held as 1638 steps, 599.85 nits).
int BrightnessValue(int32_t maxBrightness, float ratio);
// The ratio a spin-box value sends: the value truncated over the maximum,
// within 0 and 1; 0 for a maximum of 0 or less.
float BrightnessRatio(double value, double maximum);
// The frame rate shown for the first of several cards: its own from 23 to
// 250, else 60.
double ShownFrameRate(float rate);

// Two cabinet-type records name the same type: every field equal but the
// firmware files, real numbers within 1e-6.
bool SameCabinetType(const SCabinetParam& a, const SCabinetParam& b);

} // namespace sidepanel
