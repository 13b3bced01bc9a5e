/*
 * Makes a gamma curve fitted to the number of grey levels a chip can really show and scales it to
 * 16 bits. CalcGamma derives that number from the clock and the two rates, then runs standard,
 * optimise and cutOff in this order, each reading the member list filled by the one before. The
 * lists are cleared at the start of a calculation, because the later ones are appended to. All
 * working state sits in members, so one object can serve only one calculation at a time. Init sets
 * the scale, which CalcGamma reads but does not take as an argument.
 */
#include "chipcalc/GammaOptimizer.h"

#include "chipcalc/ChipMath.h"
#include "chipcalc/GammaTrace.h"
#include "platform/UserFolders.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int32_t saturate(long long v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

// An unknown code gives 0 clocks. With a frame rate other than 0 the level count then becomes -1,
// and CalcGamma returns E_FAIL.
int gclkFromCode(int code)
{
    switch (code) {
    case 1:
        return 1024;
    case 2:
        return 512;
    case 4:
        return 256;
    case 8:
        return 128;
    default:
        return 0;
    }
}

// The smallest depth from 11 to 16 bits whose codes hold the levels: 5000 levels need 13 bits
// (8192 codes). Fewer than 2048 levels still get 11.
int bitsForLevels(int levels)
{
    if (levels <= 2048)
        return 11;
    if (levels <= 4096)
        return 12;
    if (levels <= 8192)
        return 13;
    if (levels <= 16384)
        return 14;
    if (levels <= 32768)
        return 15;
    return 16;
}

// The 32 bits of v in reverse order.
uint32_t reverseBits(uint32_t v)
{
    // Swaps neighbouring bits, then pairs, nibbles and bytes; the last line swaps the two halves.
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    return (v >> 16) | (v << 16);
}

} // namespace

void CGammaOptimizer::Init()
{
    m_GammaValue = 3.0f;
    m_GammaModel = 0;
    m_GammaDelta = 0;
    m_Done = 0;
    m_Scale = 1.0f;
    m_RealGrayLevel = 0;
    m_GrayLevelBit = 0;
    Release();
}

void CGammaOptimizer::Release()
{
    m_gamma_Standard.clear();
    m_gamma_Optimize.clear();
    m_gamma_Cutoff.clear();
    m_gamma_Result.clear();
}

// A level count that is one of these powers of two keeps no bits, whatever the merge mode.
// Otherwise modes 0 to 5 are the number of bits itself and any other mode counts as 3.
int CGammaOptimizer::KeptBits(int mergeMode, int realGrayLevel)
{
    switch (realGrayLevel) {
    case 2048:
    case 4096:
    case 8192:
    case 16384:
    case 32768:
        return 0;
    default:
        break;
    }
    if (mergeMode >= 0 && mergeMode <= 5)
        return mergeMode;
    return 3;
}

// Lists the codes in the order they are shown: the upper bits run bit-reversed while the lowest
// `kept` bits count normally. For 3 bits with 1 kept the order is 0, 1, 4, 5, 2, 3, 6, 7. A depth
// outside 0 to 16 gives an empty list.
std::vector<int32_t> CGammaOptimizer::DisplayOrder(int bits, int kept)
{
    if (bits < 0 || bits > 16)
        return {};
    kept = std::clamp(kept, 0, bits);
    const int32_t count = int32_t(1) << bits;
    const uint32_t low = (uint32_t(1) << kept) - 1;
    const int high = bits - kept;
    std::vector<int32_t> order(size_t(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        // With all bits kept there is nothing to reverse, and the shift by 32 - high would be a
        // shift by 32, which is undefined for a 32-bit value.
        const uint32_t reversed = high == 0 ? 0u : reverseBits(uint32_t(i) >> kept) >> (32 - high);
        order[size_t(i)] = int32_t((reversed << kept) | (uint32_t(i) & low));
    }
    return order;
}

int CGammaOptimizer::CalcGamma(int32_t* curve, int chipCode, int frameFre, int refreshFre, int mergeMode,
                               int gammaModel, int gclkCode, int traceValue, float gamma, int delta)
{
    m_ChipCode = chipCode;
    m_FrameFre = frameFre;
    m_RefreshFre = refreshFre;
    m_MergeBit = mergeMode;
    m_GammaModel = gammaModel;
    m_GCLK = gclkFromCode(gclkCode);
    m_GammaValue = gamma;
    m_TraceValue = traceValue;
    m_GammaDelta = delta;
    Release();

    if (frameFre != 0) {
        // A refresh of 3840, 512 clocks and a frame rate of 60 give 32768 cycles per frame and so
        // 32767 levels, which need 15 bits. The product is formed in 64 bits so that it cannot
        // overflow an int.
        const float cycles = float(static_cast<long long>(refreshFre) * m_GCLK);
        m_RealGrayLevel = saturate(static_cast<long long>(chipcalc::Trunc(cycles / float(frameFre))) - 1);
    }
    m_GrayLevelBit = bitsForLevels(m_RealGrayLevel);
    // Written as a negated range so that a NaN gamma is refused too. On this return the caller's
    // curve is not touched.
    if (!(gamma > 1.0f && gamma < 5.0f) || m_RealGrayLevel < 10 || m_RealGrayLevel > 65536
        || m_GrayLevelBit < 11 || m_GrayLevelBit > 16)
        return int(E_FAIL);

    // A scale of 0 or another chip code is not an error: the caller gets a curve of zeros and the
    // return value 0.
    if (m_Scale == 0.0f || m_ChipCode != kChipCode) {
        m_gamma_Result.assign(kEntries, 0);
    } else {
        standard();
        optimise();
        cutOff();
        // Moves the curve to the top of 16 bits: at 15 bits the shift is 1, so 32767 becomes
        // 65534.
        const int shift = 16 - m_GrayLevelBit;
        m_gamma_Result.reserve(m_gamma_Cutoff.size());
        for (int32_t v : m_gamma_Cutoff)
            m_gamma_Result.push_back(saturate(static_cast<long long>(v) * (1LL << shift)));
        if (chipcalc::IsGammaDebugTrace())
            writeTraceFile();
    }

    m_Done = 1;
    std::copy_n(m_gamma_Result.begin(), std::min<size_t>(m_gamma_Result.size(), kEntries), curve);
    m_Done = 0;
    return 0;
}

void CGammaOptimizer::standard()
{
    m_gamma_Standard.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const float base = float(i) / 255.0f;
        const float power = float(std::pow(double(base), double(m_GammaValue)));
        // Adding 0.5 before truncating rounds to the nearest level. With a scale of 1 the last
        // entry is exactly the real level count.
        const float level = float(m_RealGrayLevel) * power * m_Scale + 0.5f;
        m_gamma_Standard[size_t(i)] = chipcalc::Trunc(level);
    }
}

void CGammaOptimizer::optimise()
{
    // Any other model leaves this list empty, and with it the cut-off and result lists.
    if (m_GammaModel != 0 && m_GammaModel != 1)
        return;
    const std::vector<int32_t>& s = m_gamma_Standard;
    std::vector<long long> o(kEntries, 0);
    long long repeats = 0;
    // Each repeated level lifts itself and all later inner entries by one, so that neighbours
    // differ: 0, 0, 0, 1, 1, 2 becomes 0, 1, 2, 3, 4, 5.
    for (int i = 1; i < kEntries - 1; ++i) {
        if (s[size_t(i)] == s[size_t(i - 1)])
            ++repeats;
        o[size_t(i)] = s[size_t(i)] + repeats;
    }
    o[kEntries - 1] = s[kEntries - 1];
    // The last entry gets no lift, so the inner ones may reach it. It is then continued with the
    // last step: after 98 and 100 it becomes 102.
    if (o[kEntries - 2] >= o[kEntries - 1])
        o[kEntries - 1] = 2 * o[kEntries - 2] - o[kEntries - 3];
    if (m_GammaModel == 1) {
        // The delta moves the inner entries only; the first and last keep their values.
        for (int i = 1; i < kEntries - 1; ++i)
            o[size_t(i)] += m_GammaDelta;
    }
    m_gamma_Optimize.resize(kEntries);
    for (int i = 0; i < kEntries; ++i)
        m_gamma_Optimize[size_t(i)] = saturate(o[size_t(i)]);
}

// Raises each level so that as many usable codes lie below it as the level says. With 8 codes of
// which 3 and 7 are cut, level 4 becomes 5: below 5 lie 0, 1, 2 and 4.
void CGammaOptimizer::cutOff()
{
    const long long codes = 1LL << m_GrayLevelBit;
    // With as many real levels as codes nothing is cut off (and no code is
    // left past the shown ones).
    if (m_RealGrayLevel > codes)
        return;
    // The codes past the shown ones in display order, marked by value.
    std::vector<uint8_t> isCut(size_t(codes), 0);
    if (m_RealGrayLevel < codes) {
        const std::vector<int32_t> order = DisplayOrder(m_GrayLevelBit, KeptBits(m_MergeBit, m_RealGrayLevel));
        for (size_t j = size_t(m_RealGrayLevel) + 1; j < order.size(); ++j)
            isCut[size_t(order[j])] = 1;
    }
    // Every pass removes all cut-off codes below level + moved, and each
    // removal moves the level one further: walking the codes upward once
    // does the same for all levels.
    long long code = 0;
    long long moved = 0;
    m_gamma_Cutoff.reserve(m_gamma_Optimize.size());
    for (int32_t level : m_gamma_Optimize) {
        // The position and the shift carry over from one level to the next, which is why the
        // single walk suits a rising curve.
        while (code < codes && code < level + moved) {
            moved += isCut[size_t(code)];
            ++code;
        }
        m_gamma_Cutoff.push_back(saturate(level + moved));
    }
}

void CGammaOptimizer::writeTraceFile() const
{
    const std::string path = GetUserDataDirectory() + "test.gamma";
    // Each traced calculation overwrites the previous file. A failure to open it is only reported,
    // and the curve is still delivered.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "it failed to open file\n");
        return;
    }
    std::fprintf(f, "  \"m_GrayLevelBit\": %d,\n", m_GrayLevelBit);
    std::fprintf(f, "  \"m_RealGrayLevel\": %d,\n", m_RealGrayLevel);
    std::fprintf(f, "  \"m_GCLK\": %d,\n", m_GCLK);
    std::fprintf(f, "  \"m_FrameFre\": %d,\n", m_FrameFre);
    std::fprintf(f, "  \"m_RefreshFre\": %d,\n", m_RefreshFre);
    std::fprintf(f, "  \"m_GammaValue\": %f,\n", double(m_GammaValue));
    std::fprintf(f, "  \"m_GammaModel\": %d,\n", m_GammaModel);
    std::fprintf(f, "  \"m_MergeBit\": %d,\n", m_MergeBit);
    std::fprintf(f, "  \"m_GammaDelta\": %d,\n", m_GammaDelta);
    const struct {
        const char* name;
        const std::vector<int32_t>* list;
    } lists[] = {{"m_gamma_Standard", &m_gamma_Standard},
                 {"m_gamma_Optimize", &m_gamma_Optimize},
                 {"m_gamma_Cutoff", &m_gamma_Cutoff},
                 {"m_gamma_Result", &m_gamma_Result}};
    for (const auto& l : lists) {
        std::fprintf(f, "................................ %s....................... \n", l.name);
        // Comparing i + 1 with the size avoids an unsigned wrap on an empty list; the entries are
        // written up to the one before the last.
        for (size_t i = 0; i + 1 < l.list->size(); ++i)
            std::fprintf(f, "    %d\n", (*l.list)[i]);
    }
    std::fclose(f);
}
