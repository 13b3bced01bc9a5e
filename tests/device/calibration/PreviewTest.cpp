// Preview rendering of the coefficient classes: raw packing of the words,
// the colour a reference pixel takes, the rendered area, mask and gradient
// previews, refusals, progress, and coefficients that never change.
#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/CoefMask.h"
#include "TQHVNDevice/GradientCoef.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

#include "CoefClasses.h"
#include "support/AssertCapture.h"
#include "support/RecordingProgressSink.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using tqtest::AssertCapture;
using tqtest::CRecordingProgressSink;
using namespace coefclasses;

namespace {

const EClass kPreviewClasses[] = {EClass::B, EClass::C, EClass::VB, EClass::VC};
bool IsMatrix(EClass k) { return k == EClass::C || k == EClass::VC; }

void Fill(EClass k, CColorCorrectCoef& c, int32_t width, int32_t height, const std::vector<uint16_t>& words)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            SetWords(k, c, x, y, words);
}

// A raw rendering of one pixel at (0, 0): the 32-bit pixel of the gain
// classes, or the two 64-bit pixels of the matrix classes.
struct SRaw {
    uint64_t image = 0;
    uint64_t image2 = 0;
};
SRaw RawAt00(EClass k, CColorCorrectCoef& c, bool mask, uint8_t maskByte, bool flagA = true)
{
    uint32_t image32 = 0;
    uint64_t image64 = 0, image2 = 0;
    void* image = IsMatrix(k) ? static_cast<void*>(&image64) : static_cast<void*>(&image32);
    int32_t rc = 0;
    if (mask) {
        const SCoefMask m{&maskByte, nullptr};
        rc = c.RenderMaskPreview(&m, 0, 0, 0, 0, 1, 1, 1, image, &image2, 1, 1, flagA, false, true);
    } else {
        rc = c.RenderPreview(0, 0, 0, 0, 1, 1, 1, image, &image2, 1, 1, false, true);
    }
    EXPECT_EQ(0, rc);
    return IsMatrix(k) ? SRaw{image64, image2} : SRaw{image32, 0};
}

// One colour rendering of (0, 0, w, h) into a w x h image whose first pixel is the reference.
std::vector<uint32_t> Colour(CColorCorrectCoef& c, int32_t w, int32_t h, uint32_t reference)
{
    std::vector<uint32_t> image(size_t(w) * size_t(h), 0);
    image[0] = reference;
    EXPECT_EQ(0, c.RenderPreview(0, 0, 0, 0, w, h, 1, image.data(), nullptr, w, h, false, false));
    return image;
}

} // namespace

// The raw packings, the green each rendering chooses, and the mask byte where one is shown.
TEST(Preview, RawPacking)
{
    auto b = Sized(EClass::B, 1, 1);
    SetWords(EClass::B, *b, 0, 0, {0x1234, 0xABCD, 0xFF00});
    EXPECT_EQ(0xFF12ABFFu, RawAt00(EClass::B, *b, false, 0).image);
    EXPECT_EQ(0x5A12ABFFu, RawAt00(EClass::B, *b, true, 0x5A).image);

    auto c = Sized(EClass::C, 1, 1);
    SetWords(EClass::C, *c, 0, 0, {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999});
    SRaw raw = RawAt00(EClass::C, *c, false, 0);
    EXPECT_EQ(0x1155222233334444u, raw.image);
    EXPECT_EQ(0x9900666677778888u, raw.image2);
    raw = RawAt00(EClass::C, *c, true, 0x5A);
    EXPECT_EQ(0x1155222233334444u, raw.image);
    EXPECT_EQ(0x995A666677778888u, raw.image2);

    // The virtual classes show the second green in RenderPreview when asked,
    // the mask preview always the first.
    auto vb = Sized(EClass::VB, 1, 1);
    SetWords(EClass::VB, *vb, 0, 0, {0x1234, 0x5678, 0x9ABC, 0xDEF0});
    EXPECT_EQ(0xFF1256DEu, RawAt00(EClass::VB, *vb, false, 0).image);
    vb->SetShowSecondGreen(true);
    EXPECT_EQ(0xFF129ADEu, RawAt00(EClass::VB, *vb, false, 0).image);
    EXPECT_EQ(0x5A1256DEu, RawAt00(EClass::VB, *vb, true, 0x5A).image);

    auto vc = Sized(EClass::VC, 1, 1);
    SetWords(EClass::VC, *vc, 0, 0,
             {0x1010, 0x2121, 0x3232, 0x4343, 0x5454, 0x6565, 0x7676, 0x8787, 0x9898, 0xA9A9, 0xBABA, 0xCBCB});
    raw = RawAt00(EClass::VC, *vc, false, 0);
    EXPECT_EQ(0x1065212143435454u, raw.image);
    EXPECT_EQ(0xCB0087879898A9A9u, raw.image2);
    vc->SetShowSecondGreen(true);
    raw = RawAt00(EClass::VC, *vc, false, 0);
    EXPECT_EQ(0x1076323243435454u, raw.image);
    EXPECT_EQ(0xCB0087879898BABAu, raw.image2);
    raw = RawAt00(EClass::VC, *vc, true, 0x5A);
    EXPECT_EQ(0x1065212143435454u, raw.image);
    EXPECT_EQ(0xCB5A87879898A9A9u, raw.image2);
}

// Colour mode: each output channel is what the coefficients make of the
// reference channels, through the secondary gamma curves the rendering
// loads when nothing has.
TEST(Preview, ColourMode)
{
    auto b = Sized(EClass::B, 16, 8);
    EXPECT_FALSE(b->IsSecondaryGammaLoaded());
    EXPECT_EQ(std::vector<uint32_t>(16 * 8, 0x80FFFFFFu), Colour(*b, 16, 8, 0x80FFFFFFu));
    EXPECT_TRUE(b->IsSecondaryGammaLoaded());

    struct Case {
        EClass k;
        std::vector<uint16_t> words;
        bool secondGreen;
        uint32_t reference;
        uint32_t want;
    } const cases[] = {
        {EClass::B, {65535, 0, 65535}, false, 0xFF808080u, 0xFF800080u},
        // Output green takes the reference's red.
        {EClass::C, {0, 65535, 0, 0, 0, 0, 0, 0, 0}, false, 0xFF800000u, 0xFF008000u},
        {EClass::C, {65535, 0, 0, 0, 65535, 0, 0, 0, 65535}, false, 0x40806040u, 0x40806040u},
        {EClass::VB, {65535, 0, 65535, 65535}, false, 0xFF808080u, 0xFF800080u},
        {EClass::VB, {65535, 0, 65535, 65535}, true, 0xFF808080u, 0xFF808080u},
        {EClass::VC, {65535, 0, 0, 0, 0, 65535, 65535, 0, 0, 0, 0, 65535}, false, 0x11806040u, 0x11806040u},
        // Green output from the second green column only.
        {EClass::VC, {0, 0, 65535, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0xFF800000u, 0xFF000000u},
        {EClass::VC, {0, 0, 65535, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 0xFF800000u, 0xFF008000u},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(Name(t.k)) + (t.secondGreen ? " second green" : ""));
        auto c = Sized(t.k, 2, 1);
        Fill(t.k, *c, 2, 1, t.words);
        c->SetShowSecondGreen(t.secondGreen);
        EXPECT_EQ(t.want, Colour(*c, 2, 1, t.reference)[1]);
    }

    // The reference pixel must lie inside the image.
    std::vector<uint32_t> image(16, 7);
    EXPECT_EQ(int32_t(0xE0830000), b->RenderPreview(1, 0, 0, 0, 4, 4, 1, image.data(), nullptr, 4, 4, false, false));
    EXPECT_EQ(int32_t(0xE0830000), b->RenderPreview(0, -4, 0, 0, 4, 4, 1, image.data(), nullptr, 4, 4, false, false));
    EXPECT_EQ(std::vector<uint32_t>(16, 7), image);
    EXPECT_EQ(0, b->RenderPreview(-3, -3, 0, 0, 4, 4, 1, image.data(), nullptr, 4, 4, false, false));
}

// The rendered area: the rectangle cut at the image's width and height in
// screen coordinates, at image entry (py - y) x imageWidth + (px - x);
// nothing else of the image is touched.
TEST(Preview, RenderedArea)
{
    auto b = Sized(EClass::B, 300, 10);
    std::vector<uint32_t> image(200 * 10 + 64, 0xDEADBEEFu);
    ASSERT_EQ(0, b->RenderPreview(0, 0, 0, 0, 300, 10, 1, image.data(), nullptr, 200, 10, false, true));
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_EQ(i < 2000 ? 0xFFFFFFFFu : 0xDEADBEEFu, image[i]) << i;

    for (EClass k : kPreviewClasses) {
        SCOPED_TRACE(Name(k));
        auto c = Sized(k, 100, 100);
        std::vector<uint64_t> wide(100 * 100, 1), wide2(100 * 100, 1);
        ASSERT_EQ(0, c->RenderPreview(0, 0, 10, 0, 20, 5, 1, wide.data(), wide2.data(), 100, 100, false, true));
        if (IsMatrix(k)) {
            for (size_t i = 0; i < wide.size(); ++i) {
                const bool inside = i % 100 < 20 && i / 100 < 5;
                ASSERT_EQ(inside, wide[i] != 1) << i;
                ASSERT_EQ(inside, wide2[i] != 1) << i;
            }
        } else {
            const uint32_t* narrow = reinterpret_cast<const uint32_t*>(wide.data());
            for (size_t i = 0; i < 100 * 100; ++i) {
                const bool inside = i % 100 < 20 && i / 100 < 5;
                ASSERT_EQ(inside, narrow[i] != (i % 2 == 0 ? 1u : 0u)) << i;
            }
            EXPECT_EQ(std::vector<uint64_t>(100 * 100, 1), wide2);
        }
    }

    // The cut is measured from the rectangle: one far from the screen origin
    // fills the image as one at the origin does.
    auto far = Sized(EClass::B, 600, 300);
    std::vector<uint32_t> rect(40 * 30 + 16, 0xDEADBEEFu);
    ASSERT_EQ(0, far->RenderPreview(0, 0, 500, 250, 80, 80, 1, rect.data(), nullptr, 40, 30, false, true));
    for (size_t i = 0; i < rect.size(); ++i)
        ASSERT_EQ(i < 1200 ? 0xFFFFFFFFu : 0xDEADBEEFu, rect[i]) << i;

    // A rectangle beyond the object, or before the screen, reaches missing
    // tiles: reported, skipped, still 0.
    auto small = Sized(EClass::B, 10, 10);
    std::vector<uint32_t> img(300 * 4, 5);
    AssertCapture cap;
    EXPECT_EQ(0, small->RenderPreview(0, 0, 0, 0, 300, 4, 1, img.data(), nullptr, 300, 4, false, true));
    EXPECT_TRUE(HasMessage(cap, "0"));
    EXPECT_EQ(0xFFFFFFFFu, img[255]);
    EXPECT_EQ(5u, img[256]);
    // Far edges past the 32-bit range are no trouble.
    img.assign(img.size(), 5);
    EXPECT_EQ(0, small->RenderPreview(0, 0, INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX, 1, img.data(), nullptr,
                                      300, 4, false, true));
    EXPECT_EQ(std::vector<uint32_t>(img.size(), 5), img);
    EXPECT_EQ(0, small->RenderPreview(0, 0, -2, -1, 4, 4, 1, img.data(), nullptr, 300, 4, false, true));
    for (size_t i = 0; i < img.size(); ++i) {
        const bool onScreen = i / 300 >= 1 && i / 300 < 4 && i % 300 >= 2 && i % 300 < 4;
        ASSERT_EQ(onScreen ? 0xFFFFFFFFu : 5u, img[i]) << i;
    }
}

// Mask previews: the mask alone, gained colours (chroma gains apply to
// every pixel, 128 included), and a mask record without a mask.
TEST(Preview, MaskPreview)
{
    // Mask only, chroma: bits 48-55 of image2, nothing else; no image needed.
    auto c = Sized(EClass::C, 4, 2);
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    const SCoefMask mask{bytes.data(), nullptr};
    std::vector<uint64_t> image2(8, 0x1122334455667788u);
    ASSERT_EQ(0, c->RenderMaskPreview(&mask, 0, 0, 0, 0, 4, 2, 1, nullptr, image2.data(), 4, 2, false, false, true));
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(0x1100334455667788u | uint64_t(bytes[i]) << 48, image2[i]);

    // Mask only, gains: the alpha byte.
    auto vb = Sized(EClass::VB, 4, 2);
    std::vector<uint32_t> image(8, 0x00ABCDEFu);
    ASSERT_EQ(0, vb->RenderMaskPreview(&mask, 0, 0, 0, 0, 4, 2, 1, image.data(), nullptr, 4, 2, false, false, true));
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(0x00ABCDEFu | uint32_t(bytes[i]) << 24, image[i]);

    // Colour mode of the gain classes: factors min(1, word x g / 65535).
    std::vector<float> gains(256, 1.0f);
    gains[1] = 0.0f;
    gains[2] = 2.0f;
    std::vector<uint8_t> halves = {1, 2};
    const SCoefMask gained{halves.data(), gains.data()};
    auto b = Sized(EClass::B, 2, 1);
    Fill(EClass::B, *b, 2, 1, {40000, 40000, 40000});
    std::vector<uint32_t> colour = {0xFFFFFFFFu, 0};
    ASSERT_EQ(0, b->RenderMaskPreview(&gained, 0, 0, 0, 0, 2, 1, 1, colour.data(), nullptr, 2, 1, false, false, false));
    EXPECT_EQ((std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu}), colour);

    // Colour mode of the matrix classes: the gain of 128 applies too.
    gains[128] = 0.0f;
    std::vector<uint8_t> neutral(2, 128);
    const SCoefMask dark{neutral.data(), gains.data()};
    for (EClass k : {EClass::C, EClass::VC}) {
        auto m = Sized(k, 2, 1);
        colour = {0xFF808080u, 0};
        ASSERT_EQ(0, m->RenderMaskPreview(&dark, 0, 0, 0, 0, 2, 1, 1, colour.data(), nullptr, 2, 1, false, false,
                                          false));
        EXPECT_EQ((std::vector<uint32_t>{0xFF000000u, 0xFF000000u}), colour) << Name(k);
    }

    // No mask in the record: reported, nothing rendered, still 0.
    const SCoefMask empty{nullptr, gains.data()};
    image.assign(8, 9);
    AssertCapture cap;
    EXPECT_EQ(0, vb->RenderMaskPreview(&empty, 0, 0, 0, 0, 4, 2, 1, image.data(), nullptr, 4, 2, true, false, true));
    EXPECT_TRUE(HasMessage(cap, "0"));
    EXPECT_EQ(std::vector<uint32_t>(8, 9), image);
    // Colour mode needs the gains.
    const SCoefMask noGains{bytes.data(), nullptr};
    EXPECT_EQ(int32_t(0xE0830000),
              vb->RenderMaskPreview(&noGains, 0, 0, 0, 0, 4, 2, 1, image.data(), nullptr, 4, 2, false, false, false));
}

// The gradient preview shows what applying the gradient would store, in
// both modes, without storing it; raw without coefficients renders nothing.
TEST(Preview, GradientPreviewMatchesApplying)
{
    for (EClass k : {EClass::B, EClass::C}) {
        SCOPED_TRACE(Name(k));
        auto c = Sized(k, 300, 200);
        Fill(k, *c, 300, 200, k == EClass::B ? std::vector<uint16_t>{0x8000, 0x8000, 0x8000}
                                             : std::vector<uint16_t>{0x8000, 0, 0, 0, 0x8000, 0, 0, 0, 0x8000});
        const std::vector<uint16_t> before = Snapshot(k, *c, 300, 200);
        CGradientCoef g = FlatGradient(250, 100, 20, 40, 0, 0.1f);

        // Raw and colour renderings of the rectangle (240, 90, 40, 60).
        const size_t n = 40 * 60;
        std::vector<uint64_t> rawA(n, 0), rawA2(n, 0), rawB(n, 0), rawB2(n, 0);
        std::vector<uint32_t> colA(n, 0), colB(n, 0);
        colA[0] = colB[0] = 0xFFC0C0C0u;
        ASSERT_EQ(0, c->RenderGradientPreview(&g, 240, 90, 240, 90, 40, 60, 1, rawA.data(), rawA2.data(), 40, 60,
                                              true, true));
        ASSERT_EQ(0, c->RenderGradientPreview(&g, 240, 90, 240, 90, 40, 60, 1, colA.data(), nullptr, 40, 60, false,
                                              false));
        EXPECT_EQ(before, Snapshot(k, *c, 300, 200));
        std::vector<uint64_t> plain(n, 0), plain2(n, 0);
        ASSERT_EQ(0, c->RenderPreview(240, 90, 240, 90, 40, 60, 1, plain.data(), plain2.data(), 40, 60, false, true));
        EXPECT_NE(plain, rawA);

        std::vector<uint64_t> untouched(n, 3);
        ASSERT_EQ(0, c->RenderGradientPreview(&g, 240, 90, 240, 90, 40, 60, 1, untouched.data(), untouched.data(), 40,
                                              60, false, true));
        EXPECT_EQ(std::vector<uint64_t>(n, 3), untouched);
        EXPECT_TRUE(c->IsPreviewDone());

        ASSERT_EQ(0, c->ApplyGradient(&g));
        ASSERT_EQ(0, c->RenderPreview(240, 90, 240, 90, 40, 60, 1, rawB.data(), rawB2.data(), 40, 60, false, true));
        ASSERT_EQ(0, c->RenderPreview(240, 90, 240, 90, 40, 60, 1, colB.data(), nullptr, 40, 60, false, false));
        EXPECT_EQ(rawB, rawA);
        EXPECT_EQ(rawB2, rawA2);
        EXPECT_EQ(colB, colA);
    }
    CGradientCoef g = FlatGradient(0, 0, 2, 2, 0, 0.1f);
    for (EClass k : {EClass::VB, EClass::VC}) {
        auto c = Sized(k, 2, 2);
        std::vector<uint64_t> image(4, 0), image2(4, 0);
        EXPECT_EQ(int32_t(0xE0830003),
                  c->RenderGradientPreview(&g, 0, 0, 0, 0, 2, 2, 1, image.data(), image2.data(), 2, 2, true, true));
    }
}

// Every refusal answers 0xE0830000, leaves the images alone and still ends
// with the rendering marked done; no preview ever changes a coefficient.
TEST(Preview, RefusalsAndUntouchedCoefficients)
{
    std::vector<uint8_t> bytes(64, 128);
    std::vector<float> gains(256, 1.0f);
    const SCoefMask mask{bytes.data(), gains.data()};
    CGradientCoef g = FlatGradient(0, 0, 4, 4, 0, 0.1f);
    for (EClass k : kPreviewClasses) {
        SCOPED_TRACE(Name(k));
        auto c = Sized(k, 8, 8);
        const std::vector<uint16_t> before = Snapshot(k, *c, 8, 8);
        std::vector<uint64_t> image(64, 2), image2(64, 2);
        void* i1 = image.data();
        void* i2 = image2.data();
        using Render = std::function<int32_t(CColorCorrectCoef&)>;
        struct Case {
            const char* name;
            Render call;
        } const cases[] = {
            {"width 0", [&](CColorCorrectCoef& o) { return o.RenderPreview(0, 0, 0, 0, 0, 4, 1, i1, i2, 8, 8, false, true); }},
            {"height 0", [&](CColorCorrectCoef& o) { return o.RenderPreview(0, 0, 0, 0, 4, 0, 1, i1, i2, 8, 8, false, true); }},
            {"reserved 0", [&](CColorCorrectCoef& o) { return o.RenderPreview(0, 0, 0, 0, 4, 4, 0, i1, i2, 8, 8, false, true); }},
            {"image width 0", [&](CColorCorrectCoef& o) { return o.RenderPreview(0, 0, 0, 0, 4, 4, 1, i1, i2, 0, 8, false, true); }},
            {"image height -1", [&](CColorCorrectCoef& o) { return o.RenderPreview(0, 0, 0, 0, 4, 4, 1, i1, i2, 8, -1, false, true); }},
            {"no image", [&](CColorCorrectCoef& o) { return o.RenderPreview(0, 0, 0, 0, 4, 4, 1, nullptr, i2, 8, 8, false, true); }},
            {"no mask record", [&](CColorCorrectCoef& o) { return o.RenderMaskPreview(nullptr, 0, 0, 0, 0, 4, 4, 1, i1, i2, 8, 8, true, false, true); }},
            {"mask, no image", [&](CColorCorrectCoef& o) { return o.RenderMaskPreview(&mask, 0, 0, 0, 0, 4, 4, 1, nullptr, i2, 8, 8, true, false, true); }},
            {"mask, reference outside", [&](CColorCorrectCoef& o) { return o.RenderMaskPreview(&mask, 0, -8, 0, 0, 4, 4, 1, i1, i2, 8, 8, true, false, false); }},
        };
        for (const Case& t : cases) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(int32_t(0xE0830000), t.call(*c));
            EXPECT_TRUE(c->IsPreviewDone());
        }
        if (IsMatrix(k)) {
            EXPECT_EQ(int32_t(0xE0830000), c->RenderPreview(0, 0, 0, 0, 4, 4, 1, i1, nullptr, 8, 8, false, true));
            EXPECT_EQ(int32_t(0xE0830000),
                      c->RenderMaskPreview(&mask, 0, 0, 0, 0, 4, 4, 1, i1, nullptr, 8, 8, false, false, true));
        }
        if (k == EClass::B || k == EClass::C) {
            EXPECT_EQ(int32_t(0xE0830000),
                      c->RenderGradientPreview(nullptr, 0, 0, 0, 0, 4, 4, 1, i1, i2, 8, 8, true, true));
            EXPECT_EQ(int32_t(0xE0830000), c->RenderGradientPreview(&g, 0, 0, 0, 0, 4, -4, 1, i1, i2, 8, 8, true, true));
        }
        EXPECT_EQ(std::vector<uint64_t>(64, 2), image);
        EXPECT_EQ(std::vector<uint64_t>(64, 2), image2);

        // Every mode that renders, once each.
        image[0] = 0xFF808080u;
        for (bool raw : {false, true}) {
            ASSERT_EQ(0, c->RenderPreview(0, 0, 0, 0, 8, 8, 1, i1, i2, 8, 8, false, raw));
            for (bool flag : {false, true})
                ASSERT_EQ(0, c->RenderMaskPreview(&mask, 0, 0, 0, 0, 8, 8, 1, i1, i2, 8, 8, flag, false, raw));
            if (k == EClass::B || k == EClass::C) {
                ASSERT_EQ(0, c->RenderGradientPreview(&g, 0, 0, 0, 0, 8, 8, 1, i1, i2, 8, 8, true, raw));
            }
            image[0] = 0xFF808080u;
        }
        EXPECT_TRUE(c->IsPreviewDone());
        EXPECT_EQ(before, Snapshot(k, *c, 8, 8));
    }
}

// The long renderings (raw for the gain classes, colour for the matrix
// classes) report from the first tile part on and pause 10 ms for the
// receiver; the others report nothing.
TEST(Preview, ProgressOfTheLongRenderings)
{
    for (EClass k : kPreviewClasses) {
        for (bool raw : {false, true}) {
            SCOPED_TRACE(std::string(Name(k)) + (raw ? " raw" : " colour"));
            auto c = Sized(k, 300, 200);
            CRecordingProgressSink sink;
            SProgressRange range;
            range.id1 = 3;
            range.pSink = &sink;
            c->SetProgress(&range);
            tq::VirtualClock clock;
            tq::ScopedClock scoped(&clock);
            std::vector<uint64_t> image(300 * 200, 0), image2(300 * 200, 0);
            image[0] = 0xFF808080u;
            ASSERT_EQ(0, c->RenderPreview(0, 0, 0, 0, 300, 200, 1, image.data(), image2.data(), 300, 200, false, raw));
            const bool reports = raw != IsMatrix(k);
            EXPECT_EQ(reports ? std::vector<float>{0.0f} : std::vector<float>{}, sink.Progress());
            EXPECT_EQ(reports ? 10000 : 0, clock.TotalSleptUs());
        }
    }
}
