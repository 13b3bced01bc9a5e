#pragma once
// The processor commands a cabinet-layout difference list is made of: the
// command code and the payload record each code carries. Ids are 35-character
// id texts; gains and gamma travel times 100, chromaticities and luminances
// times 100000, each truncated (see ScaleToInt).
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kCmdAddNewLayer = 63;             // SCmdNewLayer
constexpr int32_t kCmdDeleteLayer = 64;             // SCmdId
constexpr int32_t kCmdSetLayerName = 65;            // SCmdIdName
constexpr int32_t kCmdSetLayersZorder = 66;         // SCmdIdInt
constexpr int32_t kCmdSetLayersShow = 67;           // SCmdIdFlag
constexpr int32_t kCmdAddNewGroup = 68;             // SCmdNewGroup
constexpr int32_t kCmdDeleteGroup = 69;             // SCmdId
constexpr int32_t kCmdSetGroupName = 70;            // SCmdIdName
constexpr int32_t kCmdSetGroupColor = 71;           // SCmdGroupColor
constexpr int32_t kCmdSetGroupLock = 72;            // SCmdIdFlag
constexpr int32_t kCmdSetGroupPositon = 73;         // SCmdIdPosition
constexpr int32_t kCmdSetGroupOverrideColor = 74;   // SCmdGroupOverrideColor
constexpr int32_t kCmdSetGroupOverrideGain = 75;    // SCmdGroupOverrideGain
constexpr int32_t kCmdAddNewCabinet = 76;           // never produced: new cabinets travel as 87
constexpr int32_t kCmdDeleteCabinet = 77;           // SCmdIds
constexpr int32_t kCmdSetCabinetZOrder = 78;        // SCmdIdInt
constexpr int32_t kCmdSetCabinetBelongLayer = 79;   // SCmdCabinetsId
constexpr int32_t kCmdSetCabinetBelongGroup = 80;   // SCmdCabinetsId
constexpr int32_t kCmdSetCabinetParamType = 81;     // SCmdCabinetsParamType
constexpr int32_t kCmdSetCabinetPosition = 82;      // std::vector<SCmdIdPosition>
constexpr int32_t kCmdSetCabinetStringIndex = 83;   // std::vector<SCmdIdInt>
constexpr int32_t kCmdSetCabinetLocked = 84;        // SCmdCabinetsFlag
constexpr int32_t kCmdSetCabinetOverrideGain = 85;  // SCmdCabinetsOverrideGain
constexpr int32_t kCmdSetUsedParamColorSpace = 86;  // std::vector<SCmdParamColorSpace>
constexpr int32_t kCmdAddMultiCabinet = 87;         // std::vector<SCmdCabinet>
constexpr int32_t kCmdDeleteAndSetLayout = 88;      // never produced

struct SCmdId {
    std::string id;
};

struct SCmdIdName {
    std::string id;
    std::string name;
};

struct SCmdIdInt {
    std::string id;
    int32_t value = 0;
};

struct SCmdIdFlag {
    std::string id;
    bool value = false;
};

struct SCmdIdPosition {
    std::string id;
    int32_t PositonX = 0;
    int32_t PositonY = 0;
};

struct SCmdNewLayer {
    std::string id;
    std::string name;
    int32_t zOrder = 0;
    bool bShow = false;
};

struct SCmdNewGroup {
    std::string id;
    std::string name;
    int32_t groupColorR = 0;
    int32_t groupColorG = 0;
    int32_t groupColorB = 0;
    int32_t PositonX = 0;
    int32_t PositonY = 0;
};

struct SCmdGroupColor {
    std::string id;
    int32_t groupColorR = 0;
    int32_t groupColorG = 0;
    int32_t groupColorB = 0;
    int32_t alpha = 0;
};

struct SCmdGroupOverrideColor {
    std::string id;
    bool ColorBEnable = false;
    int32_t iBrightness = 0;
    bool bOverdriveEnable = false;
    int32_t iColorTemperature = 0;
    int32_t gamma = 0;  // dGamma x 100
    bool bGRADIX = false;
    bool bGrayscaleRefinement = false;
};

// Gains in hundredths of a percent (gain x 100).
struct SCmdOverrideGain {
    bool GainEnable = false;
    int32_t intensity = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

struct SCmdGroupOverrideGain {
    std::string id;
    SCmdOverrideGain gain;
};

struct SCmdIds {
    std::vector<std::string> ids;
};

// Cabinets and the layer or group id given to all of them.
struct SCmdCabinetsId {
    std::vector<std::string> ids;
    std::string id;
};

struct SCmdCabinetsParamType {
    std::vector<std::string> ids;
    int32_t ParamType = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct SCmdCabinetsFlag {
    std::vector<std::string> ids;
    bool value = false;
};

struct SCmdCabinetsOverrideGain {
    std::vector<std::string> ids;
    SCmdOverrideGain gain;
};

// One cabinet type's colour space as 25 integers: type id,
// eColorSpaceSelected, then per red, green and blue the space, achievable
// x, y, L and custom x, y; then the white space, achievable white x, y, L
// and fullColor. Chromaticities and luminances x 100000, fullColor unscaled.
struct SCmdParamColorSpace {
    int32_t values[25] = {};
};

// Creation record of one cabinet.
struct SCmdCabinet {
    std::string id;
    int32_t PortIndex = 0;
    int32_t LayoutIndex = 0;
    int32_t ZOrder = 0;
    std::string BelongLayer;
    std::string BelongGroup;
    int32_t ParamType = 0;
    int32_t PositonX = 0;
    int32_t PositonY = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
