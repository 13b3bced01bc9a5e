#pragma once
// Which operations of the feature interfaces mark the device modified when
// they report a change. The forwarders look themselves up here at compile
// time, so this table is the one place that decides; the tests walk it too.
// Setters not listed (detection results, VRAX, processor basic data) never
// mark.
#include <cstddef>
#include <string_view>

struct SMarkingEntry {
    std::string_view iface;
    std::string_view operation;
};

inline constexpr SMarkingEntry kMarkingTable[] = {
    {"IPrcStatusData", "ResetAllFeatures"},

    {"IRcvStatusData", "SetBeaconEnable"},
    {"IRcvStatusData", "SetRcvTestMode"},
    {"IRcvStatusData", "SetRcvCaliMode"},
    {"IRcvStatusData", "SetAllRcvCaliMode"},
    {"IRcvStatusData", "SetOSDEnable"},
    {"IRcvStatusData", "SetLargeFont"},
    {"IRcvStatusData", "SetRcvColorGamut"},
    {"IRcvStatusData", "SetRcvUpgradeStatus"},
    {"IRcvStatusData", "SetRcvUpgradeCurStatus"},
    {"IRcvStatusData", "ResetAllRcvUpgradeStatus"},
    {"IRcvStatusData", "SetCurBrightness"},
    {"IRcvStatusData", "SetModuleInfo"},
    {"IRcvStatusData", "SetAllAdvSeamEnable"},

    {"IInputSignal", "SetSignalEDID"},
    {"IInputSignal", "SetSignalFormat"},
    {"IInputSignal", "SetSignalColorAdjust"},
    {"IInputSignal", "SetSignalHightlight"},
    {"IInputSignal", "SetSignalShadow"},
    {"IInputSignal", "SetSignalBalance"},
    {"IInputSignal", "SetSignalLowLatency"},
    {"IInputSignal", "SetSignalColorspace"},
    {"IInputSignal", "SetViewportRect"},
    {"IInputSignal", "SetViewportType"},
    {"IInputSignal", "SetSignalCropSwitch"},
    {"IInputSignal", "SetGlobalHDRInfo"},
    {"IInputSignal", "AddSignalLayer"},
    {"IInputSignal", "DeleteSignalLayer"},
    {"IInputSignal", "ClearSignalLayers"},
    {"IInputSignal", "SetSignalLayerScaler"},
    {"IInputSignal", "SetSignalLayerAspectRatio"},
    {"IInputSignal", "SetSignalLayerZOrder"},
    {"IInputSignal", "LockSignalLayer"},
    {"IInputSignal", "SetLayerInputSource"},

    {"IOutputPort", "SetPortBackup"},
    {"IOutputPort", "SetNetworkPortColor"},
    {"IOutputPort", "SetNetworkPortOrder"},
    {"IOutputPort", "SetFiberBackup"},

    {"ICabinetLibrary", "Touch"},
    {"ICabinetLibrary", "AddPackage"},
    {"ICabinetLibrary", "DeletePackage"},
    {"ICabinetLibrary", "ClearPackages"},
    {"ICabinetLibrary", "SetPackageZOrder"},
    {"ICabinetLibrary", "RestoreDefaultPackages"},

    {"IColorReplace", "SetColorReplaceEnable"},
    {"IColorReplace", "SetOriTargetColor"},
    {"IColorReplace", "SetReplaceRule"},
    {"IColorReplace", "SetColorReplaceShow"},

    {"IPrismora", "SetPrismoraEnable"},
    {"IPrismora", "SetPrismoraList"},
    {"IPrismora", "SetColorHSV"},
    {"IPrismora", "SetColorRGB"},

    {"IColorCurves", "SetColorCurvesEnable"},
    {"IColorCurves", "SetCurCurvesType"},
    {"IColorCurves", "SetCurvePoints"},
    {"IColorCurves", "SetCurCurvesLock"},
    {"IColorCurves", "SetReferencePosition"},

    {"I3DLUT", "Set3DLUTEnable"},
    {"I3DLUT", "Set3DLUTStrength"},
    {"I3DLUT", "Set3DLUTTable"},
    {"I3DLUT", "Set3DLUTFileName"},
    {"I3DLUT", "Set3DLUTTitle"},

    {"IScaler", "SetScalerEnable"},
    {"IScaler", "SetViewportSize"},
    {"IScaler", "SetZoomMode"},
    {"IScaler", "SetAspectRatio"},
    {"IScaler", "SetActiveAreaRect"},

    {"ITestPattern", "SetTestPatternEnable"},
    {"ITestPattern", "SetTestPatternType"},
    {"ITestPattern", "SetTestpatternFormat"},
    {"ITestPattern", "SetAdjustment"},
    {"ITestPattern", "SetCustomColor"},
    {"ITestPattern", "SetTestPatternPicture"},

    {"IFreeze", "SetFreeze"},

    {"IBlackout", "SetBlackout"},
    {"IBlackout", "SetBlackoutFadeTime"},

    {"IGlobalColor", "SetGlobalBrightness"},
    {"IGlobalColor", "SetBrightnessOverdrive"},
    {"IGlobalColor", "SetColorTemperatureOnOff"},
    {"IGlobalColor", "SetGlobalColorTemperature"},
    {"IGlobalColor", "SetGamma"},
    {"IGlobalColor", "SetLightScience"},
    {"IGlobalColor", "SetColorGain"},
    {"IGlobalColor", "SetBrightnessAdjustType"},
    {"IGlobalColor", "SetGrayscaleOptimization"},
    {"IGlobalColor", "SetThermalEffectRemoval"},
    {"IGlobalColor", "SetPeakBrightness"},

    {"INetwork", "SetVideoNetworkBitDepth"},
    {"INetwork", "SetAdditionalVideoDelay"},
    {"INetwork", "SetGenlockSource"},
    {"INetwork", "SetGenLockFrameMulti"},
    {"INetwork", "SetPhaseOffset"},
    {"INetwork", "SetFramerateMulti"},
    {"INetwork", "SetFrameMultiplexing"},
    {"INetwork", "SetFrameImage"},
    {"INetwork", "SetShutterSync"},
    {"INetwork", "SetLowLatency"},
    {"INetwork", "SetVirtualPixels"},
    {"INetwork", "Set3DInfo"},

    {"IFailover", "SetFailOverRole"},
    {"IFailover", "SetFailoverBehavior"},
    {"IFailover", "SetForbiddenVSyncSwitch"},

    {"IViewParam", "SetCanvasSelectItem"},
    {"IViewParam", "SetCanvasSize"},
    {"IViewParam", "SetBackgroundInfo"},
    {"IViewParam", "SetBackgroundPicture"},
    {"IViewParam", "SetGridInfo"},
    {"IViewParam", "SetHDREnable"},
    {"IViewParam", "SetCanvasEditEnable"},
    {"IViewParam", "SetShowGroupName"},
    {"IViewParam", "SetViewScaling"},
    {"IViewParam", "SetViewStartPos"},

    {"ICabinetLayout", "AddLayer"},
    {"ICabinetLayout", "SetLayerName"},
    {"ICabinetLayout", "SetLayerZOrder"},
    {"ICabinetLayout", "SetLayersShow"},
    {"ICabinetLayout", "AddGroup"},
    {"ICabinetLayout", "DeleteGroup"},
    {"ICabinetLayout", "ClearGroups"},
    {"ICabinetLayout", "SetGroupName"},
    {"ICabinetLayout", "SetGroupColor"},
    {"ICabinetLayout", "SetGroupLock"},
    {"ICabinetLayout", "SetGroupPositon"},
    {"ICabinetLayout", "SetGroupOverrideColor"},
    {"ICabinetLayout", "SetGroupOverrideGain"},
    {"ICabinetLayout", "AddCabinet"},
    {"ICabinetLayout", "DeleteCabinet"},
    {"ICabinetLayout", "ClearCabinets"},
    {"ICabinetLayout", "SetCabinetMarked"},
    {"ICabinetLayout", "SetCabinetZOrder"},
    {"ICabinetLayout", "SetCabinetBelongLayer"},
    {"ICabinetLayout", "SetCabinetBelongGroup"},
    {"ICabinetLayout", "SetCabinetParamType"},
    {"ICabinetLayout", "SetCabinetSize"},
    {"ICabinetLayout", "SetCabinetPosition"},
    {"ICabinetLayout", "SetCabinetStringIndex"},
    {"ICabinetLayout", "SetCabinetLocked"},
    {"ICabinetLayout", "SetCabinetOverrideGain"},
    {"ICabinetLayout", "SetUsedParamColorSpace"},
    {"ICabinetLayout", "UpdateCabinetFromRcvStatus"},

    {"IPresetsParam", "ClearPreset"},
    {"IPresetsParam", "SetPresetName"},
    {"IPresetsParam", "SavePreset"},

    {"IHealthSetting", "SetAlwaysDisplay"},
    {"IHealthSetting", "SetVideoInputAlert"},
    {"IHealthSetting", "SetInputSignalInfo"},
    {"IHealthSetting", "SetNetworkCableAlert"},
    {"IHealthSetting", "SetRcvTemperature"},
    {"IHealthSetting", "SetRcvHumidity"},
    {"IHealthSetting", "SetVoltage"},
    {"IHealthSetting", "SetPSU"},
    {"IHealthSetting", "SetFan"},
    {"IHealthSetting", "SetEmailNotify"},
    {"IHealthSetting", "SetRecoveryNotify"},
    {"IHealthSetting", "SetSenderMail"},
    {"IHealthSetting", "SetReceiverMails"},

    {"IDynaGamut", "SetDynaOnOff"},
    {"IDynaGamut", "SetDynaColorSpace"},
    {"IDynaGamut", "SetDynaColorTempAdjust"},
};

constexpr bool MarksDevice(std::string_view iface, std::string_view operation)
{
    for (const SMarkingEntry& entry : kMarkingTable)
        if (entry.iface == iface && entry.operation == operation)
            return true;
    return false;
}
