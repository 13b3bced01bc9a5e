#ifndef FLATTEST_FLATCCALLERS_H
#define FLATTEST_FLATCCALLERS_H
/* What the C source of the flat tests offers its C++ side: the records'
 * sizes and offsets as C lays them out, and calls, made from C, of every
 * flat function that takes a record or a float by value. */
#include <stddef.h>

#include "TQHVNDevice/HVNFlatApi.h"

/* The Z setters taking a record by value, in the order the C source calls
 * them: X(function name without "HVNProcessorZ", record type). */
#define FLAT_Z_BY_VALUE(X)                                                                         \
    X(SaveSettings, SZSaveSettings) X(SetName, SZName) X(SetSerialNumber, SZSerialNumber)          \
    X(SetTime, SZTime) X(SetIPAddr, SZIPAddr) X(SetArtnetParam, SZArtnetParam)                     \
    X(SetTestMode, SZTestMode) X(SetCustomProductType, SZCustomProductType)                        \
    X(SetPortOutputDisable, SZPortOutputDisable) X(SetPortBackupFlags, SZPortBackupFlags)          \
    X(SetPortBrightInfo, SZPortBrightInfo) X(SetOnePortArea, SZOnePortArea)                        \
    X(SetAllPortAreas, SZAllPortAreas) X(SetPortGroupInfo, SZPortGroupInfo)                        \
    X(SetComplexLayout, SZComplexLayout) X(SetSplitLinePosition, SZSplitLinePosition)              \
    X(SetCameraCorrect, SZCameraCorrect) X(SetSeamColorEnable, SZSeamColorEnable)                  \
    X(SetSeamCrosshairsCoordinate, SZSeamCrosshairsCoordinate) X(Set3DOutputOrder, SZ3DOutputOrder) \
    X(Set3DInputPosition, SZ3DInputPosition) X(Set3DRightInputSignal, SZ3DRightInputSignal)        \
    X(SetCustomOutputColorSpace, SZCustomOutputColorSpace) X(SetRGBBrightness, SZRGBBrightness)    \
    X(SetAfterCaliScreenColorBright, SZAfterCaliScreenColorBright)                                 \
    X(SetBeforeCaliScreenColorBright, SZBeforeCaliScreenColorBright)                               \
    X(SetColorCubeGamma, SZColorCubeGamma) X(SetColorCubeData, SZColorCubeData)                    \
    X(SetPictureAdjust, SZPictureAdjust) X(SetEDIDParam, SZEDIDParam)                              \
    X(SetEDIDWithExData, SZEDIDWithExData) X(SetLayerAlphaParam, SZLayerAlphaParam)                \
    X(SetLayerPostionSizeParam, SZLayerPostionSizeParam) X(SetLayerZoomAndSize, SZLayerZoomAndSize) \
    X(SetLayerOriPostionSize, SZLayerOriPostionSize) X(SetVideoInputClipInfo, SZVideoInputClipInfo) \
    X(SetVideoJointOffset, SZVideoJointOffset) X(SetVerticalSyncFrequency, SZVerticalSyncFrequency) \
    X(SetPresetParamName, SZPresetParamName) X(SetPrcAudioParam, SZPrcAudioParam)

#define FLAT_Z_MEMBER(function, type) type z##function;

/* One value for each by-value argument the C source passes. */
typedef struct SFlatByValue {
    SFuncCardTime cardTime;
    SSSetRealtimeBrightColorTemp sRealtime;
    SSSetIPAddr sIPAddr;
    SSSetBrightness sBrightness;
    SSSetColorTemperature sColorTemperature;
    SSSetRTCBeginTime sRTCBeginTime;
    SSSetTestMode sTestMode;
    SSSetSeamColorEnable sSeamColor;
    SSSetSeamCrosshairsCoordinate sSeamCrosshairs;
    FLAT_Z_BY_VALUE(FLAT_Z_MEMBER)
    SZColorCubeSThreshold zThreshold;
    float zBrightness;
} SFlatByValue;

/* A size (field NULL) or a field's offset. */
typedef struct SFlatShape {
    const char* record;
    const char* field;
    size_t value;
} SFlatShape;

/* HVNProcessorZSetColorCubeSThreshold, which C reaches only by its C++ name. */
typedef int (*FlatThresholdFunction)(unsigned int*, int, SZColorCubeSThreshold);

#ifdef __cplusplus
extern "C" {
#endif

extern const SFlatShape kFlatShapesC[];
extern const size_t kFlatShapesCCount;

/* Calls, from C, HVNFuncCardSetFuncCardTime(1, 2, 3, ...), the eight S
 * functions with records by value (processor 4 or `sList` with 2), the Z
 * setters of FLAT_Z_BY_VALUE in that order, then the float brightness and
 * the threshold (each with `zList` and 3). */
void FlatCCallByValue(const SFlatByValue* values, const int* sList, unsigned int* zList,
                      FlatThresholdFunction threshold);

/* Calls, from C, HVNReceiverInitParamFromShutterSyncFile and
 * HVNReceiverEnableSmartSettingDataSwap(5, 6, 7, ...) with these records. */
void FlatCCallReceiverByValue(const SShutterSyncInitParam* shutterSync, const SSmartSwapSetting* swap);

#ifdef __cplusplus
}
#endif

#endif /* FLATTEST_FLATCCALLERS_H */
