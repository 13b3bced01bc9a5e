// The Z-family operations, one row per flat function: distinct values,
// each value or record reaching its slot through the address of the
// function's own copy, records by value equal in every byte.
#include <memory>

#include "FlatFixture.h"

namespace flattest {

// Builds the expectation table for the flat functions whose names start with HVNProcessorZ. A row
// holds a label, a lambda that makes the call, the name of the operation the call must land in,
// and one check per argument in the order the operation takes them. Nothing is called while the
// table is built; the lambdas run after this function has returned, so whatever they use must
// outlive it. The operation name is the flat name without its prefix, for example
// HVNProcessorZSetName and SetName. A new row needs a value that no row of the same shape uses
// yet.
std::vector<SOpRow> FlatFixture::ProcessorZRows()
{
    // Backing store for the arguments passed as arrays or records. The default member initializers
    // do all the filling, so make_shared without arguments is enough. Apart from list, rotate and
    // threshold, a field carries the name of the operation that receives it, and those fields
    // stand in the same order as their rows, which makes a missing row or field easy to spot.
    struct SData {
        // Used by the SetColorCubeSThreshold row alone; the other list rows pass zList. That row
        // gives a count of 2 although the array has three entries, so a count worked out from the
        // array instead of taken from the caller would arrive as 3 and fail the Val check.
        unsigned int list[3] = {31, 32, 33};
        // One buffer serves both rotate rows, DetectPrcRotateParam and SetRotateParam. Their
        // checks ask for this address, not for contents, so the zero bytes carry no information.
        // What separates the rows is the first argument (0x0A0B0C0D against 0x0E0F1011) and the
        // second (9 against 8).
        uint8_t rotate[4] = {};
        // This seed stands outside the series that begins with SaveSettings, but it is still
        // unique, since 3 does not turn up among the forty seeds below. The record travels with
        // list above, in a call whose count is 2 where the other list rows use 3.
        SZColorCubeSThreshold threshold = Pattern<SZColorCubeSThreshold>(0x03);
        // First of forty records whose seeds rise by 11 from field to field: 5, 16, 27 and so on.
        // No two records are seeded alike, so a mix-up between rows does not depend on the record
        // types having different sizes to be noticed. The rows check these fields with Copy and
        // not with Same, because the operation sees the address of a copy, which can never equal
        // the address of the field.
        SZSaveSettings SaveSettings = Pattern<SZSaveSettings>(5);
        SZName SetName = Pattern<SZName>(16);
        SZSerialNumber SetSerialNumber = Pattern<SZSerialNumber>(27);
        SZTime SetTime = Pattern<SZTime>(38);
        SZIPAddr SetIPAddr = Pattern<SZIPAddr>(49);
        SZArtnetParam SetArtnetParam = Pattern<SZArtnetParam>(60);
        SZTestMode SetTestMode = Pattern<SZTestMode>(71);
        SZCustomProductType SetCustomProductType = Pattern<SZCustomProductType>(82);
        SZPortOutputDisable SetPortOutputDisable = Pattern<SZPortOutputDisable>(93);
        SZPortBackupFlags SetPortBackupFlags = Pattern<SZPortBackupFlags>(104);
        SZPortBrightInfo SetPortBrightInfo = Pattern<SZPortBrightInfo>(115);
        SZOnePortArea SetOnePortArea = Pattern<SZOnePortArea>(126);
        SZAllPortAreas SetAllPortAreas = Pattern<SZAllPortAreas>(137);
        SZPortGroupInfo SetPortGroupInfo = Pattern<SZPortGroupInfo>(148);
        SZComplexLayout SetComplexLayout = Pattern<SZComplexLayout>(159);
        SZSplitLinePosition SetSplitLinePosition = Pattern<SZSplitLinePosition>(170);
        SZCameraCorrect SetCameraCorrect = Pattern<SZCameraCorrect>(181);
        // The Enable ending elsewhere in the table goes with a byte argument, as in
        // SetRotateEnable (0x4B) or Set3DEnable (0x4C). This operation takes a whole record, so it
        // has a seeded field and a Copy check in place of At(SZByteParam). Go by the signature,
        // not the name, when deciding whether a row needs storage.
        SZSeamColorEnable SetSeamColorEnable = Pattern<SZSeamColorEnable>(192);
        SZSeamCrosshairsCoordinate SetSeamCrosshairsCoordinate = Pattern<SZSeamCrosshairsCoordinate>(203);
        SZ3DOutputOrder Set3DOutputOrder = Pattern<SZ3DOutputOrder>(214);
        SZ3DInputPosition Set3DInputPosition = Pattern<SZ3DInputPosition>(225);
        SZ3DRightInputSignal Set3DRightInputSignal = Pattern<SZ3DRightInputSignal>(236);
        SZCustomOutputColorSpace SetCustomOutputColorSpace = Pattern<SZCustomOutputColorSpace>(247);
        // The series goes on modulo 251 here: 247 + 11 = 258, and 258 - 251 = 7. The seeds thus
        // stay within a byte. The second run 7, 18, 29 and onward falls between the values of the
        // first, for example 18 between 16 and 27, so no seed is used twice.
        SZRGBBrightness SetRGBBrightness = Pattern<SZRGBBrightness>(7);
        SZAfterCaliScreenColorBright SetAfterCaliScreenColorBright = Pattern<SZAfterCaliScreenColorBright>(18);
        SZBeforeCaliScreenColorBright SetBeforeCaliScreenColorBright = Pattern<SZBeforeCaliScreenColorBright>(29);
        SZColorCubeGamma SetColorCubeGamma = Pattern<SZColorCubeGamma>(40);
        SZColorCubeData SetColorCubeData = Pattern<SZColorCubeData>(51);
        SZPictureAdjust SetPictureAdjust = Pattern<SZPictureAdjust>(62);
        SZEDIDParam SetEDIDParam = Pattern<SZEDIDParam>(73);
        SZEDIDWithExData SetEDIDWithExData = Pattern<SZEDIDWithExData>(84);
        SZLayerAlphaParam SetLayerAlphaParam = Pattern<SZLayerAlphaParam>(95);
        // This name and SetLayerOriPostionSize two fields down are nearly alike, which matters
        // when a row is copied and edited. The compiler catches a wrong spelling in the call or in
        // the field, but not in the label or the operation name, because those are plain strings.
        // They have to be compared by eye, letter for letter.
        SZLayerPostionSizeParam SetLayerPostionSizeParam = Pattern<SZLayerPostionSizeParam>(106);
        SZLayerZoomAndSize SetLayerZoomAndSize = Pattern<SZLayerZoomAndSize>(117);
        SZLayerOriPostionSize SetLayerOriPostionSize = Pattern<SZLayerOriPostionSize>(128);
        SZVideoInputClipInfo SetVideoInputClipInfo = Pattern<SZVideoInputClipInfo>(139);
        SZVideoJointOffset SetVideoJointOffset = Pattern<SZVideoJointOffset>(150);
        // A record, unlike two operations with similar names: SetVerticalSyncTime and
        // SetInsideVsyncFreq take a 32-bit value and are checked with SZDwordParam, so they have
        // no field here.
        SZVerticalSyncFrequency SetVerticalSyncFrequency = Pattern<SZVerticalSyncFrequency>(161);
        SZPresetParamName SetPresetParamName = Pattern<SZPresetParamName>(172);
        // The fortieth seed: 5 + 39 * 11 = 434, and 434 - 251 = 183. A field added after it would
        // take 194, which is still free.
        SZPrcAudioParam SetPrcAudioParam = Pattern<SZPrcAudioParam>(183);
    };
    // One object for the whole table. Each lambda that needs it copies the shared pointer, not the
    // struct, so the address used in a call and the address given to its check stay the same even
    // after the rows are copied into the returned vector. Capturing the struct by value would give
    // each lambda its own arrays, and the Same checks on rotate and list would fail. The checks
    // are given a plain pointer or a record, not the shared pointer, so a row's lambda must still
    // be held when an address in its checks is used.
    auto d = std::make_shared<SData>();
    // The list pointer shared by the rows that pass 3 as the count. The lambdas capture it by
    // value and Same(l) is built from it as well, so call and check agree on the address. Nothing
    // here keeps the array itself alive: it has to outlast the rows.
    const unsigned int* l = zList;
    // Expected bytes for the SetBackgroundSizeParam row. The flat function takes one 32-bit
    // number, yet the operation is checked against a four-byte store, so the expectation has to be
    // prepared as bytes. It is a plain local and not part of SData because no lambda refers to it.
    SZStoredBytes<4> background;
    // All four bytes differ, so a dropped, swapped or repeated byte changes the comparison; a
    // value such as 0x11111111 would hide that. The constant goes into the call and into the
    // expected bytes, which keeps the two together when it is edited.
    const uint32_t backgroundValue = 0x11223344u;
    // Copying the number's memory gives the bytes in the order of the host: 44 33 22 11 on a
    // little-endian machine, 11 22 33 44 on a big-endian one. Writing them out by hand would tie
    // the test to one order. The length 4 has to match both the uint32_t and the byte array.
    std::memcpy(background.bytes, &backgroundValue, 4);
    // The values keep rows of the same shape apart. The byte rows count up from 0x40 to 0x5C, 29
    // values for 29 operations; the word rows go from 0x1201 to 0x1706 in steps of 0x0101, so both
    // bytes change each time. 0.75 is exact in binary, so the float compares without rounding.
    // ResetFactory, SetCmdBatchFinished and SetTakeVideoSourceSwitch carry just the list and the
    // count, leaving the operation name to tell them apart. DetectAll takes nothing from the
    // caller, yet its operation must receive the address of a byte holding 1.
    return {
        {"HVNProcessorZDetectAll", [] { return HVNProcessorZDetectAll(); }, "DetectAll", {At<uint8_t>(1)}},
        {"HVNProcessorZDetectOne", [] { return HVNProcessorZDetectOne(0x01020304u, 0x0506); }, "DetectOne",
         {Val<int32_t>(0x01020304), Val<uint16_t>(0x0506)}},
        {"HVNProcessorZDetectPrcRotateParam", [d] { return HVNProcessorZDetectPrcRotateParam(0x0A0B0C0Du, 9, d->rotate); },
         "DetectPrcRotateParam", {At<int32_t>(0x0A0B0C0D), Val<int32_t>(9), Same(d->rotate)}},
        {"HVNProcessorZSetRotateParam", [d] { return HVNProcessorZSetRotateParam(0x0E0F1011u, 8, d->rotate); },
         "SetRotateParam", {At<int32_t>(0x0E0F1011), Val<int32_t>(8), Same(d->rotate)}},
        {"HVNProcessorZSetBrightness", [l] { return HVNProcessorZSetBrightness(l, 3, 0.75f); }, "SetBrightness",
         {Same(l), Val<int32_t>(3), At(SZFloatParam{0.75f})}},
        {"HVNProcessorZSetBackgroundSizeParam", [l, backgroundValue] { return HVNProcessorZSetBackgroundSizeParam(l, 3, backgroundValue); },
         "SetBackgroundSizeParam", {Same(l), Val<int32_t>(3), At(background)}},
        {"HVNProcessorZSetColorCubeSThreshold", [d] { return HVNProcessorZSetColorCubeSThreshold(d->list, 2, d->threshold); },
         "SetColorCubeSThreshold", {Same(d->list), Val<int32_t>(2), Copy(d->threshold)}},
        {"HVNProcessorZResetFactory", [l] { return HVNProcessorZResetFactory(l, 3); }, "ResetFactory", {Same(l), Val<int32_t>(3)}},
        {"HVNProcessorZSetCmdBatchFinished", [l] { return HVNProcessorZSetCmdBatchFinished(l, 3); }, "SetCmdBatchFinished", {Same(l), Val<int32_t>(3)}},
        {"HVNProcessorZSetTakeVideoSourceSwitch", [l] { return HVNProcessorZSetTakeVideoSourceSwitch(l, 3); }, "SetTakeVideoSourceSwitch", {Same(l), Val<int32_t>(3)}},
        {"HVNProcessorZSetTestModeFPS", [l] { return HVNProcessorZSetTestModeFPS(l, 3, 0x40); }, "SetTestModeFPS",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x40})}},
        {"HVNProcessorZSetIsShowProductType", [l] { return HVNProcessorZSetIsShowProductType(l, 3, 0x41); }, "SetIsShowProductType",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x41})}},
        {"HVNProcessorZSetJT4RelayStatus", [l] { return HVNProcessorZSetJT4RelayStatus(l, 3, 0x42); }, "SetJT4RelayStatus",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x42})}},
        {"HVNProcessorZSetScreenShowOnOrOff", [l] { return HVNProcessorZSetScreenShowOnOrOff(l, 3, 0x43); }, "SetScreenShowOnOrOff",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x43})}},
        {"HVNProcessorZSetScreenLocked", [l] { return HVNProcessorZSetScreenLocked(l, 3, 0x44); }, "SetScreenLocked",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x44})}},
        {"HVNProcessorZSetZeroDelayEnable", [l] { return HVNProcessorZSetZeroDelayEnable(l, 3, 0x45); }, "SetZeroDelayEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x45})}},
        {"HVNProcessorZSetAllPortOutputEnable", [l] { return HVNProcessorZSetAllPortOutputEnable(l, 3, 0x46); }, "SetAllPortOutputEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x46})}},
        {"HVNProcessorZSetFiberOrPortOutput", [l] { return HVNProcessorZSetFiberOrPortOutput(l, 3, 0x47); }, "SetFiberOrPortOutput",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x47})}},
        {"HVNProcessorZSetPortOutputColorDepth", [l] { return HVNProcessorZSetPortOutputColorDepth(l, 3, 0x48); }, "SetPortOutputColorDepth",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x48})}},
        {"HVNProcessorZSetLayoutFromProcessor", [l] { return HVNProcessorZSetLayoutFromProcessor(l, 3, 0x49); }, "SetLayoutFromProcessor",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x49})}},
        {"HVNProcessorZSetSplitLineVisible", [l] { return HVNProcessorZSetSplitLineVisible(l, 3, 0x4A); }, "SetSplitLineVisible",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x4A})}},
        {"HVNProcessorZSetRotateEnable", [l] { return HVNProcessorZSetRotateEnable(l, 3, 0x4B); }, "SetRotateEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x4B})}},
        {"HVNProcessorZSet3DEnable", [l] { return HVNProcessorZSet3DEnable(l, 3, 0x4C); }, "Set3DEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x4C})}},
        {"HVNProcessorZSetBetterGrayEnable", [l] { return HVNProcessorZSetBetterGrayEnable(l, 3, 0x4D); }, "SetBetterGrayEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x4D})}},
        {"HVNProcessorZSetHDRStatusMode", [l] { return HVNProcessorZSetHDRStatusMode(l, 3, 0x4E); }, "SetHDRStatusMode",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x4E})}},
        {"HVNProcessorZSetHDRDynamicCaliEnable", [l] { return HVNProcessorZSetHDRDynamicCaliEnable(l, 3, 0x4F); }, "SetHDRDynamicCaliEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x4F})}},
        {"HVNProcessorZSetColorSpaceMode", [l] { return HVNProcessorZSetColorSpaceMode(l, 3, 0x50); }, "SetColorSpaceMode",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x50})}},
        {"HVNProcessorZSetScreenColorSpace", [l] { return HVNProcessorZSetScreenColorSpace(l, 3, 0x51); }, "SetScreenColorSpace",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x51})}},
        {"HVNProcessorZSetColorTemperatureFlag", [l] { return HVNProcessorZSetColorTemperatureFlag(l, 3, 0x52); }, "SetColorTemperatureFlag",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x52})}},
        {"HVNProcessorZSetPreciseColorManagementEnable", [l] { return HVNProcessorZSetPreciseColorManagementEnable(l, 3, 0x53); }, "SetPreciseColorManagementEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x53})}},
        {"HVNProcessorZSetColorCubeEnable", [l] { return HVNProcessorZSetColorCubeEnable(l, 3, 0x54); }, "SetColorCubeEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x54})}},
        {"HVNProcessorZSetPrcPictureEnable", [l] { return HVNProcessorZSetPrcPictureEnable(l, 3, 0x55); }, "SetPrcPictureEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x55})}},
        {"HVNProcessorZSetInputAutoSwitch", [l] { return HVNProcessorZSetInputAutoSwitch(l, 3, 0x56); }, "SetInputAutoSwitch",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x56})}},
        {"HVNProcessorZSetHDMIDPSwitch", [l] { return HVNProcessorZSetHDMIDPSwitch(l, 3, 0x57); }, "SetHDMIDPSwitch",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x57})}},
        {"HVNProcessorZSetSyncSignalSource", [l] { return HVNProcessorZSetSyncSignalSource(l, 3, 0x58); }, "SetSyncSignalSource",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x58})}},
        {"HVNProcessorZSetFadingEnable", [l] { return HVNProcessorZSetFadingEnable(l, 3, 0x59); }, "SetFadingEnable",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x59})}},
        {"HVNProcessorZSetSavePresetParam", [l] { return HVNProcessorZSetSavePresetParam(l, 3, 0x5A); }, "SetSavePresetParam",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x5A})}},
        {"HVNProcessorZSetLoadPresetParam", [l] { return HVNProcessorZSetLoadPresetParam(l, 3, 0x5B); }, "SetLoadPresetParam",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x5B})}},
        {"HVNProcessorZSetInputAudioSwitch", [l] { return HVNProcessorZSetInputAudioSwitch(l, 3, 0x5C); }, "SetInputAudioSwitch",
         {Same(l), Val<int32_t>(3), At(SZByteParam{0x5C})}},
        {"HVNProcessorZSetScreenColorSpaceBright", [l] { return HVNProcessorZSetScreenColorSpaceBright(l, 3, 0x1201); }, "SetScreenColorSpaceBright",
         {Same(l), Val<int32_t>(3), At(SZWordParam{0x1201})}},
        {"HVNProcessorZSetColorTemp", [l] { return HVNProcessorZSetColorTemp(l, 3, 0x1302); }, "SetColorTemp",
         {Same(l), Val<int32_t>(3), At(SZWordParam{0x1302})}},
        {"HVNProcessorZSetLayerInputSignal", [l] { return HVNProcessorZSetLayerInputSignal(l, 3, 0x1403); }, "SetLayerInputSignal",
         {Same(l), Val<int32_t>(3), At(SZWordParam{0x1403})}},
        {"HVNProcessorZSetVideoGrayscaleRange", [l] { return HVNProcessorZSetVideoGrayscaleRange(l, 3, 0x1504); }, "SetVideoGrayscaleRange",
         {Same(l), Val<int32_t>(3), At(SZWordParam{0x1504})}},
        {"HVNProcessorZSetPresetVideoSource", [l] { return HVNProcessorZSetPresetVideoSource(l, 3, 0x1605); }, "SetPresetVideoSource",
         {Same(l), Val<int32_t>(3), At(SZWordParam{0x1605})}},
        {"HVNProcessorZSetFadingTime", [l] { return HVNProcessorZSetFadingTime(l, 3, 0x1706); }, "SetFadingTime",
         {Same(l), Val<int32_t>(3), At(SZWordParam{0x1706})}},
        {"HVNProcessorZSetVideoBalanceSetting", [l] { return HVNProcessorZSetVideoBalanceSetting(l, 3, 0x21222324u); }, "SetVideoBalanceSetting",
         {Same(l), Val<int32_t>(3), At(SZDwordParam{0x21222324u})}},
        {"HVNProcessorZSetVerticalSyncTime", [l] { return HVNProcessorZSetVerticalSyncTime(l, 3, 0x22232425u); }, "SetVerticalSyncTime",
         {Same(l), Val<int32_t>(3), At(SZDwordParam{0x22232425u})}},
        {"HVNProcessorZSetInsideVsyncFreq", [l] { return HVNProcessorZSetInsideVsyncFreq(l, 3, 0x23242526u); }, "SetInsideVsyncFreq",
         {Same(l), Val<int32_t>(3), At(SZDwordParam{0x23242526u})}},
        {"HVNProcessorZSaveSettings", [l, d] { return HVNProcessorZSaveSettings(l, 3, d->SaveSettings); }, "SaveSettings",
         {Same(l), Val<int32_t>(3), Copy(d->SaveSettings)}},
        {"HVNProcessorZSetName", [l, d] { return HVNProcessorZSetName(l, 3, d->SetName); }, "SetName",
         {Same(l), Val<int32_t>(3), Copy(d->SetName)}},
        {"HVNProcessorZSetSerialNumber", [l, d] { return HVNProcessorZSetSerialNumber(l, 3, d->SetSerialNumber); }, "SetSerialNumber",
         {Same(l), Val<int32_t>(3), Copy(d->SetSerialNumber)}},
        {"HVNProcessorZSetTime", [l, d] { return HVNProcessorZSetTime(l, 3, d->SetTime); }, "SetTime",
         {Same(l), Val<int32_t>(3), Copy(d->SetTime)}},
        {"HVNProcessorZSetIPAddr", [l, d] { return HVNProcessorZSetIPAddr(l, 3, d->SetIPAddr); }, "SetIPAddr",
         {Same(l), Val<int32_t>(3), Copy(d->SetIPAddr)}},
        {"HVNProcessorZSetArtnetParam", [l, d] { return HVNProcessorZSetArtnetParam(l, 3, d->SetArtnetParam); }, "SetArtnetParam",
         {Same(l), Val<int32_t>(3), Copy(d->SetArtnetParam)}},
        {"HVNProcessorZSetTestMode", [l, d] { return HVNProcessorZSetTestMode(l, 3, d->SetTestMode); }, "SetTestMode",
         {Same(l), Val<int32_t>(3), Copy(d->SetTestMode)}},
        {"HVNProcessorZSetCustomProductType", [l, d] { return HVNProcessorZSetCustomProductType(l, 3, d->SetCustomProductType); }, "SetCustomProductType",
         {Same(l), Val<int32_t>(3), Copy(d->SetCustomProductType)}},
        {"HVNProcessorZSetPortOutputDisable", [l, d] { return HVNProcessorZSetPortOutputDisable(l, 3, d->SetPortOutputDisable); }, "SetPortOutputDisable",
         {Same(l), Val<int32_t>(3), Copy(d->SetPortOutputDisable)}},
        {"HVNProcessorZSetPortBackupFlags", [l, d] { return HVNProcessorZSetPortBackupFlags(l, 3, d->SetPortBackupFlags); }, "SetPortBackupFlags",
         {Same(l), Val<int32_t>(3), Copy(d->SetPortBackupFlags)}},
        {"HVNProcessorZSetPortBrightInfo", [l, d] { return HVNProcessorZSetPortBrightInfo(l, 3, d->SetPortBrightInfo); }, "SetPortBrightInfo",
         {Same(l), Val<int32_t>(3), Copy(d->SetPortBrightInfo)}},
        {"HVNProcessorZSetOnePortArea", [l, d] { return HVNProcessorZSetOnePortArea(l, 3, d->SetOnePortArea); }, "SetOnePortArea",
         {Same(l), Val<int32_t>(3), Copy(d->SetOnePortArea)}},
        {"HVNProcessorZSetAllPortAreas", [l, d] { return HVNProcessorZSetAllPortAreas(l, 3, d->SetAllPortAreas); }, "SetAllPortAreas",
         {Same(l), Val<int32_t>(3), Copy(d->SetAllPortAreas)}},
        {"HVNProcessorZSetPortGroupInfo", [l, d] { return HVNProcessorZSetPortGroupInfo(l, 3, d->SetPortGroupInfo); }, "SetPortGroupInfo",
         {Same(l), Val<int32_t>(3), Copy(d->SetPortGroupInfo)}},
        {"HVNProcessorZSetComplexLayout", [l, d] { return HVNProcessorZSetComplexLayout(l, 3, d->SetComplexLayout); }, "SetComplexLayout",
         {Same(l), Val<int32_t>(3), Copy(d->SetComplexLayout)}},
        {"HVNProcessorZSetSplitLinePosition", [l, d] { return HVNProcessorZSetSplitLinePosition(l, 3, d->SetSplitLinePosition); }, "SetSplitLinePosition",
         {Same(l), Val<int32_t>(3), Copy(d->SetSplitLinePosition)}},
        {"HVNProcessorZSetCameraCorrect", [l, d] { return HVNProcessorZSetCameraCorrect(l, 3, d->SetCameraCorrect); }, "SetCameraCorrect",
         {Same(l), Val<int32_t>(3), Copy(d->SetCameraCorrect)}},
        {"HVNProcessorZSetSeamColorEnable", [l, d] { return HVNProcessorZSetSeamColorEnable(l, 3, d->SetSeamColorEnable); }, "SetSeamColorEnable",
         {Same(l), Val<int32_t>(3), Copy(d->SetSeamColorEnable)}},
        {"HVNProcessorZSetSeamCrosshairsCoordinate", [l, d] { return HVNProcessorZSetSeamCrosshairsCoordinate(l, 3, d->SetSeamCrosshairsCoordinate); }, "SetSeamCrosshairsCoordinate",
         {Same(l), Val<int32_t>(3), Copy(d->SetSeamCrosshairsCoordinate)}},
        {"HVNProcessorZSet3DOutputOrder", [l, d] { return HVNProcessorZSet3DOutputOrder(l, 3, d->Set3DOutputOrder); }, "Set3DOutputOrder",
         {Same(l), Val<int32_t>(3), Copy(d->Set3DOutputOrder)}},
        {"HVNProcessorZSet3DInputPosition", [l, d] { return HVNProcessorZSet3DInputPosition(l, 3, d->Set3DInputPosition); }, "Set3DInputPosition",
         {Same(l), Val<int32_t>(3), Copy(d->Set3DInputPosition)}},
        {"HVNProcessorZSet3DRightInputSignal", [l, d] { return HVNProcessorZSet3DRightInputSignal(l, 3, d->Set3DRightInputSignal); }, "Set3DRightInputSignal",
         {Same(l), Val<int32_t>(3), Copy(d->Set3DRightInputSignal)}},
        {"HVNProcessorZSetCustomOutputColorSpace", [l, d] { return HVNProcessorZSetCustomOutputColorSpace(l, 3, d->SetCustomOutputColorSpace); }, "SetCustomOutputColorSpace",
         {Same(l), Val<int32_t>(3), Copy(d->SetCustomOutputColorSpace)}},
        {"HVNProcessorZSetRGBBrightness", [l, d] { return HVNProcessorZSetRGBBrightness(l, 3, d->SetRGBBrightness); }, "SetRGBBrightness",
         {Same(l), Val<int32_t>(3), Copy(d->SetRGBBrightness)}},
        {"HVNProcessorZSetAfterCaliScreenColorBright", [l, d] { return HVNProcessorZSetAfterCaliScreenColorBright(l, 3, d->SetAfterCaliScreenColorBright); }, "SetAfterCaliScreenColorBright",
         {Same(l), Val<int32_t>(3), Copy(d->SetAfterCaliScreenColorBright)}},
        {"HVNProcessorZSetBeforeCaliScreenColorBright", [l, d] { return HVNProcessorZSetBeforeCaliScreenColorBright(l, 3, d->SetBeforeCaliScreenColorBright); }, "SetBeforeCaliScreenColorBright",
         {Same(l), Val<int32_t>(3), Copy(d->SetBeforeCaliScreenColorBright)}},
        {"HVNProcessorZSetColorCubeGamma", [l, d] { return HVNProcessorZSetColorCubeGamma(l, 3, d->SetColorCubeGamma); }, "SetColorCubeGamma",
         {Same(l), Val<int32_t>(3), Copy(d->SetColorCubeGamma)}},
        {"HVNProcessorZSetColorCubeData", [l, d] { return HVNProcessorZSetColorCubeData(l, 3, d->SetColorCubeData); }, "SetColorCubeData",
         {Same(l), Val<int32_t>(3), Copy(d->SetColorCubeData)}},
        {"HVNProcessorZSetPictureAdjust", [l, d] { return HVNProcessorZSetPictureAdjust(l, 3, d->SetPictureAdjust); }, "SetPictureAdjust",
         {Same(l), Val<int32_t>(3), Copy(d->SetPictureAdjust)}},
        {"HVNProcessorZSetEDIDParam", [l, d] { return HVNProcessorZSetEDIDParam(l, 3, d->SetEDIDParam); }, "SetEDIDParam",
         {Same(l), Val<int32_t>(3), Copy(d->SetEDIDParam)}},
        {"HVNProcessorZSetEDIDWithExData", [l, d] { return HVNProcessorZSetEDIDWithExData(l, 3, d->SetEDIDWithExData); }, "SetEDIDWithExData",
         {Same(l), Val<int32_t>(3), Copy(d->SetEDIDWithExData)}},
        {"HVNProcessorZSetLayerAlphaParam", [l, d] { return HVNProcessorZSetLayerAlphaParam(l, 3, d->SetLayerAlphaParam); }, "SetLayerAlphaParam",
         {Same(l), Val<int32_t>(3), Copy(d->SetLayerAlphaParam)}},
        {"HVNProcessorZSetLayerPostionSizeParam", [l, d] { return HVNProcessorZSetLayerPostionSizeParam(l, 3, d->SetLayerPostionSizeParam); }, "SetLayerPostionSizeParam",
         {Same(l), Val<int32_t>(3), Copy(d->SetLayerPostionSizeParam)}},
        {"HVNProcessorZSetLayerZoomAndSize", [l, d] { return HVNProcessorZSetLayerZoomAndSize(l, 3, d->SetLayerZoomAndSize); }, "SetLayerZoomAndSize",
         {Same(l), Val<int32_t>(3), Copy(d->SetLayerZoomAndSize)}},
        {"HVNProcessorZSetLayerOriPostionSize", [l, d] { return HVNProcessorZSetLayerOriPostionSize(l, 3, d->SetLayerOriPostionSize); }, "SetLayerOriPostionSize",
         {Same(l), Val<int32_t>(3), Copy(d->SetLayerOriPostionSize)}},
        {"HVNProcessorZSetVideoInputClipInfo", [l, d] { return HVNProcessorZSetVideoInputClipInfo(l, 3, d->SetVideoInputClipInfo); }, "SetVideoInputClipInfo",
         {Same(l), Val<int32_t>(3), Copy(d->SetVideoInputClipInfo)}},
        {"HVNProcessorZSetVideoJointOffset", [l, d] { return HVNProcessorZSetVideoJointOffset(l, 3, d->SetVideoJointOffset); }, "SetVideoJointOffset",
         {Same(l), Val<int32_t>(3), Copy(d->SetVideoJointOffset)}},
        {"HVNProcessorZSetVerticalSyncFrequency", [l, d] { return HVNProcessorZSetVerticalSyncFrequency(l, 3, d->SetVerticalSyncFrequency); }, "SetVerticalSyncFrequency",
         {Same(l), Val<int32_t>(3), Copy(d->SetVerticalSyncFrequency)}},
        {"HVNProcessorZSetPresetParamName", [l, d] { return HVNProcessorZSetPresetParamName(l, 3, d->SetPresetParamName); }, "SetPresetParamName",
         {Same(l), Val<int32_t>(3), Copy(d->SetPresetParamName)}},
        {"HVNProcessorZSetPrcAudioParam", [l, d] { return HVNProcessorZSetPrcAudioParam(l, 3, d->SetPrcAudioParam); }, "SetPrcAudioParam",
         {Same(l), Val<int32_t>(3), Copy(d->SetPrcAudioParam)}},
    };
}

} // namespace flattest
