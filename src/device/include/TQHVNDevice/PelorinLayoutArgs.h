#pragma once
// Argument records of the Pelorin operations on the current project's video
// network, failover, canvas view, cabinet layout, output ports, presets,
// signal splicing, health alerts and dynamic gamut (IPelorinOP). Values are
// passed to the processor unchanged; texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "TQHVNDevice/PelorinPictureArgs.h"
#include "TQHVNDevice/PelorinProjectArgs.h"
#include "TQHVNDevice/PrcStatusRecords.h"

// ---- video network, genlock, failover and view ----

struct SPrcGenlockSource {
    int32_t genlockSource = 0;
    SSignalMask signal;
    int32_t internalFramerate = 0;
};

struct SPrcPhaseOffset {
    int32_t phaseOffset = 0;
    int32_t degree = 0;
    int32_t percent = 0;
    int32_t rows = 0;
    int32_t pixels = 0;
};

struct SPrcFramerateMulti {
    int32_t framemultiMode = 0;
    int32_t frequencyMulti = 0;
    int32_t framerateMulti = 0;
};

// One frame of the frame multiplexing; type 0 is the video frame.
struct SPrcFrameMultiplexing {
    int32_t frameType = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

struct SPrcShutterSync {
    int32_t shutterMode = 0;
    int32_t shutterPosition = 0;
    bool prioritiseRefreshRate = false;
    int32_t shutterSpeed = 0;
    int32_t shutterAngle = 0;
    int32_t cameraFrameRate = 0;
    int32_t customFrameRate = 0;
    int32_t sensorType = 0;
    int32_t readoutTime = 0;
};

struct SPrcVirtualPixels {
    int32_t virtualMode = 0;
    int32_t routing = 0;
    int32_t rowOffset = 0;
    int32_t colOffset = 0;
};

struct SPrc3DInput {
    SSignalMask signal;
    int32_t sourceFormat = 0;
};

struct SPrc3DInfo {
    int32_t type3d = 0;
    // single 3D
    std::vector<SPrc3DInput> inputs;
    bool leftPriority = false;
    int32_t singleMsDelay = 0;
    int32_t singleUsDelay = 0;
    int32_t singleNsDelay = 0;
    // double 3D
    SSignalMask rightEye1;
    int32_t sourceFormat1 = 0;
    SSignalMask leftEye2;
    SSignalMask rightEye2;
    int32_t sourceFormat2 = 0;
    std::vector<int32_t> eyePriority;
    int32_t doubleMsDelay = 0;
    int32_t doubleUsDelay = 0;
    int32_t doubleNsDelay = 0;
};

// A picture for one frame of the frame multiplexing; the bytes stay the caller's.
struct SPrcFrameImage {
    int32_t frameIndex = 0;
    int32_t length = 0;
    const uint8_t* data = nullptr;
};

struct SPrcCanvasSize {
    int32_t selectItem = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t framerate = 0;
};

struct SPrcBackgroundConfig {
    bool visible = false;
    int32_t zoomRatio = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// Alpha comes before spacing here (the request carries spacing first).
struct SPrcGridInfo {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
    int32_t spacing = 0;
};

struct SPrcViewScaling {
    int32_t scaling = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// ---- cabinet layout ----

struct SPrcIdName {
    std::string id;
    std::string name;
};

struct SPrcNewLayer {
    std::string layerId;
    std::string layerName;
    int32_t zorder = 0;
    bool show = false;
};

struct SPrcIdInt {
    std::string id;
    int32_t value = 0;
};

struct SPrcIdFlag {
    std::string id;
    bool value = false;
};

struct SPrcNewGroup {
    std::string groupId;
    std::string groupName;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t positionX = 0;
    int32_t positionY = 0;
};

struct SPrcGroupColor {
    std::string groupId;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
};

struct SPrcIdPosition {
    std::string id;
    int32_t positionX = 0;
    int32_t positionY = 0;
};

struct SPrcGroupOverrideColor {
    std::string groupId;
    bool enable = false;
    int32_t brightness = 0;
    bool overdrive = false;
    int32_t colorTemperature = 0;
    int32_t gamma = 0;
    bool gradix = false;
    bool grayscaleRefinement = false;
};

struct SPrcOverrideGain {
    bool enable = false;
    int32_t intensityGain = 0;
    int32_t redGain = 0;
    int32_t greenGain = 0;
    int32_t blueGain = 0;
};

struct SPrcGroupOverrideGain {
    std::string groupId;
    SPrcOverrideGain gain;
};

struct SPrcCabinet {
    std::string cabinetId;
    int32_t portIndex = 0;
    int32_t stringIndex = 0;
    int32_t zorder = 0;
    std::string layerId;
    std::string groupId;
    int32_t typeId = 0;
    int32_t positionX = 0;
    int32_t positionY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Cabinets (by id) and the text, flag or values given to all of them.
struct SPrcCabinetsText {
    std::vector<std::string> cabinetIds;
    std::string text;
};

struct SPrcCabinetsParamType {
    std::vector<std::string> cabinetIds;
    int32_t typeId = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct SPrcCabinetsFlag {
    std::vector<std::string> cabinetIds;
    bool value = false;
};

struct SPrcCabinetsOverrideGain {
    std::vector<std::string> cabinetIds;
    SPrcOverrideGain gain;
};

// The 25 values of one cabinet type's colour space, in the request's field order.
struct SPrcUsedParamColorSpace {
    int32_t values[25] = {};
};

struct SPrcDeleteAndSetLayout {
    std::vector<std::string> deleteCabinetIds;
    std::vector<SPrcIdInt> stringIndexes;
};

// ---- output ports, presets and signal splicing ----

struct SPrcPortColor {
    int32_t globalPortIndex = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
};

struct SPrcPortOrder {
    int32_t globalPortIndex = 0;
    bool enable = false;
};

struct SPrcPresetName {
    int32_t presetIndex = 0;
    std::string presetName;
};

struct SPrcPresetConfig {
    int32_t presetIndex = 0;
    std::string presetName;
    bool colorMask = false;
    bool positionMask = false;
    bool videoMask = false;
    bool dynamicColorMask = false;
};

struct SPrcScalerRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t zoomMode = 0;
};

struct SPrcNewSignalLayer {
    std::string layerId;
    SSignalMask signal;
    int32_t zorder = 0;
    SPrcScalerRect scaler;
};

struct SPrcSignalLayerScaler {
    std::string layerId;
    SPrcScalerRect scaler;
};

struct SPrcSignalCut {
    SSignalMask signal;
    SPrcScalerRect cut;
};

struct SPrcSignalCrop {
    SSignalMask signal;
    bool enable = false;
};

struct SPrcLayerInput {
    std::string layerId;
    SSignalMask signal;
};

// ---- health alerts and dynamic gamut ----

struct SPrcInputSignalAlert {
    SSignalMask signal;
    bool inputSelected = false;
    bool expectFormat = false;
    int32_t expectWidth = 0;
    int32_t expectHeight = 0;
    int32_t expectFrameRate = 0;
};

struct SPrcAlertLimit {
    bool alert = false;
    int32_t limit = 0;
};

struct SPrcVoltageAlert {
    bool alert = false;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

struct SPrcVoltages {
    SPrcVoltageAlert voltage[4];
};

// The mail account the processor sends alert mails from. The password is
// the user's setting: it goes to the processor and nowhere else (it is never
// written to diagnostics or kept by the link).
struct SPrcSenderMail {
    std::string address;
    std::string password;
    std::string smtpServer;
    bool sslOn = false;
    int32_t sendPort = 0;
};

struct SPrcReceiverMail {
    std::string name;
    std::string address;
};

struct SPrcCustomColorGamut {
    int32_t rb = 0, rx = 0, ry = 0;
    int32_t gb = 0, gx = 0, gy = 0;
    int32_t bb = 0, bx = 0, by = 0;
    int32_t wb = 0, wx = 0, wy = 0;
};
