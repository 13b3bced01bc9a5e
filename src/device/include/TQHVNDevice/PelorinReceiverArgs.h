#pragma once
// Argument records of the Pelorin operations on the receiving cards behind
// a processor and of its VRAX seam and colour correction (IPelorinOP).
#include <cstdint>
#include <string>
#include <vector>

// A cabinet (by its id text in the processor's layout) and one value.
struct SPrcCabinetInt {
    std::string cabinetId;
    int32_t value = 0;
};
struct SPrcCabinetFlag {
    std::string cabinetId;
    bool value = false;
};

// The receiving cards of one output port.
struct SPrcPortRcvs {
    int32_t portIndex = 0;
    std::vector<int32_t> rcvIndexes;
};

// A seam area: a receiving card and a rectangle in pixels.
struct SPrcSeamArea {
    int32_t rcvInPort = 0;
    int32_t rcvIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Target data of a seam area. SeamsReadbackTargetData writes `data` back
// (width x height bytes) only when the processor's answer matches the area.
struct SPrcSeamTargetData {
    SPrcSeamArea area;
    std::vector<uint8_t> data;
};

struct SPrcCrosshair {
    bool rowValid = false;
    int32_t rowPos = 0;
    int32_t rowStart = 0;
    int32_t rowEnd = 0;
    bool colValid = false;
    int32_t colPos = 0;
    int32_t colStart = 0;
    int32_t colEnd = 0;
};

struct SPrcSeamPoint {
    int32_t type = 0;
    int32_t delta = 0;
};

struct SPrcSeamDelta {
    int32_t rcvInPort = 0;
    int32_t rcvIndex = 0;
    int32_t moduleWidth = 0;
    int32_t moduleHeight = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool vertical = false;
    int32_t delayTime = 0;
    std::vector<SPrcSeamPoint> points;
};

struct SPrcSeamReal {
    SPrcSeamArea area;
    int32_t delayTime = 0;
    std::vector<int32_t> values;
};

struct SPrcColorReadback {
    int32_t rcvInPort = 0;
    int32_t rcvIndex = 0;
    bool moduleFlag = false;
    std::vector<int32_t> moduleIndexes;
};

struct SPrcGainData {
    int32_t rcvInPort = 0;
    int32_t rcvIndex = 0;
    int32_t moduleIndex = 0;
    int32_t bright = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t whiteBright = 0;
    int32_t whiteRed = 0;
    int32_t whiteGreen = 0;
    int32_t whiteBlue = 0;
};
