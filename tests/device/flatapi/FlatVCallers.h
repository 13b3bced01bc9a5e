#ifndef FLAT_V_CALLERS_H
#define FLAT_V_CALLERS_H
/* A C caller of the V-family flat functions: records passed by value and
 * the functions exported under C++ names, reached with dlsym of those names
 * (the test program exports its symbols). Compiles as C11 and C++17. */
#include "TQHVNDevice/HVNFlatApi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One record for each V function that takes one by value, named after the
 * function. */
typedef struct SFlatVByValue {
    SVSetNetInfo SetNetInfo;
    SVSetName SetName;
    SVSetUserInfo SetUserInfo;
    SVSetDateTime SetDateTime;
    SVSetVSyncInputSignal SetVSyncInputSignal;
    SVSetVSyncTimeInterval SetVSyncTimeInterval;
    SVSetLayoutFromProcessor SetLayoutFromProcessor;
    SVSetPortGroupName SetPortGroupName;
    SVSetPortGroupPortFlag SetPortGroupPortFlag;
    SVSetPortGroupBright SetPortGroupBright;
    SVSetOutputVideoName SetOutputVideoName;
    SVSetPortControlArea SetPortControlArea;
    SVSetOutputPortBackUp SetOutputPortBackUp;
    SVSetComplexLayout SetComplexLayout;
    SVSetInputVideoName SetInputVideoName;
    SVSetInputVideoClipSwitch SetInputVideoClipSwitch;
    SVSetInputVideoClip SetInputVideoClip;
    SVSetInputVideoEDID SetInputVideoEDID;
    SVSetInputVideoNoDelay SetInputVideoNoDelay;
    SVSetInputVideoGrayExpand SetInputVideoGrayExpand;
    SVSetInputVideoSubtitleParam SetInputVideoSubtitleParam;
    SVSetInputVideoSubtitleCoordinate SetInputVideoSubtitleCoordinate;
    SVSetInputVideoSubtitleSwitch SetInputVideoSubtitleSwitch;
    SVSetInputVideoLogoCoordinate SetInputVideoLogoCoordinate;
    SVSetInputVideoLogoSwitch SetInputVideoLogoSwitch;
    SVSetInputVideoBright SetInputVideoBright;
    SVSetInputVideoColorTemperatureSwitch SetInputVideoColorTemperatureSwitch;
    SVSetInputVideoColorTemperature SetInputVideoColorTemperature;
    SVSetInputVideoHue SetInputVideoHue;
    SVSetInputVideoSaturation SetInputVideoSaturation;
    SVSetInputVideoLuminanceCompensation SetInputVideoLuminanceCompensation;
    SVSetInputVideoContrast SetInputVideoContrast;
    SVSetInputVideoBalance SetInputVideoBalance;
    SVSavePresetScene SavePresetScene;
    SVLoadingPresetScene LoadingPresetScene;
    SVSetPresetSceneName SetPresetSceneName;
    SVDeletePresetScene DeletePresetScene;
    SVSetPresetSceneColor SetPresetSceneColor;
    SVSetScreenGroupCuttingLineSwitch SetScreenGroupCuttingLineSwitch;
    SVSetScreenGroupCuttingLineCoordinate SetScreenGroupCuttingLineCoordinate;
    SVSetScreenOnOrOff SetScreenOnOrOff;
    SVSetScreenLockScreen SetScreenLockScreen;
    SVSetScreenTestMode SetScreenTestMode;
    SVSetScreenTestModeRGB SetScreenTestModeRGB;
    SVSetScreenGroupSeamsSwitch SetScreenGroupSeamsSwitch;
    SVSetScreenGroupSeamsCrosshair SetScreenGroupSeamsCrosshair;
    SVSetScreenGroupCameraCorrect SetScreenGroupCameraCorrect;
    SVSetInputLayerVideoSource SetInputLayerVideoSource;
    SVSetInputLayerCoordinate SetInputLayerCoordinate;
    SVSetInputLayerOriginalCoordinate SetInputLayerOriginalCoordinate;
    SVDeleteInputLayer DeleteInputLayer;
    SVChangeWindowOrder ChangeWindowOrder;
    SVSetScreenGrounpSubtitleParam SetScreenGrounpSubtitleParam;
    SVSetScreenGroupSubtitleCoordinate SetScreenGroupSubtitleCoordinate;
    SVSetScreenGroupSubtitleSwitch SetScreenGroupSubtitleSwitch;
    SVSetScreenGroupLogoCoordinate SetScreenGroupLogoCoordinate;
    SVSetScreenGroupLogoSwitch SetScreenGroupLogoSwitch;
    SVSetScreenGroupBright SetScreenGroupBright;
    SVSetScreenGroupColorTemperatureSwitch SetScreenGroupColorTemperatureSwitch;
    SVSetScreenGroupColorTemperature SetScreenGroupColorTemperature;
    SVSetScreenGroupColorRed SetScreenGroupColorRed;
    SVSetScreenGroupColorGreen SetScreenGroupColorGreen;
    SVSetScreenGroupColorBlue SetScreenGroupColorBlue;
    SVSetScreenGroupTone SetScreenGroupTone;
    SVSetScreenGroupSaturation SetScreenGroupSaturation;
    SVSetScreenGroupBrightCompensation SetScreenGroupBrightCompensation;
    SVSetScreenGroupBrightContrast SetScreenGroupBrightContrast;
    SVSetScreenLowBright SetScreenLowBright;
    SVSetExactColorEnable SetExactColorEnable;
    SVSetExactColorOutSpaceMode SetExactColorOutSpaceMode;
    SVSetExactColorOutSpaceCustomColor SetExactColorOutSpaceCustomColor;
    SVSetExactColorLCPColorMode SetExactColorLCPColorMode;
    SVSetExactColorLCPMeasureColor SetExactColorLCPMeasureColor;
    SVSetExactColorLCBColorMode SetExactColorLCBColorMode;
    SVSetExactColorLCBStandColorSpace SetExactColorLCBStandColorSpace;
    SVSetExactColorLCBLuminance SetExactColorLCBLuminance;
    SVSetExactColorLCBMeasureColor SetExactColorLCBMeasureColor;
    SVSetHdrMode SetHdrMode;
    SVSetHdrDynamicCalibra SetHdrDynamicCalibra;
    SVSetScreenGroupName SetScreenGroupName;
    SVSetScreenGroupEDID SetScreenGroupEDID;
    SVSetScreenGroupCanvas SetScreenGroupCanvas;
    SVSetScreenGroupOutputSplice SetScreenGroupOutputSplice;
    SVSetScreenGroupOutputName SetScreenGroupOutputName;
    SVSetScreenGroupOutputSignal SetScreenGroupOutputSignal;
    SVSetScreenGroupOutputCoordinate SetScreenGroupOutputCoordinate;
} SFlatVByValue;

/* The plain functions taking a record, in the order FlatVCallByValue calls
 * them (with the processor 7, or `list` and the count 1), and the argument
 * the record reaches the operation as. */
#define FLAT_V_BY_VALUE(X) \
    X(SetNetInfo, 1) \
    X(SetName, 1) \
    X(SetUserInfo, 1) \
    X(SetDateTime, 2) \
    X(SetVSyncInputSignal, 1) \
    X(SetVSyncTimeInterval, 1) \
    X(SetLayoutFromProcessor, 2) \
    X(SetPortGroupName, 1) \
    X(SetPortGroupPortFlag, 1) \
    X(SetPortGroupBright, 1) \
    X(SetOutputVideoName, 1) \
    X(SetPortControlArea, 1) \
    X(SetOutputPortBackUp, 1) \
    X(SetComplexLayout, 1) \
    X(SetInputVideoName, 1) \
    X(SetInputVideoClipSwitch, 1) \
    X(SetInputVideoClip, 1) \
    X(SetInputVideoEDID, 1) \
    X(SetInputVideoNoDelay, 1) \
    X(SetInputVideoGrayExpand, 1) \
    X(SetInputVideoSubtitleParam, 1) \
    X(SetInputVideoSubtitleCoordinate, 1) \
    X(SetInputVideoSubtitleSwitch, 1) \
    X(SetInputVideoLogoCoordinate, 1) \
    X(SetInputVideoLogoSwitch, 1) \
    X(SetInputVideoBright, 1) \
    X(SetInputVideoColorTemperature, 1) \
    X(SetInputVideoHue, 1) \
    X(SetInputVideoSaturation, 1) \
    X(SetInputVideoLuminanceCompensation, 1) \
    X(SetInputVideoContrast, 1) \
    X(SetInputVideoBalance, 1) \
    X(SavePresetScene, 1) \
    X(LoadingPresetScene, 1) \
    X(SetPresetSceneName, 1) \
    X(DeletePresetScene, 1) \
    X(SetPresetSceneColor, 1) \
    X(SetScreenGroupCuttingLineSwitch, 1) \
    X(SetScreenGroupCuttingLineCoordinate, 1) \
    X(SetScreenOnOrOff, 1) \
    X(SetScreenLockScreen, 1) \
    X(SetScreenTestMode, 1) \
    X(SetScreenTestModeRGB, 1) \
    X(SetScreenGroupSeamsSwitch, 1) \
    X(SetScreenGroupSeamsCrosshair, 1) \
    X(SetScreenGroupCameraCorrect, 1) \
    X(SetInputLayerVideoSource, 1) \
    X(SetInputLayerCoordinate, 1) \
    X(SetInputLayerOriginalCoordinate, 1) \
    X(DeleteInputLayer, 1) \
    X(ChangeWindowOrder, 1) \
    X(SetScreenGrounpSubtitleParam, 1) \
    X(SetScreenGroupSubtitleCoordinate, 1) \
    X(SetScreenGroupSubtitleSwitch, 1) \
    X(SetScreenGroupLogoCoordinate, 1) \
    X(SetScreenGroupLogoSwitch, 1) \
    X(SetScreenGroupBright, 2) \
    X(SetScreenGroupColorTemperatureSwitch, 2) \
    X(SetScreenGroupColorTemperature, 2) \
    X(SetScreenGroupColorRed, 1) \
    X(SetScreenGroupColorGreen, 1) \
    X(SetScreenGroupColorBlue, 1) \
    X(SetScreenGroupTone, 1) \
    X(SetScreenGroupSaturation, 1) \
    X(SetScreenGroupBrightCompensation, 1) \
    X(SetScreenGroupBrightContrast, 1) \
    X(SetScreenLowBright, 1) \
    X(SetExactColorEnable, 1) \
    X(SetExactColorOutSpaceMode, 1) \
    X(SetExactColorOutSpaceCustomColor, 1) \
    X(SetExactColorLCPColorMode, 1) \
    X(SetExactColorLCPMeasureColor, 1) \
    X(SetExactColorLCBColorMode, 1) \
    X(SetExactColorLCBStandColorSpace, 1) \
    X(SetExactColorLCBLuminance, 1) \
    X(SetExactColorLCBMeasureColor, 1) \
    X(SetHdrMode, 1) \
    X(SetHdrDynamicCalibra, 1) \
    X(SetScreenGroupName, 1) \
    X(SetScreenGroupEDID, 1) \
    X(SetScreenGroupCanvas, 1) \
    X(SetScreenGroupOutputSplice, 1) \
    X(SetScreenGroupOutputName, 1) \
    X(SetScreenGroupOutputSignal, 1) \
    X(SetScreenGroupOutputCoordinate, 1)

/* What the functions exported under C++ names returned. */
typedef struct SFlatVDecorated {
    int found;               /* 1 when dlsym found all fifteen */
    int webInfo;             /* DetectWebInfo(7, buffer, &webLength) */
    int webLength;           /* in: 32 */
    int typeLength;          /* GetTypeNameAndVersion(7, text, &typeLength), in: 16 */
    int slotResult;          /* GetBoardSlotNumIndex(7, slots, &slotCount, 7) */
    int slotCount;
    int videoCount;          /* GetBoardVideoCount(7, 3) */
    const void* inputs[7];   /* the seven input getters (7, 3, 2) in header order */
    int effectiveScene;      /* GetIsEffectiveScene(7, 4, 5) */
    const char* sceneName;   /* GetScreenGroupSceneNameInfo(7, 4, 5) */
    int webParam;            /* SetWebParam(3, webData, 40) */
    int colorTemperatureSwitch; /* with values->SetInputVideoColorTemperatureSwitch */
} SFlatVDecorated;

/* Calls every function of FLAT_V_BY_VALUE in that order, then the fifteen
 * functions exported under C++ names (the buffers are the caller's). */
void FlatVCallByValue(const SFlatVByValue* values, const unsigned int* list, char* webBuffer, char* typeText,
                      int* slots, char* webData, SFlatVDecorated* out);

/* The type text function called from C with a null length; 1 when it was found. */
int FlatVTypeNameWithNullLength(unsigned int processor, char* text);

#ifdef __cplusplus
}
#endif

#endif /* FLAT_V_CALLERS_H */
