#pragma once
// Records that name a processor's ports, boards, signals and receiving cards,
// and the receiving-card status record with its companions. The device
// library fills them, the model stores them and the control layer copies
// them out; every library includes this one definition, so members, defaults
// and comparison rules are the same on every side. Header only.
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tqcommon/Guid.h"

namespace tqrec {

// True when two values differ by more than the tolerance. A NaN on either
// side never makes two values differ.
inline bool DiffersBeyond(double a, double b, double tolerance)
{
    return std::fabs(a - b) > tolerance;
}

template <class Map, class Same>
bool SameMaps(const Map& a, const Map& b, Same same)
{
    if (a.size() != b.size())
        return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || !same(ia->second, ib->second))
            return false;
    }
    return true;
}

} // namespace tqrec

// One board of the processor.
struct SBoardMask {
    int32_t slotNumber = 0;
    int32_t boardType = 0;
    int32_t boardIndex = 0;
};

inline bool operator<(const SBoardMask& a, const SBoardMask& b)
{
    if (a.slotNumber != b.slotNumber)
        return a.slotNumber < b.slotNumber;
    if (a.boardType != b.boardType)
        return a.boardType < b.boardType;
    return a.boardIndex < b.boardIndex;
}
inline bool operator==(const SBoardMask& a, const SBoardMask& b)
{
    return a.slotNumber == b.slotNumber && a.boardType == b.boardType && a.boardIndex == b.boardIndex;
}
inline bool operator!=(const SBoardMask& a, const SBoardMask& b) { return !(a == b); }

// One output port (ordered by its four fields in turn). A global port index
// of -1 names no particular port.
struct SOutputMask {
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t globalPortIndex = -1;

    // The board that carries the port: its slot and type. A port names no
    // board index of its own, so that is 0.
    SBoardMask GetBoardMask() const { return SBoardMask{slotNum, boardType, 0}; }
};

inline bool operator<(const SOutputMask& a, const SOutputMask& b)
{
    if (a.slotNum != b.slotNum)
        return a.slotNum < b.slotNum;
    if (a.boardType != b.boardType)
        return a.boardType < b.boardType;
    if (a.sameBoardIndex != b.sameBoardIndex)
        return a.sameBoardIndex < b.sameBoardIndex;
    return a.globalPortIndex < b.globalPortIndex;
}
inline bool operator==(const SOutputMask& a, const SOutputMask& b)
{
    return a.slotNum == b.slotNum && a.boardType == b.boardType && a.sameBoardIndex == b.sameBoardIndex &&
           a.globalPortIndex == b.globalPortIndex;
}
inline bool operator!=(const SOutputMask& a, const SOutputMask& b) { return !(a == b); }

// One input signal.
struct SSignalMask {
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t sourceIndex = 0;
    int32_t eSignalType = 0;
};

inline bool operator<(const SSignalMask& a, const SSignalMask& b)
{
    if (a.slotNum != b.slotNum)
        return a.slotNum < b.slotNum;
    if (a.boardType != b.boardType)
        return a.boardType < b.boardType;
    if (a.sameBoardIndex != b.sameBoardIndex)
        return a.sameBoardIndex < b.sameBoardIndex;
    if (a.sourceIndex != b.sourceIndex)
        return a.sourceIndex < b.sourceIndex;
    return a.eSignalType < b.eSignalType;
}
inline bool operator==(const SSignalMask& a, const SSignalMask& b)
{
    return a.slotNum == b.slotNum && a.boardType == b.boardType && a.sameBoardIndex == b.sameBoardIndex &&
           a.sourceIndex == b.sourceIndex && a.eSignalType == b.eSignalType;
}
inline bool operator!=(const SSignalMask& a, const SSignalMask& b) { return !(a == b); }

// One receiving card: its port and its index in the string of cards on that port.
struct SRcvCardKey {
    SOutputMask sPortMask;
    int32_t index = 0;
};

inline bool operator<(const SRcvCardKey& a, const SRcvCardKey& b)
{
    if (a.sPortMask != b.sPortMask)
        return a.sPortMask < b.sPortMask;
    return a.index < b.index;
}
inline bool operator==(const SRcvCardKey& a, const SRcvCardKey& b)
{
    return a.sPortMask == b.sPortMask && a.index == b.index;
}
inline bool operator!=(const SRcvCardKey& a, const SRcvCardKey& b) { return !(a == b); }

// Mask equality of inputs wherever records are compared field by field: the
// same-board index takes no part (map lookups use the full order above).
inline bool SameSignal(const SSignalMask& a, const SSignalMask& b)
{
    return a.slotNum == b.slotNum && a.boardType == b.boardType && a.sourceIndex == b.sourceIndex &&
           a.eSignalType == b.eSignalType;
}

// The colour space of an input signal; the dynamic gamut's colour space holds
// the same fifteen members and follows the same rule.
struct SInputColorSpace {
    int32_t enQuickSet = 0;
    int32_t enRedColorSpace = 0;
    int32_t enGreenColorSpace = 0;
    int32_t enBlueColorSpace = 0;
    double redTargetX = 0.708, redTargetY = 0.292;  // ITU-R BT.2020 primaries
    double greenTargetX = 0.17, greenTargetY = 0.797;
    double blueTargetX = 0.131, blueTargetY = 0.046;
    int32_t enWhitePointType = 0;
    double whiteTargetX = 0.3127, whiteTargetY = 0.329;  // D65
    double colorTemperature = 6500.0;
    bool bHDMInfoframe = true;
};

// Different when an integer or flag member differs, or a double by more
// than 1e-6 (a NaN never makes a difference).
inline bool operator!=(const SInputColorSpace& a, const SInputColorSpace& b)
{
    using tqrec::DiffersBeyond;
    return a.enQuickSet != b.enQuickSet || a.enRedColorSpace != b.enRedColorSpace ||
           a.enGreenColorSpace != b.enGreenColorSpace || a.enBlueColorSpace != b.enBlueColorSpace ||
           DiffersBeyond(a.redTargetX, b.redTargetX, 1e-6) || DiffersBeyond(a.redTargetY, b.redTargetY, 1e-6) ||
           DiffersBeyond(a.greenTargetX, b.greenTargetX, 1e-6) ||
           DiffersBeyond(a.greenTargetY, b.greenTargetY, 1e-6) || DiffersBeyond(a.blueTargetX, b.blueTargetX, 1e-6) ||
           DiffersBeyond(a.blueTargetY, b.blueTargetY, 1e-6) || a.enWhitePointType != b.enWhitePointType ||
           DiffersBeyond(a.whiteTargetX, b.whiteTargetX, 1e-6) ||
           DiffersBeyond(a.whiteTargetY, b.whiteTargetY, 1e-6) ||
           DiffersBeyond(a.colorTemperature, b.colorTemperature, 1e-6) || a.bHDMInfoframe != b.bHDMInfoframe;
}
inline bool operator==(const SInputColorSpace& a, const SInputColorSpace& b) { return !(a != b); }

// One SFP cage of an ST 2110 input.
struct SSfpStatus {
    bool bConnected = false;
    bool bHasVideo = false;
    bool bHasAudio = false;
    int32_t iVideoIP = 0;  // IPv4 as the processor reports it
    int32_t iVideoPort = 0;
};

inline bool operator==(const SSfpStatus& a, const SSfpStatus& b)
{
    return a.bConnected == b.bConnected && a.bHasVideo == b.bHasVideo && a.bHasAudio == b.bHasAudio &&
           a.iVideoIP == b.iVideoIP && a.iVideoPort == b.iVideoPort;
}
inline bool operator!=(const SSfpStatus& a, const SSfpStatus& b) { return !(a == b); }

// Which input a source record describes and whether a signal is present.
struct SInputSourceIdentity {
    SSignalMask sMask{0, 0, 0, 0, -1};  // the invalid mask until filled
    bool bConnected = true;
};

// What detection reports about an input.
struct SInputSourceStatus {
    int32_t eInterfaceType = 0;
    int32_t iResolutionWidth = 1920;
    int32_t iResolutionHeight = 1080;
    double dFrameRate = 60.0;
    int32_t iColorDepth = 10;
    int32_t eSampling = 3;
    int32_t eSignalHDRFormat = 2;
    int32_t eSignalHDRColorSpace = 0;
    double dHDRMinLuminance = 50.0;
    int32_t iHDRMaxLuminance = 1000;
    int32_t iMaxCLL = 1000;
    int32_t iMaxFALL = 1000;
    double dRedX = 0.687, dRedY = 0.3128;
    double dGreenX = 0.188, dGreenY = 0.711;
    double dBlueX = 0.137, dBlueY = 0.051;
    double dWhiteX = 0.3127, dWhiteY = 0.3295;
    bool bInterlaced = false;
    // ST 2110 inputs
    int32_t iCurSFP = 0;
    bool bRJ45Connected = false;
    int32_t eNetworkProtocol = 0;
    SSfpStatus sSFP1;
    SSfpStatus sSFP2;
    bool bPTPOnline = false;
    bool bPTPSync = false;
    int32_t iSyncYear = 0, iSyncMonth = 0, iSyncDay = 0;
    int32_t iSyncHour = 0, iSyncMinute = 0, iSyncSecond = 0;
};

// The largest picture the input accepts (detection answer only).
struct SSignalEDIDRange {
    int32_t iMaxWidth = 4096;
    int32_t iMaxHeight = 4096;
    int32_t iMaxPixels = 16777216;
};

// The EDID offered on the input.
struct SSignalEDID {
    int32_t width = 1920;
    int32_t height = 1080;
    double frameRate = 60.0;
    int32_t SelectIndex = 2;
    int32_t bitDepth = 0;
};

struct SSignalFormat {
    int32_t eColorFormat = 0;
    int32_t eQuanRange = 0;
};

// Integers despite the prefix.
struct SColorAdjustInfo {
    int32_t dBlackLevel = 100;
    int32_t dConstrast = 100;
    int32_t dHue = 0;
    int32_t dSaturation = 100;
};

struct SColorHighlight {
    double dRedHightlight = 100.0;
    double dGreenHightlight = 100.0;
    double dBlueHightlight = 100.0;
};

struct SColorShadow {
    double dRedShadow = 100.0;
    double dGreenShadow = 100.0;
    double dBlueShadow = 100.0;
};

struct SSignalBalance {
    int32_t iBalance = 8;
    int32_t iDeEmphasis = 3;
    int32_t iOutputSwing = 3;
};

// Crop rectangle in source pixels.
struct SViewportRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 1920;
    int32_t height = 1080;
};

// One input source: its identity, what detection reported (the link fills
// these), the EDID limits, and the operator's settings (the host's; the
// link leaves them at their defaults).
struct SInputSourceInfo : SInputSourceIdentity, SInputSourceStatus {
    SSignalEDIDRange sEDIDRange;
    SSignalEDID sSignalEDID;
    SSignalFormat sColorFormat;
    SColorAdjustInfo sColorAdjust;
    SColorHighlight sColorHighlight;
    SColorShadow sColorShadow;
    SInputColorSpace sInputColorSpace;
    SSignalBalance sBalance;
    bool bLowLatency = false;
    bool ViewportCropSwitch = false;
    SViewportRect ViewportRect;
    int32_t eViewportType = 3;
};

// The reference input.
struct SReferenceInInfo {
    bool bConnected = false;
    double dFrameRate = 0.0;  // hertz
};

// Drawing colour of an output port.
struct SPortColor {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t a = 255;
};

inline bool operator==(const SPortColor& x, const SPortColor& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const SPortColor& x, const SPortColor& y) { return !(x == y); }

// One output port: what the processor reports (the link fills these) and
// what the operator sets (the host's: order flag, backup relation, colour).
struct SPortStatusInfo {
    SOutputMask sPortMask;
    int32_t portType = 0;
    bool bConnected = false;
    bool NetworkPortOrder = false;
    bool PortBackup = false;
    SOutputMask sPrimaryMask;  // the port this one backs up
    double dTransmitRate = 1.0;  // Gbit/s
    SPortColor sColor{193, 203, 206, 255};
    bool bHasFixedBackup = false;
    SOutputMask sFixedBackupMask;
    int32_t fixedBackupPortType = 0;
    bool bFixedBackupConnected = false;
    bool bFixedBackupFlag = false;
    double dFixedBackupTransmitRate = 0.0;
};

// One fibre output: what the processor reports and the operator's backup relation.
struct SFiberStatusInfo {
    SOutputMask sFiberMask;
    bool bConnected = false;
    bool FiberBackup = false;
    SOutputMask sPrimaryMask;  // the fibre this one backs up
    std::vector<SOutputMask> ports;
    bool bHasFixedBackup = false;
    SOutputMask sFixedBackupMask;
    bool bFixedBackupConnected = false;
    std::vector<SOutputMask> fixedBackupPorts;
};

// Colour gamut of a cabinet or module: brightness and x, y of red, green,
// blue and white.
struct SPColorGamutInfo {
    float rb = 244.0f, rx = 0.687f, ry = 0.3128f;
    float gb = 584.0f, gx = 0.188f, gy = 0.711f;
    float bb = 55.0f, bx = 0.137f, by = 0.051f;
    float wb = 883.0f, wx = 0.3127f, wy = 0.3295f;

    // Valid unless every component is out of range: below 1e-6, or above
    // 100000 (brightness) or 1 (chromaticity). A NaN counts as in range.
    bool IsValid() const
    {
        const float brightness[] = {rb, gb, bb, wb};
        const float chroma[] = {rx, ry, gx, gy, bx, by, wx, wy};
        for (float v : brightness) {
            if (InRange(v, 100000.0))
                return true;
        }
        for (float v : chroma) {
            if (InRange(v, 1.0))
                return true;
        }
        return false;
    }

private:
    static bool InRange(float v, double limit)
    {
        const double d = v;
        return !(d < 1e-6) && !(d > limit);
    }
};

// The same gamut: every field within 1e-6 of the other's. A field that
// holds no number (an erased block reads so) is the same only as another
// such field, never as a number.
inline bool operator==(const SPColorGamutInfo& a, const SPColorGamutInfo& b)
{
    const float x[] = {a.rb, a.rx, a.ry, a.gb, a.gx, a.gy, a.bb, a.bx, a.by, a.wb, a.wx, a.wy};
    const float y[] = {b.rb, b.rx, b.ry, b.gb, b.gx, b.gy, b.bb, b.bx, b.by, b.wb, b.wx, b.wy};
    for (int i = 0; i < 12; ++i) {
        if (std::isnan(x[i]) || std::isnan(y[i])) {
            if (std::isnan(x[i]) != std::isnan(y[i]))
                return false;
            continue;
        }
        if (std::fabs(static_cast<double>(x[i] - y[i])) > 1e-6)
            return false;
    }
    return true;
}
inline bool operator!=(const SPColorGamutInfo& a, const SPColorGamutInfo& b) { return !(a == b); }

struct SPModuleGain {
    int32_t rGain = 0;
    int32_t gGain = 0;
    int32_t bGain = 0;
    int32_t globalGain = 0;
};

inline bool operator==(const SPModuleGain& a, const SPModuleGain& b)
{
    return a.rGain == b.rGain && a.gGain == b.gGain && a.bGain == b.bGain && a.globalGain == b.globalGain;
}
inline bool operator!=(const SPModuleGain& a, const SPModuleGain& b) { return !(a == b); }

// One module of a receiving card.
struct SPModuleInfo {
    int32_t jxIndex = -1;
    int32_t inIndex = -1;
    std::string id;
    bool bValid = false;
    int16_t manufacturerID = -1;
    int16_t productFamily = -1;
    int16_t vardenKQSID = -1;
    int32_t offsetX = -1;
    int32_t offsetY = -1;
    int32_t width = -1;
    int32_t height = -1;
    SPModuleGain gain;
    SPColorGamutInfo origin;
    SPColorGamutInfo after;
};

inline bool operator==(const SPModuleInfo& a, const SPModuleInfo& b)
{
    return a.jxIndex == b.jxIndex && a.inIndex == b.inIndex && a.id == b.id && a.bValid == b.bValid &&
           a.manufacturerID == b.manufacturerID && a.productFamily == b.productFamily &&
           a.vardenKQSID == b.vardenKQSID && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
           a.width == b.width && a.height == b.height && a.gain == b.gain && a.origin == b.origin &&
           a.after == b.after;
}
inline bool operator!=(const SPModuleInfo& a, const SPModuleInfo& b) { return !(a == b); }

struct SPVoltageInfo {
    int32_t type = 0;
    int32_t index = 0;
    bool valid = false;
    double voltage = 0.0;  // volts
};

inline bool operator==(const SPVoltageInfo& a, const SPVoltageInfo& b)
{
    return a.type == b.type && a.index == b.index && a.valid == b.valid &&
           !tqrec::DiffersBeyond(a.voltage, b.voltage, 1e-6);
}
inline bool operator!=(const SPVoltageInfo& a, const SPVoltageInfo& b) { return !(a == b); }

struct SPPowerInfo {
    int32_t type = 0;
    int32_t index = 0;
    bool valid = false;
    bool normal = false;
};

inline bool operator==(const SPPowerInfo& a, const SPPowerInfo& b)
{
    return a.type == b.type && a.index == b.index && a.valid == b.valid && a.normal == b.normal;
}
inline bool operator!=(const SPPowerInfo& a, const SPPowerInfo& b) { return !(a == b); }

struct SPFanInfo {
    int32_t type = 0;
    int32_t index = 0;
    bool valid = false;
    int32_t fanSpeed = 0;
};

inline bool operator==(const SPFanInfo& a, const SPFanInfo& b)
{
    return a.type == b.type && a.index == b.index && a.valid == b.valid && a.fanSpeed == b.fanSpeed;
}
inline bool operator!=(const SPFanInfo& a, const SPFanInfo& b) { return !(a == b); }

// A receiving card's firmware-upgrade state.
struct SRcvUpgradeStatus {
    int32_t cur_status = 0;
    bool crc_check = false;
    int32_t op_flash_type = 0;
    int32_t op_flash_frame = 0;
    bool b_support_sdram = false;
    bool b_has_golden_backup = false;
    bool b_support_sel_part = false;
    bool b_support_golden_upgrade = false;
    int32_t golden_start_addr = 0;
    int32_t start_addr = 0;
    int32_t real_length = 0;
    int32_t file_length = 0;
};

inline bool operator==(const SRcvUpgradeStatus& a, const SRcvUpgradeStatus& b)
{
    return a.cur_status == b.cur_status && a.crc_check == b.crc_check && a.op_flash_type == b.op_flash_type &&
           a.op_flash_frame == b.op_flash_frame && a.b_support_sdram == b.b_support_sdram &&
           a.b_has_golden_backup == b.b_has_golden_backup && a.b_support_sel_part == b.b_support_sel_part &&
           a.b_support_golden_upgrade == b.b_support_golden_upgrade &&
           a.golden_start_addr == b.golden_start_addr && a.start_addr == b.start_addr &&
           a.real_length == b.real_length && a.file_length == b.file_length;
}
inline bool operator!=(const SRcvUpgradeStatus& a, const SRcvUpgradeStatus& b) { return !(a == b); }

enum ERcvCaliMode : int32_t {
    enCaliOff = 0,
    enRcvBrightCali = 1,
    enRcvColorCabi = 2,
    enModuleBrightCali = 3,
    enModuleColorCali = 4,
    enDiffCali = 5,
};

// Test pattern of a receiving card. The link stores the number the
// processor sent without checking it against this list.
enum ERcvTestMode : int32_t {
    enTest_None = 0,
    enTest_Identify = 1,
    enTest_Black = 2,
    enTest_White = 3,
    enTest_Red = 4,
    enTest_Green = 5,
    enTest_Blue = 6,
    enTest_Greyscale_Ramp = 7,
    enTest_Scrolling_Greyscale_Ramp = 8,
    enTest_Scrolling_Lines_Hori = 9,
    enTest_Scrolling_Lines_Vert = 10,
    enTest_Scrolling_Lines_45 = 11,
    enTest_Scrolling_Lines_135 = 12,
    enTest_Cycle_patterns = 13,
    enTest_LDM_Coloring = 14,
    enTest_Red_Ramp = 15,
    enTest_Green_Ramp = 16,
    enTest_Blue_Ramp = 17,
    enTest_Scrolling_Red_Ramp = 18,
    enTest_Scrolling_Green_Ramp = 19,
    enTest_Scrolling_Blue_Ramp = 20,
    enTest_Checkboard = 21,
    enTest_Scrolling_Checkboard = 22,
};

// One receiving card as the processor last reported it. The port mask and
// the index name the card; the serial number is carried, never used to find
// a card. Fields commented "host" are never filled by the device library.
struct SReceiverStatus {
    SOutputMask sPortMask;  // 0, 0, 0, -1 until filled
    int32_t index = 0;
    int32_t type = 0;
    std::string sSerialNum;
    std::string cabinetType;
    int32_t iArmVersionMain = 0;
    int32_t iArmVersionSub = 0;
    int32_t iFPGAVersionMain = 0;
    int32_t iFPGAVersionSub = 0;
    bool bTemperatureValid = false;
    double dTemperature = 0.0;
    bool bHumidityValid = false;
    double dHumidity = 0.0;
    uint32_t uiErrorFrameCount = 0;
    uint32_t uiFrameSum = 0;
    uint32_t uiRunTime = 0;
    bool bBeaconEnable = false;
    bool bSupport22A = true;
    bool bSupportMultiCali = false;  // host
    bool bSupportBrightCali = false;
    bool bSupportColorCali = false;
    bool bSupportGradix = true;
    ERcvCaliMode eRcvCaliMode = enCaliOff;
    ERcvTestMode eRcvTestMode = enTest_None;
    float fTestModeFrameRate = 0.0f;  // host
    bool bOSDEnable = false;
    bool bLargeFont = false;
    int32_t manufacturerID = 0;
    int32_t productFamily = 0;
    int32_t vardenKQSID = 0;
    int32_t maxBrightness = 4000;
    float curBrightness = 1.0f;  // host
    bool bAdvSeamEnable = false;
    int32_t moduleRow = 0;
    int32_t moduleCol = 0;
    std::map<int32_t, SPModuleInfo> moduleInfos;    // key: module number
    std::map<int32_t, SPVoltageInfo> voltageInfos;  // key: the element's index
    std::map<int32_t, SPPowerInfo> powerInfos;
    std::map<int32_t, SPFanInfo> fanInfos;
    SRcvUpgradeStatus upgradeStatus;
    SPColorGamutInfo origin;
    SPColorGamutInfo after;
    int32_t chipType = 0;  // host
    int32_t width = 0;     // host
    int32_t height = 0;    // host

    // The cabinet-parameter type of the card (0: none): maker in bits
    // 16-31, product family in bits 8-15, product id in bits 0-7. The
    // product id comes from the first valid module with a positive id, else
    // from the card itself.
    uint32_t GetParamID() const
    {
        uint32_t product = static_cast<uint32_t>(vardenKQSID) & 0xFFu;
        for (const auto& entry : moduleInfos) {
            if (entry.second.bValid && entry.second.vardenKQSID > 0) {
                product = static_cast<uint32_t>(entry.second.vardenKQSID) & 0xFFu;
                break;
            }
        }
        return ((static_cast<uint32_t>(manufacturerID) & 0xFFFFu) << 16) |
               ((static_cast<uint32_t>(productFamily) & 0xFFu) << 8) | product;
    }

    SPColorGamutInfo GetOriginGamut() const { return origin; }
    SPColorGamutInfo GetAfterGamut() const { return after; }

    // Equality without the error and frame counters and the current
    // brightness; the test frame rate within 1e-5, temperature and humidity
    // within 1e-6.
    bool operator==(const SReceiverStatus& o) const
    {
        return sPortMask == o.sPortMask && index == o.index && type == o.type && sSerialNum == o.sSerialNum &&
               cabinetType == o.cabinetType && SameVersions(o) && bTemperatureValid == o.bTemperatureValid &&
               bHumidityValid == o.bHumidityValid && SameSettings(o) &&
               !tqrec::DiffersBeyond(fTestModeFrameRate, o.fTestModeFrameRate, 1e-5) && SameProduct(o) &&
               SameParts(o) && upgradeStatus == o.upgradeStatus && chipType == o.chipType && width == o.width &&
               height == o.height && bSupportMultiCali == o.bSupportMultiCali && origin == o.origin &&
               after == o.after && !tqrec::DiffersBeyond(dTemperature, o.dTemperature, 1e-6) &&
               !tqrec::DiffersBeyond(dHumidity, o.dHumidity, 1e-6) && uiRunTime == o.uiRunTime;
    }
    bool operator!=(const SReceiverStatus& o) const { return !(*this == o); }

    // Equality that ignores every measured value (temperature, humidity,
    // run time, voltages, fan speeds, test frame rate) as well as what
    // operator== ignores: whether the card's set-up changed.
    bool CompareWithoutPrecision(const SReceiverStatus& o) const
    {
        auto sameVoltage = [](const SPVoltageInfo& a, const SPVoltageInfo& b) {
            return a.type == b.type && a.index == b.index && a.valid == b.valid;
        };
        auto sameFan = [](const SPFanInfo& a, const SPFanInfo& b) {
            return a.type == b.type && a.index == b.index && a.valid == b.valid;
        };
        return sPortMask == o.sPortMask && index == o.index && type == o.type && sSerialNum == o.sSerialNum &&
               cabinetType == o.cabinetType && SameVersions(o) && bTemperatureValid == o.bTemperatureValid &&
               bHumidityValid == o.bHumidityValid && SameSettings(o) && SameProduct(o) &&
               moduleInfos == o.moduleInfos && tqrec::SameMaps(voltageInfos, o.voltageInfos, sameVoltage) &&
               powerInfos == o.powerInfos && tqrec::SameMaps(fanInfos, o.fanInfos, sameFan) &&
               upgradeStatus == o.upgradeStatus && chipType == o.chipType && width == o.width &&
               height == o.height && bSupportMultiCali == o.bSupportMultiCali && origin == o.origin &&
               after == o.after;
    }

    // Identity, firmware, sensors, counters, settings and capabilities of
    // the other card; modules, voltages, power, fans, upgrade state and
    // gamuts stay.
    void CopyRcvBasicInfo(const SReceiverStatus& o)
    {
        SReceiverStatus keep = *this;
        *this = o;
        moduleInfos = std::move(keep.moduleInfos);
        voltageInfos = std::move(keep.voltageInfos);
        powerInfos = std::move(keep.powerInfos);
        fanInfos = std::move(keep.fanInfos);
        upgradeStatus = keep.upgradeStatus;
        origin = keep.origin;
        after = keep.after;
        moduleRow = keep.moduleRow;
        moduleCol = keep.moduleCol;
    }

    // The module grid, modules and the card's gamuts of the other card.
    void CopyRcvModuleInfo(const SReceiverStatus& o)
    {
        moduleRow = o.moduleRow;
        moduleCol = o.moduleCol;
        moduleInfos = o.moduleInfos;
        origin = o.origin;
        after = o.after;
    }

    void CopyRcvUpgradeInfo(const SReceiverStatus& o) { upgradeStatus = o.upgradeStatus; }

    // Cable state from the share of frames received with errors: none is
    // normal, up to one in a thousand a warning, more an error. A card that
    // counted no frames has a normal cable.
    bool CableNormal() const { return uiErrorFrameCount == 0 || uiFrameSum == 0; }
    bool CableWarning() const { return !CableNormal() && !CableError(); }
    bool CableError() const
    {
        return uiFrameSum != 0 &&
               static_cast<uint64_t>(uiErrorFrameCount) * 1000u > static_cast<uint64_t>(uiFrameSum);
    }

private:
    bool SameVersions(const SReceiverStatus& o) const
    {
        return iArmVersionMain == o.iArmVersionMain && iArmVersionSub == o.iArmVersionSub &&
               iFPGAVersionMain == o.iFPGAVersionMain && iFPGAVersionSub == o.iFPGAVersionSub;
    }
    bool SameSettings(const SReceiverStatus& o) const
    {
        return bBeaconEnable == o.bBeaconEnable && bSupport22A == o.bSupport22A &&
               bSupportBrightCali == o.bSupportBrightCali && bSupportColorCali == o.bSupportColorCali &&
               bSupportGradix == o.bSupportGradix && eRcvCaliMode == o.eRcvCaliMode &&
               eRcvTestMode == o.eRcvTestMode;
    }
    bool SameProduct(const SReceiverStatus& o) const
    {
        return bOSDEnable == o.bOSDEnable && bLargeFont == o.bLargeFont && manufacturerID == o.manufacturerID &&
               productFamily == o.productFamily && vardenKQSID == o.vardenKQSID &&
               maxBrightness == o.maxBrightness && bAdvSeamEnable == o.bAdvSeamEnable &&
               moduleRow == o.moduleRow && moduleCol == o.moduleCol;
    }
    bool SameParts(const SReceiverStatus& o) const
    {
        return moduleInfos == o.moduleInfos && voltageInfos == o.voltageInfos && powerInfos == o.powerInfos &&
               fanInfos == o.fanInfos;
    }
};

// One firmware record of a board or chip. The first three fields name the
// board (as SBoardMask's slot, type and index).
struct SPrcFirmwareInfo {
    int32_t slot_number = 0;
    int32_t board_type = 0;
    int32_t same_board_index = 0;
    int32_t chip_index = 0;
    int32_t chip_type = 0;
    int32_t version_main = 0;
    int32_t version_sub = 0;
    int32_t version_svn = 0;
    std::string pcb_version;
    std::string chip_version;
    std::string sw_version;
    std::string fpga_version;
};

inline bool operator==(const SPrcFirmwareInfo& a, const SPrcFirmwareInfo& b)
{
    return a.slot_number == b.slot_number && a.board_type == b.board_type &&
           a.same_board_index == b.same_board_index && a.chip_index == b.chip_index && a.chip_type == b.chip_type &&
           a.version_main == b.version_main && a.version_sub == b.version_sub && a.version_svn == b.version_svn &&
           a.pcb_version == b.pcb_version && a.chip_version == b.chip_version && a.sw_version == b.sw_version &&
           a.fpga_version == b.fpga_version;
}
inline bool operator!=(const SPrcFirmwareInfo& a, const SPrcFirmwareInfo& b) { return !(a == b); }

// What the processor can do. The defaults are those of a processor that
// has not answered yet.
struct SPrcCapability {
    int32_t signal_layer_max_count = 4;
    int32_t preset_max_count = 128;
    int32_t canvas_max_width = 16384;
    int32_t canvas_max_height = 16384;
    int32_t canvas_max_pixel = 33554432;  // 8192 x 4096
    std::vector<int32_t> canvas_support_list;
    bool support_HDR = true;
    bool support_10bit = true;
    bool support_12bit = true;
    bool support_VRAX = true;
    bool support_Genlock = true;
    bool support_Prismora = true;
    bool support_ColorCurve = true;
    bool support_3DLUT = true;
    bool support_ColorReplace = true;
    bool support_ShutterSync = true;
    bool support_LowLatency = true;
    bool support_Preview = false;
    bool support_Echo = false;
    bool support_Histogram = false;
    bool support_Vector = false;
    bool support_GrabImage = false;
    bool support_ImportImage = false;
    bool support_VideoBackup = false;
    bool support_ExtraDelay = false;
    int32_t ExtraDelay_max_count = 0;
    bool support_PhaseOffset = true;
    bool support_Gamma = true;
    bool support_Scaler = true;
    bool support_BlankNotLoad = false;
    bool support_OSD = false;
    bool support_Fan = false;
    bool support_3D = false;
};

// One project stored on the processor. The last-modified time defaults to
// the PC's local time when the record is made.
struct SProjectInfo {
    SProjectInfo()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) {
            year = local.tm_year + 1900;
            month = local.tm_mon + 1;
            day = local.tm_mday;
            hour = local.tm_hour;
            minute = local.tm_min;
            second = local.tm_sec;
        }
    }

    GUID projectId;
    std::string projectName;
    int32_t versionMain = 0;  // RK version
    int32_t versionSub = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fileSize = 0;
    int32_t extraValue1 = 0;  // carried and compared, no meaning in the model
    int32_t extraValue2 = 0;
};

inline bool operator==(const SProjectInfo& a, const SProjectInfo& b)
{
    return a.projectId == b.projectId && a.projectName == b.projectName && a.versionMain == b.versionMain &&
           a.versionSub == b.versionSub && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.fileSize == b.fileSize &&
           a.extraValue1 == b.extraValue1 && a.extraValue2 == b.extraValue2;
}
inline bool operator!=(const SProjectInfo& a, const SProjectInfo& b) { return !(a == b); }

// One firmware-upgrade target. Targets are told apart and ordered by the
// five integers alone; the two texts (the target's names in the upgrade
// pack) take no part.
struct SPrcUpgradeInfo {
    int32_t slot_number = 0;
    int32_t board_type = 0;
    int32_t same_board_index = 0;
    int32_t chip_index = 0;  // the processor's program index
    int32_t chip_type = 0;   // the processor's program type
    std::string text1;
    std::string text2;
};

inline bool operator<(const SPrcUpgradeInfo& a, const SPrcUpgradeInfo& b)
{
    if (a.slot_number != b.slot_number)
        return a.slot_number < b.slot_number;
    if (a.board_type != b.board_type)
        return a.board_type < b.board_type;
    if (a.same_board_index != b.same_board_index)
        return a.same_board_index < b.same_board_index;
    if (a.chip_index != b.chip_index)
        return a.chip_index < b.chip_index;
    return a.chip_type < b.chip_type;
}

// A genlock source. Two sources are equal without regard to the same-board
// index, the frame rates within 1e-6.
struct SGenlockInfo {
    int32_t source = 0;
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t signalIndex = 0;
    int32_t signalType = -1;
    double frameRate = 60.0;  // hertz
};

inline bool operator==(const SGenlockInfo& a, const SGenlockInfo& b)
{
    return a.source == b.source && a.slotNum == b.slotNum && a.boardType == b.boardType &&
           a.signalIndex == b.signalIndex && a.signalType == b.signalType &&
           !tqrec::DiffersBeyond(a.frameRate, b.frameRate, 1e-6);
}
inline bool operator!=(const SGenlockInfo& a, const SGenlockInfo& b) { return !(a == b); }

// Network address of a processor.
struct SPrcNetworkParam {
    bool bFromDHCP = false;
    uint32_t ipAddress = 0;
    uint32_t subnetMask = 0;
    uint32_t defaultGateway = 0;
    int32_t port = 9999;
};

inline bool operator==(const SPrcNetworkParam& a, const SPrcNetworkParam& b)
{
    return a.bFromDHCP == b.bFromDHCP && a.ipAddress == b.ipAddress && a.subnetMask == b.subnetMask &&
           a.defaultGateway == b.defaultGateway && a.port == b.port;
}
inline bool operator!=(const SPrcNetworkParam& a, const SPrcNetworkParam& b) { return !(a == b); }
