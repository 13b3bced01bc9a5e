// The blocks an LED module keeps in its flash, seen from the module side:
// every pixel layout a module holds, built by its image builder for one
// module of 7 x 2 pixels and compared whole (pixels, markers, row checks)
// with the layout worked out here from the module's own description.
#include "CoefImageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using coeftest::Crc;
using coeftest::Hex;
using coeftest::ImageFixture;
using coeftest::ModuleEntry;

namespace {

constexpr int32_t kW = 7;
constexpr int32_t kH = 2;
constexpr uint8_t kOption = 1; // the module's transfer option: 0 or 1, in bit 6

// Coefficient words of the module, spread over the whole range.
uint16_t Word(int pixel, int k)
{
    uint32_t v = uint32_t(pixel) * 2654435761u + uint32_t(k) * 40503u + 12345u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return uint16_t(v);
}

int Round(float x) { return int(std::round(x)); }
int B8(uint16_t v) { return Round(float(v) / 257.0f); }
int Six(uint16_t v) { return Round(float(v) / 1040.238f); }
int Legacy(uint16_t v) { return int(std::trunc(float(v) / 65535.0f * 63.0f + 0.5f)); }
int Cap63(int v) { return v > 63 ? 63 : v; }

// One layout: bytes a pixel, the pixel bytes of plane 1 and 2 (markers
// left out), and the marker byte value of each pixel index.
struct Layout {
    const char* name;
    size_t P;
    bool twoPlanes;
    std::function<void(const uint16_t* w, uint8_t* p1, uint8_t* p2)> pixel;
    std::vector<uint8_t> markers; // by pixel index; beyond: 0
    std::function<int32_t(ImageFixture&, SCoefBufPair&)> build;
    bool chroma;
    bool wordCards;
    bool moduleRecord;
};

// The whole expected block: rows of pixels, each row closed by its CRC-32.
std::vector<uint8_t> Block(const Layout& l, int plane, const std::vector<std::vector<uint16_t>>& words)
{
    std::vector<uint8_t> out;
    for (int r = 0; r < kH; ++r) {
        std::vector<uint8_t> row;
        for (int x = 0; x < kW; ++x) {
            const int i = r * kW + x;
            uint8_t p1[8] = {};
            uint8_t p2[8] = {};
            l.pixel(words[size_t(i)].data(), p1, p2);
            // The card layouts keep the marker in their last byte, the others in byte 3.
            const size_t markerByte = std::string(l.name).rfind("card", 0) == 0 ? l.P - 1 : 3;
            if (size_t(i) < l.markers.size())
                p1[markerByte] |= l.markers[size_t(i)];
            const uint8_t* p = plane == 1 ? p1 : p2;
            row.insert(row.end(), p, p + l.P);
        }
        const uint32_t crc = Crc(row.data(), row.size());
        for (int k = 0; k < 4; ++k)
            row.push_back(uint8_t(crc >> (8 * k)));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

// Each layout from its builder, byte for byte.
TEST(CoefModuleLayouts, EveryLayoutFromItsBuilder)
{
    const uint8_t opt = uint8_t(kOption << 6);
    std::vector<S3WordCoef> s3(kW * kH);
    std::vector<S9WordCoef> s9(kW * kH);
    const SRect area{0, 0, kW, kH};
    const auto card8 = [](const uint16_t* w, uint8_t* p, bool scaled) {
        // B, G, R big-endian, or 6-bit x 4 and a zero byte.
        const uint16_t v[3] = {w[2], w[1], w[0]};
        for (int k = 0; k < 3; ++k) {
            p[2 * k] = scaled ? uint8_t(Six(v[k]) * 4) : uint8_t(v[k] >> 8);
            p[2 * k + 1] = scaled ? 0 : uint8_t(v[k]);
        }
    };
    const std::vector<Layout> layouts = {
        {"8-bit brightness", 4, false,
         [](const uint16_t* w, uint8_t* p, uint8_t*) {
             p[0] = uint8_t(B8(w[2]));
             p[1] = uint8_t(B8(w[1]));
             p[2] = uint8_t(B8(w[0]));
         },
         {0x80, 0x80, 0x40, opt, 0x80, 0x80},
         [&](ImageFixture& s, SCoefBufPair& p) { return s.io->BuildBrightByteImage(p, s3.data(), area); }, false,
         false, false},
        {"14-bit brightness", 8, false,
         [](const uint16_t* w, uint8_t* p, uint8_t*) {
             for (int k = 0; k < 3; ++k) {
                 const uint16_t x14 = uint16_t(w[k] >> 2);
                 const int at = k == 0 ? 0 : 2 + 2 * k;
                 p[at] = uint8_t(x14 >> 8);
                 p[at + 1] = uint8_t(x14);
             }
         },
         {0x40, 0, 0x40, opt, 0, 0},
         [&](ImageFixture& s, SCoefBufPair& p) { return s.io->BuildBrightWordImage(p, s3.data(), area); }, false,
         false, false},
        {"8-bit chroma", 4, true,
         [](const uint16_t* m, uint8_t* p1, uint8_t* p2) {
             p1[0] = uint8_t(B8(m[8]));
             p1[1] = uint8_t(B8(m[4]));
             p1[2] = uint8_t(B8(m[0]));
             p1[3] = uint8_t(Cap63(B8(m[1])));
             const uint32_t v = uint32_t(Cap63(B8(m[7]))) | uint32_t(Cap63(B8(m[6]))) << 6 |
                                uint32_t(Cap63(B8(m[5]))) << 12 | uint32_t(Cap63(B8(m[3]))) << 18 |
                                uint32_t(Cap63(B8(m[2]))) << 24;
             for (int k = 0; k < 4; ++k)
                 p2[k] = uint8_t(v >> (8 * k));
         },
         {0xC0, 0xC0, 0x40, opt, 0xC0, 0xC0},
         [&](ImageFixture& s, SCoefBufPair& p) { return s.io->BuildChromaByteImages(p, s9.data(), area); }, true,
         false, false},
        {"14-bit chroma", 8, true,
         [](const uint16_t* m, uint8_t* p1, uint8_t* p2) {
             const auto v14 = [m](int e) { return uint16_t(m[e] >> 2); };
             const auto split = [](uint8_t* at, uint16_t v) {
                 at[0] = uint8_t(v >> 8); // high part: 6 bits
                 at[1] = uint8_t(v);
             };
             split(p1 + 0, v14(0));
             p1[2] = uint8_t(v14(2) >> 6); // m02: bits 13-6, then bits 5-0
             p1[3] = uint8_t(v14(2) & 0x3F);
             split(p1 + 4, v14(4));
             split(p1 + 6, v14(8));
             split(p2 + 0, v14(3));
             split(p2 + 2, v14(5));
             split(p2 + 4, v14(6));
             split(p2 + 6, v14(7));
             const uint16_t m01 = v14(1);
             p1[0] |= uint8_t(((m01 >> 12) & 3) << 6);
             p1[4] |= uint8_t(((m01 >> 10) & 3) << 6);
             p1[6] |= uint8_t(((m01 >> 8) & 3) << 6);
             p2[0] |= uint8_t(((m01 >> 6) & 3) << 6);
             p2[2] |= uint8_t(((m01 >> 4) & 3) << 6);
             p2[4] |= uint8_t(((m01 >> 2) & 3) << 6);
             p2[6] |= uint8_t((m01 & 3) << 6);
         },
         {0x40, 0x40, 0x40, opt},
         [&](ImageFixture& s, SCoefBufPair& p) { return s.io->BuildChromaWordImages(p, s9.data(), area); }, true,
         false, false},
        {"card layout 4-byte", 4, false,
         [](const uint16_t* w, uint8_t* p, uint8_t*) {
             p[0] = uint8_t(Six(w[2]));
             p[1] = uint8_t(Six(w[1]));
             p[2] = uint8_t(Six(w[0]));
         },
         {0x80, 0x80, 0x40, opt, 0x80, 0x80},
         [&](ImageFixture& s, SCoefBufPair& p) {
             return s.io->BuildBrightMarkedImage(p, s3.data(), area, false, false, false, false);
         },
         false, false, false},
        {"card layout 4-byte legacy", 4, false,
         [](const uint16_t* w, uint8_t* p, uint8_t*) {
             p[0] = uint8_t(Legacy(w[2]));
             p[1] = uint8_t(Legacy(w[1]));
             p[2] = uint8_t(Legacy(w[0]));
         },
         {0x80, 0x80, 0x40, opt, 0x80, 0x80},
         [&](ImageFixture& s, SCoefBufPair& p) {
             return s.io->BuildBrightMarkedImage(p, s3.data(), area, false, false, true, false);
         },
         false, false, false},
        // The 8-byte card layout of a block without module tiles marks its
        // fourth pixel with 10, not the option.
        {"card layout 8-byte", 8, false, [&](const uint16_t* w, uint8_t* p, uint8_t*) { card8(w, p, false); },
         {0x80, 0x80, 0x40, 0x80, 0x80, 0x80},
         [&](ImageFixture& s, SCoefBufPair& p) {
             return s.io->BuildBrightMarkedImage(p, s3.data(), area, false, false, false, false);
         },
         false, true, false},
        {"card layout 8-byte scaled", 8, false, [&](const uint16_t* w, uint8_t* p, uint8_t*) { card8(w, p, true); },
         {0x80, 0x80, 0x40, 0x80, 0x80, 0x80},
         [&](ImageFixture& s, SCoefBufPair& p) {
             return s.io->BuildBrightMarkedImage(p, s3.data(), area, false, false, false, true);
         },
         false, true, false},
        // Several module tiles in one block: the top row of every tile (here
        // one tile, the module) carries the pattern with the option.
        {"card layout 8-byte multi-module", 8, false,
         [&](const uint16_t* w, uint8_t* p, uint8_t*) { card8(w, p, false); },
         {0x80, 0x80, 0x40, opt, 0x80, 0x80},
         [&](ImageFixture& s, SCoefBufPair& p) {
             return s.io->BuildBrightMarkedImage(p, s3.data(), area, true, false, false, false);
         },
         false, true, true},
    };

    std::vector<std::vector<uint16_t>> words(kW * kH, std::vector<uint16_t>(9));
    for (int i = 0; i < kW * kH; ++i)
        for (int k = 0; k < 9; ++k)
            words[size_t(i)][size_t(k)] = Word(i, k);

    for (const Layout& l : layouts) {
        ImageFixture s(l.chroma, false, kW, kH);
        for (int i = 0; i < kW * kH; ++i) {
            if (l.chroma) {
                S9WordCoef c;
                for (int k = 0; k < 9; ++k)
                    c.w[k] = words[size_t(i)][size_t(k)];
                ASSERT_EQ(0, s.Coef().SetChromaCoefData(i % kW, i / kW, 1, 1, &c));
            } else {
                const S3WordCoef c{{words[size_t(i)][0], words[size_t(i)][1], words[size_t(i)][2]}};
                ASSERT_EQ(0, s.Coef().SetBrightCoefData(i % kW, i / kW, 1, 1, &c));
            }
        }
        s.HandCard(l.wordCards);
        if (l.moduleRecord)
            s.AddModuleRecord({ModuleEntry(0, 0, kW, kH)});
        s.io->SetTransferOption(kOption);
        const size_t size = size_t(kH) * (size_t(kW) * l.P + 4);
        SCoefBufPair pair;
        ASSERT_TRUE(pair.Allocate(size));
        ASSERT_EQ(0, l.build(s, pair)) << l.name;
        const std::vector<uint8_t> plane1 = Block(l, 1, words);
        ASSERT_EQ(size, plane1.size());
        EXPECT_EQ(Hex(plane1.data(), size), Hex(pair.first, size)) << l.name;
        if (l.twoPlanes) {
            const std::vector<uint8_t> plane2 = Block(l, 2, words);
            EXPECT_EQ(Hex(plane2.data(), size), Hex(pair.second, size)) << l.name << ", plane 2";
        }
    }
}
