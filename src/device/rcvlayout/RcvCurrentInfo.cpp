#include "rcvlayout/RcvCurrentInfo.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/ByteReader.h"

#include <utility>

namespace {
constexpr unsigned kChip193 = 193; // byte-form currents
constexpr unsigned kChip194 = 194; // byte-form registers, no masks
constexpr unsigned kChip199 = 199; // three colour registers
constexpr unsigned kChip210 = 210; // three colour registers and a global value
constexpr unsigned kChipEx292 = 292; // fitted as 193 with its registers at 77..79
} // namespace

unsigned CRcvCurrentInfo::ChipType() const
{
    return m_param ? m_param->GetChipType() : 0;
}

template <typename T>
void CRcvCurrentInfo::ToColourOrder(T& v1, T& v2, T& v3) const
{
    if (!m_param)
        return;
    const int s0 = m_param->colorSwap0;
    const int s1 = m_param->colorSwap1;
    const int s2 = m_param->colorSwap2;
    if (s0 == 1)
        std::swap(v1, v2);
    else if (s0 == 0)
        std::swap(v1, v3);
    if (s1 == 2)
        std::swap(v1, v2);
    else if (s1 == 0)
        std::swap(v2, v3);
    if (s2 == 2)
        std::swap(v1, v3);
    else if (s2 == 1)
        std::swap(v2, v3);
}

void CRcvCurrentInfo::EncodeCurrentRegisters(uint16_t* c1, uint16_t* c2, uint16_t* c3, uint16_t* fourth) const
{
    const unsigned type = ChipType();
    if (type != kChip199 && type != kChip210)
        return;
    for (uint16_t* v : {c1, c2, c3})
        if (v)
            *v = uint16_t((*v * 4) & 0x01FC);
    if (type == kChip210 && fourth)
        *fourth = uint16_t((*fourth * 1024) & 0x1C00);
}

void CRcvCurrentInfo::DecodeCurrentRegisters(uint16_t* c1, uint16_t* c2, uint16_t* c3, uint16_t* fourth) const
{
    const unsigned type = ChipType();
    if (type != kChip199 && type != kChip210)
        return;
    for (uint16_t* v : {c1, c2, c3})
        if (v)
            *v = uint16_t(*v >> 2);
    if (type == kChip210 && fourth)
        *fourth = uint16_t(*fourth >> 10);
}

void CRcvCurrentInfo::FillCurrentInfoForEeprom(unsigned char* out)
{
    if (!out)
        return;
    const unsigned type = ChipType();
    const SChipCustomPlus regs = m_param ? m_param->GetChipCustomPlus() : SChipCustomPlus{};
    const uint8_t* reg = regs.bytes;

    // Part 1: register descriptors.
    uint8_t a[3] = {0, 0, 0};
    uint8_t a4 = 0;
    if (type == kChip199 || type == kChip210) {
        a[0] = 25, a[1] = 37, a[2] = 49;
        if (type == kChip210)
            a4 = 2;
    } else if (type == kChip193 || type == kChip194) {
        const bool ex292 = m_param && m_param->GetChipTypeEx() == kChipEx292;
        a[0] = ex292 ? 77 : 105, a[1] = ex292 ? 78 : 106, a[2] = ex292 ? 79 : 107;
    }
    const int e = a[0] & 1;
    const int f = type == kChip210 ? 1 : 0;
    ToColourOrder(a[0], a[1], a[2]);
    for (int k = 0; k < 3; ++k) {
        m_registers[k] = a[k];
        m_descriptors[k] = uint16_t(((1 - e) << 7 | e) << 8 | a[k]);
    }
    m_registers[3] = a4;
    m_descriptors[3] = uint16_t(((1 - f) << 7 | f) << 8 | a4);

    // Part 2: field masks.
    uint16_t colourMask = 0;
    uint16_t fourthMask = 0;
    if (type == kChip199 || type == kChip210)
        colourMask = 0x01FC;
    else if (type == kChip193)
        colourMask = 0x00FF;
    if (type == kChip210)
        fourthMask = 0x1C00;
    m_masks[0] = m_masks[1] = m_masks[2] = colourMask;
    m_masks[3] = fourthMask;

    // Part 3: the present currents, in register form.
    uint16_t v[4] = {0, 0, 0, 0};
    if (type == kChip199 || type == kChip210) {
        const int b[3] = {25, 37, 49};
        for (int k = 0; k < 3; ++k)
            v[k] = uint16_t(((reg[b[k]] >> 2) & 0x3F) + 64 * (reg[b[k] - 1] & 1));
        if (type == kChip210)
            v[3] = uint16_t((reg[2] >> 2) & 7);
    } else if (type == kChip193) {
        v[0] = reg[105], v[1] = reg[106], v[2] = reg[107];
    }
    ToColourOrder(v[0], v[1], v[2]);
    EncodeCurrentRegisters(&v[0], &v[1], &v[2], &v[3]);
    for (int k = 0; k < 4; ++k)
        m_currents[k] = v[k];

    for (int k = 0; k < 4; ++k) {
        tq::StoreU16BE(out + 2 * k, m_descriptors[k]);
        tq::StoreU16BE(out + 8 + 2 * k, m_masks[k]);
        tq::StoreU16BE(out + 16 + 2 * k, m_currents[k]);
    }
}
