// Parameter set: drive currents and the current-bright adjustment record.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "TQHVNDevice/ResultCodes.h"
#include "chipcalc/ChipCurrentCalculator.h"
#include "chipcalc/ChipMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Copies exactly one record, so bytes of a longer buffer beyond it stay untouched.
int CHWParamRcvGeneral::GetCurrentBrightParam(unsigned char* buffer, int length) const
{
    if (!buffer || length < kCurrentBrightParamBytes)
        return hvn::E_BAD_ARG;
    std::memcpy(buffer, currentBrightParam, kCurrentBrightParamBytes);
    return 0;
}

// The length is checked before the copy, so a refused call leaves the stored record whole.
int CHWParamRcvGeneral::SetCurrentBrightParam(const unsigned char* buffer, int length)
{
    if (!buffer || length < kCurrentBrightParamBytes)
        return hvn::E_BAD_ARG;
    std::memcpy(currentBrightParam, buffer, kCurrentBrightParamBytes);
    return 0;
}


// --- current-bright adjustment and temperature code -------------------------

namespace {

// Offsets of the fields in the 150-byte current-bright record.
constexpr int kRecA = 0;   // ten 16-bit values
constexpr int kRecB = 20;  // ten bytes
constexpr int kRecC = 30;  // ten groups of three bytes
// The gain of group i and colour k sits at 60 + 6i + 2k, low byte first: group 2, colour 1 starts
// at byte 74.
constexpr int kRecG = 60;  // ten groups of three 16-bit gain values
constexpr int kRecD = 120; // ten groups of three bytes

} // namespace

// The custom ID is required in both cases; the plain or the extended chip type may then qualify.
bool CHWParamRcvGeneral::IsSupportCurrentBrightAdj() const
{
    return m_customID == 30 && (GetChipType() == 200 || GetChipTypeEx() == 241);
}

// Spreads the stored record over the send buffer, where the same fields lie at other offsets. The
// gain area from byte 64 on isn't written, so its contents remain. UpdateBrightCurrentParam goes
// the other way.
void CHWParamRcvGeneral::UpdateCurrentBrightSendData()
{
    // The buffer must already have its full size; a shorter one is left alone, because the loop
    // writes up to byte 157.
    if (currentBrightSendData.size() < size_t(kCurrentBrightBufBytes))
        return;
    uint8_t* out = currentBrightSendData.data();
    const uint8_t* rec = currentBrightParam;
    for (int i = 0; i < 10; ++i) {
        out[2 * i] = rec[kRecA + 2 * i]; // low byte of a[i]
        out[20 + i] = rec[kRecB + i];
        // A group of three is split: two bytes go to the pairs at 32 and the third to its own run
        // at 52. For i = 3, record bytes 39 and 40 go to 38 and 39, and byte 41 goes to 55.
        out[32 + 2 * i] = rec[kRecC + 3 * i];
        out[33 + 2 * i] = rec[kRecC + 3 * i + 1];
        out[52 + i] = rec[kRecC + 3 * i + 2];
        for (int k = 0; k < 3; ++k)
            out[128 + 3 * i + k] = rec[kRecD + 3 * i + k];
    }
}

// Zeroes the contents without changing the sizes, so the size checks of the two update methods
// give the same answer afterwards. The stored record isn't cleared.
void CHWParamRcvGeneral::ResetBrightCurrentParam()
{
    for (std::vector<uint8_t>* buf : {&currentBrightSendData, &currentBrightBufB, &currentBrightBufC})
        std::fill(buf->begin(), buf->end(), uint8_t(0));
    currentBrightAdjLevel = 0;
    currentBrightAdjMode = 0;
}

// Codes the factor as a 12-bit fraction in the upper bits of a 16-bit word, with 4096 standing for
// 1.0. A factor of 0.5 becomes 2048 and is sent as 0x8000.
unsigned short CHWParamRcvGeneral::GetTemperatureSendData(float t)
{
    // Negative factors have no code: they count as 0.
    long long v = t > 0.0f ? std::llround(double(t) * 4096.0) : 0;
    // 1.0 itself would need a thirteenth bit, so it and larger factors are held at 4095, which is
    // sent as 0xFFF0.
    if (v > 4095)
        v = 4095;
    // The upper eight of the twelve bits form the high byte and the remaining four the top of the
    // low byte.
    return uint16_t((((v >> 4) & 0xFF) << 8) | ((v << 4) & 0xFF));
}


// --- the chip current calculator ---------------------------------------------

namespace {
// The calculator takes a pointer to a non-const set, and its setters work through it, so the set
// behind the pointer must not be a const object.
CChipCurrentCalculator Currents(const CHWParamRcvGeneral* set)
{
    return CChipCurrentCalculator(const_cast<CHWParamRcvGeneral*>(set));
}
} // namespace

// This and the following forwards build a calculator for the one call, so no calculator object is
// kept between calls.
unsigned char CHWParamRcvGeneral::GetMaxCurrent() { return Currents(this).GetMaxCurrent(); }
unsigned char CHWParamRcvGeneral::GetMinCurrent() { return Currents(this).GetMinCurrent(); }
unsigned char CHWParamRcvGeneral::GetDefaultCurrent() { return Currents(this).GetDefaultCurrent(); }
unsigned char CHWParamRcvGeneral::GetRedCurrent() { return Currents(this).GetRedCurrent(); }
unsigned char CHWParamRcvGeneral::GetGreenCurrent() { return Currents(this).GetGreenCurrent(); }
unsigned char CHWParamRcvGeneral::GetBlueCurrent() { return Currents(this).GetBlueCurrent(); }
float CHWParamRcvGeneral::GetRedCurrentByPercent() { return Currents(this).GetRedCurrentByPercent(); }
float CHWParamRcvGeneral::GetGreenCurrentByPercent() { return Currents(this).GetGreenCurrentByPercent(); }
float CHWParamRcvGeneral::GetBlueCurrentByPercent() { return Currents(this).GetBlueCurrentByPercent(); }
int CHWParamRcvGeneral::SetRedCurrent(unsigned char value) { return Currents(this).SetRedCurrent(value); }
int CHWParamRcvGeneral::SetGreenCurrent(unsigned char value) { return Currents(this).SetGreenCurrent(value); }
int CHWParamRcvGeneral::SetBlueCurrent(unsigned char value) { return Currents(this).SetBlueCurrent(value); }
void CHWParamRcvGeneral::SetRedCurrentByPercent(float fraction) { Currents(this).SetRedCurrentByPercent(fraction); }
void CHWParamRcvGeneral::SetGreenCurrentByPercent(float fraction) { Currents(this).SetGreenCurrentByPercent(fraction); }
void CHWParamRcvGeneral::SetBlueCurrentByPercent(float fraction) { Currents(this).SetBlueCurrentByPercent(fraction); }

void CHWParamRcvGeneral::GetCurrentByPercent(float fraction, unsigned char* code)
{
    Currents(this).GetCurrentByPercent(fraction, code);
}

// The pointer type selects the overload: this one is for chips whose code needs more than eight
// bits.
void CHWParamRcvGeneral::GetCurrentByPercent(float fraction, unsigned short* code)
{
    Currents(this).GetCurrentByPercent(fraction, code);
}

void CHWParamRcvGeneral::GetCurrentPercent(float* red, float* green, float* blue)
{
    Currents(this).GetCurrentPercent(red, green, blue);
}

void CHWParamRcvGeneral::SetCurrentByPercent(float red, float green, float blue)
{
    Currents(this).SetCurrentByPercent(red, green, blue);
}

unsigned short CHWParamRcvGeneral::GetChipCurrentData(unsigned short value, unsigned char colour)
{
    return Currents(this).GetChipCurrentData(value, colour);
}

unsigned short CHWParamRcvGeneral::GetChipCurrentGainVal(unsigned short word)
{
    return Currents(this).GetChipCurrentGainVal(word);
}

float CHWParamRcvGeneral::GetPercentByCurrent(float* percent, unsigned short code)
{
    return Currents(this).GetPercentByCurrent(percent, code);
}

void CHWParamRcvGeneral::GetCurrentBorder(unsigned short& lowest, unsigned short& highest)
{
    Currents(this).GetCurrentBorder(lowest, highest);
}

int CHWParamRcvGeneral::GetCurrentPosInReg(unsigned char& reg, unsigned char& firstBit, unsigned char& lastBit)
{
    return Currents(this).GetCurrentPosInReg(reg, firstBit, lastBit);
}

unsigned char CHWParamRcvGeneral::GetCurrentAddressNew(unsigned char* out)
{
    return Currents(this).GetCurrentAddressNew(out);
}

int CHWParamRcvGeneral::GetCurrentFrameNum() { return Currents(this).GetCurrentFrameNum(); }

void CHWParamRcvGeneral::DropCurrent(SChipCustom& custom) { Currents(this).DropCurrent(custom); }

int CHWParamRcvGeneral::GetCurrentSegmentBuf(unsigned char* buffer, unsigned long length)
{
    return Currents(this).GetCurrentSegmentBuf(buffer, length);
}

// --- currents combining the calculator's answers ------------------------------

unsigned char CHWParamRcvGeneral::GetVirtualRedCurrent()
{
    const uint8_t value = virtualRedCurrent;
    // A stored value outside the chip's present limits is answered with the default but not
    // overwritten, so it counts again once the limits allow it.
    if (value >= GetMinCurrent() && value <= GetMaxCurrent())
        return value;
    return GetDefaultCurrent();
}

// Resets the three stored currents together with the virtual red one, so that they agree, and
// returns the value stored last.
unsigned char CHWParamRcvGeneral::SetDefaultCurrent()
{
    storedCurrent1 = GetDefaultCurrent();
    storedCurrent2 = GetDefaultCurrent();
    storedCurrent3 = GetDefaultCurrent();
    virtualRedCurrent = GetDefaultCurrent();
    return virtualRedCurrent;
}

// Scales the chosen colours, where bits 0, 1 and 2 of colours stand for red, green and blue. The
// first negative result ends the call; colours set before it keep their new current.
int CHWParamRcvGeneral::SetCurrentByOutputPercent(float factor, unsigned char colours)
{
    const int highest = GetMaxCurrent();
    const int lowest = GetMinCurrent();
    const auto scaled = [&](int current) {
        // Only the part above the lowest current is scaled, so factor 0 gives the lowest one. With
        // a lowest of 20, a current of 120 and a factor of 0.5 the code is 20 + 50 = 70.
        const int code = lowest + chipcalc::Trunc(double(float(current - lowest) * factor));
        return uint8_t(std::min(int(uint8_t(code)), highest));
    };
    if (colours & 0x01) {
        const int result = SetRedCurrent(scaled(GetRedCurrent()));
        if (result < 0)
            return result;
    }
    if (colours & 0x02) {
        const int result = SetGreenCurrent(scaled(GetGreenCurrent()));
        if (result < 0)
            return result;
    }
    if (colours & 0x04) {
        const int result = SetBlueCurrent(scaled(GetBlueCurrent()));
        if (result < 0)
            return result;
    }
    return 0;
}

// Rebuilds the whole record from the send buffer, including the gains that
// UpdateCurrentBrightSendData leaves out. The argument isn't used.
void CHWParamRcvGeneral::UpdateBrightCurrentParam(int)
{
    if (currentBrightSendData.size() < size_t(kCurrentBrightBufBytes))
        return;
    const uint8_t* in = currentBrightSendData.data();
    // Starts from zeros, since the loop doesn't set the high bytes of the first field.
    uint8_t rec[kCurrentBrightParamBytes] = {};
    for (int i = 0; i < 10; ++i) {
        rec[kRecA + 2 * i] = in[2 * i]; // the high byte stays 0
        rec[kRecB + i] = in[20 + i];
        rec[kRecC + 3 * i] = in[32 + 2 * i];
        rec[kRecC + 3 * i + 1] = in[33 + 2 * i];
        // The third value comes back one higher (at most 255).
        rec[kRecC + 3 * i + 2] = uint8_t(std::min(in[52 + i] + 1, 255));
        for (int k = 0; k < 3; ++k) {
            // The buffer holds gains high byte first and the record low byte first. For group 1,
            // colour 2 the bytes come from 74 and 75 and go to 70 and 71 after conversion by the
            // calculator.
            const int at = 64 + 6 * i + 2 * k;
            const uint16_t gain = GetChipCurrentGainVal(uint16_t(in[at] << 8 | in[at + 1]));
            rec[kRecG + 6 * i + 2 * k] = uint8_t(gain & 0xFF);
            rec[kRecG + 6 * i + 2 * k + 1] = uint8_t(gain >> 8);
            rec[kRecD + 3 * i + k] = in[128 + 3 * i + k];
        }
    }
    // Stored in one step at the end, replacing the previous record completely.
    SetCurrentBrightParam(rec, kCurrentBrightParamBytes);
}

// --- currents of a loaded base block ------------------------------------------

namespace {
// The three colour bytes the range rule clamps (red, green, blue).
constexpr int kBaseCurrentBytes[3] = {207, 208, 209};
} // namespace

// Forces the three current bytes of a loaded block into the chip's range. Returns the upper limit,
// or 0 for a chip without a rule here, whose block stays unchanged.
int CHWParamRcvGeneral::MakeCurrentOfDeadPixcelValid(SRcvParamBasic& block)
{
    const int chip = block.ChipType();
    const int second = block.ChipTypeEx();
    int lowest = 0;
    int highest = 0;
    if (chip == 193 || chip == 194) { // ICN2055, ICN2065
        // Percentages of gain code 38 in the low range and of code 127 in
        // the high range: 20 and 200.
        lowest = int(38 * 100 / 63.5 / 3 + 0.5);
        // The fraction added before each conversion disappears in the truncation: 19.95 + 0.5
        // becomes 20 and 200.2 becomes 200.
        highest = int(127 * 100 / 63.5 + 0.2);
    } else if (chip == 116) { // DP3263
        lowest = 25;
        highest = 255;
    } else if (chip == 229) { // DP5525
        // Four extended types of this chip accept the wider range of 25 to 255.
        const bool wide = second == 88 || second == 115 || second == 286 || second == 305;
        lowest = wide ? 25 : 17;
        highest = wide ? 255 : 254;
    } else {
        return 0;
    }
    // Values inside the range are kept; for the ICN2055 a byte of 10 becomes 20 and one of 230
    // becomes 200.
    for (int offset : kBaseCurrentBytes)
        block.SetByte(offset, uint8_t(std::clamp<int>(block.Byte(offset), lowest, highest)));
    return highest;
}
