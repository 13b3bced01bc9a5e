// Parameter set: read-outs and maxima of the gamma tables, the edit depth,
// tone mapping, gamma control points and the switch bits.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "chipcalc/GammaTableIO.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads the gamma tables out at the depth a chip or an editor works in, and keeps the small packed
// settings that go with them. Entries pass through ReadGammaEntry and WriteGammaEntry as 24-bit
// values, and the read-outs shift them down by 24 less the depth wanted. Current8 picks the edited
// or calculated 8-bit table for the read-outs and maxima, so they agree on which one is in use.
// Tone mapping, the switches and the control points live in packed bytes that are changed through
// masks or by offset.
constexpr int kEntries8All = 3 * CHWParamRcvGeneral::kGammaEntries8;
// Split-plane position of green's entries from 64 on, less 64.
constexpr int kGreenHigh8 = 320;

using chipcalc::ReadGammaEntry;
using chipcalc::WriteGammaEntry;

// Right shift that takes a count outside 0..31 as no shift (below 0) or as
// clearing the value (32 and more).
uint32_t ShiftDown(uint32_t value, int count)
{
    // The range test is needed because C++ leaves a shift by a negative count, or by 32 or more on
    // a 32-bit value, undefined. Callers can therefore pass 24 less a depth without checking it
    // first.
    if (count <= 0)
        return value;
    return count >= 32 ? 0 : value >> count;
}

const std::vector<uint8_t>& Current8(const CHWParamRcvGeneral& p)
{
    return p.useEditedGamma8 ? p.gammaTable8Edited : p.gammaTable8;
}

constexpr uint8_t kSwitchGammaMapping = 0x01;
constexpr uint8_t kSwitchFcclFineTuning = 0x02;
constexpr uint8_t kSwitchCalibrationThreshold = 0x04;
constexpr uint8_t kSwitchSeamCoeffThreshold = 0x08;

void SetBit(uint8_t& byte, uint8_t bit, bool on)
{
    // The operators widen the bytes to int, so the result is cast back; the other bits keep their
    // value.
    byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

// Bit position of the 2-bit tone-mapping field of a video-source code, -1
// for codes without one.
int ToneMappingShift(unsigned char code)
{
    switch (code) {
    case 0: return 0;
    case 2: return 2;
    case 4: return 4;
    default: return -1;
    }
}

bool ToneMappingOn(unsigned char kind)
{
    return kind == 1 || kind == 2;
}

// One control-point record: a count byte, 16 x values, 16 y values.
constexpr size_t kCtrlPtXOffset = 1;
// With 16 points the y values start at 1 + 16 * 4 = 65 and the record ends at 65 + 64 = 129 bytes,
// which is the size the assertion below holds the stored field to.
constexpr size_t kCtrlPtYOffset = kCtrlPtXOffset + CHWParamRcvGeneral::kGammaCtrlPtCount * sizeof(float);
static_assert(kCtrlPtYOffset + CHWParamRcvGeneral::kGammaCtrlPtCount * sizeof(float)
                  == sizeof(SRcvGeneralMembers::gammaCtrlPt[0]),
              "control-point record layout");

const uint8_t* CtrlPtRecord(const uint8_t (&records)[4][129], int channel)
{
    if (channel < 0 || channel > 3) {
        tq::ReportAssert("pGammaCtrlPt != nullptr", "HWParamRcvGeneral", __LINE__);
        return nullptr;
    }
    return records[channel];
}

bool GetCtrlPt(const uint8_t (&records)[4][129], int channel, unsigned char* count, float* x, float* y)
{
    // An out-of-range channel raises the assertion report and yields null, which ends the call
    // with false and leaves the outputs untouched.
    const uint8_t* record = CtrlPtRecord(records, channel);
    if (!record || !count || !x || !y)
        return false;
    *count = record[0];
    // All 16 slots are copied whatever the count says, so x and y need room for 16 floats each.
    // The values start at odd byte offsets, which is why they are moved with memcpy and not read
    // through a float pointer.
    std::memcpy(x, record + kCtrlPtXOffset, CHWParamRcvGeneral::kGammaCtrlPtCount * sizeof(float));
    std::memcpy(y, record + kCtrlPtYOffset, CHWParamRcvGeneral::kGammaCtrlPtCount * sizeof(float));
    return true;
}

bool SetCtrlPt(uint8_t (&records)[4][129], int channel, unsigned char count, const float* x, const float* y)
{
    // Looked up just to check the channel; the writable record is fetched again below. All tests
    // come before the first write, so a refused call leaves the record whole. A count of 16 is
    // still accepted, and x and y must each supply 16 floats even when the count is lower.
    const uint8_t* found = CtrlPtRecord(records, channel);
    if (!found || !x || !y || count > CHWParamRcvGeneral::kGammaCtrlPtCount)
        return false;
    uint8_t* record = records[channel];
    record[0] = count;
    std::memcpy(record + kCtrlPtXOffset, x, CHWParamRcvGeneral::kGammaCtrlPtCount * sizeof(float));
    std::memcpy(record + kCtrlPtYOffset, y, CHWParamRcvGeneral::kGammaCtrlPtCount * sizeof(float));
    return true;
}

} // namespace

// --- read-outs -------------------------------------------------------------------

int CHWParamRcvGeneral::Get8bitGammaTalbe(unsigned char* out)
{
    if (!out)
        return hvn::E_BAD_ARG;
    const bool edited = useEditedGamma8 != 0;
    // The adjustments below work on the caller's copy, so the stored table keeps its full values
    // and repeated calls do not shift or weight it twice. The buffer needs kGammaTable8Bytes
    // bytes.
    std::memcpy(out, Current8(*this).data(), kGammaTable8Bytes);
    if (IsICN2053Series()) {
        // The chip takes entries at its own depth.
        const int shift = 16 - int(GetGrayLevel());
        // At a grey level of 14 the shift is 2, so an entry of 65535 goes out as 16383; at 16 or
        // more nothing is shifted. This applies to edited and calculated tables alike, and as all
        // positions are treated the same, the colour layout does not matter.
        for (int i = 0; i < kEntries8All; ++i)
            WriteGammaEntry(out, i, ShiftDown(ReadGammaEntry(out, i), shift));
    } else if (!edited && IsSC6660SeriesChip()) {
        // The weight is applied to a calculated table but not to an edited one, which goes out as
        // the operator set it. The product is formed in 64 bits so that it can be capped at the
        // entry ceiling before it is narrowed to 32.
        for (int i = 0; i < kEntries8All; ++i) {
            const uint64_t weighted = uint64_t(ReadGammaEntry(out, i)) * gammaWeight;
            WriteGammaEntry(out, i, uint32_t(std::min<uint64_t>(weighted, chipcalc::kGammaEntryCeiling)));
        }
    }
    return 0;
}

// Writes 3 * kGammaEntries8 values in stored position order, so the caller needs that much room
// and has to allow for green's split. Below an edit depth of 24 the low 8 bits are dropped:
// 0x123456 becomes 0x1234.
void CHWParamRcvGeneral::GetGammaTable(uint32_t* values)
{
    if (!values)
        return;
    const uint8_t* table = Current8(*this).data();
    const bool fullDepth = GetEditGammaBits() == 24;
    for (int i = 0; i < kEntries8All; ++i) {
        const uint32_t v = ReadGammaEntry(table, i);
        values[i] = fullDepth ? v : v >> 8;
    }
}

void CHWParamRcvGeneral::GetNormalizedGammaTable(float* values, int count)
{
    if (!values || count <= 0)
        return;
    // Only the first kGammaEntries8 positions are offered; a larger request is cut down and the
    // rest of the caller's array is not written.
    count = std::min(count, kGammaEntries8);
    const uint8_t* table = Current8(*this).data();
    const int shift = 24 - int(GetEditGammaBitsExtend());
    // Entries are scaled against the last one, after both have been reduced to the extended edit
    // depth. With a shift of 8, an entry of 0x800000 and a last one of 0xFFFFFF give 32768 /
    // 65535, about 0.5. A last entry of zero would divide by zero, so the result is then all
    // zeros.
    const uint32_t last = ShiftDown(ReadGammaEntry(table, kGammaEntries8 - 1), shift);
    for (int i = 0; i < count; ++i)
        values[i] = last == 0 ? 0.0f : float(ShiftDown(ReadGammaEntry(table, i), shift)) / float(last);
}

// --- maxima --------------------------------------------------------------------

void CHWParamRcvGeneral::GetGammaMaxValue(int& red, int& green, int& blue)
{
    // The last entry of a colour is taken as its maximum without searching the table, and its top
    // 16 bits are returned. Green needs the split-plane offset, while blue sits at the plain
    // offset of two colours.
    const uint8_t* table = Current8(*this).data();
    const int last = kGammaEntries8 - 1;
    red = int(ReadGammaEntry(table, last) >> 8);
    green = int(ReadGammaEntry(table, kGreenHigh8 + last) >> 8);
    blue = int(ReadGammaEntry(table, 2 * kGammaEntries8 + last) >> 8);
}

int CHWParamRcvGeneral::GetMaxGammaTableValue()
{
    const int bits = GetEditGammaBits();
    const uint32_t last = ReadGammaEntry(Current8(*this).data(), kGammaEntries8 - 1);
    // Uses the plain edit depth, without the extra screenShake bits that GetGammaMaxValue_HLG
    // counts in.
    return int(bits == 24 ? last : ShiftDown(last, 24 - bits));
}

int CHWParamRcvGeneral::GetGammaMaxValue_HLG(int bits)
{
    const int shift = 24 - int(GetEditGammaBitsExtend());
    uint32_t last;
    if (bits == 12) {
        const auto& table = useEditedHdrHlg[kEditedHlg12] ? hlgTable12Edited : hlgTable12;
        last = ReadGammaEntry(table.data(), kGammaEntries12 - 1);
    } else if (bits == 10) {
        const auto& table = useEditedHdrHlg[kEditedHlg10] ? hlgTable10Edited : hlgTable10;
        last = ReadGammaEntry(table.data(), kGammaEntries10 - 1);
    } else {
        // Any bits value other than 12 or 10 ends up at the 8-bit table.
        const auto& table = useEditedHdrHlg[kEditedHlg8] ? hlgTable8Edited : hlgTable8;
        last = ReadGammaEntry(table.data(), kGammaEntries8 - 1);
    }
    return int(ShiftDown(last, shift));
}

unsigned char CHWParamRcvGeneral::GetEditGammaBits()
{
    int level = GetGrayLevel();
    // Normal scan adds one level before GetShowGrayLevel turns the level into a depth, and only
    // when it is both supported and switched on.
    if (IsSupportNormalScanMethod() && normalScanMethodOn)
        level += 1;
    return (unsigned char)GetShowGrayLevel(level);
}

unsigned char CHWParamRcvGeneral::GetEditGammaBitsExtend()
{
    int bits = GetEditGammaBits();
    // Bit 7 switches the extension on and the low three bits hold the extra depth less one. For
    // example 0x82 adds 2 + 1 = 3 bits, taking a depth of 16 to 19.
    if (screenShake & 0x80)
        bits += (screenShake & 0x07) + 1;
    return (unsigned char)bits;
}

// --- flags and settings -----------------------------------------------------------

void CHWParamRcvGeneral::ResetGammaTableModifiedFlag()
{
    SetUseModifiedGamma8bit(0);
    SetUseSeparateGamma8bit(0);
    SetUseModifiedGamma10bit(0);
    SetUseSeparateGamma10bit(0);
    SetUseModifiedGamma12bit(0);
    SetUseSeparateGamma12bit(0);
    std::memset(useEditedHdrHlg, 0, sizeof(useEditedHdrHlg));
}

void CHWParamRcvGeneral::ResetShowDefaultStartGamma()
{
    std::fill(std::begin(showDefaultStartGamma), std::end(showDefaultStartGamma), 0);
}

void CHWParamRcvGeneral::SetEnableToneMapping(unsigned char code, unsigned char kind)
{
    const int shift = ToneMappingShift(code);
    if (shift < 0)
        return;
    // A kind other than 1 or 2 is stored as 0, which reads back as off. For code 2 the field is
    // bits 2-3: flags of 0x01 with kind 2 become 0x01 | (2 << 2) = 0x09, and the field of code 0
    // is kept.
    const uint8_t field = ToneMappingOn(kind) ? kind : 0;
    toneMappingFlags = uint8_t((toneMappingFlags & ~(0x03 << shift)) | (field << shift));
}

bool CHWParamRcvGeneral::GetIsEnableToneMapping(unsigned char code, unsigned char& kind) const
{
    const int shift = ToneMappingShift(code);
    if (shift >= 0)
        kind = uint8_t((toneMappingFlags >> shift) & 0x03);
    return ToneMappingOn(kind);
}

bool CHWParamRcvGeneral::GetGammaCtrlPt(int channel, unsigned char* count, float* x, float* y) const
{
    return GetCtrlPt(gammaCtrlPt, channel, count, x, y);
}

bool CHWParamRcvGeneral::SetGammaCtrlPt(int channel, unsigned char count, const float* x, const float* y)
{
    return SetCtrlPt(gammaCtrlPt, channel, count, x, y);
}

bool CHWParamRcvGeneral::GetGammaCtrlPt10Bit(int channel, unsigned char* count, float* x, float* y) const
{
    return GetCtrlPt(gammaCtrlPt10Bit, channel, count, x, y);
}

bool CHWParamRcvGeneral::SetGammaCtrlPt10Bit(int channel, unsigned char count, const float* x, const float* y)
{
    return SetCtrlPt(gammaCtrlPt10Bit, channel, count, x, y);
}

void CHWParamRcvGeneral::ClearGammaCtrlPt()
{
    // Zeroing the count byte is what empties a record; the coordinates stay in place and
    // GetGammaCtrlPt still copies them, so readers must go by the count.
    for (auto& record : gammaCtrlPt)
        record[0] = 0;
}

void CHWParamRcvGeneral::ClearGammaCtrlPt10Bit()
{
    for (auto& record : gammaCtrlPt10Bit)
        record[0] = 0;
}

void CHWParamRcvGeneral::SetGammaMappingSwitchStatus(bool on)
{
    SetBit(switchStatus, kSwitchGammaMapping, on);
}

void CHWParamRcvGeneral::SetFCCLFineTuningSwitchStatus(bool on)
{
    SetBit(switchStatus, kSwitchFcclFineTuning, on);
}

void CHWParamRcvGeneral::SetCalibrationThresholdSwitchStatus(bool on)
{
    SetBit(switchStatus, kSwitchCalibrationThreshold, on);
}

void CHWParamRcvGeneral::SetSeamCoeffThresholdSwitchStatus(bool on)
{
    SetBit(switchStatus, kSwitchSeamCoeffThreshold, on);
}
