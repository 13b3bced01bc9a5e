// ICND3065 register words: options, derived timing values, defaults, block.
#include "TQHVNDevice/ChipRegData.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ResultCodes.h"
#include "chip/ChipRegBlock.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace {

int colourShift(int colour)
{
    return (colour >= 0 && colour <= 2) ? 8 * (colour + 1) : 24;
}

// The counts are stored as n - 1 in seven bits; the subtraction is done
// where it cannot overflow, and only its low seven bits are kept.
int CountField(int n)
{
    return int((int64_t(n) - 1) & 0x7F);
}

} // namespace

int CICND3065ChipData::FindReg(int reg) const
{
    if (reg < 0 || reg > 255)
        return -1;
    for (size_t i = 0; i < m_words.size(); ++i)
        if (int(m_words[i] & 0xFF) == reg)
            return int(i);
    return -1;
}

uint32_t CICND3065ChipData::GetRegWord(int reg) const
{
    const int i = FindReg(reg);
    return i < 0 ? 0 : m_words[size_t(i)];
}

uint32_t CICND3065ChipData::GetWordAt(int pos) const
{
    return (pos < 0 || pos >= GetWordCount()) ? 0 : m_words[size_t(pos)];
}

int CICND3065ChipData::GetRegIndexAt(int pos) const
{
    return int(GetWordAt(pos) & 0xFF);
}

int CICND3065ChipData::GetColourByteAt(int colour, int pos) const
{
    return int((GetWordAt(pos) >> colourShift(colour)) & 0xFF);
}

void CICND3065ChipData::SetColourByteAt(int colour, int pos, uint8_t v)
{
    if (pos < 0 || pos >= GetWordCount())
        return;
    const int shift = colourShift(colour);
    uint32_t& w = m_words[size_t(pos)];
    w = (w & ~(0xFFu << shift)) | (uint32_t(v) << shift);
}

void CICND3065ChipData::SetRegBits(int value, int colour, int reg, int startBit, int bitCount)
{
    const int i = FindReg(reg);
    if (i < 0)
        return;
    uint8_t byte = uint8_t(GetColourByteAt(colour, i));
    SetByteBits(byte, uint8_t(startBit), uint8_t(bitCount), value);
    SetColourByteAt(colour, i, byte);
}

unsigned CICND3065ChipData::GetRegBits(int colour, int reg, int startBit, int bitCount) const
{
    const int i = FindReg(reg);
    if (i < 0)
        return 0;
    return GetByteBits(uint8_t(GetColourByteAt(colour, i)), uint8_t(startBit), uint8_t(bitCount));
}

void CICND3065ChipData::SetAllColours(int reg, int startBit, int bitCount, int value)
{
    for (int c = 0; c < 3; ++c)
        SetRegBits(value, c, reg, startBit, bitCount);
}

float CICND3065ChipData::GetGclkFrequencyRatio() const
{
    unsigned m = GetRegBits(0, 5, 0, 5);
    unsigned d = GetRegBits(0, 4, 0, 5);
    const unsigned p = GetRegBits(0, 6, 0, 2);
    if (m == 0)
        m = 1;
    if (d == 0)
        d = 1;
    const float f = p == 2 ? 2.0f : p == 3 ? 4.0f : 1.0f;
    return float(m) / (float(d) * f);
}

void CICND3065ChipData::SetGclkRatio(int multiplier, int divider, int prescaler)
{
    static const int kPrescalerCode[5] = {0, 1, 2, 0, 3};
    const int code = (prescaler >= 1 && prescaler <= 4) ? kPrescalerCode[prescaler] : 0;
    SetAllColours(5, 0, 5, multiplier);
    SetAllColours(4, 0, 5, divider);
    SetAllColours(6, 0, 2, code);
}

int CICND3065ChipData::GetColourLineDclk(int colour) const
{
    const unsigned r14 = GetRegBits(colour, 14, 0, 5);
    const unsigned r7 = GetRegBits(colour, 7, 0, 8);
    const unsigned r15 = GetRegBits(colour, 15, 0, 4);
    const unsigned r13 = GetRegBits(colour, 13, 0, 5);
    const float sum = float(r14 + 2 * r7 + 2 * r15 + r13);
    return tqchip::RoundChip(1.0f + 2.0f * sum / GetGclkFrequencyRatio());
}

int CICND3065ChipData::GetLineDclkCount() const
{
    int longest = std::max(GetColourLineDclk(0), GetColourLineDclk(1));
    if (longest < 0)
        longest = 0;
    return std::max(longest, GetColourLineDclk(2)) + 2;
}

int CICND3065ChipData::GetReg7() const
{
    return int(GetRegBits(0, 7, 0, 8));
}

void CICND3065ChipData::SetReg7(int value)
{
    SetAllColours(7, 0, 8, value);
}

void CICND3065ChipData::SetGclkMultiplier(int multiplier)
{
    const int code = multiplier == 2 ? 1 : multiplier == 4 ? 2 : multiplier == 8 ? 3 : 0;
    SetAllColours(40, 0, 2, code);
}

int CICND3065ChipData::GetGclkMultiplier() const
{
    return 1 << GetRegBits(0, 40, 0, 2);
}

void CICND3065ChipData::SetScanNum(int n)
{
    SetAllColours(2, 0, 7, CountField(n));
}

int CICND3065ChipData::GetScanNum() const
{
    return int(GetRegBits(0, 2, 0, 7)) + 1;
}

void CICND3065ChipData::SetReg3Count(int n)
{
    SetAllColours(3, 0, 7, CountField(n));
}

int CICND3065ChipData::GetReg3Count() const
{
    return int(GetRegBits(0, 3, 0, 7)) + 1;
}

int CICND3065ChipData::GetGrayLevel() const
{
    const long long t = (long long)(GetRegBits(0, 3, 0, 7) + 2) * GetReg7() * GetGclkMultiplier() * 4;
    if (t > 65536)
        return 16;
    if (t >= 32769)
        return 16;
    if (t >= 16385)
        return 15;
    if (t >= 8193)
        return 14;
    return 13;
}

int CICND3065ChipData::SelectorToCode(int selector)
{
    static const int kCode[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    return (selector >= 1 && selector <= 8) ? kCode[selector - 1] : 0;
}

int CICND3065ChipData::CodeToSelector(int code)
{
    static const int kSelector[8] = {1, 5, 2, 6, 3, 7, 4, 8};
    return kSelector[code & 7];
}

void CICND3065ChipData::SetDefaultRegs()
{
    struct Reg {
        int reg;
        uint8_t c0, c1, c2;
    };
    static const Reg kDefaults[] = {
        {2, 0, 0, 0},          {3, 0, 0, 0},          {4, 0x02, 0x02, 0x02}, {5, 0x08, 0x08, 0x08},
        {6, 0x01, 0x01, 0x01}, {7, 0x40, 0x40, 0x40}, {12, 0x40, 0x3C, 0x3A}, {13, 0x02, 0x02, 0x02},
        {14, 0x06, 0x06, 0x06}, {15, 0x01, 0x01, 0x01}, {16, 0xDF, 0xDF, 0xDF}, {17, 0x21, 0x21, 0x21},
        {18, 0x01, 0x01, 0x01}, {19, 0x14, 0x14, 0x14}, {20, 0, 0, 0},        {21, 0, 0, 0},
        {22, 0, 0, 0},          {24, 0x11, 0x11, 0x11}, {25, 0x20, 0x30, 0x3C}, {28, 0xC0, 0xC0, 0xC0},
        {29, 0x96, 0xD6, 0xD6}, {30, 0x00, 0x03, 0x08}, {31, 0x00, 0x20, 0x20}, {32, 0, 0, 0},
        {33, 0, 0, 0},          {34, 0x5F, 0x5F, 0x5F}, {35, 0, 0, 0},        {36, 0x80, 0x80, 0x80},
        {37, 0x02, 0x02, 0x02}, {38, 0xAA, 0xAA, 0xAA}, {39, 0xAA, 0xAA, 0xAA}, {40, 0, 0, 0},
        {41, 0x03, 0x03, 0x03}, {42, 0, 0, 0},        {43, 0x20, 0x28, 0x30}, {44, 0x20, 0x20, 0x20},
        {45, 0x01, 0x01, 0x01},
    };
    m_words.clear();
    auto add = [this](int reg, uint8_t c0, uint8_t c1, uint8_t c2) {
        m_words.push_back(uint32_t(reg) | (uint32_t(c0) << 8) | (uint32_t(c1) << 16) | (uint32_t(c2) << 24));
    };
    for (const Reg& r : kDefaults)
        add(r.reg, r.c0, r.c1, r.c2);
    for (int reg = 48; reg <= 60; ++reg)
        add(reg, 0, 0, 0);
    for (int reg = 112; reg <= 116; ++reg)
        add(reg, 0, 0, 0);
    add(128, 0x23, 0x13, 0x13);
    add(129, 0, 0, 0);
    add(130, 0, 0, 0);
    add(131, 0xFF, 0xFF, 0xFF);
    add(132, 0x88, 0x88, 0x88);
    add(133, 0x10, 0x10, 0x10);
    add(134, 0x20, 0x20, 0x20);
    add(135, 0x40, 0x40, 0x40);
    for (int reg = 136; reg <= 143; ++reg)
        add(reg, 0x88, 0x88, 0x88);
    for (int reg = 144; reg <= 159; ++reg)
        add(reg, 0, 0, 0);
    for (int reg = 240; reg <= 243; ++reg)
        add(reg, 0, 0, 0);
    add(246, 0, 0, 0);
}

void CICND3065ChipData::SetGainPercent(int colour, int percent)
{
    int code;
    if (percent > 67) {
        SetRegBits(1, colour, 28, 7, 1);
        code = tqchip::RoundChip(float(percent) * 63.5f / 100.0f);
    } else {
        SetRegBits(0, colour, 28, 7, 1);
        code = tqchip::RoundChip(float(percent) * 190.5f / 100.0f);
    }
    if (code & 0x80)
        code = 127;
    SetRegBits(code, colour, 28, 0, 7);
}

int CICND3065ChipData::GetGainPercent(int colour) const
{
    float x = float(GetRegBits(colour, 28, 0, 7)) / 63.5f;
    if (GetRegBits(colour, 28, 7, 1) != 1)
        x = x / 3.0f;
    return int(x * 100.0f);
}

void CICND3065ChipData::ResetGainPercent()
{
    for (int c = 0; c < 3; ++c)
        SetGainPercent(c, 100);
}

void CICND3065ChipData::SetReg16Select(int selector)
{
    static const int kCode[5] = {0, 2, 4, 6, 7};
    SetAllColours(16, 5, 3, (selector >= 1 && selector <= 4) ? kCode[selector] : 0);
}

int CICND3065ChipData::GetReg16Select() const
{
    switch (GetRegBits(0, 16, 5, 3)) {
    case 2: return 1;
    case 4: return 2;
    case 6: return 3;
    case 7: return 4;
    default: return 0;
    }
}

void CICND3065ChipData::SetReg29Select(int colour, int selector)
{
    SetRegBits(SelectorToCode(selector), colour, 29, 5, 3);
}

int CICND3065ChipData::GetReg29Select(int colour) const
{
    return CodeToSelector(int(GetRegBits(colour, 29, 5, 3)));
}

void CICND3065ChipData::SetMode34(int colour, int mode)
{
    static const int kFields[3][4] = {{2, 0, 0, 0}, {0, 1, 1, 3}, {0, 2, 0, 0}};
    if (mode < 0 || mode > 2)
        return;
    SetRegBits(kFields[mode][0], colour, 34, 5, 2);
    SetRegBits(kFields[mode][1], colour, 40, 5, 2);
    SetRegBits(kFields[mode][2], colour, 44, 7, 1);
    SetRegBits(kFields[mode][3], colour, 44, 3, 2);
}

int CICND3065ChipData::GetMode34(int colour) const
{
    const unsigned a = GetRegBits(colour, 34, 5, 2);
    const unsigned b = GetRegBits(colour, 40, 5, 2);
    const unsigned c = GetRegBits(colour, 44, 7, 1);
    const unsigned d = GetRegBits(colour, 44, 3, 2);
    if (a == 2 && b == 0 && c == 0 && d == 0)
        return 0;
    if (a == 0 && b == 1 && c == 1 && d == 3)
        return 1;
    return 2;
}

int CICND3065ChipData::GetReg36High() const
{
    const unsigned f = GetRegBits(0, 36, 4, 2);
    return f == 3 ? 2 : int(f);
}

void CICND3065ChipData::SetReg35Value(int colour, int v)
{
    SetRegBits((v >> 4) & 1, colour, 15, 4, 1);
    SetRegBits(v & 0x0F, colour, 35, 0, 4);
}

int CICND3065ChipData::GetReg35Value(int colour) const
{
    return int((GetRegBits(colour, 15, 4, 1) << 4) | GetRegBits(colour, 35, 0, 4));
}

void CICND3065ChipData::SetReg4And5Flag(int v)
{
    SetAllColours(4, 7, 1, v ? 1 : 0);
    SetAllColours(5, 7, 1, v ? 1 : 0);
}

int CICND3065ChipData::GetReg4And5Flag() const
{
    return (GetRegBits(0, 4, 7, 1) == 1 && GetRegBits(0, 5, 7, 1) == 1) ? 1 : 0;
}

void CICND3065ChipData::SetMode19(int colour, int mode)
{
    static const int kFields[3][3] = {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    if (mode < 0 || mode > 2)
        return;
    SetRegBits(kFields[mode][0], colour, 19, 4, 1);
    SetRegBits(kFields[mode][1], colour, 19, 2, 1);
    SetRegBits(kFields[mode][2], colour, 44, 6, 1);
}

int CICND3065ChipData::GetMode19(int colour) const
{
    const unsigned a = GetRegBits(colour, 19, 4, 1);
    const unsigned b = GetRegBits(colour, 19, 2, 1);
    const unsigned c = GetRegBits(colour, 44, 6, 1);
    if (a == 0 && b == 0 && c == 0)
        return 0;
    if (a == 1 && b == 1 && c == 0)
        return 1;
    return 2;
}

int CICND3065ChipData::SaveBlock(std::vector<uint8_t>& out) const
{
    std::vector<uint8_t> entries(m_words.size() * 4);
    for (size_t i = 0; i < m_words.size(); ++i)
        tq::StoreU32LE(entries.data() + 4 * i, m_words[i]);
    const bool ok = tqchip::AppendRegBlock(out, kICND3065BlockTag, uint16_t(m_words.size()), entries.data(),
                                           m_words.size(), 4);
    return ok ? 0 : hvn::E_BAD_ARG;
}

int CICND3065ChipData::LoadBlock(const uint8_t* data, size_t size)
{
    tqchip::RegBlockView view;
    const int rc = tqchip::ReadRegBlock(data, size, kICND3065BlockTag, 4, view);
    if (rc != 0)
        return rc;
    CICND3065ChipData loaded;
    for (size_t i = 0; i < view.held; ++i)
        loaded.AddRegWord(tq::LoadU32LE(view.entries + 4 * i));
    *this = loaded;
    return 0;
}
