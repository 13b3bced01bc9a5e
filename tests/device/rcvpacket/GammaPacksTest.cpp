// Gamma packs and gamma calibration packs cut from a parameter set's
// tables, the screen-shake offset, and their error paths.
#include "support/AssertCapture.h"
#include "BasicPackSupport.h"
#include "support/ChipParamSet.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

using parampack::kGamma;
using tqtest::ChipParamSet;
using tqtest::PackBuilderSteps;

namespace {

constexpr size_t kPackSize = 1159;

// A table whose entry i holds i + bias (24 bits, most significant first).
std::vector<uint8_t> BiasedTable(size_t bytes, uint32_t bias = 0)
{
    std::vector<uint8_t> t(bytes);
    for (size_t i = 0; i < bytes / 3; ++i) {
        const uint32_t v = uint32_t(i) + bias;
        t[3 * i] = uint8_t(v >> 16);
        t[3 * i + 1] = uint8_t(v >> 8);
        t[3 * i + 2] = uint8_t(v);
    }
    return t;
}

uint32_t EntryAt(const std::vector<uint8_t>& t, size_t entry)
{
    return uint32_t(t[3 * entry] << 16 | t[3 * entry + 1] << 8 | t[3 * entry + 2]);
}

std::vector<uint8_t> GammaPacks(int count)
{
    std::vector<uint8_t> packs(kPackSize * size_t(count));
    parampack::PreparePacks(packs.data(), count, kGamma);
    return packs;
}

// A chip-0 set whose edited tables (all in use) count from 0; the HDR
// tables count from 7 and the HLG tables from 11, so a pack shows where it
// was cut from.
ChipParamSet CountingSet()
{
    ChipParamSet s;
    CHWParamRcvGeneral& p = *s;
    p.useEditedGamma8 = p.useEditedGamma10 = p.useEditedGamma12 = 1;
    p.gammaTable8Edited = BiasedTable(2304);
    p.gammaTable10Edited = BiasedTable(9216);
    p.gammaTable12Edited = BiasedTable(36864);
    for (int k : {CHWParamRcvGeneral::kEditedHdr8, CHWParamRcvGeneral::kEditedHdr10, CHWParamRcvGeneral::kEditedHdr12,
                  CHWParamRcvGeneral::kEditedHlg8, CHWParamRcvGeneral::kEditedHlg10, CHWParamRcvGeneral::kEditedHlg12})
        p.useEditedHdrHlg[k] = 1;
    p.hdrTable8Edited = BiasedTable(2304, 7);
    p.hdrTable10Edited = BiasedTable(9216, 7);
    p.hdrTable12Edited = BiasedTable(36864, 7);
    p.hlgTable8Edited = BiasedTable(2304, 11);
    p.hlgTable10Edited = BiasedTable(9216, 11);
    p.hlgTable12Edited = BiasedTable(36864, 11);
    return s;
}

struct Cut {
    size_t from, length;
};

// Table bytes each pack carries.
std::vector<Cut> CutsOf(int depth)
{
    std::vector<Cut> cuts;
    if (depth == 8)
        return {{0, 1152}, {1152, 576}, {1728, 576}};
    const int packs = depth == 10 ? 8 : 48;
    const size_t per = depth == 10 ? 1152 : 768;
    for (int i = 0; i < packs; ++i)
        cuts.push_back({per * size_t(i), per});
    return cuts;
}

} // namespace

// Every depth and curve: each pack carries its byte range of the right
// table, its sequence number, depth code and curve kind; the rest of the
// pack stays zero and byte 0 keeps the caller's kind.
TEST(GammaPacks, TablesAreCutIntoTheirPacks)
{
    struct Case {
        const char* name;
        int depth;
        int curve;      // -1 standard (byte 5 untouched)
        uint32_t bias;  // where the table counts from
    };
    const Case cases[] = {
        {"8-bit", 8, -1, 0},   {"10-bit", 10, -1, 0},   {"12-bit", 12, -1, 0},
        {"HDR 8-bit", 8, 2, 7}, {"HDR 10-bit", 10, 2, 7}, {"HDR 12-bit", 12, 2, 7},
        {"HLG 8-bit", 8, 3, 11}, {"HLG 10-bit", 10, 3, 11}, {"HLG 12-bit", 12, 3, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipParamSet s = CountingSet();
        CSendAndSaveRcvParam builder(s.Get());
        const std::vector<Cut> cuts = CutsOf(c.depth);
        std::vector<uint8_t> packs = GammaPacks(int(cuts.size()));
        for (size_t i = 0; i < cuts.size(); ++i)
            packs[i * kPackSize + 4] = 0xAA; // shows whether the depth byte is written
        const bool hlg = c.curve == 3;
        int r = -1;
        if (c.curve < 0)
            r = c.depth == 8 ? builder.GetGammaTablePack(packs.data())
                : c.depth == 10 ? builder.Get10bitGammaTablePack(packs.data())
                                : builder.Get12bitGammaTablePack(packs.data());
        else
            r = c.depth == 8 ? builder.GetHDRGammaTablePack(packs.data(), hlg)
                : c.depth == 10 ? builder.GetHDR10bitGammaTablePack(packs.data(), hlg)
                                : builder.GetHDR12bitGammaTablePack(packs.data(), hlg);
        ASSERT_EQ(r, 0);
        const std::vector<uint8_t> table = BiasedTable(c.depth == 8 ? 2304 : c.depth == 10 ? 9216 : 36864, c.bias);
        for (size_t i = 0; i < cuts.size(); ++i) {
            SCOPED_TRACE(i);
            const uint8_t* pack = packs.data() + i * kPackSize;
            EXPECT_EQ(pack[0], 0x76);
            EXPECT_EQ(pack[1], 0);
            EXPECT_EQ(pack[2], 0);
            EXPECT_EQ(pack[3], i);
            EXPECT_EQ(pack[4], c.depth == 8 ? 0xAA : c.depth == 10 ? 2 : 4);
            EXPECT_EQ(pack[5], c.curve < 0 ? 0 : c.curve);
            EXPECT_EQ(pack[6], 0);
            EXPECT_EQ(0, std::memcmp(pack + 7, table.data() + cuts[i].from, cuts[i].length));
            for (size_t k = 7 + cuts[i].length; k < kPackSize; ++k)
                ASSERT_EQ(pack[k], 0) << "byte " << k;
        }
    }
}

// High-refresh calibration: the first 8-bit pack drives every entry fully
// except input 0 of each colour; the other two keep only their kind.
TEST(GammaPacks, HighRefreshCalibrationFillsPackZero)
{
    ChipParamSet s = CountingSet();
    s.Chip(160);
    ASSERT_TRUE(s->IsHighRefreshValid());
    s->hrCalibrationMode = 1;
    std::vector<uint8_t> packs = GammaPacks(3);
    ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetGammaTablePack(packs.data()), 0);
    for (size_t k = 1; k < kPackSize; ++k) {
        const bool zeroEntry = (k >= 7 && k <= 9) || (k >= 775 && k <= 777) || (k >= 967 && k <= 969);
        const uint8_t expected = k < 7 || zeroEntry ? 0 : 0xFF;
        ASSERT_EQ(packs[k], expected) << "byte " << k;
    }
    for (size_t k = kPackSize; k < packs.size(); ++k)
        ASSERT_EQ(packs[k], k % kPackSize == 0 ? 0x76 : 0) << "byte " << k;

    // Without the calibration flag the table is cut as usual.
    s->hrCalibrationMode = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetGammaTablePack(packs.data()), 0);
    EXPECT_EQ(packs[7 + 3 * 5 + 2], 5);
}

// Screen shake mode 6 lifts the inner entries of every colour by the offset
// at the extended edit depth; inputs 0 and 255 and other modes stay.
TEST(GammaPacks, ScreenShakeOffset)
{
    ChipParamSet s = CountingSet();
    s->SetScreenShakeParam(1, 6);
    s->shakeGammaOffset = 3;
    // The grey level whose edit depth with the shake's 6 bits is 16.
    for (int gray = 1; gray <= 16 && s->GetEditGammaBitsExtend() != 16; ++gray)
        s.Gray(gray);
    ASSERT_EQ(s->GetEditGammaBitsExtend(), 16);
    unsigned char on = 0, mode = 0;
    s->GetScreenShakeParam(on, mode);
    ASSERT_EQ(mode, 6);

    std::vector<uint8_t> packs = GammaPacks(3);
    ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetGammaTablePack(packs.data()), 0);
    std::vector<uint8_t> table;
    const std::vector<Cut> cuts = CutsOf(8);
    for (size_t i = 0; i < cuts.size(); ++i) {
        const uint8_t* payload = packs.data() + i * kPackSize + 7;
        table.insert(table.end(), payload, payload + cuts[i].length);
    }
    // Entries of inputs 0 and 255 of red, green and blue.
    const size_t kept[] = {0, 255, 256, 575, 320, 767};
    for (size_t e = 0; e < 768; ++e) {
        const bool edge = std::find(std::begin(kept), std::end(kept), e) != std::end(kept);
        ASSERT_EQ(EntryAt(table, e), edge ? e : e + 0x300) << "entry " << e;
    }
    // The parameter set's own table is not changed.
    EXPECT_EQ(EntryAt(s->gammaTable8Edited, 1), 1u);

    // Mode 5, no offset, or a table of another size: nothing changes.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        ChipParamSet t = CountingSet();
        t.Gray(10);
        t->SetScreenShakeParam(1, variant == 0 ? 5 : 6);
        t->shakeGammaOffset = variant == 1 ? 0 : 3;
        std::vector<uint8_t> other = BiasedTable(variant == 2 ? 2307 : 2304);
        const std::vector<uint8_t> before = other;
        CSendAndSaveRcvParam(t.Get()).AddScreenShakeOffset(other.data(), int(other.size()));
        EXPECT_EQ(other, before);
    }
}

// The 10-bit table: inputs 1-1022 of each colour lifted at their grid
// positions, the colour edges kept.
TEST(GammaPacks, ScreenShakeOffsetTenBit)
{
    ChipParamSet s;
    s.Gray(10);
    s->SetScreenShakeParam(1, 6);
    s->shakeGammaOffset = 1;
    const int shift = 24 - s->GetEditGammaBitsExtend();
    std::vector<uint8_t> table = BiasedTable(9216);
    CSendAndSaveRcvParam(s.Get()).AddScreenShakeOffset(table.data(), int(table.size()));
    const size_t kept[] = {0, 1023, 1024, 2303, 1280, 3071};
    for (size_t e = 0; e < 3072; ++e) {
        const bool edge = std::find(std::begin(kept), std::end(kept), e) != std::end(kept);
        ASSERT_EQ(EntryAt(table, e), edge ? e : e + (1u << shift)) << "entry " << e;
    }
}

// Calibration packs: six blocks of the calibration table, eighteen more of
// the extended table when extended calibration is on; delta and 24-bit
// tables in their own packs.
TEST(GammaPacks, CalibrationPacks)
{
    ChipParamSet s;
    CHWParamRcvGeneral& p = *s;
    for (size_t i = 0; i < p.grayCaliTableA.size(); ++i)
        p.grayCaliTableA[i] = uint8_t(i % 251);
    for (size_t i = 0; i < p.grayCaliTableB.size(); ++i)
        p.grayCaliTableB[i] = uint8_t(i % 241);
    for (size_t i = 0; i < p.grayCaliTableC.size(); ++i)
        p.grayCaliTableC[i] = uint8_t(i % 239);
    for (size_t i = 0; i < p.grayCaliTableD.size(); ++i)
        p.grayCaliTableD[i] = uint8_t(i % 233);

    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        p.gammaCaliEnable = extended ? 1 : 0;
        std::vector<uint8_t> packs(1029 * 24);
        parampack::PreparePacks(packs.data(), 24, parampack::kGammaCalibration);
        int count = -1;
        ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetGammaCalibrationPack(packs.data(), &count), 0);
        EXPECT_EQ(count, extended ? 24 : 6);
        for (int i = 0; i < 24; ++i) {
            const uint8_t* pack = packs.data() + 1029 * size_t(i);
            EXPECT_EQ(pack[0], 0x7B);
            if (i >= count) {
                EXPECT_EQ(pack[3], 0);
                continue;
            }
            EXPECT_EQ(pack[3], i);
            const uint8_t* block = i < 6 ? p.grayCaliTableA.data() + 1024 * size_t(i)
                                         : p.grayCaliTableC.data() + 1024 * size_t(i - 6);
            EXPECT_EQ(0, std::memcmp(pack + 5, block, 1024)) << "pack " << i;
        }
    }

    std::vector<uint8_t> delta(1029 * 6);
    parampack::PreparePacks(delta.data(), 6, parampack::kGammaCaliNewDelta);
    ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetGammaCaliNewDeltaPack(delta.data()), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(delta[1029 * size_t(i)], 0x7F);
        EXPECT_EQ(delta[1029 * size_t(i) + 3], i);
        EXPECT_EQ(0, std::memcmp(delta.data() + 1029 * size_t(i) + 5, p.grayCaliTableB.data() + 1024 * size_t(i), 1024));
    }

    std::vector<uint8_t> wide(773 * 48);
    parampack::PreparePacks(wide.data(), 48, parampack::kGammaCali24bit);
    ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetGammaCali24bitPack(wide.data()), 0);
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(wide[773 * size_t(i)], 0x87);
        EXPECT_EQ(wide[773 * size_t(i) + 3], i);
        EXPECT_EQ(0, std::memcmp(wide.data() + 773 * size_t(i) + 5, p.grayCaliTableD.data() + 768 * size_t(i), 768));
    }
}

// A calibration table shorter than its packs is read within its size and
// the rest of the payload is zero.
TEST(GammaPacks, ShortCalibrationTableIsReadWithinItsSize)
{
    ChipParamSet s;
    s->grayCaliTableA.assign(1500, 0x5A);
    std::vector<uint8_t> packs(1029 * 24);
    parampack::PreparePacks(packs.data(), 24, parampack::kGammaCalibration);
    std::memset(packs.data() + 1029 + 5, 0xEE, 1024); // stale bytes of pack 1
    int count = 0;
    ASSERT_EQ(CSendAndSaveRcvParam(s.Get()).GetGammaCalibrationPack(packs.data(), &count), 0);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(packs[5], 0x5A);
    EXPECT_EQ(packs[1029 + 5 + 475], 0x5A);
    EXPECT_EQ(packs[1029 + 5 + 476], 0);
    for (size_t k = 1029 * 2 + 5; k < 1029 * 3; ++k)
        ASSERT_EQ(packs[k], 0);
}

// A failing table getter: its code is returned and the payloads are left
// cleared, so nothing stale could be sent.
TEST(GammaPacks, FailingGetterLeavesPayloadsCleared)
{
    const int kFailure = int(0xE0831234u);
    struct Case {
        const char* name;
        int packs;
        int (*build)(PackBuilderSteps&, uint8_t*);
    };
    const Case cases[] = {
        {"8-bit", 3, [](PackBuilderSteps& b, uint8_t* p) { return b.GetGammaTablePack(p); }},
        {"10-bit", 8, [](PackBuilderSteps& b, uint8_t* p) { return b.Get10bitGammaTablePack(p); }},
        {"12-bit", 48, [](PackBuilderSteps& b, uint8_t* p) { return b.Get12bitGammaTablePack(p); }},
        {"HDR", 3, [](PackBuilderSteps& b, uint8_t* p) { return b.GetHDRGammaTablePack(p, false); }},
        {"HLG 12-bit", 48, [](PackBuilderSteps& b, uint8_t* p) { return b.GetHDR12bitGammaTablePack(p, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipParamSet s = CountingSet();
        PackBuilderSteps builder(s.Get());
        builder.failTableReads = kFailure;
        std::vector<uint8_t> packs = GammaPacks(c.packs);
        for (int i = 0; i < c.packs; ++i)
            std::memset(packs.data() + kPackSize * size_t(i) + 7, 0xEE, kPackSize - 7);
        EXPECT_EQ(c.build(builder, packs.data()), kFailure);
        for (int i = 0; i < c.packs; ++i)
            for (size_t k = 7; k < kPackSize; ++k)
                ASSERT_EQ(packs[kPackSize * size_t(i) + k], 0) << "pack " << i << " byte " << k;
    }
}

// Null arrays are reported by name and refused; a null count is refused
// without a report.
TEST(GammaPacks, NullArgumentsAreRefused)
{
    ChipParamSet s;
    CSendAndSaveRcvParam builder(s.Get());
    struct Case {
        const char* message;
        int expected;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"pGamaTablePack", hvn::E_BAD_ARG, [&] { return builder.GetGammaTablePack(nullptr); }},
        {"p24BitGamaTablePack", hvn::E_BAD_ARG, [&] { return builder.Get10bitGammaTablePack(nullptr); }},
        {"p24BitGamaTablePack", hvn::E_BAD_ARG, [&] { return builder.Get12bitGammaTablePack(nullptr); }},
        {"pHDRGamaTablePack", hvn::E_BAD_ARG, [&] { return builder.GetHDRGammaTablePack(nullptr, true); }},
        {"pHDRGamaTablePack", hvn::E_BAD_ARG, [&] { return builder.GetHDR10bitGammaTablePack(nullptr, false); }},
        {"pHDRGamaTablePack", hvn::E_BAD_ARG, [&] { return builder.GetHDR12bitGammaTablePack(nullptr, false); }},
        {"pGammaCalibrationPack", hvn::E_NULL_ARG, [&] { int n = 0; return builder.GetGammaCalibrationPack(nullptr, &n); }},
        {"pGammaCalibrationPack", hvn::E_NULL_ARG, [&] { return builder.GetGammaCaliNewDeltaPack(nullptr); }},
        {"pGammaCalibrationPack", hvn::E_NULL_ARG, [&] { return builder.GetGammaCali24bitPack(nullptr); }},
    };
    for (const Case& c : cases) {
        tqtest::AssertCapture capture;
        EXPECT_EQ(c.call(), c.expected) << c.message;
        ASSERT_EQ(capture.Count(), 1u) << c.message;
        EXPECT_EQ(capture.Reports()[0].expression, c.message);
    }
    tqtest::AssertCapture capture;
    std::vector<uint8_t> packs(1029 * 24);
    EXPECT_EQ(builder.GetGammaCalibrationPack(packs.data(), nullptr), hvn::E_NULL_ARG);
    EXPECT_EQ(capture.Count(), 0u);
}
