// Chip classification: every predicate over chip ids 0..319 and the special
// ids against sets written from the feature description, plus the rules
// that also read the extended type, decoding chip and register bytes.
#include "ExpectedChipSets.h"

#include "support/AssertCapture.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chip/ChipTypeClassify.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Predicate = std::function<bool(const CHWParamRcvGeneral&)>;

#define PRED(name) {#name, [](const CHWParamRcvGeneral& p) { return p.name(); }}

const std::vector<std::pair<std::string, Predicate>>& AllPredicates()
{
    static const std::vector<std::pair<std::string, Predicate>> list = {
        PRED(IsNormalChip), PRED(IsChipHasOE), PRED(IsNormalChipInclueSerail), PRED(IsNormalChipSerail),
        PRED(IsSerialChipEx), PRED(IsPWMChip), PRED(IsUseSelfGCK), PRED(IsSoftSyncPWMChip),
        PRED(IsSpecialNotPWMType), PRED(IsHasGCLKRatioSetting), PRED(IsLampChip), PRED(IsFixationSerialFrequency),
        PRED(IsLampDclkSeries), PRED(IsMultiRegisterChip), PRED(IsMultiRegisterDecodingChip), PRED(IsHighRefreshValid),
        PRED(Is8nsOeEnable), PRED(IsSupportColorChange), PRED(IsSupportNewColorExchange), PRED(IsNeedExChangeReg2),
        PRED(IsNeedExChangeReg3), PRED(IsNeed16BitGrayWhenSend), PRED(IsChipSupportInsertBlack),
        PRED(IsShowChipParamButton), PRED(IsNeedDestroyWndWhenUpdate), PRED(IsShixinReducedChip),
        PRED(IsShixinHasDecoding), PRED(IsSC6660SeriesChip), PRED(IsSC6618SeriesChip), PRED(IsSC6618MultiChip),
        PRED(IsLS9929Series), PRED(IsLS9929Type), PRED(IsLS9935Type), PRED(IsLS9960Type), PRED(IsLS9961Type),
        PRED(IsLS9917Series), PRED(IsICN2053Series), PRED(IsICN2055Series), PRED(IsICN2076Series),
        PRED(IsICN2200Series), PRED(IsICND2112Type), PRED(IsICND2163Type), PRED(IsICND2152Series),
        PRED(IsICND2168Series), PRED(IsICND2260Series), PRED(IsICND2263Series), PRED(IsICND3065Series),
        PRED(IsCNS7153Type), PRED(IsHX8864Series), PRED(IsDP3263Series), PRED(IsDP5525Series),
        PRED(IsDP5125SeriesCLKMode), PRED(IsFM6128Series), PRED(IsFM6356Series), PRED(IsFM6363Series),
        PRED(IsFM6565Series), PRED(IsSM16159Series), PRED(IsSM16188PSeries), PRED(IsSM16259Series),
        PRED(IsSM16388Series), PRED(IsSM16389Series), PRED(IsSM16803Series), PRED(IsSM16813PSeries),
        PRED(IsSUM2028Series), PRED(IsSUM2033Series), PRED(IsSUM2131Series), PRED(IsMY9748Series),
        PRED(IsMY9758Series), PRED(IsMBI5125Series), PRED(IsMBI5253Series), PRED(IsMBI5254Series),
        PRED(IsMBI5264Series), PRED(IsMBI5265Series), PRED(IsMBI5353BSeries), PRED(IsMBI5850Series),
        PRED(IsMBI5754SeriesDLLMode), PRED(IsMBI5759SeriesDLLMode), PRED(IsSCL8060Chip), PRED(IsSCL8080Series),
        PRED(IsSupportSCL6BitFCCL), PRED(Is1812_1804Type), PRED(IsTM2908Series), PRED(IsUCSChipSerail),
        PRED(IsHBS1910Series), PRED(IsDM413Series), PRED(IsTLC5971Series), PRED(IsTLC6983Series),
        PRED(IsCFD555ASeries), PRED(IsD8027Series), PRED(IsGW6808Series), PRED(IsXM11202GSeries),
        PRED(IsSupportChipLowBright), PRED(IsAXS6018Series), PRED(IsSupportShutterSync), PRED(IsGclkAndDclkLinkage),
        PRED(IsSupportNormalScanMethod), PRED(IsMBI5124Scan), PRED(IsDoubleBufScan),
        PRED(IsNeedDropGrayWhenCalGammaTable),
    };
    return list;
}

#undef PRED

bool In(const std::set<int>& set, int id)
{
    return set.count(id) != 0;
}

const std::set<int>& Set(const std::string& name)
{
    return expected::PredicateSets().at(name);
}

// Expected answer of a default parameter set (extended type 0, no decoding
// chip, scan method 2, zeroed registers) whose chip type is `id`.
bool ExpectedDefault(const std::string& name, int id)
{
    const auto& sets = expected::PredicateSets();
    if (name == "IsNormalChip")
        return true;
    if (name == "IsUseSelfGCK")
        return In(Set("IsPWMChip"), id);
    if (name == "IsSerialChipEx")
        return id >= 1 && id <= 3;
    if (name == "IsMultiRegisterChip")
        return In(Set("IsMultiRegisterChip_chip"), id);
    if (name == "IsMultiRegisterDecodingChip")
        return false;
    if (name == "IsHighRefreshValid")
        return In(Set("IsHighRefreshValid_fixed"), id) || (id >= 0 && id <= 15);
    if (name == "Is8nsOeEnable")
        return ExpectedDefault("IsHighRefreshValid", id) || In(Set("IsUCSChipSerail"), id) || In(Set("IsTM2908Series"), id);
    if (name == "IsSupportNewColorExchange")
        return !In(Set("IsSupportNewColorExchange_not"), id);
    if (name == "IsShixinHasDecoding")
        return !In(Set("IsShixinHasDecoding_not"), id);
    if (name == "IsNeed16BitGrayWhenSend")
        return In(Set("IsNeed16BitGrayWhenSend_chip"), id);
    if (name == "IsShowChipParamButton")
        return In(Set("IsShowChipParamButton_chip"), id);
    // With zeroed registers the MBI5759 is in its DLL mode; the MBI5754 is not.
    if (name == "IsChipSupportInsertBlack")
        return id != 228 && id != 295 && id != 210;
    if (name == "IsMBI5759SeriesDLLMode")
        return id == 210;
    if (name == "IsMBI5754SeriesDLLMode" || name == "IsGclkAndDclkLinkage")
        return false;
    if (name == "IsFM6356Series" || name == "IsFM6363Series" || name == "IsFM6565Series" || name == "IsDP5125SeriesCLKMode")
        return false;
    if (name == "IsSM16388Series")
        return id == 277;
    // From the chip-register service description.
    if (name == "IsSupportNormalScanMethod")
        return In({10, 11, 78, 160, 161, 164, 171, 4, 5, 6}, id);
    if (name == "IsMBI5124Scan")
        return In({164, 4, 5, 6}, id);
    if (name == "IsDoubleBufScan")
        return In({10, 11, 259, 87, 238, 162, 163, 171, 176, 177, 178, 179, 182, 183, 184, 188, 192, 276}, id);
    if (name == "IsNeedDropGrayWhenCalGammaTable")
        return In({16, 46, 80, 82, 83, 229, 281}, id);
    const auto it = sets.find(name);
    if (it == sets.end()) {
        ADD_FAILURE() << "no expected set for " << name;
        return false;
    }
    return In(it->second, id);
}

std::vector<int> AllIds()
{
    std::vector<int> ids;
    for (int id = 0; id <= 319; ++id)
        ids.push_back(id);
    ids.push_back(65535);
    ids.push_back(0x8000);
    return ids;
}

} // namespace

// Every predicate accepts exactly its set over all ids 0..319 and the special ids.
TEST(ChipClassify, EveryPredicateMatchesItsSetOverAllIds)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int id : AllIds()) {
        p->chipType = uint16_t(id);
        for (const auto& [name, predicate] : AllPredicates())
            EXPECT_EQ(predicate(*p), ExpectedDefault(name, uint16_t(id))) << name << " for chip type " << id;
    }
}

// The sets the two descriptions give for the same question are the same sets.
TEST(ChipClassify, DerivedClassesAgreeWithTheirDefinitions)
{
    const auto& pwm = Set("IsPWMChip");
    EXPECT_EQ(pwm.size(), 125u);
    std::set<int> gclk = pwm;
    for (int id : {71, 187, 193, 194, 205, 214, 228, 229, 232, 272, 273, 282, 293})
        gclk.erase(id);
    EXPECT_EQ(gclk, Set("IsHasGCLKRatioSetting"));
    std::set<int> colour = pwm;
    for (int id : {87, 120, 162, 179, 184, 209, 211, 213, 274, 275, 283})
        colour.insert(id);
    EXPECT_EQ(colour, Set("IsSupportColorChange"));
    std::set<int> fixed = Set("Is1812_1804Type");
    for (int id : {67, 72, 73, 134, 140, 141, 143, 209, 211, 213, 231, 264, 267, 274, 278, 288, 289})
        fixed.insert(id);
    EXPECT_EQ(fixed, Set("IsFixationSerialFrequency"));
    for (int id : Set("IsFixationSerialFrequency"))
        EXPECT_TRUE(In(Set("IsLampChip"), id)) << id;
    EXPECT_EQ(Set("IsLampChip").size(), 50u);
    EXPECT_EQ(Set("IsNeedExChangeReg2").size(), 30u);
    // 122 ids of 4..309 have no parameter page.
    EXPECT_EQ(Set("IsShowChipParamButton_chip").size(), 306u - 122u);
}

// A reset set answers true only to the five always-true predicates once its
// scan method is 0; the default scan method 2 also makes chip type 0 a
// high-refresh chip.
TEST(ChipClassify, ResetSetAnswersOnlyTheAlwaysTruePredicates)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->scanMethod = 0;
    const std::set<std::string> alwaysTrue = {"IsNormalChip", "IsNormalChipInclueSerail", "IsShixinHasDecoding",
        "IsSupportNewColorExchange", "IsChipSupportInsertBlack", "IsChipHasOE"};
    CChipTypeClassify classify(p.get());
    EXPECT_TRUE(classify.IsNormalChip());
    for (const auto& [name, predicate] : AllPredicates())
        EXPECT_EQ(predicate(*p), alwaysTrue.count(name) != 0) << name;
    p->scanMethod = 2;
    EXPECT_TRUE(p->IsHighRefreshValid());
    EXPECT_TRUE(p->Is8nsOeEnable());
}

// Rules that read the extended type, the decoding chip or register bytes.
TEST(ChipClassify, RulesBeyondTheChipType)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    // An FM6356 module driven as ICN2053.
    p->chipType = 133;
    p->chipTypeEx = 247;
    EXPECT_TRUE(p->IsFM6356Series());
    EXPECT_TRUE(p->IsMultiRegisterChip());
    EXPECT_TRUE(p->IsICN2053Series());
    EXPECT_TRUE(p->IsPWMChip());
    p->chipTypeEx = 133;
    EXPECT_FALSE(p->IsFM6356Series());
    EXPECT_TRUE(p->IsMultiRegisterChip());
    // FM6363 series through the extended type alone.
    p->chipType = 0;
    p->chipTypeEx = 252;
    EXPECT_TRUE(p->IsFM6363Series());
    EXPECT_TRUE(p->IsMultiRegisterChip());
    p->chipTypeEx = 0;

    // Decoding chips make a multi-register chip of chip type 0.
    p->decodingChipType = 16;
    EXPECT_TRUE(p->IsMultiRegisterChip());
    EXPECT_TRUE(p->IsMultiRegisterDecodingChip());
    EXPECT_FALSE(p->IsPWMChip());
    p->decodingChipType = 25;
    EXPECT_TRUE(p->IsMultiRegisterDecodingChip());
    p->decodingChipType = 18;
    EXPECT_TRUE(p->IsMultiRegisterChip());
    EXPECT_FALSE(p->IsMultiRegisterDecodingChip());
    p->decodingChipType = 0;

    // High refresh of the ordinary chips follows the scan method.
    p->chipType = 5;
    p->scanMethod = 2;
    EXPECT_TRUE(p->IsHighRefreshValid());
    p->scanMethod = 0;
    EXPECT_FALSE(p->IsHighRefreshValid());
    p->scanMethod = 16;
    EXPECT_FALSE(p->IsHighRefreshValid());
    p->chipType = 87;
    EXPECT_TRUE(p->IsHighRefreshValid());
    p->scanMethod = 2;

    // Serial chips: formats for 4..15, the serial switch for 16 and above.
    p->chipType = 8;
    p->serialType = 0x10;
    EXPECT_TRUE(p->IsSerialChipEx());
    p->serialType = 0x01;
    EXPECT_FALSE(p->IsSerialChipEx());
    p->chipType = 200;
    EXPECT_TRUE(p->IsSerialChipEx());
    p->serialType = 0x10;
    EXPECT_FALSE(p->IsSerialChipEx());
    p->serialType = 0;

    // MBI5759 and MBI5754 modes.
    p->chipType = 210;
    EXPECT_FALSE(p->IsChipSupportInsertBlack());
    p->chipCustomPlus.bytes[4] = 0x10;
    EXPECT_TRUE(p->IsChipSupportInsertBlack());
    p->chipCustomPlus.bytes[4] = 0x20;
    EXPECT_TRUE(p->IsChipSupportInsertBlack());
    p->chipType = 224;
    p->chipCustomPlus.bytes[0] = 0x02;
    EXPECT_TRUE(p->IsMBI5754SeriesDLLMode());
    EXPECT_FALSE(p->IsChipSupportInsertBlack());
    p->chipCustomPlus.bytes[0] = 0x03;
    EXPECT_TRUE(p->IsChipSupportInsertBlack());

    // Parameter page of compatible chips.
    p->chipType = 6;
    p->chipTypeEx = 170;
    EXPECT_FALSE(p->IsShowChipParamButton());
    p->chipTypeEx = 6;
    EXPECT_TRUE(p->IsShowChipParamButton());
    p->chipType = 11;
    p->chipTypeEx = 167;
    EXPECT_FALSE(p->IsShowChipParamButton());

    // 16-bit grey by extended type.
    p->chipType = 129;
    p->chipTypeEx = 230;
    EXPECT_TRUE(p->IsNeed16BitGrayWhenSend());
    p->chipTypeEx = 0;
    EXPECT_FALSE(p->IsNeed16BitGrayWhenSend());

    // Double-buffer scan: normal-scan flag, extended types, CFD135A register bit.
    p->chipType = 11;
    EXPECT_TRUE(p->IsDoubleBufScan());
    p->normalScanMethodOn = 1;
    EXPECT_FALSE(p->IsDoubleBufScan());
    EXPECT_FALSE(p->IsMBI5124Scan());
    p->normalScanMethodOn = 0;
    p->chipTypeEx = 95;
    p->chipType = 0;
    EXPECT_TRUE(p->IsDoubleBufScan());
    p->chipTypeEx = 271;
    p->chipType = 87;
    EXPECT_FALSE(p->IsDoubleBufScan());
    p->chipTypeEx = 0;
    p->chipType = 276;
    p->scanMethod = 0;
    EXPECT_TRUE(p->IsDoubleBufScan());
    p->chipCustom.bytes[2] = 0x04;
    EXPECT_FALSE(p->IsDoubleBufScan());

    // DCLK linkage of the CFD455A.
    p->chipType = 261;
    p->chipCustom.bytes[9] = 0x08;
    EXPECT_TRUE(p->IsGclkAndDclkLinkage());

    // 8-ns OE through the decoding flags.
    p->chipType = 16;
    EXPECT_FALSE(p->Is8nsOeEnable());
    p->decodingFlags = 0x01;
    EXPECT_TRUE(p->Is8nsOeEnable());
}

// Special parameter-set kinds, full-colour support and popup pages.
TEST(ChipClassify, SpecialKindsFullColourAndPopups)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int id : AllIds()) {
        p->chipType = uint16_t(id);
        int kind = -1;
        for (const auto& [k, ids] : expected::SpecialParamSetTypes())
            if (In(ids, id))
                kind = k;
        EXPECT_EQ(p->GetISSpecialParamSetType(), kind) << id;
    }
    for (int id = -5; id <= 320; ++id)
        EXPECT_EQ(p->IsSuppotNotFullColor(id), !In(expected::NotFullColorFalse(), id)) << id;
    EXPECT_FALSE(p->IsSuppotNotFullColor(259));
    EXPECT_TRUE(p->IsSuppotNotFullColor(260));
    EXPECT_TRUE(p->IsSuppotNotFullColor(-1));

    const std::set<int> alwaysTrue = {22, 25, 30, 32, 51};
    for (int id : AllIds()) {
        p->chipType = uint16_t(id);
        for (int page = -1; page <= 140; ++page) {
            bool want = false;
            if (alwaysTrue.count(page))
                want = true;
            else if (expected::PopupOwners().count(page))
                want = !In(expected::PopupOwners().at(page), uint16_t(id));
            EXPECT_EQ(p->IsNeedMovePopupDlg(page), want) << "page " << page << " chip " << id;
        }
    }
    p->chipType = 0;
    p->chipTypeEx = 266;
    EXPECT_FALSE(p->IsNeedMovePopupDlg(44));
    EXPECT_TRUE(p->IsNeedMovePopupDlg(43));
    EXPECT_FALSE(p->IsNeedMovePopupDlg(45));
}

// Other answers of the parameter set: customer id, large load, PS.
TEST(ChipClassify, CustomerLoadAndPsPredicates)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    EXPECT_TRUE(p->IsSupport10bitVideo());
    for (int id : {0, 12, 13, 25, 31}) {
        g_SetCustomID(id);
        EXPECT_EQ(p->IsSupport1FrameDelay(), id == 13 || id == 25) << id;
    }
    g_SetCustomID(0);
    p->maxWidth = 1024;
    p->maxHeight = 1024;
    EXPECT_FALSE(p->IsSupportLargeLoad());
    p->maxWidth = 1025;
    p->maxHeight = 1;
    EXPECT_TRUE(p->IsSupportLargeLoad());
    EXPECT_TRUE(p->GetIsUsePS());
    p->SetUseModifiedGamma10bit(1);
    EXPECT_FALSE(p->GetIsUsePS());
    p->SetUseModifiedGamma10bit(0);
    p->gammaCalcMethod = 2;
    EXPECT_FALSE(p->GetIsUsePS());
}

// A classifier over a null set reports the programming error and answers
// without touching memory.
TEST(ChipClassify, NullParameterSetIsReported)
{
    tqtest::AssertCapture capture;
    CChipTypeClassify classify(nullptr);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "pParamRevGeneral");
    EXPECT_FALSE(classify.IsPWMChip());
    EXPECT_TRUE(classify.IsNormalChip());
    EXPECT_EQ(classify.GetChipChannals(), 16);
}
