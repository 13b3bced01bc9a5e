#pragma once
// Records of a processor's basic and status data that only the model and
// the control library use (the ones the device library fills live in
// tqcommon/DevicesDataDefine.h).
#include <cstdint>
#include <vector>

#include "VelmoraTQModel/ModelTypes.h"

// The canvas limits in force, derived from the capability record.
struct SCanvasLimits {
    int32_t maxWidth = 16384;
    int32_t maxHeight = 16384;
    int32_t maxPixels = 33554432;
    std::vector<int32_t> sizeCodes;  // canvas-size codes, 7 (custom) last
};

// One temperature reading; the first five fields identify it.
struct SPrcTemperature {
    int32_t slot_number = 0;
    int32_t board_type = 0;
    int32_t same_board_index = 0;
    int32_t chip_index = 0;
    int32_t chip_type = 0;
    bool temp_valid = false;
    double temperature = 0.0;
};

// One serial link of a transceiver, as the processor reports it.
struct SSerDesInfo {
    int32_t serdes_num = 0;
    int32_t tx_pll = 0;
    int32_t issued_pack = 0;
    int32_t link_status = 0;
    int32_t received_pack = 0;
    int32_t errored_pack = 0;
    int32_t error_0xfe = 0;
};

inline bool operator==(const SSerDesInfo& a, const SSerDesInfo& b)
{
    return a.serdes_num == b.serdes_num && a.tx_pll == b.tx_pll && a.issued_pack == b.issued_pack &&
           a.link_status == b.link_status && a.received_pack == b.received_pack &&
           a.errored_pack == b.errored_pack && a.error_0xfe == b.error_0xfe;
}

// One transceiver chip.
struct STranscInfo {
    bool is_sender = false;
    int32_t slot_number = 0;
    int32_t board_type = 0;
    int32_t same_board_index = 0;
    int32_t chip_index = 0;
    int32_t chip_type = 0;
    std::vector<SSerDesInfo> serdes;
};

inline bool operator==(const STranscInfo& a, const STranscInfo& b)
{
    return a.is_sender == b.is_sender && a.slot_number == b.slot_number && a.board_type == b.board_type &&
           a.same_board_index == b.same_board_index && a.chip_index == b.chip_index && a.chip_type == b.chip_type &&
           a.serdes == b.serdes;
}

// The state of one upgrade target. Status 2 means not finished.
struct SUpgradeItemState {
    bool bSelected = false;
    bool bFlag = true;
    int32_t progress = 0;
    int32_t status = 0;
};

inline bool operator==(const SUpgradeItemState& a, const SUpgradeItemState& b)
{
    return a.bSelected == b.bSelected && a.bFlag == b.bFlag && a.progress == b.progress && a.status == b.status;
}
inline bool operator!=(const SUpgradeItemState& a, const SUpgradeItemState& b) { return !(a == b); }

// The overall upgrade state: a state code and four parameters.
struct SUpgradeState {
    int32_t code = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    int32_t param4 = 0;
};

// A date and time: year (in full), month 1-12, day, hour, minute, second.
struct SDateTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};
