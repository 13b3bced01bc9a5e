#include "rcvlayout/RcvCurrentInfo.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

namespace {

constexpr int kAntiHalfBytes = 4096; // 2048 lines of 2 bytes
constexpr int kAntiLines = kAntiHalfBytes / 2;

int ReadBE16(const SModulePos& p, int at)
{
    return (p.bytes[at] << 8) | p.bytes[at + 1];
}

void WriteBE16(SModulePos& p, int at, int value)
{
    p.bytes[at] = uint8_t(value >> 8);
    p.bytes[at + 1] = uint8_t(value);
}

// The real line shown at an anti-void-line entry, and whether the position
// is void.
int RealLineAt(const unsigned char* half, int i)
{
    return ((half[2 * i] & 0x07) << 8) | half[2 * i + 1];
}

bool IsVoidAt(const unsigned char* half, int i)
{
    return (half[2 * i] & 0x80) != 0;
}

// New first and last position of the real lines first..last, or the lines
// themselves where no position shows them.
void MapExtent(const unsigned char* half, int extent, int& start, int& size)
{
    const int first = start;
    const int last = start + size - 1;
    int newFirst = first;
    int newLast = last;
    for (int i = 0; i < extent && i < kAntiLines; ++i) {
        if (IsVoidAt(half, i))
            continue;
        const int m = RealLineAt(half, i);
        if (m == first)
            newFirst = i;
        if (m == last)
            newLast = i;
    }
    start = newFirst;
    size = newLast - newFirst + 1;
}

} // namespace

void CRcvCurrentInfo::MapThroughVoidLines(SModulePos& record, const unsigned char* columns, const unsigned char* rows,
                                          int maxWidth, int maxHeight) const
{
    if (maxWidth > 0) {
        int x = ReadBE16(record, 2);
        int w = ReadBE16(record, 6);
        MapExtent(columns, maxWidth, x, w);
        WriteBE16(record, 2, x);
        WriteBE16(record, 6, w);
    }
    if (maxHeight > 0) {
        int y = ReadBE16(record, 4);
        int h = ReadBE16(record, 8);
        MapExtent(rows, maxHeight, y, h);
        WriteBE16(record, 4, y);
        WriteBE16(record, 8, h);
    }
}

int CRcvCurrentInfo::ModuleCodeAt(int x, int y, int width, int height)
{
    std::vector<SModulePos> records;
    if (m_param->customModulePosEnabled) {
        const int n = std::clamp<int>(m_param->customModulePosCount, 0, SRcvGeneralMembers::kModulePosCount);
        records.assign(m_param->customModulePos, m_param->customModulePos + n);
    } else {
        SModulePos list[SRcvGeneralMembers::kModulePosCount] = {};
        int count = 0;
        if (m_param->GetDefaultModulePos(&count, list) == 0)
            records.assign(list, list + std::clamp(count, 0, SRcvGeneralMembers::kModulePosCount));
    }
    if (records.empty())
        return 0;

    const int maxWidth = m_param->GetRcvMaxWidth();
    const int maxHeight = m_param->GetRcvMaxHeight();
    std::vector<unsigned char> columns(kAntiHalfBytes, 0), rows(kAntiHalfBytes, 0);
    m_param->GetAntiVoidLineInfo(columns.data(), kAntiHalfBytes);
    m_param->GetAntiVoidLineInfoEx(rows.data(), kAntiHalfBytes);
    for (SModulePos& r : records)
        MapThroughVoidLines(r, columns.data(), rows.data(), maxWidth, maxHeight);
    std::stable_sort(records.begin(), records.end(), [](const SModulePos& a, const SModulePos& b) {
        const int ay = ReadBE16(a, 4), by = ReadBE16(b, 4);
        return ay != by ? ay < by : ReadBE16(a, 2) < ReadBE16(b, 2);
    });
    for (const SModulePos& r : records) {
        const int rx = ReadBE16(r, 2), ry = ReadBE16(r, 4), rw = ReadBE16(r, 6), rh = ReadBE16(r, 8);
        const bool contains = rx <= x && ry <= y && x + width <= rx + rw && y + height <= ry + rh;
        const bool inside = x <= rx && y <= ry && rx + rw <= x + width && ry + rh <= y + height;
        if (contains || inside)
            return r.bytes[0];
    }
    return 0;
}

void CRcvCurrentInfo::GetCurrentExchangeBuf(unsigned char* buf, unsigned long len)
{
    if (!buf || !m_param)
        return;
    CHWParamRcvGeneral& p = *m_param;
    int rows = 1;
    int cols = 1;
    p.GetNormalModuleRowCol(rows, cols);
    const int maxWidth = p.GetRcvMaxWidth();
    const int maxHeight = p.GetRcvMaxHeight();
    const int dir = p.GetLineDir();
    if (dir < 0 || dir > 3 || rows < 1 || cols < 1)
        return;
    unsigned char table[128];
    std::memcpy(table, p.dataSwap, sizeof(table));
    const int mw = maxWidth / cols;
    const int mh = maxHeight / rows;
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j) {
            int line = 0;
            int segment = 0;
            switch (dir) {
            case 0: line = j; segment = i; break;
            case 1: line = j; segment = cols - 1 - i; break;
            case 2: line = i; segment = j; break;
            default: line = cols - 1 - i; segment = j; break;
            }
            const int module = p.GetModuleIndexFromActualPos(j + i * rows, line, segment);
            const int group = p.GetGroupIndexFromDataSwap(module, table);
            // A data group without a physical output, or beyond the
            // caller's buffer, is skipped.
            if (group < 0 || (unsigned long)group >= len)
                continue;
            buf[group] = uint8_t(ModuleCodeAt(i * mw, j * mh, mw, mh));
        }
    }
}
