// The V-family flat functions of the operations, one row each: the slot
// they must reach and the arguments it must see.
#include "FlatFixture.h"

namespace flattest {
namespace {

// Detect every processor at depth 1, clearing the cards' data first; every
// other byte zero.
void DetectAllRequest(const SDetectParam& p)
{
    // HVNProcessorVDetectAll takes no arguments, so the request the slot sees is made up by the
    // flat function itself and there is no caller's record to compare it with. The DetectAll row
    // therefore passes this function to As, which applies it to the record that arrived. It
    // returns nothing and reports through EXPECT, which does not stop at a failure: a wrong mode
    // is reported and the remaining fields are still checked in the same run.
    EXPECT_EQ(p.mode, 1u);
    // The flag must be exactly 1; another nonzero value such as 2 fails as well. A caller of the
    // flat function has no way to choose it, so this line is what pins the fixed choice in this
    // table: if the flat function began to send 0, the slot name would still match and only this
    // expectation would notice.
    EXPECT_EQ(p.clearFirst, 1);
    // The loop follows the declared length of the array, so it covers added bytes without a change
    // here. A wrong byte gives a failure of its own that shows the value but not the position; two
    // wrong bytes give two failures.
    for (uint8_t b : p.options)
        EXPECT_EQ(b, 0);
    // A separate member and so a separate loop. The record is checked member by member and not
    // against a block of expected bytes, which keeps padding between the members out of the
    // comparison. The price is that a member newly added to SDetectParam stays unchecked until
    // this function gets a line for it.
    for (uint8_t b : p.reserved)
        EXPECT_EQ(b, 0);
}

// Makes the check for the SetWebParam row. The flat function takes a pointer and a length as two
// arguments, but its slot gets one SVWebParam that holds both, built on the way, so neither its
// address nor a caller's record can serve as the expectation. The returned function looks inside
// the record instead. For the call with 3, data and 40, the slot must see the index 3 and a record
// whose members are that same address and 40.
std::function<void(const SVWebParam&)> WebParam(const void* data, int32_t length)
{
    // The captures must be copies: the check runs when the row is tested, long after WebParam has
    // returned, and references to its two parameters would then dangle. Only the pointer is
    // copied, not the bytes behind it.
    return [=](const SVWebParam& p) {
        EXPECT_EQ(static_cast<const void*>(p.data), data);
        // The length is checked on its own and is not measured from the data. The row passes 40
        // whether or not the data pointer is null, so the flat function must hand on null together
        // with 40 and may not reset the length to 0. As 40 differs from the index 3 in the same
        // call, mixing up the two numbers would show as well.
        EXPECT_EQ(p.length, length);
    };
}

} // namespace

// Pairs a deferred flat call with the slot name and the arguments that slot must log. Building the
// table calls no flat function; the calls happen when the caller runs the rows. With nullPointers
// set, the depth, buffer, list and web data pointers become null in the call and in the
// expectation alike, which tests that null is handed on as null; rows that use none of them come
// out the same either way. The rows keep addresses of vDetectParam, vBuffer, vLength, vList and
// vRecords, so they must not be run once those are gone.
std::vector<SOpRow> FlatFixture::ProcessorVRows(bool nullPointers)
{
    // Only the address matters here: DetectOne has to hand on the very pointer it was given, and
    // the row compares pointers without looking at the number behind them. The cast lets the
    // address of the request's mode member be passed as a const int pointer. Because the lambda
    // and the expectation both use this local, choosing null here changes both sides together, and
    // the row then demands that null reaches the slot.
    const int* depth = nullPointers ? nullptr : reinterpret_cast<const int*>(&vDetectParam.mode);
    // Goes to DetectWebInfo, whose row wants the same address at the slot. The lambda captures
    // this pointer by value, so it remains usable after the method returns, while the array itself
    // is not copied.
    char* buffer = nullPointers ? nullptr : vBuffer;
    // Has no null variant, unlike its neighbours. The lambda passes *length, and the row expects
    // the address of vLength at the slot, which works only because the flat function takes this
    // argument by reference. Dereferencing a null pointer to form that reference would be
    // undefined behaviour, so the pointer must stay valid even when nullPointers is set. The row
    // also shows that the slot gets the caller's own variable, not a copy: a length written there
    // reaches the caller.
    int* length = &vLength;
    // Used by the rows that address several processors through a list and a count. The count stays
    // 1 when the list is null, so the flat function must pass on null with 1 unchanged instead of
    // rejecting the call or correcting the count. It is a local pointer, so lambdas must capture
    // it by value: a reference to it would dangle as soon as this method returns.
    const unsigned int* list = nullPointers ? nullptr : vList;
    // Starts 8 characters into the same array, so its address differs from the one in buffer and
    // the start of vBuffer cannot pass for it. The SetWebParam row states a length of 40 from
    // here, a span that ends 48 characters into vBuffer; keep the array at least that long if the
    // offset or the length changes. The rows themselves compare the address and the length, not
    // the characters.
    char* data = nullPointers ? nullptr : vBuffer + 8;
    // A reference and not a copy, which is what lets the lambdas below use [&]: capturing a
    // reference by reference binds to vRecords itself, so it stays valid after this method
    // returns. As a local object it would dangle, and with [=] a lambda would carry a copy of the
    // whole set of records. The lambdas read the records when they run, but the expected arguments
    // are formed while the table is built, so vRecords has to be filled before this call and left
    // unchanged until the rows have run.
    SFlatVByValue& records = vRecords;
    // Slot names are the flat names without HVNProcessorV, including spellings such as Vaild and
    // Grounp, so keep them. Many rows share the arguments 7 and -9, and there the slot name alone
    // tells a call wired to a neighbour. A negative value shows that the sign survives; 300 does
    // not fit a byte and would arrive as 44 if narrowed. SetVSyncTimeInterval takes a record but
    // its slot must see just the interval. Rows with both a record and the list capture [&records,
    // list]: a plain [&] would leave the list pointer dangling.
    return {
        {"HVNProcessorVDetectAll", [] { return HVNProcessorVDetectAll(); }, "DetectAll", {As<SDetectParam>(DetectAllRequest)}},
        {"HVNProcessorVDetectOne", [=] { return HVNProcessorVDetectOne(7, depth); }, "DetectOne", {Val<uint32_t>(7), Same(depth)}},
        {"HVNProcessorVDetectWebInfo", [=] { return HVNProcessorVDetectWebInfo(7, buffer, *length); }, "DetectWebInfo", {Val<uint32_t>(7), Same(buffer), Same(length)}},
        {"HVNProcessorVDetectSimpleInfo", [] { return HVNProcessorVDetectSimpleInfo(7); }, "DetectSimpleInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectBasicInfo", [] { return HVNProcessorVDetectBasicInfo(7); }, "DetectBasicInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectNetInfo", [] { return HVNProcessorVDetectNetInfo(7); }, "DetectNetInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectVSyncInfo", [] { return HVNProcessorVDetectVSyncInfo(7); }, "DetectVSyncInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectPortGroupInfo", [] { return HVNProcessorVDetectPortGroupInfo(7); }, "DetectPortGroupInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectOtherInfo", [] { return HVNProcessorVDetectOtherInfo(7); }, "DetectOtherInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectBoardCountInfo", [] { return HVNProcessorVDetectBoardCountInfo(7); }, "DetectBoardCountInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectAllInputVideoInfo", [] { return HVNProcessorVDetectAllInputVideoInfo(7); }, "DetectAllInputVideoInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectAllOutputVideoInfo", [] { return HVNProcessorVDetectAllOutputVideoInfo(7); }, "DetectAllOutputVideoInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectAllOutputPortInfo", [] { return HVNProcessorVDetectAllOutputPortInfo(7); }, "DetectAllOutputPortInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectAllBoardVersionInfo", [] { return HVNProcessorVDetectAllBoardVersionInfo(7); }, "DetectAllBoardVersionInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectAllBoardTemperatureInfo", [] { return HVNProcessorVDetectAllBoardTemperatureInfo(7); }, "DetectAllBoardTemperatureInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectGroupVaildCountForBuildObject", [] { return HVNProcessorVDetectGroupVaildCountForBuildObject(7); }, "DetectGroupVaildCountForBuildObject", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectCurrentGroupTotalInfo", [] { return HVNProcessorVDetectCurrentGroupTotalInfo(7); }, "DetectCurrentGroupTotalInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectAllGroupTotalInfo", [] { return HVNProcessorVDetectAllGroupTotalInfo(7); }, "DetectAllGroupTotalInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectAllScreenGroupNameInfo", [] { return HVNProcessorVDetectAllScreenGroupNameInfo(7); }, "DetectAllScreenGroupNameInfo", {Val<uint32_t>(7)}},
        {"HVNProcessorVDetectInputVideoInfo", [] { return HVNProcessorVDetectInputVideoInfo(7, 2, 0x30, -5); }, "DetectInputVideoInfo", {Val<uint32_t>(7), Val<uint32_t>(2), Val<uint32_t>(0x30), Val<int32_t>(-5)}},
        {"HVNProcessorVDetectInputVideoNameInfo", [] { return HVNProcessorVDetectInputVideoNameInfo(7, -9); }, "DetectInputVideoNameInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectInputVideoSignalInfo", [] { return HVNProcessorVDetectInputVideoSignalInfo(7, -9); }, "DetectInputVideoSignalInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectInputVideoClipInfo", [] { return HVNProcessorVDetectInputVideoClipInfo(7, -9); }, "DetectInputVideoClipInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectInputVideoSubtitleInfo", [] { return HVNProcessorVDetectInputVideoSubtitleInfo(7, -9); }, "DetectInputVideoSubtitleInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectInputVideoLogoInfo", [] { return HVNProcessorVDetectInputVideoLogoInfo(7, -9); }, "DetectInputVideoLogoInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectInputVideoEDIDInfo", [] { return HVNProcessorVDetectInputVideoEDIDInfo(7, -9); }, "DetectInputVideoEDIDInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectInputVideoColorInfo", [] { return HVNProcessorVDetectInputVideoColorInfo(7, -9); }, "DetectInputVideoColorInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectInputVideoBalancedInfo", [] { return HVNProcessorVDetectInputVideoBalancedInfo(7, -9); }, "DetectInputVideoBalancedInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectOneInputVideoAllInfo", [] { return HVNProcessorVDetectOneInputVideoAllInfo(7, -9); }, "DetectOneInputVideoAllInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectOutputVideoSignalInfo", [] { return HVNProcessorVDetectOutputVideoSignalInfo(7, -9); }, "DetectOutputVideoSignalInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectOutputVideoNameInfo", [] { return HVNProcessorVDetectOutputVideoNameInfo(7, -9); }, "DetectOutputVideoNameInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectVersionInfo", [] { return HVNProcessorVDetectVersionInfo(7, -9); }, "DetectVersionInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectOneGroupTotalInfo", [] { return HVNProcessorVDetectOneGroupTotalInfo(7, -9); }, "DetectOneGroupTotalInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupNameInfo", [] { return HVNProcessorVDetectScreenGroupNameInfo(7, -9); }, "DetectScreenGroupNameInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupEDIDInfo", [] { return HVNProcessorVDetectScreenGroupEDIDInfo(7, -9); }, "DetectScreenGroupEDIDInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupSubtitleInfo", [] { return HVNProcessorVDetectScreenGroupSubtitleInfo(7, -9); }, "DetectScreenGroupSubtitleInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupLogoInfo", [] { return HVNProcessorVDetectScreenGroupLogoInfo(7, -9); }, "DetectScreenGroupLogoInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupColorInfo", [] { return HVNProcessorVDetectScreenGroupColorInfo(7, -9); }, "DetectScreenGroupColorInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupExactColorInfo", [] { return HVNProcessorVDetectScreenGroupExactColorInfo(7, -9); }, "DetectScreenGroupExactColorInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupHdrInfo", [] { return HVNProcessorVDetectScreenGroupHdrInfo(7, -9); }, "DetectScreenGroupHdrInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupOutputSpliceInfo", [] { return HVNProcessorVDetectScreenGroupOutputSpliceInfo(7, -9); }, "DetectScreenGroupOutputSpliceInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupCuttingLineInfo", [] { return HVNProcessorVDetectScreenGroupCuttingLineInfo(7, -9); }, "DetectScreenGroupCuttingLineInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenStateInfo", [] { return HVNProcessorVDetectScreenStateInfo(7, -9); }, "DetectScreenStateInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupLayerInfo", [] { return HVNProcessorVDetectScreenGroupLayerInfo(7, -9); }, "DetectScreenGroupLayerInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupSceneTotalInfo", [] { return HVNProcessorVDetectScreenGroupSceneTotalInfo(7, -9); }, "DetectScreenGroupSceneTotalInfo", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupPresetSceneName", [] { return HVNProcessorVDetectScreenGroupPresetSceneName(7, -9); }, "DetectScreenGroupPresetSceneName", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectScreenGroupPresetSceneContent", [] { return HVNProcessorVDetectScreenGroupPresetSceneContent(7, -9); }, "DetectScreenGroupPresetSceneContent", {Val<uint32_t>(7), Val<int32_t>(-9)}},
        {"HVNProcessorVDetectGroupSplicePortInfo", [] { return HVNProcessorVDetectGroupSplicePortInfo(7, 300, 3); }, "DetectGroupSplicePortInfo", {Val<uint32_t>(7), Val<int32_t>(300), Val<uint32_t>(3)}},
        {"HVNProcessorVSetWebParam", [=] { return HVNProcessorVSetWebParam(3, data, 40); }, "SetWebParam", {Val<uint32_t>(3), As<SVWebParam>(WebParam(data, 40))}},
        {"HVNProcessorVSetNetInfo", [&] { return HVNProcessorVSetNetInfo(7, records.SetNetInfo); }, "SetNetInfo", {Val<uint32_t>(7), Copy(records.SetNetInfo)}},
        {"HVNProcessorVSetName", [&] { return HVNProcessorVSetName(7, records.SetName); }, "SetName", {Val<uint32_t>(7), Copy(records.SetName)}},
        {"HVNProcessorVSetLoginFlag", [] { return HVNProcessorVSetLoginFlag(7, 0xA5); }, "SetLoginFlag", {Val<uint32_t>(7), At<uint8_t>(0xA5)}},
        {"HVNProcessorVSetUserInfo", [&] { return HVNProcessorVSetUserInfo(7, records.SetUserInfo); }, "SetUserInfo", {Val<uint32_t>(7), Copy(records.SetUserInfo)}},
        {"HVNProcessorVSetDateTime", [&records, list] { return HVNProcessorVSetDateTime(list, 1, records.SetDateTime); }, "SetDateTime", {Same(list), Val<int32_t>(1), Copy(records.SetDateTime)}},
        {"HVNProcessorVSetVSyncSource", [] { return HVNProcessorVSetVSyncSource(7, 300); }, "SetVSyncSource", {Val<uint32_t>(7), At<uint32_t>(300)}},
        {"HVNProcessorVSetVSyncInputSignal", [&] { return HVNProcessorVSetVSyncInputSignal(7, records.SetVSyncInputSignal); }, "SetVSyncInputSignal", {Val<uint32_t>(7), Copy(records.SetVSyncInputSignal)}},
        {"HVNProcessorVSetVSyncTimeInterval", [&] { return HVNProcessorVSetVSyncTimeInterval(7, records.SetVSyncTimeInterval); }, "SetVSyncTimeInterval", {Val<uint32_t>(7), At<uint32_t>(records.SetVSyncTimeInterval.interval)}},
        {"HVNProcessorVSaveSettings", [=] { return HVNProcessorVSaveSettings(list, 1); }, "SaveSettings", {Same(list), Val<int32_t>(1)}},
        {"HVNProcessorVSetRestoreFactorySet", [=] { return HVNProcessorVSetRestoreFactorySet(list, 1); }, "SetRestoreFactorySet", {Same(list), Val<int32_t>(1)}},
        {"HVNProcessorVSetBatchOperation", [] { return HVNProcessorVSetBatchOperation(7); }, "SetBatchOperation", {Val<uint32_t>(7)}},
        {"HVNProcessorVSetLayoutFromProcessor", [&records, list] { return HVNProcessorVSetLayoutFromProcessor(list, 1, records.SetLayoutFromProcessor); }, "SetLayoutFromProcessor", {Same(list), Val<int32_t>(1), Copy(records.SetLayoutFromProcessor)}},
        {"HVNProcessorVSetVideoAbnormalCloseOut", [=] { return HVNProcessorVSetVideoAbnormalCloseOut(list, 1, 0x5A); }, "SetVideoAbnormalCloseOut", {Same(list), Val<int32_t>(1), At<uint8_t>(0x5A)}},
        {"HVNProcessorVSetPortGroupEnable", [] { return HVNProcessorVSetPortGroupEnable(7, 0xA5); }, "SetPortGroupEnable", {Val<uint32_t>(7), At<uint8_t>(0xA5)}},
        {"HVNProcessorVSetPortGroupName", [&] { return HVNProcessorVSetPortGroupName(7, records.SetPortGroupName); }, "SetPortGroupName", {Val<uint32_t>(7), Copy(records.SetPortGroupName)}},
        {"HVNProcessorVSetPortGroupPortFlag", [&] { return HVNProcessorVSetPortGroupPortFlag(7, records.SetPortGroupPortFlag); }, "SetPortGroupPortFlag", {Val<uint32_t>(7), Copy(records.SetPortGroupPortFlag)}},
        {"HVNProcessorVSetPortGroupBright", [&] { return HVNProcessorVSetPortGroupBright(7, records.SetPortGroupBright); }, "SetPortGroupBright", {Val<uint32_t>(7), Copy(records.SetPortGroupBright)}},
        {"HVNProcessorVSetOutputVideoName", [&] { return HVNProcessorVSetOutputVideoName(7, records.SetOutputVideoName); }, "SetOutputVideoName", {Val<uint32_t>(7), Copy(records.SetOutputVideoName)}},
        {"HVNProcessorVSetPortControlArea", [&] { return HVNProcessorVSetPortControlArea(7, records.SetPortControlArea); }, "SetPortControlArea", {Val<uint32_t>(7), Copy(records.SetPortControlArea)}},
        {"HVNProcessorVSetOutputPortBackUp", [&] { return HVNProcessorVSetOutputPortBackUp(7, records.SetOutputPortBackUp); }, "SetOutputPortBackUp", {Val<uint32_t>(7), Copy(records.SetOutputPortBackUp)}},
        {"HVNProcessorVSetComplexLayout", [&] { return HVNProcessorVSetComplexLayout(7, records.SetComplexLayout); }, "SetComplexLayout", {Val<uint32_t>(7), Copy(records.SetComplexLayout)}},
        {"HVNProcessorVSetInputVideoName", [&] { return HVNProcessorVSetInputVideoName(7, records.SetInputVideoName); }, "SetInputVideoName", {Val<uint32_t>(7), Copy(records.SetInputVideoName)}},
        {"HVNProcessorVSetInputVideoClipSwitch", [&] { return HVNProcessorVSetInputVideoClipSwitch(7, records.SetInputVideoClipSwitch); }, "SetInputVideoClipSwitch", {Val<uint32_t>(7), Copy(records.SetInputVideoClipSwitch)}},
        {"HVNProcessorVSetInputVideoClip", [&] { return HVNProcessorVSetInputVideoClip(7, records.SetInputVideoClip); }, "SetInputVideoClip", {Val<uint32_t>(7), Copy(records.SetInputVideoClip)}},
        {"HVNProcessorVSetInputVideoEDID", [&] { return HVNProcessorVSetInputVideoEDID(7, records.SetInputVideoEDID); }, "SetInputVideoEDID", {Val<uint32_t>(7), Copy(records.SetInputVideoEDID)}},
        {"HVNProcessorVSetInputVideoNoDelay", [&] { return HVNProcessorVSetInputVideoNoDelay(7, records.SetInputVideoNoDelay); }, "SetInputVideoNoDelay", {Val<uint32_t>(7), Copy(records.SetInputVideoNoDelay)}},
        {"HVNProcessorVSetInputVideoGrayExpand", [&] { return HVNProcessorVSetInputVideoGrayExpand(7, records.SetInputVideoGrayExpand); }, "SetInputVideoGrayExpand", {Val<uint32_t>(7), Copy(records.SetInputVideoGrayExpand)}},
        {"HVNProcessorVSetInputVideoSubtitleParam", [&] { return HVNProcessorVSetInputVideoSubtitleParam(7, records.SetInputVideoSubtitleParam); }, "SetInputVideoSubtitleParam", {Val<uint32_t>(7), Copy(records.SetInputVideoSubtitleParam)}},
        {"HVNProcessorVSetInputVideoSubtitleCoordinate", [&] { return HVNProcessorVSetInputVideoSubtitleCoordinate(7, records.SetInputVideoSubtitleCoordinate); }, "SetInputVideoSubtitleCoordinate", {Val<uint32_t>(7), Copy(records.SetInputVideoSubtitleCoordinate)}},
        {"HVNProcessorVSetInputVideoSubtitleSwitch", [&] { return HVNProcessorVSetInputVideoSubtitleSwitch(7, records.SetInputVideoSubtitleSwitch); }, "SetInputVideoSubtitleSwitch", {Val<uint32_t>(7), Copy(records.SetInputVideoSubtitleSwitch)}},
        {"HVNProcessorVSetInputVideoLogoCoordinate", [&] { return HVNProcessorVSetInputVideoLogoCoordinate(7, records.SetInputVideoLogoCoordinate); }, "SetInputVideoLogoCoordinate", {Val<uint32_t>(7), Copy(records.SetInputVideoLogoCoordinate)}},
        {"HVNProcessorVSetInputVideoLogoSwitch", [&] { return HVNProcessorVSetInputVideoLogoSwitch(7, records.SetInputVideoLogoSwitch); }, "SetInputVideoLogoSwitch", {Val<uint32_t>(7), Copy(records.SetInputVideoLogoSwitch)}},
        {"HVNProcessorVSetInputVideoBright", [&] { return HVNProcessorVSetInputVideoBright(7, records.SetInputVideoBright); }, "SetInputVideoBright", {Val<uint32_t>(7), Copy(records.SetInputVideoBright)}},
        {"HVNProcessorVSetInputVideoColorTemperatureSwitch", [&] { return HVNProcessorVSetInputVideoColorTemperatureSwitch(7, records.SetInputVideoColorTemperatureSwitch); }, "SetInputVideoColorTemperatureSwitch", {Val<uint32_t>(7), Copy(records.SetInputVideoColorTemperatureSwitch)}},
        {"HVNProcessorVSetInputVideoColorTemperature", [&] { return HVNProcessorVSetInputVideoColorTemperature(7, records.SetInputVideoColorTemperature); }, "SetInputVideoColorTemperature", {Val<uint32_t>(7), Copy(records.SetInputVideoColorTemperature)}},
        {"HVNProcessorVSetInputVideoHue", [&] { return HVNProcessorVSetInputVideoHue(7, records.SetInputVideoHue); }, "SetInputVideoHue", {Val<uint32_t>(7), Copy(records.SetInputVideoHue)}},
        {"HVNProcessorVSetInputVideoSaturation", [&] { return HVNProcessorVSetInputVideoSaturation(7, records.SetInputVideoSaturation); }, "SetInputVideoSaturation", {Val<uint32_t>(7), Copy(records.SetInputVideoSaturation)}},
        {"HVNProcessorVSetInputVideoLuminanceCompensation", [&] { return HVNProcessorVSetInputVideoLuminanceCompensation(7, records.SetInputVideoLuminanceCompensation); }, "SetInputVideoLuminanceCompensation", {Val<uint32_t>(7), Copy(records.SetInputVideoLuminanceCompensation)}},
        {"HVNProcessorVSetInputVideoContrast", [&] { return HVNProcessorVSetInputVideoContrast(7, records.SetInputVideoContrast); }, "SetInputVideoContrast", {Val<uint32_t>(7), Copy(records.SetInputVideoContrast)}},
        {"HVNProcessorVSetInputVideoBalance", [&] { return HVNProcessorVSetInputVideoBalance(7, records.SetInputVideoBalance); }, "SetInputVideoBalance", {Val<uint32_t>(7), Copy(records.SetInputVideoBalance)}},
        {"HVNProcessorVSavePresetScene", [&] { return HVNProcessorVSavePresetScene(7, records.SavePresetScene); }, "SavePresetScene", {Val<uint32_t>(7), Copy(records.SavePresetScene)}},
        {"HVNProcessorVLoadingPresetScene", [&] { return HVNProcessorVLoadingPresetScene(7, records.LoadingPresetScene); }, "LoadingPresetScene", {Val<uint32_t>(7), Copy(records.LoadingPresetScene)}},
        {"HVNProcessorVSetPresetSceneName", [&] { return HVNProcessorVSetPresetSceneName(7, records.SetPresetSceneName); }, "SetPresetSceneName", {Val<uint32_t>(7), Copy(records.SetPresetSceneName)}},
        {"HVNProcessorVDeletePresetScene", [&] { return HVNProcessorVDeletePresetScene(7, records.DeletePresetScene); }, "DeletePresetScene", {Val<uint32_t>(7), Copy(records.DeletePresetScene)}},
        {"HVNProcessorVSetPresetSceneColor", [&] { return HVNProcessorVSetPresetSceneColor(7, records.SetPresetSceneColor); }, "SetPresetSceneColor", {Val<uint32_t>(7), Copy(records.SetPresetSceneColor)}},
        {"HVNProcessorVSetScreenGroupCuttingLineSwitch", [&] { return HVNProcessorVSetScreenGroupCuttingLineSwitch(7, records.SetScreenGroupCuttingLineSwitch); }, "SetScreenGroupCuttingLineSwitch", {Val<uint32_t>(7), Copy(records.SetScreenGroupCuttingLineSwitch)}},
        {"HVNProcessorVSetScreenGroupCuttingLineCoordinate", [&] { return HVNProcessorVSetScreenGroupCuttingLineCoordinate(7, records.SetScreenGroupCuttingLineCoordinate); }, "SetScreenGroupCuttingLineCoordinate", {Val<uint32_t>(7), Copy(records.SetScreenGroupCuttingLineCoordinate)}},
        {"HVNProcessorVSetScreenOnOrOff", [&] { return HVNProcessorVSetScreenOnOrOff(7, records.SetScreenOnOrOff); }, "SetScreenOnOrOff", {Val<uint32_t>(7), Copy(records.SetScreenOnOrOff)}},
        {"HVNProcessorVSetScreenLockScreen", [&] { return HVNProcessorVSetScreenLockScreen(7, records.SetScreenLockScreen); }, "SetScreenLockScreen", {Val<uint32_t>(7), Copy(records.SetScreenLockScreen)}},
        {"HVNProcessorVSetScreenTestMode", [&] { return HVNProcessorVSetScreenTestMode(7, records.SetScreenTestMode); }, "SetScreenTestMode", {Val<uint32_t>(7), Copy(records.SetScreenTestMode)}},
        {"HVNProcessorVSetScreenTestModeRGB", [&] { return HVNProcessorVSetScreenTestModeRGB(7, records.SetScreenTestModeRGB); }, "SetScreenTestModeRGB", {Val<uint32_t>(7), Copy(records.SetScreenTestModeRGB)}},
        {"HVNProcessorVSetScreenGroupSeamsSwitch", [&] { return HVNProcessorVSetScreenGroupSeamsSwitch(7, records.SetScreenGroupSeamsSwitch); }, "SetScreenGroupSeamsSwitch", {Val<uint32_t>(7), Copy(records.SetScreenGroupSeamsSwitch)}},
        {"HVNProcessorVSetScreenGroupSeamsCrosshair", [&] { return HVNProcessorVSetScreenGroupSeamsCrosshair(7, records.SetScreenGroupSeamsCrosshair); }, "SetScreenGroupSeamsCrosshair", {Val<uint32_t>(7), Copy(records.SetScreenGroupSeamsCrosshair)}},
        {"HVNProcessorVSetScreenGroupCameraCorrect", [&] { return HVNProcessorVSetScreenGroupCameraCorrect(7, records.SetScreenGroupCameraCorrect); }, "SetScreenGroupCameraCorrect", {Val<uint32_t>(7), Copy(records.SetScreenGroupCameraCorrect)}},
        {"HVNProcessorVSetInputLayerVideoSource", [&] { return HVNProcessorVSetInputLayerVideoSource(7, records.SetInputLayerVideoSource); }, "SetInputLayerVideoSource", {Val<uint32_t>(7), Copy(records.SetInputLayerVideoSource)}},
        {"HVNProcessorVSetInputLayerCoordinate", [&] { return HVNProcessorVSetInputLayerCoordinate(7, records.SetInputLayerCoordinate); }, "SetInputLayerCoordinate", {Val<uint32_t>(7), Copy(records.SetInputLayerCoordinate)}},
        {"HVNProcessorVSetInputLayerOriginalCoordinate", [&] { return HVNProcessorVSetInputLayerOriginalCoordinate(7, records.SetInputLayerOriginalCoordinate); }, "SetInputLayerOriginalCoordinate", {Val<uint32_t>(7), Copy(records.SetInputLayerOriginalCoordinate)}},
        {"HVNProcessorVDeleteInputLayer", [&] { return HVNProcessorVDeleteInputLayer(7, records.DeleteInputLayer); }, "DeleteInputLayer", {Val<uint32_t>(7), Copy(records.DeleteInputLayer)}},
        {"HVNProcessorVChangeWindowOrder", [&] { return HVNProcessorVChangeWindowOrder(7, records.ChangeWindowOrder); }, "ChangeWindowOrder", {Val<uint32_t>(7), Copy(records.ChangeWindowOrder)}},
        {"HVNProcessorVSetScreenGrounpSubtitleParam", [&] { return HVNProcessorVSetScreenGrounpSubtitleParam(7, records.SetScreenGrounpSubtitleParam); }, "SetScreenGrounpSubtitleParam", {Val<uint32_t>(7), Copy(records.SetScreenGrounpSubtitleParam)}},
        {"HVNProcessorVSetScreenGroupSubtitleCoordinate", [&] { return HVNProcessorVSetScreenGroupSubtitleCoordinate(7, records.SetScreenGroupSubtitleCoordinate); }, "SetScreenGroupSubtitleCoordinate", {Val<uint32_t>(7), Copy(records.SetScreenGroupSubtitleCoordinate)}},
        {"HVNProcessorVSetScreenGroupSubtitleSwitch", [&] { return HVNProcessorVSetScreenGroupSubtitleSwitch(7, records.SetScreenGroupSubtitleSwitch); }, "SetScreenGroupSubtitleSwitch", {Val<uint32_t>(7), Copy(records.SetScreenGroupSubtitleSwitch)}},
        {"HVNProcessorVSetScreenGroupLogoCoordinate", [&] { return HVNProcessorVSetScreenGroupLogoCoordinate(7, records.SetScreenGroupLogoCoordinate); }, "SetScreenGroupLogoCoordinate", {Val<uint32_t>(7), Copy(records.SetScreenGroupLogoCoordinate)}},
        {"HVNProcessorVSetScreenGroupLogoSwitch", [&] { return HVNProcessorVSetScreenGroupLogoSwitch(7, records.SetScreenGroupLogoSwitch); }, "SetScreenGroupLogoSwitch", {Val<uint32_t>(7), Copy(records.SetScreenGroupLogoSwitch)}},
        {"HVNProcessorVSetScreenGroupBright", [&records, list] { return HVNProcessorVSetScreenGroupBright(list, 1, records.SetScreenGroupBright); }, "SetScreenGroupBright", {Same(list), Val<int32_t>(1), Copy(records.SetScreenGroupBright)}},
        {"HVNProcessorVSetScreenGroupColorTemperatureSwitch", [&records, list] { return HVNProcessorVSetScreenGroupColorTemperatureSwitch(list, 1, records.SetScreenGroupColorTemperatureSwitch); }, "SetScreenGroupColorTemperatureSwitch", {Same(list), Val<int32_t>(1), Copy(records.SetScreenGroupColorTemperatureSwitch)}},
        {"HVNProcessorVSetScreenGroupColorTemperature", [&records, list] { return HVNProcessorVSetScreenGroupColorTemperature(list, 1, records.SetScreenGroupColorTemperature); }, "SetScreenGroupColorTemperature", {Same(list), Val<int32_t>(1), Copy(records.SetScreenGroupColorTemperature)}},
        {"HVNProcessorVSetScreenGroupColorRed", [&] { return HVNProcessorVSetScreenGroupColorRed(7, records.SetScreenGroupColorRed); }, "SetScreenGroupColorRed", {Val<uint32_t>(7), Copy(records.SetScreenGroupColorRed)}},
        {"HVNProcessorVSetScreenGroupColorGreen", [&] { return HVNProcessorVSetScreenGroupColorGreen(7, records.SetScreenGroupColorGreen); }, "SetScreenGroupColorGreen", {Val<uint32_t>(7), Copy(records.SetScreenGroupColorGreen)}},
        {"HVNProcessorVSetScreenGroupColorBlue", [&] { return HVNProcessorVSetScreenGroupColorBlue(7, records.SetScreenGroupColorBlue); }, "SetScreenGroupColorBlue", {Val<uint32_t>(7), Copy(records.SetScreenGroupColorBlue)}},
        {"HVNProcessorVSetScreenGroupTone", [&] { return HVNProcessorVSetScreenGroupTone(7, records.SetScreenGroupTone); }, "SetScreenGroupTone", {Val<uint32_t>(7), Copy(records.SetScreenGroupTone)}},
        {"HVNProcessorVSetScreenGroupSaturation", [&] { return HVNProcessorVSetScreenGroupSaturation(7, records.SetScreenGroupSaturation); }, "SetScreenGroupSaturation", {Val<uint32_t>(7), Copy(records.SetScreenGroupSaturation)}},
        {"HVNProcessorVSetScreenGroupBrightCompensation", [&] { return HVNProcessorVSetScreenGroupBrightCompensation(7, records.SetScreenGroupBrightCompensation); }, "SetScreenGroupBrightCompensation", {Val<uint32_t>(7), Copy(records.SetScreenGroupBrightCompensation)}},
        {"HVNProcessorVSetScreenGroupBrightContrast", [&] { return HVNProcessorVSetScreenGroupBrightContrast(7, records.SetScreenGroupBrightContrast); }, "SetScreenGroupBrightContrast", {Val<uint32_t>(7), Copy(records.SetScreenGroupBrightContrast)}},
        {"HVNProcessorVSetScreenLowBright", [&] { return HVNProcessorVSetScreenLowBright(7, records.SetScreenLowBright); }, "SetScreenLowBright", {Val<uint32_t>(7), Copy(records.SetScreenLowBright)}},
        {"HVNProcessorVSetExactColorEnable", [&] { return HVNProcessorVSetExactColorEnable(7, records.SetExactColorEnable); }, "SetExactColorEnable", {Val<uint32_t>(7), Copy(records.SetExactColorEnable)}},
        {"HVNProcessorVSetExactColorOutSpaceMode", [&] { return HVNProcessorVSetExactColorOutSpaceMode(7, records.SetExactColorOutSpaceMode); }, "SetExactColorOutSpaceMode", {Val<uint32_t>(7), Copy(records.SetExactColorOutSpaceMode)}},
        {"HVNProcessorVSetExactColorOutSpaceCustomColor", [&] { return HVNProcessorVSetExactColorOutSpaceCustomColor(7, records.SetExactColorOutSpaceCustomColor); }, "SetExactColorOutSpaceCustomColor", {Val<uint32_t>(7), Copy(records.SetExactColorOutSpaceCustomColor)}},
        {"HVNProcessorVSetExactColorLCPColorMode", [&] { return HVNProcessorVSetExactColorLCPColorMode(7, records.SetExactColorLCPColorMode); }, "SetExactColorLCPColorMode", {Val<uint32_t>(7), Copy(records.SetExactColorLCPColorMode)}},
        {"HVNProcessorVSetExactColorLCPMeasureColor", [&] { return HVNProcessorVSetExactColorLCPMeasureColor(7, records.SetExactColorLCPMeasureColor); }, "SetExactColorLCPMeasureColor", {Val<uint32_t>(7), Copy(records.SetExactColorLCPMeasureColor)}},
        {"HVNProcessorVSetExactColorLCBColorMode", [&] { return HVNProcessorVSetExactColorLCBColorMode(7, records.SetExactColorLCBColorMode); }, "SetExactColorLCBColorMode", {Val<uint32_t>(7), Copy(records.SetExactColorLCBColorMode)}},
        {"HVNProcessorVSetExactColorLCBStandColorSpace", [&] { return HVNProcessorVSetExactColorLCBStandColorSpace(7, records.SetExactColorLCBStandColorSpace); }, "SetExactColorLCBStandColorSpace", {Val<uint32_t>(7), Copy(records.SetExactColorLCBStandColorSpace)}},
        {"HVNProcessorVSetExactColorLCBLuminance", [&] { return HVNProcessorVSetExactColorLCBLuminance(7, records.SetExactColorLCBLuminance); }, "SetExactColorLCBLuminance", {Val<uint32_t>(7), Copy(records.SetExactColorLCBLuminance)}},
        {"HVNProcessorVSetExactColorLCBMeasureColor", [&] { return HVNProcessorVSetExactColorLCBMeasureColor(7, records.SetExactColorLCBMeasureColor); }, "SetExactColorLCBMeasureColor", {Val<uint32_t>(7), Copy(records.SetExactColorLCBMeasureColor)}},
        {"HVNProcessorVSetHdrMode", [&] { return HVNProcessorVSetHdrMode(7, records.SetHdrMode); }, "SetHdrMode", {Val<uint32_t>(7), Copy(records.SetHdrMode)}},
        {"HVNProcessorVSetHdrDynamicCalibra", [&] { return HVNProcessorVSetHdrDynamicCalibra(7, records.SetHdrDynamicCalibra); }, "SetHdrDynamicCalibra", {Val<uint32_t>(7), Copy(records.SetHdrDynamicCalibra)}},
        {"HVNProcessorVSetScreenGroupName", [&] { return HVNProcessorVSetScreenGroupName(7, records.SetScreenGroupName); }, "SetScreenGroupName", {Val<uint32_t>(7), Copy(records.SetScreenGroupName)}},
        {"HVNProcessorVSetScreenGroupEDID", [&] { return HVNProcessorVSetScreenGroupEDID(7, records.SetScreenGroupEDID); }, "SetScreenGroupEDID", {Val<uint32_t>(7), Copy(records.SetScreenGroupEDID)}},
        {"HVNProcessorVSetScreenGroupSwitchover", [] { return HVNProcessorVSetScreenGroupSwitchover(7, -2); }, "SetScreenGroupSwitchover", {Val<uint32_t>(7), At<int32_t>(-2)}},
        {"HVNProcessorVSetScreenGroupCanvas", [&] { return HVNProcessorVSetScreenGroupCanvas(7, records.SetScreenGroupCanvas); }, "SetScreenGroupCanvas", {Val<uint32_t>(7), Copy(records.SetScreenGroupCanvas)}},
        {"HVNProcessorVSetScreenGroupOutputSplice", [&] { return HVNProcessorVSetScreenGroupOutputSplice(7, records.SetScreenGroupOutputSplice); }, "SetScreenGroupOutputSplice", {Val<uint32_t>(7), Copy(records.SetScreenGroupOutputSplice)}},
        {"HVNProcessorVSetScreenGroupOutputName", [&] { return HVNProcessorVSetScreenGroupOutputName(7, records.SetScreenGroupOutputName); }, "SetScreenGroupOutputName", {Val<uint32_t>(7), Copy(records.SetScreenGroupOutputName)}},
        {"HVNProcessorVSetScreenGroupOutputSignal", [&] { return HVNProcessorVSetScreenGroupOutputSignal(7, records.SetScreenGroupOutputSignal); }, "SetScreenGroupOutputSignal", {Val<uint32_t>(7), Copy(records.SetScreenGroupOutputSignal)}},
        {"HVNProcessorVSetScreenGroupOutputCoordinate", [&] { return HVNProcessorVSetScreenGroupOutputCoordinate(7, records.SetScreenGroupOutputCoordinate); }, "SetScreenGroupOutputCoordinate", {Val<uint32_t>(7), Copy(records.SetScreenGroupOutputCoordinate)}},
    };
}

} // namespace flattest
