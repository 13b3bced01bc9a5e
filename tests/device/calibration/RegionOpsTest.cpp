// Region operations of the coefficient classes and the per-pixel rules they
// share: one word as a float image, gains through a byte mask, gradient
// deltas, colour-matrix transforms, and the stand-alone record rules.
#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/CoefPixelRules.h"
#include "TQHVNDevice/GradientCoef.h"
#include "tqcommon/ResultCodes.h"

#include "CoefClasses.h"
#include "support/AssertCapture.h"
#include "support/RecordingProgressSink.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using tqtest::AssertCapture;
using tqtest::CRecordingProgressSink;
using namespace coefclasses;

namespace {

const EClass kAll[] = {EClass::B, EClass::C, EClass::VB, EClass::VC};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

size_t WordCount(EClass k) { return k == EClass::B ? 3 : k == EClass::C ? 9 : k == EClass::VB ? 4 : 12; }

// Sets every pixel of a width x height object through the class's bulk writer.
void Paint(EClass k, CColorCorrectCoef& c, int32_t width, int32_t height,
           const std::function<uint16_t(int32_t x, int32_t y, size_t word)>& value)
{
    const size_t n = WordCount(k);
    std::vector<uint16_t> all(size_t(width) * size_t(height) * n);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (size_t i = 0; i < n; ++i)
                all[(size_t(y) * size_t(width) + size_t(x)) * n + i] = value(x, y, i);
    int32_t rc = E_FAIL;
    switch (k) {
    case EClass::B: rc = c.SetBrightCoefData(0, 0, width, height, reinterpret_cast<const S3WordCoef*>(all.data())); break;
    case EClass::C: rc = c.SetChromaCoefData(0, 0, width, height, reinterpret_cast<const S9WordCoef*>(all.data())); break;
    case EClass::VB:
        rc = c.SetVirtualBrightCoefData(0, 0, width, height, reinterpret_cast<const S4WordCoef*>(all.data()));
        break;
    case EClass::VC:
        rc = c.SetVirtualChromaCoefData(0, 0, width, height, reinterpret_cast<const S12WordCoef*>(all.data()));
        break;
    }
    ASSERT_EQ(0, rc);
}

uint16_t Pattern(int32_t x, int32_t y, size_t i) { return uint16_t((x * 131 + y * 977 + int32_t(i) * 7919) & 0xFFFF); }

} // namespace

// The channel image gets exactly the clipped rectangle, at object
// coordinates, from the word the index names; refused indexes and
// rectangles leave the image alone.
TEST(RegionOps, ChannelImage)
{
    for (EClass k : kAll) {
        SCOPED_TRACE(Name(k));
        auto c = Sized(k, 100, 100);
        Paint(k, *c, 100, 100, Pattern);
        std::vector<float> image(100 * 100, -1.0f);
        ASSERT_EQ(0, c->GetChannelImage(1, image.data(), 10, 90, 5, 50));
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                const bool inside = y >= 90 && x >= 10 && x < 15;
                const float want = inside ? float(Pattern(x, y, 1)) / 65535.0f : -1.0f;
                ASSERT_EQ(want, image[size_t(y) * 100 + size_t(x)]) << x << "," << y;
            }
    }

    // Which word an index reads: the gain classes wrap, the matrix classes refuse what lies outside the record.
    struct Case {
        EClass k;
        int32_t index;
        int32_t rc;
        size_t word;
    } const cases[] = {
        {EClass::B, 4, 0, 1},  {EClass::VB, 5, 0, 1},       {EClass::C, 8, 0, 8},   {EClass::C, 9, E_FAIL, 0},
        {EClass::VC, 11, 0, 11}, {EClass::VC, 12, E_FAIL, 0}, {EClass::B, -1, E_FAIL, 0}, {EClass::VC, -3, E_FAIL, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(Name(t.k)) + " index " + std::to_string(t.index));
        auto c = Sized(t.k, 8, 8);
        Paint(t.k, *c, 8, 8, Pattern);
        std::vector<float> image(64, -1.0f);
        ASSERT_EQ(t.rc, c->GetChannelImage(t.index, image.data(), 3, 4, 1, 1));
        EXPECT_EQ(t.rc == 0 ? float(Pattern(3, 4, t.word)) / 65535.0f : -1.0f, image[4 * 8 + 3]);
    }

    // Across tile borders on a 300 x 200 object.
    auto c = Sized(EClass::C, 300, 200);
    Paint(EClass::C, *c, 300, 200, Pattern);
    std::vector<float> image(300 * 200, -1.0f);
    ASSERT_EQ(0, c->GetChannelImage(4, image.data(), 250, 120, 100, 100));
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            const bool inside = x >= 250 && y >= 120;
            ASSERT_EQ(inside ? float(Pattern(x, y, 4)) / 65535.0f : -1.0f, image[size_t(y) * 300 + size_t(x)]);
        }

    // Bad rectangles, a missing image, an object never sized.
    std::vector<float> small(100 * 100, -1.0f);
    auto b = Sized(EClass::B, 100, 100);
    for (auto r : std::vector<std::array<int32_t, 4>>{
             {-1, 0, 5, 5}, {0, -1, 5, 5}, {0, 0, 0, 5}, {0, 0, 5, 0}, {100, 0, 5, 5}, {0, 100, 5, 5}})
        EXPECT_EQ(E_FAIL, b->GetChannelImage(0, small.data(), r[0], r[1], r[2], r[3]));
    EXPECT_EQ(E_POINTER, b->GetChannelImage(0, nullptr, 0, 0, 5, 5));
    EXPECT_EQ(0, b->GetChannelImage(0, small.data(), 99, 99, INT32_MAX, INT32_MAX));
    EXPECT_EQ(1.0f, small[99 * 100 + 99]);
    EXPECT_EQ(-1.0f, small[99 * 100 + 98]);
    EXPECT_EQ(E_FAIL, Make(EClass::VB)->GetChannelImage(0, small.data(), 0, 0, 1, 1));
}

// The stand-alone record rules on the worked examples, their limits, and
// their null tolerance.
TEST(RegionOps, PixelRules)
{
    std::vector<float> gains(256, 1.0f);
    gains[3] = 2.0f;
    const SCoefMask mask{nullptr, gains.data()};

    S3WordCoef b = {{40000, 30000, 20000}};
    ApplyBrightGain(&b, 3, &mask);
    EXPECT_EQ((std::vector<uint16_t>{65535, 60000, 40000}), std::vector<uint16_t>(b.w, b.w + 3));

    // Word 3 is scaled with column 0 when word 0 overflows, again by g when
    // visited, and the column is then limited to a sum of 65535.
    S9WordCoef c = {{40000, 0, 0, 20000, 65535, 0, 0, 0, 65535}};
    ApplyChromaGain(&c, 3, &mask);
    EXPECT_EQ((std::vector<uint16_t>{32767, 0, 0, 32767, 65535, 0, 0, 0, 65535}), std::vector<uint16_t>(c.w, c.w + 9));

    S12WordCoef vc = {{40000, 0, 0, 0, 20000, 65535, 65535, 0, 0, 0, 0, 65535}};
    ApplyVirtualChromaGain(&vc, 3, &mask);
    EXPECT_EQ((std::vector<uint16_t>{32767, 0, 0, 0, 32767, 65535, 65535, 0, 0, 0, 0, 65535}),
              std::vector<uint16_t>(vc.w, vc.w + 12));
    S4WordCoef vb = {{40000, 30000, 100, 20000}};
    ApplyVirtualBrightGain(&vb, 3, &mask);
    EXPECT_EQ((std::vector<uint16_t>{65535, 60000, 200, 40000}), std::vector<uint16_t>(vb.w, vb.w + 4));

    S3WordCoef d = {{65000, 100, 30000}};
    const float deltas[3] = {0.01f, -0.01f, 0.5f};
    AddBrightDelta(&d, deltas);
    EXPECT_EQ((std::vector<uint16_t>{65535, 0, 62768}), std::vector<uint16_t>(d.w, d.w + 3));

    // The first step cuts the delta to 5535, the sum step to 1535.
    S9WordCoef col = {{60000, 0, 0, 3000, 0, 0, 1000, 0, 0}};
    AddChromaColumnDelta(&col, 10000, 0, 0, 0);
    EXPECT_EQ((std::vector<uint16_t>{61535, 0, 0, 3000, 0, 0, 1000, 0, 0}), std::vector<uint16_t>(col.w, col.w + 9));
    // The word step scales every delta of the column before the sum step:
    // (5535, -4612) then by 535 / 923, not (6000, -5000) by 535 / 1000.
    S9WordCoef both = {{0, 0, 60000, 0, 0, 5000, 0, 0, 0}};
    AddChromaColumnDelta(&both, 6000, -5000, 0, 2);
    EXPECT_EQ((std::vector<uint16_t>{0, 0, 63208, 0, 0, 2326, 0, 0, 0}), std::vector<uint16_t>(both.w, both.w + 9));
    // A fall below 0 is cut the same way: the column keeps its direction and ends at 0.
    S9WordCoef down = {{0, 500, 0, 0, 1000, 0, 0, 1000, 0}};
    AddChromaColumnDelta(&down, 0, -400, -2000, 1);
    EXPECT_EQ((std::vector<uint16_t>{0, 500, 0, 0, 800, 0, 0, 0, 0}), std::vector<uint16_t>(down.w, down.w + 9));
    S9WordCoef viaDeltas = {{60000, 0, 0, 3000, 0, 0, 1000, 0, 0}};
    const float nine[9] = {10000.0f / 65535.0f, 0, 0, 0, 0, 0, 0, 0, 0};
    AddChromaDelta(&viaDeltas, nine);
    EXPECT_EQ(61535, viaDeltas.w[0]);

    // Columns outside 0..2 and null records change nothing and do not crash.
    S9WordCoef keep = col;
    AddChromaColumnDelta(&keep, 100, 100, 100, 3);
    AddChromaColumnDelta(&keep, 100, 100, 100, -1);
    EXPECT_EQ(0, std::memcmp(&keep, &col, sizeof keep));
    ApplyBrightGain(nullptr, 3, &mask);
    ApplyChromaGain(&keep, 3, nullptr);
    const SCoefMask noGains{nullptr, nullptr};
    ApplyVirtualChromaGain(&vc, 3, &noGains);
    ApplyVirtualBrightGain(nullptr, 3, &mask);
    AddBrightDelta(nullptr, deltas);
    AddBrightDelta(&d, nullptr);
    AddChromaDelta(nullptr, nine);
    AddChromaColumnDelta(nullptr, 1, 1, 1, 0);
    ScaleBrightCoef(nullptr, 2.0f);
    ScaleChromaCoef(nullptr, 2.0f);
    ScaleVirtualBrightCoef(nullptr, 2.0f);
    ScaleVirtualChromaCoef(nullptr, 2.0f);
    WriteChromaMaskRow(nullptr, &mask, 0, 4);
    EXPECT_EQ(0, std::memcmp(&keep, &col, sizeof keep));
}

// Not-a-number, infinite and negative gains and deltas end inside the word
// and keep the column rule.
TEST(RegionOps, PixelRulesSaturate)
{
    struct Case {
        float g;
        uint16_t bright;   // of a word 30000
        bool columnsKept;  // chroma column sums stay at most 65535
    } const cases[] = {{kNaN, 0, true}, {kInf, 65535, true}, {-kInf, 0, true}, {-3.0f, 0, true},
                       {1e30f, 65535, true}, {0.0f, 0, true}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.g);
        std::vector<float> gains(256, t.g);
        const SCoefMask mask{nullptr, gains.data()};
        S3WordCoef b = {{30000, 30000, 30000}};
        ApplyBrightGain(&b, 9, &mask);
        EXPECT_EQ(t.bright, b.w[0]);
        S9WordCoef c = {{30000, 20000, 10, 30000, 40000, 0, 5000, 5535, 65535}};
        ApplyChromaGain(&c, 9, &mask);
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_LE(int32_t(c.w[k]) + c.w[k + 3] + c.w[k + 6], 65535) << "column " << k;
        S12WordCoef vc = {{30000, 20000, 10, 9, 30000, 40000, 0, 8, 5000, 5535, 65535, 7}};
        ApplyVirtualChromaGain(&vc, 9, &mask);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_LE(int32_t(vc.w[k]) + vc.w[k + 4] + vc.w[k + 8], 65535) << "column " << k;
    }
    S3WordCoef b = {{30000, 30000, 30000}};
    const float wild[3] = {kNaN, 1e30f, -kInf};
    AddBrightDelta(&b, wild);
    EXPECT_EQ((std::vector<uint16_t>{30000, 65535, 0}), std::vector<uint16_t>(b.w, b.w + 3));
    // Deltas keep a column that starts within the rule within it.
    S9WordCoef c = {{30000, 20000, 10, 30000, 40000, 0, 5000, 5535, 65525}};
    const float nine[9] = {kNaN, 1e30f, -1e30f, kInf, -kInf, 1e30f, 1e30f, kNaN, 1e30f};
    AddChromaDelta(&c, nine);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_LE(int32_t(c.w[k]) + c.w[k + 3] + c.w[k + 6], 65535) << "column " << k;
    S9WordCoef huge = {{100, 0, 0, 100, 0, 0, 100, 0, 0}};
    AddChromaColumnDelta(&huge, INT32_MAX, INT32_MAX, INT32_MIN, 0);
    EXPECT_LE(int32_t(huge.w[0]) + huge.w[3] + huge.w[6], 65535);
}

// The stand-alone scaling rule of each class is the one ScaleCoef runs on its pixels.
TEST(RegionOps, StandAloneScaleMatchesScaleCoef)
{
    for (float f : {0.5f, 1.7f, 3.0f}) {
        for (EClass k : kAll) {
            SCOPED_TRACE(std::string(Name(k)) + " factor " + std::to_string(f));
            auto c = Sized(k, 2, 1);
            Paint(k, *c, 2, 1, Pattern);
            std::vector<uint16_t> words = Words(k, *c, 1, 0);
            ASSERT_EQ(0, c->ScaleCoef(1, 0, 0, 0, 1, 1, 1, 1, &f));
            switch (k) {
            case EClass::B: ScaleBrightCoef(reinterpret_cast<S3WordCoef*>(words.data()), f); break;
            case EClass::C: ScaleChromaCoef(reinterpret_cast<S9WordCoef*>(words.data()), f); break;
            case EClass::VB: ScaleVirtualBrightCoef(reinterpret_cast<S4WordCoef*>(words.data()), f); break;
            case EClass::VC: ScaleVirtualChromaCoef(reinterpret_cast<S12WordCoef*>(words.data()), f); break;
            }
            EXPECT_EQ(Words(k, *c, 1, 0), words);
        }
    }
}

// The mask adjusts exactly the pixels whose byte is not 128, by the gain
// that byte picks, in every tile; 128 everywhere changes nothing.
TEST(RegionOps, AdjustByMask)
{
    std::vector<float> gains(256, 1.0f);
    gains[7] = 0.5f;
    gains[128] = 3.0f; // never used: 128 is neutral
    const SCoefMask param{nullptr, gains.data()};
    for (EClass k : kAll) {
        SCOPED_TRACE(Name(k));
        auto c = Sized(k, 300, 200);
        // Column sums stay low, so halving is all the gain does.
        Paint(k, *c, 300, 200, [](int32_t x, int32_t y, size_t i) { return uint16_t(Pattern(x, y, i) & 0x3FFF); });
        const std::vector<uint16_t> before = Snapshot(k, *c, 300, 200);
        std::vector<uint8_t> mask(300 * 200, 128);
        ASSERT_EQ(0, c->AdjustByMask(mask.data(), &param));
        EXPECT_EQ(before, Snapshot(k, *c, 300, 200));

        const int32_t marked[][2] = {{5, 5}, {260, 5}, {5, 150}, {299, 199}};
        for (const auto& p : marked)
            mask[size_t(p[1]) * 300 + size_t(p[0])] = 7;
        ASSERT_EQ(0, c->AdjustByMask(mask.data(), &param));
        std::vector<uint16_t> want = before;
        const size_t n = WordCount(k);
        for (const auto& p : marked)
            for (size_t i = 0; i < n; ++i) {
                uint16_t& w = want[(size_t(p[1]) * 300 + size_t(p[0])) * n + i];
                w = uint16_t(w / 2);
            }
        EXPECT_EQ(want, Snapshot(k, *c, 300, 200));

        EXPECT_EQ(E_POINTER, c->AdjustByMask(nullptr, &param));
        EXPECT_EQ(E_POINTER, c->AdjustByMask(mask.data(), nullptr));
        const SCoefMask noGains{nullptr, nullptr};
        EXPECT_EQ(E_POINTER, c->AdjustByMask(mask.data(), &noGains));
        EXPECT_EQ(want, Snapshot(k, *c, 300, 200));
    }

    // A tile the budget left out is reported and skipped; the tiles before it keep their change.
    CCNewBrightCorrectCoef b(&SharedData());
    b.GetCaliBuf()->SetMemoryBudget(uint32_t(6 * 32768 + 24));
    ASSERT_EQ(int32_t(0xE0830004), b.SetSize(300, 100));
    std::vector<uint8_t> mask(300 * 100, 7);
    AssertCapture cap;
    EXPECT_EQ(E_POINTER, b.AdjustByMask(mask.data(), &param));
    EXPECT_TRUE(HasMessage(cap, "0"));
    EXPECT_EQ(32767, b.GetPixelBrightCoefData(0, 0).w[0]);
}

// Gradient deltas land inside the active region only (across tile
// borders); without an active region nothing changes; the virtual classes
// refuse.
TEST(RegionOps, ApplyGradient)
{
    for (EClass k : {EClass::B, EClass::C}) {
        SCOPED_TRACE(Name(k));
        auto c = Sized(k, 300, 200);
        const size_t n = WordCount(k);
        Paint(k, *c, 300, 200, [n](int32_t, int32_t, size_t i) {
            return uint16_t(n == 3 || i % 4 == 0 ? 0x8000 : 0);
        });
        const std::vector<uint16_t> before = Snapshot(k, *c, 300, 200);

        CGradientCoef idle;
        idle.SetRange(-1, 1);
        SGradientRegion r;
        r.width = 300;
        r.height = 200;
        idle.AddRegion(r);
        EXPECT_EQ(0, c->ApplyGradient(&idle));
        EXPECT_EQ(before, Snapshot(k, *c, 300, 200));

        CGradientCoef g = FlatGradient(250, 100, 20, 40, 0, 0.1f);
        ASSERT_EQ(0, c->ApplyGradient(&g));
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                const bool inside = x >= 250 && x < 270 && y >= 100 && y < 140;
                ASSERT_EQ(inside ? 0x8000 + 6554 : 0x8000, Words(k, *c, x, y)[0]) << x << "," << y;
            }
        EXPECT_EQ(E_POINTER, c->ApplyGradient(nullptr));
    }
    CGradientCoef g = FlatGradient(0, 0, 2, 2, 0, 0.1f);
    for (EClass k : {EClass::VB, EClass::VC}) {
        auto c = Sized(k, 4, 4);
        EXPECT_EQ(int32_t(0xE0830003), c->ApplyGradient(&g));
        EXPECT_EQ(Neutral(k), Words(k, *c, 0, 0));
    }
}

// Colour transforms: the identity keeps every word of both matrix classes,
// a row swap swaps rows, the virtual class widens the green row, products
// saturate, and only the clipped rectangle changes.
TEST(RegionOps, ApplyColorMatrix)
{
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (EClass k : {EClass::C, EClass::VC}) {
        SCOPED_TRACE(Name(k));
        auto c = Sized(k, 300, 200);
        Paint(k, *c, 300, 200, Pattern);
        const std::vector<uint16_t> before = Snapshot(k, *c, 300, 200);
        ASSERT_EQ(0, c->ApplyColorMatrix(0, 0, 300, 200, identity, nullptr));
        EXPECT_EQ(before, Snapshot(k, *c, 300, 200));
    }

    auto c = Sized(EClass::C, 300, 200);
    SetWords(EClass::C, *c, 7, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const float swap[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(0, c->ApplyColorMatrix(0, 0, 300, 200, swap, nullptr));
    EXPECT_EQ((std::vector<uint16_t>{4, 5, 6, 1, 2, 3, 7, 8, 9}), Words(EClass::C, *c, 7, 7));

    // Red takes in green: in the widened form the red and blue sub-pixels
    // carry their green word once per green row, so they gain it twice.
    auto vc = Sized(EClass::VC, 4, 4);
    SetWords(EClass::VC, *vc, 1, 1, {1000, 2000, 3000, 4000, 100, 200, 300, 400, 7, 8, 9, 10});
    const float redTakesGreen[9] = {1, 1, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(0, vc->ApplyColorMatrix(0, 0, 4, 4, redTakesGreen, nullptr));
    EXPECT_EQ((std::vector<uint16_t>{1200, 2200, 3300, 4800, 100, 200, 300, 400, 7, 8, 9, 10}),
              Words(EClass::VC, *vc, 1, 1));
    // Halving rounds halves up, on the joined green value too.
    SetWords(EClass::VC, *vc, 2, 2, {1001, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23});
    const float half[9] = {0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f};
    ASSERT_EQ(0, vc->ApplyColorMatrix(2, 2, 1, 1, half, nullptr));
    EXPECT_EQ((std::vector<uint16_t>{501, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), Words(EClass::VC, *vc, 2, 2));

    // Products beyond the word saturate instead of keeping their low 16 bits.
    struct Case {
        float m[9];
        std::vector<uint16_t> want;
    } const cases[] = {
        {{2, 0, 0, 0, 2, 0, 0, 0, 2}, {65535, 65535, 2, 65535, 65535, 0, 0, 0, 65535}},
        {{-1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 40000, 50000, 0, 0, 0, 65535}},
        {{kNaN, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 40000, 50000, 0, 0, 0, 65535}},
        {{1e30f, 0, 0, 0, 1, 0, 0, 0, 1}, {65535, 65535, 65535, 40000, 50000, 0, 0, 0, 65535}},
    };
    for (const Case& t : cases) {
        auto s = Sized(EClass::C, 2, 2);
        SetWords(EClass::C, *s, 0, 0, {40000, 65535, 1, 40000, 50000, 0, 0, 0, 65535});
        ASSERT_EQ(0, s->ApplyColorMatrix(0, 0, 1, 1, t.m, nullptr));
        EXPECT_EQ(t.want, Words(EClass::C, *s, 0, 0));
    }

    // Only the clipped rectangle changes (it spans four tiles).
    auto r = Sized(EClass::C, 300, 200);
    const float twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    Paint(EClass::C, *r, 300, 200, [](int32_t, int32_t, size_t i) { return uint16_t(i % 4 == 0 ? 1000 : 0); });
    ASSERT_EQ(0, r->ApplyColorMatrix(250, 120, 1000, 1000, twice, nullptr));
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
            ASSERT_EQ(x >= 250 && y >= 120 ? 2000 : 1000, Words(EClass::C, *r, x, y)[4]) << x << "," << y;

    // Refusals.
    EXPECT_EQ(E_FAIL, Sized(EClass::B, 4, 4)->ApplyColorMatrix(0, 0, 4, 4, identity, nullptr));
    EXPECT_EQ(E_FAIL, Sized(EClass::VB, 4, 4)->ApplyColorMatrix(0, 0, 4, 4, identity, nullptr));
    EXPECT_EQ(int32_t(0xE0830000), r->ApplyColorMatrix(-1, 0, 4, 4, identity, nullptr));
    EXPECT_EQ(int32_t(0xE0830000), r->ApplyColorMatrix(0, -1, 4, 4, identity, nullptr));
    EXPECT_EQ(int32_t(0xE0830000), r->ApplyColorMatrix(301, 0, 4, 4, identity, nullptr));
    EXPECT_EQ(int32_t(0xE0830000), r->ApplyColorMatrix(0, 201, 4, 4, identity, nullptr));
    EXPECT_EQ(0, r->ApplyColorMatrix(300, 200, 4, 4, twice, nullptr));
    EXPECT_EQ(0, r->ApplyColorMatrix(299, 199, INT32_MAX, INT32_MAX, identity, nullptr));
    EXPECT_EQ(E_POINTER, r->ApplyColorMatrix(0, 0, 4, 4, nullptr, nullptr));
}

// Progress after every tile part as parts done over the tiles from the
// screen origin; a cancel ends the walk at once and leaves later tiles.
TEST(RegionOps, ApplyColorMatrixProgressAndCancel)
{
    const float twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    auto c = Sized(EClass::VC, 300, 200);
    Paint(EClass::VC, *c, 300, 200, [](int32_t, int32_t, size_t) { return uint16_t(100); });
    CRecordingProgressSink sink;
    SProgressRange range;
    range.id1 = 4;
    range.id2 = 9;
    range.pSink = &sink;
    ASSERT_EQ(0, c->ApplyColorMatrix(0, 0, 300, 200, twice, &range));
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}), sink.Progress());
    EXPECT_TRUE(c->HasProgressSink());
    EXPECT_EQ(4u, sink.Calls().front().id1);

    // A rectangle away from the origin counts the tiles it covers, so its
    // last report is 1.0: one tile, then 2 x 2 tiles out of a 3 x 4 grid.
    CRecordingProgressSink second;
    range.pSink = &second;
    ASSERT_EQ(0, c->ApplyColorMatrix(260, 130, 40, 70, twice, &range));
    EXPECT_EQ((std::vector<float>{1.0f}), second.Progress());
    auto wide = Sized(EClass::VC, 600, 400);
    CRecordingProgressSink third;
    range.pSink = &third;
    ASSERT_EQ(0, wide->ApplyColorMatrix(300, 130, 300, 200, twice, &range));
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}), third.Progress());

    auto d = Sized(EClass::C, 300, 200);
    Paint(EClass::C, *d, 300, 200, [](int32_t, int32_t, size_t) { return uint16_t(100); });
    CRecordingProgressSink cancelling;
    cancelling.CancelAfterProgress(2);
    range.pSink = &cancelling;
    EXPECT_EQ(int32_t(0xE083101B), d->ApplyColorMatrix(0, 0, 300, 200, twice, &range));
    EXPECT_EQ(2u, cancelling.Progress().size());
    EXPECT_EQ((std::vector<int32_t>{E_FAIL}), cancelling.Results());
    EXPECT_EQ(200, Words(EClass::C, *d, 0, 0)[0]);   // first tile part
    EXPECT_EQ(200, Words(EClass::C, *d, 299, 0)[0]); // second
    EXPECT_EQ(200, Words(EClass::C, *d, 0, 199)[0]); // third: done, then the cancel
    EXPECT_EQ(100, Words(EClass::C, *d, 299, 199)[0]);
}
