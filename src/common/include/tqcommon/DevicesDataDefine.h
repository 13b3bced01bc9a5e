#pragma once
// Records that name a processor's ports, boards, signals and receiving cards,
// and the receiving-card status record with its companions. The device
// library fills them, the model stores them and the control layer copies
// them out; every library includes this one definition, so members, defaults
// and comparison rules are the same on every side. Header only.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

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

inline bool operator==(const SPColorGamutInfo& a, const SPColorGamutInfo& b)
{
    const float x[] = {a.rb, a.rx, a.ry, a.gb, a.gx, a.gy, a.bb, a.bx, a.by, a.wb, a.wx, a.wy};
    const float y[] = {b.rb, b.rx, b.ry, b.gb, b.gx, b.gy, b.bb, b.bx, b.by, b.wb, b.wx, b.wy};
    for (int i = 0; i < 12; ++i) {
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
