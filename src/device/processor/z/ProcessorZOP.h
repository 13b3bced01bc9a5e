#pragma once
// Operations of a Z-family device set (processor type 2, the newer media
// players of sub-type 1 included): detection into the Z information, the
// setting commands (each one row of a table: command code, payload length,
// payload writer), the flash data block, the firmware upgrade, the
// device-side pacing delay and the checked control frame. Frames go through
// the device set's command path; the Z analyser wraps them.
#include <cstdint>
#include <vector>

#include "TQHVNDevice/IProcessorZOP.h"
#include "TQHVNDevice/IProcessorZUpgrade.h"
#include "core/LongOperationLauncher.h"
#include "processor/base/ProcessorOP.h"

class COperationTable;
class CProcessorZInfo;
struct SZProcessorRecord;
namespace tq {
class ByteWriter;
}

// The setting commands, in interface order.
enum class EZSetting {
    SaveSettings,
    SetScreenShowOnOrOff,
    SetScreenLocked,
    SetZeroDelayEnable,
    SetAllPortOutputEnable,
    SetBetterGrayEnable,
    Set3DEnable,
    SetFiberOrPortOutput,
    SetPortOutputColorDepth,
    SetHDRStatusMode,
    SetColorSpaceMode,
    SetCustomOutputColorSpace,
    SetScreenColorSpace,
    SetScreenColorSpaceBright,
    SetBrightness,
    SetColorTemp,
    SetAfterCaliScreenColorBright,
    SetRGBBrightness,
    SetOnePortArea,
    SetAllPortAreas,
    SetName,
    SetSerialNumber,
    SetEDIDParam,
    SetEDIDWithExData,
    ResetFactory,
    SetTime,
    SetTestMode,
    SetLayerInputSignal,
    SetLayerAlphaParam,
    SetLayerPostionSizeParam,
    SetLayerZoomAndSize,
    SetVideoInputClipInfo,
    SetVideoBalanceSetting,
    SetVideoGrayscaleRange,
    SetLayerOriPostionSize,
    SetVideoJointOffset,
    SetArtnetParam,
    SetIPAddr,
    Set3DOutputOrder,
    Set3DInputPosition,
    Set3DRightInputSignal,
    SetVerticalSyncFrequency,
    SetVerticalSyncTime,
    SetSeamColorEnable,
    SetSeamCrosshairsCoordinate,
    SetLayoutFromProcessor,
    SetComplexLayout,
    SetSyncSignalSource,
    SetFadingEnable,
    SetFadingTime,
    SetBackgroundSizeParam,
    SetPortBackupFlags,
    SetCameraCorrect,
    SetCmdBatchFinished,
    SetPictureAdjust,
    SetPortBrightInfo,
    SetSavePresetParam,
    SetLoadPresetParam,
    SetPresetParamName,
    SetPortGroupInfo,
    SetPrcAudioParam,
    SetPresetVideoSource,
    SetTakeVideoSourceSwitch,
    SetRotateEnable,
    SetInputAutoSwitch,
    SetPortOutputDisable,
    SetInsideVsyncFreq,
    SetTestModeFPS,
    SetSplitLineVisible,
    SetSplitLinePosition,
    SetPreciseColorManagementEnable,
    SetHDRDynamicCaliEnable,
    SetBeforeCaliScreenColorBright,
    SetInputAudioSwitch,
    SetColorCubeEnable,
    SetColorCubeGamma,
    SetColorCubeData,
    SetColorCubeSThreshold,
    SetExtA1,
    SetExtA2,
    SetExtA3,
    SetExtA4,
    SetExtB1,
    SetExtB2,
    SetExtB3,
    SetExtB4,
    SetExtB5,
    SetExtB6,
    SetExtC1,
    SetExtC2,
    SetExtC3,
    SetExtC4,
    SetExtC5,
    SetExtC6,
    SetExtC7,
    SetExtC8,
    SetColorTemperatureFlag,
    SetJT4RelayStatus,
    SetExtD,
    SetExtE,
    SetExtF,
    SetExtG,
    SetHDMIDPSwitch,
    SetIsShowProductType,
    SetCustomProductType,
    SetPrcPictureEnable,
    SetExtH,
    SetExtI,
    SetExtJ,
    Count
};

class CProcessorZOP : public CProcessorOP, public IProcessorZOP, public IProcessorZUpgrade {
public:
    // Both borrowed from the device set. `table` null: the device manager's
    // table of long operations.
    CProcessorZOP(CDeviceInfo* info, CDeviceSetIO* io, COperationTable* table = nullptr);
    // Joins a running upgrade worker first.
    ~CProcessorZOP() override;

    IProcessorZOP* GetProcessorZOP() override { return this; }
    IProcessorZUpgrade* GetProcessorZUpgrade() override { return this; }
    using CProcessorOP::DetectAll;
    using CProcessorOP::DetectOne;
    // On network devices (class 17 or 18) the processors insert the pause
    // themselves: one delay command to all of them, no sleep. Otherwise the
    // calling thread sleeps.
    void InsertDelay(int32_t milliseconds) override;

    // --- IProcessorZOP ---
    int32_t Reserved1() override { return 0; }
    // Fills the Z information: a cascade asked processor by processor
    // (classes 0, 17, 33), or all processors at once (18, 34). 1 for any
    // other class. The card data is cleared before the detection when the
    // flag is set, after it otherwise.
    int32_t DetectAll(const SPrcDetectFlag& param) override;
    // Selector low byte 0: the basic information replaces the record (its
    // detail groups kept, the processor's cards dropped); otherwise a detail
    // reply goes into the held record.
    int32_t DetectOne(int32_t number, uint16_t selector) override;
    int32_t Reserved2() override { return 0; }
    int32_t SaveSettings(const int32_t* ids, int32_t count, const SZSaveSettings* param) override;
    int32_t SetScreenShowOnOrOff(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetScreenLocked(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetZeroDelayEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetAllPortOutputEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetBetterGrayEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t Set3DEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetFiberOrPortOutput(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetPortOutputColorDepth(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetHDRStatusMode(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetColorSpaceMode(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetCustomOutputColorSpace(const int32_t* ids, int32_t count, const SZStoredBytes<32>* param) override;
    int32_t SetScreenColorSpace(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetScreenColorSpaceBright(const int32_t* ids, int32_t count, const SZWordParam* param) override;
    int32_t SetBrightness(const int32_t* ids, int32_t count, const SZFloatParam* param) override;
    int32_t SetColorTemp(const int32_t* ids, int32_t count, const SZWordParam* param) override;
    int32_t SetAfterCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param) override;
    int32_t SetRGBBrightness(const int32_t* ids, int32_t count, const SZStoredBytes<12>* param) override;
    int32_t SetOnePortArea(const int32_t* ids, int32_t count, const SZOnePortArea* param) override;
    int32_t SetAllPortAreas(const int32_t* ids, int32_t count, const SZAllPortAreas* param) override;
    int32_t SetName(const int32_t* ids, int32_t count, const SZProcessorName* param) override;
    int32_t SetSerialNumber(const int32_t* ids, int32_t count, const SZSerialNumber* param) override;
    int32_t SetEDIDParam(const int32_t* ids, int32_t count, const SZEdidParam* param) override;
    int32_t SetEDIDWithExData(const int32_t* ids, int32_t count, const SZEdidExData* param) override;
    int32_t ResetFactory(const int32_t* ids, int32_t count) override;
    int32_t SetTime(const int32_t* ids, int32_t count, const SZTime* param) override;
    int32_t SetTestMode(const int32_t* ids, int32_t count, const SZTestMode* param) override;
    int32_t SetLayerInputSignal(const int32_t* ids, int32_t count, const SZWordParam* param) override;
    int32_t SetLayerAlphaParam(const int32_t* ids, int32_t count, const SZLayerAlpha* param) override;
    int32_t SetLayerPostionSizeParam(const int32_t* ids, int32_t count, const SZLayerPositionSize* param) override;
    int32_t SetLayerZoomAndSize(const int32_t* ids, int32_t count, const SZDwordWord* param) override;
    int32_t SetVideoInputClipInfo(const int32_t* ids, int32_t count, const SZVideoInputClip* param) override;
    int32_t SetVideoBalanceSetting(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetVideoGrayscaleRange(const int32_t* ids, int32_t count, const SZWordParam* param) override;
    int32_t SetLayerOriPostionSize(const int32_t* ids, int32_t count, const SZLayerOriPositionSize* param) override;
    int32_t SetVideoJointOffset(const int32_t* ids, int32_t count, const SZVideoJointOffset* param) override;
    int32_t SetArtnetParam(const int32_t* ids, int32_t count, const SZArtnetParam* param) override;
    int32_t SetIPAddr(const int32_t* ids, int32_t count, const SZIpAddr* param) override;
    int32_t Set3DOutputOrder(const int32_t* ids, int32_t count, const SZByteDword* param) override;
    int32_t Set3DInputPosition(const int32_t* ids, int32_t count, const SZByteDword* param) override;
    int32_t Set3DRightInputSignal(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) override;
    int32_t SetVerticalSyncFrequency(const int32_t* ids, int32_t count, const SZVerticalSync* param) override;
    int32_t SetVerticalSyncTime(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetSeamColorEnable(const int32_t* ids, int32_t count, const SZSeamColor* param) override;
    int32_t SetSeamCrosshairsCoordinate(const int32_t* ids, int32_t count, const SZSeamCrosshairs* param) override;
    int32_t SetLayoutFromProcessor(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetComplexLayout(const int32_t* ids, int32_t count, const SZComplexLayout* param) override;
    int32_t SetSyncSignalSource(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetFadingEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetFadingTime(const int32_t* ids, int32_t count, const SZWordParam* param) override;
    int32_t SetBackgroundSizeParam(const int32_t* ids, int32_t count, const SZStoredBytes<4>* param) override;
    int32_t SetPortBackupFlags(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) override;
    int32_t SetCameraCorrect(const int32_t* ids, int32_t count, const SZCameraCorrect* param) override;
    int32_t SetCmdBatchFinished(const int32_t* ids, int32_t count) override;
    int32_t SetPictureAdjust(const int32_t* ids, int32_t count, const SZPictureAdjust* param) override;
    int32_t SetPortBrightInfo(const int32_t* ids, int32_t count, const SZPortBrightInfo* param) override;
    int32_t SetSavePresetParam(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetLoadPresetParam(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetPresetParamName(const int32_t* ids, int32_t count, const SZPresetName* param) override;
    int32_t SetPortGroupInfo(const int32_t* ids, int32_t count, const SZPortGroupInfo* param) override;
    int32_t SetPrcAudioParam(const int32_t* ids, int32_t count, const SZAudioParam* param) override;
    int32_t SetPresetVideoSource(const int32_t* ids, int32_t count, const SZWordParam* param) override;
    int32_t SetTakeVideoSourceSwitch(const int32_t* ids, int32_t count) override;
    int32_t SetRotateParam(const int32_t*, int32_t, const void*) override { return 0; }
    int32_t DetectPrcRotateParam(const int32_t*, int32_t, const void*) override { return 0; }
    int32_t SetRotateEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetInputAutoSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetPortOutputDisable(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param) override;
    int32_t SetInsideVsyncFreq(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetTestModeFPS(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetSplitLineVisible(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetSplitLinePosition(const int32_t* ids, int32_t count, const SZSplitLinePosition* param) override;
    int32_t SetPreciseColorManagementEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetHDRDynamicCaliEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetBeforeCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param) override;
    int32_t SetInputAudioSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetColorCubeEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetColorCubeGamma(const int32_t* ids, int32_t count, const SZDwordWord* param) override;
    int32_t SetColorCubeData(const int32_t* ids, int32_t count, const SZColorCubeData* param) override;
    int32_t SetColorCubeSThreshold(const int32_t* ids, int32_t count, const SZColorCubeSThreshold* param) override;
    int32_t SetExtA1(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetExtA2(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetExtA3(const int32_t* ids, int32_t count, const SZExtA3* param) override;
    int32_t SetExtA4(const int32_t* ids, int32_t count, const SZExtA4* param) override;
    int32_t SetExtB1(const int32_t* ids, int32_t count, uint32_t value) override;
    int32_t SetExtB2(const int32_t* ids, int32_t count, const SZDwordByte* param) override;
    int32_t SetExtB3(const int32_t* ids, int32_t count, const SZDwordWord* param) override;
    int32_t SetExtB4(const int32_t* ids, int32_t count, const SZDwordPair* param) override;
    int32_t SetExtB5(const int32_t* ids, int32_t count, const SZExtB5* param) override;
    int32_t SetExtB6(const int32_t* ids, int32_t count, const SZExtB6* param) override;
    int32_t SetExtC1(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetExtC2(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetExtC3(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetExtC4(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetExtC5(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetExtC6(const int32_t* ids, int32_t count, const SZDwordPair* param) override;
    int32_t SetExtC7(const int32_t* ids, int32_t count, const SZDwordQuad* param) override;
    int32_t SetExtC8(const int32_t* ids, int32_t count, const SZExtC8* param) override;
    int32_t SetColorTemperatureFlag(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetJT4RelayStatus(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetExtD(const int32_t* ids, int32_t count, const SZExtD* param) override;
    int32_t SetExtE(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetExtF(const int32_t* ids, int32_t count, const SZDwordParam* param) override;
    int32_t SetExtG(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetHDMIDPSwitch(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetIsShowProductType(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetCustomProductType(const int32_t* ids, int32_t count, const SZCustomProductType* param) override;
    int32_t SetPrcPictureEnable(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetExtH(const int32_t* ids, int32_t count, const SZExtH* param) override;
    int32_t Reserved3() override { return 0; }
    int32_t Reserved4() override { return 0; }
    int32_t Reserved5() override { return 0; }
    int32_t Reserved6() override { return 0; }
    int32_t Reserved7() override { return 0; }
    int32_t Reserved8() override { return 0; }
    int32_t SetExtI(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t SetExtJ(const int32_t* ids, int32_t count, const SZByteParam* param) override;
    int32_t WriteFlashDataBlock(int32_t number, const SFlashDataBlock* block) override;
    int32_t ReadFlashDataBlock(int32_t number, SFlashDataBlock* block) override;

    // --- IProcessorZUpgrade ---
    int32_t UpgradeProgram(int32_t number, const SZUpgradeParam* param) override;
    int32_t UpgradeBoardProgram(int32_t number, const SZBoardUpgradeParam* param) override;
    int32_t SelectUpgradeTargets(int32_t number, const SZUpgradeTargets* param) override;
    int32_t ReadBoardProgram(int32_t number, SZReadProgramParam* param) override;
    int32_t WriteProgramMark(int32_t number, SZProgramMarkParam* param) override;

    // Asks processor `number` for its checked control block (0x01 0x25 and
    // zeros; the analyser puts the CRC-32 into the last four bytes).
    virtual int32_t SendCheckedControl(int32_t number);

    // One row of the setting table.
    struct SSettingRow {
        EZSetting op;
        const char* name;
        uint32_t code;
        uint8_t subCode;
        int32_t length;          // payload bytes
        bool takesRecord;        // false: the operation has no parameter record
        // Appends the payload; 0, or the result that refuses the record.
        int32_t (*write)(const void* record, tq::ByteWriter& w);
    };
    // The row of an operation (null for Count).
    static const SSettingRow* SettingRow(EZSetting op);

    // The values of the two commands that take no parameter.
    static constexpr uint8_t kBatchFinishedValue = 1;
    static constexpr uint8_t kTakeSwitchValue = 1;

    // The 10-byte head of the flash access commands: unit, sub-function,
    // address, length.
    static std::vector<uint8_t> FlashHead(uint8_t unit, uint8_t sub, uint32_t address, uint32_t length);
    // 0x805A: the head with `length`, then the data.
    int32_t SendFlashWrite(int32_t number, uint8_t unit, uint8_t sub, uint32_t address, const uint8_t* data,
                           uint32_t length, uint8_t flags);
    // 0x805C: the head, then the check word.
    int32_t SendFlashFinish(int32_t number, uint8_t unit, uint8_t sub, uint32_t address, uint32_t length,
                            uint32_t checkWord, uint8_t flags);

    // Waits for the processors to confirm a whole-range erase: detections
    // until the watched list entries carry bit 5, within 2000 ms per block.
    // `elapsed` advances with the time spent (milliseconds).
    bool WaitProgramStatus(int32_t number, int32_t progressTotal, int32_t& elapsed, uint32_t blocks, uint8_t unit,
                           int32_t pollCount, bool strict);

    int32_t UpgradeProgramWorker(int32_t number, const SZUpgradeParam& p);
    int32_t UpgradeBoardProgramWorker(int32_t number, const SZBoardUpgradeParam& p,
                                      const std::vector<SZBoardTarget>& targets);
    int32_t ReadBoardProgramWorker(int32_t number, SZReadProgramParam* p);

private:
    // Checks the record, writes the payload and sends it with flags 1.
    int32_t SendSetting(EZSetting op, const void* record, const int32_t* ids, int32_t count);
    CProcessorZInfo* ZInfo() const;
    // The detect query (0x8000) with the selector; the reply's bytes in `reply`.
    int32_t QueryDetect(int32_t number, uint16_t selector, std::vector<uint8_t>& reply);
    void ClearCardData();
    // Progress of kind 18: `elapsed` of `total` milliseconds (none for a total of 0 or below).
    void Progress(int64_t elapsed, int64_t total);
    // Listed processors whose record has a list B entry of the board kind
    // with `bit` set (and index 0 when `indexZero`); a missing record ends the count.
    int32_t CountBoardStatus(const std::vector<SZBoardTarget>& targets, uint8_t boardKind, uint8_t bit,
                             bool indexZero);

    COperationTable* m_pTable;
    CLongOperationLauncher m_launcher; // last: joined before the rest goes
};
