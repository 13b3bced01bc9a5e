#pragma once
// Argument records of the Pelorin operations on the picture path of the
// current project: input signals, colour replace, Prismora, colour curves,
// 3D LUT, scaler, test pattern and global colour (IPelorinOP). Values are
// passed to the processor unchanged. Input signals are named by their
// SSignalMask (TQHVNDevice/PrcStatusRecords.h).
#include <cstdint>
#include <string>
#include <vector>

#include "TQHVNDevice/PrcStatusRecords.h"

struct SPrcSignalEdid {
    SSignalMask signal;
    int32_t width = 0;
    int32_t height = 0;
    int32_t framerate = 0;
    int32_t selectItem = 0;
    int32_t bitDepth = 0;
};

struct SPrcSignalFormat {
    SSignalMask signal;
    int32_t colorFormat = 0;
    int32_t quantiRange = 0;
};

struct SPrcGlobalHdr {
    int32_t hdrFormat = 0;
    bool pqMaxCllOverride = false;
    int32_t pqMaxCllValue = 0;
    int32_t pqGain = 0;
    bool pqAutoBrighten = false;
    bool hlgDynamic = false;
};

struct SPrcSignalColorAdjust {
    SSignalMask signal;
    int32_t blackLevel = 0;
    int32_t contrast = 0;
    int32_t hue = 0;
    int32_t saturation = 0;
};

// Highlight or shadow of one input signal.
struct SPrcSignalRgb {
    SSignalMask signal;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// Colour space of one input signal (SetSignalColorspace) or of the dynamic
// gamut (SetDynaColorSpace, which does not read `signal`). The colour
// temperature is carried only by the dynamic gamut.
struct SPrcColorSpace {
    SSignalMask signal;
    int32_t globalSelect = 0;
    int32_t redSelect = 0;
    int32_t redX = 0;
    int32_t redY = 0;
    int32_t greenSelect = 0;
    int32_t greenX = 0;
    int32_t greenY = 0;
    int32_t blueSelect = 0;
    int32_t blueX = 0;
    int32_t blueY = 0;
    int32_t whiteSelect = 0;
    int32_t whiteX = 0;
    int32_t whiteY = 0;
    int32_t colorTemperature = 0;
    bool hdmiConvert = false;
};

struct SPrcSignalBalance {
    SSignalMask signal;
    int32_t balanceValue = 0;
    int32_t deEmphasis = 0;
    int32_t outputSwing = 0;
};

struct SPrcSignalLowLatency {
    SSignalMask signal;
    bool enable = false;
};

struct SPrcOriTargetColor {
    int32_t originalRed = 0;
    int32_t originalGreen = 0;
    int32_t originalBlue = 0;
    int32_t targetRed = 0;
    int32_t targetGreen = 0;
    int32_t targetBlue = 0;
};

struct SPrcReplaceRule {
    int32_t colorTolerance = 0;
    int32_t brightnessTolerance = 0;
    bool applyToHue = false;
    bool applyToSaturation = false;
    bool applyToBrightness = false;
};

struct SPrcColorReplaceShow {
    int32_t softness = 0;
    int32_t strength = 0;
    bool viewMatte = false;
    int32_t method = 0;
    bool skinToneProtection = false;
};

struct SPrcColorHsv {
    int32_t colorType = 0;
    int32_t hue = 0;
    int32_t saturation = 0;
    int32_t value = 0;
};

struct SPrcColorRgb {
    int32_t colorType = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

struct SPrcCurvePoint {
    double x = 0;
    double y = 0;
};

struct SPrcCurvesPosition {
    int32_t curveType = 0;
    std::vector<SPrcCurvePoint> points;
};

struct SPrcCurvesTable {
    int32_t curveType = 0;
    std::vector<int32_t> grayScale;
};

struct SPrc3DLutFileInfo {
    std::string fileName;
    std::string title;
};

// One lattice entry of a 3D LUT table, blue first.
struct SPrcCubePosition {
    int32_t blue = 0;
    int32_t green = 0;
    int32_t red = 0;
};

struct SPrcRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct SPrcTestpatternFormat {
    int32_t format = 0;
    bool restrictTo = false;
};

struct SPrcPatternAdjustment {
    int32_t speed = 0;
    int32_t spacing = 0;
    int32_t gradientStretch = 0;
};

struct SPrcRgb {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// A picture file (JPEG from the control layer), sent unchanged; the bytes stay the caller's.
struct SPrcPicture {
    int32_t length = 0;
    const uint8_t* data = nullptr;
};

struct SPrcGlobalBrightness {
    int32_t brightness = 0;
    bool overdrive = false;
};

struct SPrcColorTemperature {
    int32_t colorTemperature = 0;
    bool enable = false;
};

struct SPrcLightScience {
    bool gradix = false;
    bool grayscaleRefinement = false;
};

struct SPrcColorGain {
    int32_t intensity = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

struct SPrcBrightnessAdjust {
    int32_t adjustType = 0;
    int32_t overridePercent = 0;
};

struct SPrcThermalRemoval {
    bool enable = false;
    int32_t temperatureSource = 0;
    int32_t customTemperature = 0;
};

struct SPrcPeakBrightness {
    bool enable = false;
    int32_t peakBrightness = 0;
};
