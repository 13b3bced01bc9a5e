/* The C caller of FlatVCallers.h. */
#define _GNU_SOURCE
#include "FlatVCallers.h"

#include <dlfcn.h>
#include <stdint.h>

typedef int (*WebInfoFn)(unsigned int, char*, int*);
typedef void (*TypeTextFn)(unsigned int, char*, int*);
typedef int (*SlotsFn)(unsigned int, int*, int*, int);
typedef int (*VideoCountFn)(unsigned int, int);
typedef const void* (*InputFn)(unsigned int, int, int);
typedef int (*SceneFn)(unsigned int, int, int);
typedef const char* (*SceneNameFn)(unsigned int, int, int);
typedef int (*WebParamFn)(unsigned int, char*, int);
typedef int (*ColorSwitchFn)(unsigned int, SVSetInputVideoColorTemperatureSwitch);

static const char* const kInputGetters[7] = {
    "_Z30HVNProcessorVGetInputVideoNamejii",       "_Z36HVNProcessorVGetInputVideoSignalInfojii",
    "_Z34HVNProcessorVGetInputVideoClipInfojii",   "_Z34HVNProcessorVGetInputVideoEDIDInfojii",
    "_Z38HVNProcessorVGetInputVideoSubtitleInfojii", "_Z34HVNProcessorVGetInputVideoLogoInfojii",
    "_Z35HVNProcessorVGetInputVideoColorInfojii",
};

static void* Find(const char* name, int* found)
{
    void* symbol = dlsym(RTLD_DEFAULT, name);
    if (!symbol)
        *found = 0;
    return symbol;
}

#define FIND(type, name) ((type)(uintptr_t)Find(name, &out->found))

void FlatVCallByValue(const SFlatVByValue* values, const unsigned int* list, char* webBuffer, char* typeText,
                      int* slots, char* webData, SFlatVDecorated* out)
{
    HVNProcessorVSetNetInfo(7, values->SetNetInfo);
    HVNProcessorVSetName(7, values->SetName);
    HVNProcessorVSetUserInfo(7, values->SetUserInfo);
    HVNProcessorVSetDateTime(list, 1, values->SetDateTime);
    HVNProcessorVSetVSyncInputSignal(7, values->SetVSyncInputSignal);
    HVNProcessorVSetVSyncTimeInterval(7, values->SetVSyncTimeInterval);
    HVNProcessorVSetLayoutFromProcessor(list, 1, values->SetLayoutFromProcessor);
    HVNProcessorVSetPortGroupName(7, values->SetPortGroupName);
    HVNProcessorVSetPortGroupPortFlag(7, values->SetPortGroupPortFlag);
    HVNProcessorVSetPortGroupBright(7, values->SetPortGroupBright);
    HVNProcessorVSetOutputVideoName(7, values->SetOutputVideoName);
    HVNProcessorVSetPortControlArea(7, values->SetPortControlArea);
    HVNProcessorVSetOutputPortBackUp(7, values->SetOutputPortBackUp);
    HVNProcessorVSetComplexLayout(7, values->SetComplexLayout);
    HVNProcessorVSetInputVideoName(7, values->SetInputVideoName);
    HVNProcessorVSetInputVideoClipSwitch(7, values->SetInputVideoClipSwitch);
    HVNProcessorVSetInputVideoClip(7, values->SetInputVideoClip);
    HVNProcessorVSetInputVideoEDID(7, values->SetInputVideoEDID);
    HVNProcessorVSetInputVideoNoDelay(7, values->SetInputVideoNoDelay);
    HVNProcessorVSetInputVideoGrayExpand(7, values->SetInputVideoGrayExpand);
    HVNProcessorVSetInputVideoSubtitleParam(7, values->SetInputVideoSubtitleParam);
    HVNProcessorVSetInputVideoSubtitleCoordinate(7, values->SetInputVideoSubtitleCoordinate);
    HVNProcessorVSetInputVideoSubtitleSwitch(7, values->SetInputVideoSubtitleSwitch);
    HVNProcessorVSetInputVideoLogoCoordinate(7, values->SetInputVideoLogoCoordinate);
    HVNProcessorVSetInputVideoLogoSwitch(7, values->SetInputVideoLogoSwitch);
    HVNProcessorVSetInputVideoBright(7, values->SetInputVideoBright);
    HVNProcessorVSetInputVideoColorTemperature(7, values->SetInputVideoColorTemperature);
    HVNProcessorVSetInputVideoHue(7, values->SetInputVideoHue);
    HVNProcessorVSetInputVideoSaturation(7, values->SetInputVideoSaturation);
    HVNProcessorVSetInputVideoLuminanceCompensation(7, values->SetInputVideoLuminanceCompensation);
    HVNProcessorVSetInputVideoContrast(7, values->SetInputVideoContrast);
    HVNProcessorVSetInputVideoBalance(7, values->SetInputVideoBalance);
    HVNProcessorVSavePresetScene(7, values->SavePresetScene);
    HVNProcessorVLoadingPresetScene(7, values->LoadingPresetScene);
    HVNProcessorVSetPresetSceneName(7, values->SetPresetSceneName);
    HVNProcessorVDeletePresetScene(7, values->DeletePresetScene);
    HVNProcessorVSetPresetSceneColor(7, values->SetPresetSceneColor);
    HVNProcessorVSetScreenGroupCuttingLineSwitch(7, values->SetScreenGroupCuttingLineSwitch);
    HVNProcessorVSetScreenGroupCuttingLineCoordinate(7, values->SetScreenGroupCuttingLineCoordinate);
    HVNProcessorVSetScreenOnOrOff(7, values->SetScreenOnOrOff);
    HVNProcessorVSetScreenLockScreen(7, values->SetScreenLockScreen);
    HVNProcessorVSetScreenTestMode(7, values->SetScreenTestMode);
    HVNProcessorVSetScreenTestModeRGB(7, values->SetScreenTestModeRGB);
    HVNProcessorVSetScreenGroupSeamsSwitch(7, values->SetScreenGroupSeamsSwitch);
    HVNProcessorVSetScreenGroupSeamsCrosshair(7, values->SetScreenGroupSeamsCrosshair);
    HVNProcessorVSetScreenGroupCameraCorrect(7, values->SetScreenGroupCameraCorrect);
    HVNProcessorVSetInputLayerVideoSource(7, values->SetInputLayerVideoSource);
    HVNProcessorVSetInputLayerCoordinate(7, values->SetInputLayerCoordinate);
    HVNProcessorVSetInputLayerOriginalCoordinate(7, values->SetInputLayerOriginalCoordinate);
    HVNProcessorVDeleteInputLayer(7, values->DeleteInputLayer);
    HVNProcessorVChangeWindowOrder(7, values->ChangeWindowOrder);
    HVNProcessorVSetScreenGrounpSubtitleParam(7, values->SetScreenGrounpSubtitleParam);
    HVNProcessorVSetScreenGroupSubtitleCoordinate(7, values->SetScreenGroupSubtitleCoordinate);
    HVNProcessorVSetScreenGroupSubtitleSwitch(7, values->SetScreenGroupSubtitleSwitch);
    HVNProcessorVSetScreenGroupLogoCoordinate(7, values->SetScreenGroupLogoCoordinate);
    HVNProcessorVSetScreenGroupLogoSwitch(7, values->SetScreenGroupLogoSwitch);
    HVNProcessorVSetScreenGroupBright(list, 1, values->SetScreenGroupBright);
    HVNProcessorVSetScreenGroupColorTemperatureSwitch(list, 1, values->SetScreenGroupColorTemperatureSwitch);
    HVNProcessorVSetScreenGroupColorTemperature(list, 1, values->SetScreenGroupColorTemperature);
    HVNProcessorVSetScreenGroupColorRed(7, values->SetScreenGroupColorRed);
    HVNProcessorVSetScreenGroupColorGreen(7, values->SetScreenGroupColorGreen);
    HVNProcessorVSetScreenGroupColorBlue(7, values->SetScreenGroupColorBlue);
    HVNProcessorVSetScreenGroupTone(7, values->SetScreenGroupTone);
    HVNProcessorVSetScreenGroupSaturation(7, values->SetScreenGroupSaturation);
    HVNProcessorVSetScreenGroupBrightCompensation(7, values->SetScreenGroupBrightCompensation);
    HVNProcessorVSetScreenGroupBrightContrast(7, values->SetScreenGroupBrightContrast);
    HVNProcessorVSetScreenLowBright(7, values->SetScreenLowBright);
    HVNProcessorVSetExactColorEnable(7, values->SetExactColorEnable);
    HVNProcessorVSetExactColorOutSpaceMode(7, values->SetExactColorOutSpaceMode);
    HVNProcessorVSetExactColorOutSpaceCustomColor(7, values->SetExactColorOutSpaceCustomColor);
    HVNProcessorVSetExactColorLCPColorMode(7, values->SetExactColorLCPColorMode);
    HVNProcessorVSetExactColorLCPMeasureColor(7, values->SetExactColorLCPMeasureColor);
    HVNProcessorVSetExactColorLCBColorMode(7, values->SetExactColorLCBColorMode);
    HVNProcessorVSetExactColorLCBStandColorSpace(7, values->SetExactColorLCBStandColorSpace);
    HVNProcessorVSetExactColorLCBLuminance(7, values->SetExactColorLCBLuminance);
    HVNProcessorVSetExactColorLCBMeasureColor(7, values->SetExactColorLCBMeasureColor);
    HVNProcessorVSetHdrMode(7, values->SetHdrMode);
    HVNProcessorVSetHdrDynamicCalibra(7, values->SetHdrDynamicCalibra);
    HVNProcessorVSetScreenGroupName(7, values->SetScreenGroupName);
    HVNProcessorVSetScreenGroupEDID(7, values->SetScreenGroupEDID);
    HVNProcessorVSetScreenGroupCanvas(7, values->SetScreenGroupCanvas);
    HVNProcessorVSetScreenGroupOutputSplice(7, values->SetScreenGroupOutputSplice);
    HVNProcessorVSetScreenGroupOutputName(7, values->SetScreenGroupOutputName);
    HVNProcessorVSetScreenGroupOutputSignal(7, values->SetScreenGroupOutputSignal);
    HVNProcessorVSetScreenGroupOutputCoordinate(7, values->SetScreenGroupOutputCoordinate);

    out->found = 1;
    WebInfoFn webInfo = FIND(WebInfoFn, "_Z26HVNProcessorVDetectWebInfojPcRi");
    TypeTextFn typeText_ = FIND(TypeTextFn, "_Z34HVNProcessorVGetTypeNameAndVersionjPcRi");
    SlotsFn slotsFn = FIND(SlotsFn, "_Z33HVNProcessorVGetBoardSlotNumIndexjPiS_i");
    VideoCountFn videoCount = FIND(VideoCountFn, "_Z31HVNProcessorVGetBoardVideoCountji");
    SceneFn effective = FIND(SceneFn, "_Z32HVNProcessorVGetIsEffectiveScenejii");
    SceneNameFn sceneName = FIND(SceneNameFn, "_Z40HVNProcessorVGetScreenGroupSceneNameInfojii");
    WebParamFn webParam = FIND(WebParamFn, "_Z24HVNProcessorVSetWebParamjPci");
    ColorSwitchFn colorSwitch =
        FIND(ColorSwitchFn, "_Z48HVNProcessorVSetInputVideoColorTemperatureSwitchj37SVSetInputVideoColorTemperatureSwitch");
    InputFn inputs[7];
    for (int i = 0; i < 7; ++i)
        inputs[i] = FIND(InputFn, kInputGetters[i]);
    if (!out->found)
        return;

    out->webLength = 32;
    out->webInfo = webInfo(7, webBuffer, &out->webLength);
    out->typeLength = 16;
    typeText_(7, typeText, &out->typeLength);
    out->slotResult = slotsFn(7, slots, &out->slotCount, 7);
    out->videoCount = videoCount(7, 3);
    for (int i = 0; i < 7; ++i)
        out->inputs[i] = inputs[i](7, 3, 2);
    out->effectiveScene = effective(7, 4, 5);
    out->sceneName = sceneName(7, 4, 5);
    out->webParam = webParam(3, webData, 40);
    out->colorTemperatureSwitch = colorSwitch(7, values->SetInputVideoColorTemperatureSwitch);
}

int FlatVTypeNameWithNullLength(unsigned int processor, char* text)
{
    TypeTextFn typeText = (TypeTextFn)(uintptr_t)dlsym(RTLD_DEFAULT, "_Z34HVNProcessorVGetTypeNameAndVersionjPcRi");
    if (!typeText)
        return 0;
    typeText(processor, text, NULL);
    return 1;
}
