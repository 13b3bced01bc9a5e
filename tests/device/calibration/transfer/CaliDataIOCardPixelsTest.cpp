// Pixel images of whole cards: the signed fixed-point and virtual-pixel
// golden bytes, the markers of every builder at the start of the area and
// per module, images packed without row checks, and the refusals that must
// leave the caller's images as they were.
#include "CoefImageFixture.h"

#include "support/AssertCapture.h"

#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using coeftest::Hex;
using coeftest::ImageFixture;
using coeftest::Images;
using coeftest::Marker;
using coeftest::PatternMarker;
using coeftest::ModuleEntry;

namespace {

// The object kinds of the builders.
enum class EKind { Bright, Chroma, VirtualBright, VirtualChroma };

// A builder of the card-level family, on the scratch arrays of a fixture.
struct Builder {
    const char* name;
    EKind kind;
    bool twoImages;
    std::function<int32_t(CaliDataIO&, SCoefBufPair&, bool nullScratch, const SRect&, bool useModuleLayout)> build;
};

std::vector<Builder> Builders()
{
    // Scratch arrays big enough for every area used below.
    static std::vector<S3WordCoef> s3(256);
    static std::vector<S4WordCoef> s4(256);
    static std::vector<S9WordCoef> s9(256);
    static std::vector<S12WordCoef> s12(256);
    return {
        {"chroma word", EKind::Chroma, true,
         [](CaliDataIO& io, SCoefBufPair& p, bool n, const SRect& a, bool m) {
             return io.BuildChromaWordPixels(p, n ? nullptr : s9.data(), a, m);
         }},
        {"bright word", EKind::Bright, false,
         [](CaliDataIO& io, SCoefBufPair& p, bool n, const SRect& a, bool m) {
             return io.BuildBrightWordPixels(p, n ? nullptr : s3.data(), a, m, false);
         }},
        {"bright fixed", EKind::Bright, false,
         [](CaliDataIO& io, SCoefBufPair& p, bool n, const SRect& a, bool m) {
             return io.BuildBrightWordPixels(p, n ? nullptr : s3.data(), a, m, true);
         }},
        {"virtual chroma", EKind::VirtualChroma, true,
         [](CaliDataIO& io, SCoefBufPair& p, bool n, const SRect& a, bool m) {
             return io.BuildVirtualChromaPixels(p, n ? nullptr : s12.data(), a, m);
         }},
        {"virtual bright", EKind::VirtualBright, false,
         [](CaliDataIO& io, SCoefBufPair& p, bool n, const SRect& a, bool m) {
             return io.BuildVirtualBrightPixels(p, n ? nullptr : s4.data(), a, m);
         }},
        {"chroma byte", EKind::Chroma, true,
         [](CaliDataIO& io, SCoefBufPair& p, bool n, const SRect& a, bool m) {
             return io.BuildChromaBytePixels(p, n ? nullptr : s9.data(), a, m);
         }},
        {"bright byte", EKind::Bright, false,
         [](CaliDataIO& io, SCoefBufPair& p, bool n, const SRect& a, bool m) {
             return io.BuildBrightBytePixels(p, n ? nullptr : s3.data(), a, m);
         }},
    };
}

// A fixture of the builder's kind, its area 0..w x 0..h of zero coefficients.
std::unique_ptr<ImageFixture> ZeroFixture(EKind kind, int32_t w, int32_t h)
{
    const bool chroma = kind == EKind::Chroma || kind == EKind::VirtualChroma;
    const bool isVirtual = kind == EKind::VirtualBright || kind == EKind::VirtualChroma;
    auto s = std::make_unique<ImageFixture>(chroma, isVirtual, w, h);
    const size_t n = size_t(w) * size_t(h);
    switch (kind) {
    case EKind::Bright:
        EXPECT_EQ(0, s->Coef().SetBrightCoefData(0, 0, w, h, std::vector<S3WordCoef>(n, S3WordCoef{}).data()));
        break;
    case EKind::Chroma:
        EXPECT_EQ(0, s->Coef().SetChromaCoefData(0, 0, w, h, std::vector<S9WordCoef>(n, S9WordCoef{}).data()));
        break;
    case EKind::VirtualBright:
        EXPECT_EQ(0, s->Coef().SetVirtualBrightCoefData(0, 0, w, h, std::vector<S4WordCoef>(n, S4WordCoef{}).data()));
        break;
    case EKind::VirtualChroma:
        EXPECT_EQ(0,
                  s->Coef().SetVirtualChromaCoefData(0, 0, w, h, std::vector<S12WordCoef>(n, S12WordCoef{}).data()));
        break;
    }
    return s;
}

size_t PixelBytes(const Builder& b) { return std::string(b.name).find("byte") != std::string::npos ? 4 : 8; }

// Marker patterns by position: '0' none, '1' 01, '2' 10, '3' 11, 'o' option.
const char* Pattern(const std::string& name)
{
    if (name == "chroma word")
        return "111o0000";
    if (name == "bright word")
        return "101o0000";
    if (name == "virtual chroma")
        return "111o0010";
    if (name == "virtual bright")
        return "101o0010";
    if (name == "chroma byte")
        return "331o3300";
    return "221o2200"; // bright byte
}

} // namespace

// The signed fixed-point form through the builder: four bytes a pixel,
// packed without row checks and without any marker, even on pixel 0.
TEST(CaliDataIOCardPixels, FixedPointForm)
{
    ImageFixture s(false, false, 4, 2);
    const S3WordCoef px[2] = {{{0, 65535, 49151}}, {{32767, 32768, 16384}}};
    ASSERT_EQ(0, s.Coef().SetBrightCoefData(1, 1, 2, 1, px));
    s.AddModuleRecord({ModuleEntry(0, 0, 1, 1)});
    s.io->SetTransferOption(1);
    std::vector<S3WordCoef> scratch(2);
    Images img(12);
    ASSERT_EQ(0, s.io->BuildBrightWordPixels(img.pair, scratch.data(), SRect{1, 1, 3, 2}, true, true));
    EXPECT_EQ("24 07 00 DF 00 00 03 21 A5 A5 A5 A5", Hex(img.pair.first, 12));
}

// Virtual pixels of neutral records: the clamped 12- and 11-bit terms, the
// marker of pixel 0, and a zero byte 4 and zero low bits of byte 3 in the
// brightness form.
TEST(CaliDataIOCardPixels, VirtualNeutralPixels)
{
    {
        ImageFixture s(true, true, 4, 4);
        ASSERT_EQ(0, s.Coef().SetVirtualChromaCoefData(0, 0, 1, 1, &kNeutral12WordCoef));
        std::vector<S12WordCoef> scratch(1);
        Images img(16);
        ASSERT_EQ(0, s.io->BuildVirtualChromaPixels(img.pair, scratch.data(), SRect{0, 0, 1, 1}, false));
        EXPECT_EQ("FF FF FF 40 00 3F FF FF", Hex(img.pair.first, 8));
        EXPECT_EQ("00 00 00 00 00 00 00 00", Hex(img.pair.second, 8));
        EXPECT_EQ(0xA5, img.pair.first[8]);
    }
    {
        ImageFixture s(false, true, 4, 4);
        const std::vector<S4WordCoef> full(2, kNeutral4WordCoef);
        ASSERT_EQ(0, s.Coef().SetVirtualBrightCoefData(0, 0, 2, 1, full.data()));
        s.io->SetTransferOption(2);
        std::vector<S4WordCoef> scratch(2);
        Images img(16);
        ASSERT_EQ(0, s.io->BuildVirtualBrightPixels(img.pair, scratch.data(), SRect{0, 0, 2, 1}, false));
        EXPECT_EQ("FF FF FF 40 00 3F FF FF FF FF FF 00 00 3F FF FF", Hex(img.pair.first, 16));
        EXPECT_EQ(0xA5, img.pair.second[0]);
    }
}

// Without a module layout the markers fall on pixels 0 to 6 of the area: in
// an area 2 wide, rows 0 to 3; nothing after them. A module-path send whose
// store gives no layout marks the same way.
TEST(CaliDataIOCardPixels, MarkersAtTheStartOfTheArea)
{
    for (const Builder& b : Builders()) {
        if (std::string(b.name) == "bright fixed")
            continue;
        for (bool modulePath : {false, true}) {
            auto s = ZeroFixture(b.kind, 2, 6);
            if (modulePath)
                s->AddModuleRecord({ModuleEntry(0, 0, 0, 2)}); // no width: no layout
            const size_t pixel = PixelBytes(b);
            const std::string pattern = Pattern(b.name);
            for (uint8_t option : {5, 6, 7}) {
                s->io->SetTransferOption(option);
                Images img(12 * pixel + 4);
                ASSERT_EQ(0, b.build(*s->io, img.pair, false, SRect{0, 0, 2, 6}, modulePath)) << b.name;
                for (size_t i = 0; i < 12; ++i) {
                    const uint32_t want = i < 8 ? PatternMarker(pattern[i], option) : 0;
                    EXPECT_EQ(want, Marker(img.pair.first[i * pixel + 3]))
                        << b.name << " pixel " << i << " option " << int(option);
                    if (b.twoImages) {
                        EXPECT_EQ(0u, Marker(img.pair.second[i * pixel + 3])) << b.name;
                    }
                }
                EXPECT_EQ("A5 A5 A5 A5", Hex(img.pair.first + 12 * pixel, 4)) << b.name << ": no row checks";
            }
        }
    }
}

// With a module layout the first row of every band of mh rows carries the
// pattern at every module's columns; the rows between carry none.
TEST(CaliDataIOCardPixels, MarkersPerModule)
{
    const struct {
        int32_t mw;
        int32_t mh;
    } layouts[] = {{4, 2}, {8, 3}};
    for (const Builder& b : Builders()) {
        if (std::string(b.name) == "bright fixed")
            continue;
        for (const auto& layout : layouts) {
            auto s = ZeroFixture(b.kind, 16, 6);
            s->AddModuleRecord({ModuleEntry(0, 0, layout.mw, layout.mh), ModuleEntry(0, 0, 1, 1)});
            s->io->SetTransferOption(7);
            const size_t pixel = PixelBytes(b);
            const std::string pattern = Pattern(b.name);
            Images img(16 * 6 * pixel);
            ASSERT_EQ(0, b.build(*s->io, img.pair, false, SRect{0, 0, 16, 6}, true)) << b.name;
            for (int r = 0; r < 6; ++r) {
                for (int x = 0; x < 16; ++x) {
                    const int p = x % layout.mw;
                    const uint32_t want = r % layout.mh == 0 && p < 8 ? PatternMarker(pattern[size_t(p)], 7) : 0;
                    EXPECT_EQ(want, Marker(img.pair.first[(size_t(r) * 16 + size_t(x)) * pixel + 3]))
                        << b.name << " layout " << layout.mw << "x" << layout.mh << " row " << r << " column " << x;
                }
            }
            // The same builder without the module path ignores the layout.
            Images flat(16 * 6 * pixel);
            ASSERT_EQ(0, b.build(*s->io, flat.pair, false, SRect{0, 0, 16, 6}, false)) << b.name;
            EXPECT_EQ(0u, Marker(flat.pair.first[16 * 2 * pixel + 3])) << b.name;
        }
    }
}

// Refusals and failing reads: the result code, and the images untouched.
TEST(CaliDataIOCardPixels, RefusalsLeaveImagesUntouched)
{
    tqtest::AssertCapture reports; // missing tiles of the failing reads are reported
    const SRect inside{0, 0, 4, 4};
    for (const Builder& b : Builders()) {
        auto s = ZeroFixture(b.kind, 8, 8);
        Images img(4 * 4 * 8);
        const int32_t failed = b.build(*s->io, img.pair, false, SRect{260, 0, 262, 2}, false);
        EXPECT_LT(failed, 0) << b.name;
        EXPECT_NE(hvn::E_BAD_ARG, failed) << b.name;
        EXPECT_TRUE(img.Untouched()) << b.name;
        EXPECT_EQ(hvn::E_NULL_ARG, b.build(*s->io, img.pair, true, inside, false)) << b.name;
        EXPECT_EQ(hvn::E_BAD_ARG, b.build(*s->io, img.pair, false, SRect{3, 3, 1, 5}, false)) << b.name;
        uint8_t* first = img.pair.first;
        img.pair.first = nullptr;
        EXPECT_EQ(hvn::E_NULL_ARG, b.build(*s->io, img.pair, false, inside, false)) << b.name;
        img.pair.first = first;
        EXPECT_TRUE(img.Untouched()) << b.name;
        uint8_t* second = img.pair.second;
        img.pair.second = nullptr;
        EXPECT_EQ(b.twoImages ? hvn::E_NULL_ARG : 0, b.build(*s->io, img.pair, false, inside, false)) << b.name;
        img.pair.second = second;
        if (b.twoImages) {
            EXPECT_TRUE(img.Untouched()) << b.name;
        }
        // No coefficient object.
        s->io->AttachBrightCoef(0, nullptr);
        Images none(4 * 4 * 8);
        EXPECT_EQ(hvn::E_NULL_ARG, b.build(*s->io, none.pair, false, inside, false)) << b.name;
        EXPECT_TRUE(none.Untouched()) << b.name;
    }
    EXPECT_GT(reports.Count(), 0u);
}
