// Parameter set: void lines (custom table, anti-void-line table, mirroring
// and exchange), void points and the pixel sequence with its inverse.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "tqcommon/Assert.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kHalf = CHWParamRcvGeneral::kVoidLineTableBytes / 2; // 2048 lines
constexpr int kPositions = CHWParamRcvGeneral::kPixelSeqEntries;  // 16384
constexpr int kAntiHalfBytes = 2 * kHalf;                           // 4096

} // namespace

bool CHWParamRcvGeneral::ChangeVoidLineDataFromNormalToCustom()
{
    if (customVoidLineEnabled || voidLineTable.size() < size_t(kVoidLineTableBytes))
        return false;
    std::fill(voidLineTable.begin(), voidLineTable.end(), 0);
    heightWithVoidLines = maxHeight;
    widthWithVoidLines = maxWidth;
    if (voidLineCount == 0)
        return false;

    const bool byCol = (voidLineFlags & 0x01) != 0;
    const int E = byCol ? maxWidth : maxHeight;
    uint8_t* half = voidLineTable.data() + (byCol ? kHalf : 0);
    uint16_t& size = byCol ? widthWithVoidLines : heightWithVoidLines;

    const int start = std::min<int>(voidLineStart, E);
    int interval = std::min<int>(voidLineInterval, E);
    if (interval == 0)
        interval = E + 1;
    const int count = std::min<int>(voidLineCount, E);
    const int groups = (E - start) / interval + (start != 0 ? 1 : 0);
    for (int g = 0; g < groups; ++g) {
        const int p = start + g * interval;
        if (p <= kHalf - 1) {
            for (int i = p; i < kHalf; ++i)
                half[i] = uint8_t(half[i] + count);
        }
        size = uint16_t(size + count);
    }
    return size - E > 1024;
}

void CHWParamRcvGeneral::GetAntiVoidLineParam(unsigned char* table)
{
    if (!table || voidLineTable.size() < size_t(kVoidLineTableBytes))
        return;
    for (int half = 0; half < 2; ++half) {
        uint8_t* out = table + half * kAntiHalfBytes;
        const uint8_t* counts = voidLineTable.data() + half * kHalf;
        for (int i = 0; i < kHalf; ++i)
            out[2 * i] |= 0xA0;
        // Real line i is shown at position i plus the void lines before it.
        for (int i = 0; i < kHalf; ++i) {
            const int pos = i + counts[i];
            if (pos <= kHalf - 1)
                out[2 * pos] &= uint8_t(~0x80);
        }
        uint16_t counter = 0xFFFF;
        for (int i = 0; i < kHalf; ++i) {
            if (!(out[2 * i] & 0x80))
                ++counter;
            out[2 * i + 1] = uint8_t(counter);
            out[2 * i] = uint8_t((out[2 * i] | (counter >> 8)) & ~0x40);
        }
    }
}

namespace {

void CopyAntiVoidLineHalf(CHWParamRcvGeneral& p, unsigned char* out, int size, const int (&packIndex)[4])
{
    if (!out || size < kAntiHalfBytes)
        return;
    std::vector<uint8_t> packs(size_t(8) * CSendAndSaveRcvParam::kAntiVoidLinePackBytes, 0);
    for (int k = 0; k < 8; ++k)
        packs[size_t(k) * CSendAndSaveRcvParam::kAntiVoidLinePackBytes] = 0x32;
    unsigned count = 0;
    CSendAndSaveRcvParam(&p).GetAntiVoidLineInfoPack(packs.data(), &count);
    for (int i = 0; i < 4; ++i)
        std::memcpy(out + 1024 * i, packs.data() + size_t(packIndex[i]) * CSendAndSaveRcvParam::kAntiVoidLinePackBytes + 8,
                    1024);
}

} // namespace

void CHWParamRcvGeneral::GetAntiVoidLineInfo(unsigned char* out, int size)
{
    static const int kColumnPacks[4] = {2, 3, 6, 7};
    CopyAntiVoidLineHalf(*this, out, size, kColumnPacks);
}

void CHWParamRcvGeneral::GetAntiVoidLineInfoEx(unsigned char* out, int size)
{
    static const int kRowPacks[4] = {0, 1, 4, 5};
    CopyAntiVoidLineHalf(*this, out, size, kRowPacks);
}

void CHWParamRcvGeneral::DoExchangeVoidRowCol()
{
    if (voidLineTable.size() < size_t(kVoidLineTableBytes))
        return;
    std::swap_ranges(voidLineTable.begin(), voidLineTable.begin() + kHalf, voidLineTable.begin() + kHalf);
    widthWithVoidLines = uint16_t(voidLineTable[kVoidLineTableBytes - 1] + maxWidth);
    heightWithVoidLines = uint16_t(voidLineTable[kHalf - 1] + maxHeight);
}

void CHWParamRcvGeneral::ReserveVoidRowCol(unsigned char* half, int n)
{
    if (!half)
        return;
    // Insertions as (p, k): k void lines before real line p - 1.
    std::vector<std::pair<int, int>> insertions;
    if (half[0] != 0)
        insertions.emplace_back(1, half[0]);
    for (int i = 1; i < kHalf; ++i) {
        const uint8_t grown = uint8_t(half[i] - half[i - 1]);
        if (grown != 0)
            insertions.emplace_back(i + 1, grown);
    }
    uint8_t fresh[kHalf] = {};
    for (const auto& [p, k] : insertions) {
        const int moved = p > n ? 1 : n + 2 - p;
        if (moved < 1 || moved > kHalf)
            continue;
        for (int i = moved - 1; i < kHalf; ++i)
            fresh[i] = uint8_t(fresh[i] + k);
    }
    std::memcpy(half, fresh, kHalf);
}

void CHWParamRcvGeneral::CalMulti_ModuleVoidLineInfo(int oldRotation, int newRotation)
{
    if (!customVoidLineEnabled || cabinetKind != 1 || voidLineTable.size() < size_t(kVoidLineTableBytes))
        return;
    int d = CMultiModuleData::GetModuleRotation(newRotation) - CMultiModuleData::GetModuleRotation(oldRotation);
    if (d < 0)
        d += 360;
    uint8_t* rows = voidLineTable.data();
    uint8_t* cols = voidLineTable.data() + kHalf;
    switch (d) {
    case 90:
        DoExchangeVoidRowCol();
        ReserveVoidRowCol(cols, maxHeight);
        break;
    case 180:
        ReserveVoidRowCol(rows, maxHeight);
        ReserveVoidRowCol(cols, maxWidth);
        break;
    case 270:
        DoExchangeVoidRowCol();
        ReserveVoidRowCol(rows, maxWidth);
        break;
    default:
        break;
    }
}

void CHWParamRcvGeneral::ExchangeVoidLineInfo(int newLineDir)
{
    if (newLineDir == lineDir || voidLineTable.size() < size_t(kVoidLineTableBytes))
        return;
    uint8_t* rowHalf = voidLineTable.data();
    uint8_t* colHalf = voidLineTable.data() + kHalf;
    const auto rows = [&] { ReserveVoidRowCol(rowHalf, maxHeight); };
    const auto cols = [&] { ReserveVoidRowCol(colHalf, maxWidth); };
    const auto exchange = [&] { DoExchangeVoidRowCol(); };
    switch (lineDir * 4 + newLineDir) {
    case 0 * 4 + 1: cols(); break;
    case 0 * 4 + 2: exchange(); cols(); break;
    case 0 * 4 + 3: exchange(); rows(); break;
    case 1 * 4 + 0: cols(); break;
    case 1 * 4 + 2: exchange(); break;
    case 1 * 4 + 3: exchange(); rows(); cols(); break;
    case 2 * 4 + 0: exchange(); rows(); break;
    case 2 * 4 + 1: exchange(); break;
    case 2 * 4 + 3: rows(); cols(); break;
    case 3 * 4 + 0: exchange(); cols(); break;
    case 3 * 4 + 1: exchange(); rows(); cols(); break;
    case 3 * 4 + 2: rows(); cols(); break;
    default: break;
    }
}

bool CHWParamRcvGeneral::IsVoidPointAt(int position) const
{
    if (position < 0 || position >= kPositions)
        return false;
    return ((voidPointMap[position / 4] >> (2 * (position % 4))) & 0x03) == 2;
}

int CHWParamRcvGeneral::CalVoidPointIndex(int point)
{
    if (point < 0)
        return -1;
    int seen = 0;
    for (int j = 0; j < kPositions; ++j) {
        if (IsVoidPointAt(j))
            continue;
        if (seen == point)
            return j;
        ++seen;
    }
    return -1;
}

int CHWParamRcvGeneral::RealPointToVoidPoint(int point)
{
    if (voidPointMode != 2)
        return point;
    const int a = GetOneScanLen();
    const int b = uint16_t(a + voidPointCount);
    if (point < a)
        return CalVoidPointIndex(point);
    return tq::SatInt(tq::SatAdd64(tq::SatMul64(point / a, b), CalVoidPointIndex(point % a)));
}

namespace {

// Non-void positions in 0..last, minus one.
int RealIndexOfPosition(const CHWParamRcvGeneral& p, int last)
{
    int n = 0;
    for (int j = 0; j <= last && j < kPositions; ++j) {
        if (!p.IsVoidPointAt(j))
            ++n;
    }
    return n - 1;
}

} // namespace

int CHWParamRcvGeneral::VoidPointToRealPoint(int position)
{
    if (voidPointMode != 2)
        return position;
    const int a = GetOneScanLen();
    const int b = uint16_t(a + voidPointCount);
    if (b == 0)
        return -1;
    if (position >= b) {
        const int r = position % b;
        const int inLine = r > kPositions - 1 ? -1 : RealIndexOfPosition(*this, r);
        return tq::SatInt(tq::SatAdd64(inLine, tq::SatMul64(a, position / b)));
    }
    if (position > kPositions - 1)
        return -1;
    return RealIndexOfPosition(*this, position);
}

SPixelSequence* CHWParamRcvGeneral::GetPixelSequence(int index)
{
    if (index < 0 || index >= kPositions || size_t(index) >= pixelSequence.size())
        return nullptr;
    return &pixelSequence[size_t(index)];
}

void CHWParamRcvGeneral::SetPixelSequence(int index, SPixelSequence* entry)
{
    if (!entry) {
        tq::ReportAssert("pPixelSequence", "HWParamRcvGeneral", __LINE__);
        return;
    }
    if (SPixelSequence* slot = GetPixelSequence(index))
        *slot = *entry;
}

int CHWParamRcvGeneral::GetPixelRoutingStepCount()
{
    return GetScanMode() + GetOneScanLen() - 1;
}

int CHWParamRcvGeneral::GetAntiPixelSequence(SAntiPixelSequencePack* packs, int* count)
{
    return CSendAndSaveRcvParam(this).GetAntiPixelSequence(packs, count);
}

namespace {

struct SAntiEntry {
    int flag;
    int x;
    int y;
};

SAntiEntry ReadAntiEntry(const std::vector<SAntiPixelSequencePack>& packs, int position)
{
    const uint8_t* e = packs[size_t(position / 256)].entries + 3 * (position % 256);
    return {e[0] >> 6, ((e[0] & 0x3F) << 5) | (e[1] >> 3), ((e[1] & 0x07) << 8) | e[2]};
}

} // namespace

void CHWParamRcvGeneral::GetOneLineAntiPixelSequence(unsigned short* values, int count)
{
    if (!values || count <= 0)
        return;
    std::vector<SAntiPixelSequencePack> packs(CSendAndSaveRcvParam::kAntiPixelPacks);
    for (auto& pack : packs) {
        std::memset(&pack, 0, sizeof(pack));
        pack.head[0] = 0x83;
    }
    int packCount = 0;
    GetAntiPixelSequence(packs.data(), &packCount);

    const int points = GetOneScanLen();
    const int lineLen = points + voidPointCount;
    const int lastPos = std::min(lineLen, kPositions) - 1;
    const int moduleW = GetMoudleWidth();
    int written = 0;
    const auto put = [&](const SAntiEntry& e, int module) {
        values[written++] = e.flag == 3 ? 0xFFFF : uint16_t(e.x + module * moduleW);
    };

    if (lineDir == 0 || lineDir == 1) {
        const int ref = ReadAntiEntry(packs, 0).y;
        int K = -1;
        for (int k = 0; k <= lastPos; ++k) {
            if (ReadAntiEntry(packs, k).y == ref)
                K = k;
        }
        const int step = moduleW + voidPointCount;
        const int modules = step ? count / step : 0;
        for (int j = 0; j < modules && written < count; ++j) {
            for (int k = 0; k <= K && written < count; ++k) {
                const SAntiEntry e = ReadAntiEntry(packs, k);
                if (e.y == ref)
                    put(e, j);
            }
        }
        return;
    }
    if (lineDir == 2 || lineDir == 3) {
        int o = 0;
        for (int k = 0; k <= lastPos; ++k) {
            if (ReadAntiEntry(packs, k).flag != 3) {
                o = k;
                break;
            }
        }
        const int ref = ReadAntiEntry(packs, o).y;
        const int modules = moduleW ? GetMaxWidthByVoidCol(maxWidth) / moduleW : 0;
        const int step = moduleW + voidPointCount;
        for (int j = 0; j < modules && written < count; ++j) {
            for (int k = 0; k < moduleW && written < count; ++k) {
                const int pos = o + k * step;
                if (pos >= kPositions)
                    break;
                const SAntiEntry e = ReadAntiEntry(packs, pos);
                if (e.y == ref)
                    put(e, j);
            }
        }
    }
}
