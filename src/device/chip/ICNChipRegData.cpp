// ICND2260 register list: positional 16-bit registers, GCLK and gray depth,
// options, defaults and the stored block.
#include "TQHVNDevice/ChipRegData.h"

#include "TQHVNDevice/ResultCodes.h"
#include "chip/ChipRegBlock.h"

#include <algorithm>

namespace {

// Register i of the default list holds kDefaults[i].
const uint16_t kDefaults[CICNChipRegData::kRegisterCount] = {
    0x3F2C, 0x0080, 0x0400, 0x00BB, 0x2D2D, 0x1000, 0xA8BA, 0x19A0, 0x5105, 0xFFFF, 0xFFFF, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0x002D, 0x781B, 0x0100,
    0x00BB, 0x0500, 0x0848, 0x0188, 0x0000, 0x0000, 0x0000, 0x0000, 0x6040, 0x1000, 0x044C, 0x0A00,
    0x0004, 0x0400, 0x0000, 0x0040, 0x0038, 0x01FC, 0x0005, 0x011F, 0x003F, 0x06F8, 0x6000, 0x0000,
    0x6040, 0x1000, 0x044C, 0x0D00, 0x0004, 0x0400, 0x0000, 0x004D, 0x0038, 0x01EF, 0x1208, 0x011F,
    0x003F, 0x06F8, 0x6000, 0x0000, 0x6040, 0x1000, 0x044C, 0x0D00, 0x0004, 0x0400, 0x0000, 0x004D,
    0x0038, 0x01CF, 0x0F0A, 0x011F, 0x001C, 0x06F8, 0x6000, 0x0000, 0x0ADC, 0x0C00, 0x0000, 0x0000,
    0x0000, 0xFFFF, 0x4140, 0x4141, 0xFFFF, 0x1424, 0xA47B, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0050, 0x0050, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0808, 0x0008, 0x007F, 0x007F, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x007F, 0x007F, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xA5A5, 0x1842,
    0x5A5A, 0x2184, 0xA5A5, 0x4218, 0x5A5A, 0x8421, 0x0000, 0x0000, 0x0070, 0x1155, 0x2804, 0x3100,
    0x3028, 0x0054, 0x0021, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0040, 0x0000, 0x0000, 0x0020, 0x0010, 0x0010, 0x0010, 0x003F, 0x0020, 0x0020, 0x0020,
    0x0000, 0x0000, 0x0000, 0x0000, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888,
    0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888,
    0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888, 0x8888,
};

// An entry's bytes: register number, value bits 8-15, value bits 0-7.
uint16_t entryValue(const SChipRegEntry& e)
{
    return uint16_t(((e.address >> 8) << 8) | e.value);
}

void setEntryValue(SChipRegEntry& e, uint16_t v)
{
    e.address = uint16_t((e.address & 0xFF) | (v & 0xFF00));
    e.value = uint8_t(v);
}

} // namespace

SChipRegEntry CICNChipRegData::GetEntryAt(int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return SChipRegEntry{0, 0};
    return m_entries[size_t(index)];
}

int CICNChipRegData::GetRegAddressAt(int index) const
{
    return GetEntryAt(index).address & 0xFF;
}

int CICNChipRegData::GetRegValueAt(int index) const
{
    return entryValue(GetEntryAt(index));
}

void CICNChipRegData::SetRegValueAt(int index, int value)
{
    if (index < 0 || index >= GetEntryCount())
        return;
    setEntryValue(m_entries[size_t(index)], uint16_t(value));
}

void CICNChipRegData::SetRegHighAt(int index, uint8_t byte)
{
    if (index < 0 || index >= GetEntryCount())
        return;
    SChipRegEntry& e = m_entries[size_t(index)];
    e.address = uint16_t((e.address & 0xFF) | (byte << 8));
}

void CICNChipRegData::SetRegLowAt(int index, uint8_t byte)
{
    if (index < 0 || index >= GetEntryCount())
        return;
    m_entries[size_t(index)].value = byte;
}

int CICNChipRegData::GetField(int reg, int startBit, int bitCount) const
{
    const unsigned mask = (1u << bitCount) - 1;
    return int((unsigned(GetRegValueAt(reg)) >> startBit) & mask);
}

void CICNChipRegData::SetField(int reg, int startBit, int bitCount, int value)
{
    if (reg < 0 || reg >= GetEntryCount())
        return;
    const unsigned mask = ((1u << bitCount) - 1) << startBit;
    const unsigned old = unsigned(GetRegValueAt(reg));
    SetRegValueAt(reg, int((old & ~mask) | ((unsigned(value) << startBit) & mask)));
}

int CICNChipRegData::GetGclkNumerator() const
{
    const int v = GetField(6, 0, 5);
    return v == 0 ? 1 : v;
}

int CICNChipRegData::GetGclkDivider() const
{
    const int v = GetField(6, 5, 4);
    return v == 0 ? 1 : v;
}

float CICNChipRegData::GetGclkFrequencyRatioExact() const
{
    return float(GetGclkNumerator()) / float(GetGclkDivider()) * float(GetGclkMultiplier());
}

int CICNChipRegData::GetGclkFrequencyRatio() const
{
    return int(GetGclkFrequencyRatioExact());
}

int CICNChipRegData::GetByte1Count()
{
    int v = GetField(0, 8, 7);
    if (v < 15) {
        SetField(0, 8, 7, 15);
        v = 15;
    }
    return v;
}

int CICNChipRegData::GetByte13Count()
{
    int v = GetField(4, 8, 6);
    if (v > 48) {
        SetField(4, 8, 6, 48);
        v = 48;
    }
    return v;
}

int CICNChipRegData::GetByte14Count()
{
    int v = GetField(4, 0, 6);
    if (v > 48) {
        SetField(4, 0, 6, 48);
        v = 48;
    }
    return v;
}

int CICNChipRegData::GetGclkTotal()
{
    return (GetByte1Count() + 1) * GetGclkCount() * GetGclkMultiplier();
}

int CICNChipRegData::GetGrayLevel()
{
    const long long t = (long long)GetGclkCount() * GetGclkMultiplier() * (GetByte1Count() + 1);
    if (t > 65536)
        return 16;
    if (t >= 32767)
        return 16;
    if (t >= 16385)
        return 15;
    if (t >= 8193)
        return 14;
    return 13;
}

int CICNChipRegData::GetExtraGclkCount() const
{
    return std::max({GetReg35Bits8to15(0), GetReg35Bits8to15(1), GetReg35Bits8to15(2)});
}

void CICNChipRegData::SetDefaultRegs()
{
    m_entries.clear();
    for (int i = 0; i < kRegisterCount; ++i)
        m_entries.push_back(SChipRegEntry{uint16_t(i | (kDefaults[i] & 0xFF00)), uint8_t(kDefaults[i])});
    m_count = kRegisterCount;
}

void CICNChipRegData::SetReg109Bits0to6(int colour, int v)
{
    SetField(Bank(109, colour), 0, 7, v);
    SetField(Bank(108, colour), 0, 7, v);
}

void CICNChipRegData::SetReg29Offset(int v)
{
    // The register holds the count plus the offset in eight bits; an offset
    // that takes it outside 0..255 is refused and the register kept.
    const int64_t value = int64_t(GetByte1Count()) + v;
    if (value < 0 || value > 0xFF)
        return;
    SetField(29, 8, 1, 0);
    SetField(29, 0, 8, int(value));
}

int CICNChipRegData::GetReg29Offset()
{
    const int d = GetField(29, 0, 8) - GetByte1Count();
    if (d <= 0)
        return 1;
    if (d >= 5)
        return 4;
    return d;
}

void CICNChipRegData::SetReg6Bit9Flag(int v)
{
    SetField(6, 9, 1, v ? 1 : 0);
    SetField(11, 15, 1, v ? 0 : 1);
}

int CICNChipRegData::GetReg6Bit9Flag() const
{
    return (GetField(6, 9, 1) == 1 && GetField(11, 15, 1) == 0) ? 1 : 0;
}

void CICNChipRegData::SetMode89(int mode)
{
    // (89 bit 13, 28 bits 12-13, 91 bit 1, 89 bit 7, 28 bit 8)
    static const int kFields[2][5] = {{1, 3, 0, 0, 0}, {0, 0, 1, 1, 1}};
    if (mode < 0 || mode > 1)
        return;
    SetField(89, 13, 1, kFields[mode][0]);
    SetField(28, 12, 2, kFields[mode][1]);
    SetField(91, 1, 1, kFields[mode][2]);
    SetField(89, 7, 1, kFields[mode][3]);
    SetField(28, 8, 1, kFields[mode][4]);
}

int CICNChipRegData::GetMode89() const
{
    if (GetField(89, 13, 1) == 1 && GetField(28, 12, 2) == 3)
        return 0;
    if (GetField(91, 1, 1) == 1 && GetField(89, 7, 1) == 1 && GetField(28, 8, 1) == 1)
        return 1;
    return 0;
}

void CICNChipRegData::SetSelect80(int selector)
{
    // (register 80 field, register 81 field, register 2 bit 8)
    static const int kFields[4][3] = {{0, 0, 0}, {10, 10, 1}, {10, 5, 1}, {10, 12, 1}};
    const int s = (selector >= 0 && selector <= 3) ? selector : 0;
    SetField(80, 8, 4, kFields[s][0]);
    SetField(81, 8, 4, kFields[s][1]);
    SetField(2, 8, 1, kFields[s][2]);
}

int CICNChipRegData::GetSelect80() const
{
    const int a = GetField(80, 8, 4);
    const int b = GetField(81, 8, 4);
    const int bit = GetField(2, 8, 1);
    if (a == 10 && bit == 1) {
        if (b == 10)
            return 1;
        if (b == 5)
            return 2;
        if (b == 12)
            return 3;
    }
    return 0;
}

void CICNChipRegData::SetSelect80On(int on)
{
    SetSelect80(on == 1 ? 3 : 0);
}

int CICNChipRegData::GetSelect80On() const
{
    return (GetField(80, 8, 4) == 10 && GetField(81, 8, 4) == 12 && GetField(2, 8, 1) == 1) ? 1 : 0;
}

int CICNChipRegData::SaveBlock(std::vector<uint8_t>& out) const
{
    const std::vector<uint8_t> bytes = tqchip::EntryBytes(m_entries);
    const bool ok = tqchip::AppendRegBlock(out, kICND2260BlockTag, uint16_t(m_count & 0xFFFF), bytes.data(),
                                           m_entries.size(), sizeof(SChipRegEntry));
    return ok ? 0 : hvn::E_BAD_ARG;
}

int CICNChipRegData::LoadBlock(const uint8_t* data, size_t size)
{
    tqchip::RegBlockView view;
    const int rc = tqchip::ReadRegBlock(data, size, kICND2260BlockTag, sizeof(SChipRegEntry), view);
    if (rc != 0)
        return rc;
    CICNChipRegData loaded;
    for (size_t i = 0; i < view.held; ++i) {
        const uint8_t* e = view.entries + 3 * i;
        loaded.AddRegEntry(uint16_t(e[0] | (e[1] << 8)), e[2]);
    }
    loaded.SetCount(int(view.held));
    *this = loaded;
    return 0;
}
