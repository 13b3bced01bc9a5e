#pragma once
// Operations on the processors of one V-family device. A processor is named
// by its processor index; list-addressed operations take an array of
// indexes and a count, where the single entry -1 means every processor of
// the device. Every operation returns 0 or a failure code. Owned by the
// device set; never deleted through this interface.
//
// The settings send one command each and never change the held
// information; records are checked before anything is sent (a null record:
// 0xE0830001; a value too wide for its payload byte: 0xE0830251; a count
// outside its range: 0xE0830000).
#include <cstddef>
#include <cstdint>

#include "TQHVNDevice/FlashDataBlock.h"
#include "TQHVNDevice/ProcessorVSettings.h"

// What DetectAll reads (caller-owned, read only).
struct SDetectParam {
    // 0 basic information only; 1 and 4 also boards and output ports;
    // 3 also board versions; 2, 5 and above everything.
    uint32_t mode;
    // Not read by the V family; callers fill them with zero.
    uint8_t options[12];
    // 1: clear the receiving-card, function-card, module-state and
    // module-monitor data before detecting; 0: only when nothing is found.
    uint8_t clearFirst;
    uint8_t reserved[3];
};
static_assert(sizeof(SDetectParam) == 20, "detection parameter record is 20 bytes");
static_assert(offsetof(SDetectParam, clearFirst) == 16, "clear-first byte at 16");

class IProcessorVOP {
public:
    virtual int32_t DetectSimpleInfo(uint32_t processor) = 0;
    virtual int32_t DetectBasicInfo(uint32_t processor) = 0;
    virtual int32_t DetectNetInfo(uint32_t processor) = 0;
    virtual int32_t DetectVSyncInfo(uint32_t processor) = 0;
    virtual int32_t DetectPortGroupInfo(uint32_t processor) = 0;
    virtual int32_t DetectRegularExtraInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllInputVideoInfo(uint32_t processor) = 0;
    // slot 0: every input board (modes 0, 2 and 3).
    virtual int32_t DetectInputVideoInfo(uint32_t processor, uint32_t mode, uint32_t flags, int32_t slot) = 0;
    virtual int32_t DetectInputVideoNameInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoSignalInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoClipInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoSubtitleInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoLogoInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoEDIDInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoColorInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectInputVideoBalancedInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectOneInputVideoAllInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectAllOutputVideoInfo(uint32_t processor) = 0;
    virtual int32_t DetectOutputVideoSignalInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectOutputVideoNameInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectAllBoardVersionInfo(uint32_t processor) = 0;
    virtual int32_t DetectVersionInfo(uint32_t processor, int32_t slot) = 0;
    virtual int32_t DetectAllBoardTemperatureInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllBoardExtraInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllOutputPortInfo(uint32_t processor) = 0;
    virtual int32_t DetectGroupVaildCountForBuildObject(uint32_t processor) = 0;
    virtual int32_t DetectCurrentGroupTotalInfo(uint32_t processor) = 0;
    virtual int32_t DetectOneGroupTotalInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectAllGroupTotalInfo(uint32_t processor) = 0;
    virtual int32_t DetectAllScreenGroupNameInfo(uint32_t processor) = 0;
    virtual int32_t DetectScreenGroupNameInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupEDIDInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupSubtitleInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupLogoInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupColorInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExactColorInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupHdrInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupCuttingLineInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenStateInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExtraInfo1(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExtraInfo2(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupExtraInfo3(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectGroupSplicePortInfo(uint32_t processor, int32_t group, uint32_t flags) = 0;
    virtual int32_t DetectScreenGroupLayerInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupSceneTotalInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupPresetSceneName(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupPresetSceneContent(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectScreenGroupSceneOptionInfo(uint32_t processor, int32_t group) = 0;
    virtual int32_t DetectOtherInfo(uint32_t processor) = 0;
    virtual int32_t DetectBoardCountInfo(uint32_t processor) = 0;
    // Reply written into `buffer` (capacity *length); *length becomes the
    // reply's length without its 4-byte CRC.
    virtual int32_t DetectWebInfo(uint32_t processor, uint8_t* buffer, int32_t* length) = 0;
    virtual int32_t DetectAll(const SDetectParam* param) = 0;
    // `mode` points at a 32-bit detection mode (the mode field of an
    // SDetectParam serves).
    virtual int32_t DetectOne(uint32_t processor, const uint32_t* mode) = 0;

    // Processor settings.
    virtual int32_t SetNetInfo(uint32_t processor, const SVNetSetting* record) = 0;
    virtual int32_t SetName(uint32_t processor, const SVNameSetting* record) = 0;
    virtual int32_t SetLoginFlag(uint32_t processor, const uint8_t* enabled) = 0;
    virtual int32_t SetUserInfo(uint32_t processor, const SVUserSetting* record) = 0;
    virtual int32_t SetDateTime(const int32_t* processors, int32_t count, const SVDateTime* record) = 0;
    virtual int32_t SetVSyncSource(uint32_t processor, const uint32_t* source) = 0;
    virtual int32_t SetVSyncInputSignal(uint32_t processor, const SVInputRef* input) = 0;
    virtual int32_t SetVSyncTimeInterval(uint32_t processor, const uint32_t* interval) = 0;
    virtual int32_t SetVSyncInputSignalEx(uint32_t processor, const SVInputRef* input) = 0;
    virtual int32_t SetSystemParam1(uint32_t processor, const uint8_t* value) = 0;
    virtual int32_t SetSystemParam2(uint32_t processor, const uint8_t* value) = 0;
    virtual int32_t SetSystemParam3(uint32_t processor, const uint8_t* value) = 0;
    virtual int32_t SetSystemParam4(uint32_t processor, const uint8_t* value) = 0;
    virtual int32_t SetSystemParam5(uint32_t processor, const uint8_t* value) = 0;
    virtual int32_t SetSystemParam6(uint32_t processor, const uint16_t* value) = 0;
    virtual int32_t SetSystemParam7(uint32_t processor, const SVSystemParam7* record) = 0;
    virtual int32_t SetSystemParam8(uint32_t processor, const SVSystemParam8* record) = 0;
    virtual int32_t SaveSettings(const int32_t* processors, int32_t count) = 0;
    virtual int32_t SetRestoreFactorySet(const int32_t* processors, int32_t count) = 0;
    virtual int32_t SetBatchOperation(uint32_t processor) = 0;
    virtual int32_t SetBatchOperationFlag(uint32_t processor) = 0;
    virtual int32_t SetLayoutFromProcessor(const int32_t* processors, int32_t count,
                                           const SVLayoutFromProcessor* record) = 0;
    virtual int32_t SetVideoAbnormalCloseOut(const int32_t* processors, int32_t count, const uint8_t* value) = 0;
    virtual int32_t SetPortGroupEnable(uint32_t processor, const uint8_t* value) = 0;
    virtual int32_t SetPortGroupName(uint32_t processor, const SVPortGroupTextList* list) = 0;
    virtual int32_t SetPortGroupPortFlag(uint32_t processor, const SVPortGroupTextList* list) = 0;
    virtual int32_t SetPortGroupBright(uint32_t processor, const SVPortGroupValueList* list) = 0;
    virtual int32_t SetVideoBitDepth(uint32_t processor, const uint8_t* depth) = 0;
    virtual int32_t SetVideoOption(uint32_t processor, const uint8_t* value) = 0;

    // Input settings.
    virtual int32_t SetInputVideoName(uint32_t processor, const SVInputName* record) = 0;
    virtual int32_t SetInputVideoClipSwitch(uint32_t processor, const SVInputByte* record) = 0;
    virtual int32_t SetInputVideoClip(uint32_t processor, const SVInputClip* record) = 0;
    virtual int32_t SetInputVideoEDID(uint32_t processor, const SVInputEdid* record) = 0;
    virtual int32_t SetInputVideoNoDelay(uint32_t processor, const SVInputByte* record) = 0;
    virtual int32_t SetInputVideoGrayExpand(uint32_t processor, const SVInputByte* record) = 0;
    virtual int32_t SetInputVideoSubtitleParam(uint32_t processor, const SVInputSubtitle* record) = 0;
    virtual int32_t SetInputVideoSubtitleCoordinate(uint32_t processor, const SVInputPosition* record) = 0;
    virtual int32_t SetInputVideoSubtitleSwitch(uint32_t processor, const SVInputByte* record) = 0;
    virtual int32_t SetInputVideoLogoCoordinate(uint32_t processor, const SVInputPosition* record) = 0;
    virtual int32_t SetInputVideoLogoSwitch(uint32_t processor, const SVInputByte* record) = 0;
    virtual int32_t SetInputVideoBright(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoColorTemperatureSwitch(uint32_t processor, const SVInputByte* record) = 0;
    virtual int32_t SetInputVideoColorTemperature(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoColorRed(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoColorGreen(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoColorBlue(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoHue(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoSaturation(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoLuminanceCompensation(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoContrast(uint32_t processor, const SVInputContrast* record) = 0;
    virtual int32_t SetInputVideoBalance(uint32_t processor, const SVInputBalance* record) = 0;
    // Option groups; `processor` -1: every processor (the all-inputs ones).
    virtual int32_t SetInputVideoExtA1(uint32_t processor, const SVInputExtA1* record) = 0;
    virtual int32_t SetInputVideoExtA2(uint32_t processor, const SVInputValue16* record) = 0;
    virtual int32_t SetInputVideoExtA3(uint32_t processor, const SVInputExtA3* record) = 0;
    virtual int32_t SetInputVideoExtA4(uint32_t processor, const SVInputByte* record) = 0;
    virtual int32_t SetInputVideoExtB1(uint32_t processor, int32_t slot, int32_t input, int32_t all) = 0;
    virtual int32_t SetInputVideoExtB2(uint32_t processor, const SVInputExtB2* record) = 0;
    virtual int32_t SetInputVideoExtB3(uint32_t processor, const SVInputExtB3* record) = 0;
    virtual int32_t SetInputVideoExtB5(uint32_t processor, const SVInputExtB5* record) = 0;
    virtual int32_t SetInputVideoExtB4(uint32_t processor, const SVInputExtB4* record) = 0;
    virtual int32_t SetInputVideoExtC1(uint32_t processor, int32_t slot, int32_t input) = 0;
    virtual int32_t SetInputVideoExtC2(uint32_t processor, const SVInputExtC2* record) = 0;
    virtual int32_t SetInputVideoExtC3(uint32_t processor, const SVInputExtC3* record) = 0;
    virtual int32_t SetInputVideoExtC6(uint32_t processor, const SVInputExtC6* record) = 0;
    virtual int32_t SetInputVideoExtC4(uint32_t processor, const SVInputExtC2* record) = 0;
    virtual int32_t SetInputVideoExtC5(uint32_t processor, const SVInputExtC5* record) = 0;

    // Output and port settings.
    virtual int32_t SetOutputVideoName(uint32_t processor, const SVOutputName* record) = 0;
    virtual int32_t SetPortControlArea(uint32_t processor, const SVPortArea* record) = 0;
    virtual int32_t SetOutputPortBackUp(uint32_t processor, const SVPortBackup* record) = 0;
    virtual int32_t SetComplexLayout(uint32_t processor, SVComplexLayout* record) = 0;
    virtual int32_t SetMultiPortControlArea(uint32_t processor, const SVPortAreaList* list) = 0;

    // Preset scenes.
    virtual int32_t SavePresetScene(uint32_t processor, const SVScene* record) = 0;
    virtual int32_t LoadingPresetScene(uint32_t processor, const SVScene* record) = 0;
    virtual int32_t SetPresetSceneName(uint32_t processor, const SVSceneName* record) = 0;
    virtual int32_t DeletePresetScene(uint32_t processor, const SVScene* record) = 0;
    virtual int32_t SetPresetSceneColor(uint32_t processor, const SVSceneColor* record) = 0;
    virtual int32_t SetScreenGroupSceneOption1(uint32_t processor, const SVSceneOption* record) = 0;
    virtual int32_t SetScreenGroupSceneOption2(uint32_t processor, const SVSceneOption* record) = 0;
    virtual int32_t SetScreenGroupSceneValue(uint32_t processor, const SVSceneValue* record) = 0;
    virtual int32_t SetScreenGroupSceneTable(uint32_t processor, const SVSceneTable* record) = 0;
    virtual int32_t SetScreenGroupSceneRecord(uint32_t processor, const SVSceneRecord* record) = 0;
    virtual int32_t SetScreenGroupSceneRecordValues(uint32_t processor, const SVSceneRecordValues* record) = 0;

    // Screen-group display, layers and overlays.
    virtual int32_t SetScreenGroupCuttingLineSwitch(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetScreenGroupCuttingLineCoordinate(uint32_t processor, const SVGroupCuttingLine* record) = 0;
    virtual int32_t SetScreenGroupCuttingLineSwitchEx(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetScreenGroupCuttingLineCoordinateEx(uint32_t processor, const SVGroupCuttingLine* record) = 0;
    virtual int32_t SetScreenOnOrOff(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetScreenLockScreen(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetScreenTestMode(uint32_t processor, const SVGroupTestMode* record) = 0;
    virtual int32_t SetScreenTestModeRGB(uint32_t processor, const SVGroupTestColor* record) = 0;
    virtual int32_t SetScreenGroupSeamsSwitch(uint32_t processor, const SVGroupSeams* record) = 0;
    virtual int32_t SetScreenGroupSeamsCrosshair(uint32_t processor, const SVGroupCrosshair* record) = 0;
    virtual int32_t SetScreenGroupCameraCorrect(uint32_t processor, const SVGroupCameraCorrect* record) = 0;
    virtual int32_t SetInputLayerVideoSource(uint32_t processor, const SVLayerSource* record) = 0;
    virtual int32_t SetInputLayerCoordinate(uint32_t processor, const SVLayerCoordinate* record) = 0;
    virtual int32_t SetInputLayerOriginalCoordinate(uint32_t processor, const SVGroupRect* record) = 0;
    virtual int32_t DeleteInputLayer(uint32_t processor, const SVLayerRef* record) = 0;
    virtual int32_t ChangeWindowOrder(uint32_t processor, const SVWindowOrder* record) = 0;
    virtual int32_t SetScreenGrounpSubtitleParam(uint32_t processor, const SVGroupSubtitle* record) = 0;
    virtual int32_t SetScreenGroupSubtitleCoordinate(uint32_t processor, const SVGroupSubtitlePosition* record) = 0;
    virtual int32_t SetScreenGroupSubtitleSwitch(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetScreenGroupLogoCoordinate(uint32_t processor, const SVGroupValue32* record) = 0;
    virtual int32_t SetScreenGroupLogoSwitch(uint32_t processor, const SVGroupByte* record) = 0;

    // Screen-group picture, name and outputs.
    virtual int32_t SetScreenGroupBright(const int32_t* processors, int32_t count, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupColorTemperatureSwitch(const int32_t* processors, int32_t count,
                                                         const SVGroupByte* record) = 0;
    virtual int32_t SetScreenGroupColorTemperature(const int32_t* processors, int32_t count,
                                                   const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupColorRed(uint32_t processor, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupColorGreen(uint32_t processor, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupColorBlue(uint32_t processor, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupTone(uint32_t processor, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupSaturation(uint32_t processor, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupBrightCompensation(uint32_t processor, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenGroupBrightContrast(uint32_t processor, const SVGroupValue16* record) = 0;
    virtual int32_t SetScreenLowBright(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetExactColorEnable(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetExactColorOutSpaceMode(uint32_t processor, const SVGroupValue32* record) = 0;
    virtual int32_t SetExactColorOutSpaceCustomColor(uint32_t processor, const SVGroupColorData* record) = 0;
    virtual int32_t SetExactColorLCPColorMode(uint32_t processor, const SVGroupValue32* record) = 0;
    virtual int32_t SetExactColorLCPMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record) = 0;
    virtual int32_t SetExactColorLCBColorMode(uint32_t processor, const SVGroupValue32* record) = 0;
    virtual int32_t SetExactColorLCBStandColorSpace(uint32_t processor, const SVGroupValue32* record) = 0;
    virtual int32_t SetExactColorLCBLuminance(uint32_t processor, const SVGroupValue32* record) = 0;
    virtual int32_t SetExactColorLCBMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record) = 0;
    virtual int32_t SetHdrMode(uint32_t processor, const SVGroupValue32* record) = 0;
    virtual int32_t SetHdrDynamicCalibra(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetScreenGroupName(uint32_t processor, const SVGroupName* record) = 0;
    virtual int32_t SetScreenGroupEDID(uint32_t processor, const SVGroupEdid* record) = 0;
    virtual int32_t SetScreenGroupSwitchover(uint32_t processor, const SVGroupRef* record) = 0;
    virtual int32_t SetScreenGroupCanvas(uint32_t processor, const SVGroupCanvas* record) = 0;
    virtual int32_t SetScreenGroupCanvasSwitch(uint32_t processor, const SVGroupByte* record) = 0;
    virtual int32_t SetScreenGroupCanvasEx(uint32_t processor, const SVGroupCanvasEx* record) = 0;
    virtual int32_t SetScreenGroupOutputSplice(uint32_t processor, const SVGroupOutputSplice* record) = 0;
    virtual int32_t SetScreenGroupOutputName(uint32_t processor, const SVGroupOutputName* record) = 0;
    virtual int32_t SetScreenGroupOutputSignal(uint32_t processor, const SVGroupOutputSignal* record) = 0;
    virtual int32_t SetScreenGroupOutputCoordinate(uint32_t processor, const SVGroupRect* record) = 0;

    virtual int32_t SetWebParam(uint32_t processor, const SVWebParam* record) = 0;
    // The data block in the flash of the processor's first board of class 1,
    // framed as SFlashDataBlock's comment gives. 1: the processor has no
    // such board (nothing sent). Reading: the record's length on input is
    // the capacity of its buffer; a stored block longer than that, or one
    // whose CRC does not match, gives E_FAIL with buffer and record unchanged.
    virtual int32_t WriteFlashDataBlock(uint32_t processor, const SFlashDataBlock* record) = 0;
    virtual int32_t ReadFlashDataBlock(uint32_t processor, SFlashDataBlock* record) = 0;

protected:
    ~IProcessorVOP() = default;
};
