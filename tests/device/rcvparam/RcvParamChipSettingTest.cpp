// The chip-setting interface of the parameter set: its slot order, the place
// of its base among the set's bases, and calls through it that run the set's
// own code on the set's own members (also after copies and assignments).
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IChipSetting.h"
#include "support/InterfaceSlot.h"
#include "support/RecordingModifyOwner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using tqtest::Slot;

using FakeOwner = tqtest::CRecordingModifyOwner;

IChipSetting* AsChip(CHWParamRcvGeneral& p)
{
    return &p;
}

} // namespace

// Chip-library code calls by slot: the interface keeps its 154 operations in
// their fixed order.
TEST(RcvParamChipSetting, InterfaceSlots)
{
    EXPECT_EQ(0, Slot(&IChipSetting::GetChipType));
    EXPECT_EQ(1, Slot(&IChipSetting::GetChipTypeEx));
    EXPECT_EQ(2, Slot(&IChipSetting::FromChipSetModified));
    EXPECT_EQ(4, Slot(&IChipSetting::FromChipSetSckFrequency));
    EXPECT_EQ(9, Slot(&IChipSetting::SetGrayLevel));
    EXPECT_EQ(16, Slot(&IChipSetting::GetChipCustom));
    EXPECT_EQ(28, Slot(&IChipSetting::ResetChipControl));
    EXPECT_EQ(46, Slot(&IChipSetting::SetDefaultCurrent));
    EXPECT_EQ(56, Slot(&IChipSetting::SetNeedSendParam));
    EXPECT_EQ(57, Slot(&IChipSetting::SetModified));
    EXPECT_EQ(67, Slot(&IChipSetting::GetAXS6018Param));
    EXPECT_EQ(85, Slot(&IChipSetting::GetChipTypeName));
    EXPECT_EQ(87, Slot(&IChipSetting::GetRcvCardScanLen));
    EXPECT_EQ(111, Slot(&IChipSetting::GetXM11202GRegData));
    EXPECT_EQ(125, Slot(&IChipSetting::GetCustomerID));
    EXPECT_EQ(138, Slot(&IChipSetting::GetChipNumber));
    EXPECT_EQ(151, Slot(&IChipSetting::UpDateBaseRefresh));
    EXPECT_EQ(153, Slot(&IChipSetting::SetBlankingOpenLevel));
}

// The third base leaves the set's own table as it was: the change-report
// entries, the first own operation, the module-information entries, and the
// chip operations after them up to the last one.
TEST(RcvParamChipSetting, OwnTableUnchanged)
{
    EXPECT_EQ(0, Slot(&CHWParamRcvGeneral::IsModified));
    EXPECT_EQ(1, Slot(&CHWParamRcvGeneral::SetModified));
    EXPECT_EQ(4, Slot(&CHWParamRcvGeneral::SetNeedSendParam));
    EXPECT_EQ(5, Slot(&CHWParamRcvGeneral::GetMoudleWidth));
    EXPECT_EQ(8, Slot(&CHWParamRcvGeneral::GetSplitSegment));
    EXPECT_EQ(9, Slot(&CHWParamRcvGeneral::GetChipTypeEx));
    EXPECT_EQ(10, Slot(static_cast<unsigned short (CHWParamRcvGeneral::*)() const>(&CHWParamRcvGeneral::GetChipType)));
    EXPECT_EQ(11, Slot(&CHWParamRcvGeneral::FromChipSetModified));
    EXPECT_EQ(15, Slot(&CHWParamRcvGeneral::GetRcvCardScanLen));
    EXPECT_EQ(207, Slot(&CHWParamRcvGeneral::UpDateBaseRefresh));
    EXPECT_EQ(0, Slot(&IMoudleInfo::GetMoudleWidth));
    EXPECT_EQ(3, Slot(&IMoudleInfo::GetSplitSegment));
}

// Bases in their order: the change-report base at the start of the object,
// then module information, then the chip-setting interface, then the values.
TEST(RcvParamChipSetting, BaseOrder)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    const char* whole = reinterpret_cast<const char*>(p.get());
    const char* modify = reinterpret_cast<const char*>(static_cast<IModify*>(p.get()));
    const char* info = reinterpret_cast<const char*>(static_cast<IMoudleInfo*>(p.get()));
    const char* chip = reinterpret_cast<const char*>(static_cast<IChipSetting*>(p.get()));
    const char* values = reinterpret_cast<const char*>(static_cast<SRcvGeneralMembers*>(p.get()));
    EXPECT_EQ(whole, modify);
    EXPECT_LT(modify, info);
    EXPECT_LT(info, chip);
    EXPECT_LT(chip, values);
    // The interface adjusts back to the same object.
    EXPECT_EQ(p.get(), static_cast<CHWParamRcvGeneral*>(AsChip(*p)));
}

// A value set through the interface is the class's member, and one set
// through the class reads back through the interface, group by group.
TEST(RcvParamChipSetting, CallsReachTheSet)
{
    struct Case {
        const char* name;
        std::function<void(IChipSetting&)> setThrough;
        std::function<bool(CHWParamRcvGeneral&)> seenByClass;
        std::function<void(CHWParamRcvGeneral&)> setByClass;
        std::function<bool(IChipSetting&)> seenThrough;
    };
    SChipCustom custom{};
    custom.bytes[0] = 0x80;
    custom.bytes[15] = 0x5A;
    SChipControl control{};
    control.bytes[3] = 0x0B;
    control.bytes[19] = 0x44;
    CICND3065ChipData regs;
    regs.AddRegWord(0x00302010u);
    regs.AddRegWord(0x00605102u);
    const Case cases[] = {
        {"luminance", [](IChipSetting& c) { c.SetLuminanceLevelDec(112); },
         [](CHWParamRcvGeneral& p) { return p.luminanceLevelDec == 112; },
         [](CHWParamRcvGeneral& p) { p.SetLuminanceLevelDec(7); },
         [](IChipSetting& c) { return c.GetLuminanceLevelDec() == 7; }},
        {"grey", [](IChipSetting& c) { c.SetCurGray(1234); },
         [](CHWParamRcvGeneral& p) { return p.curGray == 1234 && p.GetCurGray() == 1234; },
         [](CHWParamRcvGeneral& p) { p.SetCurGray(-3); }, [](IChipSetting& c) { return c.GetCurGray() == -3; }},
        {"register record",
         [custom](IChipSetting& c) { c.SetChipCustom(custom); },
         [custom](CHWParamRcvGeneral& p) {
             return std::memcmp(p.chipCustom.bytes, custom.bytes, sizeof(custom.bytes)) == 0;
         },
         [control](CHWParamRcvGeneral& p) { p.SetChipControl(control); },
         [control](IChipSetting& c) {
             const SChipControl got = c.GetChipControl();
             return std::memcmp(got.bytes, control.bytes, sizeof(control.bytes)) == 0;
         }},
        {"register list", [regs](IChipSetting& c) { c.SetICND3065RegData(regs); },
         [](CHWParamRcvGeneral& p) { return p.GetICND3065RegData().GetWordCount() == 2 && p.icnd3065RegData.GetWordAt(1) == 0x00605102u; },
         [](CHWParamRcvGeneral& p) { p.SetICND3065RegData(CICND3065ChipData()); },
         [](IChipSetting& c) { return c.GetICND3065RegData().GetWordCount() == 0; }},
        {"close time", [](IChipSetting& c) { c.SetCloseTimeEnd(321); },
         [](CHWParamRcvGeneral& p) { return p.closeTimeEnd == 321; },
         [](CHWParamRcvGeneral& p) { p.SetCloseTimeSwitch(99); },
         [](IChipSetting& c) { return c.GetCloseTimeSwitch() == 99; }},
        {"shift time", [](IChipSetting& c) { c.SetShiftTime(1025); },
         [](CHWParamRcvGeneral& p) { return p.GetShiftTime() == 1025; },
         [](CHWParamRcvGeneral& p) { p.SetShiftTime(20); }, [](IChipSetting& c) { return c.GetShiftTime() == 20; }},
        {"sum current", [](IChipSetting& c) { c.SetSumChipCurrent(77); },
         [](CHWParamRcvGeneral& p) { return p.sumChipCurrent == 77; },
         [](CHWParamRcvGeneral& p) { p.SetICN2053BrightLevel(255); },
         [](IChipSetting& c) { return c.GetICN2053BrightLevel() == 255; }},
        {"dac", [](IChipSetting& c) { c.SetAdjustPercentDACParam(33); },
         [](CHWParamRcvGeneral& p) { return p.adjustPercentDACParam == 33; },
         [](CHWParamRcvGeneral& p) { p.SetAdjustBaseDACParam(90); },
         [](IChipSetting& c) { return c.GetAdjustBaseDACParam() == 90; }},
        {"edited gamma", [](IChipSetting& c) { c.SetUseModifiedGamma10bit(1); },
         [](CHWParamRcvGeneral& p) { return p.useEditedGamma10 == 1 && p.useEditedGamma8 == 0; },
         [](CHWParamRcvGeneral& p) { p.SetUseModifiedGamma12bit(1); },
         [](IChipSetting& c) { return c.IsUseModifiedGamma12bit() == 1; }},
        {"scan ratio", [](IChipSetting& c) { c.SetScanScaleRatio(2.5f); },
         [](CHWParamRcvGeneral& p) { return p.scanScaleRatio == 2.5f; },
         [](CHWParamRcvGeneral& p) { p.SetIHX8864GammaReserve(0x1234); },
         [](IChipSetting& c) { return c.GetIHX8864GammaReserve() == 0x1234; }},
        {"high refresh", [](IChipSetting& c) { c.HR_SetMinOE(12.5f); },
         [](CHWParamRcvGeneral& p) { return p.hrMinOE == 12.5f; },
         [](CHWParamRcvGeneral& p) { p.SetIsIncreaseRefresh(1); },
         [](IChipSetting& c) { return c.GetIsIncreaseRefresh() == 1; }},
        {"chip options", [](IChipSetting& c) { c.SetChipOhmValB(4321); },
         [](CHWParamRcvGeneral& p) { return p.chipOhmValB == 4321 && p.chipOhmValR == 5000; },
         [](CHWParamRcvGeneral& p) { p.SetRgbSelValue(6); }, [](IChipSetting& c) { return c.GetRgbSelValue() == 6; }},
        {"last slot", [](IChipSetting& c) { c.SetBlankingOpenLevel(3); },
         [](CHWParamRcvGeneral& p) { return p.blankingOpenLevel == 3; },
         [](CHWParamRcvGeneral& p) { p.SetChipDCLKMode(2); },
         [](IChipSetting& c) { return c.GetChipDCLKMode() == 2; }},
    };
    for (const Case& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        c.setThrough(*AsChip(*p));
        EXPECT_TRUE(c.seenByClass(*p)) << c.name;
        c.setByClass(*p);
        EXPECT_TRUE(c.seenThrough(*AsChip(*p))) << c.name;
    }
}

// Operations with logic of their own give through the interface what the
// class gives: the frame-rate index with its rate, the scan length, the
// chip's name, the customer id.
TEST(RcvParamChipSetting, ComputedOperationsMatchTheClass)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 17;
    p->splitStyle = 0x01;
    IChipSetting* chip = AsChip(*p);
    EXPECT_EQ(chip->GetRcvCardScanLen(), p->GetRcvCardScanLen());
    EXPECT_EQ(chip->GetChipTypeName(), p->GetChipTypeName());
    EXPECT_FALSE(chip->GetChipTypeName().empty());
    EXPECT_EQ(chip->GetChipRegisterType(), p->GetChipRegisterType());
    EXPECT_EQ(chip->GetScanMode(), 32);
    EXPECT_EQ(chip->FromChipGetScanMode(), 32);

    p->SetVideoFrameRate(0.0f);
    chip->SetInPutFrameRateIndex(0);
    EXPECT_EQ(p->GetInPutFrameRateIndex(), 0);
    EXPECT_GT(p->GetVideoFrameRate(), 0.0f);

    g_SetCustomID(25);
    EXPECT_EQ(chip->GetCustomerID(), 25);
    g_SetCustomID(0);
    EXPECT_EQ(chip->GetCustomerID(), 0);
}

// A chip library's change reports go where the set's own would: to the
// owner when there is one, else to the set's flags; the send mask gathers
// bits until it is dropped whole.
TEST(RcvParamChipSetting, ChangeReports)
{
    FakeOwner owner;
    auto owned = std::make_unique<CHWParamRcvGeneral>(&owner);
    AsChip(*owned)->FromChipSetModified();
    EXPECT_TRUE(owner.modified);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owned->modified, 0);
    AsChip(*owned)->SetModified(false);
    EXPECT_FALSE(owner.modified);
    EXPECT_EQ(owner.calls, 2);

    auto alone = std::make_unique<CHWParamRcvGeneral>();
    IChipSetting* chip = AsChip(*alone);
    chip->FromChipSetModified();
    EXPECT_TRUE(alone->IsModified());
    EXPECT_EQ(alone->changedSinceSend, 1);

    chip->FromChipSetNeedSendParam(0x4, true);
    chip->SetNeedSendParam(0x1, true);
    EXPECT_EQ(alone->needSendMask, 0x5u);
    chip->FromChipSetNeedSendParam(0x4, false);
    EXPECT_EQ(alone->needSendMask, 0u);
}

// Setting the serial clock from a chip library answers 1 when the code
// changed (value, half and shadow written) and 0 when it already held it.
TEST(RcvParamChipSetting, SerialClockFromChip)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    IChipSetting* chip = AsChip(*p);
    const unsigned short held = p->serialClockFrequency;
    EXPECT_EQ(chip->FromChipSetSckFrequency(held), 0);
    const unsigned short next = held == 12 ? 14 : 12;
    EXPECT_EQ(chip->FromChipSetSckFrequency(next), 1);
    EXPECT_EQ(p->serialClockFrequency, next);
    EXPECT_EQ(p->serialClockShadow, next);
    EXPECT_EQ(p->serialClockHalf, next >> 1);
    EXPECT_EQ(chip->FromChipSetSckFrequency(next), 0);
    EXPECT_EQ(chip->FromChipGetSckFrequency(), p->GetSerialClockFrequency());
    EXPECT_EQ(chip->GetSerialClockFrequency(), next);
}

// A subclass's override is what the interface reaches, also for the
// operations that call another one through the table.
TEST(RcvParamChipSetting, OverridesAreReached)
{
    struct Scripted : CHWParamRcvGeneral {
        unsigned char GetScanMode() const override { return 16; }
        void SetModified(bool value) override { ++reports; }
        int reports = 0;
    };
    Scripted s;
    IChipSetting* chip = &s;
    EXPECT_EQ(chip->FromChipGetScanMode(), 16);
    chip->FromChipSetModified();
    chip->SetModified(true);
    EXPECT_EQ(s.reports, 2);
}

// Copies and assignments keep each set's interface pointing at its own
// members, and a set deleted through its change-report base is released
// whole.
TEST(RcvParamChipSetting, CopyAssignAndDestroy)
{
    auto a = std::make_unique<CHWParamRcvGeneral>();
    AsChip(*a)->SetShiftTime(400);
    AsChip(*a)->SetChipVersion(9);

    CHWParamRcvGeneral copy(*a);
    IChipSetting* copyChip = AsChip(copy);
    EXPECT_EQ(copyChip->GetShiftTime(), 400);
    EXPECT_EQ(copyChip->GetChipVersion(), 9);
    copyChip->SetShiftTime(500);
    EXPECT_EQ(a->GetShiftTime(), 400);
    EXPECT_EQ(copy.GetShiftTime(), 500);

    auto b = std::make_unique<CHWParamRcvGeneral>();
    IChipSetting* bChip = AsChip(*b);
    *b = copy;
    EXPECT_EQ(static_cast<IChipSetting*>(b.get()), bChip);
    EXPECT_EQ(bChip->GetShiftTime(), 500);
    bChip->SetChipVersion(1);
    EXPECT_EQ(copy.GetChipVersion(), 9);
    EXPECT_EQ(b->GetChipVersion(), 1);

    IModify* asModify = new CHWParamRcvGeneral(copy);
    EXPECT_EQ(static_cast<CHWParamRcvGeneral*>(asModify)->GetShiftTime(), 500);
    delete asModify;
}
