// The Z setting commands: one table row per operation with its command
// code, payload length and payload writer, and the operations that send
// their row.
#include "processor/z/ProcessorZOP.h"

#include <tqcommon/ByteWriter.h>
#include <tqcommon/ResultCodes.h>

#include <algorithm>

namespace {

constexpr int32_t kTooWide = hvn::E_VALUE_TOO_WIDE;
constexpr uint16_t kSearchPort = 9099;

using W = tq::ByteWriter;

// ---- writers shared by several rows ----

int32_t WriteByteValue(const void* p, W& w)
{
    w.U8(static_cast<const SZByteParam*>(p)->value);
    return 0;
}

int32_t WriteWordValue(const void* p, W& w)
{
    w.U16LE(static_cast<const SZWordParam*>(p)->value);
    return 0;
}

int32_t WriteDwordValue(const void* p, W& w)
{
    w.U32LE(static_cast<const SZDwordParam*>(p)->value);
    return 0;
}

template <size_t N>
int32_t WriteStored(const void* p, W& w)
{
    const auto& r = *static_cast<const SZStoredBytes<N>*>(p);
    w.Bytes(r.bytes, N);
    return 0;
}

// Head of a family command (0x806D to 0x8070): the member number, one
// value byte, zeros up to byte 8.
void Member(uint8_t number, uint8_t value, W& w)
{
    w.U8(number);
    w.U8(value);
    w.Fill(0, 6);
}

void Member(uint8_t number, W& w) { Member(number, 0, w); }

void WritePortArea(const SZPortArea& a, W& w)
{
    const SZPortArea v = a;
    w.U16LE(v.x);
    w.U16LE(v.y);
    w.U16LE(v.width);
    w.U16LE(v.height);
}

void WriteCaliColorBright(const SZCaliColorBright& r, W& w)
{
    w.U8(r.mode);
    for (uint32_t v : r.values)
        w.U32LE(v);
    w.F32LE(r.level);
}

void WriteEdidParam(const SZEdidParam& r, W& w)
{
    w.U32LE(r.value);
    w.U16LE(r.word);
    uint8_t bits = 0;
    for (int i = 0; i < 6; ++i) {
        if (r.b[i] != 0)
            bits = uint8_t(bits | (1u << (i + 1)));
    }
    w.U8(bits);
    uint8_t last = r.b[6];
    if (r.b[7] == 0)
        last = uint8_t(last | 0x08);
    if (r.b[8] != 0)
        last = uint8_t(last | 0x10);
    w.U8(last);
    w.Fill(0, 20);
}

// Refresh rate from the first detailed timing of an EDID base block:
// pixel clock (10 kHz units) x 10000 / (total width x total height),
// truncated; 60 when the totals are zero; at most 255.
uint8_t EdidRefreshRate(const uint8_t* e)
{
    const uint32_t clock = uint32_t(e[54]) | uint32_t(e[55]) << 8;
    const uint32_t hActive = uint32_t(e[58] >> 4) * 256 + e[56];
    const uint32_t hBlank = uint32_t(e[58] & 0x0F) * 256 + e[57];
    const uint32_t vActive = uint32_t(e[61] >> 4) * 256 + e[59];
    const uint32_t vBlank = uint32_t(e[61] & 0x0F) * 256 + e[60];
    const uint32_t total = (hActive + hBlank) * (vActive + vBlank);
    if (total == 0)
        return 60;
    const uint32_t rate = clock * 10000u / total;
    return uint8_t(std::min<uint32_t>(rate, 0xFF));
}

int32_t WriteEdidExData(const SZEdidExData& r, W& w)
{
    if (!r.edid || (r.length != 128 && r.length != 256))
        return hvn::E_BAD_ARG;
    const uint8_t* e = r.edid;
    w.U8(r.port);
    w.U8(EdidRefreshRate(e));
    w.U16LE(uint16_t(uint32_t(e[58] >> 4) * 256 + e[56]));
    w.U16LE(uint16_t(uint32_t(e[61] >> 4) * 256 + e[59]));
    w.U8(r.length == 256 ? 1 : 0);
    w.Fill(0, 25);
    w.Bytes(e, size_t(r.length));
    w.Fill(0, size_t(256 - r.length));
    return 0;
}

void WriteJointOffset(const SZVideoJointOffset& r, W& w)
{
    w.U8(r.first);
    w.Fill(0, 3);
    w.U32LE(r.value);
    w.U8(r.second);
    for (const SZJointOffsetEntry& e : r.entries) {
        w.U8(e.first);
        w.U8(e.second);
        w.Fill(0, 2);
        for (uint16_t v : e.values)
            w.U16LE(v);
    }
}

// At most 22 entries fit the payload; a record announcing more is refused.
int32_t WriteExtA3(const SZExtA3& r, W& w)
{
    if (r.first > 0xFF || r.second > 0xFF || r.count > kZExtA3MaxEntries)
        return kTooWide;
    for (uint32_t i = 0; i < r.count; ++i) {
        if (r.pairs[i].first > 0xFFFF || r.pairs[i].second > 0xFFFF)
            return kTooWide;
    }
    Member(3, uint8_t(r.first), w);
    w.U8(uint8_t(r.second));
    w.U8(uint8_t(r.count));
    w.Fill(0, 2);
    for (uint32_t i = 0; i < r.count; ++i) {
        w.U16LE(uint16_t(r.pairs[i].first));
        w.U16LE(uint16_t(r.pairs[i].second));
    }
    w.Fill(0, (kZExtA3MaxEntries - r.count) * 4);
    return 0;
}

using Row = CProcessorZOP::SSettingRow;

const Row kSettings[] = {
    {EZSetting::SaveSettings, "SaveSettings", 0x8033, 0, 1, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZSaveSettings*>(p);
        w.U8(uint8_t(r.mode | (r.keep != 0 ? 0x02 : 0)));
        return 0;
    }},
    {EZSetting::SetScreenShowOnOrOff, "SetScreenShowOnOrOff", 0x8007, 0, 1, true, WriteByteValue},
    {EZSetting::SetScreenLocked, "SetScreenLocked", 0x8006, 0, 1, true, WriteByteValue},
    {EZSetting::SetZeroDelayEnable, "SetZeroDelayEnable", 0x8048, 0, 1, true, WriteByteValue},
    {EZSetting::SetAllPortOutputEnable, "SetAllPortOutputEnable", 0x8042, 0, 1, true, WriteByteValue},
    {EZSetting::SetBetterGrayEnable, "SetBetterGrayEnable", 0x8047, 0, 1, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteParam*>(p);
        w.U8(r.value != 0 ? 3 : 0);
        return 0;
    }},
    {EZSetting::Set3DEnable, "Set3DEnable", 0x8037, 0, 1, true, WriteByteValue},
    {EZSetting::SetFiberOrPortOutput, "SetFiberOrPortOutput", 0x8061, 0, 1, true, WriteByteValue},
    {EZSetting::SetPortOutputColorDepth, "SetPortOutputColorDepth", 0x8035, 0, 1, true, WriteByteValue},
    {EZSetting::SetHDRStatusMode, "SetHDRStatusMode", 0x802A, 0, 1, true, WriteByteValue},
    {EZSetting::SetColorSpaceMode, "SetColorSpaceMode", 0x802D, 0, 1, true, WriteByteValue},
    {EZSetting::SetCustomOutputColorSpace, "SetCustomOutputColorSpace", 0x8030, 0, 32, true, WriteStored<32>},
    {EZSetting::SetScreenColorSpace, "SetScreenColorSpace", 0x802E, 0, 1, true, WriteByteValue},
    {EZSetting::SetScreenColorSpaceBright, "SetScreenColorSpaceBright", 0x802F, 0, 2, true, WriteWordValue},
    {EZSetting::SetBrightness, "SetBrightness", 0x800A, 0, 4, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZFloatParam*>(p);
        w.F32LE(r.value);
        return 0;
    }},
    {EZSetting::SetColorTemp, "SetColorTemp", 0x8011, 0, 2, true, WriteWordValue},
    {EZSetting::SetAfterCaliScreenColorBright, "SetAfterCaliScreenColorBright", 0x8031, 0, 37, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZCaliColorBright*>(p);
        WriteCaliColorBright(r, w);
        return 0;
    }},
    {EZSetting::SetRGBBrightness, "SetRGBBrightness", 0x8013, 0, 12, true, WriteStored<12>},
    {EZSetting::SetOnePortArea, "SetOnePortArea", 0x8040, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZOnePortArea*>(p);
        w.U8(r.port);
        WritePortArea(r.area, w);
        return 0;
    }},
    {EZSetting::SetAllPortAreas, "SetAllPortAreas", 0x8005, 0, 352, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZAllPortAreas*>(p);
        for (const SZPortArea& a : r.areas)
            WritePortArea(a, w);
        return 0;
    }},
    {EZSetting::SetName, "SetName", 0x8054, 0, 64, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZProcessorName*>(p);
        w.Bytes(r.text, sizeof(r.text));
        return 0;
    }},
    {EZSetting::SetSerialNumber, "SetSerialNumber", 0x8055, 0, 32, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZSerialNumber*>(p);
        w.Bytes(r.text, sizeof(r.text));
        return 0;
    }},
    {EZSetting::SetEDIDParam, "SetEDIDParam", 0x8008, 0, 28, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZEdidParam*>(p);
        WriteEdidParam(r, w);
        return 0;
    }},
    {EZSetting::SetEDIDWithExData, "SetEDIDWithExData", 0x8009, 0, 288, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZEdidExData*>(p);
        return WriteEdidExData(r, w);
    }},
    {EZSetting::ResetFactory, "ResetFactory", 0x8060, 0, 0, false, nullptr},
    {EZSetting::SetTime, "SetTime", 0x8036, 0, 16, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZTime*>(p);
        w.U32LE(r.value);
        w.U16LE(r.word);
        w.U8(r.byte);
        w.Fill(0, 9);
        return 0;
    }},
    {EZSetting::SetTestMode, "SetTestMode", 0x8028, 0, 8, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZTestMode*>(p);
        w.U8(r.mode);
        w.U32LE(r.value);
        w.U16LE(r.word);
        w.U8(r.byte);
        return 0;
    }},
    {EZSetting::SetLayerInputSignal, "SetLayerInputSignal", 0x8017, 0, 2, true, WriteWordValue},
    {EZSetting::SetLayerAlphaParam, "SetLayerAlphaParam", 0x8019, 0, 5, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZLayerAlpha*>(p);
        w.U8(r.layer);
        w.F32LE(r.alpha);
        return 0;
    }},
    {EZSetting::SetLayerPostionSizeParam, "SetLayerPostionSizeParam", 0x801C, 0, 10, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZLayerPositionSize*>(p);
        w.Bytes(r.bytes, sizeof(r.bytes));
        w.U16LE(r.value);
        return 0;
    }},
    {EZSetting::SetLayerZoomAndSize, "SetLayerZoomAndSize", 0x801B, 0, 6, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordWord*>(p);
        w.U32LE(r.value);
        w.U16LE(r.word);
        return 0;
    }},
    {EZSetting::SetVideoInputClipInfo, "SetVideoInputClipInfo", 0x8043, 0, 10, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZVideoInputClip*>(p);
        w.U8(r.first);
        w.U8(r.second);
        w.Bytes(r.bytes, sizeof(r.bytes));
        return 0;
    }},
    {EZSetting::SetVideoBalanceSetting, "SetVideoBalanceSetting", 0x8044, 0, 4, true, WriteDwordValue},
    {EZSetting::SetVideoGrayscaleRange, "SetVideoGrayscaleRange", 0x8045, 0, 2, true, WriteWordValue},
    {EZSetting::SetLayerOriPostionSize, "SetLayerOriPostionSize", 0x801D, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZLayerOriPositionSize*>(p);
        w.U8(r.layer);
        w.Bytes(r.bytes, sizeof(r.bytes));
        return 0;
    }},
    {EZSetting::SetVideoJointOffset, "SetVideoJointOffset", 0x8046, 0, 73, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZVideoJointOffset*>(p);
        WriteJointOffset(r, w);
        return 0;
    }},
    {EZSetting::SetArtnetParam, "SetArtnetParam", 0x803F, 0, 29, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZArtnetParam*>(p);
        w.U16LE(r.universe);
        w.U8(r.mode);
        w.Bytes(r.bytes, sizeof(r.bytes));
        w.U32LE(r.value);
        w.Fill(0, 4);
        w.U16LE(r.word);
        return 0;
    }},
    {EZSetting::SetIPAddr, "SetIPAddr", 0x804F, 0, 32, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZIpAddr*>(p);
        w.U8(r.mode);
        for (uint32_t a : r.addresses)
            w.U32BE(a);
        w.U16LE(kSearchPort);
        w.Fill(0, 17);
        return 0;
    }},
    {EZSetting::Set3DOutputOrder, "Set3DOutputOrder", 0x8039, 0, 5, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteDword*>(p);
        w.U8(r.byte);
        w.U32LE(r.value);
        return 0;
    }},
    {EZSetting::Set3DInputPosition, "Set3DInputPosition", 0x8038, 0, 5, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteDword*>(p);
        w.U8(r.byte);
        w.U32LE(r.value);
        return 0;
    }},
    {EZSetting::Set3DRightInputSignal, "Set3DRightInputSignal", 0x803A, 0, 8, true, WriteStored<8>},
    {EZSetting::SetVerticalSyncFrequency, "SetVerticalSyncFrequency", 0x803C, 0, 2, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZVerticalSync*>(p);
        w.U8(r.first);
        w.U8(uint8_t(r.second | (r.flag != 0 ? 0x02 : 0)));
        return 0;
    }},
    {EZSetting::SetVerticalSyncTime, "SetVerticalSyncTime", 0x803D, 0, 4, true, WriteDwordValue},
    {EZSetting::SetSeamColorEnable, "SetSeamColorEnable", 0x8025, 0, 11, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZSeamColor*>(p);
        if (r.values[1] > 0xFF || r.values[3] > 0xFF)
            return kTooWide;
        w.U8(r.enable);
        w.U32LE(r.value);
        w.U16LE(r.values[0]);
        w.U8(uint8_t(r.values[1]));
        w.U16LE(r.values[2]);
        w.U8(uint8_t(r.values[3]));
        return 0;
    }},
    {EZSetting::SetSeamCrosshairsCoordinate, "SetSeamCrosshairsCoordinate", 0x8026, 0, 14, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZSeamCrosshairs*>(p);
        w.U8(r.enable);
        w.U16LE(r.position);
        w.U8(r.byte);
        w.Bytes(r.bytes, sizeof(r.bytes));
        w.U16LE(r.word);
        return 0;
    }},
    {EZSetting::SetLayoutFromProcessor, "SetLayoutFromProcessor", 0x8049, 0, 1, true, WriteByteValue},
    {EZSetting::SetComplexLayout, "SetComplexLayout", 0x8034, 0, 1288, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZComplexLayout*>(p);
        w.U16LE(r.first);
        w.U8(r.second);
        w.U16LE(r.third);
        w.Fill(0, 3);
        for (const auto& entry : r.entries)
            for (uint16_t v : entry)
                w.U16BE(v);
        return 0;
    }},
    {EZSetting::SetSyncSignalSource, "SetSyncSignalSource", 0x804E, 0, 1, true, WriteByteValue},
    {EZSetting::SetFadingEnable, "SetFadingEnable", 0x8021, 0, 1, true, WriteByteValue},
    {EZSetting::SetFadingTime, "SetFadingTime", 0x8022, 0, 2, true, WriteWordValue},
    {EZSetting::SetBackgroundSizeParam, "SetBackgroundSizeParam", 0x801E, 0, 4, true, WriteStored<4>},
    {EZSetting::SetPortBackupFlags, "SetPortBackupFlags", 0x8023, 0, 8, true, WriteStored<8>},
    {EZSetting::SetCameraCorrect, "SetCameraCorrect", 0x8024, 0, 28, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZCameraCorrect*>(p);
        w.U8(r.first);
        for (uint16_t v : r.values)
            w.U16LE(v);
        w.U8(r.last);
        return 0;
    }},
    {EZSetting::SetCmdBatchFinished, "SetCmdBatchFinished", 0x8027, 0, 1, false, [](const void*, tq::ByteWriter& w) -> int32_t {
        w.U8(CProcessorZOP::kBatchFinishedValue);
        return 0;
    }},
    {EZSetting::SetPictureAdjust, "SetPictureAdjust", 0x8050, 0, 17, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZPictureAdjust*>(p);
        w.U8(r.first);
        w.Bytes(r.bytes, sizeof(r.bytes));
        w.U32LE(r.value);
        w.F32LE(r.level);
        return 0;
    }},
    {EZSetting::SetPortBrightInfo, "SetPortBrightInfo", 0x800D, 0, 256, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZPortBrightInfo*>(p);
        for (float v : r.values)
            w.F32LE(v);
        return 0;
    }},
    {EZSetting::SetSavePresetParam, "SetSavePresetParam", 0x805D, 0, 1, true, WriteByteValue},
    {EZSetting::SetLoadPresetParam, "SetLoadPresetParam", 0x805E, 0, 1, true, WriteByteValue},
    {EZSetting::SetPresetParamName, "SetPresetParamName", 0x805F, 0, 49, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZPresetName*>(p);
        w.U8(r.index);
        w.Bytes(r.text, sizeof(r.text));
        return 0;
    }},
    {EZSetting::SetPortGroupInfo, "SetPortGroupInfo", 0x8051, 0, 641, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZPortGroupInfo*>(p);
        w.U8(r.first);
        for (const auto& entry : r.entries) {
            w.Bytes(entry + 8, kZPortGroupEntryBytes - 8);
            w.Bytes(entry, 8);
        }
        return 0;
    }},
    {EZSetting::SetPrcAudioParam, "SetPrcAudioParam", 0x8072, 0, 20, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZAudioParam*>(p);
        w.U8(r.first);
        w.U8(0);
        w.U8(r.second);
        w.Fill(0, 17);
        return 0;
    }},
    {EZSetting::SetPresetVideoSource, "SetPresetVideoSource", 0x804B, 0, 2, true, WriteWordValue},
    {EZSetting::SetTakeVideoSourceSwitch, "SetTakeVideoSourceSwitch", 0x804C, 0, 1, false, [](const void*, tq::ByteWriter& w) -> int32_t {
        w.U8(CProcessorZOP::kTakeSwitchValue);
        return 0;
    }},
    {EZSetting::SetRotateEnable, "SetRotateEnable", 0x8058, 0, 1, true, WriteByteValue},
    {EZSetting::SetInputAutoSwitch, "SetInputAutoSwitch", 0x8064, 0, 1, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteParam*>(p);
        w.U8(uint8_t(r.value ^ 0x01));
        return 0;
    }},
    {EZSetting::SetPortOutputDisable, "SetPortOutputDisable", 0x8041, 0, 8, true, WriteStored<8>},
    {EZSetting::SetInsideVsyncFreq, "SetInsideVsyncFreq", 0x807B, 0, 4, true, WriteDwordValue},
    {EZSetting::SetTestModeFPS, "SetTestModeFPS", 0x8029, 0, 1, true, WriteByteValue},
    {EZSetting::SetSplitLineVisible, "SetSplitLineVisible", 0x8020, 0, 1, true, WriteByteValue},
    {EZSetting::SetSplitLinePosition, "SetSplitLinePosition", 0x801F, 0, 66, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZSplitLinePosition*>(p);
        w.U16LE(r.count);
        for (uint16_t v : r.values)
            w.U16LE(v);
        return 0;
    }},
    {EZSetting::SetPreciseColorManagementEnable, "SetPreciseColorManagementEnable", 0x802B, 0, 1, true, WriteByteValue},
    {EZSetting::SetHDRDynamicCaliEnable, "SetHDRDynamicCaliEnable", 0x802C, 0, 1, true, WriteByteValue},
    {EZSetting::SetBeforeCaliScreenColorBright, "SetBeforeCaliScreenColorBright", 0x8032, 0, 37, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZCaliColorBright*>(p);
        WriteCaliColorBright(r, w);
        return 0;
    }},
    {EZSetting::SetInputAudioSwitch, "SetInputAudioSwitch", 0x8071, 0, 1, true, WriteByteValue},
    {EZSetting::SetColorCubeEnable, "SetColorCubeEnable", 0x806D, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteParam*>(p);
        Member(1, w);
        w.U8(r.value);
        return 0;
    }},
    {EZSetting::SetColorCubeGamma, "SetColorCubeGamma", 0x806D, 0, 10, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordWord*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        Member(2, uint8_t(r.value), w);
        w.U16LE(r.word);
        return 0;
    }},
    {EZSetting::SetColorCubeData, "SetColorCubeData", 0x806D, 0, 92, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZColorCubeData*>(p);
        if (r.index > 0xFF)
            return kTooWide;
        Member(3, uint8_t(r.index), w);
        w.Bytes(r.bytes, sizeof(r.bytes));
        return 0;
    }},
    {EZSetting::SetColorCubeSThreshold, "SetColorCubeSThreshold", 0x806D, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZColorCubeSThreshold*>(p);
        if (r.first > 0xFF || r.second > 0xFF)
            return kTooWide;
        Member(4, uint8_t(r.first), w);
        w.U8(uint8_t(r.second));
        return 0;
    }},
    {EZSetting::SetExtA1, "SetExtA1", 0x806E, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteParam*>(p);
        Member(1, w);
        w.U8(r.value);
        return 0;
    }},
    {EZSetting::SetExtA2, "SetExtA2", 0x806E, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordParam*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        Member(2, w);
        w.U8(uint8_t(r.value));
        return 0;
    }},
    {EZSetting::SetExtA3, "SetExtA3", 0x806E, 0, 100, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZExtA3*>(p);
        return WriteExtA3(r, w);
    }},
    {EZSetting::SetExtA4, "SetExtA4", 0x806E, 0, 1038, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZExtA4*>(p);
        for (uint32_t f : r.fields)
            if (f > 0xFF)
                return kTooWide;
        Member(4, uint8_t(r.fields[0]), w);
        w.U8(uint8_t(r.fields[1]));
        w.Fill(0, 3);
        w.U8(uint8_t(r.fields[2]));
        w.U8(uint8_t(r.fields[3]));
        w.Bytes(r.data, sizeof(r.data));
        return 0;
    }},
    {EZSetting::SetExtB1, "SetExtB1", 0x806F, 0, 8, false, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordParam*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        w.U8(1);
        w.U8(uint8_t(r.value));
        w.Fill(0, 6);
        return 0;
    }},
    {EZSetting::SetExtB2, "SetExtB2", 0x806F, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordByte*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        Member(2, uint8_t(r.value), w);
        w.U8(r.byte);
        return 0;
    }},
    {EZSetting::SetExtB3, "SetExtB3", 0x806F, 0, 10, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordWord*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        Member(3, uint8_t(r.value), w);
        w.U16LE(r.word);
        return 0;
    }},
    {EZSetting::SetExtB4, "SetExtB4", 0x806F, 0, 9, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordPair*>(p);
        if (r.first > 0xFF || r.second > 0xFF)
            return kTooWide;
        Member(4, uint8_t(r.first), w);
        w.U8(uint8_t(r.second));
        return 0;
    }},
    {EZSetting::SetExtB5, "SetExtB5", 0x806F, 0, 264, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZExtB5*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        Member(5, uint8_t(r.value), w);
        const size_t n = size_t(std::clamp<int32_t>(r.length, 0, int32_t(sizeof(r.data))));
        w.Bytes(r.data, n);
        w.Fill(0, sizeof(r.data) - n);
        return 0;
    }},
    {EZSetting::SetExtB6, "SetExtB6", 0x806F, 0, 932, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZExtB6*>(p);
        if (r.first > 0xFF || r.third > 0xFF)
            return kTooWide;
        Member(6, uint8_t(r.first), w);
        w.U8(r.second);
        w.Fill(0, 4);
        w.U8(uint8_t(r.third));
        for (const auto& entry : r.entries)
            for (uint16_t v : entry)
                w.U16LE(v);
        return 0;
    }},
    {EZSetting::SetExtC1, "SetExtC1", 0x8070, 0, 2, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteParam*>(p);
        w.U8(1);
        w.U8(r.value);
        return 0;
    }},
    {EZSetting::SetExtC2, "SetExtC2", 0x8070, 0, 2, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteParam*>(p);
        w.U8(2);
        w.U8(r.value);
        return 0;
    }},
    {EZSetting::SetExtC3, "SetExtC3", 0x8070, 0, 2, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordParam*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        w.U8(3);
        w.U8(uint8_t(r.value));
        return 0;
    }},
    {EZSetting::SetExtC4, "SetExtC4", 0x8070, 0, 2, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZByteParam*>(p);
        w.U8(4);
        w.U8(r.value);
        return 0;
    }},
    {EZSetting::SetExtC5, "SetExtC5", 0x8070, 0, 2, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordParam*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        w.U8(5);
        w.U8(uint8_t(r.value));
        return 0;
    }},
    {EZSetting::SetExtC6, "SetExtC6", 0x8070, 0, 3, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordPair*>(p);
        if (r.first > 0xFF || r.second > 0xFF)
            return kTooWide;
        w.U8(6);
        w.U8(uint8_t(r.first));
        w.U8(uint8_t(r.second));
        return 0;
    }},
    {EZSetting::SetExtC7, "SetExtC7", 0x8070, 0, 8, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordQuad*>(p);
        if (r.values[0] > 0xFF || r.values[1] > 0xFFFF || r.values[2] > 0xFFFF || r.values[3] > 0xFFFF)
            return kTooWide;
        w.U8(7);
        w.U8(uint8_t(r.values[0]));
        for (int i = 1; i < 4; ++i)
            w.U16LE(uint16_t(r.values[i]));
        return 0;
    }},
    {EZSetting::SetExtC8, "SetExtC8", 0x8070, 0, 10, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZExtC8*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        w.U8(8);
        w.U8(uint8_t(r.value));
        w.Bytes(r.bytes, sizeof(r.bytes));
        return 0;
    }},
    {EZSetting::SetColorTemperatureFlag, "SetColorTemperatureFlag", 0x8012, 0, 1, true, WriteByteValue},
    {EZSetting::SetJT4RelayStatus, "SetJT4RelayStatus", 0x807C, 0, 1, true, WriteByteValue},
    {EZSetting::SetExtD, "SetExtD", 0x807D, 0, 21, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZExtD*>(p);
        if (r.first > 0xFF)
            return kTooWide;
        for (uint32_t v : r.values)
            if (v > 0xFF)
                return kTooWide;
        w.U8(uint8_t(r.first));
        w.Fill(0, 2);
        w.U16LE(r.word);
        for (uint32_t v : r.values)
            w.U8(uint8_t(v));
        return 0;
    }},
    {EZSetting::SetExtE, "SetExtE", 0x807E, 0, 1, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordParam*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        w.U8(uint8_t(r.value));
        return 0;
    }},
    {EZSetting::SetExtF, "SetExtF", 0x807F, 0, 1, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZDwordParam*>(p);
        if (r.value > 0xFF)
            return kTooWide;
        w.U8(uint8_t(r.value));
        return 0;
    }},
    {EZSetting::SetExtG, "SetExtG", 0x808A, 1, 1, true, WriteByteValue},
    {EZSetting::SetHDMIDPSwitch, "SetHDMIDPSwitch", 0x8018, 0, 1, true, WriteByteValue},
    {EZSetting::SetIsShowProductType, "SetIsShowProductType", 0x8057, 0, 1, true, WriteByteValue},
    {EZSetting::SetCustomProductType, "SetCustomProductType", 0x8056, 0, 16, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZCustomProductType*>(p);
        w.Bytes(r.text, sizeof(r.text));
        return 0;
    }},
    {EZSetting::SetPrcPictureEnable, "SetPrcPictureEnable", 0x8073, 0, 1, true, WriteByteValue},
    {EZSetting::SetExtH, "SetExtH", 0x8074, 0, 50, true, [](const void* p, tq::ByteWriter& w) -> int32_t {
        const auto& r = *static_cast<const SZExtH*>(p);
        w.U8(r.first);
        w.Bytes(r.bytes, sizeof(r.bytes));
        return 0;
    }},
    {EZSetting::SetExtI, "SetExtI", 0x8080, 0, 1, true, WriteByteValue},
    {EZSetting::SetExtJ, "SetExtJ", 0x8089, 0, 1, true, WriteByteValue},
};

static_assert(sizeof(kSettings) / sizeof(kSettings[0]) == size_t(EZSetting::Count), "one row per setting");

} // namespace

const CProcessorZOP::SSettingRow* CProcessorZOP::SettingRow(EZSetting op)
{
    const size_t i = size_t(op);
    if (i >= size_t(EZSetting::Count))
        return nullptr;
    return kSettings[i].op == op ? &kSettings[i] : nullptr;
}

int32_t CProcessorZOP::SaveSettings(const int32_t* ids, int32_t count, const SZSaveSettings* param)
{
    return SendSetting(EZSetting::SaveSettings, param, ids, count);
}

int32_t CProcessorZOP::SetScreenShowOnOrOff(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetScreenShowOnOrOff, param, ids, count);
}

int32_t CProcessorZOP::SetScreenLocked(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetScreenLocked, param, ids, count);
}

int32_t CProcessorZOP::SetZeroDelayEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetZeroDelayEnable, param, ids, count);
}

int32_t CProcessorZOP::SetAllPortOutputEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetAllPortOutputEnable, param, ids, count);
}

int32_t CProcessorZOP::SetBetterGrayEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetBetterGrayEnable, param, ids, count);
}

int32_t CProcessorZOP::Set3DEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::Set3DEnable, param, ids, count);
}

int32_t CProcessorZOP::SetFiberOrPortOutput(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetFiberOrPortOutput, param, ids, count);
}

int32_t CProcessorZOP::SetPortOutputColorDepth(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetPortOutputColorDepth, param, ids, count);
}

int32_t CProcessorZOP::SetHDRStatusMode(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetHDRStatusMode, param, ids, count);
}

int32_t CProcessorZOP::SetColorSpaceMode(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetColorSpaceMode, param, ids, count);
}

int32_t CProcessorZOP::SetCustomOutputColorSpace(const int32_t* ids, int32_t count, const SZStoredBytes<32>* param)
{
    return SendSetting(EZSetting::SetCustomOutputColorSpace, param, ids, count);
}

int32_t CProcessorZOP::SetScreenColorSpace(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetScreenColorSpace, param, ids, count);
}

int32_t CProcessorZOP::SetScreenColorSpaceBright(const int32_t* ids, int32_t count, const SZWordParam* param)
{
    return SendSetting(EZSetting::SetScreenColorSpaceBright, param, ids, count);
}

int32_t CProcessorZOP::SetBrightness(const int32_t* ids, int32_t count, const SZFloatParam* param)
{
    return SendSetting(EZSetting::SetBrightness, param, ids, count);
}

int32_t CProcessorZOP::SetColorTemp(const int32_t* ids, int32_t count, const SZWordParam* param)
{
    return SendSetting(EZSetting::SetColorTemp, param, ids, count);
}

int32_t CProcessorZOP::SetAfterCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param)
{
    return SendSetting(EZSetting::SetAfterCaliScreenColorBright, param, ids, count);
}

int32_t CProcessorZOP::SetRGBBrightness(const int32_t* ids, int32_t count, const SZStoredBytes<12>* param)
{
    return SendSetting(EZSetting::SetRGBBrightness, param, ids, count);
}

int32_t CProcessorZOP::SetOnePortArea(const int32_t* ids, int32_t count, const SZOnePortArea* param)
{
    return SendSetting(EZSetting::SetOnePortArea, param, ids, count);
}

int32_t CProcessorZOP::SetAllPortAreas(const int32_t* ids, int32_t count, const SZAllPortAreas* param)
{
    return SendSetting(EZSetting::SetAllPortAreas, param, ids, count);
}

int32_t CProcessorZOP::SetName(const int32_t* ids, int32_t count, const SZProcessorName* param)
{
    return SendSetting(EZSetting::SetName, param, ids, count);
}

int32_t CProcessorZOP::SetSerialNumber(const int32_t* ids, int32_t count, const SZSerialNumber* param)
{
    return SendSetting(EZSetting::SetSerialNumber, param, ids, count);
}

int32_t CProcessorZOP::SetEDIDParam(const int32_t* ids, int32_t count, const SZEdidParam* param)
{
    return SendSetting(EZSetting::SetEDIDParam, param, ids, count);
}

int32_t CProcessorZOP::SetEDIDWithExData(const int32_t* ids, int32_t count, const SZEdidExData* param)
{
    return SendSetting(EZSetting::SetEDIDWithExData, param, ids, count);
}

int32_t CProcessorZOP::ResetFactory(const int32_t* ids, int32_t count)
{
    return SendSetting(EZSetting::ResetFactory, nullptr, ids, count);
}

int32_t CProcessorZOP::SetTime(const int32_t* ids, int32_t count, const SZTime* param)
{
    return SendSetting(EZSetting::SetTime, param, ids, count);
}

int32_t CProcessorZOP::SetTestMode(const int32_t* ids, int32_t count, const SZTestMode* param)
{
    return SendSetting(EZSetting::SetTestMode, param, ids, count);
}

int32_t CProcessorZOP::SetLayerInputSignal(const int32_t* ids, int32_t count, const SZWordParam* param)
{
    return SendSetting(EZSetting::SetLayerInputSignal, param, ids, count);
}

int32_t CProcessorZOP::SetLayerAlphaParam(const int32_t* ids, int32_t count, const SZLayerAlpha* param)
{
    return SendSetting(EZSetting::SetLayerAlphaParam, param, ids, count);
}

int32_t CProcessorZOP::SetLayerPostionSizeParam(const int32_t* ids, int32_t count, const SZLayerPositionSize* param)
{
    return SendSetting(EZSetting::SetLayerPostionSizeParam, param, ids, count);
}

int32_t CProcessorZOP::SetLayerZoomAndSize(const int32_t* ids, int32_t count, const SZDwordWord* param)
{
    return SendSetting(EZSetting::SetLayerZoomAndSize, param, ids, count);
}

int32_t CProcessorZOP::SetVideoInputClipInfo(const int32_t* ids, int32_t count, const SZVideoInputClip* param)
{
    return SendSetting(EZSetting::SetVideoInputClipInfo, param, ids, count);
}

int32_t CProcessorZOP::SetVideoBalanceSetting(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetVideoBalanceSetting, param, ids, count);
}

int32_t CProcessorZOP::SetVideoGrayscaleRange(const int32_t* ids, int32_t count, const SZWordParam* param)
{
    return SendSetting(EZSetting::SetVideoGrayscaleRange, param, ids, count);
}

int32_t CProcessorZOP::SetLayerOriPostionSize(const int32_t* ids, int32_t count, const SZLayerOriPositionSize* param)
{
    return SendSetting(EZSetting::SetLayerOriPostionSize, param, ids, count);
}

int32_t CProcessorZOP::SetVideoJointOffset(const int32_t* ids, int32_t count, const SZVideoJointOffset* param)
{
    return SendSetting(EZSetting::SetVideoJointOffset, param, ids, count);
}

int32_t CProcessorZOP::SetArtnetParam(const int32_t* ids, int32_t count, const SZArtnetParam* param)
{
    return SendSetting(EZSetting::SetArtnetParam, param, ids, count);
}

int32_t CProcessorZOP::SetIPAddr(const int32_t* ids, int32_t count, const SZIpAddr* param)
{
    return SendSetting(EZSetting::SetIPAddr, param, ids, count);
}

int32_t CProcessorZOP::Set3DOutputOrder(const int32_t* ids, int32_t count, const SZByteDword* param)
{
    return SendSetting(EZSetting::Set3DOutputOrder, param, ids, count);
}

int32_t CProcessorZOP::Set3DInputPosition(const int32_t* ids, int32_t count, const SZByteDword* param)
{
    return SendSetting(EZSetting::Set3DInputPosition, param, ids, count);
}

int32_t CProcessorZOP::Set3DRightInputSignal(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param)
{
    return SendSetting(EZSetting::Set3DRightInputSignal, param, ids, count);
}

int32_t CProcessorZOP::SetVerticalSyncFrequency(const int32_t* ids, int32_t count, const SZVerticalSync* param)
{
    return SendSetting(EZSetting::SetVerticalSyncFrequency, param, ids, count);
}

int32_t CProcessorZOP::SetVerticalSyncTime(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetVerticalSyncTime, param, ids, count);
}

int32_t CProcessorZOP::SetSeamColorEnable(const int32_t* ids, int32_t count, const SZSeamColor* param)
{
    return SendSetting(EZSetting::SetSeamColorEnable, param, ids, count);
}

int32_t CProcessorZOP::SetSeamCrosshairsCoordinate(const int32_t* ids, int32_t count, const SZSeamCrosshairs* param)
{
    return SendSetting(EZSetting::SetSeamCrosshairsCoordinate, param, ids, count);
}

int32_t CProcessorZOP::SetLayoutFromProcessor(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetLayoutFromProcessor, param, ids, count);
}

int32_t CProcessorZOP::SetComplexLayout(const int32_t* ids, int32_t count, const SZComplexLayout* param)
{
    return SendSetting(EZSetting::SetComplexLayout, param, ids, count);
}

int32_t CProcessorZOP::SetSyncSignalSource(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetSyncSignalSource, param, ids, count);
}

int32_t CProcessorZOP::SetFadingEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetFadingEnable, param, ids, count);
}

int32_t CProcessorZOP::SetFadingTime(const int32_t* ids, int32_t count, const SZWordParam* param)
{
    return SendSetting(EZSetting::SetFadingTime, param, ids, count);
}

int32_t CProcessorZOP::SetBackgroundSizeParam(const int32_t* ids, int32_t count, const SZStoredBytes<4>* param)
{
    return SendSetting(EZSetting::SetBackgroundSizeParam, param, ids, count);
}

int32_t CProcessorZOP::SetPortBackupFlags(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param)
{
    return SendSetting(EZSetting::SetPortBackupFlags, param, ids, count);
}

int32_t CProcessorZOP::SetCameraCorrect(const int32_t* ids, int32_t count, const SZCameraCorrect* param)
{
    return SendSetting(EZSetting::SetCameraCorrect, param, ids, count);
}

int32_t CProcessorZOP::SetCmdBatchFinished(const int32_t* ids, int32_t count)
{
    return SendSetting(EZSetting::SetCmdBatchFinished, nullptr, ids, count);
}

int32_t CProcessorZOP::SetPictureAdjust(const int32_t* ids, int32_t count, const SZPictureAdjust* param)
{
    return SendSetting(EZSetting::SetPictureAdjust, param, ids, count);
}

int32_t CProcessorZOP::SetPortBrightInfo(const int32_t* ids, int32_t count, const SZPortBrightInfo* param)
{
    return SendSetting(EZSetting::SetPortBrightInfo, param, ids, count);
}

int32_t CProcessorZOP::SetSavePresetParam(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetSavePresetParam, param, ids, count);
}

int32_t CProcessorZOP::SetLoadPresetParam(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetLoadPresetParam, param, ids, count);
}

int32_t CProcessorZOP::SetPresetParamName(const int32_t* ids, int32_t count, const SZPresetName* param)
{
    return SendSetting(EZSetting::SetPresetParamName, param, ids, count);
}

int32_t CProcessorZOP::SetPortGroupInfo(const int32_t* ids, int32_t count, const SZPortGroupInfo* param)
{
    return SendSetting(EZSetting::SetPortGroupInfo, param, ids, count);
}

int32_t CProcessorZOP::SetPrcAudioParam(const int32_t* ids, int32_t count, const SZAudioParam* param)
{
    return SendSetting(EZSetting::SetPrcAudioParam, param, ids, count);
}

int32_t CProcessorZOP::SetPresetVideoSource(const int32_t* ids, int32_t count, const SZWordParam* param)
{
    return SendSetting(EZSetting::SetPresetVideoSource, param, ids, count);
}

int32_t CProcessorZOP::SetTakeVideoSourceSwitch(const int32_t* ids, int32_t count)
{
    return SendSetting(EZSetting::SetTakeVideoSourceSwitch, nullptr, ids, count);
}

int32_t CProcessorZOP::SetRotateEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetRotateEnable, param, ids, count);
}

int32_t CProcessorZOP::SetInputAutoSwitch(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetInputAutoSwitch, param, ids, count);
}

int32_t CProcessorZOP::SetPortOutputDisable(const int32_t* ids, int32_t count, const SZStoredBytes<8>* param)
{
    return SendSetting(EZSetting::SetPortOutputDisable, param, ids, count);
}

int32_t CProcessorZOP::SetInsideVsyncFreq(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetInsideVsyncFreq, param, ids, count);
}

int32_t CProcessorZOP::SetTestModeFPS(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetTestModeFPS, param, ids, count);
}

int32_t CProcessorZOP::SetSplitLineVisible(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetSplitLineVisible, param, ids, count);
}

int32_t CProcessorZOP::SetSplitLinePosition(const int32_t* ids, int32_t count, const SZSplitLinePosition* param)
{
    return SendSetting(EZSetting::SetSplitLinePosition, param, ids, count);
}

int32_t CProcessorZOP::SetPreciseColorManagementEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetPreciseColorManagementEnable, param, ids, count);
}

int32_t CProcessorZOP::SetHDRDynamicCaliEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetHDRDynamicCaliEnable, param, ids, count);
}

int32_t CProcessorZOP::SetBeforeCaliScreenColorBright(const int32_t* ids, int32_t count, const SZCaliColorBright* param)
{
    return SendSetting(EZSetting::SetBeforeCaliScreenColorBright, param, ids, count);
}

int32_t CProcessorZOP::SetInputAudioSwitch(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetInputAudioSwitch, param, ids, count);
}

int32_t CProcessorZOP::SetColorCubeEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetColorCubeEnable, param, ids, count);
}

int32_t CProcessorZOP::SetColorCubeGamma(const int32_t* ids, int32_t count, const SZDwordWord* param)
{
    return SendSetting(EZSetting::SetColorCubeGamma, param, ids, count);
}

int32_t CProcessorZOP::SetColorCubeData(const int32_t* ids, int32_t count, const SZColorCubeData* param)
{
    return SendSetting(EZSetting::SetColorCubeData, param, ids, count);
}

int32_t CProcessorZOP::SetColorCubeSThreshold(const int32_t* ids, int32_t count, const SZColorCubeSThreshold* param)
{
    return SendSetting(EZSetting::SetColorCubeSThreshold, param, ids, count);
}

int32_t CProcessorZOP::SetExtA1(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetExtA1, param, ids, count);
}

int32_t CProcessorZOP::SetExtA2(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetExtA2, param, ids, count);
}

int32_t CProcessorZOP::SetExtA3(const int32_t* ids, int32_t count, const SZExtA3* param)
{
    return SendSetting(EZSetting::SetExtA3, param, ids, count);
}

int32_t CProcessorZOP::SetExtA4(const int32_t* ids, int32_t count, const SZExtA4* param)
{
    return SendSetting(EZSetting::SetExtA4, param, ids, count);
}

int32_t CProcessorZOP::SetExtB1(const int32_t* ids, int32_t count, uint32_t value)
{
    const SZDwordParam param{value};
    return SendSetting(EZSetting::SetExtB1, &param, ids, count);
}

int32_t CProcessorZOP::SetExtB2(const int32_t* ids, int32_t count, const SZDwordByte* param)
{
    return SendSetting(EZSetting::SetExtB2, param, ids, count);
}

int32_t CProcessorZOP::SetExtB3(const int32_t* ids, int32_t count, const SZDwordWord* param)
{
    return SendSetting(EZSetting::SetExtB3, param, ids, count);
}

int32_t CProcessorZOP::SetExtB4(const int32_t* ids, int32_t count, const SZDwordPair* param)
{
    return SendSetting(EZSetting::SetExtB4, param, ids, count);
}

int32_t CProcessorZOP::SetExtB5(const int32_t* ids, int32_t count, const SZExtB5* param)
{
    return SendSetting(EZSetting::SetExtB5, param, ids, count);
}

int32_t CProcessorZOP::SetExtB6(const int32_t* ids, int32_t count, const SZExtB6* param)
{
    return SendSetting(EZSetting::SetExtB6, param, ids, count);
}

int32_t CProcessorZOP::SetExtC1(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetExtC1, param, ids, count);
}

int32_t CProcessorZOP::SetExtC2(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetExtC2, param, ids, count);
}

int32_t CProcessorZOP::SetExtC3(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetExtC3, param, ids, count);
}

int32_t CProcessorZOP::SetExtC4(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetExtC4, param, ids, count);
}

int32_t CProcessorZOP::SetExtC5(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetExtC5, param, ids, count);
}

int32_t CProcessorZOP::SetExtC6(const int32_t* ids, int32_t count, const SZDwordPair* param)
{
    return SendSetting(EZSetting::SetExtC6, param, ids, count);
}

int32_t CProcessorZOP::SetExtC7(const int32_t* ids, int32_t count, const SZDwordQuad* param)
{
    return SendSetting(EZSetting::SetExtC7, param, ids, count);
}

int32_t CProcessorZOP::SetExtC8(const int32_t* ids, int32_t count, const SZExtC8* param)
{
    return SendSetting(EZSetting::SetExtC8, param, ids, count);
}

int32_t CProcessorZOP::SetColorTemperatureFlag(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetColorTemperatureFlag, param, ids, count);
}

int32_t CProcessorZOP::SetJT4RelayStatus(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetJT4RelayStatus, param, ids, count);
}

int32_t CProcessorZOP::SetExtD(const int32_t* ids, int32_t count, const SZExtD* param)
{
    return SendSetting(EZSetting::SetExtD, param, ids, count);
}

int32_t CProcessorZOP::SetExtE(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetExtE, param, ids, count);
}

int32_t CProcessorZOP::SetExtF(const int32_t* ids, int32_t count, const SZDwordParam* param)
{
    return SendSetting(EZSetting::SetExtF, param, ids, count);
}

int32_t CProcessorZOP::SetExtG(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetExtG, param, ids, count);
}

int32_t CProcessorZOP::SetHDMIDPSwitch(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetHDMIDPSwitch, param, ids, count);
}

int32_t CProcessorZOP::SetIsShowProductType(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetIsShowProductType, param, ids, count);
}

int32_t CProcessorZOP::SetCustomProductType(const int32_t* ids, int32_t count, const SZCustomProductType* param)
{
    return SendSetting(EZSetting::SetCustomProductType, param, ids, count);
}

int32_t CProcessorZOP::SetPrcPictureEnable(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetPrcPictureEnable, param, ids, count);
}

int32_t CProcessorZOP::SetExtH(const int32_t* ids, int32_t count, const SZExtH* param)
{
    return SendSetting(EZSetting::SetExtH, param, ids, count);
}

int32_t CProcessorZOP::SetExtI(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetExtI, param, ids, count);
}

int32_t CProcessorZOP::SetExtJ(const int32_t* ids, int32_t count, const SZByteParam* param)
{
    return SendSetting(EZSetting::SetExtJ, param, ids, count);
}
