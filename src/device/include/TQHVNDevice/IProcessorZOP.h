#pragma once
// The Z family's operations (media players of sub-type 1 included): detection
// and the setting commands. Every setting command sends one Z command to a
// list of processor numbers (the single number 0xFFFFFFFF: every processor of
// the device) and does not wait for an answer; the parameter record is read
// by address (null: 0xE0830000, nothing sent). Results: 0; 0xE0830000 for a
// missing or unusable record; 0xE0830251 for a value wider than the field
// that carries it; 0xE0830021 when the command path refuses the command;
// 0xE0831239 when some processors failed; E_FAIL when all failed. The
// reserved operations send nothing and return 0.
#include <cstdint>

#include "TQHVNDevice/FlashDataBlock.h"
#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/ProcessorZParams.h"

class IProcessorZOP {
public:
    // Sends nothing; returns 0.
    virtual int32_t Reserved1() = 0;
    // Detects the processors of the device; `param` set clears the card data
    // before rather than after.
    virtual int32_t DetectAll(const SPrcDetectFlag& param) = 0;
    // Refreshes one processor: a selector whose low byte is 0 asks for its
    // basic information, another for a detail reply.
    virtual int32_t DetectOne(int32_t number, uint16_t selector) = 0;
    virtual int32_t Reserved2() = 0;
    virtual int32_t SaveSettings(const int32_t* ids, int32_t count, const SZSaveSettings* param) = 0;
    virtual int32_t SetScreenShowOnOrOff(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetScreenLocked(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetZeroDelayEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetAllPortOutputEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetBetterGrayEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t Set3DEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetFiberOrPortOutput(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetPortOutputColorDepth(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetHDRStatusMode(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetColorSpaceMode(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetCustomOutputColorSpace(const int32_t* ids, int32_t count, const SZStoredBytes<32>* param) = 0;
    virtual int32_t SetScreenColorSpace(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetScreenColorSpaceBright(const int32_t* ids, int32_t count, const SZWordParam* param) = 0;
    virtual int32_t SetBrightness(const int32_t* ids, int32_t count, const SZFloatParam* param) = 0;
    virtual int32_t SetColorTemp(const int32_t* ids, int32_t count, const SZWordParam* param) = 0;
    virtual int32_t SetAfterCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param) = 0;
    virtual int32_t SetRGBBrightness(const int32_t* ids, int32_t count, const SZStoredBytes<12>* param) = 0;
    virtual int32_t SetOnePortArea(const int32_t* ids, int32_t count, const SZOnePortArea* param) = 0;
    virtual int32_t SetAllPortAreas(const int32_t* ids, int32_t count, const SZAllPortAreas* param) = 0;
    virtual int32_t SetName(const int32_t* ids, int32_t count, const SZProcessorName* param) = 0;
    virtual int32_t SetSerialNumber(const int32_t* ids, int32_t count, const SZSerialNumber* param) = 0;
    virtual int32_t SetEDIDParam(const int32_t* ids, int32_t count, const SZEdidParam* param) = 0;
    virtual int32_t SetEDIDWithExData(const int32_t* ids, int32_t count, const SZEdidExData* param) = 0;
    virtual int32_t ResetFactory(const int32_t* ids, int32_t count) = 0;
    virtual int32_t SetTime(const int32_t* ids, int32_t count, const SZTime* param) = 0;
    virtual int32_t SetTestMode(const int32_t* ids, int32_t count, const SZTestMode* param) = 0;
    virtual int32_t SetLayerInputSignal(const int32_t* ids, int32_t count, const SZWordParam* param) = 0;
    virtual int32_t SetLayerAlphaParam(const int32_t* ids, int32_t count, const SZLayerAlpha* param) = 0;
    virtual int32_t SetLayerPostionSizeParam(const int32_t* ids, int32_t count, const SZLayerPositionSize* param) = 0;
    virtual int32_t SetLayerZoomAndSize(const int32_t* ids, int32_t count, const SZDwordWord* param) = 0;
    virtual int32_t SetVideoInputClipInfo(const int32_t* ids, int32_t count, const SZVideoInputClip* param) = 0;
    virtual int32_t SetVideoBalanceSetting(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetVideoGrayscaleRange(const int32_t* ids, int32_t count, const SZWordParam* param) = 0;
    virtual int32_t SetLayerOriPostionSize(const int32_t* ids, int32_t count, const SZLayerOriPositionSize* param) = 0;
    virtual int32_t SetVideoJointOffset(const int32_t* ids, int32_t count, const SZVideoJointOffset* param) = 0;
    virtual int32_t SetArtnetParam(const int32_t* ids, int32_t count, const SZArtnetParam* param) = 0;
    virtual int32_t SetIPAddr(const int32_t* ids, int32_t count, const SZIpAddr* param) = 0;
    virtual int32_t Set3DOutputOrder(const int32_t* ids, int32_t count, const SZByteDword* param) = 0;
    virtual int32_t Set3DInputPosition(const int32_t* ids, int32_t count, const SZByteDword* param) = 0;
    virtual int32_t Set3DRightInputSignal(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) = 0;
    virtual int32_t SetVerticalSyncFrequency(const int32_t* ids, int32_t count, const SZVerticalSync* param) = 0;
    virtual int32_t SetVerticalSyncTime(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetSeamColorEnable(const int32_t* ids, int32_t count, const SZSeamColor* param) = 0;
    virtual int32_t SetSeamCrosshairsCoordinate(const int32_t* ids, int32_t count, const SZSeamCrosshairs* param) = 0;
    virtual int32_t SetLayoutFromProcessor(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetComplexLayout(const int32_t* ids, int32_t count, const SZComplexLayout* param) = 0;
    virtual int32_t SetSyncSignalSource(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetFadingEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetFadingTime(const int32_t* ids, int32_t count, const SZWordParam* param) = 0;
    virtual int32_t SetBackgroundSizeParam(const int32_t* ids, int32_t count, const SZStoredBytes<4>* param) = 0;
    virtual int32_t SetPortBackupFlags(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) = 0;
    virtual int32_t SetCameraCorrect(const int32_t* ids, int32_t count, const SZCameraCorrect* param) = 0;
    virtual int32_t SetCmdBatchFinished(const int32_t* ids, int32_t count) = 0;
    virtual int32_t SetPictureAdjust(const int32_t* ids, int32_t count, const SZPictureAdjust* param) = 0;
    virtual int32_t SetPortBrightInfo(const int32_t* ids, int32_t count, const SZPortBrightInfo* param) = 0;
    virtual int32_t SetSavePresetParam(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetLoadPresetParam(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetPresetParamName(const int32_t* ids, int32_t count, const SZPresetName* param) = 0;
    virtual int32_t SetPortGroupInfo(const int32_t* ids, int32_t count, const SZPortGroupInfo* param) = 0;
    virtual int32_t SetPrcAudioParam(const int32_t* ids, int32_t count, const SZAudioParam* param) = 0;
    virtual int32_t SetPresetVideoSource(const int32_t* ids, int32_t count, const SZWordParam* param) = 0;
    virtual int32_t SetTakeVideoSourceSwitch(const int32_t* ids, int32_t count) = 0;
    // Sends nothing; returns 0.
    virtual int32_t SetRotateParam(const int32_t* ids, int32_t count, const void* param) = 0;
    // Sends nothing; returns 0.
    virtual int32_t DetectPrcRotateParam(const int32_t* ids, int32_t count, const void* param) = 0;
    virtual int32_t SetRotateEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetInputAutoSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetPortOutputDisable(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) = 0;
    virtual int32_t SetInsideVsyncFreq(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetTestModeFPS(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetSplitLineVisible(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetSplitLinePosition(const int32_t* ids, int32_t count, const SZSplitLinePosition* param) = 0;
    virtual int32_t SetPreciseColorManagementEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetHDRDynamicCaliEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetBeforeCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param) = 0;
    virtual int32_t SetInputAudioSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetColorCubeEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetColorCubeGamma(const int32_t* ids, int32_t count, const SZDwordWord* param) = 0;
    virtual int32_t SetColorCubeData(const int32_t* ids, int32_t count, const SZColorCubeData* param) = 0;
    virtual int32_t SetColorCubeSThreshold(const int32_t* ids, int32_t count, const SZColorCubeSThreshold* param) = 0;
    virtual int32_t SetExtA1(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetExtA2(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetExtA3(const int32_t* ids, int32_t count, const SZExtA3* param) = 0;
    virtual int32_t SetExtA4(const int32_t* ids, int32_t count, const SZExtA4* param) = 0;
    virtual int32_t SetExtB1(const int32_t* ids, int32_t count, uint32_t value) = 0;
    virtual int32_t SetExtB2(const int32_t* ids, int32_t count, const SZDwordByte* param) = 0;
    virtual int32_t SetExtB3(const int32_t* ids, int32_t count, const SZDwordWord* param) = 0;
    virtual int32_t SetExtB4(const int32_t* ids, int32_t count, const SZDwordPair* param) = 0;
    virtual int32_t SetExtB5(const int32_t* ids, int32_t count, const SZExtB5* param) = 0;
    virtual int32_t SetExtB6(const int32_t* ids, int32_t count, const SZExtB6* param) = 0;
    virtual int32_t SetExtC1(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetExtC2(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetExtC3(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetExtC4(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetExtC5(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetExtC6(const int32_t* ids, int32_t count, const SZDwordPair* param) = 0;
    virtual int32_t SetExtC7(const int32_t* ids, int32_t count, const SZDwordQuad* param) = 0;
    virtual int32_t SetExtC8(const int32_t* ids, int32_t count, const SZExtC8* param) = 0;
    virtual int32_t SetColorTemperatureFlag(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetJT4RelayStatus(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetExtD(const int32_t* ids, int32_t count, const SZExtD* param) = 0;
    virtual int32_t SetExtE(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetExtF(const int32_t* ids, int32_t count, const SZDwordParam* param) = 0;
    virtual int32_t SetExtG(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetHDMIDPSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetIsShowProductType(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetCustomProductType(const int32_t* ids, int32_t count, const SZCustomProductType* param) = 0;
    virtual int32_t SetPrcPictureEnable(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetExtH(const int32_t* ids, int32_t count, const SZExtH* param) = 0;
    virtual int32_t Reserved3() = 0;
    virtual int32_t Reserved4() = 0;
    virtual int32_t Reserved5() = 0;
    virtual int32_t Reserved6() = 0;
    virtual int32_t Reserved7() = 0;
    virtual int32_t Reserved8() = 0;
    virtual int32_t SetExtI(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    virtual int32_t SetExtJ(const int32_t* ids, int32_t count, const SZByteParam* param) = 0;
    // Stores a data block in the processor's flash (magic, length, CRC-32,
    // the data, zeros to a multiple of 256) and checks its acknowledgement.
    virtual int32_t WriteFlashDataBlock(int32_t number, const SFlashDataBlock* block) = 0;
    // Reads a data block back and checks its CRC-32. On entry block->length
    // is the capacity of block->pData; on success it holds the stored
    // length. On failure the caller's buffer and length are unchanged.
    virtual int32_t ReadFlashDataBlock(int32_t number, SFlashDataBlock* block) = 0;

protected:
    ~IProcessorZOP() = default;
};
