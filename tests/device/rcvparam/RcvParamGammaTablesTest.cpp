// Gamma tables of the parameter set as the packet builders and the editor
// read them: which table is in use, what a card is handed, the maxima, the
// edit depth, tone mapping, control points and switch bits.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "support/AssertCapture.h"
#include "support/ChipParamSet.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using tqtest::ChipParamSet;

void Put(std::vector<uint8_t>& table, int index, uint32_t value)
{
    table[3 * index] = uint8_t(value >> 16);
    table[3 * index + 1] = uint8_t(value >> 8);
    table[3 * index + 2] = uint8_t(value);
}

uint32_t Entry(const uint8_t* table, int index)
{
    return (uint32_t(table[3 * index]) << 16) | (uint32_t(table[3 * index + 1]) << 8) | table[3 * index + 2];
}

// Entry i of a table holds base + i * step (24-bit).
void Ramp(std::vector<uint8_t>& table, uint32_t base, uint32_t step)
{
    for (size_t i = 0; i < table.size() / 3; ++i)
        Put(table, int(i), (base + uint32_t(i) * step) & 0xFFFFFF);
}

// The 8-bit positions of green and blue agree with the grid mapping of the
// table format for every index, and the named positions hold.
TEST(RcvParamGammaTables, RgbTableIndex)
{
    ChipParamSet p;
    struct SCase {
        unsigned short index;
        int colour;
        int position;
    };
    const SCase cases[] = {
        {63, 2, 319}, {64, 2, 384}, {64, 3, 576}, {0, 3, 320}, {255, 3, 767},
        {255, 2, 575}, {5, 1, 5}, {5, 0, 5}, {70, 4, 70},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(p->GetRGBGammaTableIndex(c.index, c.colour), c.position) << c.index << "/" << c.colour;
    for (int colour = 1; colour <= 3; ++colour)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(p->GetRGBGammaTableIndex((unsigned short)i, colour), p->GetIndexFromSeperateGrid(8, i, colour, 1));
}

// A card is handed the edited table while its flag is set, else the
// calculated one, byte for byte.
TEST(RcvParamGammaTables, ReadOutPicksTheTableInUse)
{
    ChipParamSet p;
    Ramp(p->gammaTable8, 0x010000, 3);
    Ramp(p->gammaTable8Edited, 0x020000, 5);
    std::vector<uint8_t> out(CHWParamRcvGeneral::kGammaTable8Bytes, 0xAA);

    EXPECT_EQ(p->Get8bitGammaTalbe(out.data()), 0);
    EXPECT_EQ(out, p->gammaTable8);
    p->SetUseModifiedGamma8bit(1);
    EXPECT_EQ(p->Get8bitGammaTalbe(out.data()), 0);
    EXPECT_EQ(out, p->gammaTable8Edited);

    EXPECT_EQ(p->Get8bitGammaTalbe(nullptr), hvn::E_BAD_ARG);
    EXPECT_EQ(p->GetGamaTable(), p->gammaTable8.data());
}

// An ICN2053-series chip gets its entries at the chip's depth in the copy
// (every member of the series runs at 16 bits, so the shift is 0); the
// stored tables keep what they held, so a second read-out gives the same
// bytes.
TEST(RcvParamGammaTables, Icn2053ReadOutLeavesTheStoredTables)
{
    for (int type : {133, 206, 207, 226}) {
        ChipParamSet p;
        p.Chip(type).Scan(16).Gray(12);
        ASSERT_TRUE(p->IsICN2053Series()) << type;
        const int shift = 16 - p->GetGrayLevel();
        ASSERT_EQ(shift, 0) << type;
        for (int edited = 0; edited <= 1; ++edited) {
            p->SetUseModifiedGamma8bit(uint8_t(edited));
            std::vector<uint8_t>& table = edited ? p->gammaTable8Edited : p->gammaTable8;
            Ramp(table, 0x00F000 + edited, 0x1111);
            const std::vector<uint8_t> stored = table;
            std::vector<uint8_t> out(CHWParamRcvGeneral::kGammaTable8Bytes);
            for (int round = 0; round < 2; ++round) {
                ASSERT_EQ(p->Get8bitGammaTalbe(out.data()), 0);
                for (int i = 0; i < 768; ++i)
                    ASSERT_EQ(Entry(out.data(), i), Entry(stored.data(), i) >> shift) << i << " round " << round;
            }
            EXPECT_EQ(table, stored) << type;
        }
    }
}

// The SC6660's calculated table is weighted on read-out and capped at the
// largest entry; an edited table goes out as the operator left it.
TEST(RcvParamGammaTables, Sc6660WeightsTheCalculatedTable)
{
    ChipParamSet p;
    p.Chip(144);
    ASSERT_TRUE(p->IsSC6660SeriesChip());
    p->gammaWeight = 3;
    Ramp(p->gammaTable8, 0, 0x3000);
    Ramp(p->gammaTable8Edited, 0x400000, 1);
    std::vector<uint8_t> out(CHWParamRcvGeneral::kGammaTable8Bytes);
    ASSERT_EQ(p->Get8bitGammaTalbe(out.data()), 0);
    for (int i = 0; i < 768; ++i) {
        const uint64_t weighted = uint64_t(Entry(p->gammaTable8.data(), i)) * 3;
        ASSERT_EQ(Entry(out.data(), i), weighted > 0xFFFFFE ? 0xFFFFFEu : uint32_t(weighted)) << i;
    }
    EXPECT_EQ(Entry(out.data(), 767), 0xFFFFFEu); // the ramp passes the cap

    p->SetUseModifiedGamma8bit(1);
    ASSERT_EQ(p->Get8bitGammaTalbe(out.data()), 0);
    EXPECT_EQ(out, p->gammaTable8Edited);
}

// Numbers of the table in use (shifted down by 8 below a 24-bit edit depth),
// the colours' upper 16 bits of their last entries, and entry 255 at the
// shown depth.
TEST(RcvParamGammaTables, ValuesAndMaxima)
{
    ChipParamSet p;
    p.Chip(193); // shows 16 bits
    ASSERT_EQ(p->GetEditGammaBits(), 16);
    Ramp(p->gammaTable8, 0x000100, 0x0203);
    Put(p->gammaTable8, 255, 0xABCDEF);
    Put(p->gammaTable8, 575, 0x123456);
    Put(p->gammaTable8, 767, 0xFEDCBA);

    std::vector<uint32_t> values(768, 0xDEADBEEF);
    p->GetGammaTable(values.data());
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(values[i], Entry(p->gammaTable8.data(), i) >> 8) << i;
    p->GetGammaTable(nullptr);

    int r = 0, g = 0, b = 0;
    p->GetGammaMaxValue(r, g, b);
    EXPECT_EQ(r, 0xABCD);
    EXPECT_EQ(g, 0x1234);
    EXPECT_EQ(b, 0xFEDC);
    EXPECT_EQ(p->GetMaxGammaTableValue(), 0xABCD);

    // The edited table takes over with its flag.
    Put(p->gammaTable8Edited, 255, 0x777700);
    p->SetUseModifiedGamma8bit(1);
    p->GetGammaMaxValue(r, g, b);
    EXPECT_EQ(r, 0x7777);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(p->GetMaxGammaTableValue(), 0x7777);
}

// The HLG maxima read the last red entry of the table of the depth asked
// for (edited when its own flag is set) at the extended edit depth.
TEST(RcvParamGammaTables, HlgMaximumPerDepth)
{
    ChipParamSet p;
    p.Chip(193);
    p->screenShake = 0x80 | 1; // level 2: extended depth 18
    ASSERT_EQ(p->GetEditGammaBitsExtend(), 18);
    Put(p->hlgTable12, 4095, 0x3F0040);
    Put(p->hlgTable12, 4096, 0xFFFFFF); // green's first entry, not read
    Put(p->hlgTable10, 1023, 0x100000);
    Put(p->hlgTable8, 255, 0x0FC000);
    Put(p->hlgTable12Edited, 4095, 0x000040);
    EXPECT_EQ(p->GetGammaMaxValue_HLG(12), 0x3F0040 >> 6);
    EXPECT_EQ(p->GetGammaMaxValue_HLG(10), 0x100000 >> 6);
    EXPECT_EQ(p->GetGammaMaxValue_HLG(8), 0x0FC000 >> 6);
    EXPECT_EQ(p->GetGammaMaxValue_HLG(0), 0x0FC000 >> 6);
    p->useEditedHdrHlg[CHWParamRcvGeneral::kEditedHlg12] = 1;
    EXPECT_EQ(p->GetGammaMaxValue_HLG(12), 1);
    // The HDR 12-bit flag does not choose the HLG table.
    p->useEditedHdrHlg[CHWParamRcvGeneral::kEditedHlg12] = 0;
    p->useEditedHdrHlg[CHWParamRcvGeneral::kEditedHdr12] = 1;
    EXPECT_EQ(p->GetGammaMaxValue_HLG(12), 0x3F0040 >> 6);
}

// The edit depth is the shown level of the edit level; the screen shake
// adds its level only while it is on.
TEST(RcvParamGammaTables, EditDepth)
{
    ChipParamSet p;
    p.Chip(193);
    struct SCase {
        uint8_t shake;
        int extended;
    };
    const SCase cases[] = {{0x00, 16}, {0x05, 16}, {0x80, 17}, {0x81, 18}, {0x85, 22}, {0xFF, 24}};
    for (const SCase& c : cases) {
        p->screenShake = c.shake;
        EXPECT_EQ(p->GetEditGammaBits(), 16) << int(c.shake);
        EXPECT_EQ(p->GetEditGammaBitsExtend(), c.extended) << int(c.shake);
    }
}

// Normalised red curve: fractions of entry 255 at the extended edit depth,
// never more than 256 values written, all 0 for a curve ending at 0.
TEST(RcvParamGammaTables, NormalizedCurve)
{
    ChipParamSet p;
    p.Chip(193);
    for (int i = 0; i < 256; ++i)
        Put(p->gammaTable8, i, uint32_t(i) << 8);
    std::vector<float> values(300, -1.0f);
    p->GetNormalizedGammaTable(values.data(), 300);
    for (int i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ(values[i], float(i) / 255.0f) << i;
    for (int i = 256; i < 300; ++i)
        ASSERT_EQ(values[i], -1.0f) << "written past 256 at " << i;

    std::vector<float> few(4, -1.0f);
    p->GetNormalizedGammaTable(few.data(), 2);
    EXPECT_EQ(few[2], -1.0f);

    Put(p->gammaTable8, 255, 0);
    p->GetNormalizedGammaTable(values.data(), 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(values[i], 0.0f) << i;

    p->GetNormalizedGammaTable(nullptr, 10);
    values.assign(4, -1.0f);
    p->GetNormalizedGammaTable(values.data(), 0);
    p->GetNormalizedGammaTable(values.data(), -5);
    EXPECT_EQ(values[0], -1.0f);
}

// Tone mapping per video-source code: kinds 1 and 2 stored, anything else
// clears the field; codes without a field change and report nothing.
TEST(RcvParamGammaTables, ToneMappingFields)
{
    ChipParamSet p;
    p->SetEnableToneMapping(0, 1);
    p->SetEnableToneMapping(2, 2);
    p->SetEnableToneMapping(4, 1);
    EXPECT_EQ(p->toneMappingFlags, 0x19);
    p->SetEnableToneMapping(2, 3);
    EXPECT_EQ(p->toneMappingFlags, 0x11);
    p->SetEnableToneMapping(1, 2);
    p->SetEnableToneMapping(6, 2);
    EXPECT_EQ(p->toneMappingFlags, 0x11);

    struct SCase {
        unsigned char code;
        unsigned char kindIn;
        bool on;
        unsigned char kindOut;
    };
    const SCase cases[] = {
        {0, 9, true, 1}, {2, 9, false, 0}, {4, 0, true, 1},
        {1, 2, true, 2}, {1, 0, false, 0}, {5, 3, false, 3},
    };
    for (const SCase& c : cases) {
        unsigned char kind = c.kindIn;
        EXPECT_EQ(p->GetIsEnableToneMapping(c.code, kind), c.on) << int(c.code);
        EXPECT_EQ(kind, c.kindOut) << int(c.code);
    }
}

// Control points round-trip per channel and per table; a channel outside
// 0..3 is reported and nothing moves; null arrays and counts past the 16
// points are refused; clearing drops the counts only.
TEST(RcvParamGammaTables, ControlPoints)
{
    ChipParamSet p;
    float x[16], y[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = float(i) * 0.5f;
        y[i] = 100.0f - float(i);
    }
    ASSERT_TRUE(p->SetGammaCtrlPt(3, 7, x, y));
    ASSERT_TRUE(p->SetGammaCtrlPt10Bit(1, 16, y, x));

    unsigned char count = 0;
    float gx[16] = {}, gy[16] = {};
    ASSERT_TRUE(p->GetGammaCtrlPt(3, &count, gx, gy));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::memcmp(gx, x, sizeof x), 0);
    EXPECT_EQ(std::memcmp(gy, y, sizeof y), 0);
    ASSERT_TRUE(p->GetGammaCtrlPt10Bit(1, &count, gx, gy));
    EXPECT_EQ(count, 16);
    EXPECT_EQ(std::memcmp(gx, y, sizeof y), 0);
    ASSERT_TRUE(p->GetGammaCtrlPt(1, &count, gx, gy));
    EXPECT_EQ(count, 0); // the 8-bit channel 1 is untouched

    const std::vector<uint8_t> before(&p->gammaCtrlPt[0][0], &p->gammaCtrlPt[0][0] + sizeof p->gammaCtrlPt);
    {
        tqtest::AssertCapture capture;
        count = 99;
        EXPECT_FALSE(p->GetGammaCtrlPt(4, &count, gx, gy));
        EXPECT_FALSE(p->SetGammaCtrlPt(4, 1, x, y));
        EXPECT_FALSE(p->SetGammaCtrlPt10Bit(-1, 1, x, y));
        EXPECT_EQ(count, 99);
        ASSERT_EQ(capture.Count(), 3u);
        for (const auto& report : capture.Reports()) {
            EXPECT_EQ(report.expression, "pGammaCtrlPt != nullptr");
            EXPECT_EQ(report.file, "HWParamRcvGeneral");
        }
    }
    EXPECT_FALSE(p->SetGammaCtrlPt(0, 1, nullptr, y));
    EXPECT_FALSE(p->SetGammaCtrlPt(0, 1, x, nullptr));
    EXPECT_FALSE(p->SetGammaCtrlPt(0, 17, x, y));
    EXPECT_FALSE(p->GetGammaCtrlPt(0, nullptr, gx, gy));
    EXPECT_FALSE(p->GetGammaCtrlPt(0, &count, nullptr, gy));
    const std::vector<uint8_t> after(&p->gammaCtrlPt[0][0], &p->gammaCtrlPt[0][0] + sizeof p->gammaCtrlPt);
    EXPECT_EQ(after, before);

    p->ClearGammaCtrlPt();
    ASSERT_TRUE(p->GetGammaCtrlPt(3, &count, gx, gy));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(std::memcmp(gx, x, sizeof x), 0);
    ASSERT_TRUE(p->GetGammaCtrlPt10Bit(1, &count, gx, gy));
    EXPECT_EQ(count, 16);
    p->ClearGammaCtrlPt10Bit();
    ASSERT_TRUE(p->GetGammaCtrlPt10Bit(1, &count, gx, gy));
    EXPECT_EQ(count, 0);
}

// Each switch owns one bit of the status byte and leaves the others.
TEST(RcvParamGammaTables, SwitchBits)
{
    using Setter = void (CHWParamRcvGeneral::*)(bool);
    using Getter = bool (CHWParamRcvGeneral::*)() const;
    struct SCase {
        Setter set;
        Getter get;
        uint8_t bit;
    };
    const SCase cases[] = {
        {&CHWParamRcvGeneral::SetGammaMappingSwitchStatus, &CHWParamRcvGeneral::GetGammaMappingSwitchStatus, 0x01},
        {&CHWParamRcvGeneral::SetFCCLFineTuningSwitchStatus, &CHWParamRcvGeneral::GetFCCLFineTuningSwitchStatus, 0x02},
        {&CHWParamRcvGeneral::SetCalibrationThresholdSwitchStatus,
         &CHWParamRcvGeneral::GetCalibrationThresholdSwitchStatus, 0x04},
        {&CHWParamRcvGeneral::SetSeamCoeffThresholdSwitchStatus, &CHWParamRcvGeneral::GetSeamCoeffThresholdSwitchStatus,
         0x08},
    };
    for (const SCase& c : cases) {
        ChipParamSet p;
        p->switchStatus = 0xA0;
        (p.Get()->*c.set)(true);
        EXPECT_EQ(p->switchStatus, 0xA0 | c.bit);
        EXPECT_TRUE((p.Get()->*c.get)());
        p->switchStatus = 0xFF;
        (p.Get()->*c.set)(false);
        EXPECT_EQ(p->switchStatus, 0xFF & ~c.bit);
        EXPECT_FALSE((p.Get()->*c.get)());
    }
}

// Resetting the edited flags clears every table's flag and separate-colour
// byte, all twelve HDR/HLG bytes included; the start gamma goes to 0.
TEST(RcvParamGammaTables, ResetEditedFlagsAndStartGamma)
{
    ChipParamSet p;
    p->useEditedGamma8 = p->useEditedGamma10 = p->useEditedGamma12 = 1;
    p->useSeparateGamma8 = p->useSeparateGamma10 = p->useSeparateGamma12 = 1;
    std::memset(p->useEditedHdrHlg, 1, sizeof p->useEditedHdrHlg);
    p->ResetGammaTableModifiedFlag();
    EXPECT_EQ(p->IsUseModifiedGamma8bit() | p->IsUseModifiedGamma10bit() | p->IsUseModifiedGamma12bit(), 0);
    EXPECT_EQ(p->useSeparateGamma8 | p->useSeparateGamma10 | p->useSeparateGamma12, 0);
    ASSERT_EQ(sizeof p->useEditedHdrHlg, 12u);
    for (uint8_t flag : p->useEditedHdrHlg)
        EXPECT_EQ(flag, 0);

    p->showDefaultStartGamma[0] = 5;
    p->showDefaultStartGamma[2] = -1;
    p->ResetShowDefaultStartGamma();
    EXPECT_EQ(p->showDefaultStartGamma[0] | p->showDefaultStartGamma[1] | p->showDefaultStartGamma[2], 0);
    EXPECT_EQ(p->GetGammaWeight(), 1);
}

} // namespace
