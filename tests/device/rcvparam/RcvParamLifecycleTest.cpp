// Parameter set lifecycle: defaults, reset, copy and assignment (what a copy
// takes and what it keeps), change reporting, the customer id.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/RcvLayout.h"
#include "chip/SC6618MultiLib.h"
#include "support/RecordingModifyOwner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// Fields of packed records are compared by value: a reference to such a
// field may be misaligned.
template <class T>
std::enable_if_t<std::is_arithmetic_v<T>, T> ByValue(T value)
{
    return value;
}


using FakeOwner = tqtest::CRecordingModifyOwner;

class FakeMaxSize : public IRcvMaxSize {
public:
    uint16_t GetRcvMaxWidth() override { return 300; }
    uint16_t GetRcvMaxHeight() override { return 200; }
};

} // namespace

// A new set holds the documented defaults.
TEST(RcvParamLifecycle, DefaultSet)
{
    g_SetCustomID(0);
    auto p = std::make_unique<CHWParamRcvGeneral>();
    EXPECT_EQ(p->GetMoudleWidth(), 32);
    EXPECT_EQ(p->GetMoudleHeight(), 32);
    EXPECT_EQ(p->GetScanMode(), 32);
    EXPECT_EQ(p->GetMaxWidth(), 64);
    EXPECT_EQ(p->GetMaxHeight(), 64);
    EXPECT_EQ(p->GetRcvMaxWidth(), 64);
    EXPECT_EQ(p->GetRcvMaxHeight(), 64);
    EXPECT_FALSE(p->IsHasColorExchange());
    EXPECT_EQ(p->GetSplitSegment(), 1);
    EXPECT_EQ(p->GetCustomerID(), 0);
    EXPECT_EQ(p->GetChipType(), 0);
    EXPECT_EQ(p->GetChipTypeEx(), 0);
    EXPECT_EQ(p->physicalModuleWidth, 16);
    EXPECT_EQ(p->grayLevel, 12);
    EXPECT_EQ(p->gClock, 20);
    EXPECT_EQ(p->storedCurrent1, 43);
    EXPECT_EQ(p->virtualRedCurrent, 43);
    EXPECT_EQ(p->scanMethod, 2);
    EXPECT_EQ(p->minOEWidth, 1);
    EXPECT_EQ(p->colorKind, 2);
    EXPECT_EQ(p->colorSwap3, 3);
    EXPECT_FLOAT_EQ(p->chipControlFactor, 2.8f);
    EXPECT_EQ(p->rcvOptionFlag, 1);
    EXPECT_EQ(p->refreshMultipleIndex, 15);
    EXPECT_EQ(p->GetCloseTimeEnable4051(), 25);
    EXPECT_EQ(p->GetCloseTimeSwitch(), 125);
    EXPECT_EQ(p->GetCloseTimeDisable4051(), 125);
    EXPECT_EQ(p->GetCloseTimeEnd(), 62);
    EXPECT_EQ(p->GetShiftTime(), 20);
    EXPECT_EQ(p->GetChipOhmValR(), 5000);
    EXPECT_EQ(p->GetChipOhmValG(), 10000);
    EXPECT_EQ(p->GetChipOhmValB(), 15000);
    EXPECT_EQ(p->GetBlankingOpenLevel(), 1);
    EXPECT_EQ(p->GetICN2053BrightLevel(), 100);
    EXPECT_EQ(p->GetAdjustBaseDACParam(), 100);
    EXPECT_FLOAT_EQ(p->GetVideoFrameRate(), 60.0f);
    EXPECT_EQ(p->heightWithVoidLines, 64);
    EXPECT_EQ(p->widthWithVoidLines, 64);
    EXPECT_EQ(p->hdr12Param.peakLuminance, 1000u);
    EXPECT_EQ(p->hdr12Param.scale, 256);
    EXPECT_EQ(p->shiftGrayScale, 256);
    EXPECT_EQ(p->moduleCountCode, 1);
    const uint8_t compact[8] = {32, 32, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(p->moduleRecordCompact, compact, 8), 0);
    const uint8_t sixth[4] = {24, 0, 10, 7};
    EXPECT_EQ(std::memcmp(p->chipCustom6th, sixth, 4), 0);
    EXPECT_EQ(p->tripleParam, std::vector<uint8_t>(3, 20));
    EXPECT_FLOAT_EQ(ByValue(p->GetThermalCaliInfo().values[3]), 70.0f);
    EXPECT_FLOAT_EQ(ByValue(p->colorGain.red), 1.0f);
    EXPECT_EQ(ByValue(p->eepromParamBlock[5]), 0xFFFFu);
    EXPECT_EQ(ByValue(p->frameParamBlock.word), 50);
    EXPECT_EQ(ByValue(p->customScanTable.orderCount), 32);
    EXPECT_EQ(ByValue(p->customScanTable.order[31]), 31);
    EXPECT_EQ(ByValue(p->dataSwap[127]), 127);
    EXPECT_EQ(ByValue(p->dataSwapEx[95]), 95);
    // Chip type 0 is an ordinary chip: serial clock 8, whose words stay as
    // the basic block left them since the value did not change.
    EXPECT_EQ(p->GetSerialClockFrequency(), 8);
    EXPECT_EQ(p->serialClockHalf, 0);
    // The pixel sequence of a 32 x 32 module at 1/32 scan.
    EXPECT_EQ(ByValue(p->pixelSequence[0].line), 0);
    EXPECT_EQ(ByValue(p->pixelSequence[33].line), 1);
    EXPECT_EQ(uint16_t(p->pixelSequence[33].position), 1);   // packed entry: read by value
    EXPECT_EQ(ByValue(p->pixelSequence[1024].line), 0);
    EXPECT_EQ(p->GetSC6660Lib(), nullptr);
    EXPECT_EQ(p->GetAXS6018Lib(), nullptr);
    EXPECT_EQ(p->m_pDecodeParam.size(), 76u);
    EXPECT_EQ(p->gammaTable12.size(), 36864u);
    EXPECT_EQ(p->grayCaliTableD.size(), 36864u);
    EXPECT_EQ(p->GetCurrentBrightSendData()[255], 0);
}

// ResetIS sets the chip-class dependent values for the chip in force.
TEST(RcvParamLifecycle, ResetByChipClass)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 133; // PWM, largest scan 32
    p->ResetIS();
    EXPECT_EQ(p->GetSerialClockFrequency(), 15);
    EXPECT_EQ(p->serialClockHalf, 7);
    EXPECT_EQ(p->chipCustom.bytes[0], 0x80);
    EXPECT_EQ(p->chipCustom.bytes[1], 15);
    p->chipType = 309; // PWM, largest scan 128, special kind 1
    p->ResetIS();
    EXPECT_EQ(p->GetSerialClockFrequency(), 10);
    p->chipType = 280;
    p->ResetIS();
    EXPECT_EQ(p->chipCustom.bytes[1], 9);
    EXPECT_EQ(p->GetLuminanceLevelDec(), 112);
    p->chipType = 22; // special kind 2
    p->ResetIS();
    EXPECT_EQ(p->chipCustom.bytes[1], 69);
    p->chipType = 2; // conventional serial
    p->ResetIS();
    EXPECT_EQ(p->GetSerialClockFrequency(), 22);
    p->chipType = 162;
    p->ResetIS();
    EXPECT_EQ(p->refreshMultipleIndex, 79);
    p->chipType = 120;
    p->ResetIS();
    EXPECT_EQ(p->refreshMultipleIndex, 47);
    p->chipType = 33; // special kind 6
    p->ResetIS();
    EXPECT_EQ(p->refreshMultipleIndex, 0);
    p->chipType = 206;
    p->ResetIS();
    EXPECT_EQ(p->GetICN2053BrightLevel(), 255);
    p->Reset();
    EXPECT_EQ(p->GetChipType(), 0);
}

// Without an owner the set keeps its own flags; with one both calls go to
// the owner and nothing else changes.
TEST(RcvParamLifecycle, ChangeReporting)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetModified(true);
    EXPECT_TRUE(p->IsModified());
    EXPECT_EQ(p->changedSinceSend, 1);
    p->SetModified(false);
    EXPECT_FALSE(p->IsModified());
    EXPECT_EQ(p->changedSinceSend, 1);

    FakeOwner owner;
    auto owned = std::make_unique<CHWParamRcvGeneral>(&owner, nullptr);
    owned->SetModified(true);
    EXPECT_TRUE(owner.modified);
    EXPECT_TRUE(owned->IsModified());
    EXPECT_EQ(owned->modified, 0);
    EXPECT_EQ(owned->changedSinceSend, 0);
    owned->FromChipSetModified();
    owned->SetModified(false);
    EXPECT_EQ(owner.calls, 3);
    EXPECT_FALSE(owned->IsModified());

    p->SetNeedSendParam(0x4, true);
    p->SetNeedSendParam(0x1, true);
    EXPECT_EQ(p->needSendMask, 0x5u);
    p->FromChipSetNeedSendParam(0x4, false);
    EXPECT_EQ(p->needSendMask, 0u);
}

// A copy takes the source's values and buffer contents into its own
// buffers, but keeps its own links, send mask, auto reset time and thermal
// calibration.
TEST(RcvParamLifecycle, AssignmentCopiesContentsNotLinks)
{
    g_SetCustomID(0);
    FakeOwner ownerA, ownerB;
    FakeMaxSize sizeA;
    auto a = std::make_unique<CHWParamRcvGeneral>(&ownerA, &sizeA);
    auto b = std::make_unique<CHWParamRcvGeneral>(&ownerB, nullptr);
    a->chipType = 133;
    a->moduleWidth = 64;
    a->gammaTable12[100] = 0x5A;
    a->m_pDecodeParam[75] = 0x11;
    a->pixelSequence[16383] = SPixelSeqEntry{7, 9};
    a->text1 = "cabinet";
    a->needSendMask = 0xF0;
    a->SetAutoDataResetTime(9);
    a->SetThermalCaliInfo(SRcvThermalCaliParam{1, 1, {1.0f, 2.0f, 3.0f, 4.0f}});
    a->smallCardParam = 77;
    a->xm11202gRegData.AddRegEntry(0xC0A2, 16);
    a->customRemappingSheet.bytes[4105] = 3;

    const uint8_t* gammaBefore = b->gammaTable12.data();
    const uint8_t* decodeBefore = b->m_pDecodeParam.data();
    b->needSendMask = 0x2;
    *b = *a;
    EXPECT_EQ(b->GetChipType(), 133);
    EXPECT_EQ(b->GetMoudleWidth(), 64);
    EXPECT_EQ(b->gammaTable12[100], 0x5A);
    EXPECT_EQ(b->m_pDecodeParam[75], 0x11);
    EXPECT_EQ(b->gammaTable12.data(), gammaBefore);
    EXPECT_EQ(b->m_pDecodeParam.data(), decodeBefore);
    EXPECT_EQ(uint16_t(b->pixelSequence[16383].position), 9);   // packed entry: read by value
    EXPECT_EQ(b->text1, "cabinet");
    EXPECT_EQ(b->GetXM11202GRegData().GetEntryCount(), 1);
    EXPECT_EQ(b->customRemappingSheet.bytes[4105], 3);
    // Kept by the destination.
    EXPECT_EQ(b->needSendMask, 0x2u);
    EXPECT_EQ(b->GetAutoDataResetTime(), 0);
    EXPECT_FLOAT_EQ(ByValue(b->GetThermalCaliInfo().values[0]), 30.0f);
    EXPECT_EQ(b->smallCardParam, 1u);
    // The copy reports to its own owner and computes its own size.
    EXPECT_EQ(b->modifyOwner, &ownerB);
    EXPECT_EQ(b->rcvMaxSize, nullptr);
    b->SetModified(true);
    EXPECT_TRUE(ownerB.modified);
    EXPECT_FALSE(ownerA.modified);
    EXPECT_EQ(a->GetRcvMaxWidth(), 300);
    EXPECT_EQ(b->GetRcvMaxWidth(), 64);

    // Customer 31 copies the small-card members.
    g_SetCustomID(31);
    *b = *a;
    EXPECT_EQ(b->smallCardParam, 77u);
    g_SetCustomID(0);
}

// Copy construction: send mask 0, no owner, source values elsewhere, no
// chip-library objects.
TEST(RcvParamLifecycle, CopyConstruction)
{
    FakeOwner owner;
    auto a = std::make_unique<CHWParamRcvGeneral>(&owner, nullptr);
    a->needSendMask = 0x8;
    a->maxWidth = 512;
    a->hdrTable8[2303] = 0x77;
    auto copy = std::make_unique<CHWParamRcvGeneral>(*a);
    EXPECT_EQ(copy->needSendMask, 0u);
    EXPECT_EQ(copy->GetMaxWidth(), 512);
    EXPECT_EQ(copy->hdrTable8[2303], 0x77);
    EXPECT_NE(copy->hdrTable8.data(), a->hdrTable8.data());
    EXPECT_EQ(copy->modifyOwner, nullptr);
    // The copy gets its own chip-library objects, created empty (no vendor
    // library is installed beside the tests); the source keeps none.
    ASSERT_NE(copy->GetSC6618MultiLib(), nullptr);
    EXPECT_FALSE(copy->GetSC6618MultiLib()->IsLoaded());
    EXPECT_NE(copy->GetSC6660Lib(), nullptr);
    EXPECT_NE(copy->GetSC6618Lib(), nullptr);
    EXPECT_NE(copy->GetAXS6018Lib(), nullptr);
    EXPECT_EQ(a->GetSC6618MultiLib(), nullptr);
    // A copy of a set that has objects gets objects of its own.
    auto second = std::make_unique<CHWParamRcvGeneral>(*copy);
    EXPECT_NE(second->GetSC6618MultiLib(), copy->GetSC6618MultiLib());
    EXPECT_NE(second->GetAXS6018Lib(), copy->GetAXS6018Lib());
    second.reset();
    // Assigning again keeps the destination's objects.
    CSC6618MultiLib* multi = copy->GetSC6618MultiLib();
    *copy = *a;
    EXPECT_EQ(copy->GetSC6618MultiLib(), multi);
    *copy = *copy;
    EXPECT_EQ(copy->hdrTable8[2303], 0x77);
    // Screen shake of chip types 100 and 159 goes through the library
    // object; without the vendor library the byte is still stored.
    copy->chipType = 100;
    copy->SetScreenShakeParam(1, 6);
    unsigned char on = 0, level = 0;
    copy->GetScreenShakeParam(on, level);
    EXPECT_EQ(level, 6);
    EXPECT_EQ(multi->SetGammaBits(22), -1);
}

// The customer id is one process-wide value.
TEST(RcvParamLifecycle, CustomerId)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    g_SetCustomID(25);
    EXPECT_EQ(g_GetCustomID(), 25);
    EXPECT_EQ(p->GetCustomerID(), 25);
    EXPECT_EQ(CHWParamRcvGeneral::m_customID, 25);
    g_SetCustomID(0);
    EXPECT_EQ(p->GetCustomerID(), 0);
}

// Split segments, screen shake, colour sources, records and the 150-byte
// current-bright record through caller buffers.
TEST(RcvParamLifecycle, SmallOperations)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    const std::pair<uint8_t, int> splits[] = {{0x04, 4}, {0x00, 1}, {0x01, 2}, {0x19, 3}, {0x08, 1}};
    for (const auto& [style, want] : splits) {
        p->splitStyle = style;
        EXPECT_EQ(p->GetSplitSegment(), want) << int(style);
    }

    unsigned char on = 9, level = 9;
    p->SetScreenShakeParam(1, 6);
    p->GetScreenShakeParam(on, level);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(level, 6);
    p->SetScreenShakeParam(0, 6);
    p->GetScreenShakeParam(on, level);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(p->screenShake & 0x07, 5);
    for (int lvl = 1; lvl <= 8; ++lvl) {
        p->SetScreenShakeParam(1, uint8_t(lvl));
        p->ResetScreenShakeParam();
        p->GetScreenShakeParam(on, level);
        EXPECT_EQ(level, lvl >= 3 ? 6 : 2) << lvl;
    }
    p->SetScreenShakeParam(0, 3);
    p->ResetScreenShakeParam();
    p->GetScreenShakeParam(on, level);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(p->screenShake & 0x07, 7);

    p->SetColorSource(3, 2, 1, 0);
    EXPECT_EQ(p->colorSwap0, 2);
    EXPECT_EQ(p->colorSwap1, 1);
    EXPECT_EQ(p->colorSwap2, 0);
    EXPECT_EQ(p->colorSwap3, 3);
    EXPECT_FALSE(p->IsHasColorExchange());
    p->SetColorSource(3, 0, 1, 2);
    EXPECT_TRUE(p->IsHasColorExchange());

    SChipCustom custom{};
    custom.bytes[15] = 0xAB;
    p->SetChipCustom(custom);
    EXPECT_EQ(p->GetChipCustom().bytes[15], 0xAB);
    p->SetForHwTest(SForHwTest{{1, 2, 3, 4}});
    EXPECT_EQ(p->GetForHwTest().bytes[3], 4);
    p->RestForHwTest();
    EXPECT_EQ(p->GetForHwTest().bytes[3], 0);

    unsigned char record[150];
    for (int i = 0; i < 150; ++i)
        record[i] = uint8_t(i);
    EXPECT_EQ(p->SetCurrentBrightParam(record, 150), 0);
    unsigned char out[150] = {};
    EXPECT_EQ(p->GetCurrentBrightParam(out, 150), 0);
    EXPECT_EQ(std::memcmp(record, out, 150), 0);
    EXPECT_EQ(p->GetCurrentBrightParam(nullptr, 150), int(0xE0830000u));
    EXPECT_EQ(p->GetCurrentBrightParam(out, 149), int(0xE0830000u));
    EXPECT_EQ(p->SetCurrentBrightParam(nullptr, 150), int(0xE0830000u));

    EXPECT_EQ(p->FromChipSetSckFrequency(p->GetSerialClockFrequency()), 0);
    EXPECT_EQ(p->FromChipSetSckFrequency(31), 1);
    EXPECT_EQ(p->FromChipGetSckFrequency(), 31);
    EXPECT_EQ(p->serialClockHalf, 15);
    EXPECT_EQ(p->serialClockShadow, 31);
    EXPECT_EQ(p->FromChipGetScanMode(), 32);
}

// A layout as size provider answers the maximum card size of the set.
TEST(RcvParamLifecycle, LayoutAsSizeProvider)
{
    CRcvLayout layout;
    ASSERT_TRUE(layout.SetRcvRegionWidth(uint16_t(0), 321, true));
    auto p = std::make_unique<CHWParamRcvGeneral>(nullptr, &layout);
    EXPECT_EQ(p->GetRcvMaxWidth(), int(layout.GetRcvMaxWidth()));
    EXPECT_EQ(p->GetRcvMaxWidth(), 321);
    EXPECT_EQ(p->GetRcvMaxHeight(), int(layout.GetRcvMaxHeight()));
    EXPECT_EQ(p->GetMaxWidth(), 64);
}
