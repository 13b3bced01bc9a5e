/*
 * Takes the place of a V-family operations view so that a test can see which operation was
 * requested and with which arguments, without a device. Every slot ends in the private Log, which
 * appends to log and returns result, so one value steers the outcome of all of them. The two
 * whole-processor detection slots first store a copy of their input in calls, which stays readable
 * after the caller's record is gone. Nothing is validated and no setting is remembered: a Set call
 * does not influence a later Detect call. Neither container is cleared here, so a test that reuses
 * the object has to clear them itself.
 */
#pragma once
// A recording V-family operations view: every slot logs its name and
// arguments (support/CallLog.h) into `log` and answers `result`. DetectAll
// and DetectOne also keep what they received in `calls`, for tests of code
// that only dispatches to them. When IProcessorVOP grows, add the new slots
// here the same way.
#include <cstdint>
#include <vector>

#include "TQHVNDevice/IProcessorVOP.h"
#include "support/CallLog.h"

namespace tqtest {

// The class is not final, so a test can derive from it and override single slots, for example to
// answer differently per processor. Log is private, so such an override has to call log.Add and
// return a value itself, or call the base slot. The override keyword on each slot makes the
// compiler reject one whose signature no longer matches the interface.
class CFakeProcessorVOP : public IProcessorVOP {
public:
    // One detection request, copied by value. Which fields carry meaning depends on all: when it
    // is true only param was given, and processor and mode keep their zero defaults; when it is
    // false processor was given, and mode and param are filled if the mode pointer was not null.
    struct SCall {
        bool all = false;
        uint32_t processor = 0;
        SDetectParam param{};
        uint32_t mode = 0;
    };
    // Holds DetectAll and DetectOne calls only, in call order, while log receives every slot. The
    // positions in the two therefore differ as soon as another slot is called: after SetName and
    // then DetectAll, the detection is calls[0] but the second entry added to log.
    std::vector<SCall> calls;
    CCallLog log;
    // Read at the time of each call and shared by all slots. A test of a failure in the middle of
    // a sequence has to change it between calls or override a slot.
    int32_t result = 0;

    // Copies the record into calls and then logs the pointer, so a test can check both the
    // contents and which object was passed. The call is recorded even when result stands for a
    // failure.
    int32_t DetectAll(const SDetectParam* param) override
    {
        SCall c;
        c.all = true;
        // A null param leaves the value-initialised record in place. In calls this looks the same
        // as a record holding only default values; the pointer handed to the log is what tells the
        // two apart.
        if (param)
            c.param = *param;
        calls.push_back(c);
        return Log(__func__, param);
    }
    // Leaves all false, which separates this entry from a DetectAll one. A call with processor 5
    // and a null mode is kept as all false, processor 5, mode 0 and a default param.
    int32_t DetectOne(uint32_t processor, const uint32_t* mode) override
    {
        SCall c;
        c.processor = processor;
        // Precondition for a non-null pointer: it must address the start of a complete
        // SDetectParam, because the whole record is read through it below. A pointer to a lone
        // uint32_t does not meet this. Null skips both copies.
        if (mode) {
            // The value is also kept separately so that a test can compare it without knowing the
            // record's layout. Both copies start at the same address, so mode equals the first
            // four bytes of param.
            c.mode = *mode;
            // The dispatch hands the mode field of a whole detection record.
            c.param = *reinterpret_cast<const SDetectParam*>(mode);
        }
        calls.push_back(c);
        return Log(__func__, processor, mode);
    }

    // From here on the slots only log and answer. A detection that would make a device report
    // something triggers no report here, so code waiting for one must be fed by the test through
    // another route.
    int32_t DetectSimpleInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectBasicInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectNetInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectVSyncInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectPortGroupInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectRegularExtraInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectAllInputVideoInfo(uint32_t processor) override { return Log(__func__, processor); }
    // The four values are logged in parameter order, so an expectation has to list processor,
    // mode, flags and slot in that sequence. A swap of mode and flags, both uint32_t, compiles
    // without complaint and shows up only in such a comparison.
    int32_t DetectInputVideoInfo(uint32_t processor, uint32_t mode, uint32_t flags, int32_t slot) override { return Log(__func__, processor, mode, flags, slot); }
    // The slot number is passed on unchecked: a negative or too large one is recorded like any
    // other and still answers result, so range checks in the calling code have to be asserted
    // through the log.
    int32_t DetectInputVideoNameInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectInputVideoSignalInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectInputVideoClipInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectInputVideoSubtitleInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectInputVideoLogoInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectInputVideoEDIDInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectInputVideoColorInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectInputVideoBalancedInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    // Produces a single entry under its own name. It does not call the narrower slot queries
    // above, so a test must not expect their names in the log as well.
    int32_t DetectOneInputVideoAllInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectAllOutputVideoInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectOutputVideoSignalInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectOutputVideoNameInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectAllBoardVersionInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectVersionInfo(uint32_t processor, int32_t slot) override { return Log(__func__, processor, slot); }
    int32_t DetectAllBoardTemperatureInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectAllBoardExtraInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectAllOutputPortInfo(uint32_t processor) override { return Log(__func__, processor); }
    // The logged name comes from __func__ and therefore has exactly this spelling. An expectation
    // in a test must use it too, and renaming the slot changes the logged text.
    int32_t DetectGroupVaildCountForBuildObject(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectCurrentGroupTotalInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectOneGroupTotalInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    // Asks for all groups with one call and leaves one entry, while a caller that loops over
    // DetectOneGroupTotalInfo leaves one per group. The log thus shows which way the code took.
    int32_t DetectAllGroupTotalInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectAllScreenGroupNameInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectScreenGroupNameInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupEDIDInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupSubtitleInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupLogoInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupColorInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupExactColorInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupHdrInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupOutputSpliceInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupCuttingLineInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenStateInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupExtraInfo1(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupExtraInfo2(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupExtraInfo3(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    // Besides DetectInputVideoInfo this is the other detection slot that takes flags; they follow
    // the group in the log.
    int32_t DetectGroupSplicePortInfo(uint32_t processor, int32_t group, uint32_t flags) override { return Log(__func__, processor, group, flags); }
    int32_t DetectScreenGroupLayerInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupSceneTotalInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupPresetSceneName(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupPresetSceneContent(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectScreenGroupSceneOptionInfo(uint32_t processor, int32_t group) override { return Log(__func__, processor, group); }
    int32_t DetectOtherInfo(uint32_t processor) override { return Log(__func__, processor); }
    int32_t DetectBoardCountInfo(uint32_t processor) override { return Log(__func__, processor); }
    // Neither buffer nor *length is written, also when result is 0. Code that goes on to parse the
    // buffer works on the bytes it put there itself, so a test should prepare both before the
    // call.
    int32_t DetectWebInfo(uint32_t processor, uint8_t* buffer, int32_t* length) override { return Log(__func__, processor, buffer, length); }
    // The record's address is passed on, not its fields, and this slot makes no copy as DetectAll
    // does. To check the contents, a test has to keep the record alive or override the slot and
    // copy it there.
    int32_t SetNetInfo(uint32_t processor, const SVNetSetting* record) override { return Log(__func__, processor, record); }
    int32_t SetName(uint32_t processor, const SVNameSetting* record) override { return Log(__func__, processor, record); }
    // The flag itself comes by pointer, so the argument handed to the log is its address. On and
    // off cannot be told apart by comparing pointers when the caller reuses one variable for both.
    int32_t SetLoginFlag(uint32_t processor, const uint8_t* enabled) override { return Log(__func__, processor, enabled); }
    int32_t SetUserInfo(uint32_t processor, const SVUserSetting* record) override { return Log(__func__, processor, record); }
    // This slot addresses several processors with one call: the pointer and count are logged side
    // by side, and the record applies to the list as a whole. One call leaves one entry, however
    // many processors it names. A count of 0 or a null list is accepted and recorded as well.
    int32_t SetDateTime(const int32_t* processors, int32_t count, const SVDateTime* record) override { return Log(__func__, processors, count, record); }
    int32_t SetVSyncSource(uint32_t processor, const uint32_t* source) override { return Log(__func__, processor, source); }
    int32_t SetVSyncInputSignal(uint32_t processor, const SVInputRef* input) override { return Log(__func__, processor, input); }
    int32_t SetVSyncTimeInterval(uint32_t processor, const uint32_t* interval) override { return Log(__func__, processor, interval); }
    // Takes the same record type as SetVSyncInputSignal, so passing the record to the wrong one of
    // the two still compiles. Only the logged name shows which was chosen.
    int32_t SetVSyncInputSignalEx(uint32_t processor, const SVInputRef* input) override { return Log(__func__, processor, input); }
    int32_t SetSystemParam1(uint32_t processor, const uint8_t* value) override { return Log(__func__, processor, value); }
    int32_t SetSystemParam2(uint32_t processor, const uint8_t* value) override { return Log(__func__, processor, value); }
    int32_t SetSystemParam3(uint32_t processor, const uint8_t* value) override { return Log(__func__, processor, value); }
    int32_t SetSystemParam4(uint32_t processor, const uint8_t* value) override { return Log(__func__, processor, value); }
    int32_t SetSystemParam5(uint32_t processor, const uint8_t* value) override { return Log(__func__, processor, value); }
    // Takes a 16-bit value, while parameters 1 to 5 take a byte. The pointer types differ, so the
    // compiler refuses a byte variable here instead of letting the callee read past it.
    int32_t SetSystemParam6(uint32_t processor, const uint16_t* value) override { return Log(__func__, processor, value); }
    int32_t SetSystemParam7(uint32_t processor, const SVSystemParam7* record) override { return Log(__func__, processor, record); }
    int32_t SetSystemParam8(uint32_t processor, const SVSystemParam8* record) override { return Log(__func__, processor, record); }
    // Nothing is stored by this call, and it carries no record. What a test can check is its
    // position in the log, for example that it comes after the Set calls it is meant to make
    // permanent.
    int32_t SaveSettings(const int32_t* processors, int32_t count) override { return Log(__func__, processors, count); }
    int32_t SetRestoreFactorySet(const int32_t* processors, int32_t count) override { return Log(__func__, processors, count); }
    // This and SetBatchOperationFlag do not start any grouping here: Set calls that follow are
    // logged one by one, exactly as they would be without it.
    int32_t SetBatchOperation(uint32_t processor) override { return Log(__func__, processor); }
    int32_t SetBatchOperationFlag(uint32_t processor) override { return Log(__func__, processor); }
    int32_t SetLayoutFromProcessor(const int32_t* processors, int32_t count, const SVLayoutFromProcessor* record) override { return Log(__func__, processors, count, record); }
    int32_t SetVideoAbnormalCloseOut(const int32_t* processors, int32_t count, const uint8_t* value) override { return Log(__func__, processors, count, value); }
    int32_t SetPortGroupEnable(uint32_t processor, const uint8_t* value) override { return Log(__func__, processor, value); }
    int32_t SetPortGroupName(uint32_t processor, const SVPortGroupTextList* list) override { return Log(__func__, processor, list); }
    // Shares its list type with SetPortGroupName, whereas SetPortGroupBright takes a value list.
    // Mixing up the first two is therefore a mistake only the logged name reveals.
    int32_t SetPortGroupPortFlag(uint32_t processor, const SVPortGroupTextList* list) override { return Log(__func__, processor, list); }
    int32_t SetPortGroupBright(uint32_t processor, const SVPortGroupValueList* list) override { return Log(__func__, processor, list); }
    int32_t SetVideoBitDepth(uint32_t processor, const uint8_t* depth) override { return Log(__func__, processor, depth); }
    int32_t SetVideoOption(uint32_t processor, const uint8_t* value) override { return Log(__func__, processor, value); }
    int32_t SetInputVideoName(uint32_t processor, const SVInputName* record) override { return Log(__func__, processor, record); }
    // SVInputByte serves several unrelated input switches, among them no-delay, gray expansion,
    // subtitle and logo. The record type does not say which switch is meant, so a test has to
    // compare the slot name as well as the argument.
    int32_t SetInputVideoClipSwitch(uint32_t processor, const SVInputByte* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoClip(uint32_t processor, const SVInputClip* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoEDID(uint32_t processor, const SVInputEdid* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoNoDelay(uint32_t processor, const SVInputByte* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoGrayExpand(uint32_t processor, const SVInputByte* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoSubtitleParam(uint32_t processor, const SVInputSubtitle* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoSubtitleCoordinate(uint32_t processor, const SVInputPosition* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoSubtitleSwitch(uint32_t processor, const SVInputByte* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoLogoCoordinate(uint32_t processor, const SVInputPosition* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoLogoSwitch(uint32_t processor, const SVInputByte* record) override { return Log(__func__, processor, record); }
    // The red, green, blue, hue and saturation slots below take this same 16-bit record. A caller
    // that fills one record and reuses it for several slots leaves the same address in each entry,
    // so the values behind it are those of the last fill.
    int32_t SetInputVideoBright(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoColorTemperatureSwitch(uint32_t processor, const SVInputByte* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoColorTemperature(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoColorRed(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoColorGreen(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoColorBlue(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoHue(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoSaturation(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoLuminanceCompensation(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoContrast(uint32_t processor, const SVInputContrast* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoBalance(uint32_t processor, const SVInputBalance* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtA1(uint32_t processor, const SVInputExtA1* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtA2(uint32_t processor, const SVInputValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtA3(uint32_t processor, const SVInputExtA3* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtA4(uint32_t processor, const SVInputByte* record) override { return Log(__func__, processor, record); }
    // Unlike the neighbouring Ext slots this one takes plain integers, so the values themselves
    // reach the log and stay comparable after the caller has returned. The last three are all
    // int32_t, so their order is worth asserting.
    int32_t SetInputVideoExtB1(uint32_t processor, int32_t slot, int32_t input, int32_t all) override { return Log(__func__, processor, slot, input, all); }
    int32_t SetInputVideoExtB2(uint32_t processor, const SVInputExtB2* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtB3(uint32_t processor, const SVInputExtB3* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtB5(uint32_t processor, const SVInputExtB5* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtB4(uint32_t processor, const SVInputExtB4* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtC1(uint32_t processor, int32_t slot, int32_t input) override { return Log(__func__, processor, slot, input); }
    int32_t SetInputVideoExtC2(uint32_t processor, const SVInputExtC2* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtC3(uint32_t processor, const SVInputExtC3* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtC6(uint32_t processor, const SVInputExtC6* record) override { return Log(__func__, processor, record); }
    // Uses the record type of SetInputVideoExtC2, not one of its own. The slots override by name
    // and signature, so their order in this class, with C6 ahead of C4, has no effect on which one
    // is called.
    int32_t SetInputVideoExtC4(uint32_t processor, const SVInputExtC2* record) override { return Log(__func__, processor, record); }
    int32_t SetInputVideoExtC5(uint32_t processor, const SVInputExtC5* record) override { return Log(__func__, processor, record); }
    int32_t SetOutputVideoName(uint32_t processor, const SVOutputName* record) override { return Log(__func__, processor, record); }
    int32_t SetPortControlArea(uint32_t processor, const SVPortArea* record) override { return Log(__func__, processor, record); }
    int32_t SetOutputPortBackUp(uint32_t processor, const SVPortBackup* record) override { return Log(__func__, processor, record); }
    // The record is not const, so an implementation is free to change it. This one leaves it
    // alone, and code that reads something back from it after the call finds its own input.
    int32_t SetComplexLayout(uint32_t processor, SVComplexLayout* record) override { return Log(__func__, processor, record); }
    // The whole list goes through in one call and one entry. Code that calls SetPortControlArea
    // per port instead leaves an entry for each, which lets a test tell batching from looping.
    int32_t SetMultiPortControlArea(uint32_t processor, const SVPortAreaList* list) override { return Log(__func__, processor, list); }
    // No scene is kept. Saving a scene and then loading or deleting it gives two independent
    // entries, and loading one that was never saved answers result just the same. Save, load and
    // delete share SVScene, so the name is what separates them.
    int32_t SavePresetScene(uint32_t processor, const SVScene* record) override { return Log(__func__, processor, record); }
    int32_t LoadingPresetScene(uint32_t processor, const SVScene* record) override { return Log(__func__, processor, record); }
    int32_t SetPresetSceneName(uint32_t processor, const SVSceneName* record) override { return Log(__func__, processor, record); }
    int32_t DeletePresetScene(uint32_t processor, const SVScene* record) override { return Log(__func__, processor, record); }
    int32_t SetPresetSceneColor(uint32_t processor, const SVSceneColor* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSceneOption1(uint32_t processor, const SVSceneOption* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSceneOption2(uint32_t processor, const SVSceneOption* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSceneValue(uint32_t processor, const SVSceneValue* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSceneTable(uint32_t processor, const SVSceneTable* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSceneRecord(uint32_t processor, const SVSceneRecord* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSceneRecordValues(uint32_t processor, const SVSceneRecordValues* record) override { return Log(__func__, processor, record); }
    // The group switches for cutting lines, screen on or off, lock, subtitle, logo and others take
    // the same SVGroupByte. The compiler cannot catch a call to the wrong one; the name in the log
    // can.
    int32_t SetScreenGroupCuttingLineSwitch(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupCuttingLineCoordinate(uint32_t processor, const SVGroupCuttingLine* record) override { return Log(__func__, processor, record); }
    // The Ex variants of the cutting line slots take the same record types as the plain ones and
    // are logged under their own names, so the plain name does not appear when an Ex slot is
    // called.
    int32_t SetScreenGroupCuttingLineSwitchEx(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupCuttingLineCoordinateEx(uint32_t processor, const SVGroupCuttingLine* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenOnOrOff(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenLockScreen(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenTestMode(uint32_t processor, const SVGroupTestMode* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenTestModeRGB(uint32_t processor, const SVGroupTestColor* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSeamsSwitch(uint32_t processor, const SVGroupSeams* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSeamsCrosshair(uint32_t processor, const SVGroupCrosshair* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupCameraCorrect(uint32_t processor, const SVGroupCameraCorrect* record) override { return Log(__func__, processor, record); }
    int32_t SetInputLayerVideoSource(uint32_t processor, const SVLayerSource* record) override { return Log(__func__, processor, record); }
    int32_t SetInputLayerCoordinate(uint32_t processor, const SVLayerCoordinate* record) override { return Log(__func__, processor, record); }
    int32_t SetInputLayerOriginalCoordinate(uint32_t processor, const SVGroupRect* record) override { return Log(__func__, processor, record); }
    // Takes only a layer reference. No list of layers is kept here, so deleting the same layer
    // twice gives two entries and the same answer both times.
    int32_t DeleteInputLayer(uint32_t processor, const SVLayerRef* record) override { return Log(__func__, processor, record); }
    int32_t ChangeWindowOrder(uint32_t processor, const SVWindowOrder* record) override { return Log(__func__, processor, record); }
    // The log carries the slot name in exactly this form, which differs from that of the subtitle
    // slots below. An expectation built from their pattern would not match.
    int32_t SetScreenGrounpSubtitleParam(uint32_t processor, const SVGroupSubtitle* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSubtitleCoordinate(uint32_t processor, const SVGroupSubtitlePosition* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSubtitleSwitch(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupLogoCoordinate(uint32_t processor, const SVGroupValue32* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupLogoSwitch(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    // Brightness and the two colour temperature slots that follow go to a list of processors,
    // while the colour slots after them address one. An expectation here needs three arguments,
    // the list pointer, the count and the record, instead of two.
    int32_t SetScreenGroupBright(const int32_t* processors, int32_t count, const SVGroupValue16* record) override { return Log(__func__, processors, count, record); }
    int32_t SetScreenGroupColorTemperatureSwitch(const int32_t* processors, int32_t count, const SVGroupByte* record) override { return Log(__func__, processors, count, record); }
    int32_t SetScreenGroupColorTemperature(const int32_t* processors, int32_t count, const SVGroupValue16* record) override { return Log(__func__, processors, count, record); }
    int32_t SetScreenGroupColorRed(uint32_t processor, const SVGroupValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupColorGreen(uint32_t processor, const SVGroupValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupColorBlue(uint32_t processor, const SVGroupValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupTone(uint32_t processor, const SVGroupValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupSaturation(uint32_t processor, const SVGroupValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupBrightCompensation(uint32_t processor, const SVGroupValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupBrightContrast(uint32_t processor, const SVGroupValue16* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenLowBright(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorEnable(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    // SVGroupValue32 is used for modes, a colour space, a luminance and the logo coordinate alike.
    // The value is not checked against what the particular slot could accept, so a mode outside
    // the valid range is recorded and answered like a valid one.
    int32_t SetExactColorOutSpaceMode(uint32_t processor, const SVGroupValue32* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorOutSpaceCustomColor(uint32_t processor, const SVGroupColorData* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorLCPColorMode(uint32_t processor, const SVGroupValue32* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorLCPMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorLCBColorMode(uint32_t processor, const SVGroupValue32* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorLCBStandColorSpace(uint32_t processor, const SVGroupValue32* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorLCBLuminance(uint32_t processor, const SVGroupValue32* record) override { return Log(__func__, processor, record); }
    int32_t SetExactColorLCBMeasureColor(uint32_t processor, const SVGroupMeasuredColor* record) override { return Log(__func__, processor, record); }
    int32_t SetHdrMode(uint32_t processor, const SVGroupValue32* record) override { return Log(__func__, processor, record); }
    int32_t SetHdrDynamicCalibra(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupName(uint32_t processor, const SVGroupName* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupEDID(uint32_t processor, const SVGroupEdid* record) override { return Log(__func__, processor, record); }
    // Switching the group does not affect later calls here: group detections and settings keep
    // reporting exactly the group their own arguments name.
    int32_t SetScreenGroupSwitchover(uint32_t processor, const SVGroupRef* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupCanvas(uint32_t processor, const SVGroupCanvas* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupCanvasSwitch(uint32_t processor, const SVGroupByte* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupCanvasEx(uint32_t processor, const SVGroupCanvasEx* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupOutputSplice(uint32_t processor, const SVGroupOutputSplice* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupOutputName(uint32_t processor, const SVGroupOutputName* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupOutputSignal(uint32_t processor, const SVGroupOutputSignal* record) override { return Log(__func__, processor, record); }
    int32_t SetScreenGroupOutputCoordinate(uint32_t processor, const SVGroupRect* record) override { return Log(__func__, processor, record); }
    int32_t SetWebParam(uint32_t processor, const SVWebParam* record) override { return Log(__func__, processor, record); }
    // The block is not kept, so a later ReadFlashDataBlock cannot return what was written here. A
    // test of a write and read-back needs an override that holds the data.
    int32_t WriteFlashDataBlock(uint32_t processor, const SFlashDataBlock* record) override { return Log(__func__, processor, record); }
    // Takes a writable record but puts nothing into it. With result left at 0 the caller sees
    // success together with its own unchanged record, so data the code should find there has to be
    // placed in it beforehand.
    int32_t ReadFlashDataBlock(uint32_t processor, SFlashDataBlock* record) override { return Log(__func__, processor, record); }

private:
    // Every argument after the name is logged and the answer is taken from result, so a slot
    // cannot pass an answer of its own. The name comes from the slot's __func__, which has to be
    // evaluated there. For SetName(5, record) the log gets "SetName", 5 and the pointer, in that
    // order. The arguments are taken by const reference, which lets one template serve slots with
    // any number and mix of integers and pointers.
    template <typename... A>
    int32_t Log(const char* name, const A&... args)
    {
        log.Add(name, args...);
        return result;
    }
};

} // namespace tqtest
