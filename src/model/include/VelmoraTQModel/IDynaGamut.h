#pragma once
// Dynamic colour gamut of one processor: on/off, the target colour space,
// the custom gamut measured from the screen, the colour-temperature
// adjustment flag and a per-cabinet-parameter table.
#include <cstddef>
#include <cstdint>
#include <map>

#include "VelmoraTQModel/ColorSpaceRecords.h"
#include "tqcommon/DevicesDataDefine.h"

using SDColorGamutInfo = SPColorGamutInfo;
using DynaGamutLumaMap = std::map<uint32_t, uint8_t>;

// Difference codes of the dynamic gamut.
constexpr int32_t kCmdDynaOnOff = 115;       // payload: bool, the other side's flag
constexpr int32_t kCmdDynaColorSpace = 116;  // payload: SDynaColorSpaceCommand

// The 80-byte colour-space block of code 116: the other side's colour space
// as 32-bit integers, every double times 100000; bytes 0 to 19 are zero.
struct SDynaColorSpaceCommand {
    int32_t reserved[5] = {0, 0, 0, 0, 0};
    int32_t enQuickSet = 0;
    int32_t enRedColorSpace = 0;
    int32_t redTargetX = 0;
    int32_t redTargetY = 0;
    int32_t enGreenColorSpace = 0;
    int32_t greenTargetX = 0;
    int32_t greenTargetY = 0;
    int32_t enBlueColorSpace = 0;
    int32_t blueTargetX = 0;
    int32_t blueTargetY = 0;
    int32_t enWhitePointType = 0;
    int32_t whiteTargetX = 0;
    int32_t whiteTargetY = 0;
    int32_t colorTemperature = 0;
    int32_t bHDMInfoframe = 0;
};
static_assert(sizeof(SDynaColorSpaceCommand) == 80 && offsetof(SDynaColorSpaceCommand, enQuickSet) == 20 &&
                  offsetof(SDynaColorSpaceCommand, greenTargetX) == 40 &&
                  offsetof(SDynaColorSpaceCommand, bHDMInfoframe) == 76,
              "code-116 block layout");

class IDynaGamut {
public:
    virtual bool SetDynaOnOff(bool on) = 0;
    virtual bool GetDynaOnOff() = 0;
    virtual bool SetDynaColorSpace(const SDynaColorSpace& space) = 0;
    virtual SDynaColorSpace GetDynaColorSpace() = 0;
    virtual bool SetCustomColorGamut(const SDColorGamutInfo& gamut) = 0;
    virtual SDColorGamutInfo GetCustomColorGamut() = 0;
    // The table is not handed out: always null.
    virtual const DynaGamutLumaMap* GetDynaGamutLuma() = 0;
    virtual bool SetDynaGamutLumaPercent(uint32_t paramId, int32_t value) = 0;
    virtual void ClearDynaGamutLuma() = 0;
    virtual bool SetDynaColorTempAdjust(bool on) = 0;
    virtual bool GetDynaColorTempAdjust() = 0;

protected:
    ~IDynaGamut() = default;
};
