#pragma once
// The plain records the Pelorin link hands to the host through IHostCallBack:
// what a processor reported in a detection answer or a notification,
// converted from the processor's scaled integers and given the record
// defaults below. Records are value types; the host copies what it keeps.
//
// Scales: frame rates arrive in thousandths of a hertz, temperatures and
// humidity in tenths, output transmit rates in tenths, colour-gamut values in
// hundred-thousandths, the input signal's HDR minimum level and colour
// targets in ten-thousandths. Receiving-card voltages come in hundredths in a
// notification and in tenths in a detection answer.
//
// A field commented "host" is never filled by the link; it keeps its default
// and its meaning belongs to the host.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tqcommon/Guid.h"

// One output port (ordered by its four fields in turn).
struct SOutputMask {
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t globalPortIndex = 0;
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

// One sub-board of the processor.
struct SBoardMask {
    int32_t slotNumber = 0;
    int32_t boardType = 0;
    int32_t boardIndex = 0;
};

// One input signal.
struct SSignalMask {
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t sourceIndex = 0;
    int32_t eSignalType = 0;
};

// One receiving card: its port and its index in the string of cards on that port.
struct SRcvCardKey {
    SOutputMask sPortMask;
    int32_t index = 0;
};

// Colour gamut of a cabinet or module: brightness and x, y of red, green, blue and white.
struct SPColorGamutInfo {
    float rb = 244.0f, rx = 0.687f, ry = 0.3128f;
    float gb = 584.0f, gx = 0.188f, gy = 0.711f;
    float bb = 55.0f, bx = 0.137f, by = 0.051f;
    float wb = 883.0f, wx = 0.3127f, wy = 0.3295f;
};

struct SPModuleGain {
    int32_t rGain = 0;
    int32_t gGain = 0;
    int32_t bGain = 0;
    int32_t globalGain = 0;
};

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

struct SPVoltageInfo {
    int32_t type = 0;
    int32_t index = 0;
    bool valid = false;
    double voltage = 0.0;  // volts
};

struct SPPowerInfo {
    int32_t type = 0;
    int32_t index = 0;
    bool valid = false;
    bool normal = false;
};

struct SPFanInfo {
    int32_t type = 0;
    int32_t index = 0;
    bool valid = false;
    int32_t fanSpeed = 0;
};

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

// One receiving card.
struct SReceiverStatus {
    SReceiverStatus() { sPortMask.globalPortIndex = -1; }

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
    std::map<int32_t, SPModuleInfo> moduleInfos;    // key: position in the list
    std::map<int32_t, SPVoltageInfo> voltageInfos;  // key: the element's index
    std::map<int32_t, SPPowerInfo> powerInfos;
    std::map<int32_t, SPFanInfo> fanInfos;
    SRcvUpgradeStatus upgradeStatus;
    SPColorGamutInfo origin;
    SPColorGamutInfo after;
    int32_t chipType = 0;  // host
    int32_t width = 0;     // host
    int32_t height = 0;    // host
};

// One SFP cage of an ST 2110 input.
struct SSfpStatus {
    bool bConnected = false;
    bool bHasVideo = false;
    bool bHasAudio = false;
    int32_t iVideoIP = 0;
    int32_t iVideoPort = 0;
};

// The host's settings of one input; the link never fills them.
struct SInputSourceSettings {
    int32_t edidWidth = 1920;
    int32_t edidHeight = 1080;
    double edidFrameRate = 60.0;
    int32_t edidSelectIndex = 2;
    int32_t edidBitDepth = 0;
    int32_t colorFormat = 0;
    int32_t quanRange = 0;
    int32_t blackLevel = 100;
    int32_t contrast = 100;
    int32_t hue = 0;
    int32_t saturation = 100;
    double redHighlight = 100.0, greenHighlight = 100.0, blueHighlight = 100.0;
    double redShadow = 100.0, greenShadow = 100.0, blueShadow = 100.0;
    int64_t quickSetAndRedSpace = 0;
    int64_t greenAndBlueSpace = 0;
    double redTargetX = 0.708, redTargetY = 0.292;      // ITU-R BT.2020 primaries
    double greenTargetX = 0.170, greenTargetY = 0.797;
    double blueTargetX = 0.131, blueTargetY = 0.046;
    int64_t whitePointType = 0;
    double whiteTargetX = 0.3127, whiteTargetY = 0.329;  // D65
    double colorTemperature = 6500.0;
    bool bHDMInfoframe = true;
    int32_t balance = 8;
    int32_t deEmphasis = 3;
    int32_t outputSwing = 3;
    bool bLowLatency = false;
    bool viewportCropSwitch = false;
    int64_t viewportOrigin = 0;
    int32_t viewportWidth = 1920;
    int32_t viewportHeight = 1080;
    int32_t viewportType = 3;
};

// One input source.
struct SInputSourceInfo {
    SInputSourceInfo() { sMask.eSignalType = -1; }

    SSignalMask sMask;  // 0, 0, 0, 0, -1 until filled
    bool bConnected = true;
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
    int32_t iCurSFP = 0;
    bool bRJ45Connected = false;
    int32_t eNetworkProtocol = 0;
    SSfpStatus sSFP1;
    SSfpStatus sSFP2;
    bool bPTPOnline = false;
    bool bPTPSync = false;
    int32_t iSyncYear = 0, iSyncMonth = 0, iSyncDay = 0;
    int32_t iSyncHour = 0, iSyncMinute = 0, iSyncSecond = 0;
    int32_t iEDIDMaxWidth = 4096;        // detection answer only
    int32_t iEDIDMaxHeight = 4096;       // detection answer only
    int32_t iEDIDMaxPixels = 16777216;   // detection answer only
    SInputSourceSettings settings;       // host
};

// One output port.
struct SPortStatusInfo {
    SOutputMask sPortMask;
    int32_t portType = 0;
    bool bConnected = false;
    bool hostFlag1 = false;   // host
    bool hostFlag2 = false;   // host
    int32_t hostValue1 = 0;   // host
    int32_t hostValue2 = 0;   // host
    int32_t hostValue3 = 0;   // host
    int32_t hostValue4 = -1;  // host
    double dTransmitRate = 0.0;
    int32_t colorRed = 193, colorGreen = 203, colorBlue = 206, colorAlpha = 255;  // host
    bool bHasFixedBackup = false;
    SOutputMask sBackupMask;
    int32_t backupPortType = 0;
    bool bBackupConnected = false;
    double dBackupTransmitRate = 0.0;
};

// One fibre output.
struct SFiberStatusInfo {
    SOutputMask sFiberMask;
    bool bConnected = false;
    bool hostFlag = false;    // host
    int32_t hostValue1 = 0;   // host
    int32_t hostValue2 = 0;   // host
    int32_t hostValue3 = 0;   // host
    int32_t hostValue4 = -1;  // host
    std::vector<SOutputMask> ports;
    bool bHasFixedBackup = false;
    SOutputMask sBackupMask;
    bool bBackupConnected = false;
    std::vector<SOutputMask> backupPorts;
};

// One firmware item of the processor.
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

// What the processor can do.
struct SPrcCapability {
    int32_t signal_layer_max_count = 0;
    int32_t preset_max_count = 0;
    int32_t canvas_max_width = 0;
    int32_t canvas_max_height = 0;
    int32_t canvas_max_pixel = 0;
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
    int32_t versionMain = 0;
    int32_t versionSub = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fileSize = 0;
    int64_t hostValue = 0;  // host
};

// One board-program upgrade item.
struct SPrcUpgradeInfo {
    int32_t slotNumber = 0;
    int32_t boardType = 0;
    int32_t boardIndex = 0;
    int32_t programType = 0;
    int32_t programIndex = 0;
    std::string text1;  // always empty from the link
    std::string text2;  // always empty from the link
};

struct STaskProgress {
    int32_t taskType = 0;
    int32_t status = 0;
    int32_t progress = 0;
    int32_t addParam1 = 0;
    int32_t addParam2 = 0;
    int32_t addParam3 = 0;
    int32_t addParam4 = 0;
};

// One board or chip temperature.
struct SSubBoardTemp {
    int32_t slotNumber = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t chipIndex = 0;
    int32_t chipType = 0;
    bool valid = false;
    double temperature = 0.0;  // degrees
};

struct SGenlockInfo {
    int32_t source = 0;
    int32_t slotNum = 0;
    int32_t boardType = 0;
    int32_t sameBoardIndex = 0;
    int32_t signalIndex = 0;
    int32_t signalType = 0;
    double frameRate = 0.0;  // hertz
};

struct SColorAdjustInfo {
    int32_t blackLevel = 0;
    int32_t contrast = 0;
    int32_t hue = 0;
    int32_t saturation = 0;
};

// Network address of a processor; the link always sets port 9999.
struct SPrcNetworkParam {
    bool bFromDHCP = false;
    uint32_t ipAddress = 0;
    uint32_t subnetMask = 0;
    uint32_t defaultGateway = 0;
    int32_t port = 9999;
};

struct SReferenceInInfo {
    bool bConnected = false;
    double frameRate = 0.0;  // hertz
};

// Which parts a current-project answer was asked to contain.
struct SProjectFileFlags {
    bool bk_image = false;
    bool lut_file = false;
    bool test_image = false;
    std::vector<bool> frame_images;
};

// One SerDes lane of a transceiver; the counters hold the low 32 bits of
// the processor's 64-bit values.
struct SSerDesLinkInfo {
    int32_t serdes_num = 0;
    bool tx_pll = false;
    uint32_t issued_pack = 0;
    bool link_status = false;
    uint32_t received_pack = 0;
    uint32_t errored_pack = 0;
    uint32_t error_0xfe = 0;
};

// One transceiver chip.
struct SPrcTranscInfo {
    bool is_sender = false;
    int32_t slot_number = 0;
    int32_t board_type = 0;
    int32_t same_board_index = 0;
    int32_t chip_index = 0;
    int32_t chip_type = 0;
    std::vector<SSerDesLinkInfo> serdes;
};
