/*
 * Defines the interface, the value records and the command payloads through which a processor's
 * inputs and canvas layers are read and changed. Per-source operations name their source by
 * SSignalMask, while per-layer operations name the layer by SUUID. A layer stores the mask of the
 * source it shows, so GetLayerInputSource leads from a layer to the per-source getters. Records
 * come back by value or through an out parameter, and editing such a copy changes nothing until a
 * setter receives it. The command structs carry integer forms of source settings for the
 * difference codes.
 */
#pragma once
// A processor's inputs as the model knows them: the reference input, one
// record per input source (what detection reported and the operator's
// settings), the global HDR settings and the signal layers on the canvas.
#include <cstdint>
#include <map>
#include <vector>

#include "VelmoraTQModel/ModelTypes.h"

using SReferenceIn = SReferenceInInfo;

// SetGlobalHDRInfo takes the whole record, so start from GetGlobalHDRInfo when changing one field.
// A fresh record with only dPQGain changed would also carry eHDRFormat 1 and the override value
// 1000.
struct SGlobalHDRInfo {
    int32_t eHDRFormat = 1;
    bool bPQMaxCLLOverrideOnOff = false;
    int32_t iPQMaxCLLOverrideValue = 1000;
    double dPQGain = 1.0;
    bool bPQAutoBrighten = false;
    bool bHLGHDRDynamicCalibration = false;
};

// A layer's rectangle on the canvas.
struct SScalerRect {
    int32_t sScalerRectx = 0;
    int32_t sScalerRecty = 0;
    int32_t sScalerRectw = 1920;
    int32_t sScalerRecth = 1080;
};

inline bool operator==(const SScalerRect& a, const SScalerRect& b)
{
    // Position and size must all match exactly. A member added to SScalerRect has to be added here
    // too, or rectangles that differ only in it would compare equal.
    return a.sScalerRectx == b.sScalerRectx && a.sScalerRecty == b.sScalerRecty && a.sScalerRectw == b.sScalerRectw &&
           a.sScalerRecth == b.sScalerRecth;
}
inline bool operator!=(const SScalerRect& a, const SScalerRect& b) { return !(a == b); }

// One input source placed on the output canvas.
struct SSignalLayer {
    SUUID id;
    SSignalMask sMask{0, 0, 0, 0, -1};
    int32_t zValue = 0;
    SScalerRect sScalerRect;
    int32_t eAspectRatio = 0;
    bool bLock = false;
};

struct SDisplayRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The part of the source's picture a layer shows, and where it is drawn.
struct SLayerDisplayRect {
    // The two sizes together give the scale: a source part 960 wide drawn into a target 1920 wide
    // is enlarged by 2. Both rectangles start with width and height 0, so check for zero before
    // dividing.
    SDisplayRect sSourceRect;
    SDisplayRect sTargetRect;
};

using InputSourceList = std::vector<SInputSourceInfo>;
using SignalMaskList = std::vector<SSignalMask>;
using SignalLayerList = std::vector<SSignalLayer>;
using SignalLayerMap = std::map<SUUID, SSignalLayer>;
using LayerDisplayRectMap = std::map<int32_t, SLayerDisplayRect>;

// Difference codes of the input signals; each payload starts with the mask
// of the source and carries the other side's values as 32-bit integers.
constexpr int32_t kCmdSignalEDID = 2;         // SSignalEDIDCommand
constexpr int32_t kCmdSignalFormat = 3;       // SSignalFormatCommand
constexpr int32_t kCmdSignalColorAdjust = 5;  // SSignalColorAdjustCommand
// Highlight and shadow share one payload struct, so only the code, 6 or 7, tells a reader which of
// the two settings the three colour values belong to.
constexpr int32_t kCmdSignalHighlight = 6;    // SSignalRGBCommand
constexpr int32_t kCmdSignalShadow = 7;       // SSignalRGBCommand
constexpr int32_t kCmdSignalColorSpace = 8;   // SSignalColorSpaceCommand
constexpr int32_t kCmdSignalBalance = 9;      // SSignalBalanceCommand

struct SSignalEDIDCommand {
    SSignalMask mask;
    int32_t width = 0;
    int32_t height = 0;
    // Holds the frame rate in hundredths to keep two decimals in an integer: 59.94 becomes 5994,
    // and a reader divides by 100.0 to get it back.
    int32_t frameRateTimes100 = 0;
    int32_t SelectIndex = 0;
    int32_t bitDepth = 0;
};

struct SSignalFormatCommand {
    SSignalMask mask;
    int32_t eColorFormat = 0;
    int32_t eQuanRange = 0;
};

struct SSignalColorAdjustCommand {
    SSignalMask mask;
    int32_t dBlackLevel = 0;
    int32_t dConstrast = 0;
    int32_t dHue = 0;
    int32_t dSaturation = 0;
};

// Highlight or shadow, truncated to integers.
struct SSignalRGBCommand {
    // Truncation drops the fraction towards zero, so 12.2 and 12.9 both arrive as 12, and a
    // difference smaller than one unit can vanish from the payload.
    SSignalMask mask;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// Doubles times 10000.
struct SSignalColorSpaceCommand {
    // The scale is ten times smaller than in SDynaColorSpaceCommand: a coordinate of 0.3127 is
    // 3127 here but 31270 there, so the two blocks need separate decoding.
    SSignalMask mask;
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
    // Unlike the 32-bit field of the same name in SDynaColorSpaceCommand, this is a bool. Padding
    // may follow it, so do not read the flag as an int32_t or compare whole blocks by their bytes.
    bool bHDMInfoframe = false;
};

struct SSignalBalanceCommand {
    SSignalMask mask;
    int32_t iBalance = 0;
    int32_t iDeEmphasis = 0;
    int32_t iOutputSwing = 0;
};

// Callers reach these methods through a virtual table whose slots follow the declaration order, so
// inserting or moving a method requires rebuilding every caller along with the implementation.
class IInputSignal {
public:
    virtual bool SetReferenceIn(const SReferenceIn& reference) = 0;
    virtual SReferenceIn GetReferenceIn() = 0;
    virtual bool SetInputSources(const InputSourceList& sources) = 0;
    virtual void GetInputSources(InputSourceList& out) = 0;
    virtual bool UpdateInputSource(const SInputSourceInfo& source) = 0;
    virtual bool RemoveInputSource(const SSignalMask& mask) = 0;
    virtual void GetSignalMasks(SignalMaskList& out) = 0;
    virtual int32_t GetSignalMaskCount() = 0;
    // Walk the indexes from 0 to GetSignalMaskCount() - 1. The mask is returned by value with no
    // success flag, so the result alone does not report a bad index.
    virtual SSignalMask GetSignalMaskAt(int32_t index) = 0;
    virtual SInputSourceInfo GetInputSource(const SSignalMask& mask) = 0;
    virtual bool IsSignalConnected(const SSignalMask& mask) = 0;
    virtual bool SetSignalConnected(const SSignalMask& mask, bool connected) = 0;
    virtual SInputSourceStatus GetSignalStatus(const SSignalMask& mask) = 0;
    virtual bool SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid) = 0;
    virtual SSignalEDID GetSignalEDID(const SSignalMask& mask) = 0;
    virtual bool SetSignalEDIDRange(const SSignalMask& mask, const SSignalEDIDRange& range) = 0;
    virtual SSignalEDIDRange GetSignalEDIDRange(const SSignalMask& mask) = 0;
    virtual bool SetSignalFormat(const SSignalMask& mask, const SSignalFormat& format) = 0;
    virtual SSignalFormat GetSignalFormat(const SSignalMask& mask) = 0;
    virtual bool SetSignalColorAdjust(const SSignalMask& mask, const SColorAdjustInfo& adjust) = 0;
    virtual SColorAdjustInfo GetSignalColorAdjust(const SSignalMask& mask) = 0;
    virtual bool SetSignalHightlight(const SSignalMask& mask, const SColorHighlight& highlight) = 0;
    virtual SColorHighlight GetSignalHightlight(const SSignalMask& mask) = 0;
    virtual bool SetSignalShadow(const SSignalMask& mask, const SColorShadow& shadow) = 0;
    virtual SColorShadow GetSignalShadow(const SSignalMask& mask) = 0;
    virtual bool SetSignalBalance(const SSignalMask& mask, const SSignalBalance& balance) = 0;
    virtual SSignalBalance GetSignalBalance(const SSignalMask& mask) = 0;
    virtual bool SetSignalLowLatency(const SSignalMask& mask, bool lowLatency) = 0;
    virtual bool GetSignalLowLatency(const SSignalMask& mask) = 0;
    virtual bool SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space) = 0;
    virtual SInputColorSpace GetSignalColorspace(const SSignalMask& mask) = 0;
    virtual bool SetSignalLayerLayoutType(int32_t layoutType) = 0;
    virtual int32_t GetSignalLayerLayoutType() = 0;
    virtual bool SetViewportRect(const SSignalMask& mask, const SViewportRect& rect) = 0;
    virtual SViewportRect GetViewportRect(const SSignalMask& mask) = 0;
    virtual bool SetViewportType(const SSignalMask& mask, int32_t type) = 0;
    virtual int32_t GetViewportType(const SSignalMask& mask) = 0;
    virtual bool SetSignalCropSwitch(const SSignalMask& mask, bool crop) = 0;
    virtual bool GetSignalCropSwitch(const SSignalMask& mask) = 0;
    virtual void GetLayerDisplayRects(const SSignalMask& mask, LayerDisplayRectMap& out) = 0;
    virtual bool SetGlobalHDRInfo(const SGlobalHDRInfo& info) = 0;
    virtual SGlobalHDRInfo GetGlobalHDRInfo() = 0;
    // The identity comes in twice, as the argument and as layer.id; keep them equal so that a
    // layer read back names itself by the id used to look it up.
    virtual bool AddSignalLayer(const SUUID& id, const SSignalLayer& layer) = 0;
    virtual SSignalLayer GetSignalLayer(const SUUID& id) = 0;
    virtual bool DeleteSignalLayer(const SUUID& id) = 0;
    virtual bool ClearSignalLayers() = 0;
    virtual bool GetSignalLayerList(SignalLayerList& out) = 0;
    virtual bool SetSignalLayerScaler(const SUUID& id, const SScalerRect& rect) = 0;
    virtual SScalerRect GetSignalLayerScaler(const SUUID& id) = 0;
    virtual bool SetSignalLayerAspectRatio(const SUUID& id, int32_t ratio) = 0;
    virtual int32_t GetSignalLayerAspectRatio(const SUUID& id) = 0;
    virtual SSignalMask GetLayerInputSource(const SUUID& id) = 0;
    virtual bool SetSignalLayerZOrder(const SUUID& id, int32_t zValue) = 0;
    virtual int32_t GetSignalLayerZOrder(const SUUID& id) = 0;
    virtual bool LockSignalLayer(const SUUID& id, bool lock) = 0;
    virtual bool IsSignalLayerLocked(const SUUID& id) = 0;
    virtual bool SetLayerInputSource(const SUUID& id, const SSignalMask& mask) = 0;

protected:
    // Being protected and non-virtual, the destructor stops callers from deleting the object
    // through this interface; its lifetime stays with the implementing class.
    ~IInputSignal() = default;
};
