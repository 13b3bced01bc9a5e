// The SPI-flash block images: gamma tables (standard, HDR and HLG), HLG
// interpolation, gamma calibration, register sets, the pixel sequence's
// inverse and extension.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "support/FakeChipLibFolder.h"
#include "support/TempHome.h"
#include "tqcommon/ByteReader.h"

#include "BasicPackSupport.h"
#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pp = parampack;
using tqtest::BE16At;
using tqtest::Bytes;
using tqtest::PackAt;

namespace {

using GammaImage = SRcvGammaTableBufForSPIFlash;

// A table of n bytes counting from `start`, so every table and position
// differs.
std::vector<uint8_t> CountingTable(size_t n, int start)
{
    std::vector<uint8_t> t(n);
    for (size_t i = 0; i < n; ++i)
        t[i] = uint8_t(start + i * 3 + i / 256);
    return t;
}

// Every table the gamma images read is an edited table of its own.
std::unique_ptr<CHWParamRcvGeneral> GammaSet(uint8_t source)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->videoSourceBit = source;
    p->useEditedGamma8 = p->useEditedGamma10 = p->useEditedGamma12 = 1;
    p->gammaTable8Edited = CountingTable(2304, 1);
    p->gammaTable10Edited = CountingTable(9216, 2);
    p->gammaTable12Edited = CountingTable(36864, 3);
    for (int k : {CHWParamRcvGeneral::kEditedHdr8, CHWParamRcvGeneral::kEditedHdr10, CHWParamRcvGeneral::kEditedHdr12,
                  CHWParamRcvGeneral::kEditedHlg8, CHWParamRcvGeneral::kEditedHlg10, CHWParamRcvGeneral::kEditedHlg12})
        p->useEditedHdrHlg[k] = 1;
    p->hdrTable8Edited = CountingTable(2304, 4);
    p->hdrTable10Edited = CountingTable(9216, 5);
    p->hdrTable12Edited = CountingTable(36864, 6);
    p->hlgTable8Edited = CountingTable(2304, 7);
    p->hlgTable10Edited = CountingTable(9216, 8);
    p->hlgTable12Edited = CountingTable(36864, 9);
    p->chipControlFactor = 2.2f;
    p->imageOptions.gammaOption = 0x3C;
    return p;
}

Bytes At(const uint8_t* data, size_t at, size_t n) { return Bytes(data + at, data + at + n); }

// The 2304 payload bytes of the three 8-bit gamma packs a builder gives.
template <class Build>
Bytes EightBitPayload(Build build)
{
    Bytes packs = tqtest::PreparedPacks(pp::kGamma, 3);
    EXPECT_EQ(build(packs.data()), 0);
    Bytes out;
    const size_t lengths[3] = {1152, 576, 576};
    for (int k = 0; k < 3; ++k)
        out.insert(out.end(), PackAt(packs, pp::kGamma, k) + 7, PackAt(packs, pp::kGamma, k) + 7 + lengths[k]);
    return out;
}

} // namespace

// Protects the standard gamma image: header, the 8-bit table from the
// packs, the 10- and 12-bit tables by the video source, the pairs and the
// pages (10, 46, 192).
TEST(GammaImages, StandardByVideoSource)
{
    const struct {
        uint8_t source;
        uint8_t depth;
        unsigned length10, length12, pages;
    } cases[] = {{0, 0, 0, 0, 10}, {2, 1, 9216, 0, 46}, {4, 2, 9216, 36864, 192}, {3, 0, 0, 0, 10}};
    for (const auto& c : cases) {
        auto p = GammaSet(c.source);
        p->useEditedGamma10 = 0; // the header names the flag of its depth
        CHWParamRcvGeneral copy(*p);
        auto image = tqtest::ClearedImage<GammaImage>();
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvGammaTableBufForSPIFlash(image.get(), true), 0);
        EXPECT_EQ(At(image->data, 0, 16),
                  (Bytes{0x22, 0x3C, c.depth, 1, uint8_t(c.depth == 1 ? 0 : 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
            << int(c.source);
        const Bytes eight = EightBitPayload([&](uint8_t* packs) { return CSendAndSaveRcvParam(&copy).GetGammaTablePack(packs); });
        EXPECT_EQ(At(image->data, 16, 2304), eight);
        Bytes ten(9216, 0), twelve(36864, 0);
        copy.Get10bitGammaTable(ten.data());
        copy.Get12bitGammaTable(twelve.data());
        EXPECT_EQ(At(image->data, 2320, 9216), c.length10 ? ten : Bytes(9216, 0));
        EXPECT_EQ(At(image->data, 12288, 36864), c.length12 ? twelve : Bytes(36864, 0));
        const unsigned fields[9] = {0, 16, 16, 2304, c.length10 ? 2320u : 0u, c.length10, c.length12 ? 12288u : 0u,
                                    c.length12, c.pages};
        for (int f = 0; f < 9; ++f)
            EXPECT_EQ(image->Field(size_t(f)), fields[f]) << int(c.source) << " field " << f;
    }
}

// Protects the header's gamma code: integer part x 16 plus the tenths
// digit, in single precision (2.8 would give 0x27 in double).
TEST(GammaImages, HeaderGammaCode)
{
    const struct {
        float gamma;
        uint8_t code;
    } cases[] = {{2.2f, 0x22}, {2.25f, 0x22}, {2.8f, 0x28}, {1.0f, 0x10}, {2.96f, 0x29}};
    for (const auto& c : cases) {
        auto p = GammaSet(0);
        p->chipControlFactor = c.gamma;
        auto image = tqtest::ClearedImage<GammaImage>();
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvGammaTableBufForSPIFlash(image.get(), false), 0);
        EXPECT_EQ(image->data[0], c.code) << c.gamma;
    }
}

// Protects the HDR/HLG image: the HDR part from 0 with its pairs, the HLG
// part from 12288 with its own header and no pairs, the HDR 12-bit table at
// 24576; pages 48, 96 or 240.
TEST(GammaImages, HdrAndHlg)
{
    const struct {
        bool hdr, hlg;
        uint8_t source;
        unsigned pages;
    } cases[] = {{true, false, 0, 48},  {true, true, 0, 96},   {false, true, 2, 96},
                 {true, true, 4, 240},  {true, false, 4, 240}, {false, false, 4, 48}};
    for (const auto& c : cases) {
        auto p = GammaSet(c.source);
        p->gammaSwitchA = c.hdr;
        p->gammaSwitchB = c.hlg;
        CHWParamRcvGeneral copy(*p);
        auto image = tqtest::ClearedImage<GammaImage>();
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvHDRGammaTableBufForSPIFlash(image.get(), false), 0);
        const bool ten = c.source == 2 || c.source == 4;
        Bytes header(16, 0);
        header[0] = 0x22;
        header[1] = 0x3C;
        header[2] = c.source == 4 ? 2 : c.source == 2 ? 1 : 0;
        header[3] = 1;
        header[4] = 1;
        EXPECT_EQ(At(image->data, 0, 16), header);
        EXPECT_EQ(At(image->data, 12288, 16), c.hlg ? header : Bytes(16, 0));
        const Bytes hdr8 = EightBitPayload([&](uint8_t* packs) { return CSendAndSaveRcvParam(&copy).GetHDRGammaTablePack(packs, false); });
        const Bytes hlg8 = EightBitPayload([&](uint8_t* packs) { return CSendAndSaveRcvParam(&copy).GetHDRGammaTablePack(packs, true); });
        EXPECT_EQ(At(image->data, 16, 2304), c.hdr ? hdr8 : Bytes(2304, 0));
        EXPECT_EQ(At(image->data, 2320, 9216), c.hdr && ten ? copy.hdrTable10Edited : Bytes(9216, 0));
        EXPECT_EQ(At(image->data, 24576, 36864), c.hdr && c.source == 4 ? copy.hdrTable12Edited : Bytes(36864, 0));
        EXPECT_EQ(At(image->data, 12304, 2304), c.hlg ? hlg8 : Bytes(2304, 0));
        EXPECT_EQ(At(image->data, 14608, 9216), c.hlg && ten ? copy.hlgTable10Edited : Bytes(9216, 0));
        const unsigned fields[9] = {0, 16, c.hdr ? 16u : 0u, c.hdr ? 2304u : 0u, c.hdr && ten ? 2320u : 0u,
                                    c.hdr && ten ? 9216u : 0u, 0, 0, c.pages};
        for (int f = 0; f < 9; ++f)
            EXPECT_EQ(image->Field(size_t(f)), fields[f]) << c.hdr << c.hlg << int(c.source) << " field " << f;
    }
}

// Protects the HLG 12-bit image (the table at 0, 144 pages) and a failing
// table getter: its code is returned, the HLG 12-bit pages left 0.
TEST(GammaImages, Hlg12AndFailingGetter)
{
    auto p = GammaSet(4);
    auto image = tqtest::ClearedImage<GammaImage>();
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvHLG12BitGammaTableBufForSPIFlash(image.get(), true), 0);
    EXPECT_EQ(At(image->data, 0, 36864), p->hlgTable12Edited);
    EXPECT_EQ(image->Field(8), 144u);
    EXPECT_EQ(image->Field(0), 0u);

    tqtest::PackBuilderSteps failing(p.get());
    failing.failTableReads = hvn::E_CHIP_UNSUPPORTED;
    auto fresh = tqtest::ClearedImage<GammaImage>();
    fresh->SetField(8, 77);
    EXPECT_EQ(failing.GetRcvHLG12BitGammaTableBufForSPIFlash(fresh.get(), true), hvn::E_CHIP_UNSUPPORTED);
    EXPECT_EQ(fresh->Field(8), 0u);
    EXPECT_EQ(failing.GetRcvGammaTableBufForSPIFlash(fresh.get(), true), hvn::E_CHIP_UNSUPPORTED);
    p->gammaSwitchA = 1;
    EXPECT_EQ(failing.GetRcvHDRGammaTableBufForSPIFlash(fresh.get(), true), hvn::E_CHIP_UNSUPPORTED);
}

// Protects the HLG interpolation tables: table 0 zero, table i the system
// gamma's exponent of its peak luminance over j / 1024; 256 pages.
TEST(GammaImages, HlgInterpolation)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    auto image = tqtest::ClearedImage<SRcvHLGInterpolationBufForSPIFlash>();
    std::fill(image->data, image->data + 2048, uint8_t(0xEE));
    ASSERT_EQ(p->GetRcvHLGInterpolationBufForSPIFlash(image.get(), false), 0);
    auto entry = [&](int table, int j) { return BE16At(image->data + 2048 * table + 2 * j); };
    EXPECT_EQ(At(image->data, 0, 2048), Bytes(2048, 0));
    EXPECT_EQ(entry(7, 0), 0u);
    EXPECT_EQ(entry(7, 1), 16384u);   // 1000 nits: exponent 0.2
    EXPECT_EQ(entry(7, 512), 57052u);
    EXPECT_EQ(entry(31, 512), 42642u); // 10000 nits: exponent 0.62
    EXPECT_EQ(entry(31, 1023), 65496u);
    EXPECT_EQ(entry(1, 512), unsigned(65536.0 * std::pow(0.5, 1.2 + 0.42 * std::log10(0.4) - 1.0))); // 400 nits
    EXPECT_EQ(entry(18, 512), unsigned(65536.0 * std::pow(0.5, 1.2 + 0.42 * std::log10(2.5) - 1.0)));
    EXPECT_EQ(entry(30, 512), unsigned(65536.0 * std::pow(0.5, 1.2 + 0.42 * std::log10(9.0) - 1.0)));
    EXPECT_EQ(image->Field(0), 0u);
    EXPECT_EQ(image->Field(2), 256u);
}

// Protects the gamma calibration images: the three tables at 0, 6144 and
// 32768 with their (length, offset) pairs and 152 pages; the delta image
// the 24-bit table with 144 pages.
TEST(GammaImages, Calibration)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->grayCaliTableA = CountingTable(6144, 11);
    p->grayCaliTableB = CountingTable(6144, 12);
    p->grayCaliTableC = CountingTable(18432, 13);
    p->grayCaliTableD = CountingTable(36864, 14);
    auto image = tqtest::ClearedImage<SRcvGammaCaliBufForSPIFlash>();
    std::fill(image->data, image->data + sizeof image->data, uint8_t(0xEE));
    ASSERT_EQ(p->GetRcvGammaCaliBufForSPIFlash(image.get()), 0);
    EXPECT_EQ(At(image->data, 0, 6144), p->grayCaliTableA);
    EXPECT_EQ(At(image->data, 6144, 18432), p->grayCaliTableC);
    EXPECT_EQ(At(image->data, 24576, 8192), Bytes(8192, 0));
    EXPECT_EQ(At(image->data, 32768, 6144), p->grayCaliTableB);
    EXPECT_EQ(image->data[65535], 0);
    const unsigned fields[7] = {6144, 0, 18432, 6144, 6144, 32768, 152};
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(image->Field(size_t(f)), fields[f]) << f;

    auto delta = tqtest::ClearedImage<SRcvGammaCaliNewDeltaBufForSPIFlash>();
    ASSERT_EQ(p->GetRcvGammaCaliNewDeltaBufForSPIFlash(delta.get()), 0);
    EXPECT_EQ(At(delta->data, 0, 36864), p->grayCaliTableD);
    EXPECT_EQ(delta->Field(0), 36864u);
    EXPECT_EQ(delta->Field(1), 0u);
    EXPECT_EQ(delta->Field(2), 144u);

    // Short tables are read within their sizes.
    p->grayCaliTableC.resize(100);
    ASSERT_EQ(p->GetRcvGammaCaliBufForSPIFlash(image.get()), 0);
    EXPECT_EQ(image->data[6144 + 100], 0);
}

// Protects the pixel-sequence extension: modules of at most 4096 pixels
// have none; larger ones carry the payloads of packs 16 on.
TEST(SequenceImages, RouteTableExtension)
{
    const struct {
        int width, height;
        unsigned bytes, pages;
    } cases[] = {{64, 64, 0, 0}, {32, 64, 0, 0}, {128, 64, 12288, 48}, {128, 128, 36864, 144}, {65, 64, 768, 3}};
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->moduleWidth = uint16_t(c.width);
        p->moduleHeight = uint16_t(c.height);
        for (int i = 0; i < 16384; ++i) {
            SPixelSequence e{uint8_t(i % 251), uint16_t(i)};
            p->SetPixelSequence(i, &e);
        }
        auto image = tqtest::ClearedImage<SRcvRouteTableExBufForSPIFlash>();
        std::fill(image->data, image->data + sizeof image->data, uint8_t(0xEE));
        ASSERT_EQ(p->GetRcvRouteTableExBufForSPIFlash(image.get()), 0);
        EXPECT_EQ(image->Field(0), 0u);
        EXPECT_EQ(image->Field(1), c.bytes) << c.width << "x" << c.height;
        EXPECT_EQ(image->Field(2), c.pages) << c.width << "x" << c.height;
        // Entry e of the extension is sequence entry 4096 + e.
        if (c.bytes > 0) {
            EXPECT_EQ(At(image->data, 0, 3), (Bytes{uint8_t(4096 % 251), 0x10, 0x00}));
            const unsigned last = 4096 + c.bytes / 3 - 1;
            EXPECT_EQ(At(image->data, c.bytes - 3, 3), (Bytes{uint8_t(last % 251), uint8_t(last >> 8), uint8_t(last)}));
        }
        EXPECT_EQ(image->data[c.bytes], 0);
    }
}

// Protects the anti-pixel-sequence image: the 768-byte entry areas of the
// packs back to back, 3 pages a pack.
TEST(SequenceImages, AntiPixelSequence)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 32;
    p->moduleHeight = 16;
    p->scanMode = 1; // 512 positions on one line: 2 packs
    for (int i = 0; i < 512; ++i) {
        SPixelSequence e{0, uint16_t(i)};
        p->SetPixelSequence(i, &e);
    }
    std::vector<SAntiPixelSequencePack> packs(64);
    std::memset(packs.data(), 0, packs.size() * sizeof(SAntiPixelSequencePack));
    int count = 0;
    ASSERT_EQ(p->GetAntiPixelSequence(packs.data(), &count), 0);
    ASSERT_EQ(count, 2);
    auto image = tqtest::ClearedImage<SRcvAntiPixelSequenceBufForSPIFlash>();
    ASSERT_EQ(p->GetRcvAntiPixelSequenceBufForSPIFlash(image.get()), 0);
    EXPECT_EQ(At(image->data, 0, 768), Bytes(packs[0].entries, packs[0].entries + 768));
    EXPECT_EQ(At(image->data, 768, 768), Bytes(packs[1].entries, packs[1].entries + 768));
    EXPECT_EQ(image->data[1536], 0);
    EXPECT_EQ(image->Field(0), 0u);
    EXPECT_EQ(image->Field(1), 6u);
}

// Protects the register-list images: the value word (or word count) at 2,
// the entries (the ICND3065's words colour-exchanged) from 4, their length
// and pages in the trailer.
TEST(RegisterImages, Lists)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    CXM11202GRegData xm;
    for (int i = 0; i < 100; ++i)
        xm.AddRegEntry(uint16_t(0xB000 + i), uint8_t(i));
    xm.SetCount(0x10064);
    p->SetXM11202GRegData(xm);
    auto image = tqtest::ClearedImage<SRcvXM11202GParamBufForSPIFlash>();
    ASSERT_EQ(p->GetRcvXM11202GParamBufForSPIFlash(image.get()), 0);
    EXPECT_EQ(At(image->data, 0, 7), (Bytes{0, 0, 0x00, 0x64, 0x00, 0xB0, 0x00}));
    EXPECT_EQ(At(image->data, 301, 3), (Bytes{0x63, 0xB0, 0x63}));
    EXPECT_EQ(image->Field(0), 300u);
    EXPECT_EQ(image->Field(1), 2u);

    CICNChipRegData icn;
    icn.AddRegEntry(0x0201, 0x03);
    icn.SetCount(238);
    p->SetICND2260RegData(icn);
    auto icnImage = tqtest::ClearedImage<SRcvICND2260ParamBufForSPIFlash>();
    ASSERT_EQ(p->GetRcvICND2260ParamBufForSPIFlash(icnImage.get()), 0);
    EXPECT_EQ(At(icnImage->data, 0, 7), (Bytes{0, 0, 0x00, 0xEE, 0x01, 0x02, 0x03}));
    EXPECT_EQ(icnImage->Field(0), 3u);
    EXPECT_EQ(icnImage->Field(1), 1u);

    p->colorSwap0 = 1; // a rotation: pushed red to green, green to blue, blue to red
    p->colorSwap1 = 0;
    p->colorSwap2 = 2;
    CICND3065ChipData words;
    words.AddRegWord(0x33221110);
    words.AddRegWord(0x66554420);
    p->SetICND3065RegData(words);
    auto wordsImage = tqtest::ClearedImage<SRcvICND3065ParamBufForSPIFlash>();
    ASSERT_EQ(p->GetRcvICND3065ParamBufForSPIFlash(wordsImage.get()), 0);
    EXPECT_EQ(At(wordsImage->data, 0, 12), (Bytes{0, 0, 0, 2, 0x10, 0x33, 0x11, 0x22, 0x20, 0x66, 0x44, 0x55}));
    EXPECT_EQ(wordsImage->Field(0), 8u);
    EXPECT_EQ(wordsImage->Field(1), 1u);

    // No words: nothing written.
    p->SetICND3065RegData(CICND3065ChipData());
    auto empty = tqtest::ClearedImage<SRcvICND3065ParamBufForSPIFlash>();
    empty->data[3] = 0xEE;
    ASSERT_EQ(p->GetRcvICND3065ParamBufForSPIFlash(empty.get()), 0);
    EXPECT_EQ(empty->data[3], 0xEE);
    EXPECT_EQ(empty->Field(1), 0u);
}

// Protects the chip-library images: the generated blocks at 4 KiB steps by
// their reported lengths, the used size and pages; no library object gives
// 0xE0830000.
TEST(RegisterImages, ChipLibraries)
{
    tqtest::TempHome home;
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6660", CSC6660Lib::kLibraryPath);
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    folder.Install("fake_sc6618multi", CSC6618MultiLib::kLibraryPath);
    auto p = std::make_unique<CHWParamRcvGeneral>();
    auto sc6660 = tqtest::ClearedImage<SRcvSC6660ParamBufForSPIFlash>();
    auto sc6618 = tqtest::ClearedImage<SRcvSC6618ParamBufForSPIFlash>();
    auto multi = tqtest::ClearedImage<SRcvSC6618MultiParamBufForSPIFlash>();
    EXPECT_EQ(p->GetRcvSC6660ParamBufForSPIFlash(sc6660.get()), hvn::E_BAD_ARG);
    EXPECT_EQ(p->GetRcvSC6618ParamBufForSPIFlash(sc6618.get()), hvn::E_BAD_ARG);
    EXPECT_EQ(p->GetRcvSC6618MultiParamBufForSPIFlash(multi.get()), hvn::E_BAD_ARG);

    p->sc6660Lib = new CSC6660Lib();
    folder.SetValue(CSC6660Lib::kLibraryPath, "GetGenParamBufLen.count", 5);
    const int lengths[5] = {100, 5000, 0, 4096, 10};
    for (int b = 0; b < 5; ++b)
        folder.SetValue(CSC6660Lib::kLibraryPath, ("GetGenParamBufLen.len" + std::to_string(b)).c_str(), lengths[b]);
    std::fill(sc6660->data, sc6660->data + sizeof sc6660->data, uint8_t(0xEE));
    ASSERT_EQ(p->GetRcvSC6660ParamBufForSPIFlash(sc6660.get()), 0);
    // The fake generates 0xA5 over the whole length asked for (9206 bytes).
    EXPECT_EQ(At(sc6660->data, 0, 100), Bytes(100, 0xA5));
    EXPECT_EQ(sc6660->data[100], 0);
    EXPECT_EQ(At(sc6660->data, 4096, 4096), Bytes(4096, 0xA5)); // block 1, cut to 4 KiB
    EXPECT_EQ(At(sc6660->data, 8192, 4096), Bytes(4096, 0));    // block 2 is empty
    EXPECT_EQ(At(sc6660->data, 12288, 4096), Bytes(4096, 0xA5));
    EXPECT_EQ(At(sc6660->data, 16384, 11), (Bytes{0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0}));
    EXPECT_EQ(sc6660->data[20480], 0xEE); // beyond the used area
    EXPECT_EQ(sc6660->Field(0), 20480u);
    EXPECT_EQ(sc6660->Field(1), 80u);
    bool generated = false;
    for (const std::string& call : folder.Calls(CSC6660Lib::kLibraryPath))
        generated = generated || call == "GetGenParamToBuf(9206)";
    EXPECT_TRUE(generated);

    p->sc6618Lib = new CSC6618Lib();
    ASSERT_EQ(p->GetRcvSC6618ParamBufForSPIFlash(sc6618.get()), 0);
    Bytes firstBlock(100, 0xA5);
    firstBlock.push_back(0);
    EXPECT_EQ(At(sc6618->data, 0, 101), firstBlock);
    EXPECT_EQ(At(sc6618->data, 4096, 100), Bytes(100, 0xA5)); // the fake's default: 2 blocks of 100
    EXPECT_EQ(sc6618->data[4196], 0);
    EXPECT_EQ(sc6618->Field(0), 16384u);
    EXPECT_EQ(sc6618->Field(1), 64u);

    p->sc6618MultiLib = new CSC6618MultiLib();
    ASSERT_EQ(p->GetRcvSC6618MultiParamBufForSPIFlash(multi.get()), 0);
    EXPECT_EQ(At(multi->data, 4096, 100), Bytes(100, 0xA5));
    EXPECT_EQ(multi->Field(0), 16384u);
    EXPECT_EQ(multi->Field(1), 64u);
    std::vector<std::string> order;
    for (const std::string& call : folder.Calls(CSC6618MultiLib::kLibraryPath))
        if (call.rfind("SetScanTxtPath", 0) != 0)
            order.push_back(call.substr(0, call.find('(')));
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"SetIPVersion", "GetJianMode", "GetGenParamBufLen6619", "GetGenParamToBuf6619"}));
}
