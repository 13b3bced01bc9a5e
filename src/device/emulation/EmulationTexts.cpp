#include "emulation/EmulationTexts.h"

namespace emulation {

const std::array<const char*, kMarkerCount> kMarkerNames = {
    "#-CARDAREA-#",
    "#-BASICROUTE-#",
    "#-BASICSCAN-#",
    "#-GAMATABLE-#",
    "#-BASICPARAM-#",
    "#-GAMA_Y_INDEX-#",
    "#-BASIC_PARAM_Y_INDEX-#",
    "#-LEFT_Y_INDEX-#",
    "#-SWITCH_FRAME_Y_INDEX-#",
    "#-VOID_TABLE-#",
    "#-VOID_TABLE_Y_INDEX-#",
    "#-SCANSCHEDULE-#",
    "#-SCANSCHEDULE_Y_INDEX-#",
    "#-GAMA10TABLE-#",
    "#-SCANSCHEDULE_Y_INDEX_2-#",
    "#-SCANSCHEDULE2-#",
    "#-CHIPCUSTOMPLUS_PARAM-#",
    "#-CHIPCUSTOMPLUS_PARAM_Y_INDEX-#",
    "#-EEPROM_PARAM-#",
    "#-SWITCH_FRAME_PARAM-#",
    "#-VOID_ROWCOL_PARAM-#",
    "#-GAMATABLE_HDR10-#",
    "#-GAMATABLE_HDR8-#",
    "#-GAMATABLE_HLG10-#",
    "#-GAMATABLE_HLG8-#",
    "#-GAMACALIBRATION_GRAY-#",
    "#-GAMACALIBRATION_DELTA-#",
    "#-ANTI_VOID_ROWCOL_PARAM-#",
    "#-ANTI_PIXEL_SEQUENCE_PARAM-#",
    "#-DATA_REMAPPING_TABLE_PARAM-#",
    "#-CHIP_REALTIME_PARAM-#",
    "#-BASIC_PARAM_02_FRAME-#",
    "#-T_Anti_RounteTable-#",
};

} // namespace emulation
