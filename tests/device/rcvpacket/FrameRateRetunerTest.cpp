// Register retuning after a video frame-rate change: the insert-black
// candidate searches, the choice by refresh rate, the register mapping of
// each chip type and the brightness register search.
#include "rcvpacket/FrameRateRetuner.h"

#include "support/ChipParamSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

int W10(const uint8_t* b, int hi, int lo) { return ((b[hi] & 3) << 8) | b[lo]; }

// The register fields as the chip reads them, decoded here on their own.
struct SFields {
    int v1, v2, v3, v4reg, v5reg;
};

SFields Decode(const CHWParamRcvGeneral& set)
{
    const uint8_t* p = set.chipCustomPlus.bytes;
    const uint8_t* c = set.chipCustom.bytes;
    switch (set.chipType) {
    case 228: return {((p[48] & 0x3F) << 1) | (p[49] >> 7), (p[49] >> 2) & 0x1F, 0, W10(p, 42, 43), W10(p, 36, 37)};
    case 224: return {0, 0, (p[55] >> 2) & 7, W10(p, 42, 43), W10(p, 36, 37)};
    case 210: return {0, 0, (p[15] >> 2) & 7, W10(p, 4, 5), W10(p, 2, 3)};
    case 295: return {p[1], p[0] & 0x1F, 0, c[15], W10(c, 8, 9)};
    default: return {0, 0, 0, 0, 0};
    }
}

// Timing answers scripted as functions of the registers the retuning has
// stored into the set, with a count of every question.
class ScriptedTiming : public IFrameRateTiming {
public:
    explicit ScriptedTiming(const CHWParamRcvGeneral& set) : m_set(set) {}

    std::function<int(const SFields&)> fit = [](const SFields&) { return 1; };
    std::function<double(const SFields&)> diff = [](const SFields&) { return 0.0; };
    std::function<unsigned(const SFields&)> refresh = [](const SFields&) { return 0u; };
    std::function<float(const CHWParamRcvGeneral&)> bright = [](const CHWParamRcvGeneral&) { return 0.0f; };
    int scramble = 0;

    int fitCalls = 0, diffCalls = 0, refreshCalls = 0, brightCalls = 0, scrambleCalls = 0;
    std::vector<SFields> fitTrials;  // the fields at each fit question

    int IsShowTimeEnoughToDisplay() override
    {
        ++fitCalls;
        fitTrials.push_back(Decode(m_set));
        return fit(fitTrials.back());
    }
    double GetBlackFiledTimeDiffValue() override
    {
        ++diffCalls;
        return diff(Decode(m_set));
    }
    unsigned int CalRefreshFreq(float* effic) override
    {
        ++refreshCalls;
        EXPECT_NE(effic, nullptr);
        if (effic) {
            EXPECT_EQ(*effic, 1.0f);
        }
        return refresh(Decode(m_set));
    }
    float GetChipBriPercent() override
    {
        ++brightCalls;
        return bright(m_set);
    }
    void GetChipScrambleAndGclk(int& s, int& gclk) override
    {
        ++scrambleCalls;
        s = scramble;
        gclk = 0;
    }

private:
    const CHWParamRcvGeneral& m_set;
};

int FirstPassTrials(int chip)
{
    switch (chip) {
    case 228: return 126 * 30;
    case 295: return 240 * 30;
    default: return 5;
    }
}

// Register bytes that put value 4 and value 5 of a chip at the given
// register values (the raw register, before any +1 of the representation).
void PutCurrent(tqtest::ChipParamSet& s, int chip, int reg4, int reg5)
{
    switch (chip) {
    case 228:
    case 224:
        s.Plus(42, reg4 >> 8).Plus(43, reg4 & 0xFF).Plus(36, reg5 >> 8).Plus(37, reg5 & 0xFF);
        break;
    case 210:
        s.Plus(4, 0x10 | (reg4 >> 8)).Plus(5, reg4 & 0xFF).Plus(2, reg5 >> 8).Plus(3, reg5 & 0xFF);
        break;
    case 295:
        s.Custom(15, reg4).Custom(8, reg5 >> 8).Custom(9, reg5 & 0xFF);
        break;
    default:
        break;
    }
}

void Search(CFrameRateRetuner& r, int chip)
{
    switch (chip) {
    case 228: r.SearchCandidatesMBI5264(); break;
    case 224: r.SearchCandidatesMBI5754(); break;
    case 210: r.SearchCandidatesMBI5759(); break;
    case 295: r.SearchCandidatesMBI5265(); break;
    default: break;
    }
}

std::tuple<int, int, int, int, int> Values(const SInsertBlackCandidate& c)
{
    return {c.value1, c.value2, c.value3, c.value4, c.value5};
}

} // namespace

// Registers that already fit the new rate stay as they are: only the video
// frame rate changes.
TEST(FrameRateRetuner, AlreadyUsableChangesOnlyTheRate)
{
    for (int chip : {228, 224, 210, 295}) {
        tqtest::ChipParamSet s;
        s.Chip(chip).Plus(48, 0x11).Plus(42, 0x01).Custom(15, 9);
        const auto before = s.RegisterImage();
        ScriptedTiming timing(*s);
        timing.fit = [](const SFields&) { return 2; };
        CFrameRateRetuner r(*s, timing);
        r.ApplyFrameRateInsertBlack(50);
        EXPECT_EQ(s->GetVideoFrameRate(), 50.0f) << chip;
        EXPECT_EQ(s.RegisterImage(), before) << chip;
        EXPECT_EQ(timing.fitCalls, 1) << chip;
        EXPECT_EQ(timing.refreshCalls, 1) << chip;  // the refresh before the change
        EXPECT_TRUE(r.Candidates().empty()) << chip;
    }
}

// Four or more usable first-pass combinations end the search: exactly those
// become candidates, in scan order, with value 4 and 5 as they are.
TEST(FrameRateRetuner, FiveUsableFirstPassCombinationsNoSecondPass)
{
    const std::vector<std::pair<int, int>> usable228 = {{2, 5}, {3, 2}, {40, 31}, {127, 2}, {127, 31}};
    const std::vector<std::pair<int, int>> usable295 = {{16, 1}, {16, 30}, {100, 7}, {255, 1}, {255, 30}};
    for (int chip : {228, 295, 224, 210}) {
        tqtest::ChipParamSet s;
        s.Chip(chip);
        PutCurrent(s, chip, 100, 200);
        ScriptedTiming timing(*s);
        const auto& usable = chip == 228 ? usable228 : usable295;
        timing.fit = [&](const SFields& f) {
            if (chip == 224 || chip == 210)
                return 2;
            for (const auto& u : usable)
                if (f.v1 == u.first && f.v2 == u.second)
                    return 2;
            return 1;
        };
        CFrameRateRetuner r(*s, timing);
        Search(r, chip);
        EXPECT_EQ(timing.fitCalls, FirstPassTrials(chip)) << chip;
        ASSERT_EQ(r.Candidates().size(), 5u) << chip;
        const int v4 = chip == 210 ? 100 : 101;
        const int v5 = chip == 210 ? 200 : 201;
        for (size_t i = 0; i < 5; ++i) {
            const SInsertBlackCandidate& c = r.Candidates()[i];
            if (chip == 224 || chip == 210)
                EXPECT_EQ(Values(c), std::make_tuple(0, 0, int(i), v4, v5)) << chip;
            else
                EXPECT_EQ(Values(c), std::make_tuple(usable[i].first, usable[i].second, 0, v4, v5)) << chip;
        }
    }
}

// Fewer than four candidates: the second pass fixes the first-pass values
// to the best fallback (the last of equal difference values) and scans
// value 4 (outer) and value 5 (inner) upward from where they are.
TEST(FrameRateRetuner, ThreeUsableRunSecondPassFromBestFallback)
{
    tqtest::ChipParamSet s;
    s.Chip(228);
    PutCurrent(s, 228, 1021, 1020);  // value 4 = 1022, value 5 = 1021
    ScriptedTiming timing(*s);
    timing.fit = [](const SFields& f) {
        if (f.v4reg == 1021 && f.v5reg == 1020) {  // first pass
            if ((f.v1 == 5 && f.v2 == 6) || (f.v1 == 50 && f.v2 == 20) || (f.v1 == 127 && f.v2 == 31))
                return 2;
            if (f.v1 == f.v2 && (f.v1 == 10 || f.v1 == 20 || f.v1 == 30 || f.v1 == 31))
                return 0;
            return 1;
        }
        return f.v5reg == 1022 ? 2 : 0;  // value 5 = 1023 fits
    };
    timing.diff = [](const SFields& f) {
        switch (f.v1) {
        case 10: return 5.0;
        case 20: return 3.0;
        case 30: return 3.0;  // equal to the best so far: replaces it
        default: return 4.0;
        }
    };
    CFrameRateRetuner r(*s, timing);
    r.SearchCandidatesMBI5264();
    EXPECT_EQ(timing.diffCalls, 4);
    ASSERT_EQ(timing.fitCalls, 3780 + 2 * 3);
    const std::vector<std::pair<int, int>> second = {{1021, 1020}, {1021, 1021}, {1021, 1022},
                                                     {1022, 1020}, {1022, 1021}, {1022, 1022}};
    for (size_t i = 0; i < second.size(); ++i) {
        const SFields& f = timing.fitTrials[3780 + i];
        EXPECT_EQ(std::make_tuple(f.v1, f.v2, f.v4reg, f.v5reg),
                  std::make_tuple(30, 30, second[i].first, second[i].second))
            << i;
    }
    const std::vector<std::tuple<int, int, int, int, int>> expected = {
        {5, 6, 0, 1022, 1021}, {50, 20, 0, 1022, 1021}, {127, 31, 0, 1022, 1021},
        {30, 30, 0, 1022, 1023}, {30, 30, 0, 1023, 1023}};
    ASSERT_EQ(r.Candidates().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Values(r.Candidates()[i]), expected[i]) << i;
}

// Type 295 stores value 4 - 1 in one byte: from a current register of 255
// (value 0) the scan writes 255 first, then 0 to 254; without a fallback the
// first-pass values are 0, and the custom record is stored with each trial.
TEST(FrameRateRetuner, Type295SecondPassWritesRegister255First)
{
    tqtest::ChipParamSet s;
    s.Chip(295).Plus(0, 0xE7).Plus(1, 0x44);
    PutCurrent(s, 295, 255, 1022);  // value 5 = 1023: one value 5 per value 4
    const auto before = s.RegisterImage();
    ScriptedTiming timing(*s);
    CFrameRateRetuner r(*s, timing);
    r.SearchCandidatesMBI5265();
    ASSERT_EQ(timing.fitCalls, 7200 + 256);
    for (int i = 0; i < 256; ++i) {
        const SFields& f = timing.fitTrials[size_t(7200 + i)];
        EXPECT_EQ(f.v4reg, i == 0 ? 255 : i - 1) << i;
        EXPECT_EQ(f.v5reg, 1022) << i;
        EXPECT_EQ(std::make_tuple(f.v1, f.v2), std::make_tuple(0, 0)) << i;
    }
    EXPECT_TRUE(r.Candidates().empty());
    EXPECT_EQ(s.RegisterImage(), before);
}

// The second pass runs from the current values to each chip's top; at the
// top (or one above for a register held minus one) there is none.
TEST(FrameRateRetuner, SecondPassRangesByChip)
{
    const struct {
        int chip, reg4, reg5, trials;
    } cases[] = {
        {228, 1019, 1021, 4 * 2},  // values 4: 1020..1023, 5: 1022..1023
        {224, 1019, 1021, 4 * 2},
        {228, 1023, 0, 0},         // value 4 = 1024
        {228, 1000, 1023, 0},      // value 5 = 1024: every inner scan empty
        {210, 1019, 1021, 4 * 2},  // values 4: 1019..1022, 5: 1021..1022
        {210, 1023, 0, 0},
        {295, 250, 1021, 5 * 2},   // values 4: 251..255, 5: 1022..1023
        {295, 1, 1023, 0},         // value 5 = 1024
        {295, 2, 1022, 252 * 1},   // register below 3: value 4 = 4
    };
    for (const auto& c : cases) {
        tqtest::ChipParamSet s;
        s.Chip(c.chip);
        PutCurrent(s, c.chip, c.reg4, c.reg5);
        ScriptedTiming timing(*s);
        CFrameRateRetuner r(*s, timing);
        Search(r, c.chip);
        EXPECT_EQ(timing.fitCalls - FirstPassTrials(c.chip), c.trials) << c.chip << " " << c.reg4 << " " << c.reg5;
    }
}

// A search without a single candidate puts the registers back as they were
// before it instead of leaving its last, unusable trial in them.
TEST(FrameRateRetuner, NoCandidatePutsRegistersBack)
{
    for (int chip : {228, 224, 210, 295}) {
        tqtest::ChipParamSet s;
        s.Chip(chip).Plus(0, 0x5A).Plus(15, 0xA5).Plus(48, 0x3C).Plus(49, 0xC3).Plus(55, 0x66);
        PutCurrent(s, chip, chip == 295 ? 253 : 1020, 1021);
        const auto before = s.RegisterImage();
        ScriptedTiming timing(*s);
        timing.fit = [](const SFields&) { return 0; };
        timing.diff = [](const SFields& f) { return double(f.v1 + f.v3); };
        CFrameRateRetuner r(*s, timing);
        r.ApplyFrameRateInsertBlack(96);
        EXPECT_GT(timing.fitCalls, FirstPassTrials(chip)) << chip;  // the second pass ran
        EXPECT_EQ(s.RegisterImage(), before) << chip;
        EXPECT_EQ(s->GetVideoFrameRate(), 96.0f) << chip;
    }
}

// The candidate whose refresh rate is nearest the one before the change is
// applied; of two equally near, the earlier one. The list is empty again
// afterwards.
TEST(FrameRateRetuner, EqualDistancesApplyTheEarlierCandidate)
{
    tqtest::ChipParamSet s;
    s.Chip(224).Plus(55, 0x03).Plus(57, 0xE3).Plus(59, 0x80);
    PutCurrent(s, 224, 1023, 1023);  // no second pass
    ScriptedTiming timing(*s);
    timing.fit = [](const SFields& f) { return f.v3 >= 1 && f.v3 <= 3 ? 2 : 0; };
    // Before the change value 3 is 0: 120 Hz. Candidates 1, 2, 3: 100, 140
    // and 150 Hz; 1 and 2 are both 20 Hz away.
    timing.refresh = [](const SFields& f) {
        static const unsigned kRefresh[] = {120, 100, 140, 150, 10};
        return kRefresh[f.v3];
    };
    CFrameRateRetuner r(*s, timing);
    EXPECT_EQ(r.ApplyVideoFrameRate(75), 0);
    EXPECT_EQ(timing.refreshCalls, 1 + 3);
    EXPECT_EQ(s.PlusByte(55), 0x07);
    EXPECT_EQ(s.PlusByte(57), 0xE7);
    EXPECT_EQ(s.PlusByte(59), 0x84);
    EXPECT_TRUE(r.Candidates().empty());

    // A candidate strictly nearer later in the list does win.
    r.AddCandidate({0, 0, 4, 1024, 1024});
    r.AddCandidate({0, 0, 3, 1024, 1024});
    r.SelectCandidateByRefresh(149.0f);
    EXPECT_EQ(Decode(*s).v3, 3);
    // With an empty list nothing is applied.
    tqtest::ChipParamSet empty;
    empty.Chip(224).Plus(55, 0x10);
    ScriptedTiming quiet(*empty);
    CFrameRateRetuner none(*empty, quiet);
    const auto before = empty.RegisterImage();
    none.SelectCandidateByRefresh(60.0f);
    EXPECT_EQ(empty.RegisterImage(), before);
    EXPECT_EQ(quiet.refreshCalls, 0);
}

// Each chip type's candidate lands in its register bytes and no others,
// bits outside the fields kept (byte golden over all-ones blocks).
TEST(FrameRateRetuner, CandidateRegisterMappingGoldens)
{
    struct SByte {
        bool custom;
        int index, value;
    };
    const struct {
        int chip;
        SInsertBlackCandidate candidate;
        std::vector<SByte> changed;
    } cases[] = {
        {228, {85, 0x0A, 7, 678, 257},
         {{false, 48, 0xEA}, {false, 50, 0xEA}, {false, 52, 0xEA}, {false, 49, 0xAB}, {false, 51, 0xAB},
          {false, 53, 0xAB}, {false, 42, 0xFE}, {false, 44, 0xFE}, {false, 46, 0xFE}, {false, 43, 0xA5},
          {false, 45, 0xA5}, {false, 47, 0xA5}, {false, 36, 0xFD}, {false, 38, 0xFD}, {false, 40, 0xFD},
          {false, 37, 0x00}, {false, 39, 0x00}, {false, 41, 0x00}}},
        {224, {9, 9, 5, 678, 257},
         {{false, 55, 0xF7}, {false, 57, 0xF7}, {false, 59, 0xF7}, {false, 42, 0xFE}, {false, 44, 0xFE},
          {false, 46, 0xFE}, {false, 43, 0xA5}, {false, 45, 0xA5}, {false, 47, 0xA5}, {false, 36, 0xFD},
          {false, 38, 0xFD}, {false, 40, 0xFD}, {false, 37, 0x00}, {false, 39, 0x00}, {false, 41, 0x00}}},
        {210, {9, 9, 5, 0x2A5, 0x100},
         {{false, 15, 0xF7}, {false, 4, 0xFE}, {false, 5, 0xA5}, {false, 2, 0xFD}, {false, 3, 0x00}}},
        {295, {0x3C, 0x0B, 7, 0x80, 0x301},
         {{false, 1, 0x3C}, {false, 3, 0x3C}, {false, 5, 0x3C}, {false, 0, 0xEB}, {false, 2, 0xEB},
          {false, 4, 0xEB}, {true, 15, 0x7F}, {true, 8, 0xFF}, {true, 10, 0xFF}, {true, 12, 0xFF},
          {true, 9, 0x00}, {true, 11, 0x00}, {true, 13, 0x00}}},
    };
    for (const auto& c : cases) {
        tqtest::ChipParamSet s;
        s.Chip(c.chip);
        for (int i = 0; i < 256; ++i)
            s.Plus(i, 0xFF);
        for (int i = 0; i < 16; ++i)
            s.Custom(i, 0xFF);
        ScriptedTiming timing(*s);
        CFrameRateRetuner r(*s, timing);
        r.AddCandidate(c.candidate);
        r.ApplyCandidate(1);   // outside the list: nothing
        r.ApplyCandidate(-1);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(s.PlusByte(i), 0xFF) << c.chip;
        r.ApplyCandidate(0);
        std::vector<int> plus(256, 0xFF), custom(16, 0xFF);
        for (const SByte& b : c.changed)
            (b.custom ? custom : plus)[size_t(b.index)] = b.value;
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(s.PlusByte(i), plus[size_t(i)]) << c.chip << " plus " << i;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(s.CustomByte(i), custom[size_t(i)]) << c.chip << " custom " << i;
    }
    // A chip without a mapping is left alone.
    tqtest::ChipParamSet other;
    other.Chip(133);
    const auto before = other.RegisterImage();
    ScriptedTiming timing(*other);
    CFrameRateRetuner r(*other, timing);
    r.AddCandidate({85, 10, 5, 678, 257});
    r.ApplyCandidate(0);
    EXPECT_EQ(other.RegisterImage(), before);
}

// The current value 4 and value 5 as each chip type reads them back (the
// candidates of a first pass carry them).
TEST(FrameRateRetuner, CurrentValuesReadBack)
{
    const struct {
        int chip;
        std::vector<std::tuple<bool, int, int>> bytes;  // custom?, index, value
        int value4, value5;
    } cases[] = {
        {228, {{false, 42, 0xFE}, {false, 43, 0xA5}, {false, 36, 0x01}, {false, 37, 0x00}}, 678, 257},
        {224, {{false, 42, 0x03}, {false, 43, 0xFF}, {false, 36, 0x00}, {false, 37, 0x00}}, 1024, 1},
        {210, {{false, 4, 0x12}, {false, 5, 0xA5}, {false, 2, 0x31}, {false, 3, 0x00}}, 677, 256},
        {295, {{true, 15, 0x7F}, {true, 8, 0xFF}, {true, 9, 0xFF}}, 128, 1024},
        {295, {{true, 15, 2}, {true, 8, 0}, {true, 9, 2}}, 4, 4},
        {295, {{true, 15, 3}, {true, 8, 0}, {true, 9, 3}}, 4, 4},
        {295, {{true, 15, 255}, {true, 8, 0xFC}, {true, 9, 0x10}}, 0, 17},
    };
    for (const auto& c : cases) {
        tqtest::ChipParamSet s;
        s.Chip(c.chip);
        for (const auto& b : c.bytes) {
            if (std::get<0>(b))
                s.Custom(std::get<1>(b), std::get<2>(b));
            else
                s.Plus(std::get<1>(b), std::get<2>(b));
        }
        ScriptedTiming timing(*s);
        timing.fit = [](const SFields&) { return 2; };
        CFrameRateRetuner r(*s, timing);
        Search(r, c.chip);
        ASSERT_FALSE(r.Candidates().empty());
        EXPECT_EQ(r.Candidates()[0].value4, c.value4) << c.chip;
        EXPECT_EQ(r.Candidates()[0].value5, c.value5) << c.chip;
    }
}

// Chips without insert-black keep their registers while the brightness
// moves by less than 0.5 %; beyond it a negative scramble value runs the
// brightness register search, and the insert-black value is recomputed.
TEST(FrameRateRetuner, KeepBrightnessAcrossRateChange)
{
    const struct {
        float after;
        int scramble;
        bool searched, recomputed;
    } cases[] = {
        {50.2f, -40, false, false},
        {49.8f, -40, false, false},
        {50.3f, -40, true, true},
        {49.7f, -40, true, true},
        {50.3f, 0, false, true},
        {50.3f, 12, false, true},
    };
    for (const auto& c : cases) {
        tqtest::ChipParamSet s;
        s.Chip(228).Custom(0, 0x02).Custom(1, 0x00);  // register 512
        s->insertBlackValue = 0x1234;
        ScriptedTiming timing(*s);
        timing.scramble = c.scramble;
        // 50.0 before the change; afterwards the brightness falls by 0.01
        // per register step from the value given, so 512 + 30 meets 50.0.
        timing.bright = [&](const CHWParamRcvGeneral& set) {
            if (set.GetVideoFrameRate() != 144.0f)
                return 50.0f;
            const int reg = (set.chipCustom.bytes[0] & 0x7F) * 256 + set.chipCustom.bytes[1];
            return c.after - 0.01f * float(reg - 512) * (c.after > 50.0f ? 1.0f : -1.0f);
        };
        CFrameRateRetuner r(*s, timing);
        r.ApplyFrameRateKeepBright(144);
        EXPECT_EQ(s->GetVideoFrameRate(), 144.0f);
        const int reg = (s.CustomByte(0) & 0x7F) * 256 + s.CustomByte(1);
        EXPECT_EQ(reg, c.searched ? 512 + 30 : 512) << c.after << " " << c.scramble;
        EXPECT_EQ(s.CustomByte(0) & 0x80, c.searched ? 0x80 : 0) << c.after;
        EXPECT_EQ(s->insertBlackValue != 0x1234, c.recomputed) << c.after << " " << c.scramble;
        EXPECT_EQ(timing.fitCalls, 0);
    }
}

// Which chips take the insert-black search and which keep their brightness.
TEST(FrameRateRetuner, ApplyVideoFrameRateChoosesThePath)
{
    const struct {
        int chip;
        int plus0, plus4;
        bool insertBlack;
    } cases[] = {
        {0, 0, 0, true},      // no search for this chip, but the insert-black path
        {224, 0, 0, true},    {224, 2, 0, false},  // DLL mode
        {210, 0, 0x10, true}, {210, 0, 0x00, false},
        {228, 0, 0, false},   {295, 0, 0, false},
    };
    for (const auto& c : cases) {
        tqtest::ChipParamSet s;
        s.Chip(c.chip).Plus(0, c.plus0).Plus(4, c.plus4);
        ScriptedTiming timing(*s);
        timing.fit = [](const SFields&) { return 2; };
        CFrameRateRetuner r(*s, timing);
        EXPECT_EQ(r.ApplyVideoFrameRate(60), 0);
        EXPECT_EQ(timing.fitCalls > 0, c.insertBlack) << c.chip;
        EXPECT_EQ(timing.brightCalls > 0, !c.insertBlack) << c.chip;
        EXPECT_EQ(s->GetVideoFrameRate(), 60.0f) << c.chip;
    }
}

// The brightness register search starts at the register's value, writes
// each trial with bit 7 of C0 set, keeps the first nearest value and never
// runs past the 15-bit register's top.
TEST(FrameRateRetuner, TuneBrightnessRegister)
{
    struct SRun {
        std::vector<int> c0;
        std::vector<int> registers;
    };
    auto run = [](int c0, int c1, int steps, std::function<float(int)> bright, tqtest::ChipParamSet& s) {
        s.Chip(0).Custom(0, c0).Custom(1, c1);
        ScriptedTiming timing(*s);
        SRun seen;
        timing.bright = [&](const CHWParamRcvGeneral& set) {
            const int reg = (set.chipCustom.bytes[0] & 0x7F) * 256 + set.chipCustom.bytes[1];
            seen.c0.push_back(set.chipCustom.bytes[0]);
            seen.registers.push_back(reg);
            return bright(reg);
        };
        CFrameRateRetuner r(*s, timing);
        r.TuneBrightnessRegister(40.0f, steps);
        return seen;
    };

    tqtest::ChipParamSet a;
    const SRun ra = run(0x81, 0x10, 5, [](int reg) { return 40.0f + std::fabs(float(reg - 274)); }, a);
    EXPECT_EQ(ra.registers, (std::vector<int>{272, 273, 274, 275, 276}));
    for (int c0 : ra.c0)
        EXPECT_EQ(c0, 0x81);
    EXPECT_EQ(a.CustomByte(0), 0x81);
    EXPECT_EQ(a.CustomByte(1), 0x12);

    // Equally near values: the first stays.
    tqtest::ChipParamSet b;
    run(0x01, 0xFE, 4, [](int) { return 41.0f; }, b);
    EXPECT_EQ(b.CustomByte(0), 0x81);
    EXPECT_EQ(b.CustomByte(1), 0xFE);

    // No steps: r0 is written back with bit 7 set, nothing measured.
    tqtest::ChipParamSet c;
    const SRun rc = run(0x01, 0x10, 0, [](int) { return 0.0f; }, c);
    EXPECT_TRUE(rc.registers.empty());
    EXPECT_EQ(c.CustomByte(0), 0x81);
    EXPECT_EQ(c.CustomByte(1), 0x10);

    // Near the top only the values up to 0x7FFF are tried.
    tqtest::ChipParamSet d;
    const SRun rd = run(0x7F, 0xF0, 100, [](int reg) { return 80.0f - float(reg - 32752); }, d);
    EXPECT_EQ(rd.registers.size(), 16u);
    EXPECT_EQ(rd.registers.back(), 0x7FFF);
    EXPECT_EQ(d.CustomByte(0), 0xFF);
    EXPECT_EQ(d.CustomByte(1), 0xFF);
}

// On a real MBI5264 parameter set whose registers no longer fit the frame,
// the retuning leaves registers that do: the first usable combination of the
// scan (all candidates share the refresh rate, which these registers do not
// move), with nothing else changed. When nothing fits, the set is as before.
TEST(FrameRateRetuner, RealParameterSet)
{
    auto fields = [](tqtest::ChipParamSet& s, int v1, int v2) {
        for (int k : {48, 50, 52}) {
            s.Plus(k, v1 >> 1);
            s.Plus(k + 1, ((v1 & 1) << 7) | (v2 << 2));
        }
        return s->IsShowTimeEnoughToDisplay();
    };
    // Value 4 and value 5 registers 0x120 and 0x40 in all three colours.
    auto setUp = [](tqtest::ChipParamSet& set) {
        set.Chip(228).Scan(16).Clock(2).Gray(14).Plus(19, 3);
        for (int k : {42, 44, 46})
            set.Plus(k, 0x01).Plus(k + 1, 0x20);
        for (int k : {36, 38, 40})
            set.Plus(k, 0x00).Plus(k + 1, 0x40);
    };
    tqtest::ChipParamSet s;
    setUp(s);
    ASSERT_NE(s->IsShowTimeEnoughToDisplay(), 2);
    // Scanned in order (value 1 outer, value 2 inner), the first combination
    // that fits: every value 1 below it fails with any value 2.
    tqtest::ChipParamSet probe;
    setUp(probe);
    int first1 = 0, first2 = 0;
    for (int v1 = 2; v1 <= 127 && !first1; ++v1)
        for (int v2 = 2; v2 <= 31 && !first1; ++v2)
            if (fields(probe, v1, v2) == 2) {
                first1 = v1;
                first2 = v2;
            }
    ASSERT_NE(first1, 0);

    auto before = s.RegisterImage();
    CFrameRateRetuner r(*s);
    r.ApplyFrameRateInsertBlack(60);
    EXPECT_EQ(s->GetVideoFrameRate(), 60.0f);
    EXPECT_EQ(s->IsShowTimeEnoughToDisplay(), 2);
    const SFields f = Decode(*s);
    EXPECT_EQ(std::make_tuple(f.v1, f.v2, f.v4reg, f.v5reg), std::make_tuple(first1, first2, 0x120, 0x40));
    auto after = s.RegisterImage();
    for (int k : {48, 49, 50, 51, 52, 53})
        before[16 + k] = after[16 + k];  // the plus block follows the 16-byte custom record
    EXPECT_EQ(after, before);
    EXPECT_TRUE(r.Candidates().empty());

    // A frame too short for any combination (value 4 near its top keeps the
    // second pass short): the registers stay as they were.
    tqtest::ChipParamSet tight;
    tight.Chip(228).Scan(16).Clock(8).Gray(14).Plus(48, 0x05).Plus(49, 0x8C).Plus(42, 0x03).Plus(43, 0xFE);
    const auto tightBefore = tight.RegisterImage();
    CFrameRateRetuner none(*tight);
    none.ApplyFrameRateInsertBlack(60);
    EXPECT_EQ(tight.RegisterImage(), tightBefore);
    EXPECT_NE(tight->IsShowTimeEnoughToDisplay(), 2);
}
