#pragma once
// Recording Z-family views: every slot logs its name and arguments
// (support/CallLog.h) into `log`. Operations answer `result`; the
// information answers from `records` and the values a test sets.
#include <vector>

#include "TQHVNDevice/IProcessorZInfo.h"
#include "TQHVNDevice/IProcessorZOP.h"
#include "support/CallLog.h"

namespace tqtest {

class CFakeProcessorZOP final : public IProcessorZOP {
public:
    CCallLog log;
    int32_t result = 0;

    int32_t Reserved1() override { return Log(__func__); }
    int32_t DetectAll(const SPrcDetectFlag& param) override { return Log(__func__, &param); }
    int32_t DetectOne(int32_t number, uint16_t selector) override { return Log(__func__, number, selector); }
    int32_t Reserved2() override { return Log(__func__); }
    int32_t SaveSettings(const int32_t* ids, int32_t count, const SZSaveSettings* param) override { return Log(__func__, ids, count, param); }
    int32_t SetScreenShowOnOrOff(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetScreenLocked(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetZeroDelayEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetAllPortOutputEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetBetterGrayEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t Set3DEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetFiberOrPortOutput(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPortOutputColorDepth(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetHDRStatusMode(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetColorSpaceMode(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetCustomOutputColorSpace(const int32_t* ids, int32_t count, const SZStoredBytes<32>* param) override { return Log(__func__, ids, count, param); }
    int32_t SetScreenColorSpace(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetScreenColorSpaceBright(const int32_t* ids, int32_t count, const SZWordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetBrightness(const int32_t* ids, int32_t count, const SZFloatParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetColorTemp(const int32_t* ids, int32_t count, const SZWordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetAfterCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param) override { return Log(__func__, ids, count, param); }
    int32_t SetRGBBrightness(const int32_t* ids, int32_t count, const SZStoredBytes<12>* param) override { return Log(__func__, ids, count, param); }
    int32_t SetOnePortArea(const int32_t* ids, int32_t count, const SZOnePortArea* param) override { return Log(__func__, ids, count, param); }
    int32_t SetAllPortAreas(const int32_t* ids, int32_t count, const SZAllPortAreas* param) override { return Log(__func__, ids, count, param); }
    int32_t SetName(const int32_t* ids, int32_t count, const SZProcessorName* param) override { return Log(__func__, ids, count, param); }
    int32_t SetSerialNumber(const int32_t* ids, int32_t count, const SZSerialNumber* param) override { return Log(__func__, ids, count, param); }
    int32_t SetEDIDParam(const int32_t* ids, int32_t count, const SZEdidParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetEDIDWithExData(const int32_t* ids, int32_t count, const SZEdidExData* param) override { return Log(__func__, ids, count, param); }
    int32_t ResetFactory(const int32_t* ids, int32_t count) override { return Log(__func__, ids, count); }
    int32_t SetTime(const int32_t* ids, int32_t count, const SZTime* param) override { return Log(__func__, ids, count, param); }
    int32_t SetTestMode(const int32_t* ids, int32_t count, const SZTestMode* param) override { return Log(__func__, ids, count, param); }
    int32_t SetLayerInputSignal(const int32_t* ids, int32_t count, const SZWordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetLayerAlphaParam(const int32_t* ids, int32_t count, const SZLayerAlpha* param) override { return Log(__func__, ids, count, param); }
    int32_t SetLayerPostionSizeParam(const int32_t* ids, int32_t count, const SZLayerPositionSize* param) override { return Log(__func__, ids, count, param); }
    int32_t SetLayerZoomAndSize(const int32_t* ids, int32_t count, const SZDwordWord* param) override { return Log(__func__, ids, count, param); }
    int32_t SetVideoInputClipInfo(const int32_t* ids, int32_t count, const SZVideoInputClip* param) override { return Log(__func__, ids, count, param); }
    int32_t SetVideoBalanceSetting(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetVideoGrayscaleRange(const int32_t* ids, int32_t count, const SZWordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetLayerOriPostionSize(const int32_t* ids, int32_t count, const SZLayerOriPositionSize* param) override { return Log(__func__, ids, count, param); }
    int32_t SetVideoJointOffset(const int32_t* ids, int32_t count, const SZVideoJointOffset* param) override { return Log(__func__, ids, count, param); }
    int32_t SetArtnetParam(const int32_t* ids, int32_t count, const SZArtnetParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetIPAddr(const int32_t* ids, int32_t count, const SZIpAddr* param) override { return Log(__func__, ids, count, param); }
    int32_t Set3DOutputOrder(const int32_t* ids, int32_t count, const SZByteDword* param) override { return Log(__func__, ids, count, param); }
    int32_t Set3DInputPosition(const int32_t* ids, int32_t count, const SZByteDword* param) override { return Log(__func__, ids, count, param); }
    int32_t Set3DRightInputSignal(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) override { return Log(__func__, ids, count, param); }
    int32_t SetVerticalSyncFrequency(const int32_t* ids, int32_t count, const SZVerticalSync* param) override { return Log(__func__, ids, count, param); }
    int32_t SetVerticalSyncTime(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetSeamColorEnable(const int32_t* ids, int32_t count, const SZSeamColor* param) override { return Log(__func__, ids, count, param); }
    int32_t SetSeamCrosshairsCoordinate(const int32_t* ids, int32_t count, const SZSeamCrosshairs* param) override { return Log(__func__, ids, count, param); }
    int32_t SetLayoutFromProcessor(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetComplexLayout(const int32_t* ids, int32_t count, const SZComplexLayout* param) override { return Log(__func__, ids, count, param); }
    int32_t SetSyncSignalSource(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetFadingEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetFadingTime(const int32_t* ids, int32_t count, const SZWordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetBackgroundSizeParam(const int32_t* ids, int32_t count, const SZStoredBytes<4>* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPortBackupFlags(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) override { return Log(__func__, ids, count, param); }
    int32_t SetCameraCorrect(const int32_t* ids, int32_t count, const SZCameraCorrect* param) override { return Log(__func__, ids, count, param); }
    int32_t SetCmdBatchFinished(const int32_t* ids, int32_t count) override { return Log(__func__, ids, count); }
    int32_t SetPictureAdjust(const int32_t* ids, int32_t count, const SZPictureAdjust* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPortBrightInfo(const int32_t* ids, int32_t count, const SZPortBrightInfo* param) override { return Log(__func__, ids, count, param); }
    int32_t SetSavePresetParam(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetLoadPresetParam(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPresetParamName(const int32_t* ids, int32_t count, const SZPresetName* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPortGroupInfo(const int32_t* ids, int32_t count, const SZPortGroupInfo* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPrcAudioParam(const int32_t* ids, int32_t count, const SZAudioParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPresetVideoSource(const int32_t* ids, int32_t count, const SZWordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetTakeVideoSourceSwitch(const int32_t* ids, int32_t count) override { return Log(__func__, ids, count); }
    int32_t SetRotateParam(const int32_t* ids, int32_t count, const void* param) override { return Log(__func__, ids, count, param); }
    int32_t DetectPrcRotateParam(const int32_t* ids, int32_t count, const void* param) override { return Log(__func__, ids, count, param); }
    int32_t SetRotateEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetInputAutoSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPortOutputDisable(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) override { return Log(__func__, ids, count, param); }
    int32_t SetInsideVsyncFreq(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetTestModeFPS(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetSplitLineVisible(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetSplitLinePosition(const int32_t* ids, int32_t count, const SZSplitLinePosition* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPreciseColorManagementEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetHDRDynamicCaliEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetBeforeCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param) override { return Log(__func__, ids, count, param); }
    int32_t SetInputAudioSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetColorCubeEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetColorCubeGamma(const int32_t* ids, int32_t count, const SZDwordWord* param) override { return Log(__func__, ids, count, param); }
    int32_t SetColorCubeData(const int32_t* ids, int32_t count, const SZColorCubeData* param) override { return Log(__func__, ids, count, param); }
    int32_t SetColorCubeSThreshold(const int32_t* ids, int32_t count, const SZColorCubeSThreshold* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtA1(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtA2(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtA3(const int32_t* ids, int32_t count, const SZExtA3* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtA4(const int32_t* ids, int32_t count, const SZExtA4* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtB1(const int32_t* ids, int32_t count, uint32_t value) override { return Log(__func__, ids, count, value); }
    int32_t SetExtB2(const int32_t* ids, int32_t count, const SZDwordByte* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtB3(const int32_t* ids, int32_t count, const SZDwordWord* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtB4(const int32_t* ids, int32_t count, const SZDwordPair* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtB5(const int32_t* ids, int32_t count, const SZExtB5* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtB6(const int32_t* ids, int32_t count, const SZExtB6* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC1(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC2(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC3(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC4(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC5(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC6(const int32_t* ids, int32_t count, const SZDwordPair* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC7(const int32_t* ids, int32_t count, const SZDwordQuad* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtC8(const int32_t* ids, int32_t count, const SZExtC8* param) override { return Log(__func__, ids, count, param); }
    int32_t SetColorTemperatureFlag(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetJT4RelayStatus(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtD(const int32_t* ids, int32_t count, const SZExtD* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtE(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtF(const int32_t* ids, int32_t count, const SZDwordParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtG(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetHDMIDPSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetIsShowProductType(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetCustomProductType(const int32_t* ids, int32_t count, const SZCustomProductType* param) override { return Log(__func__, ids, count, param); }
    int32_t SetPrcPictureEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtH(const int32_t* ids, int32_t count, const SZExtH* param) override { return Log(__func__, ids, count, param); }
    int32_t Reserved3() override { return Log(__func__); }
    int32_t Reserved4() override { return Log(__func__); }
    int32_t Reserved5() override { return Log(__func__); }
    int32_t Reserved6() override { return Log(__func__); }
    int32_t Reserved7() override { return Log(__func__); }
    int32_t Reserved8() override { return Log(__func__); }
    int32_t SetExtI(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t SetExtJ(const int32_t* ids, int32_t count, const SZByteParam* param) override { return Log(__func__, ids, count, param); }
    int32_t WriteFlashDataBlock(int32_t number, const SFlashDataBlock* block) override { return Log(__func__, number, block); }
    int32_t ReadFlashDataBlock(int32_t number, SFlashDataBlock* block) override { return Log(__func__, number, block); }

private:
    template <typename... A>
    int32_t Log(const char* name, const A&... args)
    {
        log.Add(name, args...);
        return result;
    }
};

class CFakeProcessorZInfo final : public IProcessorZInfo {
public:
    CCallLog log;
    std::vector<SZProcessorRecord> records;  // GetInfo answers from here
    int32_t portCount = 0;
    double portUse = 0.0;

    SZProcessorRecord* GetInfo(int32_t index) override
    {
        log.Add(__func__, index);
        return index >= 0 && size_t(index) < records.size() ? &records[size_t(index)] : nullptr;
    }
    SZProcessorRecord* GetInfoById(int32_t number) override { return Log<SZProcessorRecord*>(__func__, nullptr, number); }
    int32_t GetDeviceCount() override { return Log(__func__, int32_t(records.size())); }
    int32_t GetPortCount(int32_t index, int32_t flag) override { return Log(__func__, portCount, index, flag); }
    bool IsPortOnline(int32_t index, int32_t port) override { return Log(__func__, false, index, port); }
    bool IsPortOnlineById(int32_t number, int32_t port) override { return Log(__func__, false, number, port); }
    void GetProcessorName(int32_t number, char* text, int32_t* length) override { log.Add(__func__, number, text, length); }
    void GetTypeName(int32_t number, char* text, int32_t* length) override { log.Add(__func__, number, text, length); }
    void GetTypeNameByCode(int32_t number, int32_t code, char* text, int32_t* length) override { log.Add(__func__, number, code, text, length); }
    void GetTypeNameAndVersion(int32_t number, char* text, int32_t* length) override { log.Add(__func__, number, text, length); }
    void GetVersionText(int32_t number, char* text, int32_t* length) override { log.Add(__func__, number, text, length); }
    bool GetIdBit20(uint32_t value) override { return Log(__func__, false, value); }
    float GetBrightnessPercent(int32_t number) override { return Log(__func__, 0.0f, number); }
    bool IsColorTemperatureSet(int32_t number) override { return Log(__func__, false, number); }
    uint16_t GetColorTemperature(int32_t number) override { return Log<uint16_t>(__func__, 0, number); }
    uint8_t GetFixedRateFlag(int32_t number) override { return Log<uint8_t>(__func__, 0, number); }
    double GetPortUsePercent(int32_t number, int32_t w, int32_t h) override { return Log(__func__, portUse, number, w, h); }
    uint8_t GetDeviceFlag(int32_t number) override { return Log<uint8_t>(__func__, 0, number); }
    SPortArea GetPortArea(int32_t number, int32_t port) override { return Log(__func__, SPortArea{}, number, port); }
    uint8_t GetFeatureFlagA1(int32_t number) override { return Log<uint8_t>(__func__, 0, number); }
    uint8_t GetFeatureFlagA7(int32_t number) override { return Log<uint8_t>(__func__, 0, number); }

private:
    template <typename R, typename... A>
    R Log(const char* fn, R answer, const A&... args)
    {
        log.Add(fn, args...);
        return answer;
    }
};

} // namespace tqtest
