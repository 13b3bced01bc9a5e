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

// Network address of a processor; the link always sets port 9999.
struct SPrcNetworkParam {
    bool bFromDHCP = false;
    uint32_t ipAddress = 0;
    uint32_t subnetMask = 0;
    uint32_t defaultGateway = 0;
    int32_t port = 9999;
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
