// The flat functions of a Z-family processor that is the current device.
// Setters take a list of processor numbers and its count and hand the
// operation the address of the function's own copy of the value; the
// records are the operations' own (see HVNFlatApi.h).
#include <cstring>

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IProcessorZInfo.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "flatapi/FlatFrame.h"

using hvnflat::Byte;
using hvnflat::RunGet;
using hvnflat::RunOp;

namespace {

// Processor numbers are unsigned here and signed in the operations; the
// same 32 bits either way.
const int32_t* Ids(const unsigned int* list) { return reinterpret_cast<const int32_t*>(list); }

template <typename Call>
int32_t ZOp(const char* function, Call&& call)
{
    return RunOp<IProcessorZOP>(function, &IDeviceManager::GetProcessorZOP, std::forward<Call>(call));
}

template <typename Result, typename Call>
Result ZInfo(const char* function, Result absent, Call&& call)
{
    return RunGet<IProcessorZInfo, Result>(function, &IDeviceManager::GetProcessorZInfo, absent,
                                           std::forward<Call>(call));
}

// A setter: the operation gets the list, the count and the address of `value`.
template <typename Param>
int32_t ZSet(const char* function, int32_t (IProcessorZOP::*setter)(const int32_t*, int32_t, const Param*),
             const unsigned int* list, int count, const Param& value)
{
    return ZOp(function, [&](IProcessorZOP& op) { return (op.*setter)(Ids(list), count, &value); });
}

// A setter without a value.
int32_t ZSend(const char* function, int32_t (IProcessorZOP::*setter)(const int32_t*, int32_t),
              const unsigned int* list, int count)
{
    return ZOp(function, [&](IProcessorZOP& op) { return (op.*setter)(Ids(list), count); });
}

// A type text: without the Z view the length becomes 0.
void ZText(const char* function, void (IProcessorZInfo::*getter)(int32_t, char*, int32_t*), unsigned int processor,
           char* text, int* length)
{
    hvnflat::RunVoid<IProcessorZInfo>(
        function, &IDeviceManager::GetProcessorZInfo,
        [&](IProcessorZInfo& info) { (info.*getter)(static_cast<int32_t>(processor), text, length); },
        [&] {
            if (length)
                *length = 0;
        });
}

} // namespace

extern "C" {

int HVNProcessorZDetectAll(void)
{
    return ZOp(__func__, [](IProcessorZOP& op) {
        SPrcDetectFlag flag;
        flag.clearFirst = 1;
        return op.DetectAll(flag);
    });
}

int HVNProcessorZDetectOne(unsigned int processor, unsigned short option)
{
    return ZOp(__func__, [&](IProcessorZOP& op) { return op.DetectOne(static_cast<int32_t>(processor), option); });
}

int HVNProcessorZDetectPrcRotateParam(unsigned int processor, int value, const void* param)
{
    // The operation takes a list: the one processor, with `value` as its count.
    return ZOp(__func__, [&](IProcessorZOP& op) { return op.DetectPrcRotateParam(Ids(&processor), value, param); });
}

SZProcessorRecord* HVNProcessorZGetInfo(int index)
{
    return ZInfo<SZProcessorRecord*>(__func__, nullptr, [&](IProcessorZInfo& info) { return info.GetInfo(index); });
}

int HVNProcessorZGetPortCount(int index, int noHalving)
{
    return ZInfo<int32_t>(__func__, 0, [&](IProcessorZInfo& info) { return info.GetPortCount(index, Byte(noHalving)); });
}

double HVNProcessorZGetPortUsePercent(unsigned int processor, int width, int height)
{
    return ZInfo<double>(__func__, 0.0, [&](IProcessorZInfo& info) {
        return info.GetPortUsePercent(static_cast<int32_t>(processor), width, height);
    });
}

void HVNProcessorZGetTypeName(unsigned int processor, char* text, int* length)
{
    ZText(__func__, &IProcessorZInfo::GetTypeName, processor, text, length);
}

void HVNProcessorZGetTypeNameAndVersion(unsigned int processor, char* text, int* length)
{
    ZText(__func__, &IProcessorZInfo::GetTypeNameAndVersion, processor, text, length);
}

int HVNProcessorZSetRotateParam(unsigned int processor, int value, const void* param)
{
    // As HVNProcessorZDetectPrcRotateParam.
    return ZOp(__func__, [&](IProcessorZOP& op) { return op.SetRotateParam(Ids(&processor), value, param); });
}

int HVNProcessorZSetBrightness(const unsigned int* list, int count, float value)
{
    SZFloatParam param;
    param.value = value;
    return ZSet(__func__, &IProcessorZOP::SetBrightness, list, count, param);
}

int HVNProcessorZSetBackgroundSizeParam(const unsigned int* list, int count, unsigned int value)
{
    // Four bytes as they are: the value's own memory image.
    SZStoredBytes<4> param;
    std::memcpy(param.bytes, &value, sizeof param.bytes);
    return ZSet(__func__, &IProcessorZOP::SetBackgroundSizeParam, list, count, param);
}

int HVNProcessorZResetFactory(const unsigned int* list, int count)
{
    return ZSend(__func__, &IProcessorZOP::ResetFactory, list, count);
}

int HVNProcessorZSetCmdBatchFinished(const unsigned int* list, int count)
{
    return ZSend(__func__, &IProcessorZOP::SetCmdBatchFinished, list, count);
}

int HVNProcessorZSetTakeVideoSourceSwitch(const unsigned int* list, int count)
{
    return ZSend(__func__, &IProcessorZOP::SetTakeVideoSourceSwitch, list, count);
}

int HVNProcessorZSetTestModeFPS(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetTestModeFPS, list, count, SZByteParam{value});
}

int HVNProcessorZSetIsShowProductType(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetIsShowProductType, list, count, SZByteParam{value});
}

int HVNProcessorZSetJT4RelayStatus(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetJT4RelayStatus, list, count, SZByteParam{value});
}

int HVNProcessorZSetScreenShowOnOrOff(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetScreenShowOnOrOff, list, count, SZByteParam{value});
}

int HVNProcessorZSetScreenLocked(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetScreenLocked, list, count, SZByteParam{value});
}

int HVNProcessorZSetZeroDelayEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetZeroDelayEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetAllPortOutputEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetAllPortOutputEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetFiberOrPortOutput(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetFiberOrPortOutput, list, count, SZByteParam{value});
}

int HVNProcessorZSetPortOutputColorDepth(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetPortOutputColorDepth, list, count, SZByteParam{value});
}

int HVNProcessorZSetLayoutFromProcessor(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetLayoutFromProcessor, list, count, SZByteParam{value});
}

int HVNProcessorZSetSplitLineVisible(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetSplitLineVisible, list, count, SZByteParam{value});
}

int HVNProcessorZSetRotateEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetRotateEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSet3DEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::Set3DEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetBetterGrayEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetBetterGrayEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetHDRStatusMode(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetHDRStatusMode, list, count, SZByteParam{value});
}

int HVNProcessorZSetHDRDynamicCaliEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetHDRDynamicCaliEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetColorSpaceMode(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetColorSpaceMode, list, count, SZByteParam{value});
}

int HVNProcessorZSetScreenColorSpace(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetScreenColorSpace, list, count, SZByteParam{value});
}

int HVNProcessorZSetColorTemperatureFlag(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetColorTemperatureFlag, list, count, SZByteParam{value});
}

int HVNProcessorZSetPreciseColorManagementEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetPreciseColorManagementEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetColorCubeEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetColorCubeEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetPrcPictureEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetPrcPictureEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetInputAutoSwitch(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetInputAutoSwitch, list, count, SZByteParam{value});
}

int HVNProcessorZSetHDMIDPSwitch(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetHDMIDPSwitch, list, count, SZByteParam{value});
}

int HVNProcessorZSetSyncSignalSource(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetSyncSignalSource, list, count, SZByteParam{value});
}

int HVNProcessorZSetFadingEnable(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetFadingEnable, list, count, SZByteParam{value});
}

int HVNProcessorZSetSavePresetParam(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetSavePresetParam, list, count, SZByteParam{value});
}

int HVNProcessorZSetLoadPresetParam(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetLoadPresetParam, list, count, SZByteParam{value});
}

int HVNProcessorZSetInputAudioSwitch(const unsigned int* list, int count, unsigned char value)
{
    return ZSet(__func__, &IProcessorZOP::SetInputAudioSwitch, list, count, SZByteParam{value});
}

int HVNProcessorZSetScreenColorSpaceBright(const unsigned int* list, int count, unsigned short value)
{
    return ZSet(__func__, &IProcessorZOP::SetScreenColorSpaceBright, list, count, SZWordParam{value});
}

int HVNProcessorZSetColorTemp(const unsigned int* list, int count, unsigned short value)
{
    return ZSet(__func__, &IProcessorZOP::SetColorTemp, list, count, SZWordParam{value});
}

int HVNProcessorZSetLayerInputSignal(const unsigned int* list, int count, unsigned short value)
{
    return ZSet(__func__, &IProcessorZOP::SetLayerInputSignal, list, count, SZWordParam{value});
}

int HVNProcessorZSetVideoGrayscaleRange(const unsigned int* list, int count, unsigned short value)
{
    return ZSet(__func__, &IProcessorZOP::SetVideoGrayscaleRange, list, count, SZWordParam{value});
}

int HVNProcessorZSetPresetVideoSource(const unsigned int* list, int count, unsigned short value)
{
    return ZSet(__func__, &IProcessorZOP::SetPresetVideoSource, list, count, SZWordParam{value});
}

int HVNProcessorZSetFadingTime(const unsigned int* list, int count, unsigned short value)
{
    return ZSet(__func__, &IProcessorZOP::SetFadingTime, list, count, SZWordParam{value});
}

int HVNProcessorZSetVideoBalanceSetting(const unsigned int* list, int count, unsigned int value)
{
    return ZSet(__func__, &IProcessorZOP::SetVideoBalanceSetting, list, count, SZDwordParam{value});
}

int HVNProcessorZSetVerticalSyncTime(const unsigned int* list, int count, unsigned int value)
{
    return ZSet(__func__, &IProcessorZOP::SetVerticalSyncTime, list, count, SZDwordParam{value});
}

int HVNProcessorZSetInsideVsyncFreq(const unsigned int* list, int count, unsigned int value)
{
    return ZSet(__func__, &IProcessorZOP::SetInsideVsyncFreq, list, count, SZDwordParam{value});
}

int HVNProcessorZSaveSettings(const unsigned int* list, int count, SZSaveSettings value)
{
    return ZSet(__func__, &IProcessorZOP::SaveSettings, list, count, value);
}

int HVNProcessorZSetName(const unsigned int* list, int count, SZName value)
{
    return ZSet(__func__, &IProcessorZOP::SetName, list, count, value);
}

int HVNProcessorZSetSerialNumber(const unsigned int* list, int count, SZSerialNumber value)
{
    return ZSet(__func__, &IProcessorZOP::SetSerialNumber, list, count, value);
}

int HVNProcessorZSetTime(const unsigned int* list, int count, SZTime value)
{
    return ZSet(__func__, &IProcessorZOP::SetTime, list, count, value);
}

int HVNProcessorZSetIPAddr(const unsigned int* list, int count, SZIPAddr value)
{
    return ZSet(__func__, &IProcessorZOP::SetIPAddr, list, count, value);
}

int HVNProcessorZSetArtnetParam(const unsigned int* list, int count, SZArtnetParam value)
{
    return ZSet(__func__, &IProcessorZOP::SetArtnetParam, list, count, value);
}

int HVNProcessorZSetTestMode(const unsigned int* list, int count, SZTestMode value)
{
    return ZSet(__func__, &IProcessorZOP::SetTestMode, list, count, value);
}

int HVNProcessorZSetCustomProductType(const unsigned int* list, int count, SZCustomProductType value)
{
    return ZSet(__func__, &IProcessorZOP::SetCustomProductType, list, count, value);
}

int HVNProcessorZSetPortOutputDisable(const unsigned int* list, int count, SZPortOutputDisable value)
{
    return ZSet(__func__, &IProcessorZOP::SetPortOutputDisable, list, count, value);
}

int HVNProcessorZSetPortBackupFlags(const unsigned int* list, int count, SZPortBackupFlags value)
{
    return ZSet(__func__, &IProcessorZOP::SetPortBackupFlags, list, count, value);
}

int HVNProcessorZSetPortBrightInfo(const unsigned int* list, int count, SZPortBrightInfo value)
{
    return ZSet(__func__, &IProcessorZOP::SetPortBrightInfo, list, count, value);
}

int HVNProcessorZSetOnePortArea(const unsigned int* list, int count, SZOnePortArea value)
{
    return ZSet(__func__, &IProcessorZOP::SetOnePortArea, list, count, value);
}

int HVNProcessorZSetAllPortAreas(const unsigned int* list, int count, SZAllPortAreas value)
{
    return ZSet(__func__, &IProcessorZOP::SetAllPortAreas, list, count, value);
}

int HVNProcessorZSetPortGroupInfo(const unsigned int* list, int count, SZPortGroupInfo value)
{
    return ZSet(__func__, &IProcessorZOP::SetPortGroupInfo, list, count, value);
}

int HVNProcessorZSetComplexLayout(const unsigned int* list, int count, SZComplexLayout value)
{
    return ZSet(__func__, &IProcessorZOP::SetComplexLayout, list, count, value);
}

int HVNProcessorZSetSplitLinePosition(const unsigned int* list, int count, SZSplitLinePosition value)
{
    return ZSet(__func__, &IProcessorZOP::SetSplitLinePosition, list, count, value);
}

int HVNProcessorZSetCameraCorrect(const unsigned int* list, int count, SZCameraCorrect value)
{
    return ZSet(__func__, &IProcessorZOP::SetCameraCorrect, list, count, value);
}

int HVNProcessorZSetSeamColorEnable(const unsigned int* list, int count, SZSeamColorEnable value)
{
    return ZSet(__func__, &IProcessorZOP::SetSeamColorEnable, list, count, value);
}

int HVNProcessorZSetSeamCrosshairsCoordinate(const unsigned int* list, int count, SZSeamCrosshairsCoordinate value)
{
    return ZSet(__func__, &IProcessorZOP::SetSeamCrosshairsCoordinate, list, count, value);
}

int HVNProcessorZSet3DOutputOrder(const unsigned int* list, int count, SZ3DOutputOrder value)
{
    return ZSet(__func__, &IProcessorZOP::Set3DOutputOrder, list, count, value);
}

int HVNProcessorZSet3DInputPosition(const unsigned int* list, int count, SZ3DInputPosition value)
{
    return ZSet(__func__, &IProcessorZOP::Set3DInputPosition, list, count, value);
}

int HVNProcessorZSet3DRightInputSignal(const unsigned int* list, int count, SZ3DRightInputSignal value)
{
    return ZSet(__func__, &IProcessorZOP::Set3DRightInputSignal, list, count, value);
}

int HVNProcessorZSetCustomOutputColorSpace(const unsigned int* list, int count, SZCustomOutputColorSpace value)
{
    return ZSet(__func__, &IProcessorZOP::SetCustomOutputColorSpace, list, count, value);
}

int HVNProcessorZSetRGBBrightness(const unsigned int* list, int count, SZRGBBrightness value)
{
    return ZSet(__func__, &IProcessorZOP::SetRGBBrightness, list, count, value);
}

int HVNProcessorZSetAfterCaliScreenColorBright(const unsigned int* list, int count, SZAfterCaliScreenColorBright value)
{
    return ZSet(__func__, &IProcessorZOP::SetAfterCaliScreenColorBright, list, count, value);
}

int HVNProcessorZSetBeforeCaliScreenColorBright(const unsigned int* list, int count, SZBeforeCaliScreenColorBright value)
{
    return ZSet(__func__, &IProcessorZOP::SetBeforeCaliScreenColorBright, list, count, value);
}

int HVNProcessorZSetColorCubeGamma(const unsigned int* list, int count, SZColorCubeGamma value)
{
    return ZSet(__func__, &IProcessorZOP::SetColorCubeGamma, list, count, value);
}

int HVNProcessorZSetColorCubeData(const unsigned int* list, int count, SZColorCubeData value)
{
    return ZSet(__func__, &IProcessorZOP::SetColorCubeData, list, count, value);
}

int HVNProcessorZSetPictureAdjust(const unsigned int* list, int count, SZPictureAdjust value)
{
    return ZSet(__func__, &IProcessorZOP::SetPictureAdjust, list, count, value);
}

int HVNProcessorZSetEDIDParam(const unsigned int* list, int count, SZEDIDParam value)
{
    return ZSet(__func__, &IProcessorZOP::SetEDIDParam, list, count, value);
}

int HVNProcessorZSetEDIDWithExData(const unsigned int* list, int count, SZEDIDWithExData value)
{
    return ZSet(__func__, &IProcessorZOP::SetEDIDWithExData, list, count, value);
}

int HVNProcessorZSetLayerAlphaParam(const unsigned int* list, int count, SZLayerAlphaParam value)
{
    return ZSet(__func__, &IProcessorZOP::SetLayerAlphaParam, list, count, value);
}

int HVNProcessorZSetLayerPostionSizeParam(const unsigned int* list, int count, SZLayerPostionSizeParam value)
{
    return ZSet(__func__, &IProcessorZOP::SetLayerPostionSizeParam, list, count, value);
}

int HVNProcessorZSetLayerZoomAndSize(const unsigned int* list, int count, SZLayerZoomAndSize value)
{
    return ZSet(__func__, &IProcessorZOP::SetLayerZoomAndSize, list, count, value);
}

int HVNProcessorZSetLayerOriPostionSize(const unsigned int* list, int count, SZLayerOriPostionSize value)
{
    return ZSet(__func__, &IProcessorZOP::SetLayerOriPostionSize, list, count, value);
}

int HVNProcessorZSetVideoInputClipInfo(const unsigned int* list, int count, SZVideoInputClipInfo value)
{
    return ZSet(__func__, &IProcessorZOP::SetVideoInputClipInfo, list, count, value);
}

int HVNProcessorZSetVideoJointOffset(const unsigned int* list, int count, SZVideoJointOffset value)
{
    return ZSet(__func__, &IProcessorZOP::SetVideoJointOffset, list, count, value);
}

int HVNProcessorZSetVerticalSyncFrequency(const unsigned int* list, int count, SZVerticalSyncFrequency value)
{
    return ZSet(__func__, &IProcessorZOP::SetVerticalSyncFrequency, list, count, value);
}

int HVNProcessorZSetPresetParamName(const unsigned int* list, int count, SZPresetParamName value)
{
    return ZSet(__func__, &IProcessorZOP::SetPresetParamName, list, count, value);
}

int HVNProcessorZSetPrcAudioParam(const unsigned int* list, int count, SZPrcAudioParam value)
{
    return ZSet(__func__, &IProcessorZOP::SetPrcAudioParam, list, count, value);
}

} // extern "C"

int HVNProcessorZSetColorCubeSThreshold(unsigned int* list, int count, SZColorCubeSThreshold value)
{
    return ZSet(__func__, &IProcessorZOP::SetColorCubeSThreshold, list, count, value);
}
