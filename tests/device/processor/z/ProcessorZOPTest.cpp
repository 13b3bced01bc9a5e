// The Z operations object against the scripted command path: every setting
// command's code and byte-exact payload, the refusals before anything is
// sent, the pacing delay, the checked control frame and the slot order.
#include "processor/z/ProcessorZOP.h"

#include "TQHVNDevice/IProcessorZOP.h"
#include "core/CmdParam.h"
#include "manager/DeviceInfo.h"
#include "core/DeviceLink.h"
#include "core/Transaction.h"
#include "processor/z/CmdAnalysisProtocolZ.h"
#include "support/InterfaceSlot.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using tqtest::CScriptedCommandPath;
using tqtest::SPathCommand;

namespace {

using Bytes = std::vector<uint8_t>;

// A fresh scripted path, device info and operations object for one check, so commands recorded in
// one case cannot be counted in the next. The device class is a parameter because InsertDelay
// takes a different route for network and other classes; the remaining link fields are the same
// for all the tests here.
struct ZFixture {
    explicit ZFixture(int32_t deviceClass = kClassNetTcp)
    {
        SDeviceLink link;
        link.deviceClass = deviceClass;
        link.altClass = true;
        link.processorType = kProcessorZ;
        link.typeCode = 35;
        info = std::make_unique<CDeviceInfo>(link);
        op = std::make_unique<CProcessorZOP>(info.get(), &path);
    }
    // op is built with the raw addresses of path and info. Members are destroyed in reverse order
    // of declaration, so op goes first and both are still alive at that moment. Keep op declared
    // last.
    CScriptedCommandPath path;
    std::unique_ptr<CDeviceInfo> info;
    std::unique_ptr<CProcessorZOP> op;
};

// Joins the parts in order, and the braces at the call sites give one Bytes per part. The list
// holds copies, so p = Cat({p, ...}) may read the vector it is about to replace. An inner {0} is
// one zero byte, not an empty vector, since a braced list of numbers supplies the elements.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The parentheses matter: Bytes(n, 0) is n zero bytes, while Bytes{n, 0} would be a list of two
// elements.
Bytes Zeros(size_t n) { return Bytes(n, 0); }

// n bytes counting up from `first`.
Bytes Seq(size_t n, uint8_t first = 1)
{
    // The count wraps at 256, as the cast to uint8_t keeps the low byte: Seq(256, 0x40) runs from
    // 0x40 to 0xFF and on from 0x00 to 0x3F. Neighbouring bytes differ, so a swapped or shifted
    // byte shows up in the comparison.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(first + i);
    return b;
}

// The low byte goes first whatever the host's byte order, as the bytes are cut out by shifts:
// 0x1234 gives 0x34 0x12. Be16 gives the reverse and serves the entries of SetComplexLayout.
Bytes Le16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes Be16(uint16_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
// Copies the bit pattern of the float instead of converting its value, then writes it low byte
// first: 0.5f is 0x3F000000 and gives 00 00 00 3F.
Bytes F32(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return Le32(v);
}

// Copies src.size() bytes and does not compare that with the room at dst, so the caller has to
// pick a sequence no longer than the field. A shorter one leaves the rest of the field as it was.
template <typename T>
void Fill(T* dst, const Bytes& src)
{
    std::memcpy(dst, src.data(), src.size());
}

using Call = std::function<int32_t(IProcessorZOP&, const int32_t*, int32_t, bool null)>;

// One setting command: how to call it, and what must go out.
struct SCase {
    // The label printed with a failed check. One operation may have several cases, so it also
    // tells apart variants such as the three of SaveSettings.
    std::string name;
    EZSetting op;
    Call call;
    uint32_t code;
    Bytes payload;
    // Compared with the option of the recorded command. It has a default because the builders
    // below do not set it; SetExtG is the case that changes it afterwards.
    uint8_t subCode = 0;
};

// Ties a record type to the member function that takes it: R is deduced from both the function
// pointer and the record, so a record of the wrong type does not compile. The code and payload are
// the expected values and play no part in the call.
template <typename R>
SCase Case(const char* name, EZSetting op, int32_t (IProcessorZOP::*fn)(const int32_t*, int32_t, const R*),
           const R& record, uint32_t code, Bytes payload)
{
    // The record is captured by value, so the caller may change or drop its own copy once the case
    // exists. The copy is shallow: a pointer inside the record, as in SZEdidExData, still needs
    // its target to outlive the case. With null set, the same call is made with a null record
    // instead.
    Call call = [fn, record](IProcessorZOP& z, const int32_t* ids, int32_t n, bool null) {
        return (z.*fn)(ids, n, null ? nullptr : &record);
    };
    return SCase{name, op, call, code, std::move(payload)};
}

// For operations that take just the ids. There is no record to leave out, so the null flag is
// ignored, and the refusal test has to skip these cases through takesRecord.
SCase NoRecord(const char* name, EZSetting op, int32_t (IProcessorZOP::*fn)(const int32_t*, int32_t),
               uint32_t code, Bytes payload)
{
    Call call = [fn](IProcessorZOP& z, const int32_t* ids, int32_t n, bool) { return (z.*fn)(ids, n); };
    return SCase{name, op, call, code, std::move(payload)};
}

// Short forms for records with a single value. The number stands for the field's width in the
// record, not in the payload: D(0x44) is a 32-bit field, yet SetExtA2 sends it as one byte.
SZByteParam B(uint8_t v) { return SZByteParam{v}; }
SZWordParam W16(uint16_t v) { return SZWordParam{v}; }
SZDwordParam D(uint32_t v) { return SZDwordParam{v}; }

// A 256-byte EDID whose first detailed timing gives 1920 x 1080 active,
// 280 x 45 blanking and a pixel clock of 148.5 MHz (60 Hz).
const Bytes& Edid()
{
    // Built once and kept until the program ends, which the EDID cases need because their records
    // hold just a pointer to these bytes.
    static const Bytes e = [] {
        // Bytes outside the timing block keep the counting pattern, so this is no complete EDID
        // with a valid header; it is enough for the timing to be read and for a misplaced copy to
        // show.
        Bytes b = Seq(256, 0x40);
        b[54] = 0x02; // 14850 x 10 kHz
        b[55] = 0x3A;
        // Each 12-bit size is split: the low eight bits have a byte of their own, and the high
        // four sit in a shared byte. Byte 58 is 0x71, so 7 joins 0x80 to make 0x780 and 1 joins
        // 0x18 to make 0x118. Byte 61 is 0x40 and does the same for 0x438 and 0x02D. The rate is
        // 148500000 / (2200 x 1125) = 60.
        b[56] = 0x80; // 1920 = 0x780
        b[57] = 0x18; // 280 = 0x118
        b[58] = 0x71;
        b[59] = 0x38; // 1080 = 0x438
        b[60] = 0x2D; // 45
        b[61] = 0x40;
        return b;
    }();
    return e;
}

// The settings whose single byte reaches the wire as it was given. A byte that is altered on the
// way, as with SetInputAutoSwitch, needs its own cases in AllCases.
std::vector<SCase> ByteCases()
{
    using Fn = int32_t (IProcessorZOP::*)(const int32_t*, int32_t, const SZByteParam*);
    struct Row {
        const char* name;
        EZSetting op;
        Fn fn;
        uint32_t code;
    };
    const Row rows[] = {
        {"SetScreenShowOnOrOff", EZSetting::SetScreenShowOnOrOff, &IProcessorZOP::SetScreenShowOnOrOff, 0x8007},
        {"SetScreenLocked", EZSetting::SetScreenLocked, &IProcessorZOP::SetScreenLocked, 0x8006},
        {"SetZeroDelayEnable", EZSetting::SetZeroDelayEnable, &IProcessorZOP::SetZeroDelayEnable, 0x8048},
        {"SetAllPortOutputEnable", EZSetting::SetAllPortOutputEnable, &IProcessorZOP::SetAllPortOutputEnable, 0x8042},
        {"Set3DEnable", EZSetting::Set3DEnable, &IProcessorZOP::Set3DEnable, 0x8037},
        {"SetFiberOrPortOutput", EZSetting::SetFiberOrPortOutput, &IProcessorZOP::SetFiberOrPortOutput, 0x8061},
        {"SetPortOutputColorDepth", EZSetting::SetPortOutputColorDepth, &IProcessorZOP::SetPortOutputColorDepth,
         0x8035},
        {"SetHDRStatusMode", EZSetting::SetHDRStatusMode, &IProcessorZOP::SetHDRStatusMode, 0x802A},
        {"SetColorSpaceMode", EZSetting::SetColorSpaceMode, &IProcessorZOP::SetColorSpaceMode, 0x802D},
        {"SetScreenColorSpace", EZSetting::SetScreenColorSpace, &IProcessorZOP::SetScreenColorSpace, 0x802E},
        {"SetLayoutFromProcessor", EZSetting::SetLayoutFromProcessor, &IProcessorZOP::SetLayoutFromProcessor, 0x8049},
        {"SetSyncSignalSource", EZSetting::SetSyncSignalSource, &IProcessorZOP::SetSyncSignalSource, 0x804E},
        {"SetFadingEnable", EZSetting::SetFadingEnable, &IProcessorZOP::SetFadingEnable, 0x8021},
        {"SetSavePresetParam", EZSetting::SetSavePresetParam, &IProcessorZOP::SetSavePresetParam, 0x805D},
        {"SetLoadPresetParam", EZSetting::SetLoadPresetParam, &IProcessorZOP::SetLoadPresetParam, 0x805E},
        {"SetRotateEnable", EZSetting::SetRotateEnable, &IProcessorZOP::SetRotateEnable, 0x8058},
        {"SetTestModeFPS", EZSetting::SetTestModeFPS, &IProcessorZOP::SetTestModeFPS, 0x8029},
        {"SetSplitLineVisible", EZSetting::SetSplitLineVisible, &IProcessorZOP::SetSplitLineVisible, 0x8020},
        {"SetPreciseColorManagementEnable", EZSetting::SetPreciseColorManagementEnable,
         &IProcessorZOP::SetPreciseColorManagementEnable, 0x802B},
        {"SetHDRDynamicCaliEnable", EZSetting::SetHDRDynamicCaliEnable, &IProcessorZOP::SetHDRDynamicCaliEnable,
         0x802C},
        {"SetInputAudioSwitch", EZSetting::SetInputAudioSwitch, &IProcessorZOP::SetInputAudioSwitch, 0x8071},
        {"SetColorTemperatureFlag", EZSetting::SetColorTemperatureFlag, &IProcessorZOP::SetColorTemperatureFlag,
         0x8012},
        {"SetJT4RelayStatus", EZSetting::SetJT4RelayStatus, &IProcessorZOP::SetJT4RelayStatus, 0x807C},
        {"SetHDMIDPSwitch", EZSetting::SetHDMIDPSwitch, &IProcessorZOP::SetHDMIDPSwitch, 0x8018},
        {"SetIsShowProductType", EZSetting::SetIsShowProductType, &IProcessorZOP::SetIsShowProductType, 0x8057},
        {"SetPrcPictureEnable", EZSetting::SetPrcPictureEnable, &IProcessorZOP::SetPrcPictureEnable, 0x8073},
        {"SetExtI", EZSetting::SetExtI, &IProcessorZOP::SetExtI, 0x8080},
        {"SetExtJ", EZSetting::SetExtJ, &IProcessorZOP::SetExtJ, 0x8089},
    };
    std::vector<SCase> out;
    // 0x5A is neither 0 nor 1, so a setting that turned its byte into a plain on/off value would
    // fail here.
    for (const Row& r : rows)
        out.push_back(Case(r.name, r.op, r.fn, B(0x5A), r.code, {0x5A}));
    return out;
}

// The shared list behind the payload test and the null-record test. Each expected payload is put
// together by hand from the byte helpers rather than taken from the code under test. A new
// EZSetting value needs at least one case here, or the coverage count in PayloadGoldens fails.
std::vector<SCase> AllCases()
{
    using Z = IProcessorZOP;
    using E = EZSetting;
    std::vector<SCase> c = ByteCases();

    // Two flags packed into one byte: the first is bit 0 and the second bit 1, so (1, 1) gives 3,
    // (0, 1) gives 2 and (1, 0) gives 1. The two single-flag cases catch a swap that (1, 1) would
    // hide.
    c.push_back(Case("SaveSettings (1, 1)", E::SaveSettings, &Z::SaveSettings, SZSaveSettings{1, 1}, 0x8033, {0x03}));
    c.push_back(Case("SaveSettings (0, 1)", E::SaveSettings, &Z::SaveSettings, SZSaveSettings{0, 1}, 0x8033, {0x02}));
    c.push_back(Case("SaveSettings (1, 0)", E::SaveSettings, &Z::SaveSettings, SZSaveSettings{1, 0}, 0x8033, {0x01}));
    // The value is mapped, not copied: 5 goes out as 3, while 0 stays 0.
    c.push_back(Case("SetBetterGrayEnable 5", E::SetBetterGrayEnable, &Z::SetBetterGrayEnable, B(5), 0x8047, {3}));
    c.push_back(Case("SetBetterGrayEnable 0", E::SetBetterGrayEnable, &Z::SetBetterGrayEnable, B(0), 0x8047, {0}));
    // The wire byte is the inverse of the parameter: 1 is sent as 0 and 0 as 1.
    c.push_back(Case("SetInputAutoSwitch 1", E::SetInputAutoSwitch, &Z::SetInputAutoSwitch, B(1), 0x8064, {0}));
    c.push_back(Case("SetInputAutoSwitch 0", E::SetInputAutoSwitch, &Z::SetInputAutoSwitch, B(0), 0x8064, {1}));
    c.push_back(Case("SetExtG", E::SetExtG, &Z::SetExtG, B(0x5A), 0x808A, {0x5A}));
    // Changes the case just added, so it has to stay directly behind that push_back.
    c.back().subCode = 1;

    {
        SZStoredBytes<32> r;
        Fill(r.bytes, Seq(32));
        c.push_back(Case("SetCustomOutputColorSpace", E::SetCustomOutputColorSpace, &Z::SetCustomOutputColorSpace, r,
                         0x8030, Seq(32)));
    }
    c.push_back(Case("SetScreenColorSpaceBright", E::SetScreenColorSpaceBright, &Z::SetScreenColorSpaceBright,
                     W16(0x1234), 0x802F, {0x34, 0x12}));
    c.push_back(Case("SetBrightness", E::SetBrightness, &Z::SetBrightness, SZFloatParam{0.5f}, 0x800A,
                     {0x00, 0x00, 0x00, 0x3F}));
    c.push_back(Case("SetColorTemp", E::SetColorTemp, &Z::SetColorTemp, W16(6500), 0x8011, {0x64, 0x19}));
    {
        SZCaliColorBright r;
        r.mode = 7;
        // Top and low bytes both depend on the index: entry 2 is 0x03000002 and goes out as 02 00
        // 00 03. A wrong entry order or byte order therefore shows.
        for (uint32_t i = 0; i < 8; ++i)
            r.values[i] = 0x01000000u * (i + 1) + i;
        r.level = 1.0f;
        // The payload is packed: the mode byte is followed at once by eight 32-bit values and the
        // float, 1 + 32 + 4 = 37 bytes. Sending the record's memory directly would carry the
        // padding a compiler may place after the mode.
        Bytes p = {7};
        for (uint32_t i = 0; i < 8; ++i)
            p = Cat({p, Le32(0x01000000u * (i + 1) + i)});
        p = Cat({p, {0x00, 0x00, 0x80, 0x3F}});
        c.push_back(Case("SetAfterCaliScreenColorBright", E::SetAfterCaliScreenColorBright,
                         &Z::SetAfterCaliScreenColorBright, r, 0x8031, p));
        // The same record and the same payload under another code, so the code is what separates
        // the two commands.
        c.push_back(Case("SetBeforeCaliScreenColorBright", E::SetBeforeCaliScreenColorBright,
                         &Z::SetBeforeCaliScreenColorBright, r, 0x8032, p));
    }
    {
        SZStoredBytes<12> r;
        Fill(r.bytes, Seq(12, 0x20));
        c.push_back(Case("SetRGBBrightness", E::SetRGBBrightness, &Z::SetRGBBrightness, r, 0x8013, Seq(12, 0x20)));
    }
    {
        // One port byte, then four 16-bit values low byte first, nine bytes with no gap after the
        // port.
        SZOnePortArea r;
        r.port = 2;
        r.area = SZPortArea{0x0102, 0x0304, 0x0506, 0x0708};
        c.push_back(Case("SetOnePortArea", E::SetOnePortArea, &Z::SetOnePortArea, r, 0x8040,
                         {0x02, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07}));
    }
    {
        SZAllPortAreas r;
        Bytes p;
        // Area i holds i, i + 0x100, i + 0x200 and i + 0x300, so the low byte names the area and
        // the high byte the field. All 44 areas go out without a port number, 44 x 8 = 352 bytes.
        for (uint16_t i = 0; i < 44; ++i) {
            r.areas[i] = SZPortArea{uint16_t(i), uint16_t(i + 0x100), uint16_t(i + 0x200), uint16_t(i + 0x300)};
            p = Cat({p, Le16(i), Le16(uint16_t(i + 0x100)), Le16(uint16_t(i + 0x200)), Le16(uint16_t(i + 0x300))});
        }
        c.push_back(Case("SetAllPortAreas", E::SetAllPortAreas, &Z::SetAllPortAreas, r, 0x8005, p));
    }
    {
        // The text field is 64 bytes wide on the wire and filled up with zeros behind the six
        // letters. The copy brings no terminator along, so the expected zeros depend on the record
        // starting out zeroed.
        SZProcessorName r;
        std::memcpy(r.text, "Hall A", 6);
        c.push_back(Case("SetName", E::SetName, &Z::SetName, r, 0x8054,
                         Cat({{'H', 'a', 'l', 'l', ' ', 'A'}, Zeros(58)})));
        SZSerialNumber s;
        // Both this text and the product type below fill their fields to the last byte, 32 and 16,
        // which shows that no room is kept for a terminator.
        Fill(s.text, Seq(32, 'a' - 1));
        c.push_back(Case("SetSerialNumber", E::SetSerialNumber, &Z::SetSerialNumber, s, 0x8055, Seq(32, 'a' - 1)));
        SZCustomProductType t;
        Fill(t.text, Seq(16, 'A'));
        c.push_back(Case("SetCustomProductType", E::SetCustomProductType, &Z::SetCustomProductType, t, 0x8056,
                         Seq(16, 'A')));
    }
    {
        SZEdidParam r;
        r.value = 0x11223344;
        r.word = 0x5566;
        // Nine separate bytes are folded into two. In the seventh payload byte the flags b[0],
        // b[2] and b[4] give bits 1, 3 and 5, which is 0x2A. In the eighth, b[6] supplies 0x21,
        // and bits 3 and 4 come on top for b[7] = 0 and b[8] = 1, which makes 0x39.
        const uint8_t b[9] = {1, 0, 1, 0, 1, 0, 0x21, 0, 1};
        std::memcpy(r.b, b, 9);
        c.push_back(Case("SetEDIDParam", E::SetEDIDParam, &Z::SetEDIDParam, r, 0x8008,
                         Cat({{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x2A, 0x39}, Zeros(20)})));
        // The opposite flags: b[1], b[3] and b[5] give bits 2, 4 and 6, so 0x54. With b[7] = 5 and
        // b[8] = 0, bits 3 and 4 stay clear and b[6] = 0x01 is left alone in the last byte. value
        // and word are still those set above.
        const uint8_t b2[9] = {0, 1, 0, 1, 0, 1, 0x01, 5, 0};
        std::memcpy(r.b, b2, 9);
        c.push_back(Case("SetEDIDParam other bits", E::SetEDIDParam, &Z::SetEDIDParam, r, 0x8008,
                         Cat({{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x54, 0x01}, Zeros(20)})));
    }
    {
        const Bytes& e = Edid();
        // After the record's first byte come values worked out from the EDID's timing: the rate
        // 60, the width 0x0780 and the height 0x0438, the last two low byte first.
        const Bytes head = {0x01, 60, 0x80, 0x07, 0x38, 0x04};
        // The payload has one size for both lengths: a 32-byte head and a 256-byte area, 288
        // bytes. For 128 bytes of EDID the seventh byte is 0 and the second half of the area is
        // zero; for 256 it is 1 and the area is full.
        c.push_back(Case("SetEDIDWithExData 128", E::SetEDIDWithExData, &Z::SetEDIDWithExData,
                         SZEdidExData{1, e.data(), 128}, 0x8009,
                         Cat({head, {0}, Zeros(25), Bytes(e.begin(), e.begin() + 128), Zeros(128)})));
        c.push_back(Case("SetEDIDWithExData 256", E::SetEDIDWithExData, &Z::SetEDIDWithExData,
                         SZEdidExData{1, e.data(), 256}, 0x8009, Cat({head, {1}, Zeros(25), e})));
    }
    // No payload at all, so the row for this setting has to give a length of 0.
    c.push_back(NoRecord("ResetFactory", E::ResetFactory, &Z::ResetFactory, 0x8060, {}));
    // Seven bytes of fields, filled up with zeros to 16.
    c.push_back(Case("SetTime", E::SetTime, &Z::SetTime, SZTime{0x01020304, 0x0506, 7}, 0x8036,
                     Cat({{0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x07}, Zeros(9)})));
    c.push_back(Case("SetTestMode", E::SetTestMode, &Z::SetTestMode, SZTestMode{1, 0x02030405, 0x0607, 8}, 0x8028,
                     {0x01, 0x05, 0x04, 0x03, 0x02, 0x07, 0x06, 0x08}));
    c.push_back(Case("SetLayerInputSignal", E::SetLayerInputSignal, &Z::SetLayerInputSignal, W16(0x0102), 0x8017,
                     {0x02, 0x01}));
    c.push_back(Case("SetLayerAlphaParam", E::SetLayerAlphaParam, &Z::SetLayerAlphaParam, SZLayerAlpha{3, 0.5f},
                     0x8019, {0x03, 0x00, 0x00, 0x00, 0x3F}));
    {
        // Here the block of bytes comes first and the 16-bit value after it, while
        // SetLayerOriPostionSize below puts its layer byte in front of the block.
        SZLayerPositionSize r;
        Fill(r.bytes, Seq(8));
        r.value = 0x090A;
        c.push_back(Case("SetLayerPostionSizeParam", E::SetLayerPostionSizeParam, &Z::SetLayerPostionSizeParam, r,
                         0x801C, Cat({Seq(8), {0x0A, 0x09}})));
    }
    c.push_back(Case("SetLayerZoomAndSize", E::SetLayerZoomAndSize, &Z::SetLayerZoomAndSize,
                     SZDwordWord{0x01020304, 0x0506}, 0x801B, {0x04, 0x03, 0x02, 0x01, 0x06, 0x05}));
    {
        SZVideoInputClip r;
        r.first = 1;
        r.second = 2;
        Fill(r.bytes, Seq(8, 3));
        c.push_back(Case("SetVideoInputClipInfo", E::SetVideoInputClipInfo, &Z::SetVideoInputClipInfo, r, 0x8043,
                         Seq(10)));
    }
    c.push_back(Case("SetVideoBalanceSetting", E::SetVideoBalanceSetting, &Z::SetVideoBalanceSetting,
                     D(0x01020304), 0x8044, {0x04, 0x03, 0x02, 0x01}));
    c.push_back(Case("SetVideoGrayscaleRange", E::SetVideoGrayscaleRange, &Z::SetVideoGrayscaleRange, W16(0x0A0B),
                     0x8045, {0x0B, 0x0A}));
    {
        SZLayerOriPositionSize r;
        r.layer = 9;
        Fill(r.bytes, Seq(8));
        c.push_back(Case("SetLayerOriPostionSize", E::SetLayerOriPostionSize, &Z::SetLayerOriPostionSize, r, 0x801D,
                         Cat({{9}, Seq(8)})));
    }
    {
        SZVideoJointOffset r;
        r.first = 1;
        r.value = 0x02030405;
        r.second = 6;
        // This payload keeps some gaps: three zero bytes stand between first and the 32-bit value,
        // but none follow second. The head is thus 9 bytes long, and the entries start at an odd
        // offset.
        Bytes p = {0x01, 0, 0, 0, 0x05, 0x04, 0x03, 0x02, 0x06};
        for (uint8_t k = 0; k < 4; ++k) {
            r.entries[k].first = uint8_t(0x10 + k);
            r.entries[k].second = uint8_t(0x20 + k);
            // Each of the four entries is 16 bytes: two single bytes, two zeros and six 16-bit
            // values. With the head that makes 9 + 4 x 16 = 73 bytes.
            p = Cat({p, {uint8_t(0x10 + k), uint8_t(0x20 + k), 0, 0}});
            for (uint16_t j = 0; j < 6; ++j) {
                r.entries[k].values[j] = uint16_t(0x100 * k + j + 0x30);
                p = Cat({p, Le16(uint16_t(0x100 * k + j + 0x30))});
            }
        }
        c.push_back(Case("SetVideoJointOffset", E::SetVideoJointOffset, &Z::SetVideoJointOffset, r, 0x8046, p));
    }
    {
        SZArtnetParam r;
        r.universe = 0x0102;
        r.mode = 3;
        Fill(r.bytes, Seq(16, 4));
        r.value = 0x14151617;
        r.word = 0x1819;
        // Four zero bytes lie between the 32-bit value and the last word, though the record has no
        // field for them.
        c.push_back(Case("SetArtnetParam", E::SetArtnetParam, &Z::SetArtnetParam, r, 0x803F,
                         Cat({{0x02, 0x01, 0x03}, Seq(16, 4), {0x17, 0x16, 0x15, 0x14}, Zeros(4), {0x19, 0x18}})));
    }
    {
        SZIpAddr r;
        r.mode = 1;
        r.addresses[0] = 0xC0A8000A; // 192.168.0.10
        r.addresses[1] = 0x0A000001;
        r.addresses[2] = 0xFFFFFF00;
        // The addresses go out high byte first, unlike the other numbers in this payload style:
        // 0xC0A8000A becomes C0 A8 00 0A, in reading order. The two bytes 0x8B 0x23 behind them
        // are constant and do not come from the record; zeros fill the payload up to 32 bytes.
        c.push_back(Case("SetIPAddr", E::SetIPAddr, &Z::SetIPAddr, r, 0x804F,
                         Cat({{0x01, 0xC0, 0xA8, 0x00, 0x0A, 0x0A, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x00, 0x8B, 0x23},
                              Zeros(17)})));
    }
    c.push_back(Case("Set3DOutputOrder", E::Set3DOutputOrder, &Z::Set3DOutputOrder, SZByteDword{1, 0x02030405},
                     0x8039, {0x01, 0x05, 0x04, 0x03, 0x02}));
    c.push_back(Case("Set3DInputPosition", E::Set3DInputPosition, &Z::Set3DInputPosition, SZByteDword{2, 0x0A0B0C0D},
                     0x8038, {0x02, 0x0D, 0x0C, 0x0B, 0x0A}));
    {
        // One record serves three commands with different codes. It is sent as plain bytes in the
        // order given.
        SZStoredBytes<8> r;
        Fill(r.bytes, Seq(8, 0x70));
        c.push_back(Case("Set3DRightInputSignal", E::Set3DRightInputSignal, &Z::Set3DRightInputSignal, r, 0x803A,
                         Seq(8, 0x70)));
        c.push_back(Case("SetPortBackupFlags", E::SetPortBackupFlags, &Z::SetPortBackupFlags, r, 0x8023,
                         Seq(8, 0x70)));
        c.push_back(Case("SetPortOutputDisable", E::SetPortOutputDisable, &Z::SetPortOutputDisable, r, 0x8041,
                         Seq(8, 0x70)));
        SZStoredBytes<4> s;
        Fill(s.bytes, Seq(4, 0x80));
        c.push_back(Case("SetBackgroundSizeParam", E::SetBackgroundSizeParam, &Z::SetBackgroundSizeParam, s, 0x801E,
                         Seq(4, 0x80)));
    }
    // The third field is reduced to one bit: any value other than 0 is expected to add bit 1 to
    // the second byte, so 1 with 7 gives 3, not 1 | 7. The next case has 0 there and leaves the
    // byte at 1.
    c.push_back(Case("SetVerticalSyncFrequency flag", E::SetVerticalSyncFrequency, &Z::SetVerticalSyncFrequency,
                     SZVerticalSync{4, 1, 7}, 0x803C, {0x04, 0x03}));
    c.push_back(Case("SetVerticalSyncFrequency no flag", E::SetVerticalSyncFrequency, &Z::SetVerticalSyncFrequency,
                     SZVerticalSync{4, 1, 0}, 0x803C, {0x04, 0x01}));
    c.push_back(Case("SetVerticalSyncTime", E::SetVerticalSyncTime, &Z::SetVerticalSyncTime, D(0x00010203), 0x803D,
                     {0x03, 0x02, 0x01, 0x00}));
    {
        SZSeamColor r;
        r.enable = 1;
        r.value = 0x02030405;
        // A marker that must not turn up in the payload; the next bytes after the 32-bit value are
        // those of values[0].
        r.unsent = 0xEEEE;
        // The four values have alternating widths on the wire: two bytes, one, two, one. values[1]
        // and values[3] therefore have to fit in a byte, and the refusal test sets values[3] to
        // 0x100 for that reason.
        r.values[0] = 0x0607;
        r.values[1] = 0x08;
        r.values[2] = 0x090A;
        r.values[3] = 0x0B;
        c.push_back(Case("SetSeamColorEnable", E::SetSeamColorEnable, &Z::SetSeamColorEnable, r, 0x8025,
                         {0x01, 0x05, 0x04, 0x03, 0x02, 0x07, 0x06, 0x08, 0x0A, 0x09, 0x0B}));
    }
    {
        SZSeamCrosshairs r;
        r.enable = 1;
        r.position = 0x0203;
        r.byte = 4;
        Fill(r.bytes, Seq(8, 5));
        r.word = 0x0D0E;
        c.push_back(Case("SetSeamCrosshairsCoordinate", E::SetSeamCrosshairsCoordinate, &Z::SetSeamCrosshairsCoordinate,
                         r, 0x8026, Cat({{0x01, 0x03, 0x02, 0x04}, Seq(8, 5), {0x0E, 0x0D}})));
    }
    {
        // The record lives on the heap and is released at the end of this block; the case works
        // with the copy that Case makes of *r.
        auto r = std::make_shared<SZComplexLayout>();
        r->first = 0x0A0B;
        r->second = 3;
        r->third = 0x0405;
        // The head is low byte first and padded with zeros to eight bytes, while the entries after
        // it are high byte first. Using one order for both would break this command.
        Bytes p = {0x0B, 0x0A, 0x03, 0x05, 0x04, 0, 0, 0};
        for (size_t i = 0; i < kZComplexLayoutEntries; ++i) {
            for (size_t j = 0; j < 5; ++j) {
                // The high byte follows the entry and the low byte the column: entry 0 starts at
                // 0x0102 and entry 1 at 0x0202.
                const uint16_t v = uint16_t(0x0102 + (i << 8) + j);
                r->entries[i][j] = v;
                p = Cat({p, Be16(v)});
            }
        }
        // Checks the expectation itself: the first entry has to start at offset 8 with its high
        // byte. EXPECT is used because an ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(p[8], 0x01);
        EXPECT_EQ(p[9], 0x02);
        c.push_back(Case("SetComplexLayout", E::SetComplexLayout, &Z::SetComplexLayout, *r, 0x8034, p));
    }
    c.push_back(Case("SetFadingTime", E::SetFadingTime, &Z::SetFadingTime, W16(500), 0x8022, {0xF4, 0x01}));
    {
        SZCameraCorrect r;
        r.first = 1;
        Bytes p = {1};
        // Thirteen 16-bit values between two single bytes, 1 + 26 + 1 = 28 bytes without padding.
        for (uint16_t i = 0; i < 13; ++i) {
            r.values[i] = uint16_t(0x0100 + i);
            p = Cat({p, Le16(uint16_t(0x0100 + i))});
        }
        r.last = 0xFF;
        p.push_back(0xFF);
        c.push_back(Case("SetCameraCorrect", E::SetCameraCorrect, &Z::SetCameraCorrect, r, 0x8024, p));
    }
    // This command and the next take no record but still send one constant byte, 1. No record and
    // no payload are separate matters.
    c.push_back(NoRecord("SetCmdBatchFinished", E::SetCmdBatchFinished, &Z::SetCmdBatchFinished, 0x8027, {1}));
    c.push_back(
        NoRecord("SetTakeVideoSourceSwitch", E::SetTakeVideoSourceSwitch, &Z::SetTakeVideoSourceSwitch, 0x804C, {1}));
    {
        SZPictureAdjust r;
        r.first = 1;
        Fill(r.bytes, Seq(8, 2));
        r.value = 0x0A0B0C0D;
        r.level = 1.0f;
        c.push_back(Case("SetPictureAdjust", E::SetPictureAdjust, &Z::SetPictureAdjust, r, 0x8050,
                         Cat({{1}, Seq(8, 2), {0x0D, 0x0C, 0x0B, 0x0A, 0x00, 0x00, 0x80, 0x3F}})));
    }
    {
        SZPortBrightInfo r;
        // The reserved bytes are filled with 0xEE to show that they are left out: the payload is
        // just the 64 floats, 256 bytes.
        Fill(r.reserved, Bytes(8, 0xEE));
        Bytes p;
        for (int i = 0; i < 64; ++i) {
            r.values[i] = float(i) * 0.5f;
            p = Cat({p, F32(float(i) * 0.5f)});
        }
        c.push_back(Case("SetPortBrightInfo", E::SetPortBrightInfo, &Z::SetPortBrightInfo, r, 0x800D, p));
    }
    {
        SZPresetName r;
        r.index = 5;
        std::memcpy(r.text, "Scene", 5);
        // One index byte and a text field of 48 bytes, of which "Scene" takes five.
        c.push_back(Case("SetPresetParamName", E::SetPresetParamName, &Z::SetPresetParamName, r, 0x805F,
                         Cat({{5, 'S', 'c', 'e', 'n', 'e'}, Zeros(43)})));
    }
    {
        SZPortGroupInfo r;
        r.first = 0x42;
        Bytes p = {0x42};
        // Each 40-byte entry goes out rotated: bytes 8 to 39 first, then bytes 0 to 7. The numbers
        // 40 and 8 are written out here, so they have to be changed together with
        // kZPortGroupEntryBytes.
        for (size_t k = 0; k < kZPortGroupEntries; ++k) {
            for (size_t b = 0; b < kZPortGroupEntryBytes; ++b)
                r.entries[k][b] = uint8_t(k * 40 + b);
            for (size_t b = 8; b < 40; ++b)
                p.push_back(uint8_t(k * 40 + b));
            for (size_t b = 0; b < 8; ++b)
                p.push_back(uint8_t(k * 40 + b));
        }
        // Offset 33 is the leading byte plus the 32 bytes sent first, so the entry's own bytes 0
        // to 7 have to follow there.
        EXPECT_EQ(Bytes(p.begin() + 33, p.begin() + 41), Seq(8, 0)); // record entry bytes 0-7
        c.push_back(Case("SetPortGroupInfo", E::SetPortGroupInfo, &Z::SetPortGroupInfo, r, 0x8051, p));
    }
    c.push_back(Case("SetPrcAudioParam", E::SetPrcAudioParam, &Z::SetPrcAudioParam, SZAudioParam{1, 2}, 0x8072,
                     Cat({{1, 0, 2}, Zeros(17)})));
    c.push_back(Case("SetPresetVideoSource", E::SetPresetVideoSource, &Z::SetPresetVideoSource, W16(0x0203), 0x804B,
                     {0x03, 0x02}));
    c.push_back(Case("SetInsideVsyncFreq", E::SetInsideVsyncFreq, &Z::SetInsideVsyncFreq, D(60000), 0x807B,
                     {0x60, 0xEA, 0x00, 0x00}));
    {
        SZSplitLinePosition r;
        // The count does not shorten the payload: with a count of 3, all 32 values are still sent,
        // 2 + 64 = 66 bytes.
        r.count = 3;
        Bytes p = {3, 0};
        for (uint16_t i = 0; i < 32; ++i) {
            r.values[i] = uint16_t(0x1000 + i);
            p = Cat({p, Le16(uint16_t(0x1000 + i))});
        }
        c.push_back(Case("SetSplitLinePosition", E::SetSplitLinePosition, &Z::SetSplitLinePosition, r, 0x801F, p));
    }
    // Four operations share the code 0x806D and are told apart by the first payload byte, 1 to 4.
    // The second byte carries an index where the operation has one, and the data starts at offset
    // 8. Since the payload lengths differ (9, 10, 92 and 9), a row has to be found by operation
    // and not by code.
    c.push_back(Case("SetColorCubeEnable", E::SetColorCubeEnable, &Z::SetColorCubeEnable, B(9), 0x806D,
                     Cat({{1}, Zeros(7), {9}})));
    c.push_back(Case("SetColorCubeGamma", E::SetColorCubeGamma, &Z::SetColorCubeGamma, SZDwordWord{5, 0x0203},
                     0x806D, Cat({{2, 5}, Zeros(6), {0x03, 0x02}})));
    {
        SZColorCubeData r;
        r.index = 6;
        Fill(r.bytes, Seq(84));
        c.push_back(Case("SetColorCubeData", E::SetColorCubeData, &Z::SetColorCubeData, r, 0x806D,
                         Cat({{3, 6}, Zeros(6), Seq(84)})));
    }
    c.push_back(Case("SetColorCubeSThreshold", E::SetColorCubeSThreshold, &Z::SetColorCubeSThreshold,
                     SZColorCubeSThreshold{7, 8}, 0x806D, Cat({{4, 7}, Zeros(6), {8}})));
    // The four operations of 0x806E use the same kind of eight-byte head, with 1 to 4 in its first
    // byte.
    c.push_back(Case("SetExtA1", E::SetExtA1, &Z::SetExtA1, B(9), 0x806E, Cat({{1}, Zeros(7), {9}})));
    c.push_back(Case("SetExtA2", E::SetExtA2, &Z::SetExtA2, D(0x44), 0x806E, Cat({{2}, Zeros(7), {0x44}})));
    {
        SZExtA3 r;
        r.first = 1;
        r.second = 2;
        // The count decides how many pairs are copied, but the area behind it keeps its size: two
        // pairs take 8 bytes and 80 zeros follow, 88 bytes or 22 pairs of 4 bytes. That is why the
        // refusal test uses a count of 23. Each half of a pair is a 32-bit field sent as 16 bits.
        r.count = 2;
        r.pairs[0] = SZDwordPair{0x0102, 0x0304};
        r.pairs[1] = SZDwordPair{0x0506, 0x0708};
        r.pairs[2] = SZDwordPair{0x0909, 0x0909}; // beyond the count: not sent
        c.push_back(Case("SetExtA3", E::SetExtA3, &Z::SetExtA3, r, 0x806E,
                         Cat({{3, 1}, Zeros(6), {2, 2, 0, 0}, {0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07},
                              Zeros(80)})));
    }
    {
        // The four 32-bit fields are sent as single bytes, and not side by side: the first goes
        // into the head at offset 1, the others to offsets 8, 12 and 13. The 1024 data bytes start
        // at offset 14.
        auto r = std::make_shared<SZExtA4>();
        for (uint32_t i = 0; i < 4; ++i)
            r->fields[i] = i + 1;
        Bytes data(1024);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i * 7);
        Fill(r->data, data);
        c.push_back(Case("SetExtA4", E::SetExtA4, &Z::SetExtA4, *r, 0x806E,
                         Cat({{4, 1}, Zeros(6), {2, 0, 0, 0, 3, 4}, data})));
    }
    // SetExtB1 takes its value directly instead of through a record, so neither builder fits and
    // the case is written out. It ignores the null flag, which means its row must not claim to
    // take a record.
    c.push_back(SCase{"SetExtB1", E::SetExtB1,
                      [](IProcessorZOP& z, const int32_t* ids, int32_t n, bool) { return z.SetExtB1(ids, n, 0x33); },
                      0x806F, Cat({{1, 0x33}, Zeros(6)})});
    c.push_back(Case("SetExtB2", E::SetExtB2, &Z::SetExtB2, SZDwordByte{0x11, 0x22}, 0x806F,
                     Cat({{2, 0x11}, Zeros(6), {0x22}})));
    c.push_back(Case("SetExtB3", E::SetExtB3, &Z::SetExtB3, SZDwordWord{0x11, 0x2233}, 0x806F,
                     Cat({{3, 0x11}, Zeros(6), {0x33, 0x22}})));
    c.push_back(Case("SetExtB4", E::SetExtB4, &Z::SetExtB4, SZDwordPair{0x11, 0x22}, 0x806F,
                     Cat({{4, 0x11}, Zeros(6), {0x22}})));
    {
        SZExtB5 r;
        r.value = 0x11;
        Fill(r.data, Seq(256, 0x80));
        // The length is limited to the field: 300 is cut to the 256 bytes there are. The payload
        // is 8 + 256 bytes in all three cases, so the length given changes the contents but not
        // the size.
        r.length = 300;
        c.push_back(Case("SetExtB5 of 300", E::SetExtB5, &Z::SetExtB5, r, 0x806F, Cat({{5, 0x11}, Zeros(6), Seq(256, 0x80)})));
        // Ten bytes are copied and 246 zeros follow, although the record still holds data there.
        // Changing r now does not touch the case above, which has its own copy.
        r.length = 10;
        c.push_back(Case("SetExtB5 of 10", E::SetExtB5, &Z::SetExtB5, r, 0x806F,
                         Cat({{5, 0x11}, Zeros(6), Seq(10, 0x80), Zeros(246)})));
        // A negative length counts as zero: nothing is copied, and the command still goes out with
        // an area full of zeros.
        r.length = -4;
        c.push_back(
            Case("SetExtB5 of -4", E::SetExtB5, &Z::SetExtB5, r, 0x806F, Cat({{5, 0x11}, Zeros(6), Zeros(256)})));
    }
    {
        auto r = std::make_shared<SZExtB6>();
        r->first = 0x11;
        r->second = 0x22;
        r->third = 0x33;
        // The head is 14 bytes here: the usual eight, then second in the first of six further
        // bytes and third in the last. The entries of three 16-bit values follow without gaps.
        Bytes p = Cat({{6, 0x11}, Zeros(6), {0x22, 0, 0, 0, 0, 0x33}});
        for (size_t i = 0; i < kZExtB6Entries; ++i) {
            for (size_t j = 0; j < 3; ++j) {
                r->entries[i][j] = uint16_t(i * 3 + j + 0x0100);
                p = Cat({p, Le16(uint16_t(i * 3 + j + 0x0100))});
            }
        }
        c.push_back(Case("SetExtB6", E::SetExtB6, &Z::SetExtB6, *r, 0x806F, p));
    }
    // The 0x8070 operations have a one-byte head, 1 to 8, and their data follows at once, without
    // the zeros of the 0x806D to 0x806F commands. The 32-bit fields are narrowed: to one byte in
    // C3, C5 and C6, and in C7 to one byte for the first and 16 bits for the other three.
    c.push_back(Case("SetExtC1", E::SetExtC1, &Z::SetExtC1, B(5), 0x8070, {1, 5}));
    c.push_back(Case("SetExtC2", E::SetExtC2, &Z::SetExtC2, B(5), 0x8070, {2, 5}));
    c.push_back(Case("SetExtC3", E::SetExtC3, &Z::SetExtC3, D(0x44), 0x8070, {3, 0x44}));
    c.push_back(Case("SetExtC4", E::SetExtC4, &Z::SetExtC4, B(5), 0x8070, {4, 5}));
    c.push_back(Case("SetExtC5", E::SetExtC5, &Z::SetExtC5, D(0x44), 0x8070, {5, 0x44}));
    c.push_back(Case("SetExtC6", E::SetExtC6, &Z::SetExtC6, SZDwordPair{1, 2}, 0x8070, {6, 1, 2}));
    c.push_back(Case("SetExtC7", E::SetExtC7, &Z::SetExtC7, SZDwordQuad{{1, 0x0203, 0x0405, 0x0607}}, 0x8070,
                     {7, 1, 0x03, 0x02, 0x05, 0x04, 0x07, 0x06}));
    {
        SZExtC8 r;
        r.value = 9;
        Fill(r.bytes, Seq(8));
        c.push_back(Case("SetExtC8", E::SetExtC8, &Z::SetExtC8, r, 0x8070, Cat({{8, 9}, Seq(8)})));
    }
    {
        SZExtD r;
        r.first = 1;
        r.word = 0x0203;
        // Sixteen 32-bit values leave as sixteen bytes, behind a five-byte head with two zeros in
        // it: 5 + 16 = 21 bytes.
        for (uint32_t i = 0; i < 16; ++i)
            r.values[i] = 0x10 + i;
        c.push_back(Case("SetExtD", E::SetExtD, &Z::SetExtD, r, 0x807D, Cat({{1, 0, 0, 0x03, 0x02}, Seq(16, 0x10)})));
    }
    c.push_back(Case("SetExtE", E::SetExtE, &Z::SetExtE, D(0x44), 0x807E, {0x44}));
    c.push_back(Case("SetExtF", E::SetExtF, &Z::SetExtF, D(0x45), 0x807F, {0x45}));
    {
        SZExtH r;
        r.first = 1;
        Fill(r.bytes, Seq(49, 2));
        c.push_back(Case("SetExtH", E::SetExtH, &Z::SetExtH, r, 0x8074, Seq(50)));
    }
    return c;
}

// Two different ids in a fixed order, so the tests can check the order of the targets and script a
// separate result for each.
const int32_t kIds[] = {3, 9};

} // namespace

// Every setting goes out once, to the listed processors with flags 1, with its code and exact payload.
TEST(ProcessorZOPSettings, PayloadGoldens)
{
    // A set, because several cases may belong to one operation and should count once.
    std::set<EZSetting> covered;
    for (const SCase& c : AllCases()) {
        ZFixture f;
        EXPECT_EQ(c.call(*f.op, kIds, 2, false), 0) << c.name;
        const std::vector<SPathCommand> sent = f.path.Commands();
        // An ASSERT, since the lines below read sent[0]. It leaves the whole test, so the cases
        // after a failing one are not run.
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].op, "SendCmdMulti") << c.name;
        EXPECT_EQ(sent[0].targets, (std::vector<int32_t>{3, 9})) << c.name;
        EXPECT_EQ(sent[0].cmd, c.code) << c.name;
        EXPECT_EQ(sent[0].option, c.subCode) << c.name;
        EXPECT_EQ(sent[0].param1, 0) << c.name;
        EXPECT_EQ(sent[0].param2, 1) << c.name;
        EXPECT_EQ(sent[0].data, c.payload) << c.name;
        // The row agrees, and the analyser has a command byte for the code.
        const CProcessorZOP::SSettingRow* row = CProcessorZOP::SettingRow(c.op);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->code, c.code) << c.name;
        // The row holds one length per setting, so all cases of a setting must produce payloads of
        // equal size, as the three lengths of SetExtB5 do.
        EXPECT_EQ(size_t(row->length), c.payload.size()) << c.name;
        EXPECT_NE(CCmdAnalysisProtocolZ::CommandByte(c.code), -1) << c.name;
        covered.insert(c.op);
    }
    // Compares the operations met with the number of enumerators before Count, assuming they are
    // numbered from 0 without gaps. A setting added without a case makes this fail. Count itself
    // is no setting and has no row.
    EXPECT_EQ(covered.size(), size_t(EZSetting::Count));
    EXPECT_EQ(CProcessorZOP::SettingRow(EZSetting::Count), nullptr);
}

// A missing record or a value wider than its field is refused before anything is sent.
TEST(ProcessorZOPSettings, RefusedBeforeSending)
{
    for (const SCase& c : AllCases()) {
        // Skips the operations without a record, where the null flag changes nothing and the call
        // would succeed. The row is used without a check here; PayloadGoldens is the test that
        // asserts it exists.
        if (!CProcessorZOP::SettingRow(c.op)->takesRecord)
            continue;
        ZFixture f;
        EXPECT_EQ(c.call(*f.op, kIds, 2, true), hvn::E_BAD_ARG) << c.name;
        EXPECT_TRUE(f.path.Commands().empty()) << c.name;
    }

    using Z = IProcessorZOP;
    using E = EZSetting;
    const Bytes& e = Edid();
    SZSeamColor seam;
    // The values below are mostly the first that no longer fit: 0x100 for a field sent as one
    // byte, 0x10000 for one sent as 16 bits. Cutting them down silently would send 0 in their
    // place.
    seam.values[3] = 0x100;
    SZExtA3 a3;
    a3.count = 23;
    SZExtA3 a3Pair;
    // The bad pair has to lie within the count, because pairs beyond it are not sent.
    a3Pair.count = 1;
    a3Pair.pairs[0].second = 0x10000;
    SZExtD extD;
    // The last of the sixteen values, so a check that stops early would let it through.
    extD.values[15] = 0x100;
    SZExtA4 a4;
    a4.fields[3] = 0x100;
    SZExtB5 b5;
    b5.value = 0x100;
    // Code 0 and the empty payload just fill the places in SCase; this loop compares neither. A
    // wrong EDID length or a missing pointer is a bad argument, while a number too large for its
    // field has an error code of its own. The length of 200 is neither of the two sizes accepted
    // above.
    const std::vector<std::pair<SCase, int32_t>> refusals = {
        {Case("EDID of 200 bytes", E::SetEDIDWithExData, &Z::SetEDIDWithExData, SZEdidExData{0, e.data(), 200}, 0, {}),
         hvn::E_BAD_ARG},
        {Case("EDID without bytes", E::SetEDIDWithExData, &Z::SetEDIDWithExData, SZEdidExData{0, nullptr, 128}, 0, {}),
         hvn::E_BAD_ARG},
        {Case("ExtA3 of 23 entries", E::SetExtA3, &Z::SetExtA3, a3, 0, {}), hvn::E_VALUE_TOO_WIDE},
        {Case("ExtA3 pair value", E::SetExtA3, &Z::SetExtA3, a3Pair, 0, {}), hvn::E_VALUE_TOO_WIDE},
        {Case("ExtA2 256", E::SetExtA2, &Z::SetExtA2, D(0x100), 0, {}), hvn::E_VALUE_TOO_WIDE},
        {Case("ExtA4 field", E::SetExtA4, &Z::SetExtA4, a4, 0, {}), hvn::E_VALUE_TOO_WIDE},
        {Case("ExtB5 field", E::SetExtB5, &Z::SetExtB5, b5, 0, {}), hvn::E_VALUE_TOO_WIDE},
        {Case("ExtC7 half", E::SetExtC7, &Z::SetExtC7, SZDwordQuad{{1, 0x10000, 0, 0}}, 0, {}),
         hvn::E_VALUE_TOO_WIDE},
        {Case("ExtD value", E::SetExtD, &Z::SetExtD, extD, 0, {}), hvn::E_VALUE_TOO_WIDE},
        {Case("ExtE", E::SetExtE, &Z::SetExtE, D(0x1FF), 0, {}), hvn::E_VALUE_TOO_WIDE},
        {Case("colour cube gamma", E::SetColorCubeGamma, &Z::SetColorCubeGamma, SZDwordWord{0x100, 0}, 0, {}),
         hvn::E_VALUE_TOO_WIDE},
        {Case("seam colour low byte", E::SetSeamColorEnable, &Z::SetSeamColorEnable, seam, 0, {}),
         hvn::E_VALUE_TOO_WIDE},
        {SCase{"ExtB1 256", E::SetExtB1,
               [](IProcessorZOP& z, const int32_t* ids, int32_t n, bool) { return z.SetExtB1(ids, n, 0x100); }, 0, {}},
         hvn::E_VALUE_TOO_WIDE},
    };
    for (const auto& r : refusals) {
        ZFixture f;
        EXPECT_EQ(r.first.call(*f.op, kIds, 2, false), r.second) << r.first.name;
        EXPECT_TRUE(f.path.Commands().empty()) << r.first.name;
    }
}

// Results of the send are passed up; the single id 0xFFFFFFFF goes out as a broadcast.
TEST(ProcessorZOPSettings, TargetsAndResults)
{
    const SZByteParam on{1};
    {
        ZFixture f;
        // As a signed number, 0xFFFFFFFF is -1. The broadcast is expected with flags 0, where a
        // list of ids goes out with flags 1.
        const int32_t all[] = {-1};
        EXPECT_EQ(f.op->SetScreenLocked(all, 1, &on), 0);
        const auto sent = f.path.Commands();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].targets, std::vector<int32_t>{-1});
        EXPECT_EQ(sent[0].param2, 0);
    }
    {
        ZFixture f;
        // One scripted result for each of the two ids. Success for one and failure for the other
        // is reported as E_MIXED_RESULTS, so the caller learns that the outcome differs between
        // processors.
        f.path.Script({0, {}});
        f.path.Script({int32_t(0x80004005), {}});
        EXPECT_EQ(f.op->SetScreenLocked(kIds, 2, &on), hvn::E_MIXED_RESULTS);
        // Both targets fail with the same code, and that code is returned as it is: 0x80004005 is
        // the value of E_FAIL. The path is the one used above, so the results queued before must
        // have been used up by the first call.
        f.path.Script({int32_t(0x80004005), {}});
        f.path.Script({int32_t(0x80004005), {}});
        EXPECT_EQ(f.op->SetExtG(kIds, 2, &on), E_FAIL);
    }
    {
        ZFixture f;
        // Without a command path the call still returns an error code instead of touching the null
        // pointer. The fixture lends its device info here, not its own operations object.
        CProcessorZOP noPath(f.info.get(), nullptr);
        EXPECT_EQ(noPath.SetScreenLocked(kIds, 2, &on), hvn::E_EMPTY_REQUEST);
    }
}

// Reserved operations send nothing; the object hands out its Z views only.
TEST(ProcessorZOP, ReservedAndViews)
{
    ZFixture f;
    IProcessorZOP& z = *f.op;
    // These calls report success although nothing is done, so a return value of 0 does not prove
    // that a command went out. The empty command list at the end of the test covers them all.
    EXPECT_EQ(z.Reserved1(), 0);
    EXPECT_EQ(z.Reserved2(), 0);
    EXPECT_EQ(z.Reserved3(), 0);
    EXPECT_EQ(z.Reserved4(), 0);
    EXPECT_EQ(z.Reserved5(), 0);
    EXPECT_EQ(z.Reserved6(), 0);
    EXPECT_EQ(z.Reserved7(), 0);
    EXPECT_EQ(z.Reserved8(), 0);
    const uint8_t record[16] = {};
    EXPECT_EQ(z.SetRotateParam(kIds, 2, record), 0);
    EXPECT_EQ(z.DetectPrcRotateParam(kIds, 2, record), 0);
    CProcessorOP& base = *f.op;
    // The view has to be the very same interface that op converts to, not a second object. The S
    // and V views are null, so code holding the base class can use the pointers to find out what
    // it has.
    EXPECT_EQ(base.GetProcessorZOP(), &z);
    EXPECT_NE(base.GetProcessorZUpgrade(), nullptr);
    EXPECT_EQ(base.GetProcessorSOP(), nullptr);
    EXPECT_EQ(base.GetProcessorSUpgrade(), nullptr);
    EXPECT_EQ(base.GetProcessorVOP(), nullptr);
    EXPECT_TRUE(f.path.Commands().empty());
}

// Network devices get one delay command for all processors and no sleep; others sleep.
TEST(ProcessorZOP, InsertDelay)
{
    for (int32_t deviceClass : {kClassNetTcp, kClassNetTcpAlt}) {
        // The clock stands in for real time, so the test does not wait and can read how much sleep
        // was asked for. It is declared before scoped and is therefore destroyed after it.
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ZFixture f(deviceClass);
        f.op->InsertDelay(40);
        EXPECT_EQ(clock.TotalSleptUs(), 0);
        const auto sent = f.path.Commands();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].op, "SendCmdMulti");
        // The target is -1 as in a broadcast setting, but the flags are 1 here, and param1 is
        // 0xFFFF instead of 0.
        EXPECT_EQ(sent[0].targets, std::vector<int32_t>{-1});
        EXPECT_EQ(sent[0].cmd, 0x8004u);
        EXPECT_EQ(sent[0].param1, 0xFFFF);
        EXPECT_EQ(sent[0].param2, 1);
        // The delay travels as 16 bits, low byte first: 40 is 0x0028.
        EXPECT_EQ(sent[0].data, (Bytes{0x28, 0x00}));
    }
    for (int32_t deviceClass : {kClassSingle, kClassNetUdp}) {
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ZFixture f(deviceClass);
        f.op->InsertDelay(40);
        // The argument is in milliseconds and the clock counts microseconds, so 40 gives 40000. No
        // command may go out as well, or the delay would be applied twice.
        EXPECT_EQ(clock.TotalSleptUs(), 40000);
        EXPECT_TRUE(f.path.Commands().empty());
    }
}

// The checked control block: 0x01 0x25 and zeros to one processor, flags 2; the analyser frames it.
TEST(ProcessorZOP, SendCheckedControl)
{
    ZFixture f;
    EXPECT_EQ(f.op->SendCheckedControl(3), 0);
    const auto sent = f.path.Commands();
    ASSERT_EQ(sent.size(), 1u);
    // Sent through SendCmd to one processor, so the id is in target, not in the targets list that
    // the settings use.
    EXPECT_EQ(sent[0].op, "SendCmd");
    EXPECT_EQ(sent[0].target, 3);
    EXPECT_EQ(sent[0].cmd, 0x8098u);
    EXPECT_EQ(sent[0].param1, 0);
    EXPECT_EQ(sent[0].param2, 2);
    // The block is 14 bytes. Its last four are sent as zeros to make room for the checksum that is
    // put there when the frame is built.
    EXPECT_EQ(sent[0].data, Cat({{0x01, 0x25}, Zeros(12)}));

    // What the analyser makes of it on the link: the CRC-32 of bytes 0-25 in place of the last four.
    CCmdAnalysisProtocolZ analyser(0, 0);
    SCmdParam p;
    // The parameter block holds bare pointers to this variable and to the recorded data, so both
    // have to live until BuildRequest has returned.
    int32_t target = sent[0].target;
    p.cmd = sent[0].cmd;
    p.pID = &target;
    p.count = 1;
    p.param2 = uint8_t(sent[0].param2);
    p.pData = sent[0].data.data();
    p.dataLen = int32_t(sent[0].data.size());
    STransaction t;
    ASSERT_TRUE(analyser.BuildRequest(p, &t));
    // A 16-byte head and 14 bytes of data make 30, which is the 0x1E in the third byte; the 3 is
    // the target and the 2 the flags. Bytes 26 to 29 are the last four of the block, so eight of
    // its twelve zeros remain visible before the checksum.
    EXPECT_EQ(Bytes(t.GetRequest(), t.GetRequest() + t.GetRequestLength()),
              Cat({{0x06, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x02}, Zeros(6), {0x01, 0x25}, Zeros(8),
                   {0x8F, 0x03, 0x58, 0xD1}}));
}

// The interface keeps its slot order.
TEST(ProcessorZOP, SlotOrder)
{
    using tqtest::Slot;
    // Slot gives the position of a virtual function within its interface. Callers built against
    // the interface find functions by that position, so inserting or moving one breaks them
    // without a compile error. A function added ahead of SetExtB1, for instance, would turn 88
    // into 89 and shift the checks after it too.
    EXPECT_EQ(Slot(&IProcessorZOP::Reserved1), 0);
    EXPECT_EQ(Slot(&IProcessorZOP::DetectOne), 2);
    EXPECT_EQ(Slot(&IProcessorZOP::SaveSettings), 4);
    EXPECT_EQ(Slot(&IProcessorZOP::SetEDIDWithExData), 27);
    EXPECT_EQ(Slot(&IProcessorZOP::SetTakeVideoSourceSwitch), 66);
    EXPECT_EQ(Slot(&IProcessorZOP::SetRotateParam), 67);
    EXPECT_EQ(Slot(&IProcessorZOP::SetRotateEnable), 69);
    EXPECT_EQ(Slot(&IProcessorZOP::SetExtB1), 88);
    EXPECT_EQ(Slot(&IProcessorZOP::SetExtH), 112);
    EXPECT_EQ(Slot(&IProcessorZOP::Reserved8), 118);
    EXPECT_EQ(Slot(&IProcessorZOP::SetExtJ), 120);
    EXPECT_EQ(Slot(&IProcessorZOP::WriteFlashDataBlock), 121);
    EXPECT_EQ(Slot(&IProcessorZOP::ReadFlashDataBlock), 122);
    // The upgrade interface and its callback are separate interfaces, each with positions counted
    // from 0.
    EXPECT_EQ(Slot(&IProcessorZUpgrade::UpgradeProgram), 0);
    EXPECT_EQ(Slot(&IProcessorZUpgrade::WriteProgramMark), 4);
    EXPECT_EQ(Slot(&IZUpgradeCallback::OnProgress), 1);
}
