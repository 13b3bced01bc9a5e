#pragma once
// Operations of a V-family device set: the queries that fill the V
// information (processor, board, input, output and screen-group blocks),
// the detection of the whole device, one at a time along the cascade or all
// at once by broadcast, and the pacing delay. Frames go through the device
// set's command path; the V analyser wraps them.
//
// Three shapes cover every exchange: a query of one info code to one
// processor (a 112-byte query block, the reply handed to that code's
// parser), one command to one processor, and one command to a list of
// processors. Each query builds its request and reply in buffers of its
// own, so an upgrade worker polling a processor and a caller detecting on
// another thread never share them.
//
// The flash of a processor's boards is reached through one 23-byte flash
// access header (erase, write, word write, reads); board programs are
// upgraded by the workers of IProcessorVUpgrade, long operations of kind 18.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <algorithm>

#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IProcessorVUpgrade.h"
#include "TQHVNDevice/ResultCodes.h"
#include "core/LongOperationLauncher.h"
#include "processor/base/ProcessorOP.h"

class CHwProcessorInfo;
class COperationTable;
class CProcessorVInfo;
struct SCmdReply;

// The flash access header's fields.
struct SVFlashAccess {
    uint16_t slot = 0;
    uint8_t boardType = 0;
    uint8_t variant = 0;
    uint8_t programKind = 2;
    uint8_t programIndex = 0;
    uint8_t subCommand = 0;
    uint32_t address = 0;
    uint32_t length = 0;
};

class CProcessorVOP : public CProcessorOP, public IProcessorVOP, public IProcessorVUpgrade {
public:
    static constexpr int32_t kQueryBlockLength = 112;
    static constexpr int32_t kReplyCapacity = 4096;
    static constexpr uint32_t kCmdQuery = 0x8099;
    static constexpr uint32_t kCmdBroadcastQuery = 0x0001;
    static constexpr uint32_t kCmdWebInfo = 0x80C4;
    static constexpr uint32_t kCmdDelay = 0x80;
    static constexpr int32_t kQueryTimeoutMs = 100;
    static constexpr int32_t kWebTimeoutMs = 500;
    static constexpr int32_t kBroadcastTimeoutMs = 500;
    static constexpr int32_t kBroadcastItemTimeoutMs = 50;
    // A query the processor did not answer in time is asked again, this
    // many times in all at most: on a shared LAN a datagram is sometimes
    // lost or late, and a query asked again is answered by the late answer
    // as well (the basic information, whose silence tells a processor gone,
    // twice at most).
    static constexpr int kQueryAttempts = 3;
    static constexpr int kBasicInfoAttempts = 2;
    // A query of a short wait is asked again until its sendings have waited
    // this long in all: an answer 100 ms late each way still comes in time.
    static constexpr int32_t kLateAnswerWindowMs = 250;
    static int QueryAttempts(int32_t timeoutMs)
    {
        return std::max(kQueryAttempts, int((kLateAnswerWindowMs + timeoutMs - 1) / std::max(timeoutMs, 1)));
    }
    // A result that tells the query went unanswered in time.
    static bool IsUnanswered(int32_t result)
    {
        return result == hvn::E_REPLY_INCOMPLETE || result == hvn::E_REPLY_TIMEOUT;
    }
    // Sequential detection asks processor indexes 0 to 31 at most.
    static constexpr uint32_t kMaxChainLength = 32;

    using QueryBlock = std::array<uint8_t, kQueryBlockLength>;

    static constexpr int32_t kFlashHeaderLength = 23;
    static constexpr uint32_t kCmdFlashErase = 0x8059;
    static constexpr uint32_t kCmdFlashWrite = 0x805A;
    static constexpr uint32_t kCmdFlashRead = 0x805B;
    static constexpr uint32_t kCmdBoardFlash = 0x0006;
    static constexpr uint32_t kCmdUpgrade = 0x9F;
    static constexpr int32_t kFlashReadTimeoutMs = 300;

    // `table` null: the device manager's table of long operations.
    CProcessorVOP(CDeviceInfo* info, CDeviceSetIO* io, COperationTable* table = nullptr);
    ~CProcessorVOP() override;

    IProcessorVOP* GetProcessorVOP() override { return this; }
    IProcessorVUpgrade* GetProcessorVUpgrade() override { return this; }
    using CProcessorOP::DetectAll;
    using CProcessorOP::DetectOne;
    // Classes 17 and 18: the processors pause themselves (command 0x80 to
    // all); any other class: the calling thread sleeps (clock seam).
    void InsertDelay(int32_t milliseconds) override;

    // --- processor queries ---
    int32_t DetectSimpleInfo(uint32_t processor) override;
    int32_t DetectBasicInfo(uint32_t processor) override;
    int32_t DetectNetInfo(uint32_t processor) override;
    int32_t DetectVSyncInfo(uint32_t processor) override;
    int32_t DetectPortGroupInfo(uint32_t processor) override;
    int32_t DetectRegularExtraInfo(uint32_t processor) override;
    int32_t DetectAllInputVideoInfo(uint32_t processor) override;
    int32_t DetectInputVideoInfo(uint32_t processor, uint32_t mode, uint32_t flags, int32_t slot) override;
    int32_t DetectInputVideoNameInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectInputVideoSignalInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectInputVideoClipInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectInputVideoSubtitleInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectInputVideoLogoInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectInputVideoEDIDInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectInputVideoColorInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectInputVideoBalancedInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectOneInputVideoAllInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectAllOutputVideoInfo(uint32_t processor) override;
    int32_t DetectOutputVideoSignalInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectOutputVideoNameInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectAllBoardVersionInfo(uint32_t processor) override;
    int32_t DetectVersionInfo(uint32_t processor, int32_t slot) override;
    int32_t DetectAllBoardTemperatureInfo(uint32_t processor) override;
    int32_t DetectAllBoardExtraInfo(uint32_t processor) override;
    int32_t DetectAllOutputPortInfo(uint32_t processor) override;
    int32_t DetectGroupVaildCountForBuildObject(uint32_t processor) override;
    int32_t DetectCurrentGroupTotalInfo(uint32_t processor) override;
    int32_t DetectOneGroupTotalInfo(uint32_t processor, int32_t group) override;
    // Every group of the list: a failing one is asked once more, then the
    // walk goes on; the result is the last failure, else the last result.
    int32_t DetectAllGroupTotalInfo(uint32_t processor) override;
    int32_t DetectAllScreenGroupNameInfo(uint32_t processor) override;
    int32_t DetectScreenGroupNameInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupEDIDInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupSubtitleInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupLogoInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupColorInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupExactColorInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupHdrInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupCuttingLineInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenStateInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupExtraInfo1(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupExtraInfo2(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupExtraInfo3(uint32_t processor, int32_t group) override;
    int32_t DetectGroupSplicePortInfo(uint32_t processor, int32_t group, uint32_t flags) override;
    int32_t DetectScreenGroupLayerInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupSceneTotalInfo(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupPresetSceneName(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupPresetSceneContent(uint32_t processor, int32_t group) override;
    int32_t DetectScreenGroupSceneOptionInfo(uint32_t processor, int32_t group) override;
    int32_t DetectOtherInfo(uint32_t processor) override;
    int32_t DetectBoardCountInfo(uint32_t processor) override;
    // Reply into the caller's buffer, never past *length; a reply shorter
    // than its 4-byte CRC gives 0xE0830013, a CRC that does not match 0xE0830037.
    int32_t DetectWebInfo(uint32_t processor, uint8_t* buffer, int32_t* length) override;

    // --- device detection ---
    int32_t DetectAll(const SDetectParam* param) override;
    int32_t DetectOne(uint32_t processor, const uint32_t* mode) override;

    // --- settings ---
    // Processor settings.
    int32_t SetNetInfo(uint32_t processor, const SVNetSetting* record) override;
    int32_t SetName(uint32_t processor, const SVNameSetting* record) override;
    int32_t SetLoginFlag(uint32_t processor, const uint8_t* enabled) override;
    int32_t SetUserInfo(uint32_t processor, const SVUserSetting* record) override;
    int32_t SetDateTime(const int32_t* processors, int32_t count, const SVDateTime* record) override;
    int32_t SetVSyncSource(uint32_t processor, const uint32_t* source) override;
    int32_t SetVSyncInputSignal(uint32_t processor, const SVInputRef* input) override;
    int32_t SetVSyncTimeInterval(uint32_t processor, const uint32_t* interval) override;
    int32_t SetVSyncInputSignalEx(uint32_t processor, const SVInputRef* input) override;
    int32_t SetSystemParam1(uint32_t processor, const uint8_t* value) override;
    int32_t SetSystemParam2(uint32_t processor, const uint8_t* value) override;
    int32_t SetSystemParam3(uint32_t processor, const uint8_t* value) override;
    int32_t SetSystemParam4(uint32_t processor, const uint8_t* value) override;
    int32_t SetSystemParam5(uint32_t processor, const uint8_t* value) override;
    int32_t SetSystemParam6(uint32_t processor, const uint16_t* value) override;
    int32_t SetSystemParam7(uint32_t processor, const SVSystemParam7* record) override;
    int32_t SetSystemParam8(uint32_t processor, const SVSystemParam8* record) override;
    int32_t SaveSettings(const int32_t* processors, int32_t count) override;
    int32_t SetRestoreFactorySet(const int32_t* processors, int32_t count) override;
    int32_t SetBatchOperation(uint32_t processor) override;
    int32_t SetBatchOperationFlag(uint32_t processor) override;
    int32_t SetLayoutFromProcessor(const int32_t* processors, int32_t count,
                                           const SVLayoutFromProcessor* record) override;
    int32_t SetVideoAbnormalCloseOut(const int32_t* processors, int32_t count, const uint8_t* value) override;
    int32_t SetPortGroupEnable(uint32_t processor, const uint8_t* value) override;
    int32_t SetPortGroupName(uint32_t processor, const SVPortGroupTextList* list) override;
    int32_t SetPortGroupPortFlag(uint32_t processor, const SVPortGroupTextList* list) override;
    int32_t SetPortGroupBright(uint32_t processor, const SVPortGroupValueList* list) override;
    int32_t SetVideoBitDepth(uint32_t processor, const uint8_t* depth) override;
    int32_t SetVideoOption(uint32_t processor, const uint8_t* value) override;

    // Input settings.
    int32_t SetInputVideoName(uint32_t processor, const SVInputName* record) override;
    int32_t SetInputVideoClipSwitch(uint32_t processor, const SVInputByte* record) override;
    int32_t SetInputVideoClip(uint32_t processor, const SVInputClip* record) override;
    int32_t SetInputVideoEDID(uint32_t processor, const SVInputEdid* record) override;
    int32_t SetInputVideoNoDelay(uint32_t processor, const SVInputByte* record) override;
    int32_t SetInputVideoGrayExpand(uint32_t processor, const SVInputByte* record) override;
    int32_t SetInputVideoSubtitleParam(uint32_t processor, const SVInputSubtitle* record) override;
    int32_t SetInputVideoSubtitleCoordinate(uint32_t processor, const SVInputPosition* record) override;
    int32_t SetInputVideoSubtitleSwitch(uint32_t processor, const SVInputByte* record) override;
    int32_t SetInputVideoLogoCoordinate(uint32_t processor, const SVInputPosition* record) override;
    int32_t SetInputVideoLogoSwitch(uint32_t processor, const SVInputByte* record) override;
    int32_t SetInputVideoBright(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoColorTemperatureSwitch(uint32_t processor, const SVInputByte* record) override;
    int32_t SetInputVideoColorTemperature(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoColorRed(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoColorGreen(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoColorBlue(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoHue(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoSaturation(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoLuminanceCompensation(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoContrast(uint32_t processor, const SVInputContrast* record) override;
    int32_t SetInputVideoBalance(uint32_t processor, const SVInputBalance* record) override;
    // Option groups; `processor` -1: every processor (the all-inputs ones).
    int32_t SetInputVideoExtA1(uint32_t processor, const SVInputExtA1* record) override;
    int32_t SetInputVideoExtA2(uint32_t processor, const SVInputValue16* record) override;
    int32_t SetInputVideoExtA3(uint32_t processor, const SVInputExtA3* record) override;
    int32_t SetInputVideoExtA4(uint32_t processor, const SVInputByte* record) override;
    int32_t SetInputVideoExtB1(uint32_t processor, int32_t slot, int32_t input, int32_t all) override;
    int32_t SetInputVideoExtB2(uint32_t processor, const SVInputExtB2* record) override;
    int32_t SetInputVideoExtB3(uint32_t processor, const SVInputExtB3* record) override;
    int32_t SetInputVideoExtB5(uint32_t processor, const SVInputExtB5* record) override;
    int32_t SetInputVideoExtB4(uint32_t processor, const SVInputExtB4* record) override;
    int32_t SetInputVideoExtC1(uint32_t processor, int32_t slot, int32_t input) override;
    int32_t SetInputVideoExtC2(uint32_t processor, const SVInputExtC2* record) override;
    int32_t SetInputVideoExtC3(uint32_t processor, const SVInputExtC3* record) override;
    int32_t SetInputVideoExtC6(uint32_t processor, const SVInputExtC6* record) override;
    int32_t SetInputVideoExtC4(uint32_t processor, const SVInputExtC2* record) override;
    int32_t SetInputVideoExtC5(uint32_t processor, const SVInputExtC5* record) override;

    // Output and port settings.
    int32_t SetOutputVideoName(uint32_t processor, const SVOutputName* record) override;
    int32_t SetPortControlArea(uint32_t processor, const SVPortArea* record) override;
    int32_t SetOutputPortBackUp(uint32_t processor, const SVPortBackup* record) override;
    int32_t SetComplexLayout(uint32_t processor, SVComplexLayout* record) override;
    int32_t SetMultiPortControlArea(uint32_t processor, const SVPortAreaList* list) override;

    // Preset scenes.
    int32_t SavePresetScene(uint32_t processor, const SVScene* record) override;
    int32_t LoadingPresetScene(uint32_t processor, const SVScene* record) override;
    int32_t SetPresetSceneName(uint32_t processor, const SVSceneName* record) override;
    int32_t DeletePresetScene(uint32_t processor, const SVScene* record) override;
    int32_t SetPresetSceneColor(uint32_t processor, const SVSceneColor* record) override;
    int32_t SetScreenGroupSceneOption1(uint32_t processor, const SVSceneOption* record) override;
    int32_t SetScreenGroupSceneOption2(uint32_t processor, const SVSceneOption* record) override;
    int32_t SetScreenGroupSceneValue(uint32_t processor, const SVSceneValue* record) override;
    int32_t SetScreenGroupSceneTable(uint32_t processor, const SVSceneTable* record) override;
    int32_t SetScreenGroupSceneRecord(uint32_t processor, const SVSceneRecord* record) override;
    int32_t SetScreenGroupSceneRecordValues(uint32_t processor, const SVSceneRecordValues* record) override;

    // Screen-group display, layers and overlays.
    int32_t SetScreenGroupCuttingLineSwitch(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetScreenGroupCuttingLineCoordinate(uint32_t processor, const SVGroupCuttingLine* record) override;
    int32_t SetScreenGroupCuttingLineSwitchEx(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetScreenGroupCuttingLineCoordinateEx(uint32_t processor, const SVGroupCuttingLine* record) override;
    int32_t SetScreenOnOrOff(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetScreenLockScreen(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetScreenTestMode(uint32_t processor, const SVGroupTestMode* record) override;
    int32_t SetScreenTestModeRGB(uint32_t processor, const SVGroupTestColor* record) override;
    int32_t SetScreenGroupSeamsSwitch(uint32_t processor, const SVGroupSeams* record) override;
    int32_t SetScreenGroupSeamsCrosshair(uint32_t processor, const SVGroupCrosshair* record) override;
    int32_t SetScreenGroupCameraCorrect(uint32_t processor, const SVGroupCameraCorrect* record) override;
    int32_t SetInputLayerVideoSource(uint32_t processor, const SVLayerSource* record) override;
    int32_t SetInputLayerCoordinate(uint32_t processor, const SVLayerCoordinate* record) override;
    int32_t SetInputLayerOriginalCoordinate(uint32_t processor, const SVGroupRect* record) override;
    int32_t DeleteInputLayer(uint32_t processor, const SVLayerRef* record) override;
    int32_t ChangeWindowOrder(uint32_t processor, const SVWindowOrder* record) override;
    int32_t SetScreenGrounpSubtitleParam(uint32_t processor, const SVGroupSubtitle* record) override;
    int32_t SetScreenGroupSubtitleCoordinate(uint32_t processor, const SVGroupSubtitlePosition* record) override;
    int32_t SetScreenGroupSubtitleSwitch(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetScreenGroupLogoCoordinate(uint32_t processor, const SVGroupValue32* record) override;
    int32_t SetScreenGroupLogoSwitch(uint32_t processor, const SVGroupByte* record) override;

    // Screen-group picture, name and outputs.
    int32_t SetScreenGroupBright(const int32_t* processors, int32_t count, const SVGroupValue16* record) override;
    int32_t SetScreenGroupColorTemperatureSwitch(const int32_t* processors, int32_t count,
                                                 const SVGroupByte* record) override;
    int32_t SetScreenGroupColorTemperature(const int32_t* processors, int32_t count,
                                           const SVGroupValue16* record) override;
    int32_t SetScreenGroupColorRed(uint32_t processor, const SVGroupValue16* record) override;
    int32_t SetScreenGroupColorGreen(uint32_t processor, const SVGroupValue16* record) override;
    int32_t SetScreenGroupColorBlue(uint32_t processor, const SVGroupValue16* record) override;
    int32_t SetScreenGroupTone(uint32_t processor, const SVGroupValue16* record) override;
    int32_t SetScreenGroupSaturation(uint32_t processor, const SVGroupValue16* record) override;
    int32_t SetScreenGroupBrightCompensation(uint32_t processor, const SVGroupValue16* record) override;
    int32_t SetScreenGroupBrightContrast(uint32_t processor, const SVGroupValue16* record) override;
    int32_t SetScreenLowBright(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetExactColorEnable(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetExactColorOutSpaceMode(uint32_t processor, const SVGroupValue32* record) override;
    int32_t SetExactColorOutSpaceCustomColor(uint32_t processor, const SVGroupColorData* record) override;
    int32_t SetExactColorLCPColorMode(uint32_t processor, const SVGroupValue32* record) override;
    int32_t SetExactColorLCPMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record) override;
    int32_t SetExactColorLCBColorMode(uint32_t processor, const SVGroupValue32* record) override;
    int32_t SetExactColorLCBStandColorSpace(uint32_t processor, const SVGroupValue32* record) override;
    int32_t SetExactColorLCBLuminance(uint32_t processor, const SVGroupValue32* record) override;
    int32_t SetExactColorLCBMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record) override;
    int32_t SetHdrMode(uint32_t processor, const SVGroupValue32* record) override;
    int32_t SetHdrDynamicCalibra(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetScreenGroupName(uint32_t processor, const SVGroupName* record) override;
    int32_t SetScreenGroupEDID(uint32_t processor, const SVGroupEdid* record) override;
    int32_t SetScreenGroupSwitchover(uint32_t processor, const SVGroupRef* record) override;
    int32_t SetScreenGroupCanvas(uint32_t processor, const SVGroupCanvas* record) override;
    int32_t SetScreenGroupCanvasSwitch(uint32_t processor, const SVGroupByte* record) override;
    int32_t SetScreenGroupCanvasEx(uint32_t processor, const SVGroupCanvasEx* record) override;
    int32_t SetScreenGroupOutputSplice(uint32_t processor, const SVGroupOutputSplice* record) override;
    int32_t SetScreenGroupOutputName(uint32_t processor, const SVGroupOutputName* record) override;
    int32_t SetScreenGroupOutputSignal(uint32_t processor, const SVGroupOutputSignal* record) override;
    int32_t SetScreenGroupOutputCoordinate(uint32_t processor, const SVGroupRect* record) override;

    int32_t SetWebParam(uint32_t processor, const SVWebParam* record) override;
    // The data block in the flash of the processor's first board of class 1,
    // framed as SFlashDataBlock's comment gives. 1: the processor has no
    // such board (nothing sent). Reading: the record's length on input is
    // the capacity of its buffer; a stored block longer than that, or one
    // whose CRC does not match, gives E_FAIL with buffer and record unchanged.
    // --- flash data block ---
    int32_t WriteFlashDataBlock(uint32_t processor, const SFlashDataBlock* record) override;
    int32_t ReadFlashDataBlock(uint32_t processor, SFlashDataBlock* record) override;

    // --- board program upgrade ---
    int32_t EraseBoardProgram(uint32_t processor, const SVUpgradeParam* param) override;
    int32_t UpgradeBoardProgram(uint32_t processor, const SVUpgradeParam* param) override;
    int32_t WriteBoardProgram(uint32_t processor, const SVUpgradeParam* param) override;
    // A status byte (0 erase finished, 1 check finished, 2 check passed,
    // 3 write finished) of a board's program entry, after refreshing the
    // board's versions; 0 when the refresh fails or there is no entry.
    uint8_t GetBoardProgramFlag(uint32_t processor, uint32_t slot, uint32_t programKind, uint32_t programIndex,
                                int32_t flag);

    // --- flash access ---
    static std::vector<uint8_t> FlashHeader(const SVFlashAccess& access);
    int32_t SendFlashErase(uint32_t processor, const SVFlashAccess& access);
    int32_t SendFlashWrite(uint32_t processor, const SVFlashAccess& access, const uint8_t* data);
    // The reply (at most `capacity` bytes) into `reply`.
    int32_t QueryFlashRead(uint32_t processor, const SVFlashAccess& access, uint8_t* reply, int32_t capacity);

    // --- the class's own queries ---
    virtual int32_t DetectExtraInfo(uint32_t processor);
    virtual int32_t DetectInputVideoExtraInfo1(uint32_t processor, int32_t slot);
    virtual int32_t DetectInputVideoExtraInfo2(uint32_t processor, int32_t slot);
    virtual int32_t DetectInputVideoExtraInfo3(uint32_t processor, int32_t slot);
    virtual int32_t DetectOutputNetPortInfo1(uint32_t processor, const uint8_t* boardAddress);
    virtual int32_t DetectOutputNetPortInfo2(uint32_t processor, const uint8_t* boardAddress);
    virtual int32_t DetectOutputNetPortInfo3(uint32_t processor, const uint8_t* boardAddress);
    int32_t DetectInputListInfo(uint32_t processor);
    int32_t DetectOutputListInfo(uint32_t processor);
    int32_t DetectScreenGroupListInfo(uint32_t processor);
    int32_t DetectScreenGroupSceneListInfo(uint32_t processor, int32_t group);

    // --- the three exchange shapes and their helpers ---
    // A query block with the info code in byte 6, all else zero.
    static QueryBlock MakeQueryBlock(uint8_t infoCode);
    // One query of `block` to `processor`; the reply goes to the parser of
    // `infoCode`. A failed exchange is returned as it is and parses nothing.
    int32_t Query(uint32_t processor, uint8_t infoCode, const QueryBlock& block);
    // A query of one info code without parameters: the exchange's result
    // (the reply is not parsed).
    int32_t QueryInfoCode(uint32_t processor, uint8_t infoCode);
    // One command to one processor.
    int32_t SendToProcessor(uint32_t processor, uint32_t cmd, const void* payload, int32_t length,
                            uint8_t subCommand = 0, uint8_t flags = 0);
    // One command to a list of processors ({-1}: all).
    int32_t SendToList(uint32_t cmd, const void* payload, int32_t length, const int32_t* processors,
                       int32_t count, uint8_t flags = 0);
    // Byte-wide payload values, checked in payload order before anything is
    // sent: the first above 255 gives 0xE0830251.
    static int32_t PackBytes(const std::vector<uint32_t>& values, std::vector<uint8_t>& out);
    // Values that travel in 16 bits, checked before anything is sent: 0 when
    // every one fits, else 0xE0830251 (a wrapped value would set another).
    static int32_t CheckWords(std::initializer_list<int64_t> values);
    // The 6-byte address of an input (or output) record: board slot
    // (16 bits), then the low byte of board type, variant, port type and
    // number. 0xE083024E when the processor has no such input or output.
    int32_t InputAddress(uint32_t processor, int32_t slot, int32_t input, uint8_t address[6]);
    int32_t OutputAddress(uint32_t processor, int32_t slot, int32_t output, uint8_t address[6]);

    // Screen-group settings. A row gives a setter's command, sub-command,
    // flags and payload length, and for the rows of one group value how the
    // value follows the group byte.
    enum class EGroupFill : uint8_t {
        None,         // the setter builds the payload itself
        Switch,       // 1 when the byte is non-zero, else 0
        Byte,         // the byte
        InvertLowBit, // the byte with its lowest bit inverted
        Word,         // 16 bits
        NarrowByte,   // a 32-bit value, refused above 255
        NarrowWord,   // a 32-bit value, refused above 65535
        Long,         // 32 bits
    };
    struct SGroupRow {
        uint16_t cmd;
        uint8_t sub;
        uint8_t flags;
        uint16_t length;
        EGroupFill fill;
    };

    // The processors that answered the last broadcast detection, in reply order.
    const std::vector<uint32_t>& AnsweredProcessors() const { return m_answered; }

private:
    CProcessorVInfo* VInfo() const { return m_pV; }
    CHwProcessorInfo* Record(uint32_t processor) const;
    // One query exchange of `block`; `reply` holds what arrived (nothing on failure).
    int32_t Exchange(uint32_t processor, const QueryBlock& block, std::vector<uint8_t>& reply);
    int32_t ParseReply(uint32_t processor, uint8_t infoCode, const std::vector<uint8_t>& reply);
    void ClearCardData();

    // Board-level query of the board at `slot`: the present test where asked,
    // the board address from the board list, then the query.
    int32_t BoardQuery(uint32_t processor, int32_t slot, uint8_t infoCode, bool presentTest,
                       int32_t unknownProcessor);
    int32_t AddressQuery(uint32_t processor, uint8_t infoCode, const uint8_t* boardAddress);
    int32_t AllBoardsQuery(uint32_t processor, uint8_t infoCode, bool countFirst);
    // Group-form query; `checkRange` refuses a group above 255, else its low byte is sent.
    int32_t GroupQuery(uint32_t processor, int32_t group, uint8_t infoCode, bool checkRange);
    int32_t SplicePortQueries(uint32_t processor, int32_t group, uint8_t infoCode, int32_t count, int32_t batch);
    int32_t FullSeries(uint32_t processor, bool outputByMark, bool* anyFailed, int32_t* groupResult);
    int32_t DetectOneMode4(uint32_t processor);

    // Broadcast detection.
    int32_t BroadcastQuery(uint8_t infoCode, const QueryBlock& block, int32_t timeoutMs, bool basic);
    int32_t BroadcastBasicInfo();
    int32_t BroadcastCode(uint8_t infoCode);
    int32_t BroadcastBoards(uint32_t boardKind, const std::vector<uint8_t>& codes);
    int32_t BroadcastScreenGroups();
    int32_t DetectAllSequential(uint32_t mode, bool clearFirst);
    int32_t DetectAllBroadcast(uint32_t mode, bool clearFirst);

    // Settings.
    // 0 when the V and the device information exist, else 0xE0830040.
    int32_t SettingsReady() const;
    int32_t SceneReady(const void* record, int32_t group, bool checkGroup) const;
    int32_t SendPayload(uint32_t processor, uint32_t cmd, const std::vector<uint8_t>& payload, uint8_t subCommand = 0,
                        uint8_t flags = 0);
    int32_t SendPayloadToList(const int32_t* processors, int32_t count, uint32_t cmd,
                              const std::vector<uint8_t>& payload, uint8_t flags);
    int32_t VSyncInput(uint32_t processor, const SVInputRef* input, uint32_t cmd);
    int32_t SystemParam(uint32_t processor, uint8_t number, const std::vector<uint8_t>& payload);
    int32_t SystemParamByte(uint32_t processor, uint8_t number, const uint8_t* value);
    int32_t PortGroupTexts(uint32_t processor, const SVPortGroupTextList* list, uint32_t cmd);
    int32_t SceneNumberCommand(uint32_t processor, const SVScene* record, uint32_t cmd);
    // A named input setting: the input address, then `tail`; `valueCheck`
    // (0 or a refusal) counts after the input look-up.
    int32_t NamedInput(uint32_t processor, const void* record, int32_t slot, int32_t input, uint32_t cmd,
                       const std::vector<uint8_t>& tail, int32_t valueCheck = 0);
    enum class EAllInputs { None, SkipLookup, AfterLookup };
    // An input option (commands 0x044B-0x044D, flags 2).
    int32_t InputOption(uint32_t processor, const void* record, int32_t slot, int32_t input, EAllInputs kind,
                        bool all, uint32_t cmd, uint8_t sub, const std::vector<uint8_t>& tail);
    // EDID flag word of the input and group EDID settings: bit 0 for a
    // 10-bit, bit 1 for a 12-bit depth, bit 8 when `m` is 1, bit 11 for the
    // switch, bit 12 for mode 1, bit 13 for mode 2.
    static uint16_t EdidFlagWord(uint32_t bitDepth, uint32_t m, uint8_t enabled, uint32_t mode);

    // 0 when a group setting may go on: the V information (and, where asked,
    // the device information) exists, else 0xE0830040; a null record 0xE0830001.
    int32_t GroupReady(const void* record, bool needDevice = false) const;
    // The bytes of `head` (group index first), each refused above 255, then
    // `tail`, zero-filled to the row's length, to one processor.
    int32_t GroupSend(uint32_t processor, const SGroupRow& row, const std::vector<uint32_t>& head,
                      const std::vector<uint8_t>& tail = {});
    // The cutting-line coordinates (two rows share the payload).
    int32_t GroupCuttingLine(uint32_t processor, const SVGroupCuttingLine* record, const SGroupRow& row);
    // A position and a size, two 32-bit numbers each.
    static std::vector<uint8_t> RectBytes(const SVPoint& position, const SVExtent& size);
    // The group byte and a value filled as the row says.
    static int32_t GroupValuePayload(int32_t group, uint32_t value, const SGroupRow& row,
                                     std::vector<uint8_t>& payload);
    // A group-and-value record to one processor, or to a list of processors
    // (these also need the device information).
    template <class Record>
    int32_t GroupValue(uint32_t processor, const Record* record, const SGroupRow& row)
    {
        if (const int32_t rc = GroupReady(record))
            return rc;
        std::vector<uint8_t> payload;
        if (const int32_t rc = GroupValuePayload(record->group, record->value, row, payload))
            return rc;
        return SendPayload(processor, row.cmd, payload, row.sub, row.flags);
    }
    template <class Record>
    int32_t GroupListValue(const int32_t* processors, int32_t count, const Record* record, const SGroupRow& row)
    {
        if (const int32_t rc = GroupReady(record, true))
            return rc;
        std::vector<uint8_t> payload;
        if (const int32_t rc = GroupValuePayload(record->group, record->value, row, payload))
            return rc;
        return SendPayloadToList(processors, count, row.cmd, payload, row.flags);
    }

    // Flash data block and upgrades.
    int32_t DataBlockBoard(uint32_t processor, SVFlashAccess* access);
    int32_t CheckUpgrade(uint32_t processor, const SVUpgradeParam& param, bool withImage, int32_t padding) const;
    int32_t LaunchUpgrade(uint32_t processor, const SVUpgradeParam* param, int32_t (CProcessorVOP::*worker)(
                                                                                uint32_t, const SVUpgradeParam&));
    int32_t EraseBoardProgramWorker(uint32_t processor, const SVUpgradeParam& param);
    int32_t WriteBoardProgramWorker(uint32_t processor, const SVUpgradeParam& param);
    int32_t UpgradeBoardProgramWorker(uint32_t processor, const SVUpgradeParam& param);

    CProcessorVInfo* m_pV = nullptr;
    std::vector<uint32_t> m_answered;
    CLongOperationLauncher m_launcher; // last: joined before the rest goes
};
