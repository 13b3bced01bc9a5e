#pragma once
// The command table of the Pelorin link: one row per command operation of
// CPelorinOP, giving its command id (main.sub.grand as 0xMMSSGG), how it is
// sent and, for the variants that wait, the time-out of each piece.
//
// The operations themselves only build their request message from their
// argument record and hand it, with their row, to CPelorinOP::SendCommand
// (or, for the queries and uploads, to the helpers that need the row's id
// and time-out). Ids and time-outs therefore live here and nowhere else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TQHVNDevice/PrcStatusRecords.h"

enum class EPelorinVariant : uint8_t {
    Sync,    // every piece waits for the processor's acknowledgement
    Async,   // pieces written without waiting
    Query,   // one frame, the processor's answer message is read back
    Upload,  // chunked upload with progress and cancel (or parts of 8 MiB)
};

struct SPelorinCommandRow {
    const char* name;
    uint32_t id;
    EPelorinVariant variant;
    int32_t timeoutMs;  // 0 for the asynchronous rows
};

namespace pelorin::cmd {

using V = EPelorinVariant;

// ---- processor settings and firmware upgrade (main id 0x02) ----
inline constexpr SPelorinCommandRow SetPrcName{"SetPrcName", 0x020100, V::Sync, 500};
inline constexpr SPelorinCommandRow SetPrcNetwork{"SetPrcNetwork", 0x020200, V::Sync, 5000};
inline constexpr SPelorinCommandRow SetPrcRcvsRearLedlight{"SetPrcRcvsRearLedlight", 0x020300, V::Sync, 500};
inline constexpr SPelorinCommandRow PrcRestoreFactory{"PrcRestoreFactory", 0x020400, V::Sync, 5000};
inline constexpr SPelorinCommandRow SetPrcTestpattern{"SetPrcTestpattern", 0x020500, V::Async, 0};
inline constexpr SPelorinCommandRow SetPrcFreezeout{"SetPrcFreezeout", 0x020600, V::Async, 0};
inline constexpr SPelorinCommandRow SetPrcBlackout{"SetPrcBlackout", 0x020700, V::Async, 0};
inline constexpr SPelorinCommandRow SetPrcTimeInfo{"SetPrcTimeInfo", 0x020800, V::Sync, 500};
inline constexpr SPelorinCommandRow ImportPrcUpgradeFile{"ImportPrcUpgradeFile", 0x020900, V::Upload, 48000};
inline constexpr SPelorinCommandRow ImportPrcUpgradeFilePart{"ImportPrcUpgradeFile (part)", 0x020905, V::Sync, 500};
inline constexpr SPelorinCommandRow AskForUpgradePack{"AskForUpgradePack", 0x020901, V::Query, 5000};
inline constexpr SPelorinCommandRow SetPrcUpgradeSelect{"SetPrcUpgradeSelect", 0x020902, V::Sync, 500};
inline constexpr SPelorinCommandRow CancelPrcUpgradeFileImport{"CancelPrcUpgradeFileImport", 0x020903, V::Async, 0};
inline constexpr SPelorinCommandRow AskForUpgradeProcess{"AskForUpgradeProcess", 0x020904, V::Query, 5000};
inline constexpr SPelorinCommandRow SetPrcPushrule{"SetPrcPushrule", 0x020A00, V::Sync, 500};
inline constexpr SPelorinCommandRow PrcResetTranscInfo{"PrcResetTranscInfo", 0x020B00, V::Sync, 10000};

// ---- projects (0x03) and cabinet parameter packs (0x04) ----
inline constexpr SPelorinCommandRow OpenProject{"OpenProject", 0x030100, V::Sync, 10000};
inline constexpr SPelorinCommandRow CloseCurProject{"CloseCurProject", 0x030200, V::Sync, 10000};
inline constexpr SPelorinCommandRow AddNewProject{"AddNewProject", 0x030300, V::Sync, 500};
inline constexpr SPelorinCommandRow DeleteProject{"DeleteProject", 0x030400, V::Sync, 500};
inline constexpr SPelorinCommandRow ImportProject{"ImportProject", 0x030500, V::Sync, 15000};
inline constexpr SPelorinCommandRow ExportProject{"ExportProject", 0x030600, V::Query, 10000};
inline constexpr SPelorinCommandRow RenameProject{"RenameProject", 0x030700, V::Sync, 500};
inline constexpr SPelorinCommandRow SaveCurProject{"SaveCurProject", 0x030800, V::Sync, 5000};
inline constexpr SPelorinCommandRow SaveAsCurProject{"SaveAsCurProject", 0x030900, V::Sync, 500};
inline constexpr SPelorinCommandRow ImportCanvasLayout{"ImportCanvasLayout", 0x030A00, V::Async, 0};
inline constexpr SPelorinCommandRow ImportCabinetParamPack{"ImportCabinetParamPack", 0x040100, V::Async, 0};
inline constexpr SPelorinCommandRow ExportCabinetParamPack{"ExportCabinetParamPack", 0x040200, V::Query, 5000};
inline constexpr SPelorinCommandRow DeleteCabinetParamPack{"DeleteCabinetParamPack", 0x040300, V::Sync, 500};
inline constexpr SPelorinCommandRow SetCabinetParamPackZOrder{"SetCabinetParamPackZOrder", 0x040400, V::Sync, 500};
inline constexpr SPelorinCommandRow SetCabinetParamFirstPack{"SetCabinetParamFirstPack", 0x040401, V::Sync, 500};
inline constexpr SPelorinCommandRow RestoreDefaultParamPack{"RestoreDefaultParamPack", 0x040500, V::Async, 0};

// ---- receiving cards behind the processor (0x06) ----
inline constexpr SPelorinCommandRow SetBeaconEnable{"SetBeaconEnable", 0x060101, V::Async, 0};
inline constexpr SPelorinCommandRow AbandonAllBeacon{"AbandonAllBeacon", 0x060102, V::Sync, 500};
inline constexpr SPelorinCommandRow ResetCabinetRcv{"ResetCabinetRcv", 0x060103, V::Sync, 500};
inline constexpr SPelorinCommandRow ReloadCabinet{"ReloadCabinet", 0x060104, V::Async, 0};
inline constexpr SPelorinCommandRow SetRcvTestPattern{"SetRcvTestPattern", 0x060105, V::Async, 0};
inline constexpr SPelorinCommandRow SetRcvCalibration{"SetRcvCalibration", 0x060106, V::Sync, 500};
inline constexpr SPelorinCommandRow SaveCabinetParam{"SaveCabinetParam", 0x060107, V::Async, 0};
inline constexpr SPelorinCommandRow SetOSDEnable{"SetOSDEnable", 0x060201, V::Sync, 500};
inline constexpr SPelorinCommandRow SetOSDShowType{"SetOSDShowType", 0x060202, V::Sync, 500};
inline constexpr SPelorinCommandRow SetOSDBigFontEnable{"SetOSDBigFontEnable", 0x060203, V::Sync, 500};
inline constexpr SPelorinCommandRow SetOSDShowFrontPage{"SetOSDShowFrontPage", 0x060204, V::Sync, 500};
inline constexpr SPelorinCommandRow ClearCableError{"ClearCableError", 0x060205, V::Sync, 500};

// ---- VRAX seams and colour correction (0x07) ----
inline constexpr SPelorinCommandRow SetVRAXStatus{"SetVRAXStatus", 0x070101, V::Sync, 500};
inline constexpr SPelorinCommandRow SetGlobalCalibration{"SetGlobalCalibration", 0x070200, V::Sync, 500};
inline constexpr SPelorinCommandRow SetScreenShowInfo{"SetScreenShowInfo", 0x070300, V::Sync, 500};
inline constexpr SPelorinCommandRow SeamsReadbackTargetData{"SeamsReadbackTargetData", 0x070401, V::Query, 5000};
inline constexpr SPelorinCommandRow SeamsSendTargetData{"SeamsSendTargetData", 0x070402, V::Async, 0};
inline constexpr SPelorinCommandRow SeamsCrosshair{"SeamsCrosshair", 0x070403, V::Async, 0};
inline constexpr SPelorinCommandRow SetSeamsEnable{"SetSeamsEnable", 0x070404, V::Sync, 500};
inline constexpr SPelorinCommandRow ResetAllSeam{"ResetAllSeam", 0x070405, V::Async, 0};
inline constexpr SPelorinCommandRow SendSeamDeltaData{"SendSeamDeltaData", 0x070406, V::Async, 0};
inline constexpr SPelorinCommandRow SendMultiSeamDeltaData{"SendMultiSeamDeltaData", 0x070407, V::Async, 0};
inline constexpr SPelorinCommandRow SendMultiSeamRealData{"SendMultiSeamRealData", 0x070408, V::Async, 0};
inline constexpr SPelorinCommandRow ColorAdjustReadbackData{"ColorAdjustReadbackData", 0x070501, V::Sync, 500};
inline constexpr SPelorinCommandRow ColorAdjustSetTargetData{"ColorAdjustSetTargetData", 0x070502, V::Sync, 500};

// ---- current project: input signals, colour tools, 3D LUT, scaler, test pattern,
// blackout and global colour (0x0501 .. 0x0509) ----
inline constexpr SPelorinCommandRow SetSignalEDID{"SetSignalEDID", 0x050102, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalFormat{"SetSignalFormat", 0x050103, V::Async, 0};
inline constexpr SPelorinCommandRow SetGlobalHDRInfo{"SetGlobalHDRInfo", 0x050104, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalColorAdjust{"SetSignalColorAdjust", 0x050105, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalHightlight{"SetSignalHightlight", 0x050106, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalShadow{"SetSignalShadow", 0x050107, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalColorspace{"SetSignalColorspace", 0x050108, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalBalance{"SetSignalBalance", 0x050109, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalLowLatency{"SetSignalLowLatency", 0x05010A, V::Async, 0};
inline constexpr SPelorinCommandRow SetColorRepalceEnable{"SetColorRepalceEnable", 0x050201, V::Async, 0};
inline constexpr SPelorinCommandRow SetOriTargetColor{"SetOriTargetColor", 0x050202, V::Async, 0};
inline constexpr SPelorinCommandRow SetReplaceRule{"SetReplaceRule", 0x050203, V::Async, 0};
inline constexpr SPelorinCommandRow SetColorReplaceShow{"SetColorReplaceShow", 0x050204, V::Async, 0};
inline constexpr SPelorinCommandRow SetPrismoraEnable{"SetPrismoraEnable", 0x050301, V::Async, 0};
inline constexpr SPelorinCommandRow SetColorHSV{"SetColorHSV", 0x050302, V::Async, 0};
inline constexpr SPelorinCommandRow SetColorRGB{"SetColorRGB", 0x050303, V::Async, 0};
inline constexpr SPelorinCommandRow SetColorCurvesEnable{"SetColorCurvesEnable", 0x050401, V::Async, 0};
inline constexpr SPelorinCommandRow SetCurCurvesType{"SetCurCurvesType", 0x050402, V::Async, 0};
inline constexpr SPelorinCommandRow SetCurCurvesLock{"SetCurCurvesLock", 0x050403, V::Async, 0};
inline constexpr SPelorinCommandRow SetCurvesPosition{"SetCurvesPosition", 0x050404, V::Async, 0};
inline constexpr SPelorinCommandRow SetCurvesTable{"SetCurvesTable", 0x050405, V::Async, 0};
inline constexpr SPelorinCommandRow SetReferencePosition{"SetReferencePosition", 0x050406, V::Async, 0};
inline constexpr SPelorinCommandRow Set3DLUTEnable{"Set3DLUTEnable", 0x050501, V::Async, 0};
inline constexpr SPelorinCommandRow Clear3DLUTData{"Clear3DLUTData", 0x050502, V::Async, 0};
inline constexpr SPelorinCommandRow Set3DLUTStrength{"Set3DLUTStrength", 0x050503, V::Async, 0};
inline constexpr SPelorinCommandRow Set3DLUTFileInfo{"Set3DLUTFileInfo", 0x050504, V::Async, 0};
inline constexpr SPelorinCommandRow Set3DLUTTable{"Set3DLUTTable", 0x050505, V::Async, 0};
inline constexpr SPelorinCommandRow SetScalerEnable{"SetScalerEnable", 0x050601, V::Async, 0};
inline constexpr SPelorinCommandRow SetViewportRect{"SetViewportRect", 0x050602, V::Async, 0};
inline constexpr SPelorinCommandRow SetViewportScalerMode{"SetViewportScalerMode", 0x050603, V::Async, 0};
inline constexpr SPelorinCommandRow SetActiveAreaAspectRatio{"SetActiveAreaAspectRatio", 0x050604, V::Async, 0};
inline constexpr SPelorinCommandRow SetActiveAreaRect{"SetActiveAreaRect", 0x050605, V::Async, 0};
inline constexpr SPelorinCommandRow SetTestpatternFormat{"SetTestpatternFormat", 0x050701, V::Async, 0};
inline constexpr SPelorinCommandRow SetAdjustment{"SetAdjustment", 0x050702, V::Async, 0};
inline constexpr SPelorinCommandRow SetCustomColor{"SetCustomColor", 0x050703, V::Async, 0};
inline constexpr SPelorinCommandRow ImportPicture{"ImportPicture", 0x050704, V::Async, 0};
inline constexpr SPelorinCommandRow CaptureSignalAsPic{"CaptureSignalAsPic", 0x050705, V::Sync, 500};
inline constexpr SPelorinCommandRow ClearCustomPicture{"ClearCustomPicture", 0x050706, V::Sync, 500};
inline constexpr SPelorinCommandRow SetBlackoutFadeTime{"SetBlackoutFadeTime", 0x050801, V::Async, 0};
inline constexpr SPelorinCommandRow SetGlobalBrightness{"SetGlobalBrightness", 0x050901, V::Async, 0};
inline constexpr SPelorinCommandRow SetGlobalColorTemperature{"SetGlobalColorTemperature", 0x050902, V::Async, 0};
inline constexpr SPelorinCommandRow SetGamma{"SetGamma", 0x050903, V::Async, 0};
inline constexpr SPelorinCommandRow SetLightScience{"SetLightScience", 0x050904, V::Async, 0};
inline constexpr SPelorinCommandRow SetColorGain{"SetColorGain", 0x050905, V::Async, 0};
inline constexpr SPelorinCommandRow SetBrightnessAdjustType{"SetBrightnessAdjustType", 0x050906, V::Async, 0};
inline constexpr SPelorinCommandRow SetGrayscaleOptimization{"SetGrayscaleOptimization", 0x050907, V::Async, 0};
inline constexpr SPelorinCommandRow SetThermalEffectRemoval{"SetThermalEffectRemoval", 0x050908, V::Async, 0};
inline constexpr SPelorinCommandRow SetPeakBrightness{"SetPeakBrightness", 0x050909, V::Async, 0};

// ---- current project: video network, failover, view, cabinet layout, output ports,
// presets, signal splicing, health and dynamic gamut (0x050A .. 0x0514) ----
inline constexpr SPelorinCommandRow SetVideoNetworkBitDepth{"SetVideoNetworkBitDepth", 0x050A01, V::Async, 0};
inline constexpr SPelorinCommandRow SetAdditionalVideoDelay{"SetAdditionalVideoDelay", 0x050A02, V::Async, 0};
inline constexpr SPelorinCommandRow SetGenlockSource{"SetGenlockSource", 0x050A03, V::Sync, 500};
inline constexpr SPelorinCommandRow SetPhaseOffset{"SetPhaseOffset", 0x050A04, V::Async, 0};
inline constexpr SPelorinCommandRow SetFramerateMulti{"SetFramerateMulti", 0x050A05, V::Async, 0};
inline constexpr SPelorinCommandRow SetFrameMultiplexing{"SetFrameMultiplexing", 0x050A06, V::Async, 0};
inline constexpr SPelorinCommandRow SetShuttersync{"SetShuttersync", 0x050A07, V::Async, 0};
inline constexpr SPelorinCommandRow SetGenLockFrameMulti{"SetGenLockFrameMulti", 0x050A08, V::Async, 0};
inline constexpr SPelorinCommandRow SetLowLatency{"SetLowLatency", 0x050A09, V::Async, 0};
inline constexpr SPelorinCommandRow SetVirtualPixels{"SetVirtualPixels", 0x050A0A, V::Async, 0};
inline constexpr SPelorinCommandRow Set3DInfo{"Set3DInfo", 0x050A0B, V::Async, 0};
inline constexpr SPelorinCommandRow SetFrameImage{"SetFrameImage", 0x050A0C, V::Async, 0};
inline constexpr SPelorinCommandRow SetFailOverRole{"SetFailOverRole", 0x050B01, V::Async, 0};
inline constexpr SPelorinCommandRow SetFailOverBehavior{"SetFailOverBehavior", 0x050B02, V::Async, 0};
inline constexpr SPelorinCommandRow SetNetportBackup{"SetNetportBackup", 0x050B03, V::Async, 0};
inline constexpr SPelorinCommandRow SetForbiddenVSyncSwitch{"SetForbiddenVSyncSwitch", 0x050B04, V::Async, 0};
inline constexpr SPelorinCommandRow SetFiberBackup{"SetFiberBackup", 0x050B05, V::Async, 0};
inline constexpr SPelorinCommandRow SetCanvasSizeFramerate{"SetCanvasSizeFramerate", 0x050C01, V::Async, 0};
inline constexpr SPelorinCommandRow SetBackgroundConfig{"SetBackgroundConfig", 0x050C02, V::Async, 0};
inline constexpr SPelorinCommandRow ImportBackground{"ImportBackground", 0x050C03, V::Async, 0};
inline constexpr SPelorinCommandRow ClearBackground{"ClearBackground", 0x050C04, V::Async, 0};
inline constexpr SPelorinCommandRow SetGridInfo{"SetGridInfo", 0x050C05, V::Async, 0};
inline constexpr SPelorinCommandRow SetHDREnable{"SetHDREnable", 0x050C06, V::Sync, 500};
inline constexpr SPelorinCommandRow SetCanvasEditEnable{"SetCanvasEditEnable", 0x050C07, V::Async, 0};
inline constexpr SPelorinCommandRow SetShowGroupName{"SetShowGroupName", 0x050C08, V::Async, 0};
inline constexpr SPelorinCommandRow SetViewScalingOffset{"SetViewScalingOffset", 0x050C09, V::Async, 0};
inline constexpr SPelorinCommandRow AddNewLayer{"AddNewLayer", 0x050D01, V::Sync, 500};
inline constexpr SPelorinCommandRow DeleteLayer{"DeleteLayer", 0x050D02, V::Sync, 500};
inline constexpr SPelorinCommandRow SetLayerName{"SetLayerName", 0x050D03, V::Async, 0};
inline constexpr SPelorinCommandRow SetLayersZorder{"SetLayersZorder", 0x050D04, V::Async, 0};
inline constexpr SPelorinCommandRow SetLayersShow{"SetLayersShow", 0x050D05, V::Async, 0};
inline constexpr SPelorinCommandRow AddNewGroup{"AddNewGroup", 0x050E01, V::Async, 0};
inline constexpr SPelorinCommandRow DeleteGroup{"DeleteGroup", 0x050E02, V::Async, 0};
inline constexpr SPelorinCommandRow SetGroupName{"SetGroupName", 0x050E03, V::Async, 0};
inline constexpr SPelorinCommandRow SetGroupColor{"SetGroupColor", 0x050E04, V::Async, 0};
inline constexpr SPelorinCommandRow SetGroupLock{"SetGroupLock", 0x050E05, V::Async, 0};
inline constexpr SPelorinCommandRow SetGroupPositon{"SetGroupPositon", 0x050E06, V::Async, 0};
inline constexpr SPelorinCommandRow SetGroupOverrideColor{"SetGroupOverrideColor", 0x050E07, V::Async, 0};
inline constexpr SPelorinCommandRow SetGroupOverrideGain{"SetGroupOverrideGain", 0x050E08, V::Async, 0};
inline constexpr SPelorinCommandRow AddNewCabinet{"AddNewCabinet", 0x050F01, V::Async, 0};
inline constexpr SPelorinCommandRow DeleteCabinet{"DeleteCabinet", 0x050F02, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetZOrder{"SetCabinetZOrder", 0x050F03, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetBelongLayer{"SetCabinetBelongLayer", 0x050F04, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetBelongGroup{"SetCabinetBelongGroup", 0x050F05, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetParamType{"SetCabinetParamType", 0x050F06, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetPosition{"SetCabinetPosition", 0x050F07, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetStringIndex{"SetCabinetStringIndex", 0x050F08, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetLocked{"SetCabinetLocked", 0x050F09, V::Async, 0};
inline constexpr SPelorinCommandRow SetCabinetOverrideGain{"SetCabinetOverrideGain", 0x050F0A, V::Async, 0};
inline constexpr SPelorinCommandRow SetUsedParamColorSpace{"SetUsedParamColorSpace", 0x050F0B, V::Async, 0};
inline constexpr SPelorinCommandRow AddMultiCabinet{"AddMultiCabinet", 0x050F0C, V::Async, 0};
inline constexpr SPelorinCommandRow DeleteAndSetLayout{"DeleteAndSetLayout", 0x050F0D, V::Async, 0};
inline constexpr SPelorinCommandRow SetNetworkPortColor{"SetNetworkPortColor", 0x051001, V::Async, 0};
inline constexpr SPelorinCommandRow SetNetworkPortOrder{"SetNetworkPortOrder", 0x051002, V::Async, 0};
inline constexpr SPelorinCommandRow CancelPreset{"CancelPreset", 0x051101, V::Async, 0};
inline constexpr SPelorinCommandRow SetPresetName{"SetPresetName", 0x051102, V::Async, 0};
inline constexpr SPelorinCommandRow SetPresetConfig{"SetPresetConfig", 0x051103, V::Async, 0};
inline constexpr SPelorinCommandRow LoadPreset{"LoadPreset", 0x051104, V::Sync, 5000};
inline constexpr SPelorinCommandRow AddNewSignalLayer{"AddNewSignalLayer", 0x051201, V::Async, 0};
inline constexpr SPelorinCommandRow DeleteSignalLayer{"DeleteSignalLayer", 0x051202, V::Async, 0};
inline constexpr SPelorinCommandRow LockSignalLayer{"LockSignalLayer", 0x051203, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalLayerScaler{"SetSignalLayerScaler", 0x051204, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalLayerZOrder{"SetSignalLayerZOrder", 0x051205, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalCutInfo{"SetSignalCutInfo", 0x051206, V::Async, 0};
inline constexpr SPelorinCommandRow SetLayerLayoutInfo{"SetLayerLayoutInfo", 0x051207, V::Async, 0};
inline constexpr SPelorinCommandRow SetSignalCropSwith{"SetSignalCropSwith", 0x051208, V::Async, 0};
inline constexpr SPelorinCommandRow SetLayerInputSource{"SetLayerInputSource", 0x051209, V::Async, 0};
inline constexpr SPelorinCommandRow SetBInputAlert{"SetBInputAlert", 0x051301, V::Sync, 500};
inline constexpr SPelorinCommandRow SetInputSignalInfo{"SetInputSignalInfo", 0x051302, V::Sync, 500};
inline constexpr SPelorinCommandRow SetCableErrorRate{"SetCableErrorRate", 0x051303, V::Sync, 500};
inline constexpr SPelorinCommandRow SetRcvTemperatureInfo{"SetRcvTemperatureInfo", 0x051304, V::Sync, 500};
inline constexpr SPelorinCommandRow SetRcvHumidity{"SetRcvHumidity", 0x051305, V::Sync, 500};
inline constexpr SPelorinCommandRow SetVoltage{"SetVoltage", 0x051306, V::Sync, 500};
inline constexpr SPelorinCommandRow SetPSU{"SetPSU", 0x051307, V::Sync, 500};
inline constexpr SPelorinCommandRow SetBFan{"SetBFan", 0x051308, V::Sync, 500};
inline constexpr SPelorinCommandRow SetBEmailNotify{"SetBEmailNotify", 0x051309, V::Sync, 500};
inline constexpr SPelorinCommandRow SetBRecoveryNotify{"SetBRecoveryNotify", 0x05130A, V::Sync, 500};
inline constexpr SPelorinCommandRow SetSenderMail{"SetSenderMail", 0x05130B, V::Sync, 500};
inline constexpr SPelorinCommandRow SetReceiverMails{"SetReceiverMails", 0x05130C, V::Sync, 500};
inline constexpr SPelorinCommandRow SetAlwaysDisplay{"SetAlwaysDisplay", 0x05130D, V::Sync, 500};
inline constexpr SPelorinCommandRow SetDynamicEnable{"SetDynamicEnable", 0x051401, V::Sync, 500};
inline constexpr SPelorinCommandRow SetDynaColorSpace{"SetDynaColorSpace", 0x051402, V::Async, 0};
inline constexpr SPelorinCommandRow SetCustomColorGamut{"SetCustomColorGamut", 0x051403, V::Async, 0};
inline constexpr SPelorinCommandRow SetDynamicColorTemp{"SetDynamicColorTemp", 0x051404, V::Async, 0};

} // namespace pelorin::cmd

namespace pelorin {

// Every row above, for checks over the whole table.
const SPelorinCommandRow* const* AllCommandRows(size_t& count);

// A file handed over as length and bytes is usable when the length is not
// negative, the bytes are there for a non-empty file and the length is at
// most `maxBytes`. Checked before anything of it is sent; a refused file
// gets one diagnostic naming `what`.
bool FileDataUsable(int32_t length, const uint8_t* data, int64_t maxBytes, const char* what);
// The same for a picture, which goes out alone in one message (64 bytes
// left for its tags and lengths).
bool PictureUsable(int32_t length, const uint8_t* data, const char* what);

// Fills a bytes field (an element just added to a repeated one) with a copy
// of the caller's bytes; nothing is read when `length` is not above 0.
void AssignBytes(std::string* field, const uint8_t* data, int32_t length);

// Fills the five fields that name an input signal (slot, board type, index
// among boards of that type, signal index and type), which many request
// messages and their embedded masks carry under these names.
template <class M>
void SetSignalFields(M& m, const SSignalMask& s)
{
    m.set_slot_number(s.slotNum);
    m.set_board_type(s.boardType);
    m.set_same_board_index(s.sameBoardIndex);
    m.set_signal_index(s.sourceIndex);
    m.set_signal_type(s.eSignalType);
}

} // namespace pelorin
