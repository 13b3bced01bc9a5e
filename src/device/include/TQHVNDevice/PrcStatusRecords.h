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
// records, the receiving-card status and the processor's firmware,
// capability, project, upgrade-target, genlock and network records come from
// the shared definitions.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"
#include "tqcommon/Guid.h"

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
