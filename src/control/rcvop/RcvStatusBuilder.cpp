/*
 * Decodes the raw bytes of a detected card's record into an SReceiverStatus, and adds the card's
 * modules in a separate step. StatusFromRecord reads each field at its offset, with small helpers
 * turning packed bits, filler bytes and scaled counts into model values, and ends with a per-type
 * table of which power and voltage entries count. AddModuleEntries finds its record by the index
 * StatusFromRecord stored, so it needs a status already filled. Nothing is kept between calls; the
 * receiver control is asked only for the type name.
 */
#include "rcvop/RcvStatusBuilder.h"

#include <algorithm>
#include <cstring>

#include "TQHVNDevice/ModuleDataParams.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "tqcommon/ByteReader.h"

namespace tqctl {

namespace {

using namespace rcvcard;

// Items of the card record that have no name of their own in the store's table.
constexpr size_t kPowerState = kPowerByte;     // bits 2 to 5: supplies 0 to 3 normal
constexpr size_t kFeatureBits = kExtFlags;     // bit 4: multiple calibration supported
constexpr uint8_t kMultiCaliBit = 0x10;
constexpr size_t kFan0Present = kB4Bit0;
constexpr size_t kFan1Present = kB4Bit1;
constexpr size_t kFan0Speed = kValueB5;
constexpr size_t kFan1Speed = kValueB7;
constexpr size_t kRedoraZazId = kThirdId;
constexpr uint8_t kIdentifyShown = 3;
constexpr int32_t kDefaultMaxBrightness = 1000;

// The card types whose power and voltage entries mean something.
void MarkValidEntries(SReceiverStatus& s)
{
    auto power = [&](std::initializer_list<int> ks) {
        for (int k : ks)
            s.powerInfos[k].valid = true;
    };
    auto voltage = [&](std::initializer_list<int> ks) {
        for (int k : ks)
            s.voltageInfos[k].valid = true;
    };
    // Flags are only ever raised here, so the entries must come in as false: type 101 ends with
    // supplies 0 and 1 and voltages 0, 1 and 3 valid, a type not listed with none.
    switch (s.type) {
    case 45: case 53: case 55: case 91: case 93: case 94:
        power({0, 1});
        break;
    case 35: case 72: case 107:
        power({0, 1, 2, 3});
        voltage({0, 1, 2, 3});
        break;
    case 101:
        power({0, 1});
        voltage({0, 1, 3});
        break;
    case 84:
        voltage({3});
        break;
    default:
        break;
    }
}

// The low two bits choose brightness (1) or colour (2), bit 2 the module or the card variant:
// state 5 is module brightness, state 2 card colour. Low bits of 0 or 3 mean off, whatever bit 2
// holds.
ERcvCaliMode CaliModeOf(uint8_t state)
{
    const int kind = state & 0x03;
    const bool fromModules = (state & 0x04) != 0;
    if (kind == 1)
        return fromModules ? enModuleBrightCali : enRcvBrightCali;
    if (kind == 2)
        return fromModules ? enModuleColorCali : enRcvColorCabi;
    return enCaliOff;
}

std::string SerialOf(const SRcvCardRecord& r)
{
    const uint8_t* p = r.bytes + kSerialNumber;
    // A field filled with 0xFF counts as no serial number.
    if (std::all_of(p, p + kSerialNumberSize, [](uint8_t b) { return b == 0xFF; }))
        return {};
    // The text ends at the first zero byte, or takes the whole field when there is none, so no
    // terminator is relied on.
    const size_t length = std::find(p, p + kSerialNumberSize, 0) - p;
    return std::string(reinterpret_cast<const char*>(p), length);
}

// Frames are counted in units of 256; the sum saturates rather than wrap.
uint32_t FrameSumOf(uint32_t units)
{
    // Widened before the shift, or the top byte would be lost: 0x00FFFFFF units give 0xFFFFFF00,
    // while 0x01000000 would need 33 bits and gives 0xFFFFFFFF.
    const uint64_t frames = uint64_t(units) << 8;
    return frames > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(frames);
}

} // namespace

ERcvTestMode TestModeOfCode(uint8_t code)
{
    // The code is the index, so the order of this list is the mapping, and the bound below has to
    // match its length: 0 is black, 20 the last entry.
    static const ERcvTestMode kModes[21] = {
        enTest_Black, enTest_White, enTest_Red, enTest_Green, enTest_Blue,
        enTest_Scrolling_Lines_Hori, enTest_Scrolling_Lines_Vert, enTest_Scrolling_Lines_45,
        enTest_Scrolling_Lines_135, enTest_Scrolling_Checkboard, enTest_Greyscale_Ramp,
        enTest_Scrolling_Greyscale_Ramp, enTest_Red_Ramp, enTest_Green_Ramp, enTest_Blue_Ramp,
        enTest_Scrolling_Red_Ramp, enTest_Scrolling_Green_Ramp, enTest_Scrolling_Blue_Ramp,
        enTest_Checkboard, enTest_Cycle_patterns, enTest_LDM_Coloring,
    };
    return code < 21 ? kModes[code] : enTest_None;
}

SPColorGamutInfo GamutFromBytes(const uint8_t* bytes)
{
    float v[12];
    for (int i = 0; i < 12; ++i) {
        // The bits are assembled as an integer and then copied into the float, so neither the
        // alignment of the bytes nor the host's byte order matters.
        const uint32_t bits = tq::LoadU32LE(bytes + 4 * i);
        std::memcpy(&v[i], &bits, sizeof(float));
    }
    SPColorGamutInfo g;
    g.rb = v[0]; g.rx = v[1]; g.ry = v[2];
    g.gb = v[3]; g.gx = v[4]; g.gy = v[5];
    g.bb = v[6]; g.bx = v[7]; g.by = v[8];
    g.wb = v[9]; g.wx = v[10]; g.wy = v[11];
    return g;
}

SReceiverStatus StatusFromRecord(const SRcvCardRecord& r, const SOutputMask& port)
{
    SReceiverStatus s;
    s.sPortMask = port;
    s.index = RcvIndex(r);
    s.type = TypeCode(r);
    s.sSerialNum = SerialOf(r);
    if (g_pReceiverControl)
        s.cabinetType = g_pReceiverControl->GetRcvTypeName(s.type).toStdString();
    s.iArmVersionMain = GetI32(r, kFirmwareMajor);
    s.iArmVersionSub = GetI32(r, kFirmwareMinor);
    s.iFPGAVersionMain = GetI32(r, kFpgaMajor);
    s.iFPGAVersionSub = GetI32(r, kFpgaMinor);
    // The record's flags say invalid, so zero means valid. The readings are copied either way and
    // count only with their flag.
    s.bTemperatureValid = GetU8(r, kTemperatureInvalid) == 0;
    s.bHumidityValid = GetU8(r, kHumidityInvalid) == 0;
    s.dTemperature = double(GetF32(r, kTemperature));
    s.dHumidity = double(GetF32(r, kHumidity));
    s.uiErrorFrameCount = GetU32(r, kFrameErrors);
    s.uiFrameSum = FrameSumOf(GetU32(r, kFramesReceived));
    s.uiRunTime = GetU32(r, kRunningTime);
    const uint8_t identify = GetU8(r, kTestMode);
    s.bBeaconEnable = identify == kIdentifyShown;
    s.bSupportMultiCali = (GetU8(r, kFeatureBits) & kMultiCaliBit) != 0;
    s.eRcvCaliMode = CaliModeOf(GetU8(r, kCaliState));
    // Identify outranks a test pattern: while it is shown, the pattern bytes are not looked at.
    if (identify == kIdentifyShown)
        s.eRcvTestMode = enTest_Identify;
    else if (GetU8(r, kTestPattern) != 0)
        s.eRcvTestMode = TestModeOfCode(GetU8(r, kTestPatternNumber));
    else
        s.eRcvTestMode = enTest_None;
    s.fTestModeFrameRate = GetF32(r, kTestFrameRate);
    s.manufacturerID = GetU16(r, kManufacturerId);
    s.productFamily = GetU16(r, kProductFamily);
    s.vardenKQSID = GetU16(r, kRedoraZazId);
    s.maxBrightness = MaxBrightnessOfWritten(GetU16(r, kMaxBrightness));
    // Brightness is held in 4096ths: 4096 gives 1.0, 2048 gives 0.5.
    s.curBrightness = float(GetU16(r, kBrightness)) / 4096.0f;
    const size_t voltages[4] = {kVoltage1, kVoltage2, kVoltage3, kVoltage4};
    const uint8_t power = GetU8(r, kPowerState);
    // Bit 2 + k belongs to supply k, so a power byte of 0x14 (bits 2 and 4) reports supplies 0 and
    // 2 normal.
    for (int k = 0; k < 4; ++k) {
        s.voltageInfos[k] = SPVoltageInfo{0, k, false, double(GetF32(r, voltages[k]))};
        s.powerInfos[k] = SPPowerInfo{0, k, false, ((power >> (2 + k)) & 1) != 0};
    }
    s.fanInfos[0] = SPFanInfo{0, 0, GetU8(r, kFan0Present) != 0, GetU16(r, kFan0Speed)};
    s.fanInfos[1] = SPFanInfo{0, 1, GetU8(r, kFan1Present) != 0, GetU16(r, kFan1Speed)};
    s.origin = GamutFromBytes(r.bytes + kOriginGamut);
    s.after = GamutFromBytes(r.bytes + kAfterGamut);
    s.chipType = GetU8(r, kChipType);
    s.width = GetI32(r, kWidth);
    s.height = GetI32(r, kHeight);
    // Has to follow the loop above, which writes whole entries with valid false and would undo the
    // marks.
    MarkValidEntries(s);
    return s;
}

int32_t MaxBrightnessOfWritten(uint16_t luminance)
{
    return luminance == 0 ? kDefaultMaxBrightness : int32_t(luminance);
}

void AddModuleEntries(SReceiverStatus& status, const SDetectModuleStateParam& states)
{
    const int32_t held = states.count;  // a packed field: read by value
    // Keeps the loop inside the results array: a negative count reads nothing, a too large one
    // stops at the last slot.
    const int32_t count = std::clamp(held, 0, RCV_MODULE_RESULT_ENTRIES);
    for (int32_t i = 0; i < count; ++i) {
        const SRcvModuleStateRecord* card = states.results[i];
        if (!card || card->rcvIndex != status.index)
            continue;
        for (size_t j = 0; j < card->entries.size(); ++j) {
            const uint8_t* e = card->entries[j].bytes;
            SPModuleInfo module;
            module.jxIndex = e[rcvmodulestate::kModuleIndex];
            module.inIndex = e[rcvmodulestate::kModuleGroup];
            module.bValid = e[rcvmodulestate::kPresent] != 0;
            const int32_t left = int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft));
            const int32_t top = int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop));
            const int32_t right = int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight));
            const int32_t bottom = int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom));
            module.offsetX = left;
            module.offsetY = top;
            // Right and bottom are exclusive: left 128 and right 256 give width 128. The
            // difference is taken in 64 bits, as extreme edges could overflow 32.
            module.width = int32_t(int64_t(right) - left);
            module.height = int32_t(int64_t(bottom) - top);
            // Replaces an entry j already there; entries past the end of this list stay as they
            // were.
            status.moduleInfos[int32_t(j)] = module;
        }
        return;
    }
}

bool HasValidModule(const SReceiverStatus& status)
{
    // A status without module entries gives false.
    return std::any_of(status.moduleInfos.begin(), status.moduleInfos.end(),
                       [](const auto& m) { return m.second.bValid; });
}

} // namespace tqctl
