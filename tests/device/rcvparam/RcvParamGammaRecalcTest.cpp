// Tables the parameter set calculates on its own account: which depths a
// source computes, edited tables that stay while in use and follow the
// calculation otherwise, read-outs that calculate what is not edited, and
// the reset of the pixel sequence with the gamma defaults.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "support/ChipParamSet.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tqtest::ChipParamSet;

bool AllZero(const std::vector<uint8_t>& t)
{
    return std::all_of(t.begin(), t.end(), [](uint8_t b) { return b == 0; });
}

// Every calculated and edited table of a set, for clearing and looking.
std::vector<std::vector<uint8_t>*> Calculated(CHWParamRcvGeneral& p)
{
    return {&p.gammaTable8, &p.gammaTable10, &p.gammaTable12, &p.hdrTable8, &p.hdrTable10,
            &p.hdrTable12,  &p.hlgTable8,    &p.hlgTable10,   &p.hlgTable12};
}

std::vector<std::vector<uint8_t>*> Edited(CHWParamRcvGeneral& p)
{
    return {&p.gammaTable8Edited, &p.gammaTable10Edited, &p.gammaTable12Edited,
            &p.hdrTable8Edited,   &p.hdrTable10Edited,   &p.hdrTable12Edited,
            &p.hlgTable8Edited,   &p.hlgTable10Edited,   &p.hlgTable12Edited};
}

void ClearAll(CHWParamRcvGeneral& p)
{
    for (auto* t : Calculated(p))
        std::fill(t->begin(), t->end(), 0);
    for (auto* t : Edited(p))
        std::fill(t->begin(), t->end(), 0);
}

// The chip's calculation runs for the depths of the video source: 8 bits
// always, 10 bits for 10- and 12-bit sources, 12 bits for 12-bit sources.
TEST(RcvParamGammaRecalc, ChipCalculationBySource)
{
    const struct {
        uint8_t source;
        bool ten, twelve;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {4, true, true}};
    for (const auto& c : cases) {
        ChipParamSet p;
        p->videoSourceBit = c.source;
        ClearAll(*p);
        p->FromChipCalGamaTable();
        EXPECT_FALSE(AllZero(p->gammaTable8)) << int(c.source);
        EXPECT_EQ(!AllZero(p->gammaTable10), c.ten) << int(c.source);
        EXPECT_EQ(!AllZero(p->gammaTable12), c.twelve) << int(c.source);
        for (auto* t : Edited(*p))
            EXPECT_TRUE(AllZero(*t));
    }
}

// Recalculating everything: each table of the source's depths is
// calculated; its edited copy follows unless its own flag is set, and then
// stays byte for byte. Depths the source does not use stay untouched.
TEST(RcvParamGammaRecalc, RecalculateKeepsEditedTablesInUse)
{
    struct SFlag {
        const char* what;
        uint8_t CHWParamRcvGeneral::*plain; // null: an HDR/HLG flag
        int hdrHlg;
        std::vector<uint8_t> CHWParamRcvGeneral::*calculated;
        std::vector<uint8_t> CHWParamRcvGeneral::*edited;
        int depth;
    };
    const SFlag flags[] = {
        {"8", &CHWParamRcvGeneral::useEditedGamma8, -1, &CHWParamRcvGeneral::gammaTable8,
         &CHWParamRcvGeneral::gammaTable8Edited, 8},
        {"10", &CHWParamRcvGeneral::useEditedGamma10, -1, &CHWParamRcvGeneral::gammaTable10,
         &CHWParamRcvGeneral::gammaTable10Edited, 10},
        {"12", &CHWParamRcvGeneral::useEditedGamma12, -1, &CHWParamRcvGeneral::gammaTable12,
         &CHWParamRcvGeneral::gammaTable12Edited, 12},
        {"HDR 8", nullptr, CHWParamRcvGeneral::kEditedHdr8, &CHWParamRcvGeneral::hdrTable8,
         &CHWParamRcvGeneral::hdrTable8Edited, 8},
        {"HDR 10", nullptr, CHWParamRcvGeneral::kEditedHdr10, &CHWParamRcvGeneral::hdrTable10,
         &CHWParamRcvGeneral::hdrTable10Edited, 10},
        {"HDR 12", nullptr, CHWParamRcvGeneral::kEditedHdr12, &CHWParamRcvGeneral::hdrTable12,
         &CHWParamRcvGeneral::hdrTable12Edited, 12},
        {"HLG 8", nullptr, CHWParamRcvGeneral::kEditedHlg8, &CHWParamRcvGeneral::hlgTable8,
         &CHWParamRcvGeneral::hlgTable8Edited, 8},
        {"HLG 10", nullptr, CHWParamRcvGeneral::kEditedHlg10, &CHWParamRcvGeneral::hlgTable10,
         &CHWParamRcvGeneral::hlgTable10Edited, 10},
        {"HLG 12", nullptr, CHWParamRcvGeneral::kEditedHlg12, &CHWParamRcvGeneral::hlgTable12,
         &CHWParamRcvGeneral::hlgTable12Edited, 12},
    };
    for (uint8_t source : {0, 2, 4}) {
        for (const SFlag& f : flags) {
            const bool used = f.depth == 8 || (f.depth == 10 && source != 0) || (f.depth == 12 && source == 4);
            for (int inUse = 0; inUse <= 1; ++inUse) {
                ChipParamSet p;
                p->videoSourceBit = source;
                ClearAll(*p);
                std::vector<uint8_t>& edited = (*p).*f.edited;
                std::fill(edited.begin(), edited.end(), 0x5A);
                if (f.plain)
                    (*p).*f.plain = uint8_t(inUse);
                else
                    p->useEditedHdrHlg[f.hdrHlg] = uint8_t(inUse);

                p->ReCalAllGamaTable();
                const std::vector<uint8_t>& calculated = (*p).*f.calculated;
                EXPECT_EQ(!AllZero(calculated), used) << f.what << " source " << int(source);
                if (inUse || !used)
                    EXPECT_TRUE(std::all_of(edited.begin(), edited.end(), [](uint8_t b) { return b == 0x5A; }))
                        << f.what << " source " << int(source) << " in use " << inUse;
                else
                    EXPECT_EQ(edited, calculated) << f.what << " source " << int(source);
            }
        }
    }
}

// The 8-bit read-out hands out the kept edited table after a full
// recalculation.
TEST(RcvParamGammaRecalc, EditedTableSurvivesRecalculationAndReadOut)
{
    ChipParamSet p;
    p->SetUseModifiedGamma8bit(1);
    std::fill(p->gammaTable8Edited.begin(), p->gammaTable8Edited.end(), 0x21);
    p->ReCalAllGamaTable();
    std::vector<uint8_t> out(CHWParamRcvGeneral::kGammaTable8Bytes);
    ASSERT_EQ(p->Get8bitGammaTalbe(out.data()), 0);
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0x21));
}

// The other read-outs copy the edited table while its flag is set (nothing
// is calculated then) and otherwise calculate first; a null buffer is
// refused before anything is calculated.
TEST(RcvParamGammaRecalc, ReadOutsCalculateWhatIsNotEdited)
{
    using ReadOut = int (CHWParamRcvGeneral::*)(unsigned char*);
    struct SCase {
        const char* what;
        ReadOut read;
        uint8_t CHWParamRcvGeneral::*plain;
        int hdrHlg;
        std::vector<uint8_t> CHWParamRcvGeneral::*calculated;
        std::vector<uint8_t> CHWParamRcvGeneral::*edited;
    };
    using P = CHWParamRcvGeneral;
    const SCase cases[] = {
        {"10", &P::Get10bitGammaTable, &P::useEditedGamma10, -1, &P::gammaTable10, &P::gammaTable10Edited},
        {"12", &P::Get12bitGammaTable, &P::useEditedGamma12, -1, &P::gammaTable12, &P::gammaTable12Edited},
        {"HDR 8", &P::GetHDR8bitGammaTable, nullptr, P::kEditedHdr8, &P::hdrTable8, &P::hdrTable8Edited},
        {"HDR 10", &P::GetHDR10bitGammaTable, nullptr, P::kEditedHdr10, &P::hdrTable10, &P::hdrTable10Edited},
        {"HDR 12", &P::GetHDR12bitGammaTable, nullptr, P::kEditedHdr12, &P::hdrTable12, &P::hdrTable12Edited},
        {"HLG 8", &P::GetHLG8bitGammaTable, nullptr, P::kEditedHlg8, &P::hlgTable8, &P::hlgTable8Edited},
        {"HLG 10", &P::GetHLG10bitGammaTable, nullptr, P::kEditedHlg10, &P::hlgTable10, &P::hlgTable10Edited},
        {"HLG 12", &P::GetHLG12bitGammaTable, nullptr, P::kEditedHlg12, &P::hlgTable12, &P::hlgTable12Edited},
    };
    for (const SCase& c : cases) {
        ChipParamSet p;
        ClearAll(*p);
        std::vector<uint8_t>& edited = (*p).*c.edited;
        const std::vector<uint8_t>& calculated = (*p).*c.calculated;
        std::fill(edited.begin(), edited.end(), 0x33);
        std::vector<uint8_t> out(edited.size(), 0xEE);

        EXPECT_EQ((p.Get()->*c.read)(nullptr), hvn::E_BAD_ARG) << c.what;
        EXPECT_TRUE(AllZero(calculated)) << c.what;

        if (c.plain)
            (*p).*c.plain = 1;
        else
            p->useEditedHdrHlg[c.hdrHlg] = 1;
        ASSERT_EQ((p.Get()->*c.read)(out.data()), 0) << c.what;
        EXPECT_EQ(out, edited) << c.what;
        EXPECT_TRUE(AllZero(calculated)) << c.what;

        if (c.plain)
            (*p).*c.plain = 0;
        else
            p->useEditedHdrHlg[c.hdrHlg] = 0;
        ASSERT_EQ((p.Get()->*c.read)(out.data()), 0) << c.what;
        EXPECT_FALSE(AllZero(calculated)) << c.what;
        EXPECT_EQ(out, calculated) << c.what;
    }
}

// The "calculate and hand out" accessors return the calculated buffers
// after filling them.
TEST(RcvParamGammaRecalc, CalculatedTablePointers)
{
    using Getter = unsigned char* (CHWParamRcvGeneral::*)();
    using P = CHWParamRcvGeneral;
    const struct {
        Getter get;
        std::vector<uint8_t> P::*table;
    } cases[] = {
        {&P::GetCal10bitGamaTable, &P::gammaTable10},       {&P::GetCal12bitGamaTable, &P::gammaTable12},
        {&P::GetCalHDR8bitGamaTable, &P::hdrTable8},        {&P::GetCalHDR10bitGamaTable, &P::hdrTable10},
        {&P::GetCalHDR12bitGamaTable, &P::hdrTable12},      {&P::GetCalHLG8bitGamaTable, &P::hlgTable8},
        {&P::GetCalHLG10bitGamaTable, &P::hlgTable10},      {&P::GetCalHLG12bitGamaTable, &P::hlgTable12},
    };
    for (const auto& c : cases) {
        ChipParamSet p;
        ClearAll(*p);
        EXPECT_EQ((p.Get()->*c.get)(), ((*p).*c.table).data());
        EXPECT_FALSE(AllZero((*p).*c.table));
    }
}

// Resetting the pixel sequence: entry i is line i / per, position i mod
// per (per = pixels / scan lines); then the gamma defaults: no shake offset,
// the bright level of the chip, the method settled, the 8-bit table
// calculated.
TEST(RcvParamGammaRecalc, ResetSequenceAndGamma)
{
    const struct {
        int type;
        int width, height, scan;
        int bright;
        uint8_t method;
    } cases[] = {
        {0, 32, 16, 8, 100, 2},   // 64 pixels a line
        {133, 16, 8, 16, 100, 1}, // ICN2053: 8 a line
        {206, 4, 2, 16, 255, 1},  // CNS7153; fewer pixels than lines: 1 a line
    };
    for (const auto& c : cases) {
        ChipParamSet p;
        p.Chip(c.type).Scan(c.scan);
        p->moduleWidth = uint16_t(c.width);
        p->moduleHeight = uint16_t(c.height);
        p->shakeGammaOffset = 9;
        p->icn2053BrightLevel = 7;
        p->gammaCalcMethod = 0;
        std::fill(p->gammaTable8.begin(), p->gammaTable8.end(), 0);
        const int count = c.width * c.height;
        // Entries past the module's pixels are cleared.
        p->pixelSequence[size_t(count)] = SPixelSeqEntry{9, 9};
        p->pixelSequence.back() = SPixelSeqEntry{9, 9};
        p->ResetSeqAndGama();

        const int per = std::max(count / c.scan, 1);
        for (int i = 0; i < count; ++i) {
            const SPixelSequence* e = p->GetPixelSequence(i);
            ASSERT_NE(e, nullptr);
            ASSERT_EQ(int(e->line), i / per) << c.type << " entry " << i;
            ASSERT_EQ(int(e->position), i % per) << c.type << " entry " << i;
        }
        for (const size_t past : {size_t(count), p->pixelSequence.size() - 1}) {
            EXPECT_EQ(int(p->pixelSequence[past].line), 0) << c.type << " entry " << past;
            EXPECT_EQ(int(p->pixelSequence[past].position), 0) << c.type << " entry " << past;
        }
        EXPECT_EQ(p->shakeGammaOffset, 0);
        EXPECT_EQ(p->icn2053BrightLevel, c.bright) << c.type;
        EXPECT_EQ(p->gammaCalcMethod, c.method) << c.type;
        // The common curve is calculated here; the ICN chips' tables come
        // from their library, absent in tests.
        if (c.method == 2) {
            EXPECT_FALSE(AllZero(p->gammaTable8)) << c.type;
        }
    }
}

// A new set carries its calculated 8-bit curve: black at entry 0, rising to
// its largest entry at 255 (the method is settled again on first use).
TEST(RcvParamGammaRecalc, NewSetHasItsEightBitTable)
{
    CHWParamRcvGeneral p;
    const uint8_t* t = p.gammaTable8.data();
    auto entry = [&](int i) { return (uint32_t(t[3 * i]) << 16) | (uint32_t(t[3 * i + 1]) << 8) | t[3 * i + 2]; };
    EXPECT_EQ(entry(0), 0u);
    EXPECT_GT(entry(255), entry(128));
    EXPECT_GT(entry(128), 0u);
    EXPECT_EQ(p.gammaCalcMethod, 0);
}

} // namespace
