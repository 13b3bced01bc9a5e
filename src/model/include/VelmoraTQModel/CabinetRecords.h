#pragma once
// Records of a processor's screen layout (layers, groups, cabinets) and of
// the cabinet library (packages and the cabinet types they define), with
// their defaults and comparison rules. They cross from the model to the
// control layer by value. The member names are the element names the
// project files use for them.
#include <cstdint>
#include <map>
#include <string>

#include "VelmoraTQModel/ModelTypes.h"

// --- cabinet types -----------------------------------------------------------

// Colour space of one cabinet type: per primary a selection, the achievable
// chromaticity and luminance and a custom chromaticity; the achievable white
// point; the full-colour value. The defaults are single-precision values
// widened to double (0.68 is held as 0.6800000071525574), except 100.0.
struct SCabinetColorSpace {
    int32_t eColorSpaceSelected = 0;
    int32_t redSpace = 0;
    double achievaleRedX = double(0.68f);
    double achievaleRedY = double(0.32f);
    double achievaleRedL = double(33.08f);
    double customRedX = double(0.708f);
    double customRedY = double(0.292f);
    int32_t greenSpace = 0;
    double achievaleGreenX = double(0.265f);
    double achievaleGreenY = double(0.69f);
    double achievaleGreenL = 100.0;
    double customGreenX = double(0.17f);
    double customGreenY = double(0.797f);
    int32_t blueSpace = 0;
    double achievaleBlueX = double(0.15f);
    double achievaleBlueY = double(0.06f);
    double achievaleBlueL = double(11.45f);
    double customBlueX = double(0.131f);
    double customBlueY = double(0.046f);
    int32_t whiteSpace = 0;
    double achievaleWhiteX = double(0.3127f);
    double achievaleWhiteY = double(0.329f);
    double achievaleWhiteL = double(144.53f);
    double fullColor = 0.0;
};
// The name the control layer and the package reader use for the same block.
using SParamColorSpace = SCabinetColorSpace;

// Differ when a selection differs or a chromaticity, the white luminance or
// the full-colour value differs by more than 1e-6. The achievable luminances
// of red, green and blue take no part.
inline bool operator!=(const SCabinetColorSpace& a, const SCabinetColorSpace& b)
{
    using tqmodel::SameWithin;
    return a.eColorSpaceSelected != b.eColorSpaceSelected || a.redSpace != b.redSpace ||
           !SameWithin(a.achievaleRedX, b.achievaleRedX) || !SameWithin(a.achievaleRedY, b.achievaleRedY) ||
           !SameWithin(a.customRedX, b.customRedX) || !SameWithin(a.customRedY, b.customRedY) ||
           a.greenSpace != b.greenSpace || !SameWithin(a.achievaleGreenX, b.achievaleGreenX) ||
           !SameWithin(a.achievaleGreenY, b.achievaleGreenY) || !SameWithin(a.customGreenX, b.customGreenX) ||
           !SameWithin(a.customGreenY, b.customGreenY) || a.blueSpace != b.blueSpace ||
           !SameWithin(a.achievaleBlueX, b.achievaleBlueX) || !SameWithin(a.achievaleBlueY, b.achievaleBlueY) ||
           !SameWithin(a.customBlueX, b.customBlueX) || !SameWithin(a.customBlueY, b.customBlueY) ||
           a.whiteSpace != b.whiteSpace || !SameWithin(a.achievaleWhiteX, b.achievaleWhiteX) ||
           !SameWithin(a.achievaleWhiteY, b.achievaleWhiteY) || !SameWithin(a.achievaleWhiteL, b.achievaleWhiteL) ||
           !SameWithin(a.fullColor, b.fullColor);
}
inline bool operator==(const SCabinetColorSpace& a, const SCabinetColorSpace& b) { return !(a != b); }

// One cabinet type of a package. paramID is the type id (0: no type).
struct SCabinetParam {
    uint32_t paramID = 0;
    SUUID packID;
    std::string companyName;
    std::string paramName;
    std::string status;
    std::string version;
    std::map<int32_t, std::string> fpgaFiles;  // receiving-card type -> firmware file name
    int32_t width = 128;                       // pixels
    int32_t height = 128;
    int32_t moduleHorCount = 1;
    int32_t moduleVerCount = 1;
    int32_t powerCount = 0;
    int32_t maxLuminance = 1000;
    double maxFrequence = 120.0;
    int32_t chipType = 0;
    int32_t calibrationSource = 0;
    SCabinetColorSpace colorSpace;  // the "ColorSpace" element
    std::string reservedText;       // not written to the project file
    bool bSupportVirtualPixels = false;
    bool bSupportTempDrift = false;
    bool bSupportShutterLock = true;
    int32_t iSupportGamma = 0;
    bool bSupportGrayScale = true;
    bool bFirstUse = true;      // this package's record is the one selected for the type
    int32_t physicalWidth = 0;  // physical size
    int32_t physicalHeight = 0;
    std::string DecodeIC;
    int32_t ScanMode = -1;
    int32_t SplitMode = -1;
    int32_t SplitStyle = -1;
    int32_t RefreshRate = -1;
    int32_t GrayLevel = -1;
    double DCLK = -1.0;
    double BrighetnessEfficiency = -1.0;
    std::string Capability;
    std::string ImageName;
    std::string imageData;  // carried, never compared
};

// Equal in every member but the firmware files and the image data; doubles
// within 1e-6 (a NaN counts as equal), the colour space by its own rule.
inline bool operator==(const SCabinetParam& a, const SCabinetParam& b)
{
    using tqmodel::SameWithin;
    return a.paramID == b.paramID && a.packID == b.packID && a.companyName == b.companyName &&
           a.paramName == b.paramName && a.status == b.status && a.version == b.version && a.width == b.width &&
           a.height == b.height && a.moduleHorCount == b.moduleHorCount && a.moduleVerCount == b.moduleVerCount &&
           a.powerCount == b.powerCount && a.maxLuminance == b.maxLuminance &&
           SameWithin(a.maxFrequence, b.maxFrequence) && a.chipType == b.chipType &&
           a.calibrationSource == b.calibrationSource && !(a.colorSpace != b.colorSpace) &&
           a.reservedText == b.reservedText && a.bSupportVirtualPixels == b.bSupportVirtualPixels &&
           a.bSupportTempDrift == b.bSupportTempDrift && a.bSupportShutterLock == b.bSupportShutterLock &&
           a.iSupportGamma == b.iSupportGamma && a.bSupportGrayScale == b.bSupportGrayScale &&
           a.bFirstUse == b.bFirstUse && a.physicalWidth == b.physicalWidth &&
           a.physicalHeight == b.physicalHeight && a.DecodeIC == b.DecodeIC && a.ScanMode == b.ScanMode &&
           a.SplitMode == b.SplitMode && a.SplitStyle == b.SplitStyle && a.RefreshRate == b.RefreshRate &&
           a.GrayLevel == b.GrayLevel && SameWithin(a.DCLK, b.DCLK) &&
           SameWithin(a.BrighetnessEfficiency, b.BrighetnessEfficiency) && a.Capability == b.Capability &&
           a.ImageName == b.ImageName;
}
inline bool operator!=(const SCabinetParam& a, const SCabinetParam& b) { return !(a == b); }

// One package of the cabinet library.
struct SCabinetPackInfo {
    SUUID PackId;
    int32_t order = 0;     // position in the library's list, 0 first
    bool BuiltIn = false;  // delivered with the processor; survives a restore of the defaults
    std::string Name;
    std::string FirmwareVersion;
    std::string Issue;
    std::string Type;
    std::string Organisation;
    std::string CreationDate;
    std::string reservedText;
};

// Cabinet types of a library: package id -> type id -> record.
using CabinetTypeMap = std::map<SUUID, std::map<uint32_t, SCabinetParam>>;

// --- layout ------------------------------------------------------------------

// One layer (shown to the operator as a tier).
struct SLayerInfo {
    SUUID id;
    std::string name;
    int32_t zOrder = 0;
    bool bShow = true;
};

struct SGroupColor {
    int32_t groupColorR = 0;
    int32_t groupColorG = 0;
    int32_t groupColorB = 0;
    int32_t alpha = 255;
};
inline bool operator==(const SGroupColor& a, const SGroupColor& b)
{
    return a.groupColorR == b.groupColorR && a.groupColorG == b.groupColorG && a.groupColorB == b.groupColorB &&
           a.alpha == b.alpha;
}
inline bool operator!=(const SGroupColor& a, const SGroupColor& b) { return !(a == b); }

// Colour override of a group. iMaxBrightness travels with the record but no
// comparison, file or command uses it.
struct SOverrideColor {
    bool ColorBEnable = false;
    int32_t iMaxBrightness = 4000;
    int32_t iBrightness = 4000;
    bool bOverdriveEnable = false;
    int32_t iColorTemperature = 6504;  // kelvin
    double dGamma = 2.4;
    bool bGRADIX = false;
    bool bGrayscaleRefinement = false;
};
using SGroupOverrideColor = SOverrideColor;

// Differ in any member but iMaxBrightness; the gamma beyond 1e-6.
inline bool operator!=(const SOverrideColor& a, const SOverrideColor& b)
{
    return a.ColorBEnable != b.ColorBEnable || a.iBrightness != b.iBrightness ||
           a.bOverdriveEnable != b.bOverdriveEnable || a.iColorTemperature != b.iColorTemperature ||
           !tqmodel::SameWithin(a.dGamma, b.dGamma) || a.bGRADIX != b.bGRADIX ||
           a.bGrayscaleRefinement != b.bGrayscaleRefinement;
}
inline bool operator==(const SOverrideColor& a, const SOverrideColor& b) { return !(a != b); }

// Gain override of a group or a cabinet, in percent.
struct SOverrideGain {
    bool GainEnable = false;
    double iIntensityGain = 100.0;
    double iRedGain = 100.0;
    double iGreenGain = 100.0;
    double iBlueGain = 100.0;
};
// Equal when the flag is and every gain within 1e-6.
inline bool operator==(const SOverrideGain& a, const SOverrideGain& b)
{
    using tqmodel::SameWithin;
    return a.GainEnable == b.GainEnable && SameWithin(a.iIntensityGain, b.iIntensityGain) &&
           SameWithin(a.iRedGain, b.iRedGain) && SameWithin(a.iGreenGain, b.iGreenGain) &&
           SameWithin(a.iBlueGain, b.iBlueGain);
}
inline bool operator!=(const SOverrideGain& a, const SOverrideGain& b) { return !(a == b); }

struct SGroupInfo {
    SUUID id;
    std::string name;
    SGroupColor color;
    bool LockOnOff = false;
    int32_t PositonX = 0;
    int32_t PositonY = 0;
    SOverrideColor overrideColor;
    SOverrideGain overrideGain;
    bool bMarked = false;  // kept in the model only: never written nor sent
};

// One cabinet: a plain record, copied by value.
struct SCabinetInfo {
    SUUID id;
    int32_t PortIndex = 0;  // global index of the output port
    int32_t ZOrder = 0;
    SUUID BelongLayer;
    SUUID BelongGroup;        // null: none
    uint32_t ParamType = 0;   // cabinet type id
    int32_t PositonX = 0;     // canvas pixels
    int32_t PositonY = 0;
    int32_t Width = 128;
    int32_t Height = 128;
    bool LockOnOff = false;
    int32_t LayoutIndex = -1;  // the card's place along its port's chain; -1 none
    bool bMarked = false;      // kept in the model only
    SOverrideGain overrideGain;
};

// Bounding rectangle of cabinets, canvas pixels.
struct SCabinetsRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
