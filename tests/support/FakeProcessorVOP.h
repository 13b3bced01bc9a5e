#pragma once
// A V-family operations view for tests of code that only dispatches to it:
// it records what DetectAll and DetectOne receive and answers every other
// slot with 0. When IProcessorVOP grows, add the new slots here the same way.
#include <cstdint>
#include <vector>

#include "TQHVNDevice/IProcessorVOP.h"

namespace tqtest {

class CFakeProcessorVOP : public IProcessorVOP {
public:
    struct SCall {
        bool all = false;
        uint32_t processor = 0;
        SDetectParam param{};
        uint32_t mode = 0;
    };
    std::vector<SCall> calls;
    int32_t result = 0;

    int32_t DetectAll(const SDetectParam* param) override
    {
        SCall c;
        c.all = true;
        if (param)
            c.param = *param;
        calls.push_back(c);
        return result;
    }
    int32_t DetectOne(uint32_t processor, const uint32_t* mode) override
    {
        SCall c;
        c.processor = processor;
        if (mode) {
            c.mode = *mode;
            // The dispatch hands the mode field of a whole detection record.
            c.param = *reinterpret_cast<const SDetectParam*>(mode);
        }
        calls.push_back(c);
        return result;
    }

    int32_t DetectSimpleInfo(uint32_t) override { return 0; }
    int32_t DetectBasicInfo(uint32_t) override { return 0; }
    int32_t DetectNetInfo(uint32_t) override { return 0; }
    int32_t DetectVSyncInfo(uint32_t) override { return 0; }
    int32_t DetectPortGroupInfo(uint32_t) override { return 0; }
    int32_t DetectRegularExtraInfo(uint32_t) override { return 0; }
    int32_t DetectAllInputVideoInfo(uint32_t) override { return 0; }
    int32_t DetectInputVideoInfo(uint32_t, uint32_t, uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoNameInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoSignalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoClipInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoSubtitleInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoLogoInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoEDIDInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoColorInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectInputVideoBalancedInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectOneInputVideoAllInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllOutputVideoInfo(uint32_t) override { return 0; }
    int32_t DetectOutputVideoSignalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectOutputVideoNameInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllBoardVersionInfo(uint32_t) override { return 0; }
    int32_t DetectVersionInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllBoardTemperatureInfo(uint32_t) override { return 0; }
    int32_t DetectAllBoardExtraInfo(uint32_t) override { return 0; }
    int32_t DetectAllOutputPortInfo(uint32_t) override { return 0; }
    int32_t DetectGroupVaildCountForBuildObject(uint32_t) override { return 0; }
    int32_t DetectCurrentGroupTotalInfo(uint32_t) override { return 0; }
    int32_t DetectOneGroupTotalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectAllGroupTotalInfo(uint32_t) override { return 0; }
    int32_t DetectAllScreenGroupNameInfo(uint32_t) override { return 0; }
    int32_t DetectScreenGroupNameInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupEDIDInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupSubtitleInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupLogoInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupColorInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExactColorInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupHdrInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupOutputSpliceInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupCuttingLineInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenStateInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExtraInfo1(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExtraInfo2(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupExtraInfo3(uint32_t, int32_t) override { return 0; }
    int32_t DetectGroupSplicePortInfo(uint32_t, int32_t, uint32_t) override { return 0; }
    int32_t DetectScreenGroupLayerInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupSceneTotalInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupPresetSceneName(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupPresetSceneContent(uint32_t, int32_t) override { return 0; }
    int32_t DetectScreenGroupSceneOptionInfo(uint32_t, int32_t) override { return 0; }
    int32_t DetectOtherInfo(uint32_t) override { return 0; }
    int32_t DetectBoardCountInfo(uint32_t) override { return 0; }
    int32_t DetectWebInfo(uint32_t, uint8_t*, int32_t*) override { return 0; }
    int32_t SetNetInfo(uint32_t, const SVNetSetting*) override { return 0; }
    int32_t SetName(uint32_t, const SVNameSetting*) override { return 0; }
    int32_t SetLoginFlag(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetUserInfo(uint32_t, const SVUserSetting*) override { return 0; }
    int32_t SetDateTime(const int32_t*, int32_t, const SVDateTime*) override { return 0; }
    int32_t SetVSyncSource(uint32_t, const uint32_t*) override { return 0; }
    int32_t SetVSyncInputSignal(uint32_t, const SVInputRef*) override { return 0; }
    int32_t SetVSyncTimeInterval(uint32_t, const uint32_t*) override { return 0; }
    int32_t SetVSyncInputSignalEx(uint32_t, const SVInputRef*) override { return 0; }
    int32_t SetSystemParam1(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetSystemParam2(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetSystemParam3(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetSystemParam4(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetSystemParam5(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetSystemParam6(uint32_t, const uint16_t*) override { return 0; }
    int32_t SetSystemParam7(uint32_t, const SVSystemParam7*) override { return 0; }
    int32_t SetSystemParam8(uint32_t, const SVSystemParam8*) override { return 0; }
    int32_t SaveSettings(const int32_t*, int32_t) override { return 0; }
    int32_t SetRestoreFactorySet(const int32_t*, int32_t) override { return 0; }
    int32_t SetBatchOperation(uint32_t) override { return 0; }
    int32_t SetBatchOperationFlag(uint32_t) override { return 0; }
    int32_t SetLayoutFromProcessor(const int32_t*, int32_t, const SVLayoutFromProcessor*) override { return 0; }
    int32_t SetVideoAbnormalCloseOut(const int32_t*, int32_t, const uint8_t*) override { return 0; }
    int32_t SetPortGroupEnable(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetPortGroupName(uint32_t, const SVPortGroupTextList*) override { return 0; }
    int32_t SetPortGroupPortFlag(uint32_t, const SVPortGroupTextList*) override { return 0; }
    int32_t SetPortGroupBright(uint32_t, const SVPortGroupValueList*) override { return 0; }
    int32_t SetVideoBitDepth(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetVideoOption(uint32_t, const uint8_t*) override { return 0; }
    int32_t SetInputVideoName(uint32_t, const SVInputName*) override { return 0; }
    int32_t SetInputVideoClipSwitch(uint32_t, const SVInputByte*) override { return 0; }
    int32_t SetInputVideoClip(uint32_t, const SVInputClip*) override { return 0; }
    int32_t SetInputVideoEDID(uint32_t, const SVInputEdid*) override { return 0; }
    int32_t SetInputVideoNoDelay(uint32_t, const SVInputByte*) override { return 0; }
    int32_t SetInputVideoGrayExpand(uint32_t, const SVInputByte*) override { return 0; }
    int32_t SetInputVideoSubtitleParam(uint32_t, const SVInputSubtitle*) override { return 0; }
    int32_t SetInputVideoSubtitleCoordinate(uint32_t, const SVInputPosition*) override { return 0; }
    int32_t SetInputVideoSubtitleSwitch(uint32_t, const SVInputByte*) override { return 0; }
    int32_t SetInputVideoLogoCoordinate(uint32_t, const SVInputPosition*) override { return 0; }
    int32_t SetInputVideoLogoSwitch(uint32_t, const SVInputByte*) override { return 0; }
    int32_t SetInputVideoBright(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoColorTemperatureSwitch(uint32_t, const SVInputByte*) override { return 0; }
    int32_t SetInputVideoColorTemperature(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoColorRed(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoColorGreen(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoColorBlue(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoHue(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoSaturation(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoLuminanceCompensation(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoContrast(uint32_t, const SVInputContrast*) override { return 0; }
    int32_t SetInputVideoBalance(uint32_t, const SVInputBalance*) override { return 0; }
    int32_t SetInputVideoExtA1(uint32_t, const SVInputExtA1*) override { return 0; }
    int32_t SetInputVideoExtA2(uint32_t, const SVInputValue16*) override { return 0; }
    int32_t SetInputVideoExtA3(uint32_t, const SVInputExtA3*) override { return 0; }
    int32_t SetInputVideoExtA4(uint32_t, const SVInputByte*) override { return 0; }
    int32_t SetInputVideoExtB1(uint32_t, int32_t, int32_t, int32_t) override { return 0; }
    int32_t SetInputVideoExtB2(uint32_t, const SVInputExtB2*) override { return 0; }
    int32_t SetInputVideoExtB3(uint32_t, const SVInputExtB3*) override { return 0; }
    int32_t SetInputVideoExtB5(uint32_t, const SVInputExtB5*) override { return 0; }
    int32_t SetInputVideoExtB4(uint32_t, const SVInputExtB4*) override { return 0; }
    int32_t SetInputVideoExtC1(uint32_t, int32_t, int32_t) override { return 0; }
    int32_t SetInputVideoExtC2(uint32_t, const SVInputExtC2*) override { return 0; }
    int32_t SetInputVideoExtC3(uint32_t, const SVInputExtC3*) override { return 0; }
    int32_t SetInputVideoExtC6(uint32_t, const SVInputExtC6*) override { return 0; }
    int32_t SetInputVideoExtC4(uint32_t, const SVInputExtC2*) override { return 0; }
    int32_t SetInputVideoExtC5(uint32_t, const SVInputExtC5*) override { return 0; }
    int32_t SetOutputVideoName(uint32_t, const SVOutputName*) override { return 0; }
    int32_t SetPortControlArea(uint32_t, const SVPortArea*) override { return 0; }
    int32_t SetOutputPortBackUp(uint32_t, const SVPortBackup*) override { return 0; }
    int32_t SetComplexLayout(uint32_t, SVComplexLayout*) override { return 0; }
    int32_t SetMultiPortControlArea(uint32_t, const SVPortAreaList*) override { return 0; }
    int32_t SavePresetScene(uint32_t, const SVScene*) override { return 0; }
    int32_t LoadingPresetScene(uint32_t, const SVScene*) override { return 0; }
    int32_t SetPresetSceneName(uint32_t, const SVSceneName*) override { return 0; }
    int32_t DeletePresetScene(uint32_t, const SVScene*) override { return 0; }
    int32_t SetPresetSceneColor(uint32_t, const SVSceneColor*) override { return 0; }
    int32_t SetScreenGroupSceneOption1(uint32_t, const SVSceneOption*) override { return 0; }
    int32_t SetScreenGroupSceneOption2(uint32_t, const SVSceneOption*) override { return 0; }
    int32_t SetScreenGroupSceneValue(uint32_t, const SVSceneValue*) override { return 0; }
    int32_t SetScreenGroupSceneTable(uint32_t, const SVSceneTable*) override { return 0; }
    int32_t SetScreenGroupSceneRecord(uint32_t, const SVSceneRecord*) override { return 0; }
    int32_t SetScreenGroupSceneRecordValues(uint32_t, const SVSceneRecordValues*) override { return 0; }
    int32_t SetScreenGroupCuttingLineSwitch(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenGroupCuttingLineCoordinate(uint32_t, const SVGroupCuttingLine*) override { return 0; }
    int32_t SetScreenGroupCuttingLineSwitchEx(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenGroupCuttingLineCoordinateEx(uint32_t, const SVGroupCuttingLine*) override { return 0; }
    int32_t SetScreenOnOrOff(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenLockScreen(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenTestMode(uint32_t, const SVGroupTestMode*) override { return 0; }
    int32_t SetScreenTestModeRGB(uint32_t, const SVGroupTestColor*) override { return 0; }
    int32_t SetScreenGroupSeamsSwitch(uint32_t, const SVGroupSeams*) override { return 0; }
    int32_t SetScreenGroupSeamsCrosshair(uint32_t, const SVGroupCrosshair*) override { return 0; }
    int32_t SetScreenGroupCameraCorrect(uint32_t, const SVGroupCameraCorrect*) override { return 0; }
    int32_t SetInputLayerVideoSource(uint32_t, const SVLayerSource*) override { return 0; }
    int32_t SetInputLayerCoordinate(uint32_t, const SVLayerCoordinate*) override { return 0; }
    int32_t SetInputLayerOriginalCoordinate(uint32_t, const SVGroupRect*) override { return 0; }
    int32_t DeleteInputLayer(uint32_t, const SVLayerRef*) override { return 0; }
    int32_t ChangeWindowOrder(uint32_t, const SVWindowOrder*) override { return 0; }
    int32_t SetScreenGrounpSubtitleParam(uint32_t, const SVGroupSubtitle*) override { return 0; }
    int32_t SetScreenGroupSubtitleCoordinate(uint32_t, const SVGroupSubtitlePosition*) override { return 0; }
    int32_t SetScreenGroupSubtitleSwitch(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenGroupLogoCoordinate(uint32_t, const SVGroupValue32*) override { return 0; }
    int32_t SetScreenGroupLogoSwitch(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenGroupBright(const int32_t*, int32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupColorTemperatureSwitch(const int32_t*, int32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenGroupColorTemperature(const int32_t*, int32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupColorRed(uint32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupColorGreen(uint32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupColorBlue(uint32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupTone(uint32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupSaturation(uint32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupBrightCompensation(uint32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenGroupBrightContrast(uint32_t, const SVGroupValue16*) override { return 0; }
    int32_t SetScreenLowBright(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetExactColorEnable(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetExactColorOutSpaceMode(uint32_t, const SVGroupValue32*) override { return 0; }
    int32_t SetExactColorOutSpaceCustomColor(uint32_t, const SVGroupColorData*) override { return 0; }
    int32_t SetExactColorLCPColorMode(uint32_t, const SVGroupValue32*) override { return 0; }
    int32_t SetExactColorLCPMeasureColor(uint32_t, const SVGroupMeasuredColor*) override { return 0; }
    int32_t SetExactColorLCBColorMode(uint32_t, const SVGroupValue32*) override { return 0; }
    int32_t SetExactColorLCBStandColorSpace(uint32_t, const SVGroupValue32*) override { return 0; }
    int32_t SetExactColorLCBLuminance(uint32_t, const SVGroupValue32*) override { return 0; }
    int32_t SetExactColorLCBMeasureColor(uint32_t, const SVGroupMeasuredColor*) override { return 0; }
    int32_t SetHdrMode(uint32_t, const SVGroupValue32*) override { return 0; }
    int32_t SetHdrDynamicCalibra(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenGroupName(uint32_t, const SVGroupName*) override { return 0; }
    int32_t SetScreenGroupEDID(uint32_t, const SVGroupEdid*) override { return 0; }
    int32_t SetScreenGroupSwitchover(uint32_t, const SVGroupRef*) override { return 0; }
    int32_t SetScreenGroupCanvas(uint32_t, const SVGroupCanvas*) override { return 0; }
    int32_t SetScreenGroupCanvasSwitch(uint32_t, const SVGroupByte*) override { return 0; }
    int32_t SetScreenGroupCanvasEx(uint32_t, const SVGroupCanvasEx*) override { return 0; }
    int32_t SetScreenGroupOutputSplice(uint32_t, const SVGroupOutputSplice*) override { return 0; }
    int32_t SetScreenGroupOutputName(uint32_t, const SVGroupOutputName*) override { return 0; }
    int32_t SetScreenGroupOutputSignal(uint32_t, const SVGroupOutputSignal*) override { return 0; }
    int32_t SetScreenGroupOutputCoordinate(uint32_t, const SVGroupRect*) override { return 0; }
    int32_t SetWebParam(uint32_t, const SVWebParam*) override { return 0; }
    int32_t WriteFlashDataBlock(uint32_t, const SFlashDataBlock*) override { return 0; }
    int32_t ReadFlashDataBlock(uint32_t, SFlashDataBlock*) override { return 0; }
};

} // namespace tqtest
