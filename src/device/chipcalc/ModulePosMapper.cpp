// Module origins by line direction and split segments, and the pixel inside
// the module from the pixel sequence.
#include "chipcalc/ModulePosMapper.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kMaxSide = 511;
constexpr int64_t kNoPoint = -1;

} // namespace

CModulePosMapper::CModulePosMapper(CHWParamRcvGeneral* param)
    : m_pParam(param)
{
}

int CModulePosMapper::SetSize(unsigned int width, unsigned int height)
{
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return 0;
    m_nWidth = int(width);
    m_nHeight = int(height);
    return 1;
}

bool CModulePosMapper::ModuleOrigin(int group, long long m, long long& x0, long long& y0) const
{
    const long long W = m_pParam->GetMoudleWidth();
    const long long H = m_pParam->GetMoudleHeight();
    const long long Wd = m_nWidth;
    const long long Ht = m_nHeight;
    const long long g = group;
    const int segments = m_pParam->GetSplitSegment();
    const int style = m_pParam->GetSplitStyle();
    const long long outputs = m_pParam->GetOutputCountEx();
    const long long half = outputs / 2;
    const long long quarter = outputs / 4;
    const long long threeq = (3 * outputs) / 4;
    const long long across = W == 0 ? 0 : Wd / W;

    switch (m_pParam->GetLineDir()) {
    case 0: // modules left to right
        if (segments == 1) {
            x0 = W * m;
            y0 = H * g;
            return true;
        }
        if (segments == 2) {
            if (across % 2 != 0)
                return false;
            if (g < half) {
                x0 = style == 0 ? W * m : Wd / 2 - W * (m + 1);
                y0 = H * g;
            } else {
                x0 = Wd / 2 + W * m;
                y0 = H * (g - half);
            }
            return true;
        }
        if (segments == 4) {
            if (style != 0 || across % 4 != 0)
                return false;
            if (g < quarter) {
                x0 = W * m;
                y0 = H * g;
            } else if (g < half) {
                x0 = Wd / 4 + W * m;
                y0 = H * (g - quarter);
            } else if (g < threeq) {
                x0 = Wd / 2 + W * m;
                y0 = H * (g - half);
            } else {
                x0 = (3 * Wd) / 4 + W * m;
                y0 = H * (g - threeq);
            }
            return true;
        }
        return false;
    case 1: // modules right to left
        if (segments == 1) {
            x0 = Wd - W * (m + 1);
            y0 = H * g;
            return true;
        }
        if (segments == 2) {
            if (across % 2 != 0)
                return false;
            if (g < half) {
                x0 = Wd / 2 - W * (m + 1);
                y0 = H * g;
            } else {
                x0 = style == 0 ? Wd - W * (m + 1) : Wd / 2 + W * m;
                y0 = H * (g - half);
            }
            return true;
        }
        if (segments == 4) {
            if (style != 0 || across % 4 != 0)
                return false;
            if (g < quarter) {
                x0 = Wd / 4 - W * (m + 1);
                y0 = H * g;
            } else if (g < half) {
                x0 = Wd / 2 - W * (m + 1);
                y0 = H * (g - quarter);
            } else if (g < threeq) {
                x0 = (3 * Wd) / 4 - W * (m + 1);
                y0 = H * (g - half);
            } else {
                x0 = Wd - W * (m + 1);
                y0 = H * (g - threeq);
            }
            return true;
        }
        return false;
    case 2: // groups from the right, modules upward; origin at the module's top-left
        if (segments != 1)
            return false;
        x0 = Wd - W * (g + 1);
        y0 = Ht - H * (m + 1);
        return true;
    case 3: // groups across, modules downward
        if (segments != 1)
            return false;
        x0 = W * g;
        y0 = H * m;
        return true;
    default:
        return false;
    }
}

namespace {

// The index of the pixel sequence a thread mapped with last. The points of
// every card of a screen are usually read with the same parameter set, so a
// sequence equal to the last one copies its index instead of sorting again.
struct SLastIndex {
    bool built = false;
    std::vector<uint32_t> keys;
    std::vector<uint64_t> index;
    std::vector<uint32_t> scratch; // the keys of the sequence at hand
};
thread_local SLastIndex t_last;

// (key << 32 | entry) sorted: a counting sort on the 24-bit key in two
// stable passes of 12 bits, linear in the entries. The entries of one key
// keep their sequence order, so each key's first entry comes first.
std::vector<uint64_t> SortedIndex(const std::vector<uint32_t>& keys)
{
    constexpr size_t kDigit = size_t(1) << 12;
    std::vector<uint64_t> in;
    in.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        in.push_back((uint64_t(keys[i]) << 32) | uint64_t(i));
    std::vector<uint64_t> out(keys.size());
    std::vector<size_t> start(kDigit + 1);
    for (const int shift : {32, 44}) {
        std::fill(start.begin(), start.end(), 0);
        for (const uint64_t v : in)
            ++start[((v >> shift) & (kDigit - 1)) + 1];
        for (size_t d = 1; d <= kDigit; ++d)
            start[d] += start[d - 1];
        for (const uint64_t v : in)
            out[start[(v >> shift) & (kDigit - 1)]++] = v;
        in.swap(out);
    }
    return in;
}

} // namespace

void CModulePosMapper::BuildIndex()
{
    const std::vector<SPixelSeqEntry>& seq = m_pParam->pixelSequence;
    const size_t n = std::min(seq.size(), size_t(CHWParamRcvGeneral::kPixelSeqEntries));
    std::vector<uint32_t>& keys = t_last.scratch;
    if (keys.size() != n)
        keys.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        keys[i] = (uint32_t(seq[i].line) << 16) | seq[i].position;
    if (!t_last.built || t_last.keys.size() != n
        || (n > 0 && std::memcmp(t_last.keys.data(), keys.data(), n * sizeof(uint32_t)) != 0)) {
        t_last.index = SortedIndex(keys);
        t_last.keys.swap(keys);
        t_last.built = true;
    }
    m_index = t_last.index;
}

int CModulePosMapper::FindInSequence(int line, unsigned order)
{
    if (!m_bIndexed) {
        m_bIndexed = true;
        BuildIndex();
    }
    if (line < 0 || line > 0xFF)
        return -1;
    const uint64_t key = (uint64_t(line) << 16) | (order & 0xFFFFu);
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), key << 32);
    if (it == m_index.end() || (*it >> 32) != key)
        return -1;
    return int(*it & 0xFFFFFFFFu);
}

int64_t CModulePosMapper::MapPoint(int group, int line, int order)
{
    const long long W = m_pParam->GetMoudleWidth();
    const long long H = m_pParam->GetMoudleHeight();
    const long long S = m_pParam->GetScanMode();
    if (W == 0 || S == 0)
        return kNoPoint;
    const long long P = (W * H) / S;
    if (P == 0)
        return kNoPoint;
    const long long m = order / P;
    const long long r = order % P;

    long long x0 = 0, y0 = 0;
    if (!ModuleOrigin(group, m, x0, y0) || x0 == -1 || y0 == -1)
        return kNoPoint;

    const int i = FindInSequence(line, unsigned(r));
    if (i < 0)
        return kNoPoint;
    const long long x = x0 + i % W;
    const long long y = y0 + i / W;
    // Far-off groups and orders must not wrap into a position of the area.
    if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
        return kNoPoint;
    return int64_t((uint64_t(uint32_t(int32_t(y))) << 32) | uint32_t(int32_t(x)));
}
