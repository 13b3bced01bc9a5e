#include "pelorin/PelorinCommandTable.h"

#include "core/CmdReply.h"
#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/PelorinOP.h"
#include "tqcommon/ResultCodes.h"

#include <google/protobuf/message_lite.h>

#include <cstdio>
#include <memory>

namespace pelorin {

const SPelorinCommandRow* const* AllCommandRows(size_t& count)
{
    using namespace cmd;
    static const SPelorinCommandRow* const rows[] = {
        &SetPrcName, &SetPrcNetwork, &SetPrcRcvsRearLedlight, &PrcRestoreFactory, &SetPrcTestpattern,
        &SetPrcFreezeout, &SetPrcBlackout, &SetPrcTimeInfo, &ImportPrcUpgradeFile, &ImportPrcUpgradeFilePart,
        &AskForUpgradePack, &SetPrcUpgradeSelect, &CancelPrcUpgradeFileImport, &AskForUpgradeProcess,
        &SetPrcPushrule, &PrcResetTranscInfo,
        &OpenProject, &CloseCurProject, &AddNewProject, &DeleteProject, &ImportProject, &ExportProject,
        &RenameProject, &SaveCurProject, &SaveAsCurProject, &ImportCanvasLayout, &ImportCabinetParamPack,
        &ExportCabinetParamPack, &DeleteCabinetParamPack, &SetCabinetParamPackZOrder, &SetCabinetParamFirstPack,
        &RestoreDefaultParamPack,
        &SetBeaconEnable, &AbandonAllBeacon, &ResetCabinetRcv, &ReloadCabinet, &SetRcvTestPattern,
        &SetRcvCalibration, &SaveCabinetParam, &SetOSDEnable, &SetOSDShowType, &SetOSDBigFontEnable,
        &SetOSDShowFrontPage, &ClearCableError,
        &SetVRAXStatus, &SetGlobalCalibration, &SetScreenShowInfo, &SeamsReadbackTargetData, &SeamsSendTargetData,
        &SeamsCrosshair, &SetSeamsEnable, &ResetAllSeam, &SendSeamDeltaData, &SendMultiSeamDeltaData,
        &SendMultiSeamRealData, &ColorAdjustReadbackData, &ColorAdjustSetTargetData,
        &SetSignalEDID, &SetSignalFormat, &SetGlobalHDRInfo, &SetSignalColorAdjust, &SetSignalHightlight,
        &SetSignalShadow, &SetSignalColorspace, &SetSignalBalance, &SetSignalLowLatency,
        &SetColorRepalceEnable, &SetOriTargetColor, &SetReplaceRule, &SetColorReplaceShow, &SetPrismoraEnable,
        &SetColorHSV, &SetColorRGB, &SetColorCurvesEnable, &SetCurCurvesType, &SetCurCurvesLock,
        &SetCurvesPosition, &SetCurvesTable, &SetReferencePosition, &Set3DLUTEnable, &Clear3DLUTData,
        &Set3DLUTStrength, &Set3DLUTFileInfo, &Set3DLUTTable, &SetScalerEnable, &SetViewportRect,
        &SetViewportScalerMode, &SetActiveAreaAspectRatio, &SetActiveAreaRect, &SetTestpatternFormat,
        &SetAdjustment, &SetCustomColor, &ImportPicture, &CaptureSignalAsPic, &ClearCustomPicture,
        &SetBlackoutFadeTime, &SetGlobalBrightness, &SetGlobalColorTemperature, &SetGamma, &SetLightScience,
        &SetColorGain, &SetBrightnessAdjustType, &SetGrayscaleOptimization, &SetThermalEffectRemoval,
        &SetPeakBrightness,
        &SetVideoNetworkBitDepth, &SetAdditionalVideoDelay, &SetGenlockSource, &SetPhaseOffset,
        &SetFramerateMulti, &SetFrameMultiplexing, &SetShuttersync, &SetGenLockFrameMulti, &SetLowLatency,
        &SetVirtualPixels, &Set3DInfo, &SetFrameImage, &SetFailOverRole, &SetFailOverBehavior,
        &SetNetportBackup, &SetForbiddenVSyncSwitch, &SetFiberBackup, &SetCanvasSizeFramerate,
        &SetBackgroundConfig, &ImportBackground, &ClearBackground, &SetGridInfo, &SetHDREnable,
        &SetCanvasEditEnable, &SetShowGroupName, &SetViewScalingOffset, &AddNewLayer, &DeleteLayer,
        &SetLayerName, &SetLayersZorder, &SetLayersShow, &AddNewGroup, &DeleteGroup, &SetGroupName,
        &SetGroupColor, &SetGroupLock, &SetGroupPositon, &SetGroupOverrideColor, &SetGroupOverrideGain,
        &AddNewCabinet, &DeleteCabinet, &SetCabinetZOrder, &SetCabinetBelongLayer, &SetCabinetBelongGroup,
        &SetCabinetParamType, &SetCabinetPosition, &SetCabinetStringIndex, &SetCabinetLocked,
        &SetCabinetOverrideGain, &SetUsedParamColorSpace, &AddMultiCabinet, &DeleteAndSetLayout,
        &SetNetworkPortColor, &SetNetworkPortOrder, &CancelPreset, &SetPresetName, &SetPresetConfig,
        &LoadPreset, &AddNewSignalLayer, &DeleteSignalLayer, &LockSignalLayer, &SetSignalLayerScaler,
        &SetSignalLayerZOrder, &SetSignalCutInfo, &SetLayerLayoutInfo, &SetSignalCropSwith,
        &SetLayerInputSource, &SetBInputAlert, &SetInputSignalInfo, &SetCableErrorRate,
        &SetRcvTemperatureInfo, &SetRcvHumidity, &SetVoltage, &SetPSU, &SetBFan, &SetBEmailNotify,
        &SetBRecoveryNotify, &SetSenderMail, &SetReceiverMails, &SetAlwaysDisplay, &SetDynamicEnable,
        &SetDynaColorSpace, &SetCustomColorGamut, &SetDynamicColorTemp,
    };
    count = sizeof rows / sizeof rows[0];
    return rows;
}

bool FileDataUsable(int32_t length, const uint8_t* data, int64_t maxBytes, const char* what)
{
    if (length >= 0 && (length == 0 || data != nullptr) && int64_t(length) <= maxBytes)
        return true;
    std::fprintf(stderr, "Pelorin: %s of %d bytes refused (no data or too long)\n", what, length);
    return false;
}

bool PictureUsable(int32_t length, const uint8_t* data, const char* what)
{
    return FileDataUsable(length, data, int64_t(kMaxMessageBytes) - 64, what);
}

void AssignBytes(std::string* field, const uint8_t* data, int32_t length)
{
    if (field && data && length > 0)
        field->assign(reinterpret_cast<const char*>(data), size_t(length));
}

} // namespace pelorin

int32_t CPelorinOP::SendCommand(const SPelorinCommandRow& row, const GUID& id,
                                const google::protobuf::MessageLite& request)
{
    switch (row.variant) {
    case EPelorinVariant::Sync:
        return SendCommandSync(id, row.id, request, row.timeoutMs);
    case EPelorinVariant::Async:
        return SendCommandAsync(id, row.id, request);
    case EPelorinVariant::Query:
    case EPelorinVariant::Upload:
        break;
    }
    return hvn::E_BAD_ARG;  // those rows go through their own helpers
}

int32_t CPelorinOP::QueryCommandRaw(const GUID& id, const SPelorinCommandRow& row,
                                    const google::protobuf::MessageLite& request, std::vector<uint8_t>& answer)
{
    std::unique_ptr<SCmdReply> reply;
    const int32_t result = QueryOneFrame(id, row.id, request, row.timeoutMs, reply);
    if (result < 0 || !reply)
        return result;
    if (reply->result < 0)
        return reply->result;
    if (!reply->pData || reply->dataLength <= 0)
        return result;
    // A processor that refuses the query answers with its acknowledgement
    // naming the command and a non-zero result, not with the data asked for.
    if (pelorin::IsRefusalOf(row.id, reply->pData, size_t(reply->dataLength)))
        return hvn::E_REPLY_REJECTED;
    answer.assign(reply->pData, reply->pData + reply->dataLength);
    return result;
}
