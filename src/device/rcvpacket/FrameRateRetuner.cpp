#include "rcvpacket/FrameRateRetuner.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kMBI5759 = 210;
constexpr int kMBI5754 = 224;
constexpr int kMBI5264 = 228;
constexpr int kMBI5265 = 295;

// The brightness register of the chip custom record: bits 0..6 of C0 above C1.
constexpr int32_t kBrightnessRegisterTop = 0x7FFF;

// Bits first .. first + count - 1 of a byte replaced by the low bits of value.
void PutBits(uint8_t& byte, int first, int count, int value)
{
    const int mask = ((1 << count) - 1) << first;
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << first) & mask));
}

void Put10(uint8_t* bytes, int hi, int lo, int value)
{
    PutBits(bytes[hi], 0, 2, value >> 8);
    bytes[lo] = static_cast<uint8_t>(value & 0xFF);
}

int Get10(const uint8_t* bytes, int hi, int lo) { return ((bytes[hi] & 3) << 8) | bytes[lo]; }

// The values that the first pass of a chip type varies (value 1 and 2, or
// value 3).
void PutFirstPassValues(int chipType, SChipCustomPlus& plus, const SInsertBlackCandidate& c)
{
    uint8_t* p = plus.bytes;
    switch (chipType) {
    case kMBI5264:
        for (int k : {48, 50, 52}) {
            PutBits(p[k], 0, 6, c.value1 >> 1);
            PutBits(p[k + 1], 7, 1, c.value1);
            PutBits(p[k + 1], 2, 5, c.value2);
        }
        break;
    case kMBI5754:
        for (int k : {55, 57, 59})
            PutBits(p[k], 2, 3, c.value3);
        break;
    case kMBI5759:
        PutBits(p[15], 2, 3, c.value3);
        break;
    case kMBI5265:
        for (int k : {0, 2, 4}) {
            p[k + 1] = static_cast<uint8_t>(c.value1);
            PutBits(p[k], 0, 5, c.value2);
        }
        break;
    default:
        break;
    }
}

void PutValue4(int chipType, SChipCustomPlus& plus, SChipCustom& custom, int value4)
{
    switch (chipType) {
    case kMBI5264:
    case kMBI5754:
        for (int k : {42, 44, 46})
            Put10(plus.bytes, k, k + 1, value4 - 1);
        break;
    case kMBI5759:
        Put10(plus.bytes, 4, 5, value4);
        break;
    case kMBI5265:
        custom.bytes[15] = static_cast<uint8_t>(value4 - 1);
        break;
    default:
        break;
    }
}

void PutValue5(int chipType, SChipCustomPlus& plus, SChipCustom& custom, int value5)
{
    switch (chipType) {
    case kMBI5264:
    case kMBI5754:
        for (int k : {36, 38, 40})
            Put10(plus.bytes, k, k + 1, value5 - 1);
        break;
    case kMBI5759:
        Put10(plus.bytes, 2, 3, value5);
        break;
    case kMBI5265:
        for (int k : {8, 10, 12})
            Put10(custom.bytes, k, k + 1, value5 - 1);
        break;
    default:
        break;
    }
}

// The current value 4 and value 5 in the candidates' representation.
void ReadValues45(int chipType, const SChipCustomPlus& plus, const SChipCustom& custom, int& value4, int& value5)
{
    switch (chipType) {
    case kMBI5264:
    case kMBI5754:
        value4 = Get10(plus.bytes, 42, 43) + 1;
        value5 = Get10(plus.bytes, 36, 37) + 1;
        break;
    case kMBI5759:
        value4 = Get10(plus.bytes, 4, 5);
        value5 = Get10(plus.bytes, 2, 3);
        break;
    case kMBI5265:
        value4 = custom.bytes[15] < 3 ? 4 : (custom.bytes[15] + 1) % 256;
        value5 = std::max(Get10(custom.bytes, 8, 9), 3) + 1;
        break;
    default:
        value4 = 0;
        value5 = 0;
        break;
    }
}

// Highest value 4 and value 5 the second pass tries.
void SecondPassTops(int chipType, int& top4, int& top5)
{
    switch (chipType) {
    case kMBI5759:
        top4 = 1022;
        top5 = 1022;
        break;
    case kMBI5265:
        top4 = 255;
        top5 = 1023;
        break;
    default:
        top4 = 1023;
        top5 = 1023;
        break;
    }
}

void WriteBrightnessRegister(SChipCustom& custom, int32_t value)
{
    custom.bytes[1] = static_cast<uint8_t>(value & 0xFF);
    custom.bytes[0] = static_cast<uint8_t>((value >> 8) | 0x80);
}

} // namespace

CFrameRateRetuner::CFrameRateRetuner(CHWParamRcvGeneral& param)
    : m_param(param), m_ownTiming(param), m_timing(m_ownTiming)
{
}

CFrameRateRetuner::CFrameRateRetuner(CHWParamRcvGeneral& param, IFrameRateTiming& timing)
    : m_param(param), m_ownTiming(param), m_timing(timing)
{
}

int32_t CFrameRateRetuner::ApplyVideoFrameRate(int32_t frameRate)
{
    if (m_param.IsChipSupportInsertBlack())
        ApplyFrameRateInsertBlack(frameRate);
    else
        ApplyFrameRateKeepBright(frameRate);
    return 0;
}

void CFrameRateRetuner::ApplyFrameRateInsertBlack(int32_t frameRate)
{
    float efficiency = 1.0f;
    const float refreshBefore = float(m_timing.CalRefreshFreq(&efficiency));
    m_param.SetVideoFrameRate(float(frameRate));
    if (m_timing.IsShowTimeEnoughToDisplay() == 2)
        return;
    switch (m_param.GetChipType()) {
    case kMBI5264: SearchCandidatesMBI5264(); break;
    case kMBI5754: SearchCandidatesMBI5754(); break;
    case kMBI5759: SearchCandidatesMBI5759(); break;
    case kMBI5265: SearchCandidatesMBI5265(); break;
    default: break;
    }
    SelectCandidateByRefresh(refreshBefore);
    // A wide second pass can leave a long list: give its memory back.
    std::vector<SInsertBlackCandidate>().swap(m_candidates);
}

void CFrameRateRetuner::SearchCandidatesMBI5264() { SearchCandidates(kMBI5264); }
void CFrameRateRetuner::SearchCandidatesMBI5759() { SearchCandidates(kMBI5759); }
void CFrameRateRetuner::SearchCandidatesMBI5754() { SearchCandidates(kMBI5754); }
void CFrameRateRetuner::SearchCandidatesMBI5265() { SearchCandidates(kMBI5265); }

void CFrameRateRetuner::SearchCandidates(int chipType)
{
    m_candidates.clear();
    const SChipCustomPlus plusBefore = m_param.GetChipCustomPlus();
    const SChipCustom customBefore = m_param.GetChipCustom();
    SChipCustomPlus plus = plusBefore;
    SChipCustom custom = customBefore;
    int current4 = 0, current5 = 0;
    ReadValues45(chipType, plusBefore, customBefore, current4, current5);

    // First pass: the chip's first-pass values, value 4 and 5 as they are.
    bool haveFallback = false;
    double fallbackDiff = 0.0;
    SInsertBlackCandidate fallback;
    auto firstPassTrial = [&](int v1, int v2, int v3) {
        SInsertBlackCandidate trial;
        trial.value1 = v1;
        trial.value2 = v2;
        trial.value3 = v3;
        trial.value4 = current4;
        trial.value5 = current5;
        PutFirstPassValues(chipType, plus, trial);
        m_param.SetChipCustomPlus(plus);
        const int fit = m_timing.IsShowTimeEnoughToDisplay();
        if (fit == 2) {
            m_candidates.push_back(trial);
        } else if (fit == 0) {
            const double diff = m_timing.GetBlackFiledTimeDiffValue();
            if (!haveFallback || diff <= fallbackDiff) {
                haveFallback = true;
                fallbackDiff = diff;
                fallback = trial;
            }
        }
    };
    switch (chipType) {
    case kMBI5264:
        for (int v1 = 2; v1 <= 127; ++v1)
            for (int v2 = 2; v2 <= 31; ++v2)
                firstPassTrial(v1, v2, 0);
        break;
    case kMBI5265:
        for (int v1 = 16; v1 <= 255; ++v1)
            for (int v2 = 1; v2 <= 30; ++v2)
                firstPassTrial(v1, v2, 0);
        break;
    default:
        for (int v3 = 0; v3 <= 4; ++v3)
            firstPassTrial(0, 0, v3);
        break;
    }
    if (m_candidates.size() >= 4)
        return;

    // Second pass: the best fallback's first-pass values (all 0 without
    // one), value 4 and value 5 upward from where they are.
    if (!haveFallback)
        fallback = SInsertBlackCandidate{};
    PutFirstPassValues(chipType, plus, fallback);
    int top4 = 0, top5 = 0;
    SecondPassTops(chipType, top4, top5);
    for (int v4 = current4; v4 <= top4; ++v4) {
        PutValue4(chipType, plus, custom, v4);
        for (int v5 = current5; v5 <= top5; ++v5) {
            PutValue5(chipType, plus, custom, v5);
            if (chipType == kMBI5265)
                m_param.SetChipCustom(custom);
            m_param.SetChipCustomPlus(plus);
            if (m_timing.IsShowTimeEnoughToDisplay() == 2) {
                SInsertBlackCandidate found = fallback;
                found.value4 = v4;
                found.value5 = v5;
                m_candidates.push_back(found);
            }
        }
    }

    // Nothing fits: the registers go back to what they were rather than
    // keeping the last, unusable trial.
    if (m_candidates.empty()) {
        m_param.SetChipCustom(customBefore);
        m_param.SetChipCustomPlus(plusBefore);
    }
}

void CFrameRateRetuner::SelectCandidateByRefresh(float targetRefresh)
{
    if (m_candidates.empty())
        return;
    size_t best = 0;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        ApplyCandidate(int32_t(i));
        float efficiency = 1.0f;
        const float refresh = float(m_timing.CalRefreshFreq(&efficiency));
        const float distance = std::fabs(refresh - targetRefresh);
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    ApplyCandidate(int32_t(best));
}

void CFrameRateRetuner::ApplyCandidate(int32_t index)
{
    if (index < 0 || size_t(index) >= m_candidates.size())
        return;
    const int chipType = m_param.GetChipType();
    if (chipType != kMBI5264 && chipType != kMBI5754 && chipType != kMBI5759 && chipType != kMBI5265)
        return;
    const SInsertBlackCandidate& c = m_candidates[size_t(index)];
    SChipCustomPlus plus = m_param.GetChipCustomPlus();
    SChipCustom custom = m_param.GetChipCustom();
    PutFirstPassValues(chipType, plus, c);
    PutValue4(chipType, plus, custom, c.value4);
    PutValue5(chipType, plus, custom, c.value5);
    if (chipType == kMBI5265)
        m_param.SetChipCustom(custom);
    m_param.SetChipCustomPlus(plus);
}

void CFrameRateRetuner::ApplyFrameRateKeepBright(int32_t frameRate)
{
    const float before = m_timing.GetChipBriPercent();
    int scramble = 0, gclk = 0;
    m_timing.GetChipScrambleAndGclk(scramble, gclk);
    m_param.SetVideoFrameRate(float(frameRate));
    const float change = std::fabs(m_timing.GetChipBriPercent() - before);
    if (double(change) < double(before) * 0.005)
        return;
    m_timing.GetChipScrambleAndGclk(scramble, gclk);
    if (scramble < 0)
        TuneBrightnessRegister(before, scramble == INT_MIN ? INT_MAX : -scramble);
    m_param.CalChipInsertBlackVal();
}

void CFrameRateRetuner::TuneBrightnessRegister(float targetPercent, int32_t steps)
{
    SChipCustom custom = m_param.GetChipCustom();
    const int32_t start = (custom.bytes[0] & 0x7F) * 256 + custom.bytes[1];
    // The register holds 15 bits: values above its top would wrap to small
    // ones, so the search stops there.
    const int32_t tries = std::min<int64_t>(steps, int64_t(kBrightnessRegisterTop) - start + 1);
    int32_t best = 0;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < tries; ++i) {
        WriteBrightnessRegister(custom, start + i);
        m_param.SetChipCustom(custom);
        const float distance = std::fabs(m_timing.GetChipBriPercent() - targetPercent);
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    WriteBrightnessRegister(custom, start + best);
    m_param.SetChipCustom(custom);
    m_param.CalChipInsertBlackVal();
}
