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
// and its meaning belongs to the host. The port, board, signal and card
// records and the receiving-card status come from the shared definitions.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"
#include "tqcommon/Guid.h"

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
    SOutputMask sPortMask{0, 0, 0, 0};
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
    SOutputMask sBackupMask{0, 0, 0, 0};  // all zero when there is no backup
    int32_t backupPortType = 0;
    bool bBackupConnected = false;
    double dBackupTransmitRate = 0.0;
};

// One fibre output.
struct SFiberStatusInfo {
    SOutputMask sFiberMask{0, 0, 0, 0};
    bool bConnected = false;
    bool hostFlag = false;    // host
    int32_t hostValue1 = 0;   // host
    int32_t hostValue2 = 0;   // host
    int32_t hostValue3 = 0;   // host
    int32_t hostValue4 = -1;  // host
    std::vector<SOutputMask> ports;
    bool bHasFixedBackup = false;
    SOutputMask sBackupMask{0, 0, 0, 0};  // all zero when there is no backup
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
