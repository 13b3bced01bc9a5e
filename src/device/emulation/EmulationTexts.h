#pragma once
// The 33 template markers, in the order the substitution tries them, and
// the replacement text of each for one export.
#include <array>
#include <string>

namespace emulation {

enum EMarker {
    kCardArea,
    kBasicRoute,
    kBasicScan,
    kGammaTable,
    kBasicParam,
    kGammaYIndex,
    kBasicParamYIndex,
    kLeftYIndex,
    kSwitchFrameYIndex,
    kVoidTable,
    kVoidTableYIndex,
    kScanSchedule,
    kScanScheduleYIndex,
    kGamma10Table,
    kScanScheduleYIndex2,
    kScanSchedule2,
    kChipCustomPlusParam,
    kChipCustomPlusParamYIndex,
    kEepromParam,
    kSwitchFrameParam,
    kVoidRowColParam,
    kGammaTableHdr10,
    kGammaTableHdr8,
    kGammaTableHlg10,
    kGammaTableHlg8,
    kGammaCalibrationGray,
    kGammaCalibrationDelta,
    kAntiVoidRowColParam,
    kAntiPixelSequenceParam,
    kDataRemappingTableParam,
    kChipRealtimeParam,
    kBasicParam02Frame,
    kTAntiRouteTable,
    kMarkerCount
};

// The marker texts, indexed by EMarker.
extern const std::array<const char*, kMarkerCount> kMarkerNames;

using SEmulationTexts = std::array<std::string, kMarkerCount>;

} // namespace emulation
